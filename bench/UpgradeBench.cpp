// The data upgrade of a payroll of 5 000 employees with 52 posted periods
// (260 000 posted pay sheets) from the 2014 layouts through all fourteen
// steps. Prints the upgrade's time, then the time of the same schema work
// run directly on a copy of the old payroll in one transaction: an ALTER
// TABLE ... ADD COLUMN for each column the upgrade added, and each table it
// brought in or replaced created with its indexes and filled with the rows
// it ended with; then the ratio, in wall and in processor time.
//
//   upgrade_bench [employees] [periods]      default 5000 52

#include "data/upgrade/DataUpgrade.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "support/OldLayouts.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kv;

void exec(const QString &folder, const QString &sql)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    location.db->exec(sql.arg(store::quoteIdent(location.schema)));
}

void fill(const QString &folder, int employees, int periods)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    store::Transaction transaction(*location.db);
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    exec(folder, series.arg(employees) +
                     QStringLiteral("INSERT INTO %1.AANSTEL (Nommer, \"Van & voorletters\", ResSuburb) "
                                    "SELECT i, 'Werker ' || i, 'Voorstad' FROM n"));
    exec(folder, series.arg(employees) + QStringLiteral("INSERT INTO %1.BSTAAT (Nommer) SELECT i FROM n"));
    exec(folder, series.arg(employees * periods) +
                     QStringLiteral("INSERT INTO %1.BSTAAT1 (Nommer, Periode) SELECT (i - 1) / %2 + 1, (i - 1) % %2 + 1 "
                                    "FROM n")
                         .arg("%1", QString::number(periods)));
    exec(folder, QStringLiteral("DELETE FROM %1.PERIODES"));
    exec(folder, series.arg(periods) + QStringLiteral("INSERT INTO %1.PERIODES (Periodenr) SELECT i FROM n"));
    transaction.commit();
}

// The table names of a schema, in name order.
QStringList tableNames(store::Database &db, const QString &schema)
{
    QStringList names;
    store::StatementLease st =
        db.prepare(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                  "'sqlite_%' ORDER BY name")
                       .arg(store::quoteIdent(schema)));
    while (st.step())
        names << st.column(0).toString();
    return names;
}

// The SQL that made a table and its indexes.
QStringList creatingSql(store::Database &db, const QString &schema, const QString &table)
{
    QStringList sql;
    store::StatementLease st = db.prepare(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE tbl_name = ? AND "
                                                         "sql IS NOT NULL ORDER BY type = 'index', name")
                                              .arg(store::quoteIdent(schema)));
    st.bindAll({table});
    while (st.step())
        sql << st.column(0).toString();
    return sql;
}

// The upgrade's schema work as statements on the old payroll, attached as
// "old" beside the upgraded one ("main"): a table brought in or replaced is
// created anew and filled with the rows the upgrade left in it; every other
// table gains each column it lacked, with its declared type.
QStringList sameSchemaWork(store::Database &upgraded)
{
    QStringList whole;
    for (const data::UpgradeTag &tag : data::upgradeTags())
        for (const QString &table : tag.replacedTables + tag.addedTables)
            whole << table.toUpper();
    QStringList sql;
    for (const QString &table : tableNames(upgraded, QStringLiteral("main"))) {
        const QString name = store::quoteIdent(table);
        const bool present = upgraded.tableExists(QStringLiteral("old"), table);
        if (!present || whole.contains(table.toUpper())) {
            if (present)
                sql << QStringLiteral("DROP TABLE main.%1").arg(name);
            sql << creatingSql(upgraded, QStringLiteral("main"), table);
            sql << QStringLiteral("INSERT INTO main.%1 SELECT * FROM upgraded.%1").arg(name);
            continue;
        }
        const QStringList had = upgraded.columnNames(QStringLiteral("old"), table);
        store::StatementLease columns = upgraded.prepare(QStringLiteral("PRAGMA main.table_info(%1)").arg(name));
        while (columns.step()) {
            const QString column = columns.column(1).toString();
            if (!had.contains(column, Qt::CaseInsensitive))
                sql << QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3")
                           .arg(name, store::quoteIdent(column), columns.column(2).toString());
        }
    }
    return sql;
}

