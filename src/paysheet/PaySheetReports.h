#pragma once
// The pay-sheet form's own report layouts, shown in preview: the report of
// account 12 over the paid pay sheets with a deduction in slot 2, the UIF,
// SDL and PAYE reconciliation over the pay-period calendar, and the letter
// on show. Plain layouts of this program's own: a title with the company,
// a column header, one line a record and the totals of the amounts.

#include <memory>

class QWidget;

namespace kv::data {
class TFormdata;
}
namespace kv::report {
class Report;
}
namespace kv::store {
class DataSet;
}

namespace kv::paysheet {

// Account 12 over the pay sheets as the caller has filtered them: number,
// name, the employee's UIF registration, the amount of deduction slot 2 and
// the balance of account 12 (`Bal10`), with the totals.
std::unique_ptr<report::Report> account12Report(data::TFormdata &module, store::DataSet &payrollInfo);
// The periods of the calendar with their employee and contributor counts,
// the UIF and SDL payable and leviable, and PAYE, with the totals.
std::unique_ptr<report::Report> reconciliationReport(data::TFormdata &module);
// The current letter of the employee on show, on the company's letterhead.
std::unique_ptr<report::Report> letterReport(data::TFormdata &module);

// "Rekening nommer 12 - WVF": filters the pay sheets to the paid ones with
// an amount in deduction slot 2, shows the report and takes the filter off
// again, an error included.
void showAccount12Report(data::TFormdata &module, store::DataSet &payrollInfo, QWidget *parent);

}  // namespace kv::paysheet
