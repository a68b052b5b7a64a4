#pragma once
// The processing run of the wizard: the range filter over the pay sheets,
// the order of the calculation steps on each pay sheet, and the rounding of
// the deductions that ends each pay sheet.

#include "payrun/ProcessSteps.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::store {
class Table;
}

namespace kv::payrun {

// Runs `read`, a walk or a filtered fetch over many rows of the table, in
// one read transaction of its database: outside a transaction every row's
// read would take and let go of the file's lock on its own, which costs
// more than the read. What `read` writes is committed with it.
void readInOneTransaction(store::Table &table, const std::function<void()> &read);

// The employee number of an entry of the range lists ("12 - Smith-Jones"):
// the characters before the first hyphen, less the one space before it.
// Empty when that text is no whole number (an empty list, no selection).
std::optional<int> employeeNumberOfEntry(const QString &entry);

// The pay-sheet filter of a processing range: paid pay sheets whose number
// lies from `firstNumber` to `lastNumber` and whose work group lies from
// `firstGroup` to `lastGroup` (text order, both inclusive). The work-group
// names are quoted with the engine's quoting, so a name with an apostrophe
// selects exactly its own pay sheets.
QString processRangeFilter(int firstNumber, int lastNumber, const QString &firstGroup, const QString &lastGroup);

// The paid pay sheets that a processing range leaves out: those outside its
// numbers or its work groups (a pay sheet without a work group among them),
// named as the range lists name them ("12 - Smith"), in the table's order.
// The whole table is read, whatever its filter; its filter and current row
// are kept.
QStringList paySheetsOutsideRange(store::Table &sheets, int firstNumber, int lastNumber, const QString &firstGroup,
                                  const QString &lastGroup);

// The question before a run over a range that leaves paid pay sheets out:
// how many, the first twenty of them and how many more, and whether to
// process the range alone.
QString partRunQuestion(const QStringList &leftOut, bool english);

// The wizard's rounding of money to cents: times 100, to the nearest whole
// number with ties to even, divided by 100 (0.125 -> 0.12, 0.375 -> 0.38).
double RoundCurrencyToCents(double value);

enum class ProcessStep {
    HoursWorked,
    EtiHours,
    AttendanceBonus,
    LeaveIncrement,      // one hour of leave per N hours worked
    CopyLeaveIncrement,  // leave earned equals the employee's increment
    UifAndFormulas,
    Paye,
    SkillsLevy,
    RoundNetDown,
    LeaveBalances,
};

// The steps run on every pay sheet for these choices, in their order.
std::vector<ProcessStep> plannedSteps(const ProcessChoices &choices);

// Runs one step on the data module's current pay sheet; `tick` steps the
// step's progress bar. The wizard's runner calls the calculations of
// ProcessSteps.h; tests may put their own in its place.
class StepRunner {
public:
    virtual ~StepRunner() = default;
    virtual void run(ProcessStep step, data::TFormdata &module, const ProcessSettings &settings,
                     const ProgressTick &tick) = 0;
};

std::unique_ptr<StepRunner> calculationSteps();

}  // namespace kv::payrun
