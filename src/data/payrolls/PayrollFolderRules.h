#pragma once
// Rules for the payroll folders that the create and delete dialogs make and
// remove: a payroll is one plain folder directly under the program folder,
// and nothing outside it is ever removed.

#include <QString>
#include <QStringList>

#include <functional>

namespace kv::data {

// Whether `name` names one folder directly under another: not empty, not
// blanks only, not "." or "..", and without a path separator ('/' or '\').
bool isPlainFolderName(const QString &name);

// Whether `name` may name a new payroll: a plain folder name without a full
// stop or comma (a name with a full stop is never listed as a payroll), and
// without control characters, line or paragraph breaks or invisible format
// characters, which a name pasted into the name field may carry.
bool isNewPayrollName(const QString &name);

// The entry of `folder` (file or folder) whose name equals `name` ignoring
// letter case, or "" when there is none.
QString findEntryIgnoringCase(const QString &folder, const QString &name);

// The names of the entries of `folder` without an extension (no full stop in
// the name), folders and files alike, in name order. Names that begin with a
// full stop are left out.
QStringList entriesWithoutExtension(const QString &folder);
// Every entry of `folder` whose name does not begin with a full stop, files
// and folders, in name order.
QStringList visibleEntries(const QString &folder);

// Whether `folder` is a real folder (not a link) whose parent is `root`.
bool isFolderDirectlyInside(const QString &root, const QString &folder);
// Removes `folder` with everything in it, without following links. Refuses
// (throws InOutError) unless `folder` lies inside `root`, below it and not
// through a link; a removal that fails also throws.
void removeFolderTreeInside(const QString &root, const QString &folder);

// A hidden working folder directly under `programFolder`, named `prefix`
// (".yearend-") and a random tail, in which work builds a new payroll before
// renaming it into place. It is made as the payroll creation makes a
// payroll's folder (mkdir under the user's umask), so that the new payroll
// has the permissions of every other rather than those of a temporary folder
// (0700, which shuts the other users of the computer out). Removed with
// everything in it unless kept. Throws InOutError ("Cannot create <what> in
// <programFolder>") when no such folder can be made.
class WorkFolder {
public:
    WorkFolder(const QString &programFolder, const QString &prefix, const QString &what);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const QString &path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Removes the folders directly under `programFolder` whose names begin with
// `prefix` (".yearend-"): the working folders of work that ended before its
// end. A folder whose in-use lock (store::FolderUse) is held belongs to work
// still running, in this copy of the program or another, and stays. Each
// folder is handed to `settle` first, under that lock; when `settle` throws,
// the folder stays. Returns a line for each folder that stays for a failure,
// with its reason; never throws.
QStringList removeLeftWorkFolders(const QString &programFolder, const QString &prefix,
                                  const std::function<void(const QString &folder)> &settle = {});

}  // namespace kv::data
