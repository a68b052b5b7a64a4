// Posting periods of 5 000 employees (earnings, deductions, the levy and a
// medical credit each: about 50 000 history rows a period, with their ledger
// lines, leave rows and pay-sheet copies), each with the reset of every pay
// sheet for the new period in its transaction, as the period close runs
// them; twelve in a row as a tax year holds them, each period's time
// printed with the reset's share. Then the SQLite floor: the first period's
// rows inserted with one prepared statement per table into empty tables of
// the same layout and indexes, and the pay sheets and employees brought
// from what they held before the period to what the posting and the reset
// left, one UPDATE per table, all in one transaction (three times, each
// right after one of the first three periods); then once at 20 000
// employees.
// Prints the ratios the posting is held to: the last three periods against
// the first three (medians), the posting against the floor (the first
// three periods' median against the floor's), and the cost per employee at
// 20 000 against 5 000.
//
//   posting_bench                          5 000 x 12 periods, then 20 000 x 1
//   posting_bench employees periods ...    the payrolls given, in that order

#include "BenchRun.h"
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
#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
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

// Every row of the table; `select` names the columns ("*", or "rowid, *").
TableRows readRows(store::Database &db, const QString &table, const QString &select = QStringLiteral("*"))
{
    TableRows out{table, {}, {}};
    store::StatementLease st =
        db.prepare(QStringLiteral("SELECT %1 FROM %2").arg(select, store::quoteIdent(table)));
    for (int i = 0; i < st.columnCount(); ++i)
        out.columns << st.columnName(i);
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
        out.rows.push_back(row);
    }
    return out;
}

TableRows readRowsWithIds(store::Database &db, const QString &table)
{
    return readRows(db, table, QStringLiteral("rowid AS kv_rowid, *"));
}

// What a period changed in a table it updates: the rows as they were before
// it, with their row ids, and of each changed row the values of every column
// that changed in any row.
struct TableUpdate {
    TableRows before;
    QStringList columns;
    std::vector<QVariantList> changed;  // the row id, then the columns' values
};

TableUpdate tableUpdate(const TableRows &before, const TableRows &after)
{
    TableUpdate update{before, {}, {}};
    QHash<qint64, const QVariantList *> old;
    for (const QVariantList &row : before.rows)
        old.insert(row[0].toLongLong(), &row);
    std::vector<bool> differs(after.columns.size(), false);
    std::vector<const QVariantList *> rows;
    for (const QVariantList &row : after.rows) {
        const QVariantList *was = old.value(row[0].toLongLong());
        bool any = false;
        for (int c = 1; was && c < row.size(); ++c)
            if (row[c] != (*was)[c] || row[c].typeId() != (*was)[c].typeId())
                differs[c] = any = true;
        if (any)
            rows.push_back(&row);
    }
    for (int c = 1; c < int(differs.size()); ++c)
        if (differs[c])
            update.columns << after.columns[c];
    for (const QVariantList *row : rows) {
        QVariantList values{(*row)[0]};
        for (int c = 1; c < int(differs.size()); ++c)
            if (differs[c])
                values << (*row)[c];
        update.changed.push_back(values);
    }
    return update;
}

QString afterTable(const TableUpdate &update)
{
    return update.before.table + QStringLiteral("_after");
}

QString beforeTable(const TableUpdate &update)
{
    return update.before.table + QStringLiteral("_before");
}

QString quotedList(const QStringList &names, const QString &prefix = QString())
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << prefix + store::quoteIdent(name);
    return quoted.join(',');
}

void insertAll(store::Database &db, const QString &table, const QStringList &columns,
               const std::vector<QVariantList> &rows)
{
    const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(',');
    store::StatementLease insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, quotedList(columns), marks));
    for (const QVariantList &row : rows) {
        insert.reset();
        insert.bindAll(row);
        insert.step();
    }
    insert.reset();
}

// The rows before the period go in untimed, with their row ids, and the
// values the period left in a temporary table beside them.
void prepareUpdate(store::Database &db, const TableUpdate &update)
{
    const QString table = update.before.table;
    QStringList columns = update.before.columns;
    columns[0] = QStringLiteral("rowid");
    db.begin();
    insertAll(db, store::quoteIdent(table), columns, update.before.rows);
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (kv_rowid INTEGER PRIMARY KEY, %2)")
                .arg(store::quoteIdent(afterTable(update)), quotedList(update.columns)));
    insertAll(db, QStringLiteral("temp.") + store::quoteIdent(afterTable(update)),
              QStringList{QStringLiteral("kv_rowid")} + update.columns, update.changed);
    db.commit();
}

