#pragma once
// UIF, union and formula deductions: percentages of the pay sheet's
// earnings set per earning account in the chart of accounts, bounded by
// the floor and ceiling of the deduction's account. The step itself,
// CalcUifAndFormulas, is declared in ProcessSteps.h.

#include <QString>

namespace kv::payrun {

// Months per period by the company's `BetaalPeriode` (exact text), for
// scaling the monthly UIF ceiling: 12, 1, 12/13, 9/13, 6/13, 3/13 and 3/91
// (12/364) from "Jaarliks" to "Daagliks"; 0 for any other text.
double monthsPerPeriod(const QString &betaalPeriode);

}  // namespace kv::payrun
