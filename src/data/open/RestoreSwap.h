#pragma once
// The swap that ends a restore: the payroll folder replaced by its restored
// copy and, when asked, the payroll's rows of the shared tables replaced by
// those of the archive, as one step. A marker written into the restore's
// working folder before anything moves names the folders of the swap; a swap
// that a kill or a power cut interrupts is finished or undone from it by the
// next start or the next list of payrolls, so that the payroll is always
// there, the old one with its old rows or the new one with the archive's.
//
// The working folder ".kovaldi-restore-*" lies beside the payroll in the
// program folder and holds the extracted archive; during the swap the old
// payroll folder waits in it as "old". The restore holds the working
// folder's in-use lock (store::FolderUse) while it runs, so that the
// recovery of another copy of the program leaves a running restore alone.

#include <QString>
#include <QStringList>

#include <functional>

class QTemporaryDir;

namespace kv::data {

// The steps of a swap, in order. A test hook sees each one just before it is
// taken; an exception thrown there fails that step as a failed rename or
// write would. At Finish the restore is complete: an exception there passes
// on with the payroll restored.
enum class RestoreStep {
    MoveAside,    // the marker is written; the old folder is about to move into the working folder
    MoveIn,       // the restored folder is about to move into the payroll's place
    ReplaceRows,  // the payroll's rows of the shared tables are about to be replaced
    Finish,       // the marker is about to be removed
};
using RestoreStepHook = std::function<void(RestoreStep)>;

// The start of a working folder's name; the leading dot keeps it out of the
// payroll list.
inline const QString kRestoreWorkPrefix = QStringLiteral(".kovaldi-restore-");
// The name the old payroll folder takes inside the working folder.
inline const QString kRestoreAsideName = QStringLiteral("old");

struct FolderSwap {
    QString target;          // the payroll folder, directly under the program folder
    QString restored;        // its restored copy, inside the working folder
    QString snapshotFolder;  // inside the working folder: the archive's shared tables; "" keeps the rows
};

// Runs the swap in the working folder `work`. When a step fails the payroll
// folder and the shared rows are put back as they were and the error is
// thrown. When even putting them back fails, the working folder is kept with
// its marker (auto-removal off) for the next list to set right, and the
// error says so.
void swapRestoredFolder(QTemporaryDir &work, const FolderSwap &swap, const RestoreStepHook &step = {});

// Sets right every interrupted swap under `programFolder` from its marker
// (back to the old payroll when the restored one had not moved in yet, on to
// the new one with the archive's shared rows when it had) and removes the
// restores' working folders that no running restore holds. Returns a line
// for each folder it could not set right; those are tried again next time.
QStringList recoverInterruptedRestores(const QString &programFolder);

}  // namespace kv::data
