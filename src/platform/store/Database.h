#pragma once
// The bottom of the table engine: one SQLite connection with owned handles,
// cached prepared statements, bound values only, and errors that carry
// SQLite's code. A payroll folder's tables live in "kovaldi.sqlite" in that
// folder; another folder's database can be attached to the same connection
// so that one transaction covers both.

#include "platform/store/Layout.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::store {

class DataSet;

// How the outermost transaction takes its locks.
enum class TransactionKind {
    // Each database of the connection is locked by the first statement that
    // reads or writes it.
    Deferred,
    // The write lock of every database of the connection is taken at the
    // start, so that what the work reads stays true until it commits. Only
    // an outermost transaction can be immediate.
    Immediate,
};

inline const char *databaseFileName() { return "kovaldi.sqlite"; }

// SQL identifier quoting: "name" with inner quotes doubled.
QString quoteIdent(const QString &name);
// The column type a field of this type is stored under.
QString sqlColumnType(FieldType type);

// True for SQLite's result codes (plain or extended) that say the file itself
// is damaged: a malformed database image, or a file that is no database.
bool isDamageCode(int sqliteCode);
// SQLite's words for a result code ("file is not a database").
QString sqliteCodeText(int sqliteCode);
// What a clerk is told when another connection holds the write lock.
QString busyMessage();

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void reset();                               // ready to bind and step again
    void bind(int index, const QVariant &value);  // 1-based
    void bindAll(const QVariantList &values);
    bool step();                                // true while a row is there
    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    bool columnIsNull(int i) const;
    qint64 columnInt(int i) const;
    double columnDouble(int i) const;
    QString columnText(int i) const;
    QByteArray columnBlob(int i) const;
    QVariant column(int i) const;               // SQLite's own type
    const QString &sql() const { return m_sql; }

private:
    [[noreturn]] void fail(int rc) const;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

// The name of the file by which the connections to a folder show that they
// have it open (see FolderUse).
inline const char *inUseFileName() { return "kovaldi.inuse"; }

// Every connection to a folder holds a shared lock on the folder's in-use
// file while it is open. Work that replaces the whole folder (a restore)
// takes the lock exclusively for its length: that fails while any other
// connection, in this process or another copy of the program, has the
// folder open.
class FolderUse {
public:
    enum Mode { Shared, Exclusive };
    FolderUse(const QString &folder, Mode mode);
    ~FolderUse();
    FolderUse(const FolderUse &) = delete;
    FolderUse &operator=(const FolderUse &) = delete;
    bool held() const { return m_fd >= 0; }
    // Another connection's lock stood in the way (not a folder that cannot
    // be locked at all).
    bool inUse() const { return m_inUse; }

private:
    int m_fd = -1;
    bool m_inUse = false;
};

// A statement handed out by Database::prepare. It owns the statement with
// the cache: what empties the cache (a detach, a dropped table) leaves a
// held lease usable, and nothing holds a reference into the cache. A lease
// is held by name (`StatementLease st = db.prepare(...)`); it gives way to
// `Statement &` only as a named lease, never as the temporary. A lease
// resets its statement when it goes: a statement left before its last row
// keeps a read transaction open on its connection (and every folder that
// connection has attached), which would keep every other connection, in
// this copy of the program or another, from writing there.
class StatementLease {
public:
    explicit StatementLease(std::shared_ptr<Statement> statement) : m_statement(std::move(statement)) {}
    ~StatementLease()
    {
        if (m_statement)
            m_statement->reset();
    }
    StatementLease(StatementLease &&other) noexcept = default;
    StatementLease &operator=(StatementLease &&other) noexcept
    {
        if (this != &other) {
            if (m_statement)
                m_statement->reset();
            m_statement = std::move(other.m_statement);
        }
        return *this;
    }
    StatementLease(const StatementLease &) = delete;
    StatementLease &operator=(const StatementLease &) = delete;

    Statement &statement() const { return *m_statement; }
    operator Statement &() & { return *m_statement; }
    operator Statement &() && = delete;

