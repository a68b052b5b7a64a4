#pragma once
// The clock form's rules without tables or dialogs: the split of a register
// day into normal, overtime and holiday hours, the pay-sheet quantities
// summed from the register, the full hours before overtime, the day codes
// and the normal hours of the pay-period day table, the status windows, the
// double clockings, the filing of punches into a day's ten IN/OUT pairs, the
// days of the weekly print and the names of the clock-times PDFs.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

namespace kv::attendance {

// ---- working and overtime hours of one register day -----------------------

// The settings of the day split, converted before the first row is touched.
struct DaySplitSettings {
    double lunchMinutes = 60;      // 0 when the employees clock out for lunch
    double minimumHours = 5;       // lunch is deducted only above this
    double allowanceMinutes = 30;  // a stay beyond the normal hours up to this is no overtime
};

struct DayFigures {
    double WHrs = 0;  // normal hours worked
    double OT1 = 0;   // overtime
    double OT2 = 0;   // hours worked on a holiday
    double HHrs = 0;  // normal hours of a holiday not worked
};

// One day from its clocked hours `ure`, its normal hours `nhrs` and its
// holiday flag. Every test is strict: the lunch threshold and the allowance
// ask for more, the holiday shortfall for less.
DayFigures splitDayHours(const DaySplitSettings &settings, double ure, double nhrs, bool holiday);

// ---- pay-sheet quantities from the register --------------------------------

// What one register row gives the pay sheet.
struct RegisterDay {
    double WHrs = 0, OT1 = 0, OT2 = 0, HHrs = 0, NHrs = 0;
    double total() const { return WHrs + OT1 + OT2 + HHrs; }
};

// The period's sums of one pay sheet. With the separation, holiday time on a
// day with normal hours goes to the holiday slot (counted twice there).
struct SheetSums {
    long double N = 0, O1 = 0, O2 = 0, H = 0, HO = 0;
    void add(const RegisterDay &day, bool separate);
    double hoev1() const { return double(N + H); }
    double hoev2() const { return double(O1); }
    double hoev3() const { return double(O2); }
    double holidaySlot() const { return double(2 * HO + H); }
    double ureGewerk() const { return double(N + O1 + O2 + H + HO); }
};

// The pay-sheet day field that a register day code fills: weeks 1 to 5 their
// own field, week 6 the week-1 field of its weekday; empty for any other text.
QString dayField(const QString &dagno);

// ---- full hours before overtime ---------------------------------------------

struct SlotHours {
    double normal = 0;    // Hoev1
    double overtime = 0;  // Hoev2
};

// Normal hours filled up to `full` out of the overtime, the excess moved to
// overtime; the sum stays.
SlotHours fullHoursSplit(SlotHours hours, double full);
// The first pass takes a pay sheet with overtime and normal hours short of
// the full hours; the second every pay sheet with hours.
bool firstPassTakes(SlotHours hours, double full);
bool secondPassTakes(SlotHours hours);

// ---- day codes and the pay-period day table --------------------------------

// The Monday on or before `date`.
QDate firstMonday(const QDate &date);
// "M", "T", "W", "Th", "F", "S", "Su" for Monday (0) to Sunday (6).
QString weekdayLetters(int weekday);
// "1M" ... "6Su": the code of the day `offset` days after the first Monday.
QString dayCode(int offset);
// 0 (Monday) to 6 (Sunday) of a day code, -1 for text that is none.
int weekdayOfCode(const QString &code);
// A Monday to Friday code ("1M", "2th"): its last one or two letters.
bool isWorkdayCode(const QString &code);
// "Sunday" ... "Saterday", as the register spells them.
QString registerWeekdayName(const QDate &date);

// A working day's normal hours from the normal starting and closing times,
// rounded to one decimal; less the break when the employees clock out for it.
double workdayNormalHours(const QTime &start, const QTime &close, bool clockOutForLunch, double lunchMinutes);

// The normal hours of a period from its days' normal hours: the break is
// taken off each day above `minimumHours` unless the employees clock out for it.
struct PeriodDay {
    QDate date;
    double nhrs = 0;
};
double periodNormalHours(const std::vector<PeriodDay> &days, const QDate &first, const QDate &last,
                         bool clockOutForLunch, double lunchMinutes, double minimumHours);

// ---- punch statuses -----------------------------------------------------------

struct TimeWindow {
    QTime from, to;
    bool contains(const QTime &t) const { return from <= t && t <= to; }
};
struct TimeSlots {
    TimeWindow in1, in2, out1, out2;
};

// A time of day to the whole second, as the clock form compares them.
QTime wholeSecond(const QTime &t);
// The status the windows give a punch at `t`: the OUT windows are tested
// last and win; a punch in no window keeps `current`.
QString statusBySlots(const TimeSlots &windows, const QTime &t, const QString &current);
// "IN" and "OUT" swapped, every other code kept.
QString swappedStatus(const QString &status);

// ---- double clockings -------------------------------------------------------------

struct PunchKey {
    QString clock;  // compared on its first 20 characters
    QDateTime at;   // date and time to the whole second
};
// The positions (in the order given) of the punches to delete: a punch less
// than `minutes` after its reference of the same clock number goes, and the
// punch after it becomes the reference unchecked. The minutes between are
// those of the calendar days and times (msecsBetween).
std::vector<int> doubleClockings(const std::vector<PunchKey> &punches, double minutes);

// ---- one register day's ten IN/OUT pairs ----------------------------------------

// Ten IN/OUT pairs of one register day. A slot holds no value or a time
// (00:00:00 is a time, not an empty slot): a time of day in the clock
// form's register, the full date and time in the second clock form's.
template <typename Time>
struct Pairs {
    std::array<std::optional<Time>, 10> in, out;
    bool operator==(const Pairs &) const = default;
};
using Slot = std::optional<QTime>;
using DaySlots = Pairs<QTime>;

// The closing time written into the day before a shift that ran past midnight.
QTime carryOverClosingTime();
// IN: the first pair with both ends empty. False when none is free.
template <typename Time>
bool fileIn(Pairs<Time> &day, const Time &t)
{
    for (size_t k = 0; k < day.in.size(); ++k)
        if (!day.in[k] && !day.out[k]) {
            day.in[k] = t;
            return true;
        }
    return false;
}
// OUT: the first empty OUT, whatever its IN holds. False when none is free.
template <typename Time>
bool fileOut(Pairs<Time> &day, const Time &t)
{
    for (auto &slot : day.out)
        if (!slot) {
            slot = t;
            return true;
        }
    return false;
}
// Closes the first open pair (IN set, OUT empty) of the day before; true when
// there was one, and the day after then opens at 00:00:00.
bool closeOpenPair(DaySlots &previousDay);
// A repeated time in the next slot is cleared, from the last slot down;
// equal runs keep their first entry and nothing moves up.
void clearRepeatedTimes(DaySlots &day);
// Milliseconds from `a` to `b`: times of day as they stand, full dates and
// times by their calendar days (no time zone or daylight saving between).
qint64 msecsBetween(const QTime &a, const QTime &b);
qint64 msecsBetween(const QDateTime &a, const QDateTime &b);
// The clocked hours of the pairs with both ends set; an OUT before its IN
// counts negative.
template <typename Time>
double clockedHours(const Pairs<Time> &day)
{
    long double hours = 0;
    for (size_t k = 0; k < day.in.size(); ++k)
        if (day.in[k] && day.out[k])
            hours += static_cast<long double>(msecsBetween(*day.in[k], *day.out[k])) / 3600000;
    return double(hours);
}

// ---- shifts too long for a day's work ------------------------------------------------

// A shift longer than this is taken for a forgotten punch (an OUT and the
// next day's IN missed, which the carry-over past midnight joins into one
// shift), not for a day's work: the longest working day the law allows is 12
// hours (9 ordinary hours and 3 of overtime, or a 12-hour day of a
// compressed week), and with its meal interval it stays within 14.
inline constexpr double kLongestShiftHours = 14;

struct LongShift {
    QDate first;  // the day the shift began
    QDate last;   // the day it ended
    double hours = 0;
    bool operator==(const LongShift &) const = default;
};
// The shifts of an employee's register days (in date order, `dates` beside
// `days`) longer than kLongestShiftHours, each pair with both ends counted
// as the register counts it. In the clock form's register a pair closed at
// the carry-over time and the next day's pair that opens at midnight are
// one shift; in the second form's a pair's OUT holds its own date.
std::vector<LongShift> longShifts(const std::vector<QDate> &dates, const std::vector<DaySlots> &days);
std::vector<LongShift> longShifts(const std::vector<QDate> &dates, const std::vector<Pairs<QDateTime>> &days);

// ---- weekly print -----------------------------------------------------------------

// "Mon" ... "Sun" for 0 to 6.
QString dayHeading(int weekday);
// The pay-sheet day (week 1 to 5, weekday 0 to 6) shown at position 0 to 6
// of week `week` when the period starts on weekday `startWeekday`. A day
// after Sunday of week 5 shows week 5's value of that weekday (the print
// reads no field beyond "5Su").
struct WeekDay {
    int week;
    int weekday;
};
WeekDay printedDay(int week, int startWeekday, int position);

// ---- file names of the clock-times PDFs ---------------------------------------------

// The text without ! " # $ % & ' ( ) * , . / : ; @ [ ] ^ _ |.
QString RemoveCharsInSet(const QString &text);
// "Clk_" start "_" end ending, the dates as short date text stripped.
QString clockPdfName(const QString &startText, const QString &endText, const QString &ending);

}  // namespace kv::attendance
