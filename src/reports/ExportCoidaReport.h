#pragma once
// "COIDA Report": every employee's actual earnings in each month of the tax
// year for the compensation fund's return of earnings, on the sheet
// "W.As.8 Actual". One row per pay sheet of the current period (number,
// name, March to February, the year's total), then a "Total:" row and a
// "Count:" row of the employees who earned something in each month. The
// earnings are the posted pay sheets' `Totverd`, gathered month by month
// through the month table, summed exactly in four-decimal currency.
//
// The month setup form shows first; its "Cancel" (or its close box) ends
// the export. A month table of fewer than twelve rows, or one whose month
// has no first or last period, is refused with a message naming what is
// missing, and nothing is written.

namespace kv::reports {

class TFormExcelExport;

// On the form's progress panel and its sheet; the form is back on its
// buttons when this returns, an error included.
void ExportCoidaReport(TFormExcelExport &form);

}  // namespace kv::reports
