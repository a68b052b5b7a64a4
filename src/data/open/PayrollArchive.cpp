#include "data/open/PayrollArchive.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/TemplateSet.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

namespace kv::data {

namespace {

using rtl::InOutError;
using store::Database;

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString databaseFileOf(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(store::databaseFileName()));
}

bool isRollbackJournal(const QString &file)
{
    return file.endsWith(QLatin1String("-journal"));
}

// Files that belong to the open connections, not to the payroll, and files
// still being written or left half-written by a killed program.
bool isConnectionFile(const QString &file)
{
    return isRollbackJournal(file) || QFileInfo(file).fileName() == QLatin1String(store::inUseFileName())
           || rtl::IsNameBeside(file);
}

// Every file below folder, sub-folders included, in name order.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Closes the folder's database connection, so that nothing keeps the file
// that is about to be replaced. The data module's closed tables forget the
// connection they last used (they find the new one when opened); an open
// table of the folder means the payroll is still in use.
void releaseConnections(const QString &folder)
{
    const QString canonical = Database::canonicalFolder(folder);
    if (Formdata) {
        for (ComponentGroup group : {ComponentGroup::Live, ComponentGroup::Upgrade, ComponentGroup::Export}) {
            for (store::Table *table : Formdata->tables(group)) {
                if (!table->Active())
                    table->SetDatabaseName(table->DatabaseName());
                else if (Database::canonicalFolder(table->DatabaseName()) == canonical)
                    throw KovaldiError(QStringLiteral("The payroll in %1 is in use (%2 is open)").arg(folder, table->Name()));
            }
        }
    }
    store::Session::instance().close(folder);
}

}  // namespace

DamagedDatabaseError::DamagedDatabaseError(const QString &file, const QStringList &problems)
    : KovaldiError(QStringLiteral("The database %1 is damaged: %2").arg(file, problems.join(QStringLiteral("; ")))),
      m_file(file),
      m_problems(problems)
{
}

QString rootRelativePath(const QString &path)
{
    return QDir::root().relativeFilePath(absoluteClean(path));
}

void checkDatabase(const QString &folder)
{
    const QString file = databaseFileOf(folder);
    QStringList problems;
    try {
        const store::Session::Location location = store::Session::instance().resolve(folder);
        problems = location.db->quickCheck(location.schema);
    } catch (const DatabaseError &e) {
        // A file too damaged to be opened at all.
        if (!store::isDamageCode(e.code()))
            throw;
        problems << store::sqliteCodeText(e.code());
    }
    if (!problems.isEmpty())
        throw DamagedDatabaseError(file, problems);
}

void snapshotDatabase(const QString &folder, const QString &targetFile)
{
    const QString source = databaseFileOf(folder);
    if (!QFileInfo(source).isFile())
        throw InOutError(QStringLiteral("The folder %1 holds no database").arg(folder), source);
    const store::Session::Location location = store::Session::instance().resolve(folder);
    // VACUUM INTO reads the database in one read transaction and writes a
    // compact copy: without the free pages, which a database whose history
    // was emptied keeps by the gigabyte and which would inflate past what a
    // restore lets an archive inflate.
    try {
        location.db->exec(QStringLiteral("VACUUM %1 INTO ?").arg(store::quoteIdent(location.schema)), {targetFile});
    } catch (const DatabaseError &e) {
        QFile::remove(targetFile);
        throw DatabaseError(QStringLiteral("Cannot copy the database of %1: %2").arg(folder, e.message()), e.code());
    }
}

void writePayrollArchive(const QString &archivePath, const QString &payrollFolder, const QString &programFolder,
                         const zip::ProgressCallback &progress)
{
    const QString payroll = absoluteClean(payrollFolder);
    if (!QFileInfo(payroll).isDir())
        throw InOutError(QStringLiteral("Cannot write the archive %1: the folder %2 does not exist").arg(archivePath, payroll),
                         archivePath);
    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        throw InOutError(QStringLiteral("Cannot write the archive %1: no temporary folder (%2)")
                             .arg(archivePath, snapshots.errorString()),
                         archivePath);

    checkDatabase(payroll);
    checkDatabase(programFolder);
    // The files of a transaction that a killed program committed go in
    // with the tables; those of one that never committed stay out.
    settlePayrollFilesOrRefuse(payroll);

    zip::ZipArchive archive(archivePath);
    archive.setProgress(progress);

    const QString liveDatabase = databaseFileOf(payroll);
    const QString payrollCopy = snapshots.filePath(QStringLiteral("payroll.sqlite"));
    snapshotDatabase(payroll, payrollCopy);
    const QString self = absoluteClean(archivePath);
    const QDir payrollDir(payroll);
    const QString entryFolder = QFileInfo(payroll).fileName() + QLatin1Char('/');
    for (const QString &file : filesBelow(payroll)) {
        if (isConnectionFile(file) || file == self)
            continue;
        archive.addFile(file == liveDatabase ? payrollCopy : file, entryFolder + payrollDir.relativeFilePath(file));
    }

    const QString programCopy = snapshots.filePath(QStringLiteral("program.sqlite"));
    snapshotDatabase(programFolder, programCopy);
    archive.addFile(programCopy, QLatin1String(store::databaseFileName()));
    archive.write();
}

