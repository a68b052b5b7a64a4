#pragma once
// The preparation that the three pay-run commands of the main window share:
// the access check, the first period of an empty calendar, the check for pay
// sheets, the current period's dates into the company record, the period
// dialog and the year-end reminders, and the tables the pay-sheet form uses;
// and what the main window hands every pay-sheet form it creates.

namespace kv::paysheet {
class TFormbstaat;
}

namespace kv::app {

enum class PayRunVariant { WageRun, DeductionTransactions, ClockData };

// Runs the preparation; false when the command stops (refused, no pay sheets).
bool preparePayRun(PayRunVariant variant);

// Closes what the command closes when its form has closed.
void finishPayRun();

// The forms of other areas that the pay-sheet form opens over itself: the
// account form (a double click on a slot's description) and the period
// removal of the setup area, and the fast-entry form.
void handOpenersTo(paysheet::TFormbstaat &form);

}  // namespace kv::app
