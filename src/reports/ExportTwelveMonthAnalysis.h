#pragma once
// "12 Month Analysis": the posted pay sheets (Bstaat1) of the tax year by
// month. For every employee with posted pay sheets a block: his number,
// name and identity number, a caption row of the months March to February
// with their years, one row per account (the k-th account takes pay-sheet
// slot k: earning slots 1 to 10, deduction slots 1 to 10) with a sum
// formula over the months, an SDL row and an ETI row (ETIReport). Below the
// last block a "Summary" block adds every row up over all employees, as
// values, through the form's CDS_GrootTotaal. Which periods make up a month
// comes from the month table, which the month setup form shows first.

namespace kv::reports {

class TFormExcelExport;

// On the form's progress panel and its sheet; writes nothing when the month
// setup is cancelled. The form is back on its buttons when this returns,
// an error included.
void ExportTwelveMonthAnalysis(TFormExcelExport &form);

}  // namespace kv::reports
