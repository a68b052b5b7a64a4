#pragma once
// The leave totals of the employee records (`AANSTEL`): `Verlofopgehoop`
// (the leave earned) and the leave taken `BV`, `OV`, `SV`, `MV`, `ASV`,
// each the sum of its column of the employee's rows in the leave file
// (`LEAVE`: `Inkrement`, `BV`, `OV`, `SV`, `MV`, `ASV`). The sums run over
// every row, or over the rows that a date range holds. The processing run,
// the employee records dialog and the leave file form all sum here; their
// consolidations merge the rows a range holds.

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kv::store {
class Table;
}

namespace kv::data {

class TFormdata;

// A range of the leave file's dates. A row lies in it when its `BDatum` is
// on or after `begin` and its `EDatum` on or before `end`; a row that only
// overlaps it does not. An empty date, of the row or of the range, is the
// earliest date of all (day 0 of the date serial, 30 December 1899).
struct LeaveRange {
    QDate begin;
    QDate end;

    // Both dates given, the first not after the last.
    bool complete() const { return begin.isValid() && end.isValid() && begin <= end; }
    bool holds(const QDate &rowBegin, const QDate &rowEnd) const;
};

// A cursor of its own over the payroll's leave file (`LEAVE`), in entry
// order, open while it lives.
class LeaveFile {
public:
    explicit LeaveFile(TFormdata &module);
    ~LeaveFile();
    LeaveFile(const LeaveFile &) = delete;
    LeaveFile &operator=(const LeaveFile &) = delete;
    store::Table &table() { return *m_table; }

private:
    std::unique_ptr<store::Table> m_table;
};

// The company record's report dates `BPerDatum` to `EPerDatum` (a pending
// edit of the record is posted first).
LeaveRange companyLeaveRange(TFormdata &module);

// The sums in the order of the leave row's columns and of the totals.
inline constexpr std::array<const char *, 6> kLeaveRowFields{"Inkrement", "BV", "OV", "SV", "MV", "ASV"};
inline constexpr std::array<const char *, 6> kLeaveTotalFields{"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"};
using LeaveSums = std::array<long double, 6>;

// The quantities of the current leave row; an empty one counts as 0.
LeaveSums leaveRowValues(store::Table &row);
void addLeaveValues(LeaveSums &sums, const LeaveSums &values);

// Whether the current leave row lies in `range`; every row does without one.
bool rowInRange(store::Table &row, const std::optional<LeaveRange> &range);

// The sums over the rows of the open cursor, from its first to its last.
LeaveSums sumLeaveRows(store::Table &rows, const std::optional<LeaveRange> &range);

// Every employee's sums over the whole leave file, by employee number, in
// one grouped pass; an employee without rows (in the range) is not in it.
QHash<int, LeaveSums> leaveSumsByEmployee(TFormdata &module, const std::optional<LeaveRange> &range);

// Puts the sums into the totals of the employee record, which is in edit.
void setLeaveTotals(store::Table &employee, const LeaveSums &sums);

// Whether the employee record holds these totals already, so that writing
// them would change nothing.
bool holdsLeaveTotals(store::Table &employee, const LeaveSums &sums);

// The leave totals of every employee with a pay sheet (the data module's
// `Table16`, in its current order and filter; its position stays): the sums
// over the employee's rows in the range, or over all of them without one.
// Employees without a pay sheet keep their totals; one that holds its sums
// already is not written again. One transaction. Returns the employees with
// a pay sheet.
int recalcLeaveTotals(TFormdata &module, const std::optional<LeaveRange> &range);

// Replaces the rows of each listed employee that the range holds by one row
// of their sums, dated with the range and with `reason`; an employee without
// such rows gets a row of zeros. The sums over all rows stay as they were.
// One transaction, in SQL over the leave file (no cursor's events). Returns
// the rows written.
int consolidateLeaveRows(TFormdata &module, const QList<int> &employees, const LeaveRange &range,
                         const QString &reason);

}  // namespace kv::data
