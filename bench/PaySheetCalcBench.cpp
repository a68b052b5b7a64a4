// Reads every pay sheet of a 10,000-employee BSTAAT through the table engine
// with the pay sheet's calculated fields on, beside the same read with them
// off (the calculated fields are then only cleared).
//
// Prints the cost per pay sheet of each and their ratio; the calculated
// fields are held to at most twice the cost of the plain read.

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/PaySheetCalc.h"
#include "data/TableLayouts.h"
#include "platform/store/Table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace kv;

namespace {

constexpr int kEmployees = 10000;

struct Fixture {
    QTemporaryDir dir;
};

std::unique_ptr<Fixture> &fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

const store::TableLayout &paySheet()
{
    return *data::findTableLayout(QStringLiteral("BSTAAT"));
}

void fillPaySheets(store::Table &t)
{
    store::Transaction tx(t.database());
    for (int i = 1; i <= kEmployees; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(i);
        t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werknemer %1").arg(i));
        t.FieldByName(QStringLiteral("Betaalmetode")).SetAsString(QStringLiteral("Kontantuitbetaling"));
        for (int s = 1; s <= 10; ++s) {
            t.FieldByName(QStringLiteral("Hoev%1").arg(s)).SetAsFloat(s + i % 7 * 0.25);
            t.FieldByName(QStringLiteral("Tarief%1").arg(s)).SetAsFloat(10.345 * s);
            t.FieldByName(QStringLiteral("Bedrag%1").arg(s)).SetAsFloat(s * 1.5);
            t.FieldByName(QStringLiteral("Bal%1").arg(s)).SetAsFloat(100.0 * s);
        }
        t.FieldByName(QStringLiteral("TotHoev1")).SetAsFloat(i % 60);
        t.FieldByName(QStringLiteral("SV")).SetAsFloat(0.5);
        t.FieldByName(QStringLiteral("BV")).SetAsFloat(i % 3);
        t.FieldByName(QStringLiteral("UreGewerk")).SetAsFloat(i % 5 == 0 ? 0 : 160);
        t.Post();
    }
    tx.commit();
}

Fixture &fixture()
{
    auto &slot = fixtureSlot();
    if (slot)
        return *slot;
    slot = std::make_unique<Fixture>();
    store::Table t;
    t.SetDatabaseName(slot->dir.path());
    t.SetTableName(QStringLiteral("BSTAAT"));
    t.SetLayout(paySheet());
    t.CreateTable();
    t.Open();
    fillPaySheets(t);
    return *slot;
}

// The settings of an opened pay run: every slot in money but one of each
// kind, coins of 5c upwards, leave hours and labour costing on.
void setPayRunState()
{
    data::resetPayRunState();
    for (int slot = 1; slot <= data::kPaySheetSlots; ++slot)
        data::PaySheetColumns[slot].moneyFlag = slot == 2 || slot == 13 ? 0 : 1;
    data::PayRunParams = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    data::HoursFactor = 9;
    data::NetCoinRounding = data::coinRounding(QStringLiteral("05c"), QStringLiteral("Na Bo"));
    data::LabourCostingChoices = {true, false, true, false, false, false, false, false, false, false};
    data::mainWindow().SetLabourCosting(true);
}

void readEveryPaySheet(benchmark::State &state, bool calculated)
{
    Fixture &f = fixture();
    setPayRunState();
    store::Table t;
    t.SetDatabaseName(f.dir.path());
    t.SetTableName(QStringLiteral("BSTAAT"));
    t.SetLayout(paySheet());
    t.SetIndexName(QStringLiteral("Numeries"));
    if (calculated)
        t.OnCalcFields = data::Table16CalcFields;
    t.Open();
    const int read = t.FieldByName(calculated ? QStringLiteral("NKleing") : QStringLiteral("Hoev1")).Index();
    for (auto _ : state) {
        double total = 0;
        int rows = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            total += t.Fields(read).AsFloat();
            ++rows;
        }
        benchmark::DoNotOptimize(total);
        if (rows != kEmployees)
            state.SkipWithError("not every pay sheet was read");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}

void BM_ReadPaySheetsCalculatedFieldsOff(benchmark::State &state)
{
    readEveryPaySheet(state, false);
}

void BM_ReadPaySheetsCalculatedFieldsOn(benchmark::State &state)
{
    readEveryPaySheet(state, true);
}

BENCHMARK(BM_ReadPaySheetsCalculatedFieldsOff)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadPaySheetsCalculatedFieldsOn)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Collects the cost per pay sheet of each run for the summary.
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
    std::map<std::string, double> perRow;  // ns per pay sheet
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
    const double off = get("BM_ReadPaySheetsCalculatedFieldsOff/min_time:1.000");
    const double on = get("BM_ReadPaySheetsCalculatedFieldsOn/min_time:1.000");
    if (off > 0 && on > 0) {
        std::printf("\nreading %d pay sheets: %.2f us each with the calculated fields off, %.2f us with them on\n",
                    kEmployees, off / 1000, on / 1000);
        std::printf("on against off: %.2fx (target at most 2x)\n", on / off);
    }
    fixtureSlot().reset();
    return 0;
}
