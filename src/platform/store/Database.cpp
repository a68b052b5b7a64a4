#include "platform/store/Database.h"

#include "platform/rtl/Errors.h"
#include "platform/store/DataSet.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace kv::store {

QString quoteIdent(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool isDamageCode(int sqliteCode)
{
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString sqliteCodeText(int sqliteCode)
{
    return QString::fromUtf8(sqlite3_errstr(sqliteCode & 0xff));
}

static QString sqliteMessage(sqlite3 *db, int rc)
{
    const char *msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
}

// The file of the connection that SQLite finds damaged: the one database
// of the connection, or among several the first whose quick check fails.
static QString damagedFileOf(sqlite3 *db)
{
    QStringList schemas;
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i)
        schemas << QString::fromUtf8(name);
    QString damaged;
    for (const QString &schema : std::as_const(schemas)) {
        if (schema == QLatin1String("temp") || !damaged.isEmpty())
            continue;
        if (schemas.size() > 2) {
            sqlite3_stmt *check = nullptr;
            const QByteArray sql = "PRAGMA " + quoteIdent(schema).toUtf8() + ".quick_check(1)";
            int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &check, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(check);
            const bool sound = rc == SQLITE_ROW
                               && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
            sqlite3_finalize(check);
            if (sound)
                continue;
        }
        const char *file = sqlite3_db_filename(db, schema.toUtf8().constData());
        damaged = QString::fromUtf8(file ? file : "");
    }
    return damaged.isEmpty() ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : damaged;
}

QString busyMessage()
{
    return QStringLiteral("Another copy of the program is writing to this payroll (or to the program folder). "
                          "Wait a moment and try again.");
}

// The error of a failed statement, in words for the clerk: SQLite's own
// text only where it says what is wrong with the data, never the SQL (the
// caller's code is no business of the clerk's).
static DatabaseError statementError(sqlite3 *db, int rc, const QString &sql)
{
    QString text = sqliteMessage(db, rc);
    if ((rc & 0xff) == SQLITE_BUSY)
        text = busyMessage();
    else if (isDamageCode(rc))
        text = QStringLiteral("The database %1 is damaged (%2)").arg(damagedFileOf(db), sqliteCodeText(rc));
    else if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        text = QStringLiteral("Key violation: another record already has this key (%1)")
                   .arg(text.section(QLatin1Char(':'), 1).trimmed());
    return DatabaseError(text, rc, sql);
}

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::fail(int rc) const
{
    throw statementError(m_db, rc, m_sql);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            value.toDate().isValid()
                ? void(rc = sqlite3_bind_text(m_stmt, index,
                                              isoDateText(value.toDate()).toUtf8().constData(), -1,
                                              SQLITE_TRANSIENT))
                : void(rc = sqlite3_bind_null(m_stmt, index));
            break;
        case QMetaType::QTime: {
            const QByteArray t = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), -1, SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), -1, SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    fail(rc);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::columnDeclType(int i) const
{
    const char *t = sqlite3_column_decltype(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

bool Statement::columnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
qint64 Statement::columnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }
double Statement::columnDouble(int i) const { return sqlite3_column_double(m_stmt, i); }

QString Statement::columnText(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

QByteArray Statement::columnBlob(int i) const
{
    const void *p = sqlite3_column_blob(m_stmt, i);
    return p ? QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, i)) : QByteArray();
}

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(columnInt(i));
    case SQLITE_FLOAT: return QVariant(columnDouble(i));
    case SQLITE_TEXT: return QVariant(columnText(i));
    case SQLITE_BLOB: return QVariant(columnBlob(i));
    default: return QVariant();
    }
}

// ---------------------------------------------------------------- FolderUse

// Open-file-description locks: two connections of one process then see
// each other as two processes do. A file system without locks shows no use.
FolderUse::FolderUse(const QString &folder, Mode mode)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(inUseFileName()));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return;
    struct flock lock {};
    lock.l_type = mode == Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
        m_inUse = errno == EAGAIN || errno == EACCES;
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderUse::~FolderUse()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3 *db, const QString &folder) : m_db(db), m_folder(folder) {}

Database::~Database()
{
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_use.reset();
}

QString Database::canonicalFolder(const QString &folder)
{
    QFileInfo fi(folder);
    QString path = fi.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(fi.absoluteFilePath());
    return path;
}

static sqlite3 *openHandle(const QString &path)
{
    sqlite3 *db = nullptr;
    // The program's one GUI thread is the only user of a connection, so the
    // connection takes no lock of its own around every call (a row of two
    // hundred columns is several hundred calls).
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        QString msg = sqliteMessage(db, rc);
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, msg), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted name that is no column is an error, not a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db, 10000);
    return db;
}

