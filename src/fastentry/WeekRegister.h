#pragma once
// The weekly hours register that the pay sheets carry, and the arithmetic of
// its commands, without the form.
//
// A pay sheet holds for each week w from 1 to 8 seven day fields, w followed
// by M, T, W, Th, F, S or Su ("1M" .. "8Su"), and four week fields: the
// total, the normal hours and the overtime at rate 1 and rate 2 ("W1tot",
// "W1N", "W1O1", "W1O2" .. "W8O2"). An empty field counts as 0 hours.
//
// The day table (BSure) names a day by the same key and gives its normal
// hours and holiday flag. `DayTable` reads it once per command and answers
// every look-up the way a scan from the first row would: the first row whose
// key is the same text, letter case counting. A key without a row splits
// into nothing (see DayHours.h).
//
// Every sum is formed in extended precision, Monday to Sunday, and stored as
// a double; nothing is rounded.

#include "fastentry/DayHours.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace kv::store {
class DataSet;
class Field;
}  // namespace kv::store

namespace kv::fastentry {

inline constexpr int kRegisterWeeks = 8;
inline constexpr int kWeekDays = 7;   // Monday .. Sunday
inline constexpr int kSaturday = 5;   // index of Saturday in a week
inline constexpr int kSplitWeeks = 6;  // the weeks the overtime split and the posts take

enum class WeekPart { Total, Normal, Overtime1, Overtime2 };

// "3Th": the day field and day-table key of a day (day 0 is Monday).
QString dayKey(int week, int day);
// "W3tot", "W3N", "W3O1", "W3O2".
QString weekField(int week, WeekPart part);
// The week's seven day fields and then its four week fields.
QStringList weekRegisterFields(int week);

using WeekHours = std::array<double, kWeekDays>;

// The day-table rows of one week's seven keys, Monday first.
struct WeekDays {
    std::array<QString, kWeekDays> keys;
    std::array<SetupDay, kWeekDays> rows;
};

class DayTable {
public:
    DayTable() = default;
    // Every row of `days` in its order, with its controls off; the table is
    // left on the row it stood on.
    static DayTable read(store::DataSet &days);

    // The first row whose key is exactly `key`.
    SetupDay find(const QString &key) const;
    WeekDays week(int keyWeek) const;
    // Of the rows whose key begins with the week's digit (weeks 1 to 6):
    // the sum of the normal hours of all of them, and of the holidays among
    // them. Two rows of one key both count.
    long double normalHours(int week) const;
    long double holidayHours(int week) const;

    QDate firstDate() const { return m_firstDate; }
    QDate lastDate() const { return m_lastDate; }

private:
    QHash<QString, SetupDay> m_first;
    std::array<long double, kSplitWeeks + 1> m_normal{};
    std::array<long double, kSplitWeeks + 1> m_holiday{};
    QDate m_firstDate, m_lastDate;
};

// The day rows that split a week in the special calculation: weeks 1 to 6
// their own, weeks 7 and 8 those of week 5 (the day table holds six weeks).
int specialKeyWeek(int week);

struct WeekSplit {
    double total = 0;
    double normal = 0;
    double overtime1 = 0;
    double overtime2 = 0;
};

// "Overtime daily basis": each day split at its own normal hours (Norm,
// OORTYD1, OORTYD2).
WeekSplit dailySplit(const WeekDays &days, const WeekHours &hours);
// "Overtime after full hours": the Sunday and holiday hours are rate-2
// time; the rest, with the normal hours of the week's holidays, is split
// at the week's normal hours.
WeekSplit weeklySplit(const WeekDays &days, long double weekNormal, long double weekHoliday, const WeekHours &hours);
// The special calculation: Monday to Friday and Sunday (Norm1, OORTYD11,
// OORTYD21); Saturday stays out of every field.
WeekSplit specialSplit(const WeekDays &days, const WeekHours &hours);
// The week-6 addition: all seven days, Saturday in the total, split by the
// special rules and added onto `before`.
WeekSplit addSpecialWeek(const WeekDays &days, const WeekSplit &before, const WeekHours &hours);

// The lunch time of a week: the days of 5 hours or more times the minutes,
// in hours.
long double weekLunchHours(const WeekHours &hours, double minutesPerDay);

// The attendance days of a week: 5 when each of Monday to Friday holds more
// than 6 hours, and 1 more then for a Saturday of 6 hours or more; else 0.
int qualifyingDays(const WeekHours &hours);

// The daily-rate layout's tariffs from the total daily rate and the ration,
// each read as a four-decimal amount: the basic daily rate (their exact
// difference), Saturday (total x 1.5), normal overtime (basic / 9 x 1.5)
// and special overtime (basic / 9 x 2), the last three rounded to four
// decimals, ties to even.
struct DailyRateTariffs {
    double basic = 0;
    double saturday = 0;
    double normalOvertime = 0;
    double specialOvertime = 0;
};
DailyRateTariffs dailyRateTariffs(double totalDailyRate, double ration);

// The register fields of a pay-sheet cursor, found once, read and written
// on its current record.
class RegisterFields {
public:
    explicit RegisterFields(store::DataSet &sheets);
    store::Field &day(int week, int day) const { return *m_days[size_t(week - 1)][size_t(day)]; }
    store::Field &week(int week, WeekPart part) const { return *m_weeks[size_t(week - 1)][size_t(part)]; }
    WeekHours hours(int week) const;
    double value(int week, WeekPart part) const;

private:
    std::array<std::array<store::Field *, kWeekDays>, kRegisterWeeks> m_days{};
    std::array<std::array<store::Field *, 4>, kRegisterWeeks> m_weeks{};
};

}  // namespace kv::fastentry
