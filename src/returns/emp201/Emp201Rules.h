#pragma once
// The rules of the EMP201 reconciliation over the monthly employer amounts of
// every payroll (`EMP_Detail`) and the reconciled return totals
// (`Recon_Detail`): the grid filters, what a deletion takes, and the three
// comparisons of a financial year with the ETI credit carried against PAYE.
// Amounts are added in the four-decimal currency type, never rounded on the
// way.

#include "platform/rtl/Rounding.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kv::store {
class DataSet;
}

namespace kv::returns::emp201 {

using rtl::Currency;

// The financial year's months in order, "Mar" to "Feb", and the codes in the
// order of every comparison, "UIF", "SDL", "ETI", "PAYE".
const QStringList &financialMonths();
const QStringList &codes();

// The year text of a picker: its year, whatever the date format.
QString finYearText(const QDate &picked);

// One condition of a grid filter: the field and the typed text, used only
// when its box is ticked.
struct FilterPart {
    QString field;
    QString value;
    bool ticked = false;
};

// The ticked parts joined in their order, each as (Field = 'value') with an
// apostrophe doubled, and "AND" where one meets the next:
// (FinYear = '2025')AND(Payroll = 'Staff''s Weekly'). Empty with no box
// ticked. The engine parses the text into a predicate, so a value stays a
// value whatever it holds.
QString gridFilterText(const std::vector<FilterPart> &parts);

// What a deletion takes: the rows in view and the distinct payrolls they name.
struct RowsInView {
    int rows = 0;
    int payrolls = 0;
};
RowsInView rowsInView(store::DataSet &empDetail);

// The last question before the rows in view are deleted. With no filter box
// ticked every payroll's rows go, and the question says how many.
QString lastDeleteWarning(bool anyFilterTicked, const RowsInView &inView);

// One month of the annual report.
struct AnnualMonth {
    int no = 0;  // 0 for March to 11 for February
    QString month;
    std::array<Currency, 4> amount{};  // by code, in the order of codes()
    std::array<Currency, 4> declared{};
    Currency difference(int code) const { return amount[size_t(code)] - declared[size_t(code)]; }
    Currency carryOver, balance, carryForward, taxPayable, totalPayable;
};

enum CodeIndex { kUif = 0, kSdl = 1, kEti = 2, kPaye = 3 };

// The March carry-over typed into its box: 0 when empty or "0", else the
// number with the regional decimal separator, held to four decimals;
// nothing when the text is no number.
std::optional<Currency> parseCarryOver(const QString &text);
// The refusal for a carry-over that is no number, naming the box.
QString carryOverRefusal(const QString &text);

// The twelve months of the year from the amounts of every payroll: posted
// and declared sums by month and code. Rows of another month text or code
// count nowhere. The table's own filter is put back afterwards.
std::vector<AnnualMonth> annualMonths(store::DataSet &empDetail, const QString &finYear);

// Carries the declared ETI against the declared PAYE from March on: the
// balance is the carry-over less PAYE plus ETI; a surplus goes forward, a
// shortfall is tax payable; the total payable adds the declared UIF and SDL.
void carryEtiForward(std::vector<AnnualMonth> &months, Currency marchCarryOver);

// The year's totals of one code: amount, declared and difference.
struct CodeTotals {
    QString code;
    Currency amount, declared, difference;
};
std::vector<CodeTotals> annualSummary(const std::vector<AnnualMonth> &months);

// Per code, the reconciled totals of both returns of the year beside the
// declared year total.
struct ReconTotals {
    QString code;
    Currency coded, cert, declared;
};
std::vector<ReconTotals> reconSummary(store::DataSet &reconDetail, const QString &finYear,
                                      const std::vector<AnnualMonth> &months);

// The sum of an amount over the rows in view, each read as currency, as the
// comparisons add them. Leaves the dataset after its last row.
Currency columnTotal(store::DataSet &rows, const QString &field);

}  // namespace kv::returns::emp201
