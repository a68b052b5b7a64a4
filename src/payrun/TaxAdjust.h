#pragma once
// The tax adjustment: the PAYE of each selected employee worked out again
// over a run of pay periods of the tax year, the difference from the PAYE
// already deducted put into deduction slot 1 (account 11) of the employee's
// current pay sheet, and the working written to "Aanpassing.txt" in the
// current folder (the open payroll's).
//
// The run reads the data module's pay sheets (Table16), employees (Table12),
// employment periods, calendar (Table6), chart (Table1) and company record
// (Tablemagt); the payment history is summed by employee and account in one
// grouped query. Every check runs before the first pay sheet changes, and
// every `Bedrag1` is written in one transaction, committed only when every
// employee is done: a run that stops changes no pay sheet.

#include <QDate>
#include <QString>
#include <QStringList>

#include <QHash>

#include <array>
#include <vector>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class Table;
}

namespace kv::payrun {

inline constexpr char kAdjustmentReportFile[] = "Aanpassing.txt";

// Which calculation: the current year counts the current pay sheets'
// amounts besides the history; the previous year (after the year end) the
// history only.
enum class AdjustmentYear { Current, Previous };

// Periods per year by the company's `BetaalPeriode`: those of the PAYE step,
// but any other text gives 1.
double adjustmentPeriodsPerYear(const QString &betaalPeriode);

// The chosen run of periods: `BPeriode` to `EPeriode` with the first
// period's begin and the last period's end date.
struct AdjustmentRange {
    int first = 0, last = 0;
    QDate firstDate, lastDate;  // invalid when the period is not in the calendar
    int days() const;           // last date - first date + 1
    int periods() const { return last - first + 1; }
};

// Why the range cannot be run, or "" when it can: a period that the calendar
// lacks, a last period before the first, or a range without days.
QString rangeProblem(const AdjustmentRange &range);

// One employment period; an empty dismissal date is open.
struct EmploymentPeriod {
    QDate start, end;
};

// The days of the range covered by the employment periods, each clipped to
// the range. Throws KovaldiError with the run's messages when more than one
// period is open, there is none, the first has no start, or the sum is
// negative.
int daysWorked(int employee, const std::vector<EmploymentPeriod> &periods, const AdjustmentRange &range);

// Each employee's history totals of periods `first` to `last` by account
// (index 1 to 24): credit less debit for the earning accounts 1 to 10, debit
// less credit for the others, summed in one grouped query. Rows of other
// accounts (posting writes account 25 for employees aged 65 and over) are
// no slot of the totals and are left out.
using AccountTotals = std::array<double, 25>;
QHash<int, AccountTotals> historyTotals(store::Table &history, int first, int last);

// `w.d` of the report: right-aligned in `width` characters with `decimals`
// decimals and a point (a wider number takes the room it needs).
QString reportNumber(double value, int width, int decimals);

// Runs the adjustment; `libraryPath` is the tax-table library. Throws
// KovaldiError with the message for the clerk when a check stops the run or
// the library gives no tax; the report then holds the lines written so far.
void runTaxAdjustment(data::TFormdata &module, AdjustmentYear year, const QString &libraryPath);

}  // namespace kv::payrun
