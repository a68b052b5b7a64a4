/*
 * Splits the daily hours of a pay sheet into normal and overtime hours and works out lunch time,
 * attendance days and daily-rate tariffs. `DayTable::read` collects the day rows and the week sums
 * in one pass, and `week` then hands out the seven rows that a split needs beside the hours from
 * `RegisterFields`. Three of the splits share `addDays`, which judges day by day, while
 * `weeklySplit` weighs the week as a whole. The split functions work on plain values and return
 * their result, so writing it to the pay sheet is left to the caller.
 */
#include "fastentry/WeekRegister.h"

#include "platform/rtl/Rounding.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"

namespace kv::fastentry {

namespace {

// Indexed by day number, Monday at 0. These codes form both the field names and the day-table
// keys, so a change here breaks both look-ups.
const std::array<const char *, kWeekDays> kDayCodes{"M", "T", "W", "Th", "F", "S", "Su"};
// Indexed by the value of `WeekPart`, so the two orders must stay the same.
const std::array<const char *, 4> kWeekParts{"tot", "N", "O1", "O2"};

// Running sums in extended precision; `stored` narrows them to double once, at the end, instead of
// after every day.
struct LongSplit {
    long double total = 0;
    long double normal = 0;
    long double overtime1 = 0;
    long double overtime2 = 0;

