#include "data/PeriodDates.h"

#include <array>
#include <optional>
#include <utility>

namespace kv::data {

namespace {

const QString kMonthly = QStringLiteral("Maandeliks");

// The pay frequencies the company can choose, longest first (the order the
// setup lists them in), with their days; the monthly one follows the
// calendar instead.
constexpr std::array<std::pair<const char *, int>, 7> kFrequencies{{
    {"Jaarliks", 365},
    {"Maandeliks", 0},
    {"Vier Weekliks", 28},
    {"Drie Weekliks", 21},
    {"Twee Weekliks", 14},
    {"Weekliks", 7},
    {"Daagliks", 1},
}};

// Days of a period of fixed length; none for the monthly and unknown ones.
std::optional<int> fixedDays(const QString &payFrequency)
{
    for (const auto &[text, days] : kFrequencies)
        if (days > 0 && payFrequency == QLatin1String(text))
            return days;
    return std::nullopt;
}

bool isMonthEnd(const QDate &day)
{
    return day.day() == day.daysInMonth();
}

// The same place in the month `months` away: a month's last day stays the
// last day; another day keeps its number, or the last day of a shorter month.
QDate monthsAway(const QDate &day, int months)
{
    const QDate moved = day.addMonths(months);  // keeps the day, clamped to the month's length
    return isMonthEnd(day) ? QDate(moved.year(), moved.month(), moved.daysInMonth()) : moved;
}

}  // namespace

bool isPayFrequency(const QString &payFrequency)
{
    return payFrequency == kMonthly || fixedDays(payFrequency).has_value();
}

double monthsPerPeriod(const QString &payFrequency)
{
    static const std::pair<const char *, double> kMonths[] = {
        {"Jaarliks", 12.0},          {"Maandeliks", 1.0},    {"Vier Weekliks", 12.0 / 13}, {"Drie Weekliks", 9.0 / 13},
        {"Twee Weekliks", 6.0 / 13}, {"Weekliks", 3.0 / 13}, {"Daagliks", 3.0 / 91},
    };
    for (const auto &[text, months] : kMonths)
        if (payFrequency == QLatin1String(text))
            return months;
    return 0;
}

const QStringList &payFrequencies()
{
    static const QStringList names = [] {
        QStringList out;
        for (const auto &entry : kFrequencies)
            out << QString::fromLatin1(entry.first);
        return out;
    }();
    return names;
}

PeriodDates nextPeriodDates(const QDate &lastEnd, const QString &payFrequency)
{
    const QDate begin = lastEnd.addDays(1);
    if (payFrequency == kMonthly)
        return {begin, monthsAway(lastEnd, 1)};
    return {begin, lastEnd.addDays(fixedDays(payFrequency).value_or(0))};
}

PeriodDates periodStartingOn(const QDate &begin, const QString &payFrequency)
{
    return nextPeriodDates(begin.addDays(-1), payFrequency);
}

PeriodDates periodEndingOn(const QDate &end, const QString &payFrequency)
{
    if (payFrequency == kMonthly)
        return {monthsAway(end, -1).addDays(1), end};
    return {end.addDays(1 - fixedDays(payFrequency).value_or(0)), end};
}

}  // namespace kv::data
