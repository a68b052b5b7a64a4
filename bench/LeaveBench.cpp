// The leave file of 5 000 employees with 60 leave rows each (300 000 rows):
// "Recalc leave totals", a summary between dates and the consolidation of
// one year, each beside a raw SQLite pass over the same rows; then the
// rebuild of the payment history of 12 posted periods of 5 000 pay sheets
// filtered by nothing, beside a raw SQLite walk of the posted pay sheets.
// Each is measured in several rounds, its raw pass beside it in the same
// round; the median ratio of the rounds is printed, of wall and of
// processor time.
//
//   leave_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "payrun/PostedCorrections.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using namespace kv;

constexpr int kLeaveRows = 60;
constexpr int kPeriods = 12;
// Rounds of every measure; each consolidates another of the five years the
// leave rows span.
constexpr int kRounds = 5;
const QDate kFirstMonth(2021, 3, 1);

void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM PERIODES"));
    for (int n = 1; n <= kPeriods; ++n) {
        const QDate begin = QDate(2025, 3, 1).addMonths(n - 1);
        db.exec(
            QStringLiteral("INSERT INTO PERIODES (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, 'JA')"),
            {n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    }
    store::StatementLease sheet =
        db.prepare(QStringLiteral("INSERT INTO BSTAAT (Nommer, Naam, Betaal) VALUES (?, ?, 'Betaal')"));
    store::StatementLease staff =
        db.prepare(QStringLiteral("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\") VALUES (?, ?)"));
    store::StatementLease leave = db.prepare(
        QStringLiteral("INSERT INTO LEAVE (KlokNr, BDatum, EDatum, Inkrement, BV, SV) VALUES (?, ?, ?, 1.25, ?, ?)"));
    store::StatementLease posted = db.prepare(QStringLiteral(
        "INSERT INTO Bstaat1 (Periode, Nommer, Naam, Betaal, Hoev1, Tarief1, Bedr1, Beskr1, Kode01, Bedrag1, Kode11, "
        "SDLAmount) VALUES (?, ?, ?, 'Betaal', 1, ?, ?, 'Basic', '3601', ?, '4102', ?)"));
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Werker %1").arg(n);
        sheet.reset();
        sheet.bindAll({n, name});
        sheet.step();
        staff.reset();
        staff.bindAll({n, name});
        staff.step();
        for (int month = 0; month < kLeaveRows; ++month) {
            const QDate begin = kFirstMonth.addMonths(month);
            leave.reset();
            leave.bindAll({n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate),
                           double(month % 3), double(month % 5 == 0)});
            leave.step();
        }
        for (int period = 1; period <= kPeriods; ++period) {
            const double pay = 8000.0 + n % 3000;
            posted.reset();
            posted.bindAll({period, n, name, pay, pay, pay / 10, pay / 100});
            posted.step();
        }
    }
    transaction.commit();
}

// Wall and processor time of one piece of work, in milliseconds. The
// machine may be shared: the processor time is what the work itself took.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <typename Work>
Timing timed(Work work)
{
    QElapsedTimer timer;
    const double cpu = cpuMs();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu};
}

// A raw pass over the rows.
Timing rawPass(store::Database &db, const QString &sql, const QVariantList &values, double &sink)
{
    return timed([&] {
        store::StatementLease raw = db.prepare(sql);
        raw.bindAll(values);
        while (raw.step())
            sink += raw.columnDouble(1);
    });
}

// One measure over the rounds: each round's work beside the raw pass of
// the same round, which ran just before or just after it.
struct Measure {
    const char *what;
    std::vector<double> wallRatios, cpuRatios;
    Timing work, raw;

    void add(const Timing &w, const Timing &r)
    {
        wallRatios.push_back(w.wall / r.wall);
        cpuRatios.push_back(w.cpu / r.cpu);
        work = w;
        raw = r;
    }
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void print() const
    {
        std::printf("%-30s last %8.1f ms (cpu %8.1f)  raw %7.1f ms (cpu %7.1f)  median ratio wall %5.2f cpu %5.2f\n",
                    what, work.wall, work.cpu, raw.wall, raw.cpu, median(wallRatios), median(cpuRatios));
    }
};

// The work and its raw pass, the raw pass first in even rounds and last in
// odd ones, so that neither always meets a warmer cache or a quieter machine.
template <typename Work, typename Raw>
void interleaved(Measure &m, int round, Work work, Raw raw)
{
    if (round % 2 == 0) {
        const Timing r = raw();
        m.add(timed(work), r);
    } else {
        const Timing w = timed(work);
        m.add(w, raw());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    store::Database &db = *store::Session::instance().database(payroll.payrollFolder());
    fill(db, count);
    for (store::Table *t : {m.Tablemagt, m.Table16, m.Table12, m.Table6})
        t->Open();
    double sink = 0;
    const QString allRows =
        QStringLiteral("SELECT KlokNr, SUM(Inkrement), SUM(BV), SUM(OV), SUM(SV), SUM(MV), SUM(ASV) FROM LEAVE "
                       "GROUP BY KlokNr");
    const QString rangeRows = QStringLiteral(
        "SELECT KlokNr, SUM(Inkrement), SUM(BV), SUM(OV), SUM(SV), SUM(MV), SUM(ASV) FROM LEAVE WHERE BDatum >= ? AND "
        "EDatum <= ? GROUP BY KlokNr");

    QList<int> everyone;
    for (int n = 1; n <= count; ++n)
        everyone << n;
    const QString postedRows =
        QStringLiteral("SELECT Nommer, Bedr1, Bedrag1, SDLAmount, Betaal FROM Bstaat1 ORDER BY Periode, Nommer");
    Measure recalc{"Recalc leave totals", {}, {}, {}, {}};
    Measure between{"summary between dates", {}, {}, {}, {}};
    Measure consolidation{"consolidation of one year", {}, {}, {}, {}};
    Measure rebuild{"rebuild of 12 posted periods", {}, {}, {}, {}};
    int rows = 0;
    rawPass(db, allRows, {}, sink);  // warms the caches for the first round
    for (int round = 0; round < kRounds; ++round) {
        // Each round sums and consolidates a year of its own, one the earlier
        // rounds left as it was.
        const data::LeaveRange year{kFirstMonth.addYears(round), kFirstMonth.addYears(round + 1).addDays(-1)};
        const QVariantList yearValues{year.begin.toString(Qt::ISODate), year.end.toString(Qt::ISODate)};
        interleaved(
            recalc, round, [&] { data::recalcLeaveTotals(m, std::nullopt); },
            [&] { return rawPass(db, allRows, {}, sink); });
        interleaved(
            between, round, [&] { data::recalcLeaveTotals(m, year); },
            [&] { return rawPass(db, rangeRows, yearValues, sink); });
        interleaved(
            consolidation, round,
            [&] { data::consolidateLeaveRows(m, everyone, year, QStringLiteral("Consolidated")); },
            [&] { return rawPass(db, rangeRows, yearValues, sink); });
        interleaved(
            rebuild, round, [&] { rows = payrun::rebuildPostedHistory(m, {}, QStringLiteral("Bench")); },
            [&] { return rawPass(db, postedRows, {}, sink); });
    }
    for (const Measure *measure : {&recalc, &between, &consolidation, &rebuild})
        measure->print();
    std::printf("%d employees, %d leave rows each, %d history rows rebuilt a round, %d rounds\n", count, kLeaveRows,
                rows, kRounds);
    return sink == 0 ? 1 : 0;
}
