#include "attendance/ClockExchange.h"

#include "platform/net/ServerClaim.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/CsvText.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StagedFiles.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <utility>

namespace kv::attendance {

namespace {

constexpr int kShortestLine = 5;

QString text(store::Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

// The line split at commas into `count` fields, the further ones dropped.
QStringList fieldsOf(const QString &line, int count)
{
    QStringList parts = line.split(QLatin1Char(','));
    while (parts.size() < count)
        parts << QString();
    return parts.mid(0, count);
}

int employeeNumber(const QString &field)
{
    int number = 0;
    if (!rtl::TryStrToInt(field, number))
        refuseLine(
            QStringLiteral("is refused because the employee number '%1' is not a valid integer value").arg(field));
    return number;
}

QStringList payrollFolders(const QString &programFolder)
{
    QStringList names;
    for (const QString &name : QDir(programFolder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
        if (name != QLatin1String("Tabelle")
            && (QFileInfo(QDir(programFolder).filePath(name)).isDir() || !name.contains(QLatin1Char('.'))))
            names << name;
    return names;
}

}  // namespace

QString workersListName(const QString &payroll)
{
    return payroll + QStringLiteral("_KVWorkers.txt");
}

QString appAttendanceName(const QString &payroll)
{
    return payroll + QStringLiteral("_KVAttendance.txt");
}

AppAttendance readAppAttendance(const QString &path)
{
    AppAttendance out;
    readPunchLines(path, [&](const QString &line, int) {
        if (line.size() < kShortestLine)
            return;
        const QStringList f = fieldsOf(line, 10);
        if (f[4] == QLatin1String("C")) {
            PunchRow p;
            p.clockNumber = f[1];
            p.name = f[2];
            p.date = punchShortDate(f[5]);
            p.time = punchTime(f[6].left(5));
            p.status = f[7];
            out.punches.push_back(p);
        } else if (f[4] == QLatin1String("A")) {
            out.notifications.push_back({punchShortDate(f[5]), employeeNumber(f[1]), f[2], f[8], f[9]});
        }
    });
    return out;
}

QStringList notificationLines(const std::vector<Notification> &notifications)
{
    QStringList lines;
    for (const Notification &n : notifications)
        lines << QStringList{rtl::SpreadsheetCsvField(rtl::DateToStr(n.date)),
                             rtl::SpreadsheetCsvField(QString::number(n.number)), rtl::SpreadsheetCsvField(n.name),
                             rtl::SpreadsheetCsvField(n.attendance), rtl::SpreadsheetCsvField(n.notes)}
                     .join(QLatin1Char(','));
    return lines;
}

std::vector<Notification> readNotifications(const QString &path)
{
    std::vector<Notification> out;
    if (!QFile::exists(path))
        return out;
    readPunchLines(path, [&](const QString &line, int) {
        if (line.size() < kShortestLine)
            return;
        QStringList f;
        try {
            f = rtl::SplitCsvLine(line);
        } catch (const KovaldiError &e) {
            refuseLine(QStringLiteral("is refused because %1").arg(e.message()));
        }
        while (f.size() < 5)
            f << QString();
        for (QString &field : f)
            field = rtl::FromSpreadsheetCsvField(field);
        out.push_back({punchShortDate(f[0]), employeeNumber(f[1]), f[2], f[3], f[4]});
    });
    return out;
}

QString appField(const QString &text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char(' '));
}

std::optional<QStringList> updatedPayrollList(const QStringList &lines, const QStringList &folders,
                                              const QString &payroll)
{
    QStringList kept;
    for (const QString &line : lines)
        if (folders.contains(line))
            kept << line;
    if (kept.contains(payroll))
        return std::nullopt;
    kept << payroll;
    return kept;
}

QString mobileClockNumber(const QString &mobile, const QString &taxTables)
{
    QString number = mobile;
    number.remove(QLatin1Char(' '));
    if (number.isEmpty() || number.startsWith(QLatin1Char('+')))
        return number;
    const QString prefix = taxTables == QLatin1String("R.S.A.")      ? QStringLiteral("+27")
                           : taxTables == QLatin1String("Swaziland") ? QStringLiteral("+268")
                                                                     : QStringLiteral("+264");
    return prefix + (number.startsWith(QLatin1Char('0')) ? number.mid(1) : number);
}

int autocreateMobileClockNumbers(ClockTables &t, store::Table &employees, const QString &taxTables)
{
    if (!employees.Active())
        employees.Open();
    QHash<int, QString> mobiles;
    {
        store::ControlsOff quietEmployees(employees);
        for (employees.First(); !employees.Eof(); employees.Next())
            mobiles.insert(employees.FieldByName(QStringLiteral("Nommer")).AsInteger(), text(employees, "Cell"));
    }
    store::Table &sheets = t.sheets;
    store::ControlsOff quiet(sheets);
    int without = 0;
    store::Transaction transaction(sheets.database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const QString number =
            mobileClockNumber(mobiles.value(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger()), taxTables);
        if (number.isEmpty()) {
            ++without;
            continue;
        }
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("Alfanommer")).SetAsString(number);
        sheets.Post();
    }
    transaction.commit();
    sheets.First();
    return without;
}

UploadResult uploadWorkerLists(ClockTables &t, net::FtpClient &ftp, const net::RemoteFolder &folder,
                               const QString &programFolder, const QString &payrollFolder, const QString &payroll)
{
    const QString workers = net::requireBareFileName(workersListName(payroll));
    const QString payrollList = net::localPathFor(programFolder, kPayrollListFile);
    if (!QFile::exists(payrollList)) {
        rtl::WriteTextFile(payrollList, {appField(payroll)});
    } else {
        const std::optional<QStringList> updated = updatedPayrollList(rtl::ReadTextFile(payrollList),
                                                                      payrollFolders(programFolder), payroll);
        if (updated)
            rtl::WriteTextFile(payrollList, *updated);
    }
    UploadResult result;
    QStringList lines;
    store::Table &sheets = t.sheets;
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const QString number = text(sheets, "Nommer"), name = text(sheets, "Naam");
        if (name.contains(QLatin1Char(',')))
            result.renamed << number + QLatin1Char(' ') + name;
        lines << QStringList{number, appField(name), appField(text(sheets, "Werkspan"))}.join(QLatin1Char(','));
    }
    sheets.First();
    rtl::WriteTextFile(net::localPathFor(payrollFolder, workers), lines);
    ftp.upload(payrollList, folder, kPayrollListFile);
    ftp.upload(net::localPathFor(payrollFolder, workers), folder, workers);
    return result;
}

AppDownloadResult downloadAppAttendance(ClockTables &t, std::vector<Notification> &notifications, net::FtpClient &ftp,
                                        const net::RemoteFolder &folder, const QString &payrollFolder,
                                        const QString &payroll)
{
    const QString name = net::requireBareFileName(appAttendanceName(payroll));
    const QString local = net::localPathFor(payrollFolder, name);
    QFile::remove(local);
    net::ServerClaim claim(ftp, folder, name);
    AppDownloadResult result;
    if (!claim.take(payrollFolder, name, kMaxAppAttendanceBytes))
        return result;
    result.found = true;
    const AppAttendance taken = readAppAttendance(local);
    std::vector<Notification> all = notifications;
    all.insert(all.end(), taken.notifications.begin(), taken.notifications.end());
    const bool newNotes = !taken.notifications.empty();
    store::StagedFiles notesFile;
    appendPunches(t, taken.punches, [&] {
        if (newNotes)
            notesFile.stageLines(net::localPathFor(payrollFolder, kNotificationsFile), notificationLines(all));
    });
    notifications = std::move(all);
    for (const store::StagedFiles::Unplaced &unplaced : notesFile.placeEach())
        result.notesFault = unplaced.reason;
    claim.release();
    result.punches = int(taken.punches.size());
    result.notifications = int(taken.notifications.size());
    return result;
}

}  // namespace kv::attendance
