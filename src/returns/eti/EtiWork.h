#pragma once
// The ETI work tables of the open payroll (ETI_split per employee and pay
// period, ETIReport per employee and calendar month, ETIMaand per month of
// the payroll) rebuilt and worked on as whole tables: what the ETI form's
// commands do, without dialogs. The history, the closed pay sheets, the
// calendar and the employment periods are read in a few statements; each
// command writes its rows in one transaction, so that a failure leaves
// the tables as they were. The data module's cursors fetch their rows
// again afterwards.

#include "data/TimeWork.h"
#include "returns/eti/EtiRules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::returns::eti {

// RESET.INI [RESET] DEELTAL: its first 5 characters as a number of at
// least 0; nothing when they are no number.
std::optional<double> readDeeltal(const QString &text);

// `AccountETI`: the ETI flag of accounts 1 to 20 (index 1 to 20).
std::array<int, 21> accountEtiFlags(data::TFormdata &module);
QList<PayPeriod> payPeriods(data::TFormdata &module);

struct PrepareCounts {
    int employees = 0;
    int periodRows = 0;
    int monthRows = 0;
};
// Empties the employees' rows of ETI_split and ETIReport and writes them
// again from the history: the gross pay that counts for ETI, the booked
// ETI and the hours of every pay period, their sums per calendar month,
// the start in force, the month number and the dismissals; sets `Bklere9`.
// `hours` are the hours in a quantity of slot 1 of each employee, which
// give a period's hours where none were entered and its full hours from
// `Werksure`; with none in a quantity (0) no period has hours.
// `progress` is told the employee number before each employee.
PrepareCounts prepareEtiData(data::TFormdata &module, const data::QuantityHours &hours,
                             const std::function<void(int done, int employee)> &progress = {});

// Works out `Gross_m` and `ETI_m` of every month row under a rule, `ETI_m`
// in whole cents as it is claimed. With a minimum wage (the current rule) a
// month below it gets no ETI; the returned lines name the employees whose
// non-zero `Gross_m` was below it.
QStringList applyEtiRule(data::TFormdata &module, Rule rule, std::optional<qint64> minimumWage);

// Why a rule gave no month of any employee ETI, when the tables can tell:
// no account counts, no month holds pay, no employee qualifies, or what
// the qualifying months' figures show (no hours, pay grossed up past the
// limit, pay past the limit, under the minimum wage). Empty when some month
// has ETI, and under the relief rules.
QString whyNoEti(data::TFormdata &module, Rule rule, std::optional<qint64> minimumWage);

// The employees paid in some month (a month row with gross pay) who have
// no employment period, whose months cannot be counted.
QList<int> paidWithoutServiceRecords(data::TFormdata &module);

struct SummaryTotals {
    std::array<qint64, 13> booked{};      // ETI per month, units
    std::array<qint64, 13> calculated{};  // ETI_m per month, units
    qint64 bookedTotal() const;
    qint64 calculatedTotal() const;
};
// Writes BPer, EPer, ETI_per and ETI_m of the twelve ETIMaand rows.
SummaryTotals summarizeEti(data::TFormdata &module);
// The month totals of the work table without writing them.
SummaryTotals monthTotals(data::TFormdata &module);
// The same inside a caller's transaction; the cursors are not refreshed.
SummaryTotals writeEtiSummary(data::TFormdata &module);
// The total boxes' text: two decimals, ".", right-aligned in 12.
QString totalText(qint64 units);

// Each employee's "Datum indiens" and "Datum ontslag" from the last
// employment period (the dismissal of the one before when it lasts).
void syncEmploymentDates(data::TFormdata &module);

// Sets the monthly do-not-qualify flags: all empty ("RESET"), all true for
// employees without an ID number; copies one month's flags to the next
// month (1 = January; December is followed by January).
void clearMonthFlags(data::TFormdata &module);
int disableEmployeesWithoutId(data::TFormdata &module);
bool copyMonthFlags(data::TFormdata &module, int fromMonth, int toMonth);
// "Calc EMonth": each employee's `Oorpakgrootte` := the ETI months of the
// earlier employment periods (earlierEtiMonths), "0" without periods.
void calcEarlierMonths(data::TFormdata &module);
// "Ignore Working Hrs": `Hrs` := 180 on the month rows whose month ended
// on or before 1 January 2015; returns the rows changed.
int ignoreEarlyWorkingHours(data::TFormdata &module);
// The start-date commands: `StartDate` of all the employees' ETI_split
// rows from their employment periods.
void setPeriodStartDates(data::TFormdata &module, StartChoice choice);

// The in-place preparation: each employee's ETI_split rows kept as they
// are and the pay periods beyond the last one appended; the month rows
// numbered 1, 2, 3 ... in their order with their first and last period
// from the map (missing month rows are not made). An employee whose rows
// do not follow the calendar (a period added or removed in between) keeps
// his period rows as they are (the January preparation leaves all his rows
// alone); his number is returned.
QList<int> prepareInPlace(data::TFormdata &module);
// "Prepare ETI" / "January": the in-place preparation, then the figures of
// Prepare ETI data on the rows as they stand, with these differences: only
// the earning accounts 1 to 10 count for gross pay; `MNo` adds the
// employee's "EMonth" (`Oorpakgrootte`) instead of the earlier employment
// periods; `Bklere9` and the summary are left alone. An "EMonth" that is no
// whole number stops it, naming the employee, before any row changes.
QList<int> prepareJanuary(data::TFormdata &module, const data::QuantityHours &hours);

// The twelve flag fields, January first.
const QStringList &monthFlagFields();

}  // namespace kv::returns::eti
