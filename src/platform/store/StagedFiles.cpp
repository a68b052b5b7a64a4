#include "platform/store/StagedFiles.h"

#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kv::store {

namespace {

// One row a staged file whose transaction committed and which is not yet in
// place: where it goes (from the database's folder when it lies inside it)
// and its temporary name beside it. Rows are numbered in the order of their
// commits: a transaction writes its rows under the write lock it holds to
// its commit, and each takes the number after the highest there.
const QString kTable = QStringLiteral("main.StagedFiles");

std::function<void()> &beforeCommit()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &afterCommit()
{
    static std::function<void()> hook;
    return hook;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

enum class Lock { Taken, Held, Unsupported };

// An open-file-description lock on the whole file: the system lets it go
// when the file is closed or its process ends, however it ends. A file
// system that keeps no locks gives Unsupported; such a file is never taken
// for abandoned.
Lock lockFile(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unsupported;
}

bool sameFile(int fd, const QString &path)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(encoded(path).constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// The file at `path` that nobody holds any more (its program has ended),
// held now by this one, so that no other settling moves or removes it
// meanwhile; -1 when another holds it or it is gone.
int holdAbandoned(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (lockFile(fd) == Lock::Taken && sameFile(fd, path))
        return fd;
    ::close(fd);
    return -1;
}

// The absolute path with its folder's symbolic links resolved, so that every
// program names a place alike.
QString canonicalPlace(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

QString storedPlace(const Database &database, const QString &place)
{
    const QString relative = QDir(database.folder()).relativeFilePath(place);
    return relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative) ? place : relative;
}

const QRegularExpression &temporaryName()
{
    static const QRegularExpression name(QStringLiteral("^.+\\.staged\\.[0-9a-f]{8}\\.tmp$"));
    return name;
}

[[noreturn]] void cannotWrite(const QString &path, int error)
{
    throw rtl::InOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, rtl::FileErrorText(error)), path);
}

struct Row {
    qint64 number = 0;
    QString place, temporary;  // absolute
};

// The rows in the order of their commits.
std::vector<Row> committedRows(Database &database)
{
    std::vector<Row> rows;
    if (!database.tableExists(QStringLiteral("main"), QStringLiteral("StagedFiles")))
        return rows;
    StatementLease st = database.prepare(
        QStringLiteral("SELECT Seq, Place, Temporary FROM %1 WHERE Place <> '' AND Temporary <> '' ORDER BY Seq")
            .arg(kTable));
    while (st.step()) {
        const QString place = QDir(database.folder()).absoluteFilePath(st.columnText(1));
        rows.push_back({st.columnInt(0), place, QDir(QFileInfo(place).path()).filePath(st.columnText(2))});
    }
    return rows;
}

// Removes the rows whose files are settled. A row left by a failure here
// names a file that is gone, which the next settling removes.
void forget(Database &database, const QList<qint64> &numbers)
{
    if (numbers.isEmpty())
        return;
    QStringList list;
    for (qint64 number : numbers)
        list << QString::number(number);
    try {
        database.writeAlone([&] {
            database.exec(QStringLiteral("DELETE FROM %1 WHERE Seq IN (%2)").arg(kTable, list.join(QLatin1Char(','))));
            return true;
        });
    } catch (const KovaldiError &) {
    }
}

// A read transaction: while it is open no other connection can commit, so
// the rows read stay the last word on each place while the files move.
class Reading {
public:
    explicit Reading(Database &database) : m_database(database) { m_database.begin(); }
    ~Reading()
    {
        try {
            m_database.commit();
        } catch (...) {
            try {
                m_database.rollback();
            } catch (...) {
            }
        }
    }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

private:
    Database &m_database;
};

// The temporary files of the rows of `place` before `number`: their
// commits came earlier, so the file of `number` or a later one stands.
void removeEarlier(const std::vector<Row> &rows, const QString &place, qint64 number, QList<qint64> &settled)
{
    for (const Row &row : rows) {
        if (row.place != place || row.number >= number)
            continue;
        QFile::remove(row.temporary);
        settled << row.number;
    }
}

const Row *latestOf(const std::vector<Row> &rows, const QString &place)
{
    const Row *latest = nullptr;
    for (const Row &row : rows)
        if (row.place == place)
            latest = &row;
    return latest;
}

}  // namespace

void setBeforeCommitHook(std::function<void()> hook)
{
    beforeCommit() = std::move(hook);
}

void setAfterCommitHook(std::function<void()> hook)
{
    afterCommit() = std::move(hook);
}

bool isStagedTemporary(const QString &fileName)
{
    return temporaryName().match(fileName).hasMatch();
}

QStringList settleStagedFiles(Database &database, const QStringList &folders)
{
    QStringList problems;
    QList<qint64> settled;
    {
        const Reading reading(database);
        const std::vector<Row> rows = committedRows(database);
        QSet<QString> named;
        for (const Row &row : rows) {
            named.insert(row.temporary);
            const Row *latest = latestOf(rows, row.place);
            if (latest != &row)
                continue;
            removeEarlier(rows, row.place, row.number, settled);
            if (!QFileInfo::exists(row.temporary)) {
                settled << row.number;  // in place already
            } else if (const int fd = holdAbandoned(row.temporary); fd >= 0) {
                if (const QString reason = rtl::ReplaceFile(row.temporary, row.place); !reason.isEmpty())
                    problems << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(row.place), reason);
                ::close(fd);
                settled << row.number;
            }
        }
        // A temporary file that no row names and nobody holds belongs to a
        // transaction that ended without its commit.
        QSet<QString> searched;
        const QStringList places = QStringList(folders) << database.folder();
        for (const QString &folder : places) {
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            if (canonical.isEmpty() || searched.contains(canonical))
                continue;
            searched.insert(canonical);
            const QDir dir(canonical);
            for (const QString &name : dir.entryList({QStringLiteral("*.staged.*.tmp")}, QDir::Files | QDir::Hidden)) {
                const QString path = dir.filePath(name);
                if (!isStagedTemporary(name) || named.contains(path))
                    continue;
                if (const int fd = holdAbandoned(path); fd >= 0) {
                    QFile::remove(path);
                    ::close(fd);
                }
            }
        }
    }
    forget(database, settled);
    return problems;
}