QString payrollFolderInArchive(const QStringList &entryNames, const QString &payrollName,
                               const QString &programPath)
{
    const QString database = QLatin1Char('/') + QLatin1String(store::databaseFileName());
    const QSet<QString> names(entryNames.begin(), entryNames.end());
    const auto holdsDatabase = [&](const QString &folder) { return names.contains(folder + database); };
    // An archive named from the program folder holds that folder's database
    // at its top.
    if (names.contains(QLatin1String(store::databaseFileName())))
        return holdsDatabase(payrollName) ? payrollName : QString();
    const QString samePlace = programPath + QLatin1Char('/') + payrollName;
    if (holdsDatabase(samePlace))
        return samePlace;
    // An older archive made in a program folder elsewhere: the payroll's
    // folder lies beside that program folder's own database.
    const QString tail = QLatin1Char('/') + payrollName + database;
    QStringList found;
    for (const QString &name : entryNames) {
        if (!name.endsWith(tail))
            continue;
        const QString folder = name.chopped(int(database.size()));
        const QString program = folder.chopped(int(payrollName.size()) + 1);
        if (names.contains(program + database) && !found.contains(folder))
            found << folder;
    }
    return found.size() == 1 ? found.first() : QString();
}

namespace {

// A positive whole number of bytes of "Kovaldi.ini" [Backup], else `byDefault`.
qint64 backupBytesSetting(const QString &key, qint64 byDefault)
{
    const QString text = ini::IniFile(programSettingsPath()).ReadString(QStringLiteral("Backup"), key, QString());
    bool ok = false;
    const qint64 bytes = text.toLongLong(&ok);
    return ok && bytes > 0 ? bytes : byDefault;
}

}  // namespace

qint64 maxRestoreBytes()
{
    return backupBytesSetting(QStringLiteral("MaxRestoreBytes"), kDefaultMaxRestoreBytes);
}

qint64 maxInflationBytes()
{
    return backupBytesSetting(QStringLiteral("MaxInflationBytes"), kInflationAllowance);
}

namespace {

qint64 saturatedSum(qint64 a, qint64 b)
{
    return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}

// What an entry inflates beyond kMaxInflation times its compressed size.
qint64 inflationExcess(const zip::ZipEntry &entry)
{
    const qint64 bound = entry.compressedSize > std::numeric_limits<qint64>::max() / kMaxInflation
                             ? std::numeric_limits<qint64>::max()
                             : entry.compressedSize * kMaxInflation;
    return entry.size > bound ? entry.size - bound : 0;
}

QString inflationRefusal(const QString &archivePath, const QList<zip::ZipEntry> &entries, qint64 total,
                         qint64 allowance)
{
    qint64 excess = 0;
    const zip::ZipEntry *worst = nullptr;
    for (const zip::ZipEntry &entry : entries) {
        const qint64 over = inflationExcess(entry);
        excess = saturatedSum(excess, over);
        if (over > 0 && (!worst || over > inflationExcess(*worst)))
            worst = &entry;
    }
    if (excess <= allowance)
        return {};
    const QLocale locale;
    const qint64 packed = std::max<qint64>(1, worst->compressedSize);
    return QStringLiteral("The archive %1 would write %2 of files, and its entry \"%3\" alone inflates from %4 to %5 "
                          "(%6 times): more than a backup inflates (\"Kovaldi.ini\" [Backup] MaxInflationBytes, %7). "
                          "Nothing was restored")
        .arg(archivePath, locale.formattedDataSize(total), worst->name, locale.formattedDataSize(worst->compressedSize),
             locale.formattedDataSize(worst->size), locale.toString(worst->size / packed),
             locale.formattedDataSize(allowance));
}

// Refuses, before anything is written, an archive that holds more than a
// restore may write or more than the disk of the program folder has room for.
void checkRestoreSize(const zip::ZipArchive &archive, const QString &programFolder)
{
    const QStorageInfo disk(programFolder);
    const QString refusal = restoreSizeRefusal(archive.path(), archive.entries(), QFileInfo(archive.path()).size(),
                                               maxRestoreBytes(), programFolder,
                                               disk.isValid() ? disk.bytesAvailable() : -1, maxInflationBytes());
    if (!refusal.isEmpty())
        throw KovaldiError(refusal);
}

}  // namespace

