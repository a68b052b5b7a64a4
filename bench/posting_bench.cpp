// Posting periods of 5 000 employees (earnings, deductions, the levy and a
// medical credit each: about 50 000 history rows a period, with their ledger
// lines, leave rows and pay-sheet copies), twelve in a row as a tax year
// holds them, each period's time printed; then the SQLite floor: the first
// period's rows inserted with one prepared statement per table into empty
// tables of the same layout and indexes, in one transaction (the median of
// three, taken right after the first period); then once at 20 000
// employees. Prints the ratios the posting is held to: the twelfth period
// against the first, the posting against the floor, and the cost per
// employee at 20 000 against 5 000.
//
//   posting_bench                          5 000 x 12 periods, then 20 000 x 1
//   posting_bench employees periods ...    the payrolls given, in that order

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableLayouts.h"
#include "data/Unitdata.h"
#include "payrun/PeriodReset.h"
#include "payrun/Posting.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace kv;
using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Answers every question Yes.
class YesDialogs : public ui::DialogService {
public:
    int message(const ui::MessageRequest &) override { return ui::mrYes; }
    bool input(const ui::InputRequest &, QString &) override { return false; }
    QString chooseFile(const ui::FileRequest &) override { return {}; }
};

void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table6, m.Table16, m.Table12})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    m.Tablemagt->First();
    m.Tablemagt->Edit();
    setValues(*m.Tablemagt, {{"Periode", 1}, {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)},
                             {"BetaalPeriode", "Maandeliks"}, {"Afronding", "01c"}, {"Afronding1", "Na Bo"}});
    m.Tablemagt->Post();
    m.Table6->Append();
    setValues(*m.Table6, {{"Periodenr", 1}, {"Begindatum", QDate(2025, 3, 1)}, {"Einddatum", QDate(2025, 3, 31)},
                          {"Opdateer", "NEE"}});
    m.Table6->Post();
    for (int n = 1; n <= count; ++n) {
        const double tariff = 60.0 + (n % 300);
        m.Table16->Append();
        setValues(*m.Table16, {{"Nommer", n}, {"Naam", QStringLiteral("Werker %1").arg(n)}, {"Betaal", "Betaal"},
                               {"Hoev1", 160 + n % 20}, {"Tarief1", tariff}, {"Hoev2", 1 + n % 12},
                               {"Tarief2", tariff * 1.5}, {"Hoev3", 1}, {"Tarief3", 350 + n % 50},
                               {"Kode03", "3810"}, {"Bedrag1", 1500.0 + n % 400}, {"Bedrag2", 148.0},
                               {"Bedrag5", 1200 + n % 300}, {"Bedrag6", 0.08 * 160 * tariff},
                               {"Bedrag7", n % 3 == 0 ? 500 : 0}, {"Bal5", 5000.0}, {"SDLAmount", 120.0},
                               {"Medcapped", 364.0}, {"Verlofink", 1.25}, {"WVF", "Geregistreer"}});
        m.Table16->Post();
        m.Table12->Append();
        setValues(*m.Table12, {{"Nommer", n}, {"Van & voorletters", QStringLiteral("Werker %1").arg(n)},
                               {"Geboortedatum", QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28)}});
        m.Table12->Post();
    }
    transaction.commit();
    data::fillPayRunState(m);
}

struct TableRows {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
};

TableRows readRows(store::Database &db, const QString &table)
{
    TableRows out{table, db.columnNames(QStringLiteral("main"), table), {}};
    store::StatementLease st = db.prepare(QStringLiteral("SELECT * FROM %1").arg(store::quoteIdent(table)));
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
        out.rows.push_back(row);
    }
    return out;
}

// The same rows into empty tables of the same layout and indexes, with one
// prepared insert per table, in one transaction.
// The wall and processor time.
std::pair<qint64, qint64> rawInsert(const std::vector<TableRows> &all)
{
    QTemporaryDir dir;
    auto db = store::Database::openFolder(dir.path());
    for (const TableRows &t : all)
        db->createTable(QStringLiteral("main"), *data::findTableLayout(t.table));
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = kv::test::threadCpuNanos();
    db->begin();
    for (const TableRows &t : all) {
        QStringList quoted;
        for (const QString &c : t.columns)
            quoted << store::quoteIdent(c);
        const QString marks = QStringList(QList<QString>(t.columns.size(), QStringLiteral("?"))).join(',');
        store::StatementLease insert = db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                       .arg(store::quoteIdent(t.table), quoted.join(','), marks));
        for (const QVariantList &row : t.rows) {
            insert.reset();
            insert.bindAll(row);
            insert.step();
        }
    }
    db->commit();
    return {timer.nsecsElapsed(), kv::test::threadCpuNanos() - cpuStart};
}

double ms(qint64 nanos) { return double(nanos) / 1e6; }

struct Run {
    int employees = 0;
    std::vector<qint64> periods;
    std::vector<qint64> periodCpus;
    qint64 floor = 0;
    qint64 floorCpu = 0;
    qint64 reset = 0;
    int history = 0;
    std::size_t rows = 0;
    bool posted = true;
};

