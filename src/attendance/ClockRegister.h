#pragma once
// The clock form's work on the tables, without dialogs: the period frame,
// the resets of the register and the pay sheets' register hours, trimming
// and emptying the punches, the double clockings, the statuses, Reset and
// Process into the register and the pay sheets, the day hours, the pay-sheet
// summary, the full hours before overtime and the weekly hours table.
//
// Every command that writes runs in one transaction: an error leaves the
// register, the clock detail, the punches and the pay sheets as they were.
// The pay sheets are walked in the table's order under its current filter.

#include "attendance/ClockRules.h"
#include "attendance/capture/PunchFiles.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::attendance {

// The data module's tables that the clock form works on.
struct ClockTables {
    store::Table &sheets;    // Table16, BSTAAT
    store::Table &reg;       // TableRegister, detail of the pay sheet
    store::Table &detail;    // Tableklokdetail, detail of the pay sheet
    store::Table &days;      // TableBSUre, the pay-period day table
    store::Table &punches;   // Tablekdata, the shared punches
    store::Table &weekly;    // Table27, the weekly hours table
    store::Table &company;   // Tablemagt, FIRMA
    store::Table &calendar;  // Table6, PERIODES
    static ClockTables of(data::TFormdata &fd);
};

using Step = std::function<void()>;

// The first and last day of the current pay period.
struct ClockPeriod {
    QDate first, last;
    bool known() const { return first.isValid() && last.isValid(); }
};
// The calendar's dates of the company's current period, copied into the
// company record's BPerDatum and EPerDatum; unknown (and the company record
// unchanged) when the calendar lacks the period.
ClockPeriod takeCurrentPeriod(ClockTables &t);
// What the form says, and every command bounded by the period raises, when
// the calendar lacks the current period.
QString unknownPeriodMessage();
void requirePeriod(const ClockPeriod &period);

// Narrows the pay sheets to one work group (its first 20 characters, held
// as a value in the filter), or lifts the filter when `on` is false.
void setWorkgroupFilter(store::Table &sheets, bool on, const QString &group);

// ---- the pay-period day table -----------------------------------------------

// Dates the rows from the Monday on or before `periodStart`, one day each.
// Sundays become holidays; with `fridays`, Fridays become holidays and
// Sundays stop being ones. Other rows keep their flag.
void dateDayTable(store::Table &days, const QDate &periodStart, bool fridays = false);
// Sets the normal hours of the Monday to Friday rows.
void fillNormalHours(store::Table &days, double hours);
// The rows' dates and normal hours.
std::vector<PeriodDay> dayTableHours(store::Table &days);

// ---- resets --------------------------------------------------------------------

// The 35 day fields "1M" ... "5Su" and the 20 week fields W1tot ... W5O2.
const QStringList &registerHourFields();
// Empties the current pay sheet's register hours, its clock detail and its
// register, and builds one register row per day of the period.
void resetCurrentWorker(ClockTables &t, const ClockPeriod &period);
// The same for every pay sheet.
void resetAllRegisters(ClockTables &t, const ClockPeriod &period, const Step &step = {});
// Empties every pay sheet's register hours.
void resetRegisterWeeks(ClockTables &t, const Step &step = {});
// Deletes every punch outside the period; returns how many.
int trimPunches(ClockTables &t, const ClockPeriod &period, const Step &step = {});
// Empties the punches, the register and the clock detail together.
void resetAllClockData(ClockTables &t);
// Empties the IN/OUT times of the register rows from `from` to `to`.
void clearAttendance(ClockTables &t, const QDate &from, const QDate &to);

// ---- punches -------------------------------------------------------------------

// Deletes the double clockings; returns how many.
int removePunchDoubles(ClockTables &t, double minutes, const Step &step = {});
// Clears repeated times in every register row of every pay sheet.
void removeRegisterDoubles(ClockTables &t);
// IN or OUT by the time windows for every punch.
void setStatusesBySlots(ClockTables &t, const TimeSlots &windows, const Step &step = {});
// IN, OUT, IN ... through each pay sheet's punches by name.
void enterStatusesChronologically(ClockTables &t);
// Swaps IN and OUT of the current punch, or of it and the following
// punches of the same name.
void changeCurrentStatus(ClockTables &t);
void changeFollowingStatuses(ClockTables &t);
// Every pay sheet's clock number becomes its employee number.
void allocateClockNumbers(ClockTables &t, const Step &step = {});
// Each punch gets the name of the first pay sheet with its clock number.
void fillNames(ClockTables &t);
// Appends the punches to the shared punch table in one transaction;
// `inTransaction` runs after the last row, before the commit (an import
// writes its backup copy there), so that a failure leaves neither.
void appendPunches(ClockTables &t, const std::vector<PunchRow> &punches, const Step &inTransaction = {});

// ---- Reset and Process ---------------------------------------------------------------

struct ProcessOptions {
    // The first punch date filed: the period's first day for Reset and
    // Process, the chosen FROM date for Process sel. Data. The slots and
    // clock-detail rows filed from that date on are cleared first, so that
    // a rerun files each punch once.
    QDate from;
    std::array<bool, 4> piecework{};  // BO5, BI6, OI7, OO8 into Hoev5 to Hoev8
};

// An employee's shift too long for a day's work.
struct EmployeeShift {
    int number = 0;
    QString name;
    LongShift shift;
    bool operator==(const EmployeeShift &) const = default;
};

// What a run over the punches filed, for the clerk.
struct FilingReport {
    QDate from, last;   // the first day filed and the period's last
    int inPeriod = 0;   // punches dated from `from` to `last`
    int matched = 0;    // of them, those with a pay sheet's clock number (once for each such pay sheet)
    int inOrOut = 0;    // of those, the punches with the status IN or OUT
    int filed = 0;      // of those, the punches on a day of the employee's register: filed into it
    int days = 0;       // the employees' register days that took a filed punch
    int employees = 0;  // the employees who took one
    std::vector<EmployeeShift> longShifts;
};

// Files the punches into the register and the clock detail, writes the
// day's clocked hours and the piecework counts into the pay sheets and
// clears repeated times. Punches are matched by clock number through a
// lookup built once.
FilingReport processPunches(ClockTables &t, const ClockPeriod &period, const ProcessOptions &options,
                            const Step &step = {});

// ---- hours -----------------------------------------------------------------------------

enum class Scope { All, Current };
// Works out WHrs, OT1, OT2 and HHrs of the register rows (from `from` on
// when given).
void CalcRegisterDayHours(ClockTables &t, Scope scope, const DaySplitSettings &settings,
                          const std::optional<QDate> &from = std::nullopt, const Step &step = {});
// Adds the register into the pay sheets: day fields, Hoev1 to Hoev3, the
// holiday slot (3 to 10, 0 for none) and UreGewerk.
void SummarizeRegisterToPaySheets(ClockTables &t, Scope scope, int holidaySlot, const Step &step = {});
// The split of Hoev1 and Hoev2 at the full hours: the first pass and then
// the second, or one of them alone.
enum class FullHoursPasses { Both, First, Second };
void ApplyFullHoursBeforeOvertime(ClockTables &t, double fullHours, FullHoursPasses passes = FullHoursPasses::Both);

// ---- weekly print ------------------------------------------------------------------------

struct WeeklyHeading {
    QStringList days;     // the seven day headings, empty when no day row matched
    QString first, last;  // the printed week's dates as short date text
};
// Refills the weekly hours table with week `week` (1 to 5) of every pay sheet.
WeeklyHeading fillWeeklyHours(ClockTables &t, const QDate &periodStart, int week);

}  // namespace kv::attendance