StagedFiles::~StagedFiles()
{
    if (!m_database) {
        discard();
        return;
    }
    // Recorded: the rows decide once the transaction is over; while it is
    // still open the next settling does.
    if (!m_database->inTransaction()) {
        try {
            placeRecorded();
            return;
        } catch (...) {
        }
    }
    for (const Staged &file : m_files)
        ::close(file.fd);
}

void StagedFiles::discard()
{
    for (const Staged &file : m_files) {
        QFile::remove(file.temporary);
        ::close(file.fd);
    }
    m_files.clear();
}

void StagedFiles::stage(const QString &path, const QByteArray &bytes)
{
    // A folder at the path would refuse the file only after the commit.
    if (QFileInfo(path).isDir())
        throw rtl::InOutError(QStringLiteral("Cannot write file \"%1\": a folder of that name stands there")
                                  .arg(QDir::toNativeSeparators(path)),
                              path);
    Staged file{canonicalPlace(path), QString(), -1};
    // Created and locked before anything else can take it for abandoned: a
    // settling that removed the name in the moment between is seen, and a
    // new name taken.
    for (int attempt = 0; file.fd < 0; ++attempt) {
        file.temporary = rtl::UnusedNameBeside(file.place + QStringLiteral(".staged"));
        const int fd = ::open(encoded(file.temporary).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            cannotWrite(path, errno);
        if (fd < 0)
            continue;
        if (lockFile(fd) != Lock::Held && sameFile(fd, file.temporary)) {
            file.fd = fd;
        } else {
            ::close(fd);
            if (attempt > 100)
                cannotWrite(path, EAGAIN);
        }
    }
    struct stat earlier {};
    if (::stat(encoded(file.place).constData(), &earlier) == 0)
        ::fchmod(file.fd, earlier.st_mode & 07777);  // the new file keeps the old one's permissions
    qsizetype written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t step = ::write(file.fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step > 0)
            written += step;
        else if (step < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    if (error != 0) {
        QFile::remove(file.temporary);
        ::close(file.fd);
        cannotWrite(path, error);
    }
    m_files.push_back(file);
}

void StagedFiles::stageLines(const QString &path, const QStringList &lines)
{
    stage(path, rtl::TextFileBytes(lines));
}

void StagedFiles::record(Database &database)
{
    if (m_files.empty())
        return;
    QStringList folders;
    for (const Staged &file : m_files)
        folders << QFileInfo(file.place).path();
    settleStagedFiles(database, folders);
    // No constraint beyond the key: the key-violation checker writes a row
    // of nulls into every table to see that it takes one.
    database.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Seq INTEGER PRIMARY KEY, Place TEXT, Temporary TEXT)")
                      .arg(kTable));
    for (const Staged &file : m_files)
        database.exec(QStringLiteral("INSERT INTO %1 (Place, Temporary) VALUES (?, ?)").arg(kTable),
                      {storedPlace(database, file.place), QFileInfo(file.temporary).fileName()});
    m_database = database.shared_from_this();
}

void StagedFiles::commit(Transaction &transaction)
{
    record(transaction.database());
    try {
        if (beforeCommit())
            beforeCommit()();
        transaction.commit();
    } catch (...) {
        // Not committed: the rows go with the transaction, the files here.
        discard();
        m_database.reset();
        throw;
    }
}

std::vector<StagedFiles::Unplaced> StagedFiles::placeEach()
{
    if (m_database && afterCommit())
        afterCommit()();
    return placeRecorded();
}

std::vector<StagedFiles::Unplaced> StagedFiles::placeRecorded()
{
    std::vector<Unplaced> failed;
    if (!m_database) {
        discard();  // nothing of them was committed
        return failed;
    }
    Database &database = *m_database;
    QList<qint64> settled;
    {
        const Reading reading(database);
        const std::vector<Row> rows = committedRows(database);
        for (const Staged &file : m_files) {
            const auto own = std::find_if(rows.begin(), rows.end(),
                                          [&](const Row &row) { return row.temporary == file.temporary; });
            // No row: the transaction did not commit, or a later commit's
            // placement has removed this file as an earlier one.
            if (own == rows.end()) {
                QFile::remove(file.temporary);
            } else {
                removeEarlier(rows, file.place, own->number, settled);
                settled << own->number;
                if (latestOf(rows, file.place) != &*own)
                    QFile::remove(file.temporary);  // a later commit staged this file too
                else if (const QString reason = rtl::ReplaceFile(file.temporary, file.place); !reason.isEmpty())
                    failed.push_back({file.place, reason});
            }
            ::close(file.fd);
        }
        m_files.clear();
    }
    forget(database, settled);
    m_database.reset();
    return failed;
}

void StagedFiles::place()
{
    const std::vector<Unplaced> failed = placeEach();
    if (failed.empty())
        return;
    QStringList named;
    for (const Unplaced &file : failed)
        named << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file.path), file.reason);
    throw rtl::InOutError(QStringLiteral("The tables were saved, but these files could not be put in place, "
                                         "so they are to be made again: %1")
                              .arg(named.join(QStringLiteral(", "))),
                          failed.front().path);
}

}  // namespace kv::store