// The machine's speed wanders over seconds: the floor is taken right after
// the first period, and the median of three inserts stands for it.
void measureFloor(Run &run, const std::vector<TableRows> &firstPeriod)
{
    std::vector<std::pair<qint64, qint64>> floors;
    for (int i = 0; i < 3; ++i)
        floors.push_back(rawInsert(firstPeriod));
    std::sort(floors.begin(), floors.end());
    std::tie(run.floor, run.floorCpu) = floors[1];
    std::printf("  %5d employees, SQLite floor: %.1f, %.1f, %.1f ms\n", run.employees, ms(floors[0].first),
                ms(floors[1].first), ms(floors[2].first));
    std::fflush(stdout);
}

Run postPeriods(int count, int periods)
{
    Run run{count, {}, {}, 0, 0, 0, 0, 0, true};
    kv::test::TestPayroll payroll;
    YesDialogs yes;
    ui::DialogService *previous = ui::setDialogService(&yes);
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(payroll.payrollFolder());
    data::UserLevel = 3;
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);
    store::Database &db = m.Table16->database();
    std::vector<TableRows> firstPeriod;
    for (int p = 1; p <= periods; ++p) {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = kv::test::threadCpuNanos();
        payrun::postPeriod({}, {});
        run.periods.push_back(timer.nsecsElapsed());
        run.periodCpus.push_back(kv::test::threadCpuNanos() - cpuStart);
        run.posted = run.posted && data::PostingSucceeded;
        std::printf("  %5d employees, period %2d: %9.1f ms (processor time %.1f ms)\n", count, p,
                    ms(run.periods.back()), ms(run.periodCpus.back()));
        std::fflush(stdout);
        if (p == 1) {
            for (const char *t : {"Trsaksie", "SKULD2", "LEAVE", "Bstaat1"})
                firstPeriod.push_back(readRows(db, QString::fromLatin1(t)));
            measureFloor(run, firstPeriod);
        }
    }
    // The period close then resets every pay sheet for the new period
    // (inside the posting's transaction there; timed apart here).
    QElapsedTimer timer;
    timer.start();
    payrun::resetAllPaySheets({*m.Table16, *m.Table12}, false, nullptr);
    run.reset = timer.nsecsElapsed();
    for (const TableRows &t : firstPeriod) {
        run.rows += t.rows.size();
        if (t.table == QLatin1String("Trsaksie"))
            run.history = int(t.rows.size());
    }
    ui::setDialogService(previous);
    m.closeAll();
    QDir::setCurrent(previousFolder);
    return run;
}

void report(const Run &run)
{
    const double first = ms(run.periods.front());
    std::printf("posting of %d employees: %s, %d history rows, %zu rows in all in a period\n", run.employees,
                run.posted ? "posted" : "NOT POSTED", run.history, run.rows);
    std::printf("first period:            %10.1f ms (%.3f ms per employee)\n", first, first / run.employees);
    const double firstCpu = ms(run.periodCpus.front());
    if (run.periods.size() > 1)
        std::printf("last period / first:     %10.2f (target <= 1.2; in processor time %.2f)\n",
                    ms(run.periods.back()) / first, ms(run.periodCpus.back()) / firstCpu);
    std::printf("SQLite floor:            %10.1f ms (processor time %.1f ms)\n", ms(run.floor), ms(run.floorCpu));
    std::printf("first period / floor:    %10.2f (target <= 5; in processor time %.2f)\n", first / ms(run.floor),
                firstCpu / ms(run.floorCpu));
    std::printf("reset:                   %10.1f ms\n", ms(run.reset));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::vector<std::pair<int, int>> plan{{5000, 12}, {20000, 1}};
    if (argc > 2) {
        plan.clear();
        for (int i = 1; i + 1 < argc; i += 2)
            plan.emplace_back(QString::fromLocal8Bit(argv[i]).toInt(), QString::fromLocal8Bit(argv[i + 1]).toInt());
    }
    kv::test::TestMainWindow window;
    window.gebruiker = QStringLiteral("Bench");
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    std::vector<Run> runs;
    for (const auto &[employees, periods] : plan)
        runs.push_back(postPeriods(employees, periods));
    for (const Run &run : runs)
        report(run);
    if (runs.size() > 1) {
        const auto perEmployee = [](const Run &run, const std::vector<qint64> &times) {
            return ms(times.front()) / run.employees;
        };
        std::printf("per employee %d / %d:  %6.2f (target <= 1.3; in processor time %.2f)\n", runs[1].employees,
                    runs[0].employees, perEmployee(runs[1], runs[1].periods) / perEmployee(runs[0], runs[0].periods),
                    perEmployee(runs[1], runs[1].periodCpus) / perEmployee(runs[0], runs[0].periodCpus));
    }
    bool posted = true;
    for (const Run &run : runs)
        posted = posted && run.posted;
    return posted ? 0 : 1;
}
