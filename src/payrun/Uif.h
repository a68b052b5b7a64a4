#pragma once
// UIF, union and formula deductions: percentages of the pay sheet's
// earnings set per earning account in the chart of accounts, bounded by
// the floor and ceiling of the deduction's account. The step itself,
// CalcUifAndFormulas, is declared in ProcessSteps.h.

#include <QString>

namespace kv::store {
class DataSet;
}

namespace kv::payrun {

// What the chart of accounts lacks for any UIF to come out: every earning
// account (1 to 10) has a UIF percentage `WVF` of 0, or the UIF account 12
// has a ceiling `Plafon` of 0 (or is missing). With either, the UIF of every
// registered employee is 0 (or the floor).
struct UifSetupGaps {
    bool noPercentage = false;
    bool noCeiling = false;
    bool any() const { return noPercentage || noCeiling; }
};
// Walks the chart (opened for the walk when it is closed).
UifSetupGaps uifSetupGaps(store::DataSet &accounts);

// Months per period by the company's `BetaalPeriode` (exact text), for
// scaling the monthly UIF ceiling: 12, 1, 12/13, 9/13, 6/13, 3/13 and 3/91
// (12/364) from "Jaarliks" to "Daagliks"; 0 for any other text.
double monthsPerPeriod(const QString &betaalPeriode);

}  // namespace kv::payrun