std::shared_ptr<Database> Database::openFolder(const QString &folder)
{
    const QString canon = canonicalFolder(folder);
    if (!QFileInfo(canon).isDir())
        throw DatabaseError(QStringLiteral("Folder does not exist: %1").arg(folder));
    sqlite3 *h = openHandle(canon + QLatin1Char('/') + QLatin1String(databaseFileName()));
    std::shared_ptr<Database> db(new Database(h, canon));
    db->m_use = std::make_unique<FolderUse>(canon, FolderUse::Shared);
    // Rollback journal, not WAL: several computers may share the folder.
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return db;
}

std::shared_ptr<Database> Database::openMemory()
{
    return std::shared_ptr<Database>(new Database(openHandle(QStringLiteral(":memory:")), QString()));
}

StatementLease Database::prepare(const QString &sql)
{
    return StatementLease(prepareShared(sql));
}

std::shared_ptr<Statement> Database::prepareShared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, std::make_shared<Statement>(m_db, sql));
    it.value()->reset();
    return it.value();
}

void Database::exec(const QString &sql, const QVariantList &params)
{
    m_nextAutoInc.clear();  // the statement may write any table
    if (params.isEmpty()) {
        char *err = nullptr;
        int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw statementError(m_db, rc, sql);
        return;
    }
    Statement st(m_db, sql);
    st.bindAll(params);
    while (st.step()) {
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    StatementLease st = prepare(sql);
    st.bindAll(params);
    QVariant v = st.step() ? st.column(0) : QVariant();
    st.reset();
    return v;
}

static QString autoIncTableKey(const QString &schema, const QString &table)
{
    return (schema + QLatin1Char('.') + table).toLower();
}

void Database::holdWriteLock(const QString &schema, const QString &table)
{
    if (m_depth == 0)
        throw DatabaseError(QStringLiteral("%1: a new row's number is given only inside a transaction").arg(table));
    if (sqlite3_get_autocommit(m_db))
        throw DatabaseError(QStringLiteral("An earlier failure has ended the transaction: the new row of %1 is not "
                                           "stored")
                                .arg(table));
    if (sqlite3_txn_state(m_db, schema.toUtf8().constData()) == SQLITE_TXN_WRITE)
        return;
    // Numbers counted before the lock may have been given by another copy since.
    const QString prefix = autoIncTableKey(schema, QString());
    for (auto it = m_nextAutoInc.begin(); it != m_nextAutoInc.end();)
        it = it.key().startsWith(prefix) ? m_nextAutoInc.erase(it) : std::next(it);
    // A write that changes nothing takes the lock. As the first statement on
    // the file it waits for another writer (the busy timeout); after a read
    // of the same transaction SQLite refuses at once, since waiting there
    // could deadlock, and the busy message says so.
    StatementLease lock = prepare(
        QStringLiteral("UPDATE %1.%2 SET rowid=rowid WHERE 0").arg(quoteIdent(schema), quoteIdent(table)));
    lock.step();
    lock.reset();
}

Database::AutoIncKey Database::autoIncKey(const QString &schema, const QString &table, const QString &column)
{
    return {schema, table, column, autoIncTableKey(schema, table), column.toLower()};
}

qint64 Database::nextAutoInc(const QString &schema, const QString &table, const QString &column)
{
    return nextAutoInc(autoIncKey(schema, table, column));
}

qint64 Database::nextAutoInc(const AutoIncKey &key)
{
    holdWriteLock(key.schema, key.table);
    if (const auto t = m_nextAutoInc.constFind(key.tableKey); t != m_nextAutoInc.cend())
        if (const auto c = t->constFind(key.columnKey); c != t->cend())
            return *c;
    const qint64 next = scalar(QStringLiteral("SELECT COALESCE(MAX(%1),0)+1 FROM %2.%3")
                                   .arg(quoteIdent(key.column), quoteIdent(key.schema), quoteIdent(key.table)))
                            .toLongLong();
    m_nextAutoInc[key.tableKey].insert(key.columnKey, next);
    return next;
}

void Database::autoIncUsed(const QString &schema, const QString &table, const QString &column, qint64 number)
{
    autoIncUsed(autoIncKey(schema, table, column), number);
}

void Database::autoIncUsed(const AutoIncKey &key, qint64 number)
{
    const auto t = m_nextAutoInc.find(key.tableKey);
    if (t == m_nextAutoInc.end())
        return;
    const auto c = t->find(key.columnKey);
    if (c != t->end() && number >= *c)
        *c = number + 1;
}

void Database::forgetAutoInc(const QString &schema, const QString &table)
{
    m_nextAutoInc.remove(autoIncTableKey(schema, table));
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
int Database::changes() const { return sqlite3_changes(m_db); }

void Database::attachFolder(const QString &folder, const QString &alias)
{
    const QString canon = canonicalFolder(folder);
    if (m_attached.value(alias) == canon)
        return;
    if (m_attached.contains(alias))
        detach(alias);
    const QString file = canon + QLatin1Char('/') + QLatin1String(databaseFileName());
    exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdent(alias)), {file});
    m_attached.insert(alias, canon);
}

