#pragma once
// PAYE of the current pay sheet: its taxable remuneration and medical credit
// by the chart of accounts. The step itself, CalcPaye, is declared with the
// other steps in ProcessSteps.h and asks the tax-table library through
// TaxTableExchange.h.

#include "payrun/ProcessSteps.h"

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
}

namespace kv::payrun {

// The taxable remuneration T of the current pay sheet and the medical
// credit M, from the chart of accounts (`Bel` per account, in the chart's
// order) and the age: earnings add `Bel` % of `Bedr`n; deductions subtract
// `Bel` % of their amount, except one coded "4005" (medical scheme), which
// from age 65 is subtracted in full and below 65 leaves T alone and makes M
// the pay sheet's `Medcapped`. Accounts above 20 play no part.
struct TaxableIncome {
    double taxable = 0;
    double medicalCredit = 0;
};
TaxableIncome taxableIncome(const AccountChart &chart, store::DataSet &paySheet, double age);
// The same with the data module's chart (read now) and current pay sheet.
TaxableIncome taxableIncome(data::TFormdata &module, double age);

}  // namespace kv::payrun
