#pragma once
// The arithmetic of a piecework bundle, without tables: the bundle
// calculation by its sliding scale, the statistics search for the band
// around the mean quantity, and the minimum-wage top-up. Bundles.h reads
// the rows from the tables, runs these and writes the results back.

#include <QString>

#include <optional>
#include <vector>

namespace kv::piecework {

// The sliding scales: a bundle's `SlidingScale` is the position in this list.
QStringList slidingScaleNames();
inline constexpr int kLastSlidingScale = 5;

// One worker row of a bundle; an empty field of the table reads as 0.
struct WorkerRow {
    double qty = 0;                        // `Qty`
    double tariff = 0;                     // `Tariff`
    double hrsWorked = 0;                  // `HrsWorked`
    double adjQty = 0;                     // `AdjQty`
    double adjTariff = 0;                  // `AdjTariff`
    double subTot = 0;                     // `SubTot`
    std::optional<double> hrTariff;        // `HrTariff`, empty until a calculation with hours
    std::optional<double> normalHrTariff;  // the worker's normal hourly tariff, when known
};

// What the sliding scale reads of the bundle.
struct ScaleLimits {
    int slidingScale = 0;
    double lowerLimit = 0;     // `SS_LowerLimit`
    double upperLimit = 0;     // `SS_UpperLimit`
    double lowTariff = 0;      // `SS_LowTariff`
    double highTariff = 0;     // `SS_HighTariff`
    double groupQty = 0;       // `SS_GroupQty`
    double stdLowerLimit = 0;  // `Std_LowerLimit`
    double stdUpperLimit = 0;  // `Std_UpperLimit`
};

// What the calculation writes to the bundle.
struct BundleTotals {
    double totQty = 0, avgQty = 0, minQty = 0, maxQty = 0, workerQty = 0, hrsWorked = 0;
    double cost = 0, avgTariff = 0;
    double low = 0, between = 0, high = 0;
    double lowPercent = 0, betweenPercent = 0, highPercent = 0;
};

// Prices every row by the scale (AdjQty, AdjTariff, SubTot, HrTariff) and
// returns the bundle's totals. The rows must not be empty. Comparisons with
// the limits are strict; the cost is summed in four-decimal currency.
BundleTotals calculateRows(const ScaleLimits &limits, std::vector<WorkerRow> &rows);

// Percentage of the quantities within mean - width .. mean + width, both
// ends included.
double percentWithin(const std::vector<double> &quantities, double mean, double width);

struct BandResult {
    double width = 0;          // `Std_Dev`
    double percentWithin = 0;  // `Std_PercentWithin`
};

// The statistics search: from the start width, narrowed and widened by a
// hundredth of the largest quantity until the band holds about 68 percent
// of the rows (one row's share either side), at most 101 passes each; the
// band is the mean of the two widths. `quantities` must not be empty.
BandResult searchBand(const std::vector<double> &quantities, double minQty, double maxQty, double avgQty);

// The worker's shortfall per hour below the normal hourly tariff, when it
// has one (the row's `UnderHrWage`).
std::optional<double> shortfall(const WorkerRow &row);

// The rows the top-up raises: a shortfall above 0.001 in currency.
bool needsTopUp(const WorkerRow &row);

// Raises each row that needs it to its normal hourly tariff times its hours
// (SubTot in currency, AdjTariff = SubTot / AdjQty in currency) and returns
// the bundle's new cost and mean adjusted tariff. A raised row must have an
// adjusted quantity (checked by the caller).
struct TopUpTotals {
    double cost = 0;
    double avgTariff = 0;
};
TopUpTotals topUpRows(std::vector<WorkerRow> &rows);

// Whether the rows hold what pricing their present quantities, tariffs and
// hours by `limits` gives: each row as the calculation prices it, or as the
// top-up then raised it (its normal hourly tariff, as the row has it now,
// times its hours, where the calculation leaves it short of that). False
// for a scale outside 0 to 5, which no calculation prices.
bool rowsAsPriced(const ScaleLimits &limits, const std::vector<WorkerRow> &rows);

}  // namespace kv::piecework
