#pragma once
// Zip backups of a payroll folder. Entries are named by their path from the
// program folder ("ABC/kovaldi.sqlite", "ABC/Verslae/lys.txt" and the
// program folder's own "kovaldi.sqlite"), so that a backup restores into a
// program folder anywhere. An archive holds every file of the payroll
// folder with its sub-folders, its database as a consistent snapshot rather
// than the live file, and a snapshot of the program folder's database,
// which holds the tables shared by all payrolls. Older archives named their
// entries by the whole path from the file-system root
// ("home/kv/Kovaldi/ABC/kovaldi.sqlite"); a restore reads those too.

#include "data/open/RestoreSwap.h"
#include "platform/rtl/Errors.h"
#include "platform/zip/Zip.h"

#include <QString>
#include <QStringList>

namespace kv::data {

// A database that fails SQLite's quick check: the file and what the check
// found.
class DamagedDatabaseError : public KovaldiError {
public:
    DamagedDatabaseError(const QString &file, const QStringList &problems);
    const QString &file() const { return m_file; }
    const QStringList &problems() const { return m_problems; }

private:
    QString m_file;
    QStringList m_problems;
};

// The path from the root, '/'-separated, without the leading '/'; the path
// is made absolute and clean first, but symbolic links are not resolved.
QString rootRelativePath(const QString &path);

// Runs SQLite's quick check on the database of `folder` through the
// connection the session uses for it; throws DamagedDatabaseError naming the
// file when the check finds the file damaged.
void checkDatabase(const QString &folder);

// Writes a consistent, compact copy of the database of `folder`
// ("kovaldi.sqlite") into the new file `targetFile`, through the connection
// that the session uses for that folder (so an attached database is copied
// through the connection it is attached to): the tables as committed, read
// in one read transaction, without the free pages the file keeps. Throws
// when the folder has no database (none is created) or the connection is
// inside a transaction.
void snapshotDatabase(const QString &folder, const QString &targetFile);

// Writes the archive of `payrollFolder`, a folder directly under
// `programFolder`: its files with their sub-folders (rollback journals and
// temporary files being written or left by a killed program left out; the
// files of a killed program's committed transaction put in place first,
// settlePayrollFiles) under "<payroll name>/", the payroll's database as a snapshot under
// the entry name of its "kovaldi.sqlite", then the snapshot of the program
// folder's database as "kovaldi.sqlite". Both databases are checked first:
// a damaged one throws DamagedDatabaseError and no archive is written. An
// older archive at `archivePath` is replaced only once the new one is
// complete.
void writePayrollArchive(const QString &archivePath, const QString &payrollFolder, const QString &programFolder,
                         const zip::ProgressCallback &progress = {});

// The folder inside an archive with these entry names that holds the
// payroll named `payrollName`, "" when there is none: "<name>" in an archive
// named from the program folder (it holds that folder's "kovaldi.sqlite" at
// its top); in an older archive named from the root, the payroll under
// `programPath` (this program folder's path from the root), else the one
// payroll of that name that lies beside a program folder's database,
// wherever that folder was.
QString payrollFolderInArchive(const QStringList &entryNames, const QString &payrollName,
                               const QString &programPath);

// What a restore does with the rows the payroll keeps in the program folder's
// shared tables (EMP_Detail and Recon_Detail, each row naming its payroll).
enum class SharedRows {
    Keep,     // the shared tables stay as they are
    Replace,  // this payroll's rows are replaced by those of the archive
};

// The most bytes a restore may write: "Kovaldi.ini" [Backup]
// MaxRestoreBytes of the program folder, kDefaultMaxRestoreBytes when the
// key is missing or holds no positive whole number.
inline constexpr qint64 kDefaultMaxRestoreBytes = qint64(8) << 30;
qint64 maxRestoreBytes();

// How far a restore lets an archive inflate. A payroll's backup inflates
// little: a database of years of history some 4 times, the empty tables of
// a new payroll some 50 times, PDF payslips not at all. A database whose
// history was emptied (as in the new year's payroll) keeps the freed pages,
// zeroed, and those would inflate 600 times and more; the backup's snapshot
// leaves them out (snapshotDatabase), but an archive written before did
// not. So each entry may inflate kMaxInflation times its compressed size,
// and what the entries inflate beyond that may come to kInflationAllowance
// in all: room for the freed pages of a year's history of a large payroll,
// but not for a small archive to write gigabytes.
inline constexpr qint64 kMaxInflation = 100;
inline constexpr qint64 kInflationAllowance = qint64(2) << 30;
// That allowance as a restore takes it: "Kovaldi.ini" [Backup]
// MaxInflationBytes of the program folder, kInflationAllowance when the key
// is missing or holds no positive whole number. An archive written before
// the backups left the free pages out may need more.
qint64 maxInflationBytes();
// A restore leaves at least this much of the disk's free space free: a
// tenth of it, at most kRestoreReserveCap.
inline constexpr qint64 kRestoreReserveCap = qint64(1) << 30;
qint64 restoreReserve(qint64 freeBytes);

// Why a restore of the archive at `archivePath` (a file of `archiveBytes`
// bytes with these entries) is refused before anything is written, "" when
// it is not: entries that declare more compressed data than the file holds
// (a damaged or forged archive), entries that inflate past the bounds above
// (`inflationAllowance`: maxInflationBytes()), more than `limitBytes` in all
// (maxRestoreBytes()), or more than the `freeBytes` of the disk of
// `targetFolder` less restoreReserve() (freeBytes < 0: the free space is not
// known and not checked).
QString restoreSizeRefusal(const QString &archivePath, const QList<zip::ZipEntry> &entries, qint64 archiveBytes,
                           qint64 limitBytes, const QString &targetFolder, qint64 freeBytes,
                           qint64 inflationAllowance = kInflationAllowance);

// Replaces `payrollFolder` (a folder directly under the program folder) by
// its copy in the archive. An archive that restoreSizeRefusal() refuses for
// the disk of the program folder is refused before anything is written. The archive is extracted
// into a working folder beside the payroll (entries leaving it refuse the
// whole archive, an entry that inflates past its declared size stops it);
// only the entries of the payroll's folder in the archive are taken, and
// only when they make a payroll folder. The folders are then swapped
// (RestoreSwap.h): the old folder moved aside, the restored one moved in and
// the old one removed; a swap that fails or is interrupted leaves the old
// payroll or the new one, never neither. The program folder's database in the
// archive is not restored, since every payroll shares it: with
// SharedRows::Replace only the rows of this payroll in its shared tables are
// taken from the archive's snapshot, once the restored folder is in (a swap
// that fails leaves the rows as they were; an archive without the snapshot
// refuses the restore). The folder's database connection is closed first;
// the caller closes the payroll if it is open. Throws, leaving the payroll
// folder as it was, when the archive is unsafe, unreadable, too large or
// holds no payroll of that name. `step` is the tests' hook into the swap.
void restorePayrollArchive(const QString &archivePath, const QString &payrollFolder,
                           const zip::ProgressCallback &progress = {}, SharedRows sharedRows = SharedRows::Keep,
                           const RestoreStepHook &step = {});

// Replaces the rows of `payrollName` in the shared tables of the program
// folder's database by those of the same tables in `snapshotFolder`'s
// database (columns both hold; the rows get new running numbers), in one
// transaction. Tables missing from the snapshot lose the payroll's rows.
void replaceSharedRows(const QString &programFolder, const QString &snapshotFolder, const QString &payrollName);

// --- generations of the backups on the installation folder

// <folder>/<payroll>.ZIP, or <folder>/<payroll>_<generation>.ZIP for the
// older generations 1 (the newest of them) to kBackupGenerations.
inline constexpr int kBackupGenerations = 8;
QString backupArchivePath(const QString &folder, const QString &payroll, int generation = 0);

// Makes room for a new <payroll>.ZIP in `folder`: when it exists, the chain
// of generations from _1 up to the first gap (at most _7) moves one number
// up, _7 replacing _8, and <payroll>.ZIP becomes _1. Generations after a gap
// stay. Nothing changes when <payroll>.ZIP does not exist. Throws
// kv::rtl::InOutError when a file cannot be renamed or removed.
void shiftBackupGenerations(const QString &folder, const QString &payroll);

}  // namespace kv::data