    void reset() { m_statement->reset(); }
    void bind(int index, const QVariant &value) { m_statement->bind(index, value); }
    void bindAll(const QVariantList &values) { m_statement->bindAll(values); }
    bool step() { return m_statement->step(); }
    int columnCount() const { return m_statement->columnCount(); }
    QString columnName(int i) const { return m_statement->columnName(i); }
    QString columnDeclType(int i) const { return m_statement->columnDeclType(i); }
    bool columnIsNull(int i) const { return m_statement->columnIsNull(i); }
    qint64 columnInt(int i) const { return m_statement->columnInt(i); }
    double columnDouble(int i) const { return m_statement->columnDouble(i); }
    QString columnText(int i) const { return m_statement->columnText(i); }
    QByteArray columnBlob(int i) const { return m_statement->columnBlob(i); }
    QVariant column(int i) const { return m_statement->column(i); }
    const QString &sql() const { return m_statement->sql(); }

private:
    std::shared_ptr<Statement> m_statement;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens (creating when missing) the database file of a folder.
    static std::shared_ptr<Database> openFolder(const QString &folder);
    // A private in-memory database (client datasets).
    static std::shared_ptr<Database> openMemory();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &folder() const { return m_folder; }
    sqlite3 *handle() const { return m_db; }

    // A cached prepared statement, reset and ready to bind.
    StatementLease prepare(const QString &sql);
    // The same, shared with a holder that runs it many times without looking
    // it up by its text again; it stays usable when the cache is cleared.
    std::shared_ptr<Statement> prepareShared(const QString &sql);
    void exec(const QString &sql, const QVariantList &params = {});
    // Runs a query and returns the first column of the first row (or null).
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertRowId() const;
    int changes() const;

    // Attached databases: another folder's file under a schema alias.
    void attachFolder(const QString &folder, const QString &alias);
    void detach(const QString &alias);
    // The schema under which a folder's tables are reached here: "main" for
    // this database's own folder, the alias of an attached one, or "" if none.
    QString schemaFor(const QString &folder) const;
    QStringList attachedFolders() const;

    // Transactions nest: the outermost is BEGIN/COMMIT, inner ones savepoints.
    // An immediate one inside an open transaction raises.
    void begin(TransactionKind kind = TransactionKind::Deferred);
    void commit();
    void rollback();
    // The same for a level whose only writes failed or changed nothing: the
    // open cursors keep their rows and their edits.
    void rollbackUnchanged();
    bool inTransaction() const { return m_depth > 0; }
    int transactionDepth() const { return m_depth; }
    // A number that names the outermost transaction while it is open, 0
    // outside one (or when SQLite ended it after a failed statement).
    qint64 transactionId() const;

    // How often a table was written through this connection's cursors; the
    // counter is shared by every cursor on the table.
    std::shared_ptr<quint64> writeCounter(const QString &schema, const QString &table);

    // AutoInc numbers: one more than the highest number in the column, given
    // only inside a transaction and read while this connection holds the
    // write lock on the table's file (taken here when it is not held yet),
    // so that no other connection can store a row between the read and the
    // insert: two copies of the program never give one number twice. The
    // highest number is read once and counted on from there; it is read
    // again after the transaction ends, after a rollback, after any
    // statement run through exec() and after forgetAutoInc() (a delete, or a
    // number changed). A busy file raises the busy message.
    qint64 nextAutoInc(const QString &schema, const QString &table, const QString &column);
    // A row was stored with this number given by its writer.
    void autoIncUsed(const QString &schema, const QString &table, const QString &column, qint64 number);
    // The same two with the column's key made once, for a writer that
    // stores many rows.
    struct AutoIncKey {
        QString schema, table, column;  // as named
        QString tableKey, columnKey;    // as the counters are kept
    };
    static AutoIncKey autoIncKey(const QString &schema, const QString &table, const QString &column);
    qint64 nextAutoInc(const AutoIncKey &key);
    void autoIncUsed(const AutoIncKey &key, qint64 number);
    void forgetAutoInc(const QString &schema, const QString &table);

