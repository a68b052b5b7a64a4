// The report options' figures over a payroll of 5 000 employees with twelve
// periods of history (about 600 000 payment-history rows and 60 000 posted
// pay sheets): the main summary, the summary per account and "Days and
// hours worked", each beside one SQL aggregate over the same rows, and the
// detail report's levels for 500 employees and 20 accounts. Prints the
// times and the ratios; exits with 1 when a report takes more than three
// times as long as its aggregate.
//
//   reports_bench [employees]      default 5000

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ReportFigures.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace kv;

constexpr int kPeriods = 12;
constexpr int kHistoryPerPeriod = 10;
constexpr int kAccounts = 20;

void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec("DELETE FROM main.REKENING");
    for (int a = 1; a <= kAccounts; ++a)
        db.exec("INSERT INTO main.REKENING (No, Beskrywing) VALUES (?, ?)", {a, QStringLiteral("Account %1").arg(a)});
    for (int n = 1; n <= count; ++n) {
        db.exec("INSERT INTO main.AANSTEL (Nommer, \"Van & voorletters\", Verw11) VALUES (?, ?, 'REF')",
                {n, QStringLiteral("Werker %1").arg(n)});
        for (int p = 1; p <= kPeriods; ++p) {
            for (int r = 1; r <= kHistoryPerPeriod; ++r)
                db.exec("INSERT INTO main.Trsaksie (Klok, Periode, Rekening, Debiet, Krediet, Hoev) "
                        "VALUES (?, ?, ?, ?, ?, 1)",
                        {n, p, r * 2 - (r % 2), 100.25 + r, r % 3 == 0 ? 0.15 : 0.0});
            db.exec("INSERT INTO main.Bstaat1 (Nommer, Periode, Betaal, Hoev1, Hoev2, Hoev3, UreGewerk) "
                    "VALUES (?, ?, ?, 173.5, 4, 2, 179.5)",
                    {n, p, p % 6 == 0 ? "Betaal nie" : "Betaal"});
        }
    }
    transaction.commit();
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

qint64 aggregate(store::Database &db, const char *sql)
{
    return timed([&] { db.scalar(QString::fromLatin1(sql)); });
}

double ms(qint64 nanos)
{
    return double(nanos) / 1e6;
}

bool report(const char *what, qint64 run, qint64 sql)
{
    const double ratio = double(run) / double(sql);
    std::printf("%-24s %9.1f ms   one SQL aggregate %9.1f ms   ratio %5.2f (at most 3)\n", what, ms(run), ms(sql),
                ratio);
    return ratio <= 3.0;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    kv::test::TestMainWindow window(true, QStringLiteral("TOETS"));
    bool within = true;
    {
        kv::test::TestPayroll payroll;
        data::TFormdata &m = payroll.formdata();
        store::Database &db = *store::Session::instance().resolve(payroll.payrollFolder()).db;
        fill(db, count);
        store::OpenedTables tables{m.Tablemagt, m.Table1, m.Table12, m.Table16};
        m.Table12->SetIndexName(QStringLiteral("SNumeries"));
        reports::ReportRanges ranges{1, kPeriods, 1, count, 11, 11};
        std::printf("%d employees, %lld history rows, %lld posted pay sheets\n", count,
                    db.scalar("SELECT COUNT(*) FROM main.Trsaksie").toLongLong(),
                    db.scalar("SELECT COUNT(*) FROM main.Bstaat1").toLongLong());

        const qint64 mainSql = aggregate(db, "SELECT COUNT(*) FROM (SELECT Rekening, SUM(Debiet), SUM(Krediet) "
                                             "FROM main.Trsaksie WHERE Periode BETWEEN 1 AND 12 GROUP BY Rekening)");
        const qint64 mainRun = timed([&] { reports::postMainSummary(m, ranges); });
        within &= report("main summary", mainRun, mainSql);

        const qint64 accountSql =
            aggregate(db, "SELECT COUNT(*) FROM (SELECT Klok, SUM(Debiet) - SUM(Krediet) FROM main.Trsaksie "
                          "WHERE Rekening = 11 AND Periode BETWEEN 1 AND 12 GROUP BY Klok)");
        store::ClientDataSet rows;
        const qint64 accountRun = timed([&] { reports::postAccountSummary(m, ranges, 11, rows); });
        within &= report("summary per account", accountRun, accountSql);

        const qint64 hoursSql =
            aggregate(db, "SELECT COUNT(*) FROM (SELECT Nommer, SUM(Hoev1), SUM(Hoev2), SUM(Hoev3), SUM(UreGewerk) "
                          "FROM main.Bstaat1 WHERE Periode BETWEEN 1 AND 12 AND Betaal = 'Betaal' GROUP BY Nommer)");
        store::ClientDataSet hours;
        const qint64 hoursRun = timed([&] { reports::fillHoursWorked(m, ranges, hours); });
        within &= report("days and hours worked", hoursRun, hoursSql);

        reports::DetailLevels levels;
        const reports::ReportRanges detail{1, kPeriods, 1, std::min(count, 500), 1, kAccounts};
        const qint64 detailRun = timed([&] { levels.build(m, detail); });
        std::printf("%-24s %9.1f ms   (%d employees, %d accounts each)\n", "detail report levels", ms(detailRun),
                    levels.employees.RecordCount(), kAccounts);
        tables.closeAll();
        m.closeAll();
    }
    return within ? 0 : 1;
}
