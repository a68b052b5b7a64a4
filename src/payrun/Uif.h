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

}  // namespace kv::payrun
