#pragma once
// Cost allocation: each selected employee's earnings of the period spread
// over the employee's allocation lines (`ToeDet`) by their quantities, with
// totals per project (`ATProjek`), activity (`ATAktiw`) and department
// (`DEPT`); the lines copied into the history (`MToedeel`) per period; and
// the history's totals over a range of periods. Each command writes in one
// transaction. The form is TFormToedeel's.

#include <QString>

#include <optional>
#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::piecework {

// The range of the options: work groups compared as text, employee numbers,
// and only paid pay sheets.
struct AllocationRange {
    QString fromGroup, toGroup;
    int fromNumber = 0, toNumber = 0;
    bool includes(const QString &group, int number, const QString &paid) const;
};
AllocationRange readAllocationRange(data::TFormdata &fd);

// Each line's share of the earnings: quantity x earnings / the sum of the
// quantities; none when the quantities add up to 0 (the lines keep theirs).
std::optional<std::vector<double>> allocationShares(const std::vector<double> &quantities, double earnings);

// The allocation run over the pay sheets (`Kontver` when `cashOnly`, else
// `TotVerd`), and the project, activity and department totals.
void runAllocation(data::TFormdata &fd, bool cashOnly);

// True when the history holds rows of the period.
bool periodInHistory(data::TFormdata &fd, int period);
// Copies every allocation line into the history under the company's
// current period; `replace` first removes the rows the period has.
void updateHistory(data::TFormdata &fd, bool replace);

// The history's totals of the periods per project, activity and department;
// a box that is not a period number is refused with a message (nothing
// written), else an empty text.
QString periodTotals(data::TFormdata &fd, const QString &fromPeriod, const QString &toPeriod);

// One line of the project, activity and quantity text for every selected
// pay sheet; the message that refuses it, else an empty text.
QString speedEntries(data::TFormdata &fd, const QString &project, const QString &activity, const QString &quantity);

// Every allocation line of every employee deleted.
void resetAllocations(data::TFormdata &fd);

}  // namespace kv::piecework
