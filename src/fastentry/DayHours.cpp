/*
 * Shares out the hours worked on one day between normal time and the two overtime rates.
 * findSetupDay reads the day's row from the setup table, and splitDayHours works from that result,
 * the day code and the hours alone. Nothing is kept between calls, so each share is asked for
 * separately and must be given the same day and hours.
 */
#include "fastentry/DayHours.h"

#include "platform/store/DataSetGuards.h"

#include <algorithm>

namespace kv::fastentry {

namespace {

bool isSunday(const QString &code)
{
    // A code too short for these positions gives a shorter text from mid, so it compares unequal
    // and counts as no Sunday.
    return code.mid(1, 2) == QLatin1String("Su");
}

bool isWeekend(const QString &code)
{
    return code.mid(1, 1) == QLatin1String("S");
}

double normalPart(double h, double n)
{
    return std::min(h, n);
}

double overtimePart(double h, double n)
{
    return std::max(h - n, 0.0);
}

// An unworked holiday pays its normal hours; hours worked on it are rate-2
// time and take the place of the normal hours.
double holidayNormal(double h, double n)
{
    if (h == 0)
        return n;
    // With 8 normal hours, 3 hours worked leave 5 and 8 or more leave 0.
    return h >= n ? 0 : n - h;
}

}  // namespace

double splitDayHours(DayHours function, const QString &code, const SetupDay &day, double hours)
{
    if (!day.found)
        return 0;
    const double n = day.normalHours;
    const double h = hours;
    const bool sunday = isSunday(code);
    const bool weekend = isWeekend(code);
    switch (function) {
    case DayHours::Norm:
        // On a plain weekday with 8 normal hours, 10 worked hours give 8 here, 2 from OORTYD1 and
        // 0 from OORTYD2.
        return day.holiday ? holidayNormal(h, n) : normalPart(h, n);
    case DayHours::OORTYD1:
        return day.holiday || sunday ? 0 : overtimePart(h, n);
    case DayHours::OORTYD2:
    case DayHours::OORTYD21:
        return day.holiday || sunday ? h : 0;
    case DayHours::Norm1:
        // Unlike Norm, a holiday gives nothing here, even when nobody worked on it.
        return weekend || day.holiday ? 0 : normalPart(h, n);
    case DayHours::OORTYD11:
        return weekend || day.holiday ? 0 : overtimePart(h, n);
    }
    return 0;
}

SetupDay findSetupDay(store::DataSet &setupDays, const QString &code)
{
    store::ControlsOff off(setupDays);
    SetupDay day;
    for (setupDays.First(); !setupDays.Eof(); setupDays.Next()) {
        if (setupDays.FieldByName(QStringLiteral("Day")).AsString() != code)
            continue;
        day.found = true;
        day.normalHours = setupDays.FieldByName(QStringLiteral("Nhrs")).AsFloat();
        day.holiday = setupDays.FieldByName(QStringLiteral("Holiday")).AsBoolean();
        // The break skips the loop's own Next, so this call makes the step past the match.
        setupDays.Next();
        break;
    }
    return day;
}

}  // namespace kv::fastentry
