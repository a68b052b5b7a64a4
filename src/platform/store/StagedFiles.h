#pragma once
// Files that stand or fall with a transaction: a declaration file and its
// fault list, a notes file, written beside the tables they report.
//
// Each file is written whole under a temporary name beside its place
// ("<file>.staged.<random>.tmp") while the transaction is open, and held
// under an open-file lock as long as its program runs. The commit records
// each temporary file with its place in the table `StagedFiles` of the
// transaction's database, inside the transaction; after the commit each
// file is moved into place and its row removed. So a file shares the fate
// of its transaction, however its program ends:
// - whatever fails before the commit (a file that cannot be written, a
//   folder where the file goes, a commit that is refused, a process that is
//   killed) leaves the earlier files as they were and the tables rolled back;
// - a process killed after the commit leaves its rows, and the next
//   settling of the database (settleStagedFiles: the opening of the payroll,
//   the next commit with staged files) moves its files into place;
// - a temporary file that no row names and no program holds is one whose
//   transaction never committed: the next settling removes it;
// - of two commits that staged the same file the later one's file stands: a
//   file is moved into place only while no later commit has staged that
//   file, and a placement removes the files of the earlier commits.
//
//   StagedFiles files;
//   files.stageLines(path, lines);      // under a temporary name
//   files.commit(transaction);          // the tables, with the files' rows
//   files.place();                      // the files, after the commit

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kv::store {

class Database;
class Transaction;

class StagedFiles {
public:
    StagedFiles() = default;
    // Files whose transaction has committed are moved into place; the others
    // are removed.
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Writes the file that is to replace `path` with these bytes, whole,
    // under its temporary name. Raises InOutError, with nothing replaced and
    // nothing left behind, when a folder stands at `path` or the file cannot
    // be written (a full disk said as "the disk is full").
    void stage(const QString &path, const QByteArray &bytes);
    // The same for Windows-1252 lines, each ended by CR LF.
    void stageLines(const QString &path, const QStringList &lines);

    // Records the staged files in the open transaction of `database` (which
    // also settles what earlier programs left beside them), for a
    // transaction that its owner commits.
    void record(Database &database);
    // Records the staged files and commits the transaction; a refused commit
    // raises, the files staying where they are to be removed.
    void commit(Transaction &transaction);

    // After the commit: moves every file into place. A file that cannot be
    // moved (which the checks of stage() leave all but impossible) raises
    // InOutError saying that the tables were saved and the file is to be
    // made again.
    void place();
    // The same without raising: the files that could not be moved, each
    // with the system's reason; empty when every file is in place. A file
    // that a later commit staged again gives way to that one's.
    struct Unplaced {
        QString path;
        QString reason;
    };
    std::vector<Unplaced> placeEach();

private:
    struct Staged {
        QString place;  // the file's path, its folder's links resolved
        QString temporary;
        int fd = -1;  // holds the lock
    };
    std::vector<Unplaced> placeRecorded();
    void discard();

    std::vector<Staged> m_files;
    std::shared_ptr<Database> m_database;  // once recorded
};

// Sets right what killed programs left of the staged files of `database`:
// moves into place the files whose transaction committed (the latest of each
// place) and removes the temporary files of transactions that never did,
// in the database's folder and in `folders`. Files a running program holds
// are left to it. Returns a line for each file that could not be moved.
QStringList settleStagedFiles(Database &database, const QStringList &folders = {});

// Whether the file name is a staged file's temporary name.
bool isStagedTemporary(const QString &fileName);

// What runs between the staged files and the commit, and between the commit
// and the placement: the tests stop or kill the process there. Empty by
// default.
void setBeforeCommitHook(std::function<void()> hook);
void setAfterCommitHook(std::function<void()> hook);

}  // namespace kv::store
