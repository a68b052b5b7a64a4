#pragma once
// Driving a pay run as the pay-sheet form does it, for the tests and
// benchmarks that run one whole: the tables the form keeps open while the
// processing wizard runs, and the wizard driven through with every step.

#include <QtGlobal>

namespace kv::data {
class TFormdata;
}
namespace kv::payrun {
class TVerwerkWizForm;
}

namespace kv::test {

// Opens the company, chart, work groups, calendar and pay sheets, fills the
// pay-run state, links the employees to the pay sheet by `Nommer` and opens
// the leave table; the first pay sheet is current.
void openPaySheetTables(data::TFormdata &module);

// Opsies (the whole range), ETIHours (by the number 160), LeaveHrs, Keuse
// (every step ticked), Bonus; the run happens on reaching Verwerk. Returns
// whether it got there; `pagesNanos`, when given, receives the time from
// Opsies to Keuse.
bool driveEveryStep(payrun::TVerwerkWizForm &wizard, qint64 *pagesNanos = nullptr);

}  // namespace kv::test
