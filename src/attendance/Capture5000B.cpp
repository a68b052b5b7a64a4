#include "attendance/Capture5000B.h"

#include "attendance/ClockFiling.h"
#include "attendance/ClockSettings.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFileInfo>

namespace kv::attendance {

namespace {

// The number in columns `first` to `first + count - 1` (from 1), or -1
// when they are not all digits.
int columnNumber(const QString &line, int first, int count)
{
    int value = 0;
    for (int i = first - 1; i < first - 1 + count; ++i) {
        if (i >= line.size() || !line.at(i).isDigit() || line.at(i).unicode() > 127)
            return -1;
        value = value * 10 + line.at(i).digitValue();
    }
    return value;
}

[[noreturn]] void badLine(const QString &path, int number, const QString &why)
{
    throw rtl::ConversionError(QStringLiteral("%1, line %2: %3. Nothing was imported.")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg(number)
                                   .arg(why));
}

BackupPunch backupLine(const QString &path, const QString &line, int number, const QString &clock)
{
    const int year = columnNumber(line, 7, 4), month = columnNumber(line, 12, 2), day = columnNumber(line, 15, 2);
    const int hour = columnNumber(line, 18, 2), minute = columnNumber(line, 21, 2), second = columnNumber(line, 24, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        badLine(path, number, QStringLiteral("the date and time in columns 7 to 25 are not all digits"));
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        badLine(path, number, QStringLiteral("\"%1\" is no date and time").arg(line.mid(6, 19)));
    return {date, time, clock, line.size() >= 29 ? backupStatus(line.at(28)) : QString()};
}

}  // namespace

QString backupStatus(QChar digit)
{
    static const QStringList codes{"IN", "OUT", "BO5", "BI6", "OI7", "OO8"};
    const int k = digit.unicode() >= '0' && digit.unicode() <= '5' ? digit.unicode() - '0' : -1;
    return k >= 0 ? codes.at(k) : QString(digit);
}

BackupFile readBackupFile(const QString &path)
{
    BackupFile file;
    rtl::ReadTextLines(path, [&](const QString &line, int number) {
        if (file.stopLine)
            return;
        QString clock = line.left(5);
        while (clock.startsWith(QLatin1Char(' ')))
            clock.remove(0, 1);
        if (clock.isEmpty()) {
            file.stopLine = number;
            return;
        }
        file.punches.push_back(backupLine(path, line, number, clock));
    });
    return file;
}

std::vector<BackupPunch> readRecordsFile(const QString &path)
{
    std::vector<BackupPunch> punches;
    rtl::ReadTextLines(path, [&](const QString &line, int number) {
        const int firstComma = line.indexOf(QLatin1Char(','));
        const int secondComma = firstComma < 0 ? -1 : line.indexOf(QLatin1Char(','), firstComma + 1);
        if (secondComma < 0)
            badLine(path, number, QStringLiteral("the line needs a clock number, a date and a time between commas"));
        const QStringList date = line.mid(firstComma + 1, secondComma - firstComma - 1).split(QLatin1Char('/'));
        bool dayOk = false, monthOk = false, yearOk = false;
        const int day = date.size() == 3 ? date.at(0).trimmed().toInt(&dayOk) : 0;
        const int month = date.size() == 3 ? date.at(1).trimmed().toInt(&monthOk) : 0;
        const int year = date.size() == 3 ? date.at(2).trimmed().toInt(&yearOk) : 0;
        const QDate when(2000 + year, month, day);
        if (!dayOk || !monthOk || !yearOk || year < 0 || year > 99 || !when.isValid())
            badLine(path, number,
                    QStringLiteral("\"%1\" is no day/month/year")
                        .arg(line.mid(firstComma + 1, secondComma - firstComma - 1)));
        const QString timeText = line.mid(secondComma + 1).trimmed();
        const QTime time = timeText.isEmpty() ? QTime() : readClockTime(timeText);
        if (!timeText.isEmpty() && !time.isValid())
            badLine(path, number, QStringLiteral("\"%1\" is no time").arg(timeText));
        punches.push_back({when, time, line.left(firstComma), QString()});
    });
    return punches;
}

QString backupMessage(const QString &path, const BackupFile &file)
{
    QString text = QStringLiteral("%1 punches taken from %2.").arg(file.punches.size()).arg(QFileInfo(path).fileName());
    if (file.stopLine)
        text += QStringLiteral(" Line %1 has no clock number, which ends the punches: it and the lines after it "
                               "were not read.")
                    .arg(file.stopLine);
    return text;
}

int appendPunches(ClockTables &t, const std::vector<BackupPunch> &punches)
{
    store::Table &kdata = t.punches;
    store::OpenFor open(kdata);
    store::ControlsOff quiet(kdata);
    filing::inOneTransaction(t, [&] {
        for (const BackupPunch &p : punches) {
            kdata.Append();
            kdata.FieldByName(QStringLiteral("Datum")).SetValue(p.date);
            if (p.time.isValid())
                kdata.FieldByName(QStringLiteral("Tyd")).SetValue(p.time);
            kdata.FieldByName(QStringLiteral("Magneetnr")).SetAsString(p.clock);
            if (!p.status.isEmpty())
                kdata.FieldByName(QStringLiteral("Status")).SetAsString(p.status);
            kdata.Post();
        }
    });
    kdata.First();
    return int(punches.size());
}

QString historyField(const QString &text)
{
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.at(0)))
        field.prepend(QLatin1Char('\''));
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QStringList clockHistoryLines(store::Table &punches)
{
    static const QStringList columns{"Datum", "Tyd", "Magneetnr", "Naam", "Status"};
    const auto line = [](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << historyField(f);
        return quoted.join(QLatin1Char(','));
    };
    QStringList lines{QStringLiteral("Clock Data History"), line(columns)};
    store::ControlsOff quiet(punches);
    for (punches.First(); !punches.Eof(); punches.Next()) {
        QStringList fields;
        for (const QString &c : columns)
            fields << punches.FieldByName(c).AsString();
        lines << line(fields);
    }
    punches.First();
    return lines;
}

QString writeClockHistory(store::Table &punches, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Klok_geskiedenis.csv"));
    rtl::WriteTextFile(path, clockHistoryLines(punches));
    return path;
}

}  // namespace kv::attendance