    // Runs `write` in a transaction level of its own (the whole transaction
    // when none is open) and commits it. A failure undoes that level alone,
    // as rollbackUnchanged() does: the open cursors keep their rows and their
    // edits, so nothing typed is lost. The failure propagates.
    template <typename Write>
    auto writeAlone(Write &&write) -> decltype(write())
    {
        begin();
        try {
            auto result = write();
            commit();
            return result;
        } catch (...) {
            try {
                rollbackUnchanged();
            } catch (...) {
                // The error that brought us here says more.
            }
            throw;
        }
    }

    // SQLite's quick check of one schema's file: the problems it reports,
    // none when the file is sound. A file too damaged to be checked gives
    // that damage as its one problem; any other failure throws.
    QStringList quickCheck(const QString &schema);

    bool tableExists(const QString &schema, const QString &table) const;
    QStringList columnNames(const QString &schema, const QString &table) const;
    // Creates the table with its stored fields in table order and its indexes.
    void createTable(const QString &schema, const TableLayout &layout);
    void dropTable(const QString &schema, const QString &table);

    // Open cursors on this database, refreshed after a rollback.
    void registerDataSet(DataSet *ds);
    void unregisterDataSet(DataSet *ds);

    static QString canonicalFolder(const QString &folder);

private:
    Database(sqlite3 *db, const QString &folder);
    void refreshCursorsAfterRollback();
    void rollbackLevel();
    void holdWriteLock(const QString &schema, const QString &table);

    sqlite3 *m_db;
    QString m_folder;
    std::unique_ptr<FolderUse> m_use;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    QHash<QString, QString> m_attached;  // alias -> canonical folder
    int m_depth = 0;
    qint64 m_transactions = 0;
    QHash<QString, std::shared_ptr<quint64>> m_writeCounters;  // "schema.table" in lower case
    // "schema.table" in lower case -> column in lower case -> next number.
    QHash<QString, QHash<QString, qint64>> m_nextAutoInc;
    std::vector<DataSet *> m_dataSets;
};

// Brackets one user action's writes: rolls back when it goes out of scope
// unless committed. It shares the ownership of its database, which a closed
// session cannot then take from under it; it commits once.
class Transaction {
public:
    explicit Transaction(Database &db, TransactionKind kind = TransactionKind::Deferred);
    explicit Transaction(std::shared_ptr<Database> db, TransactionKind kind = TransactionKind::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();    // raises when committed or rolled back already
    void rollback();  // nothing when it is over already
    Database &database() const { return *m_db; }

private:
    std::shared_ptr<Database> m_db;
    bool m_open = true;
};

// A raw SQLite connection to one file, owned by the code that opened it and
// closed when it goes out of scope: for a look at a file without a Database
// (no folder lock, no journal setting, nothing created) and for a copy of a
// database into a file. A connection that failed to open keeps SQLite's
// code and words for why.
class SqliteHandle {
public:
    SqliteHandle(const QString &file, int openFlags);  // sqlite3_open_v2's flags
    ~SqliteHandle();
    SqliteHandle(const SqliteHandle &) = delete;
    SqliteHandle &operator=(const SqliteHandle &) = delete;

    sqlite3 *get() const { return m_db; }
    int openCode() const { return m_openCode; }
    bool isOpen() const;
    // SQLite's words for the last error of the connection (for the failed
    // open, when it did not open).
    QString errorText() const;
    // Closes it now (a file to be removed after); nothing when closed.
    void close();

private:
    sqlite3 *m_db = nullptr;
    int m_openCode = 0;
};

// The databases open in this process, one per folder. A folder attached to an
// open database is reached through that database's connection.
class Session {
public:
    struct Location {
        std::shared_ptr<Database> db;
        QString schema;
    };
    static Session &instance();

    Location resolve(const QString &folder);
    std::shared_ptr<Database> database(const QString &folder);  // opens if needed
    // Attaches `other` to the database of `primary` (both folders). From then
    // on `other` is reached through that connection alone: its own
    // connection leaves the session and every other connection of the
    // session lets it go (which fails while a table of it is open there).
    void attach(const QString &primary, const QString &other, const QString &alias);
    void close(const QString &folder);
    void closeAll();
    std::shared_ptr<Database> memory();  // shared in-memory database

private:
    QHash<QString, std::shared_ptr<Database>> m_databases;  // canonical folder -> db
    std::shared_ptr<Database> m_memory;
};

}  // namespace kv::store