// One UPDATE brings the table to the values of the temporary table `from`.
void runUpdate(store::Database &db, const TableUpdate &update, const QString &from)
{
    if (update.columns.isEmpty())
        return;
    const QString table = store::quoteIdent(update.before.table);
    db.exec(QStringLiteral("UPDATE main.%1 SET (%2) = (%3) FROM temp.%4 AS a WHERE a.kv_rowid = %1.rowid")
                .arg(table, quotedList(update.columns), quotedList(update.columns, QStringLiteral("a.")),
                     store::quoteIdent(from)));
}

// The payroll's own: the values the changed rows held before the first
// period, in a temporary table beside the payroll's.
void keepValuesBefore(store::Database &db, const TableUpdate &update)
{
    const int idColumn = 0;
    std::vector<int> columns;
    for (const QString &c : update.columns)
        columns.push_back(int(update.before.columns.indexOf(c)));
    QHash<qint64, const QVariantList *> rows;
    for (const QVariantList &row : update.before.rows)
        rows.insert(row[idColumn].toLongLong(), &row);
    std::vector<QVariantList> values;
    for (const QVariantList &changed : update.changed) {
        const QVariantList &row = *rows.value(changed[idColumn].toLongLong());
        QVariantList out{row[idColumn]};
        for (int c : columns)
            out << row[c];
        values.push_back(out);
    }
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (kv_rowid INTEGER PRIMARY KEY, %2)")
                .arg(store::quoteIdent(beforeTable(update)), quotedList(update.columns)));
    insertAll(db, QStringLiteral("temp.") + store::quoteIdent(beforeTable(update)),
              QStringList{QStringLiteral("kv_rowid")} + update.columns, values);
}

// Between periods the pay sheets and employees are put back as they were
// before the first (untimed), as the pay run fills the pay sheets again:
// every period posts the same figures and resets the same fields.
void putBack(data::TFormdata &m, const std::vector<TableUpdate> &updates)
{
    store::Database &db = m.Table16->database();
    store::Transaction transaction(db);
    for (const TableUpdate &u : updates)
        runUpdate(db, u, beforeTable(u));
    transaction.commit();
    for (store::Table *t : {m.Table16, m.Table12})
        if (t->Active())
            t->Refresh();
}

// The same rows into empty tables of the same layout and indexes, with one
// prepared insert per table, and the updated tables brought to what the
// period left with one UPDATE each, in one transaction.
// The wall and processor time.
std::pair<qint64, qint64> rawWrite(const std::vector<TableRows> &inserts, const std::vector<TableUpdate> &updates)
{
    QTemporaryDir dir;
    auto db = store::Database::openFolder(dir.path());
    for (const TableRows &t : inserts)
        db->createTable(QStringLiteral("main"), *data::findTableLayout(t.table));
    for (const TableUpdate &u : updates) {
        db->createTable(QStringLiteral("main"), *data::findTableLayout(u.before.table));
        prepareUpdate(*db, u);
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = kv::test::threadCpuNanos();
    db->begin();
    for (const TableRows &t : inserts)
        insertAll(*db, store::quoteIdent(t.table), t.columns, t.rows);
    for (const TableUpdate &u : updates)
        runUpdate(*db, u, afterTable(u));
    db->commit();
    return {timer.nsecsElapsed(), kv::test::threadCpuNanos() - cpuStart};
}

using kv::bench::ms;

struct Run {
    int employees = 0;
    std::vector<qint64> periods;
    std::vector<qint64> periodCpus;
    std::vector<qint64> resets;
    std::vector<qint64> resetCpus;
    std::vector<qint64> floors;
    std::vector<qint64> floorCpus;
    int history = 0;
    std::size_t rows = 0;
    std::size_t updated = 0;
    bool posted = true;
};

// The machine's speed wanders over seconds: the floor is taken three
// times, each right after one of the first three periods (all three after
// the first when there are fewer), and set against those periods.
constexpr int kFloorRounds = 3;

void measureFloor(Run &run, const std::vector<TableRows> &inserts, const std::vector<TableUpdate> &updates, int times)
{
    for (int i = 0; i < times; ++i) {
        const auto [wall, cpu] = rawWrite(inserts, updates);
        run.floors.push_back(wall);
        run.floorCpus.push_back(cpu);
        std::printf("  %5d employees, SQLite floor: %.1f ms (processor time %.1f ms)\n", run.employees, ms(wall),
                    ms(cpu));
    }
    std::fflush(stdout);
}

const QStringList kInserted{"Trsaksie", "SKULD2", "LEAVE", "Bstaat1"};
const QStringList kUpdated{"BSTAAT", "AANSTEL"};

Run postPeriods(int count, int periods)
{
    Run run;
    run.employees = count;
    kv::test::TestPayroll payroll;
    YesDialogs yes;
    ui::DialogService *previous = ui::setDialogService(&yes);
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(payroll.payrollFolder());
    data::UserLevel = 3;
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);
    store::Database &db = m.Table16->database();
    std::vector<TableRows> before;
    for (const QString &t : kUpdated)
        before.push_back(readRowsWithIds(db, t));
    std::vector<TableUpdate> updates;
    std::vector<TableRows> inserts;
    for (int p = 1; p <= periods; ++p) {
        if (p > 1)
            putBack(m, updates);
        // The period close resets every pay sheet inside the posting's transaction.
        const auto reset = [&] {
            QElapsedTimer timer;
            timer.start();
            const qint64 cpuStart = kv::test::threadCpuNanos();
            payrun::resetAllPaySheets({*m.Table16, *m.Table12}, false, nullptr);
            run.resets.push_back(timer.nsecsElapsed());
            run.resetCpus.push_back(kv::test::threadCpuNanos() - cpuStart);
        };
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = kv::test::threadCpuNanos();
        payrun::postPeriod({}, {}, reset);
        run.periods.push_back(timer.nsecsElapsed());
        run.periodCpus.push_back(kv::test::threadCpuNanos() - cpuStart);
        run.posted = run.posted && data::PostingSucceeded && run.resets.size() == run.periods.size();
        const qint64 history = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Trsaksie WHERE Periode = ?"), {p})
                                   .toLongLong();
        std::printf("  %5d employees, period %2d: %9.1f ms (processor time %.1f ms), of which the reset %.1f ms "
                    "(processor time %.1f ms); %lld history rows\n",
                    count, p, ms(run.periods.back()), ms(run.periodCpus.back()),
                    run.resets.empty() ? 0.0 : ms(run.resets.back()),
                    run.resetCpus.empty() ? 0.0 : ms(run.resetCpus.back()), history);
        std::fflush(stdout);
        if (p == 1) {
            for (const QString &t : kInserted)
                inserts.push_back(readRows(db, t));
            for (const TableRows &was : before)
                updates.push_back(tableUpdate(was, readRowsWithIds(db, was.table)));
            for (const TableUpdate &u : updates)
                keepValuesBefore(db, u);
            for (const TableRows &t : inserts) {
                run.rows += t.rows.size();
                if (t.table == QLatin1String("Trsaksie"))
                    run.history = int(t.rows.size());
            }
            for (const TableUpdate &u : updates)
                run.updated += u.changed.size();
        }
        if (p <= kFloorRounds)
            measureFloor(run, inserts, updates, periods >= kFloorRounds ? 1 : (p == 1 ? kFloorRounds : 0));
    }
    ui::setDialogService(previous);
    m.closeAll();
    QDir::setCurrent(previousFolder);
    return run;
}

