#pragma once
// The account summary of the payment history (Trsaksie): the sheet "Excel
// Summary" with one block per pay period of the calendar, or per month row
// of the month table. A block is a heading row, a caption row with one
// column per account, a row for each employee with posted rows in the
// block's periods (the sum of Debiet plus Krediet of each of the accounts 1
// to 24, account n in column n + 2) and a totals row of sum formulas; a
// block without posted rows is left out. The export form and the Excel
// summary form both write their summaries through these two routines.

#include <functional>

namespace kv::store {
class Table;
}

namespace kv::reports {

class ExportSheet;
class TFormExcelExport;

// Advances the caller's progress by one and lets the window catch up:
// called once for every employee in every period or month row, the rows
// that give no block included.
using SummaryStep = std::function<void()>;

// The blocks of the pay periods, in period-number order.
void WriteSummaryPerPeriod(ExportSheet &sheet, const SummaryStep &step);
// The blocks of the month rows (open, walked in their own order) whose first
// and last period are both set.
void WriteSummaryPerMonth(ExportSheet &sheet, store::Table &months, const SummaryStep &step);

// The export form's summaries (its buttons "Summary Per Period" and "Summary
// Per Month"), on its progress panel and its sheet; the one per month first
// shows the month setup form and writes nothing when it is cancelled.
void ExportAccountSummaryPerPeriod(TFormExcelExport &form);
void ExportAccountSummaryPerMonth(TFormExcelExport &form);

}  // namespace kv::reports
