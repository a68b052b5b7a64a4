#pragma once
// What the employee records dialog computes over the whole employee file
// (the data module's `Table12`, first to last in its order): the scheduled
// utilisation from the duties, the leave totals of the employee records
// from the leave history, the consolidation of the leave history of a
// window into one row per employee, and the removal of one employee's
// records. Each command writes in one transaction and leaves the employee
// table where it stood.
//
// The leave window is the company record's `BPerDatum` to `EPerDatum`. A
// leave row lies in it when its `BDatum` is on or after the first day and
// its `EDatum` on or before the last; a row without an end date counts as
// ending before any window (as the older tables kept "no date").

#include <QDate>
#include <QString>

#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::personnel {

struct LeaveWindow {
    QDate begin;
    QDate end;

    bool complete() const { return begin.isValid() && end.isValid() && begin <= end; }
    bool holds(const QDate &rowBegin, const QDate &rowEnd) const;
};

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