void Database::detach(const QString &alias)
{
    if (!m_attached.contains(alias))
        return;
    // A cursor on the schema would read a database that is gone.
    for (DataSet *ds : m_dataSets)
        if (auto *table = dynamic_cast<Table *>(ds); table && table->Active()
            && table->schema().compare(alias, Qt::CaseInsensitive) == 0)
            throw DataSetError(QStringLiteral("The tables of %1 cannot be let go while the table %2 is open")
                                   .arg(m_attached.value(alias), table->TableName()));
    m_statements.clear();  // statements may name the schema; held leases keep theirs
    exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
    m_attached.remove(alias);
}

QString Database::schemaFor(const QString &folder) const
{
    const QString canon = canonicalFolder(folder);
    if (canon == m_folder)
        return QStringLiteral("main");
    for (auto it = m_attached.begin(); it != m_attached.end(); ++it)
        if (it.value() == canon)
            return it.key();
    return QString();
}

QStringList Database::attachedFolders() const { return m_attached.values(); }

void Database::begin(TransactionKind kind)
{
    if (m_depth == 0) {
        // Deferred by default: each database of the connection is locked by
        // the first statement that reads or writes it, not all of them at
        // the start, so a long run on one payroll leaves the program
        // folder's database free until the run writes it.
        exec(kind == TransactionKind::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        ++m_transactions;
    } else if (kind == TransactionKind::Immediate) {
        // A savepoint takes no lock of its own: the write lock could not be
        // promised from here.
        throw DatabaseError(QStringLiteral("An immediate transaction cannot begin inside another transaction"));
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    }
    ++m_depth;
}

qint64 Database::transactionId() const
{
    return m_depth > 0 && !sqlite3_get_autocommit(m_db) ? m_transactions : 0;
}

std::shared_ptr<quint64> Database::writeCounter(const QString &schema, const QString &table)
{
    std::shared_ptr<quint64> &counter = m_writeCounters[(schema + QLatin1Char('.') + table).toLower()];
    if (!counter)
        counter = std::make_shared<quint64>(0);
    return counter;
}

void Database::commit()
{
    if (m_depth == 0)
        throw DatabaseError(QStringLiteral("Commit without a transaction"));
    if (m_depth == 1)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE sp%1").arg(m_depth - 1));
    --m_depth;
    if (m_depth == 0)
        m_nextAutoInc.clear();
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    rollbackLevel();
    refreshCursorsAfterRollback();
}

void Database::rollbackUnchanged()
{
    if (m_depth == 0)
        return;
    // A failed statement may have ended the whole transaction (SQLite may
    // do so on a busy file), and with it what the outer levels wrote.
    const bool lost = m_depth > 1 && sqlite3_get_autocommit(m_db) != 0;
    rollbackLevel();
    if (lost)
        refreshCursorsAfterRollback();
}

void Database::rollbackLevel()
{
    if (m_depth == 1) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db))
            exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth - 1));
        exec(QStringLiteral("RELEASE sp%1").arg(m_depth - 1));
    }
    --m_depth;
    m_nextAutoInc.clear();
}

void Database::refreshCursorsAfterRollback()
{
    const std::vector<DataSet *> sets = m_dataSets;
    for (DataSet *ds : sets)
        ds->storageRolledBack();
}

QStringList Database::quickCheck(const QString &schema)
{
    QStringList problems;
    try {
        // Ten problems say enough; the check stops there.
        Statement st(m_db, QStringLiteral("PRAGMA %1.quick_check(10)").arg(quoteIdent(schema)));
        while (st.step()) {
            const QString line = st.columnText(0);
            if (line != QLatin1String("ok"))
                problems << line;
        }
    } catch (const DatabaseError &e) {
        if (!isDamageCode(e.code()))
            throw;
        problems << sqliteCodeText(e.code());
    }
    return problems;
}

bool Database::tableExists(const QString &schema, const QString &table) const
{
    auto *self = const_cast<Database *>(this);
    return !self->scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name=? "
                                        "COLLATE NOCASE")
                             .arg(quoteIdent(schema)),
                         {table})
                .isNull();
}

