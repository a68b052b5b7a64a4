// The arithmetic of a bundle: the six sliding scales with their strict
// limits, the statistics search, the minimum-wage top-up, and whether rows
// still hold what their quantities and hours give.

#include "piecework/BundleCalc.h"

#include <gtest/gtest.h>

#include <functional>

namespace kv::piecework {
namespace {

std::vector<WorkerRow> rowsOf(const std::vector<double> &quantities, double tariff = 2, double hours = 0)
{
    std::vector<WorkerRow> rows;
    for (double q : quantities) {
        WorkerRow row;
        row.qty = q;
        row.tariff = tariff;
        row.hrsWorked = hours;
        rows.push_back(row);
    }
    return rows;
}

std::vector<double> adjustedTariffs(const std::vector<WorkerRow> &rows)
{
    std::vector<double> out;
    for (const WorkerRow &r : rows)
        out.push_back(r.adjTariff);
    return out;
}

ScaleLimits limitsOf(int scale, double lower, double upper)
{
    ScaleLimits l;
    l.slidingScale = scale;
    l.lowerLimit = lower;
    l.upperLimit = upper;
    l.lowTariff = 1.5;
    l.highTariff = 3;
    return l;
}

TEST(SlidingScales, LimitsAreStrictAndRowsAreCounted)
{
    struct Case {
        const char *what;
        ScaleLimits limits;
        std::vector<double> quantities;
        std::vector<double> tariffs;
        double low, between, high;
    } const cases[] = {
        {"scale 1, 10 and 20", limitsOf(1, 10, 20), {9, 10, 20, 21}, {1.5, 2, 2, 3}, 1, 2, 1},
        {"scale 1, upper below lower", limitsOf(1, 20, 10), {15}, {1.5}, 1, -1, 1},
        {"scale 3 without upper limit", limitsOf(3, 0, 0), {5, 15}, {1.5, 3}, 1, -1, 2},
        {"scale 0 ignores the limits", limitsOf(0, 10, 20), {9, 21}, {2, 2}, 0, 2, 0},
    };
    for (const Case &c : cases) {
        std::vector<WorkerRow> rows = rowsOf(c.quantities);
        const BundleTotals t = calculateRows(c.limits, rows);
        EXPECT_EQ(adjustedTariffs(rows), c.tariffs) << c.what;
        EXPECT_EQ(t.low, c.low) << c.what;
        EXPECT_EQ(t.between, c.between) << c.what;
        EXPECT_EQ(t.high, c.high) << c.what;
    }
    std::vector<WorkerRow> rows = rowsOf({9, 10, 20, 21});
    const BundleTotals t = calculateRows(limitsOf(1, 10, 20), rows);
    EXPECT_EQ(t.lowPercent, 25);
    EXPECT_EQ(t.betweenPercent, 50);
    EXPECT_EQ(t.highPercent, 25);
    EXPECT_EQ(rows[0].subTot, 13.5);
    EXPECT_EQ(rows[3].subTot, 63);
    EXPECT_EQ(t.cost, 13.5 + 20 + 40 + 63);
    EXPECT_EQ(t.avgTariff, (1.5 + 2 + 2 + 3) / 4);  // the mean of the tariffs, not cost over quantity
}

TEST(SlidingScales, AverageAndGroupQuantities)
{
    std::vector<WorkerRow> rows = rowsOf({10, 20});
    calculateRows(limitsOf(4, 0, 0), rows);
    EXPECT_EQ(rows[0].adjQty, 15);
    EXPECT_EQ(rows[1].adjQty, 15);
    EXPECT_EQ(rows[1].adjTariff, 2);

    ScaleLimits group = limitsOf(5, 0, 0);
    group.groupQty = 300;
    rows = rowsOf({10, 20, 30, 40});
    const BundleTotals t = calculateRows(group, rows);
    for (const WorkerRow &r : rows)
        EXPECT_EQ(r.adjQty, 75);
    EXPECT_EQ(t.totQty, 300);
    EXPECT_EQ(t.avgQty, 25);  // the mean of the typed quantities
    EXPECT_EQ(t.minQty, 10);
    EXPECT_EQ(t.maxQty, 40);
    EXPECT_EQ(t.cost, 600);
}

TEST(SlidingScales, HoursCostInCurrencyAndTheOldHourlyTariff)
{
    std::vector<WorkerRow> rows = rowsOf({100.0 / 3, 100.0 / 3, 100.0 / 3}, 1, 8);
    rows[2].hrsWorked = 0;
    rows[2].hrTariff = 7.5;
    const BundleTotals t = calculateRows(limitsOf(0, 0, 0), rows);
    EXPECT_EQ(t.cost, 99.9999);  // each amount taken to four decimals
    EXPECT_DOUBLE_EQ(*rows[0].hrTariff, 100.0 / 3 / 8);
    EXPECT_EQ(*rows[2].hrTariff, 7.5);  // no hours: the old hourly tariff stays
    EXPECT_DOUBLE_EQ(t.hrsWorked, 16.0 / 3);
}

TEST(StatisticsSearch, BandsOfKnownBundles)
{
    // Widened by one step: 50 % within the start width of 3, 60 % at 3.2.
    const std::vector<double> spread{2, 4, 4.4, 5, 5.5, 6, 7.3, 9, 11, 20};
    BandResult band = searchBand(spread, 2, 20, 7.42);
    EXPECT_DOUBLE_EQ(band.width, 3.1);
    EXPECT_EQ(band.percentWithin, 60);

    // Narrowed six steps of 0.5 from 6.667 until the nine tens fall out.
    const std::vector<double> cluster{10, 10, 10, 10, 10, 10, 10, 10, 10, 50};
    band = searchBand(cluster, 10, 50, 14);
    EXPECT_DOUBLE_EQ(band.width, (20.0 / 3 + 11.0 / 3) / 2);
    EXPECT_EQ(band.percentWithin, 90);

    // Never calculated: no step, the start width 0 stays.
    band = searchBand({5, 10}, 0, 0, 0);
    EXPECT_EQ(band.width, 0);
    EXPECT_EQ(band.percentWithin, 0);

    EXPECT_EQ(percentWithin({1, 2, 3, 4}, 2.5, 0.5), 50);  // both ends included
    EXPECT_EQ(percentWithin({1, 2, 3, 4}, 2.5, 0.4999), 0);
}

TEST(MinimumWage, RowsBelowTheNormalHourlyTariffAreRaised)
{
    WorkerRow under;
    under.normalHrTariff = 30;
    under.hrTariff = 25;
    under.hrsWorked = 8;
    under.adjQty = 40;
    under.adjTariff = 5;
    under.subTot = 200;
    WorkerRow barely = under;  // a shortfall of 0.001 is not topped up
    barely.hrTariff = 29.999;
    WorkerRow above = under;
    above.hrTariff = 29.9989;
    WorkerRow idle;  // no hours, no hourly tariff: the whole tariff short, nothing earned
    idle.normalHrTariff = 30;
    idle.adjQty = 4;
    idle.adjTariff = 1;
    idle.subTot = 4;
    WorkerRow unknown = under;  // no pay sheet or no hours divisor
    unknown.normalHrTariff.reset();

    std::vector<WorkerRow> rows{under, barely, above, idle, unknown};
    EXPECT_EQ(*shortfall(under), 5);
    EXPECT_FALSE(shortfall(unknown));
    const TopUpTotals totals = topUpRows(rows);
    EXPECT_EQ(rows[0].subTot, 240);
    EXPECT_EQ(rows[0].adjTariff, 6);
    EXPECT_EQ(*rows[0].hrTariff, 30);
    EXPECT_EQ(rows[1].subTot, 200);
    EXPECT_EQ(rows[2].subTot, 240);
    EXPECT_EQ(rows[3].subTot, 0);
    EXPECT_EQ(rows[3].adjTariff, 0);
    EXPECT_EQ(rows[4].subTot, 200);
    EXPECT_EQ(totals.cost, 240 + 200 + 240 + 0 + 200);
    EXPECT_EQ(totals.avgTariff, (6 + 5 + 6 + 0 + 5) / 5.0);
}

TEST(PricedRows, ChangesAfterTheCalculationAreFound)
{
    // Priced by scale 1 (9 low, 15 own, 21 high) over 8 hours each, earning
    // 1.6875, 3.75 and 7.875 an hour; with normal hourly tariffs of 30, 3
    // and 3 the top-up then raises the first row only.
    const ScaleLimits limits = limitsOf(1, 10, 20);
    std::vector<WorkerRow> calculated = rowsOf({9, 15, 21}, 2, 8);
    calculateRows(limits, calculated);
    for (std::size_t i = 0; i < calculated.size(); ++i)
        calculated[i].normalHrTariff = i == 0 ? 30 : 3;
    std::vector<WorkerRow> toppedUp = calculated;
    topUpRows(toppedUp);
    ASSERT_EQ(toppedUp[0].subTot, 240);
    ASSERT_EQ(toppedUp[2].subTot, 63);

    using Change = std::function<void(ScaleLimits &, std::vector<WorkerRow> &)>;
    struct Case {
        const char *what;
        const std::vector<WorkerRow> &rows;
        Change change;
        bool priced;
    } const cases[] = {
        {"as calculated", calculated, [](ScaleLimits &, std::vector<WorkerRow> &) {}, true},
        {"a quantity typed since", calculated, [](ScaleLimits &, std::vector<WorkerRow> &r) { r[1].qty = 16; }, false},
        {"the same quantity typed again", calculated, [](ScaleLimits &, std::vector<WorkerRow> &r) { r[1].qty = 15; },
         true},
        {"hours changed: the amounts do not follow hours", calculated,
         [](ScaleLimits &, std::vector<WorkerRow> &r) { r[0].hrsWorked = 9; }, true},
        {"another scale chosen since", calculated, [](ScaleLimits &l, std::vector<WorkerRow> &) { l.slidingScale = 0; },
         false},
        // The row of 21 would earn less now; its old amount is no top-up.
        {"a limit moved since", calculated, [](ScaleLimits &l, std::vector<WorkerRow> &) { l.upperLimit = 25; }, false},
        {"a scale no calculation prices", calculated,
         [](ScaleLimits &l, std::vector<WorkerRow> &) { l.slidingScale = -1; }, false},
        {"topped up", toppedUp, [](ScaleLimits &, std::vector<WorkerRow> &) {}, true},
        {"topped up, then the hours changed", toppedUp,
         [](ScaleLimits &, std::vector<WorkerRow> &r) { r[0].hrsWorked = 10; }, false},
        {"topped up, then the quantity changed", toppedUp,
         [](ScaleLimits &, std::vector<WorkerRow> &r) { r[0].qty = 8; }, false},
        {"topped up, then the normal hourly tariff changed", toppedUp,
         [](ScaleLimits &, std::vector<WorkerRow> &r) { r[0].normalHrTariff = 35; }, false},
        {"topped up, but the scale now pays more than the top-up", toppedUp,
         [](ScaleLimits &l, std::vector<WorkerRow> &) { l.lowTariff = 40; }, false},
    };
    for (const Case &c : cases) {
        ScaleLimits l = limits;
        std::vector<WorkerRow> rows = c.rows;
        c.change(l, rows);
        EXPECT_EQ(rowsAsPriced(l, rows), c.priced) << c.what;
    }

    // Scale 4 pays everyone the mean: quantities swapped give the same amounts.
    std::vector<WorkerRow> mean = rowsOf({10, 20});
    calculateRows(limitsOf(4, 0, 0), mean);
    std::swap(mean[0].qty, mean[1].qty);
    EXPECT_TRUE(rowsAsPriced(limitsOf(4, 0, 0), mean));
    mean[0].qty = 30;
    EXPECT_FALSE(rowsAsPriced(limitsOf(4, 0, 0), mean));
}

}  // namespace
}  // namespace kv::piecework
