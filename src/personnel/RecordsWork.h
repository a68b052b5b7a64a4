#pragma once
// What the employee records dialog computes over the whole employee file
// (the data module's `Table12`, first to last in its order): the scheduled
// utilisation from the duties, the leave totals of the employee records
// from the leave history, the consolidation of the leave history of a
// window into one row per employee, and the removal of one employee's
// records. Each command writes in one transaction and leaves the employee
// table where it stood.
//
// The leave window is the company record's `BPerDatum` to `EPerDatum`, a
// range of the leave file (data/LeaveTotals.h) that the dialog asks to be
// complete.

#include "data/LeaveTotals.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::personnel {

using LeaveWindow = data::LeaveRange;

LeaveWindow leaveWindow(data::TFormdata &module);

// `Benutting` of every employee: the minutes of the duties (frequency times
// minutes) in hours.
void computeUtilisation(data::TFormdata &module);

// `Verlofopgehoop` (the earned leave) and the days taken `BV`, `OV`, `SV`,
// `MV`, `ASV` of every employee: the sums over the leave rows in the window,
// or over all of them without one.
void computeLeaveTotals(data::TFormdata &module, const std::optional<LeaveWindow> &window);

// Every employee's rows in the window become one row of their sums over the
// window, with `reason` ("Gekonsolideer" / "Consolidated"); an employee
// without rows there gets a row of zeros. Returns the rows written.
int consolidateLeave(data::TFormdata &module, const LeaveWindow &window, const QString &reason);

// Deletes the employee's promotions, courses, leave rows and duties; the
// employee record stays.
void removeEmployeeRecords(data::TFormdata &module, int employee);

}  // namespace kv::personnel
