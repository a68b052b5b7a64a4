#pragma once
// "Equity Report": the employment-equity list of every employee on the sheet
// "EMPLOYMENT EQUITY": number, names, grade, job title, the dates of the last
// employment period, whether active, gender, race, disability, the tariff of
// the basic wage (account 1) and the credits of the earning accounts chosen,
// both from the payment history over the periods chosen in "Select Periods"
// (TFormSelectPeriods). The credits are summed exactly in four-decimal
// currency.
//
// "Cancel" in the dialog ends the export silently; a blank period is said
// and nothing is written. When the sheet is shown the export form closes.

namespace kv::reports {

class TFormExcelExport;

void ExportEquityReport(TFormExcelExport &form);

}  // namespace kv::reports
