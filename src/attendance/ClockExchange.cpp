#include "attendance/ClockExchange.h"

#include "platform/net/ServerClaim.h"
#include "platform/net/ServerNames.h"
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

QString text(store::Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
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
        if (!newNotes)
            return;
        notesFile.stageLines(net::localPathFor(payrollFolder, kNotificationsFile), notificationLines(all));
        notesFile.record(t.sheets.database());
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
