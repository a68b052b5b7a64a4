#pragma once
// The attendance register's commands on its tables, without a dialog: the
// week template (`RegWeek`), the period days (`RegPeriode`), the register
// rows (`RegInlees`, one per employee and day) and the pay sheets they are
// carried into (`BSTAAT`, the data module's table, so that every view of
// it sees the change).
//
// Each command runs in one transaction: an error leaves the period days,
// the register and the pay sheets as they were. A command that reads the
// hours per day checks it before it writes anything.

#include "attendance/registers/RegisterRules.h"

#include <QDate>

namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::attendance::registers {

// After the week template opens: seven rows "Sondag" to "Saterdag" when it
// holds none.
void startWeekTemplate(store::Table &week);
// The template row's calculated `Norm`.
void calcWeekRow(store::DataSet &week);
// A register row's day, from its stored fields, and its calculated fields.
DaySplit registerDay(store::DataSet &row, double hoursPerDay);
void calcRegisterRow(store::DataSet &row, double hoursPerDay);

// Replaces the period days by one row per date from `begin` to `end` (the
// start always, also when the end lies before it), each with the normal
// hours and the non-zero times of the template rows of its weekday.
void setupPeriod(store::Table &period, store::Table &week, const QDate &begin, const QDate &end);

// For every pay sheet: its register rows replaced by one per period day
// (date, normal hours, the first two pairs). Rows of numbers without a pay
// sheet stay.
void createRegister(store::Table &rows, store::Table &period, store::Table &sheets);

// Every pay sheet's `Hoev1`, `Hoev2`, `Hoev3`, `Hoev5` and `UreGewerk`
// replaced by the sums of its register's normal hours, overtime, double
// hours, double days and hours worked, each rounded to cents.
void carryQuantities(store::Table &rows, store::Table &sheets, const QString &hoursPerDay);

// Every pay sheet's `Afwesig`, `BV`, `OV`, `SV`, `MV` replaced by the sums of
// its register's ASV and leave hours (in days, unrounded, with `inDays`)
// and `Opmerking` by "/" and each row's reason, in order.
void carryLeave(store::Table &rows, store::Table &sheets, const QString &hoursPerDay, bool inDays);

// Empties the leave hours and the reason of every register row of a pay
// sheet; the pay sheets are not touched.
void resetLeave(store::Table &rows, store::Table &sheets);

}  // namespace kv::attendance::registers
