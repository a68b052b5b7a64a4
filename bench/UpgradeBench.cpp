// The data upgrade of a payroll of 5 000 employees with 52 posted periods
// (260 000 posted pay sheets) from the 2014 layouts through all fourteen
// steps. Prints the upgrade's time, then the time of a plain SQLite copy of
// the same tables (CREATE TABLE ... AS SELECT in one transaction) in the
// same database, and the ratio.
//
//   upgrade_bench [employees] [periods]      default 5000 52

#include "data/upgrade/DataUpgrade.h"
#include "platform/store/Database.h"
#include "support/OldLayouts.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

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

double plainCopySeconds(const QString &folder)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    QStringList tables{"FIRMA", "AANSTEL", "BSTAAT", "BSTAAT1", "PERIODES", "REKENING", "REKON", "KODES"};
    tables << test::tablesBroughtInByUpgrade();
    QElapsedTimer timer;
    timer.start();
    store::Transaction transaction(*location.db);
    for (const QString &table : tables) {
        if (location.db->tableExists(location.schema, table))
            exec(folder, QStringLiteral("CREATE TABLE %1.\"%2_copy\" AS SELECT * FROM %1.\"%2\"").arg("%1", table));
    }
    transaction.commit();
    return double(timer.nsecsElapsed()) / 1e9;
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

    QElapsedTimer timer;
    timer.start();
    const QStringList steps = data::runUpgradePass(payroll.programFolder());
    const double upgrade = double(timer.nsecsElapsed()) / 1e9;
    const double copy = plainCopySeconds(folder);
    std::printf("upgrade of %d employees, %d posted pay sheets, %lld steps: %.3f s\n", employees, employees * periods,
                static_cast<long long>(steps.size()), upgrade);
    std::printf("plain SQLite copy of the same tables: %.3f s\n", copy);
    std::printf("ratio: %.2f (at most 2)\n", copy > 0 ? upgrade / copy : 0.0);
    return upgrade <= 2 * copy ? 0 : 1;
}