double medianMs(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : ms(values[values.size() / 2]);
}

// The median of the first `n` values, or of the last `n`.
double medianOfFirst(const std::vector<qint64> &values, std::size_t n)
{
    return medianMs({values.begin(), values.begin() + std::ptrdiff_t(n)});
}

double medianOfLast(const std::vector<qint64> &values, std::size_t n)
{
    return medianMs({values.end() - std::ptrdiff_t(n), values.end()});
}

void report(const Run &run)
{
    const double first = ms(run.periods.front());
    const double firstCpu = ms(run.periodCpus.front());
    std::printf("posting of %d employees: %s, %d history rows, %zu rows in all in a period, %zu rows updated\n",
                run.employees, run.posted ? "posted" : "NOT POSTED", run.history, run.rows, run.updated);
    std::printf("first period:            %10.1f ms (%.3f ms per employee; processor time %.1f ms)\n", first,
                first / run.employees, firstCpu);
    std::printf("  of which the reset:    %10.1f ms (processor time %.1f ms)\n", ms(run.resets.front()),
                ms(run.resetCpus.front()));
    // The machine's speed wanders: three periods at each end, each end's median.
    const std::size_t ends = std::min<std::size_t>(3, run.periods.size() / 2);
    if (ends > 0)
        std::printf("last period / first:     %10.2f (median of the last %zu against the first %zu; target <= 1.2; "
                    "in processor time %.2f)\n",
                    medianOfLast(run.periods, ends) / medianOfFirst(run.periods, ends), ends, ends,
                    medianOfLast(run.periodCpus, ends) / medianOfFirst(run.periodCpus, ends));
    // Each floor ran right after one of the first periods: their medians are set side by side.
    const std::size_t beside = std::min<std::size_t>(kFloorRounds, run.periods.size());
    const double floor = medianMs(run.floors);
    const double floorCpu = medianMs(run.floorCpus);
    std::printf("SQLite floor:            %10.1f ms (median of %zu; processor time %.1f ms)\n", floor,
                run.floors.size(), floorCpu);
    std::printf("posting / floor:         %10.2f (median of the first %zu periods; target <= 5; in processor time "
                "%.2f)\n",
                medianOfFirst(run.periods, beside) / floor, beside, medianOfFirst(run.periodCpus, beside) / floorCpu);
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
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