qint64 restoreReserve(qint64 freeBytes)
{
    return std::min(kRestoreReserveCap, std::max<qint64>(0, freeBytes) / 10);
}

QString restoreSizeRefusal(const QString &archivePath, const QList<zip::ZipEntry> &entries, qint64 archiveBytes,
                           qint64 limitBytes, const QString &targetFolder, qint64 freeBytes, qint64 inflationAllowance)
{
    const QLocale locale;
    qint64 total = 0, packed = 0;
    for (const zip::ZipEntry &entry : entries) {
        total = saturatedSum(total, entry.size);
        packed = saturatedSum(packed, entry.compressedSize);
    }
    // Entries that share their data (or claim more than there is) would
    // pass the inflation bound with data they do not have.
    if (packed > archiveBytes)
        return QStringLiteral("The archive %1 is damaged: its entries declare %2 of compressed data, more than the %3 "
                              "of the file. Nothing was restored")
            .arg(archivePath, locale.formattedDataSize(packed), locale.formattedDataSize(archiveBytes));
    if (QString refusal = inflationRefusal(archivePath, entries, total, inflationAllowance); !refusal.isEmpty())
        return refusal;
    if (total > limitBytes)
        return QStringLiteral("The archive %1 holds %2 of files, more than a restore may write (%3, "
                              "\"Kovaldi.ini\" [Backup] MaxRestoreBytes). Nothing was restored")
            .arg(archivePath, locale.formattedDataSize(total), locale.formattedDataSize(limitBytes));
    if (freeBytes >= 0 && total > freeBytes - restoreReserve(freeBytes))
        return QStringLiteral("The archive %1 holds %2 of files, more than the %3 free on the disk of %4 less the %5 "
                              "a restore leaves free. Nothing was restored")
            .arg(archivePath, locale.formattedDataSize(total), locale.formattedDataSize(freeBytes), targetFolder,
                 locale.formattedDataSize(restoreReserve(freeBytes)));
    return {};
}

