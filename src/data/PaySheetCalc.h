#pragma once
// The calculated fields of the data module's tables, worked out from the
// current record on every read and never stored.
//
// Table16CalcFields is the pay sheet's arithmetic: line amounts, totals,
// cash earnings, net pay and the net rounded to the coin, sick leave,
// absence, the final hourly tariff, leave hours and the labour-costing
// amount. It reads the record, the employee table's current `Werksure` and
// the program-wide pay-run state (PayRun.h) and nothing else: no table
// lookup, no allocation beyond short-lived text.
//
// Each handler is what the engine runs (OnCalcFields). Called directly on a
// dataset outside the engine's calculation, it has the engine compute the
// current record again (calculated fields cleared first, controls told),
// the way the pay-sheet form and the account setup refresh the pay sheet.

namespace kv::store {
class DataSet;
}

namespace kv::data {

// BSTAAT (`Table16`).
void Table16CalcFields(store::DataSet &paySheet);

// AANSTEL (`Table12`): leave, cost, age, ID number against birth date,
// evaluation score, ETI candidate.
void Table12CalcFields(store::DataSet &ds);
// Bstaat1 (`Table3`): `FinalTariff`.
void Table3CalcFields(store::DataSet &ds);
// PERIODES (`Table6`): `Total`.
void Table6CalcFields(store::DataSet &ds);
// POSNAAM (`Table10`): `BLede`, `BKoste`.
void Table10CalcFields(store::DataSet &ds);
// AKTIWIT (`Table11`): `Manuur`.
void Table11CalcFields(store::DataSet &ds);
// PLIGTE (`Table35`): `Subtot`.
void Table35CalcFields(store::DataSet &ds);
// Kodes (`Table43`): `BuiteKode`.
void Table43CalcFields(store::DataSet &ds);
// register (`TableRegister`): `Ure`.
void TableRegisterCalcFields(store::DataSet &ds);
// EMP_Detail, ETIReport through `TableETI_pers`, ETIMaand (`Table_ETIsummary`): `Difference`.
void EMP_DetailCalcFields(store::DataSet &ds);
void TableETI_persCalcFields(store::DataSet &ds);
void Table_ETIsummaryCalcFields(store::DataSet &ds);
// PWDetail (`TablePWDetail`): `NormalHrTariff`, `UnderHrWage`; moves the
// pay-sheet table to the worker's pay sheet.
void TablePWDetailCalcFields(store::DataSet &ds);
// PWMain (`TablePWMain`): `ManHours`.
void TablePWMainCalcFields(store::DataSet &ds);

}  // namespace kv::data