// Every table's columns, in order, of a schema.
QStringList schemaOutline(store::Database &db, const QString &schema)
{
    QStringList outline;
    for (const QString &table : tableNames(db, schema))
        outline << table + QLatin1Char(':') + db.columnNames(schema, table).join(QLatin1Char(','));
    return outline;
}

struct Timing {
    qint64 wall = 0;
    qint64 cpu = 0;
};

// The statements in one transaction on the copy in `folder`, with the
// upgraded payroll attached to read the brought-in rows from.
Timing runDirectly(const QString &folder, const QString &upgradedFolder, const QStringList &statements)
{
    auto db = store::Database::openFolder(folder);
    db->attachFolder(upgradedFolder, QStringLiteral("upgraded"));
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = test::threadCpuNanos();
    store::Transaction transaction(*db);
    for (const QString &sql : statements)
        db->exec(sql);
    transaction.commit();
    const Timing out{timer.nsecsElapsed(), test::threadCpuNanos() - cpuStart};
    if (schemaOutline(*db, QStringLiteral("main")) != schemaOutline(*db, QStringLiteral("upgraded")))
        throw KovaldiError(QStringLiteral("The statements run directly do not end with the upgrade's tables"));
    db->detach(QStringLiteral("upgraded"));
    return out;
}

double seconds(qint64 nanos)
{
    return double(nanos) / 1e9;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int periods = argc > 2 ? std::atoi(argv[2]) : 52;
    test::TestPayroll payroll;
    const QString folder = payroll.payrollFolder();
    test::makeOldLayouts(folder);
    fill(folder, employees, periods);
    // The old payroll as it is before the upgrade, for the statements run directly.
    QTemporaryDir old;
    store::Session::instance().close(folder);
    QFile::copy(QDir(folder).filePath(store::databaseFileName()), QDir(old.path()).filePath(store::databaseFileName()));

    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = test::threadCpuNanos();
    const QStringList steps = data::runUpgradePass(payroll.programFolder());
    const Timing upgrade{timer.nsecsElapsed(), test::threadCpuNanos() - cpuStart};

    QStringList statements;
    {
        const store::Session::Location location = store::Session::instance().resolve(folder);
        if (location.schema != QLatin1String("main"))
            throw KovaldiError(QStringLiteral("The payroll's database is not open on its own"));
        store::Database &upgraded = *location.db;
        upgraded.attachFolder(old.path(), QStringLiteral("old"));
        statements = sameSchemaWork(upgraded);
        upgraded.detach(QStringLiteral("old"));
    }
    store::Session::instance().close(folder);
    const Timing direct = runDirectly(old.path(), folder, statements);
    const int added = int(statements.filter(QStringLiteral("ADD COLUMN")).size());
    std::printf("upgrade of %d employees, %d posted pay sheets, %lld steps: %.3f s (processor time %.3f s)\n",
                employees, employees * periods, static_cast<long long>(steps.size()), seconds(upgrade.wall),
                seconds(upgrade.cpu));
    std::printf("the same schema work run directly (%d ALTER TABLE ... ADD COLUMN, %lld statements in all): %.3f s "
                "(processor time %.3f s)\n",
                added, static_cast<long long>(statements.size()), seconds(direct.wall), seconds(direct.cpu));
    const double ratio = direct.wall > 0 ? double(upgrade.wall) / double(direct.wall) : 0.0;
    std::printf("ratio: %.2f (at most 2; in processor time %.2f)\n", ratio,
                direct.cpu > 0 ? double(upgrade.cpu) / double(direct.cpu) : 0.0);
    return ratio <= 2 ? 0 : 1;
}
