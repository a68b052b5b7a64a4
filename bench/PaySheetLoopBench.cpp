// Reads and posts every row of a pay-sheet table through the table engine,
// with a calculated-fields handler attached, beside a raw SQLite loop doing
// the same reads and updates by row id. Both run in one transaction.
//
// Prints the cost per row of each, then the two ratios the engine is held
// to: its cost per row at 10,000 rows against 1,000 (no quadratic step), and
// against the raw loop.

#include "data/TableLayouts.h"
#include "platform/store/Table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

using namespace kv;

namespace {

struct Fixture {
    QTemporaryDir dir;
    int rows = 0;
};

std::map<int, std::unique_ptr<Fixture>> &fixtures()
{
    static std::map<int, std::unique_ptr<Fixture>> f;
    return f;
}

const store::TableLayout &paySheet()
{
    return *data::findTableLayout(QStringLiteral("BSTAAT"));
}

Fixture &fixture(int rows)
{
    auto &slot = fixtures()[rows];
    if (slot)
        return *slot;
    slot = std::make_unique<Fixture>();
    slot->rows = rows;
    store::Table t;
    t.SetDatabaseName(slot->dir.path());
    t.SetTableName(QStringLiteral("BSTAAT"));
    t.SetLayout(paySheet());
    t.CreateTable();
    t.Open();
    store::Transaction tx(t.database());
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(i);
        t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werknemer %1").arg(i));
        for (int s = 1; s <= 10; ++s) {
            t.FieldByName(QStringLiteral("Hoev%1").arg(s)).SetAsFloat(s);
            t.FieldByName(QStringLiteral("Tarief%1").arg(s)).SetAsFloat(10.5 * s);
            t.FieldByName(QStringLiteral("Bedrag%1").arg(s)).SetAsFloat(s);
        }
        t.Post();
    }
    tx.commit();
    return *slot;
}

void paySheetCalc(store::DataSet &ds)
{
    long double earnings = 0, deductions = 0;
    for (int s = 1; s <= 10; ++s) {
        const double amount = ds.Fields(16 + s).AsFloat() * ds.Fields(26 + s).AsFloat();
        ds.Fields(94 + s - 1).SetAsFloat(amount);
        earnings += amount;
        deductions += ds.Fields(56 + s).AsFloat();
    }
    ds.FieldByName(QStringLiteral("TotVerd")).SetAsFloat(double(earnings));
    ds.FieldByName(QStringLiteral("TotAft")).SetAsFloat(double(deductions));
    ds.FieldByName(QStringLiteral("Netto")).SetAsFloat(double(earnings - deductions));
}

void BM_EngineReadPost(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    store::Table t;
    t.SetDatabaseName(f.dir.path());
    t.SetTableName(QStringLiteral("BSTAAT"));
    t.SetLayout(paySheet());
    t.SetIndexName(QStringLiteral("Numeries"));
    t.OnCalcFields = paySheetCalc;
    t.Open();
    for (auto _ : state) {
        store::Transaction tx(t.database());
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            store::Field &h = t.FieldByName(QStringLiteral("Hoev1"));
            h.SetAsFloat(h.AsFloat() + 1);
            t.Post();
        }
        tx.commit();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * f.rows);
}

void BM_RawSqliteReadUpdate(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    sqlite3 *db = nullptr;
    const QByteArray path = (f.dir.path() + QStringLiteral("/kovaldi.sqlite")).toUtf8();
    sqlite3_open(path.constData(), &db);
    sqlite3_stmt *ids = nullptr, *sel = nullptr, *upd = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM BSTAAT ORDER BY Nommer", -1, &ids, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM BSTAAT WHERE rowid=?", -1, &sel, nullptr);
    sqlite3_prepare_v2(db, "UPDATE BSTAAT SET Hoev1=? WHERE rowid=?", -1, &upd, nullptr);
    std::vector<sqlite3_int64> rowids;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        rowids.clear();
        while (sqlite3_step(ids) == SQLITE_ROW)
            rowids.push_back(sqlite3_column_int64(ids, 0));
        sqlite3_reset(ids);
        const int hoev1 = 16;
        for (sqlite3_int64 id : rowids) {
            sqlite3_bind_int64(sel, 1, id);
            double h = 0;
            if (sqlite3_step(sel) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(sel); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_type(sel, c));
                h = sqlite3_column_double(sel, hoev1);
            }
            sqlite3_reset(sel);
            sqlite3_bind_double(upd, 1, h + 1);
            sqlite3_bind_int64(upd, 2, id);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(ids);
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    sqlite3_close(db);
    state.SetItemsProcessed(int64_t(state.iterations()) * f.rows);
}

BENCHMARK(BM_EngineReadPost)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteReadUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Collects the cost per row of each run for the summary.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const auto items = r.counters.find("items_per_second");
            if (items != r.counters.end() && items->second.value > 0)
                perRow[r.benchmark_name()] = 1e9 / items->second.value;
        }
    }
    std::map<std::string, double> perRow;  // ns per row
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    auto get = [&](const char *name) {
        auto it = summary.perRow.find(name);
        return it == summary.perRow.end() ? 0.0 : it->second;
    };
    const double e1 = get("BM_EngineReadPost/1000"), e10 = get("BM_EngineReadPost/10000");
    const double r10 = get("BM_RawSqliteReadUpdate/10000");
    if (e1 > 0 && e10 > 0 && r10 > 0) {
        std::printf("\nengine: %.2f us/row at 1,000 rows, %.2f us/row at 10,000 rows\n", e1 / 1000, e10 / 1000);
        std::printf("raw SQLite: %.2f us/row at 10,000 rows\n", r10 / 1000);
        std::printf("10,000 against 1,000: %.2fx (target at most 1.3x)\n", e10 / e1);
        std::printf("engine against raw loop: %.2fx (target at most 3x)\n", e10 / r10);
    }
    fixtures().clear();
    return 0;
}
