#include "data/payrolls/PayrollDuplicate.h"

#include "data/PayrollFolders.h"
#include "data/open/PayrollArchive.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace kv::data {

namespace {

const QString kBuildPrefix = QStringLiteral(".duplicate-");
const QString kRenameStep = QStringLiteral("rename");
// The table of the copy's mark: one row. A copy of a copy holds the mark of
// the copy it was made of until its own replaces it.
const QString kMarkTable = QStringLiteral("ReturnCopy");

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What the copy takes besides the database, by path inside the payroll
// folder, a folder before what it holds: everything but the database, which
// is snapshotted, and the files of the open connections.
QStringList entriesToCopy(const QString &payrollFolder)
{
    const QDir payroll(payrollFolder);
    const QString database = QLatin1String(store::databaseFileName());
    const QString inUse = QLatin1String(store::inUseFileName());
    QStringList entries;
    QDirIterator it(payrollFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = payroll.relativeFilePath(it.next());
        if (relative == database || relative == inUse || relative.endsWith(QLatin1String("-journal"))
            || rtl::IsNameBeside(relative))
            continue;
        entries << relative;
    }
    entries.sort();
    return entries;
}

void copyEntry(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    bool copied = false;
    if (source.isSymLink())
        copied = QFile::link(source.symLinkTarget(), to);
    else if (source.isDir())
        copied = QDir().mkdir(to);
    else
        copied = QFile::copy(from, to);
    if (!copied)
        throw rtl::InOutError(QStringLiteral("Cannot copy %1 to %2").arg(nativePath(from), nativePath(to)), to);
}

// Marks the copy's database, in the folder the copy is built in.
void markCopy(const QString &copyFolder, const ReturnCopyMark &mark)
{
    const std::shared_ptr<store::Database> copy = store::Database::openFolder(copyFolder);
    store::Transaction transaction(copy);
    copy->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Payroll TEXT, Source TEXT, Suffix TEXT, Made TEXT)")
                   .arg(kMarkTable));
    copy->exec(QStringLiteral("DELETE FROM %1").arg(kMarkTable));
    copy->exec(QStringLiteral("INSERT INTO %1 (Payroll, Source, Suffix, Made) VALUES (?, ?, ?, ?)").arg(kMarkTable),
               {mark.payroll, mark.source, mark.suffix, mark.made.toString(Qt::ISODate)});
    transaction.commit();
}

// A mark as its row holds it; none when it is the mark of another folder
// than `folder` (a copy restored or copied by hand as a payroll of its own).
std::optional<ReturnCopyMark> markOfRow(const QString &folder, const QString &payroll, const QString &source,
                                        const QString &suffix, const QString &made)
{
    ReturnCopyMark mark{payroll, source, suffix, QDateTime::fromString(made, Qt::ISODate)};
    if (mark.payroll.compare(QFileInfo(folder).fileName(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return mark;
}

const QString kMarkQuery = QStringLiteral("SELECT Payroll, Source, Suffix, Made FROM %1 LIMIT 1");

// The mark in the database of a folder that is not open, read without
// creating anything or holding the file open; none for a folder without a
// database or a mark, and for a database that cannot be read.
std::optional<ReturnCopyMark> markOfClosedFolder(const QString &folder)
{
    const QString file = QDir(folder).filePath(QLatin1String(store::databaseFileName()));
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const store::SqliteHandle db(file, SQLITE_OPEN_READONLY);
    if (!db.isOpen())
        return std::nullopt;
    sqlite3_busy_timeout(db.get(), 5000);
    try {
        store::Statement table(db.get(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                                                        "name='%1' COLLATE NOCASE")
                                             .arg(kMarkTable));
        if (!table.step() || table.columnInt(0) == 0)
            return std::nullopt;
        store::Statement row(db.get(), kMarkQuery.arg(kMarkTable));
        if (!row.step())
            return std::nullopt;
        return markOfRow(folder, row.columnText(0), row.columnText(1), row.columnText(2), row.columnText(3));
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

}  // namespace

DuplicateNameTaken::DuplicateNameTaken(const QString &existing)
    : KovaldiError(kDuplicateNameExists + QStringLiteral(": ") + nativePath(existing)), m_existing(existing),
      m_mark(markOfClosedFolder(existing))
{
}

QString duplicatePayroll(const QString &programFolder, const QString &payrollName, const QString &suffix,
                         const DuplicateStep &step)
{
    const QString newName = payrollName + suffix;
    const QDir program(programFolder);
    const QString target = program.filePath(newName);
    if (!isPlainFolderName(payrollName) || !isPlainFolderName(newName))
        throw rtl::InOutError(QStringLiteral("%1 cannot name a payroll folder").arg(newName), target);
    if (const QString existing = findEntryIgnoringCase(programFolder, newName); !existing.isEmpty())
        throw DuplicateNameTaken(existing);

    const QString payroll = program.filePath(payrollName);
    WorkFolder building(programFolder, kBuildPrefix, QStringLiteral("a folder for the copy of ") + payrollName);
    // Held to the end: the removal of folders that a killed copy left behind
    // leaves this one alone.
    const store::FolderUse running(building.path(), store::FolderUse::Shared);
    const QDir copy(building.path());
    // Before the files are listed: a file that a killed program's commit
    // left to be placed is copied in place, with the tables it belongs to.
    settlePayrollFilesOrRefuse(payroll);
    const QStringList entries = entriesToCopy(payroll);
    const int total = int(entries.size()) + 2;
    int done = 0;
    const auto tell = [&](const QString &item) {
        if (step)
            step(item, done, total);
        ++done;
    };

    const QString database = QLatin1String(store::databaseFileName());
    tell(database);
    snapshotDatabase(payroll, copy.filePath(database));
    markCopy(building.path(), {newName, payrollName, suffix, QDateTime::currentDateTime()});
    for (const QString &entry : entries) {
        tell(entry);
        copyEntry(QDir(payroll).filePath(entry), copy.filePath(entry));
    }
    tell(kRenameStep);
    if (const QString existing = findEntryIgnoringCase(programFolder, newName); !existing.isEmpty())
        throw DuplicateNameTaken(existing);
    if (!QDir().rename(building.path(), target)) {
        if (const QString existing = findEntryIgnoringCase(programFolder, newName); !existing.isEmpty())
            throw DuplicateNameTaken(existing);
        throw rtl::InOutError(
            QStringLiteral("Cannot rename %1 to %2").arg(nativePath(building.path()), nativePath(target)), target);
    }
    building.keep();
    return target;
}

std::optional<ReturnCopyMark> returnCopyMark(const QString &payrollFolder)
{
    const store::Session::Location location = store::Session::instance().resolve(payrollFolder);
    if (!location.db || !location.db->tableExists(location.schema, kMarkTable))
        return std::nullopt;
    store::StatementLease row =
        location.db->prepare(kMarkQuery.arg(store::quoteIdent(location.schema) + QLatin1Char('.') + kMarkTable));
    if (!row.step())
        return std::nullopt;
    return markOfRow(payrollFolder, row.columnText(0), row.columnText(1), row.columnText(2), row.columnText(3));
}

QStringList removeLeftDuplicateFolders(const QString &programFolder)
{
    return removeLeftWorkFolders(programFolder, kBuildPrefix);
}

}  // namespace kv::data