void restorePayrollArchive(const QString &archivePath, const QString &payrollFolder,
                           const zip::ProgressCallback &progress, SharedRows sharedRows, const RestoreStepHook &step)
{
    const QString target = absoluteClean(payrollFolder);
    const QString programFolder = QFileInfo(target).path();
    zip::ZipArchive archive(archivePath);
    archive.setProgress(progress);
    QStringList entryNames;
    for (const zip::ZipEntry &entry : archive.entries())
        entryNames << entry.name;
    const QString inArchive =
        payrollFolderInArchive(entryNames, QFileInfo(target).fileName(), rootRelativePath(programFolder));
    const auto holdsNoBackup = [&] {
        return KovaldiError(QStringLiteral("The archive %1 holds no backup of the payroll folder %2").arg(archivePath, target));
    };
    if (inArchive.isEmpty())
        throw holdsNoBackup();
    checkRestoreSize(archive, programFolder);

    // Beside the payroll, so that the folders move within one file system.
    QTemporaryDir work(QDir(programFolder).filePath(kRestoreWorkPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        throw InOutError(QStringLiteral("Cannot restore %1: no working folder beside %2 (%3)")
                             .arg(archivePath, target, work.errorString()),
                         archivePath);
    // Held to the end: the recovery of interrupted restores leaves this one alone.
    const store::FolderUse running(work.path(), store::FolderUse::Exclusive);
    if (running.inUse())
        throw KovaldiError(QStringLiteral("Cannot restore %1: its working folder %2 is in use").arg(archivePath, work.path()));
    archive.setBaseFolder(work.filePath(QStringLiteral("archive")));
    archive.extractAll();

    const QString restored = work.filePath(QStringLiteral("archive/") + inArchive);
    if (!QFileInfo(restored).isDir() || !isPayrollFolder(restored))
        throw holdsNoBackup();

    // The snapshot of the shared tables lies in the folder that holds the
    // payroll's folder in the archive.
    const QString snapshotFolder = QFileInfo(restored).path();
    if (sharedRows == SharedRows::Replace && !QFileInfo(databaseFileOf(snapshotFolder)).isFile())
        throw KovaldiError(QStringLiteral("The archive %1 holds no copy of the tables shared by all payrolls")
                               .arg(archivePath));

    releaseConnections(target);
    // Another copy that has the payroll open would go on writing to the
    // file that is moved away.
    const store::FolderUse sole(target, store::FolderUse::Exclusive);
    if (sole.inUse())
        throw KovaldiError(QStringLiteral("The payroll in %1 is open in another copy of the program. Close it there "
                                          "and restore again")
                               .arg(target));
    swapRestoredFolder(work, {target, restored, sharedRows == SharedRows::Replace ? snapshotFolder : QString()}, step);
}

namespace {

const QString kSnapshotSchema = QStringLiteral("kv_snapshot");

// Detaches the snapshot when the replacement is over, however it ends.
class SnapshotAttachment {
public:
    SnapshotAttachment(Database &db, const QString &folder) : m_db(db) { m_db.attachFolder(folder, kSnapshotSchema); }
    ~SnapshotAttachment()
    {
        try {
            m_db.detach(kSnapshotSchema);
        } catch (...) {
        }
    }
    SnapshotAttachment(const SnapshotAttachment &) = delete;
    SnapshotAttachment &operator=(const SnapshotAttachment &) = delete;

private:
    Database &m_db;
};

void replaceTableRows(Database &db, const QString &schema, const QString &table, const QString &payrollName)
{
    const QString target = store::quoteIdent(schema) + QLatin1Char('.') + store::quoteIdent(table);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Payroll\" = ?").arg(target), {payrollName});
    if (!db.tableExists(kSnapshotSchema, table))
        return;
    const QStringList archived = db.columnNames(kSnapshotSchema, table);
    QStringList columns;
    for (const QString &column : db.columnNames(schema, table)) {
        if (column.compare(QLatin1String("Inc"), Qt::CaseInsensitive) != 0 && archived.contains(column, Qt::CaseInsensitive))
            columns << store::quoteIdent(column);
    }
    const QString list = columns.join(QStringLiteral(", "));
    const QString source = store::quoteIdent(kSnapshotSchema) + QLatin1Char('.') + store::quoteIdent(table);
    // The restored rows follow every row of the other payrolls.
    const qint64 last = db.scalar(QStringLiteral("SELECT coalesce(max(\"Inc\"), 0) FROM %1").arg(target)).toLongLong();
    db.exec(QStringLiteral("INSERT INTO %1 (\"Inc\", %2) SELECT ? + row_number() OVER (ORDER BY \"Inc\"), %2 FROM %3 "
                           "WHERE \"Payroll\" = ?")
                .arg(target, list, source),
            {last, payrollName});
}

}  // namespace

void replaceSharedRows(const QString &programFolder, const QString &snapshotFolder, const QString &payrollName)
{
    const store::Session::Location location = store::Session::instance().resolve(programFolder);
    Database &db = *location.db;
    const SnapshotAttachment attachment(db, snapshotFolder);
    store::Transaction transaction(db);
    for (const QString &table : programWideTableNames()) {
        // The clock punches belong to the installation, not to one payroll.
        if (!db.tableExists(location.schema, table)
            || !db.columnNames(location.schema, table).contains(QStringLiteral("Payroll"), Qt::CaseInsensitive))
            continue;
        replaceTableRows(db, location.schema, table, payrollName);
    }
    transaction.commit();
}

QString backupArchivePath(const QString &folder, const QString &payroll, int generation)
{
    const QString name = generation == 0 ? payroll : QStringLiteral("%1_%2").arg(payroll).arg(generation);
    return QDir(folder).filePath(name + QStringLiteral(".ZIP"));
}

void shiftBackupGenerations(const QString &folder, const QString &payroll)
{
    const auto path = [&](int generation) { return backupArchivePath(folder, payroll, generation); };
    const auto move = [](const QString &from, const QString &to) {
        if (!QFile::rename(from, to))
            throw InOutError(QStringLiteral("Cannot rename the backup %1 to %2").arg(from, to), from);
    };
    if (!QFileInfo::exists(path(0)))
        return;
    int chain = 0;
    while (chain < kBackupGenerations - 1 && QFileInfo::exists(path(chain + 1)))
        ++chain;
    if (chain == kBackupGenerations - 1) {
        if (QFileInfo::exists(path(kBackupGenerations)) && !QFile::remove(path(kBackupGenerations)))
            throw InOutError(QStringLiteral("Cannot remove the oldest backup %1").arg(path(kBackupGenerations)),
                             path(kBackupGenerations));
    }
    for (int generation = chain; generation >= 1; --generation)
        move(path(generation), path(generation + 1));
    move(path(0), path(1));
}

}  // namespace kv::data
