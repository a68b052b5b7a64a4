#pragma once
// The bulk hours and tariff tools of the pay-sheet form, without their
// questions: accumulating the hours worked of posted periods, carrying them
// or a number of hours into a quantity, hours.minutes to decimal hours,
// hours to days, the overtime tariffs and a week's hours from a weekly clock
// table. Each walks the pay sheets of the table it is given, from first to
// last in its order, and stores them in one transaction (PaySheetWalk.h).
// The conversions round what they write half up to cents (RoundToCents).

#include <QHash>
#include <QString>

#include <functional>

namespace kv::store {
class Table;
}  // namespace kv::store

namespace kv::paysheet {

using Step = std::function<void()>;

// The hours worked (`UreGewerk`) of the posted pay sheets of periods
// `first` to `last` in the payroll folder, summed per employee number in one
// grouped read of the posted table.
QHash<int, double> postedHoursWorked(const QString &folder, int first, int last);

// "Ure Opgehoop": every pay sheet's `UreOpgehoop` becomes its employee's
// sum (0 where the range holds no posted row of that employee).
void accumulateHoursWorked(store::Table &sheets, const QHash<int, double> &hours);

// "Dra oor na hoev": `Hoev<slot>` (4 to 10) becomes `UreOpgehoop`.
void carryAccumulatedHours(store::Table &sheets, int slot);

// Which pay sheets "Ure bytel" changes: work groups compared as texts, code
// by code; pay groups and numbers as numbers; only pay sheets to be paid.
struct HoursGroup {
    QString firstWorkGroup, lastWorkGroup;
    int firstPayGroup = -9999, lastPayGroup = 9999;
    int firstNumber = 0, lastNumber = 0;
};
bool inHoursGroup(const HoursGroup &group, const QString &workGroup, int payGroup, int number, const QString &pay);

// "Ure bytel": `hours` added to `Hoev<slot>` (1 to 10) of every pay sheet
// of the group. Returns how many were changed.
int addHoursToGroup(store::Table &sheets, int slot, double hours, const HoursGroup &group);

// 10.15 (ten hours and fifteen minutes) gives 10.25: the whole part cut
// toward zero plus the fraction read as minutes, rounded to cents. A
// quantity that is not above its whole part (a negative one) loses its
// fraction: -1.30 gives -1.
double hoursMinutesToDecimal(double hours);
void convertHoursMinutes(store::Table &sheets, const Step &step = {});

// "Ure na Dae omskakeling": `Hoev1` divided by the hours per day, which
// must be above 0 (the caller refuses any other factor).
void convertHoursToDays(store::Table &sheets, double hoursPerDay, const Step &step = {});

// "Bereken Oortyd Tariewe": `Tarief2` and `Tarief3` from `Tarief1` with the
// company's overtime factors and the hours of tariff 1's unit for each
// employee (data::unitHoursOfEmployee), the processing run's own rule
// (payrun::applyOvertimeTariffs).
void calculateOvertimeTariffs(store::Table &sheets, double normalFactor, double sundayFactor, const Step &step = {});

// "Ure vanaf Week<n>": the day hours `Ma` .. `So` of the weekly clock table
// (key `No`) copied into week `week`'s seven day fields of every pay sheet
// whose employee has a row there; the week's totals stay as they are.
// Returns how many pay sheets were changed.
int copyClockWeek(store::Table &sheets, store::Table &clockWeek, int week);

// The question of a week's clock import.
QString clockWeekQuestion(int week);

// "Pos aangepaste tariewe na personeelêer": each pay sheet's `Tarief1` and
// `Hoev1` become its employee's `Uurtarief` and `Werksure`, in one
// transaction; a pay sheet without employee record is passed over. The
// pay sheets themselves do not change. Returns the employees written.
int copyTariffsToEmployees(store::Table &sheets, store::Table &staff, const Step &step = {});

}  // namespace kv::paysheet