QStringList Database::columnNames(const QString &schema, const QString &table) const
{
    Statement st(m_db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdent(schema), quoteIdent(table)));
    QStringList out;
    while (st.step())
        out << st.columnText(1);
    return out;
}

QString sqlColumnType(FieldType t)
{
    switch (t) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean: return QStringLiteral("INTEGER");
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: return QStringLiteral("REAL");
    case FieldType::Graphic:
    case FieldType::Blob: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

void Database::createTable(const QString &schema, const TableLayout &layout)
{
    QStringList cols;
    for (const FieldDef &f : layout.storedFields())
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqlColumnType(f.type);
    const QString table = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(layout.name());
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(QStringLiteral(", "))));
    for (const IndexDef &i : layout.indexes()) {
        QStringList fields;
        for (const QString &f : i.fields)
            fields << quoteIdent(f) + (i.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
        const QString name = layout.name() + QLatin1Char('.') + (i.name.isEmpty() ? QStringLiteral("PK") : i.name);
        exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                 .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(schema), quoteIdent(name),
                      quoteIdent(layout.name()), fields.join(QStringLiteral(", "))));
    }
}

void Database::dropTable(const QString &schema, const QString &table)
{
    m_statements.clear();
    exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(quoteIdent(schema), quoteIdent(table)));
}

void Database::registerDataSet(DataSet *ds)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void Database::unregisterDataSet(DataSet *ds)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), ds), m_dataSets.end());
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, TransactionKind kind) : Transaction(db.shared_from_this(), kind) {}

Transaction::Transaction(std::shared_ptr<Database> db, TransactionKind kind) : m_db(std::move(db))
{
    m_db->begin(kind);
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_db->rollback();
        } catch (...) {
            // A rollback that fails while an error unwinds has nobody to tell.
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("The transaction is over already; it cannot be committed again"));
    m_db->commit();
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db->rollback();
}

// ---------------------------------------------------------------- SqliteHandle

SqliteHandle::SqliteHandle(const QString &file, int openFlags)
    : m_openCode(sqlite3_open_v2(file.toUtf8().constData(), &m_db, openFlags, nullptr))
{
}

SqliteHandle::~SqliteHandle()
{
    close();
}

bool SqliteHandle::isOpen() const
{
    return m_db && m_openCode == SQLITE_OK;
}

QString SqliteHandle::errorText() const
{
    return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_openCode));
}

void SqliteHandle::close()
{
    // The _v2 close waits for statements still unfinished, where a plain
    // close would fail and leave the file open.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// ---------------------------------------------------------------- Session

Session &Session::instance()
{
    static Session s;
    return s;
}

Session::Location Session::resolve(const QString &folder)
{
    const QString canon = Database::canonicalFolder(folder);
    if (auto it = m_databases.find(canon); it != m_databases.end())
        return {it.value(), QStringLiteral("main")};
    for (const auto &db : std::as_const(m_databases)) {
        const QString schema = db->schemaFor(canon);
        if (!schema.isEmpty())
            return {db, schema};
    }
    return {database(canon), QStringLiteral("main")};
}

std::shared_ptr<Database> Session::database(const QString &folder)
{
    const QString canon = Database::canonicalFolder(folder);
    auto it = m_databases.find(canon);
    if (it != m_databases.end())
        return it.value();
    auto db = Database::openFolder(canon);
    m_databases.insert(canon, db);
    return db;
}

void Session::attach(const QString &primary, const QString &other, const QString &alias)
{
    // The attached folder is reached only through the primary connection from
    // now on, so that one transaction covers both.
    const QString canon = Database::canonicalFolder(other);
    m_databases.remove(canon);
    const std::shared_ptr<Database> target = database(primary);
    // A connection that attached the folder before (a payroll opened earlier
    // in the session, whose connection stays) lets it go, or the folder's
    // tables could be found through that connection instead of this one.
    for (const auto &db : std::as_const(m_databases)) {
        if (db == target)
            continue;
        const QString schema = db->schemaFor(canon);
        if (!schema.isEmpty() && schema != QLatin1String("main"))
            db->detach(schema);
    }
    target->attachFolder(other, alias);
}

void Session::close(const QString &folder)
{
    m_databases.remove(Database::canonicalFolder(folder));
}

void Session::closeAll()
{
    m_databases.clear();
}

std::shared_ptr<Database> Session::memory()
{
    if (!m_memory)
        m_memory = Database::openMemory();
    return m_memory;
}

}  // namespace kv::store
