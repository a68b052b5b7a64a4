#include "attendance/capture/AppFiles.h"

#include "platform/rtl/CsvText.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"

#include <QFile>

namespace kv::attendance {

namespace {

constexpr int kShortestLine = 5;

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

}  // namespace kv::attendance
