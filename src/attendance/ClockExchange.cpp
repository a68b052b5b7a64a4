#include "attendance/ClockExchange.h"

#include "platform/net/ServerClaim.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StagedFiles.h"
#include "platform/store/Table.h"

#include <QCryptographicHash>
#include <QDateTime>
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

// The app's files this payroll has taken, each by the SHA-256 of its bytes
// (which a claimed file keeps under its claim name), recorded in the
// transaction that stores what the file brought.
class TakenFiles {
public:
    explicit TakenFiles(const QString &payrollFolder) : m_table(QStringLiteral("AppTakes"))
    {
        m_table.SetDatabaseName(payrollFolder);
        m_table.SetTableName(QStringLiteral("AppTakes"));
        m_table.Open();
    }
    // Asked of the table itself, not of the rows the cursor read when it
    // opened: inside the take's transaction it sees another copy's commit.
    bool contains(const QString &digest)
    {
        store::StatementLease found = m_table.database().prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE Digest = ?").arg(m_table.qualifiedName()));
        found.bind(1, digest);
        return found.step();
    }
    void add(const QString &fileName, const QString &digest, const AppAttendance &taken)
    {
        m_table.Append();
        m_table.FieldByName(QStringLiteral("Digest")).SetAsString(digest);
        m_table.FieldByName(QStringLiteral("FileName")).SetAsString(fileName);
        m_table.FieldByName(QStringLiteral("Taken")).SetValue(QDateTime::currentDateTime());
        m_table.FieldByName(QStringLiteral("Punches")).SetAsInteger(int(taken.punches.size()));
        m_table.FieldByName(QStringLiteral("Notes")).SetAsInteger(int(taken.notifications.size()));
        m_table.Post();
    }

private:
    store::Table m_table;
};

QString digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::InOutError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()), path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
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

AppDownloadResult downloadAppAttendance(ClockTables &t, net::FtpClient &ftp, const net::RemoteFolder &folder,
                                        const QString &payrollFolder, const QString &payroll)
{
    const QString name = net::requireBareFileName(appAttendanceName(payroll));
    const QString local = net::localPathFor(payrollFolder, name);
    net::ServerClaim claim(ftp, folder, name);
    AppDownloadResult result;
    if (!claim.take(payrollFolder, name, kMaxAppAttendanceBytes))
        return result;
    result.found = true;
    const AppAttendance taken = readAppAttendance(local);
    const QString digest = digestOf(local);
    const QString notesPath = net::localPathFor(payrollFolder, kNotificationsFile);
    TakenFiles takes(payrollFolder);
    std::vector<Notification> notes;
    store::StagedFiles notesFile;
    {
        // The write lock from the start: a file another copy stored a moment
        // ago is seen here, and the notes read stay those on disk until the
        // new list is in place (the claim keeps other takes out till then).
        store::Transaction transaction(t.sheets.database(), store::TransactionKind::Immediate);
        result.takenBefore = takes.contains(digest);
        if (!result.takenBefore)
            appendPunches(t, taken.punches, [&] {
                takes.add(name, digest, taken);
                if (taken.notifications.empty())
                    return;
                // A folder in the file's place holds no notes: the staging refuses it by name.
                if (!QFileInfo(notesPath).isDir())
                    notes = readNotifications(notesPath);
                notes.insert(notes.end(), taken.notifications.begin(), taken.notifications.end());
                notesFile.stageLines(notesPath, notificationLines(notes));
            });
        notesFile.commit(transaction);
    }
    for (const store::StagedFiles::Unplaced &unplaced : notesFile.placeEach())
        result.notesFault = unplaced.reason;
    if (!result.takenBefore) {
        result.punches = int(taken.punches.size());
        result.notifications = int(taken.notifications.size());
        if (!taken.notifications.empty())
            result.notificationList = std::move(notes);
    }
    try {
        claim.release();
    } catch (const KovaldiError &e) {
        result.releaseFault = e.message();
    }
    return result;
}

}  // namespace kv::attendance
