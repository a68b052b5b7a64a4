/*
 * Tests the tables of one payroll database for damage and for whether they still take a row, and
 * makes a chosen table anew from its stored declaration. Both entry points insist on the database
 * file first, then resolve the folder through the shared store::Session to a connection and a
 * schema name, which qualifies every statement. checkTables turns each table's database error into
 * a result line, while rebuildTable lets errors out and relies on its uncommitted transaction to
 * undo the work.
 */
#include "data/repair/TableRepair.h"

#include "data/open/PayrollArchive.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace kv::data {

namespace {

using store::Database;
using store::quoteIdent;

// How long a test write waits for another connection's lock.
constexpr int kCheckBusyMilliseconds = 200;

// Sets the connection's wait for locks for the life of the object.
class BusyWait {
public:
    // The previous wait is read in the initializer list, before the body changes it; read later,
    // the destructor would restore the short wait instead of the old one.
    BusyWait(Database &db, int milliseconds)
        : m_db(db), m_previous(db.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt())
    {
        sqlite3_busy_timeout(m_db.handle(), milliseconds);
    }
    ~BusyWait() { sqlite3_busy_timeout(m_db.handle(), m_previous); }
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

private:
    Database &m_db;
    int m_previous;
};

// SQLite's extended codes keep the primary code in the low byte, so both forms are recognised: 517
// (SQLITE_BUSY_SNAPSHOT) & 0xff gives 5, SQLITE_BUSY.
bool isLockCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QStringList tableNames(Database &db, const QString &schema)
{
    // The underscore is escaped because LIKE takes a bare one for any character, which would also
    // hide a table named "sqlite1".
    store::Statement &st = db.prepare(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND "
                                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE")
                                          .arg(quoteIdent(schema)));
    QStringList names;
    while (st.step())
        names << st.columnText(0);
    st.reset();
    return names;
}

// SQLite answers with the single row "ok" for a sound table, so an empty list means that it
// passed.
QStringList integrityProblems(Database &db, const QString &schema, const QString &table)
{
    store::Statement &st =
        db.prepare(QStringLiteral("PRAGMA %1.integrity_check(%2)").arg(quoteIdent(schema), quoteIdent(table)));
    QStringList problems;
    while (st.step()) {
        const QString line = st.columnText(0);
        if (line != QLatin1String("ok"))
            problems << line;
    }
    st.reset();
    return problems;
}

// Writes a row of nulls into the table and rolls it back.
void testWrite(Database &db, const QString &schema, const QString &table)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO %1.%2 DEFAULT VALUES").arg(quoteIdent(schema), quoteIdent(table)));
    transaction.rollback();
}

// A table's or an index's declaration made to create it in `schema`:
// "CREATE [UNIQUE] TABLE|INDEX <name>" gets the schema before the name.
QString inSchema(const QString &sql, const QString &schema)
{
    // IF NOT EXISTS is matched outside the captured group and so dropped. For schema "s", CREATE
    // UNIQUE INDEX "i" ON "T"(x) becomes CREATE UNIQUE INDEX "s"."i" ON "T"(x); the table after ON
    // stays unqualified, as SQLite demands.
    static const QRegularExpression head(
        QStringLiteral("^(\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+)(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        throw KovaldiError(QStringLiteral("Cannot read the declaration: %1").arg(sql));
    return match.captured(1) + quoteIdent(schema) + QLatin1Char('.') + sql.mid(match.capturedEnd());
}

QStringList declarations(Database &db, const QString &schema, const QString &type, const QString &table)
{
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql; they return with
    // the table's own declaration. The name comparison is case-sensitive, so `table` must be
    // spelled as stored.
    store::Statement &st = db.prepare(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = ? AND "
                                                     "tbl_name = ? AND sql IS NOT NULL ORDER BY name")
                                          .arg(quoteIdent(schema)));
    st.bindAll({type, table});
    QStringList out;
    while (st.step())
        out << st.columnText(0);
    st.reset();
    return out;
}

}  // namespace

QString requirePayrollDatabase(const QString &folder)
{
    const QString file = QDir(folder).filePath(QLatin1String(store::databaseFileName()));
    if (!QFileInfo(file).isFile())
        throw rtl::InOutError(QStringLiteral("The folder %1 holds no payroll database").arg(folder), file);
    return file;
}

QList<TableCheckResult> checkTables(const QString &folder)
{
    requirePayrollDatabase(folder);
    const store::Session::Location location = store::Session::instance().resolve(folder);
    Database &db = *location.db;
    const BusyWait wait(db, kCheckBusyMilliseconds);
    QList<TableCheckResult> results;
    QString lockedBy;
    for (const QString &table : tableNames(db, location.schema)) {
        // Starts with the lock message as its problem, which is empty until a table has met a
        // lock. With tables A, B, C and a lock at B, A passes and B and C carry the same message.
        TableCheckResult result{table, lockedBy};
        if (!lockedBy.isEmpty()) {
            results << result;
            continue;
        }
        try {
            result.problem = integrityProblems(db, location.schema, table).join(QStringLiteral("; "));
            if (result.problem.isEmpty())
                testWrite(db, location.schema, table);
        } catch (const DatabaseError &e) {
            result.problem = e.message();
            if (isLockCode(e.code()))
                lockedBy = e.message();
        }
        results << result;
    }
    return results;
}

QString rebuildCopyPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Rebuild.sqlite"));
}

qint64 rebuildTable(const QString &folder, const QString &table)
{
    requirePayrollDatabase(folder);
    const store::Session::Location location = store::Session::instance().resolve(folder);
    Database &db = *location.db;
    const QString schema = location.schema;
    const QStringList tableDeclaration = declarations(db, schema, QStringLiteral("table"), table);
    if (tableDeclaration.size() != 1)
        throw KovaldiError(QStringLiteral("The database of %1 holds no table %2").arg(folder, table));
    // Must be read before the rename, which rewrites the stored index declarations to the aside
    // name, and before the drop, which deletes them.
    const QStringList indexDeclarations = declarations(db, schema, QStringLiteral("index"), table);

    const QString copy = rebuildCopyPath(folder);
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        throw rtl::InOutError(QStringLiteral("Cannot replace the earlier copy %1").arg(copy), copy);
    snapshotDatabase(folder, copy);

    const QString target = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(table);
    const QString asideName = table + QStringLiteral("_kovaldi_rebuild");
    const QString aside = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(asideName);
    store::Transaction transaction(db);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(target, quoteIdent(asideName)));
    db.exec(inSchema(tableDeclaration.first(), schema));
    // SELECT * fits because the new table comes from the same declaration, with the same columns
    // in the same order.
    db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(target, aside));
    // The old indexes moved along with the renamed table and still hold their names, so the drop
    // has to come before they are created again.
    db.exec(QStringLiteral("DROP TABLE %1").arg(aside));
    for (const QString &index : indexDeclarations)
        db.exec(inSchema(index, schema));
    // Counted before the commit, so no other connection's write can change the number.
    const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(target)).toLongLong();
    transaction.commit();
    return rows;
}

}  // namespace kv::data
