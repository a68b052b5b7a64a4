#pragma once
// The hours form's rules, without a dialog: the week setup (`UreOpstel`,
// seven rows, Monday first), Reset and Process of the hours table (`Ure`),
// and the posting of its week into the pay sheets (`BSTAAT`) and the leave
// file (`LEAVE`).
//
// Process splits each day by its own setup row (the first matching line wins):
//   holiday                 all its hours to `O2`, however few
//   hours <= normal         all its hours to `N`
//   hours >  normal         normal to `N`, the rest to `O1`
// `ASV` = the week's normal total (all seven days, holidays included) less
// `N`, and 0 when that is below 0. Empty hours count as 0; nothing is rounded.
//
// Each command runs in one transaction: a failure (a setup of other than
// seven rows included, checked before anything is written) leaves the hours
// table, the pay sheets and the leave file as they were. The commands work
// on the rows the cursors they are given show (a pay-sheet cursor's filter
// and range hold), but read them, and write the hours table and the leave
// file, through statements of their own with the fields they need, stored
// as a post of the cursor stores them; the cursors then show the rows as
// they now stand. A pay sheet is written through its cursor, by edit and
// post, so that the pay sheet's own rules run on it.

#include <QDate>
#include <QString>

#include <array>

namespace kv::store {
class Table;
}

namespace kv::attendance::hours {

struct SetupDay {
    double normal = 0;
    bool holiday = false;
};
using WeekSetup = std::array<SetupDay, 7>;
using WeekHours = std::array<double, 7>;

struct WeekSplit {
    double normal = 0;    // N
    double overtime = 0;  // O1
    double holiday = 0;   // O2
    double absent = 0;    // ASV
};

WeekSplit splitWeek(const WeekHours &hours, const WeekSetup &setup);

// The setup table's seven rows in stored order; raises, naming the table and
// the count, when it holds more or fewer.
WeekSetup readWeekSetup(store::Table &setup);

// Empties the hours table and gives every pay sheet the table presents a row
// with its number, name and the setup's normal hours of each weekday.
void resetHours(store::Table &hours, store::Table &setup, store::Table &sheets);
// Writes `N`, `O1`, `O2` and `ASV` of every hours row.
void processHours(store::Table &hours, store::Table &setup);

// ---- posting

enum class PostKind {
    ReplaceSlots,  // "Post - Reset": Hoev1..3 = N, O1, O2
    AddSlots,      // "Post - Add": Hoev1..3 += N, O1, O2
    WeekDays,      // week buttons: <week>M .. <week>Su = Ma .. So
};

struct HoursPost {
    PostKind kind = PostKind::ReplaceSlots;
    int week = 1;         // 1 to 5, for WeekDays
    int hoursPerDay = 8;  // from hoursPerDayProblem
    QDate begin;          // the company's BPerDatum
    QDate end;            // the company's EPerDatum
    bool withLeave = true;
};

// The answer to "Gemiddelde ure per dag" as hours per day: empty when it is
// a whole number of 1 or more (stored in `hoursPerDay`), else the message
// that refuses it.
QString hoursPerDayProblem(const QString &answer, int &hoursPerDay);

// The length of the leave file's reason.
inline constexpr int kReasonLength = 50;

// True when the leave file already holds a row that this post would append
// (same employee, period dates, the five kinds in days and reason).
bool leaveAlreadyPosted(store::Table &hours, store::Table &leave, const HoursPost &post);

// Posts every hours row, in the order `hours` shows them, into the pay
// sheet of its number (the first that `sheets` shows with it; a row
// without one writes no pay sheet, and neither does an hours row without
// a number) and, with `withLeave`, appends a leave row in days for every
// row whose ASV + BV + OV + MV + SV is not 0. A pay sheet whose fields
// would stay as they are is not put into edit; one that the pay sheet's
// rules refuse silently keeps its values.
void postHours(store::Table &hours, store::Table &sheets, store::Table &leave, const HoursPost &post);

}  // namespace kv::attendance::hours
