// "Ure Opgehoop" over 5 000 pay sheets and 12 posted periods (60 000 posted
// rows): the hours worked of the period range summed per employee and
// written into every pay sheet, beside the engine's read-and-post loop over
// the same pay sheets (each read, put into edit, one field set, stored, in
// one transaction). Prints the best of five runs of each and the ratio.
//
//   paysheet_tools_bench [paysheets] [periods]      default 5000 12

#include "BenchRun.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "paysheet/HoursTools.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace kv;

void addPaySheets(data::TFormdata &m, int count)
{
    store::Table &sheets = *m.Table16;
    sheets.Open();
    store::Transaction transaction(sheets.database());
    for (int n = 1; n <= count; ++n) {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("WERKER %1").arg(n));
        sheets.FieldByName(QStringLiteral("Hoev1")).SetAsFloat(160);
        sheets.FieldByName(QStringLiteral("Tarief1")).SetAsFloat(30 + n % 17);
        sheets.Post();
    }
    transaction.commit();
}

// The posted rows in one statement: the engine's own appends would take
// longer than everything measured here.
void addPostedPeriods(const QString &folder, int count, int periods)
{
    store::Query insert(QStringLiteral("posted"));
    insert.SetDatabaseName(folder);
    insert.SetSQL(QStringLiteral(
        "INSERT INTO Bstaat1 (Periode, Nommer, UreGewerk) "
        "WITH RECURSIVE p(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM p WHERE x < :periods), "
        "n(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM n WHERE y < :count) "
        "SELECT x, y, 150 + (x + y) % 40 + 0.25 * (y % 4) FROM p, n"));
    insert.SetParam(QStringLiteral("periods"), periods);
    insert.SetParam(QStringLiteral("count"), count);
    insert.ExecSQL();
}

// The engine's read-and-post loop over the pay sheets, as the bulk tools
// walk them.
void readAndPost(store::Table &sheets, int round)
{
    store::ControlsOff quiet(sheets);
    store::Transaction transaction(sheets.database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("UreOpgehoop")).SetAsFloat(round);
        sheets.Post();
    }
    transaction.commit();
    sheets.First();
}

qint64 best(int runs, const std::function<void(int)> &work)
{
    qint64 fastest = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        const qint64 nanos = timer.nsecsElapsed();
        fastest = run == 0 ? nanos : std::min(fastest, nanos);
    }
    return fastest;
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    const int periods = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 12;
    kv::test::TestMainWindow window;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    int rc = 0;
    {
        kv::test::TestPayroll payroll;
        data::setRulesToday(QDate(2025, 3, 10));
        data::TFormdata &m = payroll.formdata();
        addPaySheets(m, count);
        addPostedPeriods(payroll.payrollFolder(), count, periods);
        for (store::Table *t : {m.Tablemagt, m.Table1})
            t->Open();
        data::fillPayRunState(m);
        store::Table &sheets = *m.Table16;

        const qint64 loopNanos = best(5, [&](int run) { readAndPost(sheets, run); });
        QHash<int, double> hours;
        const qint64 toolNanos = best(5, [&](int) {
            hours = paysheet::postedHoursWorked(payroll.payrollFolder(), 1, periods);
            paysheet::accumulateHoursWorked(sheets, hours);
        });
        // Every pay sheet has its sum of all periods.
        double expected = 0;
        for (int period = 1; period <= periods; ++period)
            expected += 150 + (1 + period) % 40 + 0.25;
        sheets.First();
        if (hours.size() != count || sheets.FieldByName(QStringLiteral("UreOpgehoop")).AsFloat() != expected) {
            std::fprintf(stderr, "wrong sums: %lld employees, first %g instead of %g\n", qlonglong(hours.size()),
                         sheets.FieldByName(QStringLiteral("UreOpgehoop")).AsFloat(), expected);
            rc = 1;
        }
        std::printf("pay sheets:                       %d\n", count);
        std::printf("posted rows:                      %d\n", count * periods);
        std::printf("read-and-post loop:               %8.1f ms\n", ms(loopNanos));
        std::printf("\"Ure Opgehoop\" (grouped read):    %8.1f ms   %.2f x the loop\n", ms(toolNanos),
                    double(toolNanos) / double(loopNanos));
    }
    return rc;
}
