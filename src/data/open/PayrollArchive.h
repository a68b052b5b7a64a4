#pragma once
// Zip backups of a payroll folder. Entries are named by their path from the
// file-system root ("home/kv/Kovaldi/ABC/kovaldi.sqlite"), as the original
// named them from the drive root. An archive holds every file of the
// payroll folder with its sub-folders, its database as a consistent
// snapshot rather than the live file, and a snapshot of the program
// folder's database, which holds the tables shared by all payrolls.

#include "platform/zip/Zip.h"

#include <QString>

namespace kv::data {

// The path from the root, '/'-separated, without the leading '/'; the path
// is made absolute and clean first, but symbolic links are not resolved.
QString rootRelativePath(const QString &path);

// Writes a consistent copy of the database of `folder` ("kovaldi.sqlite")
// into the new file `targetFile`, through the connection that the session
// uses for that folder (so an attached database is copied through the
// connection it is attached to). Throws when the folder has no database;
// none is created.
void snapshotDatabase(const QString &folder, const QString &targetFile);

// Writes the archive of `payrollFolder`: its files with their sub-folders
// (rollback journals left out), the payroll's database as a snapshot under
// the entry name of its "kovaldi.sqlite", then the snapshot of the program
// folder's database under the entry name of that folder's file. An older
// archive at `archivePath` is replaced only once the new one is complete.
void writePayrollArchive(const QString &archivePath, const QString &payrollFolder, const QString &programFolder,
                         const zip::ProgressCallback &progress = {});

// Replaces `payrollFolder` by its copy in the archive. The archive is
// extracted into a fresh folder beside the payroll (entries leaving it
// refuse the whole archive); only the entries under the payroll folder's
// path are taken, and only when they make a payroll folder. The old folder
// is then moved aside, the restored one moved in and the old one removed;
// when the swap fails the old folder is put back. The program folder's
// database in the archive is not restored, since every payroll shares it.
// The folder's database connection is closed first; the caller closes the
// payroll if it is open. Throws, leaving the payroll folder as it was, when
// the archive is unsafe, unreadable or holds no payroll at that path.
void restorePayrollArchive(const QString &archivePath, const QString &payrollFolder,
                           const zip::ProgressCallback &progress = {});

}  // namespace kv::data
