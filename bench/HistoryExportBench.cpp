// The PAYE-per-employee export of a payment history of 5 000 employees
// over a year (twelve periods, an earnings row and a PAYE row each), beside
// one SQL query that gives the same sums in the same run: the floor the
// export cannot go below. Prints both times, their ratio and whether the
// totals agree.
//
//   history_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "returns/history/HistoryJournal.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kPeriods = 12;

void setUp(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM main.Trsaksie"));
    int nr = 0;
    for (int n = 1; n <= count; ++n)
        for (int period = 1; period <= kPeriods; ++period) {
            db.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Krediet) "
                                   "VALUES (?, ?, ?, 1, ?)"),
                    {++nr, period, n, 10000.0 + n});
            db.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Debiet) "
                                   "VALUES (?, ?, ?, 11, ?)"),
                    {++nr, period, n, 1000.0 + n / 100.0});
        }
    transaction.commit();
}

qint64 floorQuery(store::Database &db, double &total)
{
    QElapsedTimer timer;
    timer.start();
    store::StatementLease sums = db.prepare(QStringLiteral(
        "SELECT Klok, SUM(COALESCE(Debiet, 0) - COALESCE(Krediet, 0)) FROM main.Trsaksie WHERE Rekening = 11 "
        "GROUP BY Klok"));
    total = 0;
    while (sums.step())
        total += sums.columnDouble(1);
    return timer.nsecsElapsed();
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window;
    kv::test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    data::TFormdata &m = payroll.formdata();
    store::Database &db = m.Table21->database();
    setUp(db, count);

    double floorTotal = 0;
    const qint64 floor = floorQuery(db, floorTotal);
    QElapsedTimer timer;
    timer.start();
    const QStringList lines = returns::perEmployeeLines(db, returns::HistoryFilter{}, returns::payePerEmployee());
    const qint64 exporting = timer.nsecsElapsed();
    const bool agree = lines.last() == QStringLiteral("TOTAL = ,") + returns::generalNumber(floorTotal);

    std::printf("history_bench: %d employees, %d history rows\n", count, count * kPeriods * 2);
    std::printf("  floor (SQL sum by employee):     %9.1f ms\n", ms(floor));
    std::printf("  PAYE per employee export:        %9.1f ms (%lld lines, totals %s)\n", ms(exporting),
                static_cast<long long>(lines.size()), agree ? "agree" : "DIFFER");
    std::printf("  export / floor:                  %9.2f (target at most 5)\n", double(exporting) / double(floor));
    m.closeAll();
    return agree ? 0 : 1;
}
