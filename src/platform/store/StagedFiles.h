#pragma once
// Files that stand or fall with a transaction: a declaration file and its
// fault list, a notes file, written beside the tables they report. Each file is
// written whole under a temporary name in its own folder while the
// transaction is open; the transaction is committed; only then is each file
// moved into place. Whatever fails before the commit (a file that cannot be
// written, a folder where the file goes, a commit that is refused, a
// process that is killed) leaves the earlier files as they were and the
// tables rolled back; the temporary files of a failure the program sees
// are removed.
//
//   StagedFiles files;
//   files.stageLines(path, lines);      // under a temporary name
//   files.commit(transaction);          // the tables
//   files.place();                      // the files, after the commit

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kv::store {

class Transaction;

class StagedFiles {
public:
    StagedFiles() = default;
    // Removes the temporary files that were not put in place.
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Writes the file that is to replace `path`: `write` writes it whole to
    // the temporary path it is given. Raises InOutError, with nothing
    // replaced, when a folder stands at `path` or the file cannot be
    // written.
    void stage(const QString &path, const std::function<void(const QString &temporary)> &write);
    // The same for Windows-1252 lines, each ended by CR LF.
    void stageLines(const QString &path, const QStringList &lines);

    // Commits the transaction; a refused commit raises, the files staying
    // where they are to be removed.
    void commit(Transaction &transaction);
    // After the commit: moves every file into place. A file that cannot be
    // moved (which the checks of stage() leave all but impossible) raises
    // InOutError saying that the tables were saved and the file is to be
    // made again.
    void place();
    // The same without raising: the files that could not be moved, each
    // with the system's reason; empty when every file is in place.
    struct Unplaced {
        QString path;
        QString reason;
    };
    std::vector<Unplaced> placeEach();

private:
    struct Staged {
        QString path;
        QString temporary;
    };
    std::vector<Staged> m_files;
};

// What runs between the staged files and the commit: the tests stop or kill
// the process here. Empty by default.
void setBeforeCommitHook(std::function<void()> hook);

}  // namespace kv::store