    WeekSplit stored() const
    {
        return {double(total), double(normal), double(overtime1), double(overtime2)};
    }
};

// Adds each counted day's split by the three rules onto `sums`, Monday first.
void addDays(LongSplit &sums, const WeekDays &days, const WeekHours &hours, DayHours normal, DayHours first,
             DayHours second, bool withSaturday)
{
    for (int d = 0; d < kWeekDays; ++d) {
        // The skip comes before any adding, so a Saturday left out is missing from the total as
        // well as from the three parts.
        if (d == kSaturday && !withSaturday)
            continue;
        const QString &key = days.keys[size_t(d)];
        const SetupDay &row = days.rows[size_t(d)];
        const double h = hours[size_t(d)];
        // The total takes the hours whatever the rules make of them. A day without a table row
        // therefore counts here while its parts come to nothing.
        sums.total += h;
        sums.normal += splitDayHours(normal, key, row, h);
        sums.overtime1 += splitDayHours(first, key, row, h);
        sums.overtime2 += splitDayHours(second, key, row, h);
    }
}

}  // namespace

QString dayKey(int week, int day)
{
    return QString::number(week) + QLatin1String(kDayCodes[size_t(day)]);
}

QString weekField(int week, WeekPart part)
{
    return QStringLiteral("W%1").arg(week) + QLatin1String(kWeekParts[size_t(part)]);
}

QStringList weekRegisterFields(int week)
{
    QStringList fields;
    for (int d = 0; d < kWeekDays; ++d)
        fields << dayKey(week, d);
    for (WeekPart part : {WeekPart::Total, WeekPart::Normal, WeekPart::Overtime1, WeekPart::Overtime2})
        fields << weekField(week, part);
    return fields;
}

// ---------------------------------------------------------------- the day table

DayTable DayTable::read(store::DataSet &days)
{
    DayTable table;
    // A closed or empty table yields no rows, week sums of 0 and null dates, so callers need no
    // separate check.
    if (!days.Active() || days.IsEmpty())
        return table;
    store::ControlsOff off(days);
    const store::Bookmark here = days.GetBookmark();
    store::Field &key = days.FieldByName(QStringLiteral("Day"));
    store::Field &normal = days.FieldByName(QStringLiteral("Nhrs"));
    store::Field &holiday = days.FieldByName(QStringLiteral("Holiday"));
    store::Field &date = days.FieldByName(QStringLiteral("Date"));
    bool first = true;
    for (days.First(); !days.Eof(); days.Next()) {
        const QString text = key.AsString();
        const SetupDay row{true, normal.AsFloat(), holiday.AsBoolean()};
        // `insert` would replace an earlier row of the same key, so the test is what keeps the
        // first one.
        if (!table.m_first.contains(text))
            table.m_first.insert(text, row);
        // Key "3Th" gives week 3. A first character that is no digit gives -1, and the range test
        // keeps that, 0 and weeks above 6 out of the arrays.
        const int week = text.isEmpty() ? 0 : text.at(0).digitValue();
        if (week >= 1 && week <= kSplitWeeks) {
            table.m_normal[size_t(week)] += row.normalHours;
            if (row.holiday)
                table.m_holiday[size_t(week)] += row.normalHours;
        }
        // First and last go by row order, not by the earliest and latest date.
        if (first)
            table.m_firstDate = date.AsDate();
        table.m_lastDate = date.AsDate();
        first = false;
    }
    if (days.BookmarkValid(here))
        days.GotoBookmark(here);
    return table;
}

SetupDay DayTable::find(const QString &key) const
{
    // An unknown key gives a default-constructed `SetupDay`.
    return m_first.value(key);
}

WeekDays DayTable::week(int keyWeek) const
{
    WeekDays days;
    for (int d = 0; d < kWeekDays; ++d) {
        days.keys[size_t(d)] = dayKey(keyWeek, d);
        days.rows[size_t(d)] = find(days.keys[size_t(d)]);
    }
    return days;
}

long double DayTable::normalHours(int week) const
{
    // A week outside 1 to 6 answers 0 instead of reading past the array; element 0 stays unused.
    return week >= 1 && week <= kSplitWeeks ? m_normal[size_t(week)] : 0;
}

long double DayTable::holidayHours(int week) const
{
    return week >= 1 && week <= kSplitWeeks ? m_holiday[size_t(week)] : 0;
}

int specialKeyWeek(int week)
{
    return week <= kSplitWeeks ? week : 5;
}

// ---------------------------------------------------------------- the splits

WeekSplit dailySplit(const WeekDays &days, const WeekHours &hours)
{
    LongSplit sums;
    addDays(sums, days, hours, DayHours::Norm, DayHours::OORTYD1, DayHours::OORTYD2, true);
    return sums.stored();
}

WeekSplit weeklySplit(const WeekDays &days, long double weekNormal, long double weekHoliday, const WeekHours &hours)
{
    long double total = 0, sundaysAndHolidays = 0;
    for (int d = 0; d < kWeekDays; ++d) {
        total += hours[size_t(d)];
        sundaysAndHolidays +=
            splitDayHours(DayHours::OORTYD2, days.keys[size_t(d)], days.rows[size_t(d)], hours[size_t(d)]);
    }
    WeekSplit split;
    split.total = double(total);
    split.overtime2 = double(sundaysAndHolidays);
    // The countable hours, from the total and the rate-2 hours as stored.
    const long double countable = static_cast<long double>(split.total) + weekHoliday - split.overtime2;
    split.normal = double(countable <= weekNormal ? countable : weekNormal);
    split.overtime1 = double(countable > weekNormal ? countable - weekNormal : 0);
    return split;
}

WeekSplit specialSplit(const WeekDays &days, const WeekHours &hours)
{
    LongSplit sums;
    addDays(sums, days, hours, DayHours::Norm1, DayHours::OORTYD11, DayHours::OORTYD21, false);
    return sums.stored();
}

WeekSplit addSpecialWeek(const WeekDays &days, const WeekSplit &before, const WeekHours &hours)
{
    // The sums start from the earlier totals, not from zero, so repeating the call on its own
    // result adds the week's hours again.
    LongSplit sums{before.total, before.normal, before.overtime1, before.overtime2};
    addDays(sums, days, hours, DayHours::Norm1, DayHours::OORTYD11, DayHours::OORTYD21, true);
    return sums.stored();
}

long double weekLunchHours(const WeekHours &hours, double minutesPerDay)
{
    int days = 0;
    for (double h : hours)
        if (h >= 5)
            ++days;
    // Five such days at 30 minutes give 5 x 30 / 60 = 2.5 hours.
    return static_cast<long double>(days) * minutesPerDay / 60;
}

int qualifyingDays(const WeekHours &hours)
{
    for (int d = 0; d < 5; ++d)
        if (!(hours[size_t(d)] > 6))
            return 0;
    return hours[kSaturday] >= 6 ? 6 : 5;
}

DailyRateTariffs dailyRateTariffs(double totalDailyRate, double ration)
{
    const rtl::Currency total = rtl::ToCurrency(totalDailyRate);
    const rtl::Currency basic = total - rtl::ToCurrency(ration);
    const long double basicRate = basic.toDouble();
    // Rounding waits for the finished product. A total of 110 and a ration of 10 give basic 100,
    // Saturday 165, normal overtime 16.6667 and special overtime 22.2222; rounding 100 / 9 to
    // 11.1111 first would have made the normal overtime 16.66665 before its own rounding.
    const auto toFour = [](long double value) { return rtl::ToCurrency(double(value)).toDouble(); };
    DailyRateTariffs tariffs;
    tariffs.basic = basic.toDouble();
    tariffs.saturday = toFour(static_cast<long double>(total.toDouble()) * 1.5L);
    tariffs.normalOvertime = toFour(basicRate / 9 * 1.5L);
    tariffs.specialOvertime = toFour(basicRate / 9 * 2);
    return tariffs;
}

// ---------------------------------------------------------------- the fields

RegisterFields::RegisterFields(store::DataSet &sheets)
{
    // All 88 fields are looked up here, so a walk over many pay sheets does no search by name. The
    // pointers are not owned, and the data set's fields must outlive this object.
    for (int w = 1; w <= kRegisterWeeks; ++w) {
        for (int d = 0; d < kWeekDays; ++d)
            m_days[size_t(w - 1)][size_t(d)] = &sheets.FieldByName(dayKey(w, d));
        for (int p = 0; p < 4; ++p)
            m_weeks[size_t(w - 1)][size_t(p)] = &sheets.FieldByName(weekField(w, WeekPart(p)));
    }
}

WeekHours RegisterFields::hours(int week) const
{
    WeekHours out{};
    for (int d = 0; d < kWeekDays; ++d)
        out[size_t(d)] = day(week, d).AsFloat();
    return out;
}

double RegisterFields::value(int week, WeekPart part) const
{
    // `this->` is needed because the parameter `week` hides the method of that name.
    return this->week(week, part).AsFloat();
}

}  // namespace kv::fastentry
