#include "data/PeriodDates.h"

#include <array>
#include <utility>

namespace kv::data {

namespace {

// The pay frequencies the company can choose, longest first (the order the
// setup lists them in), with their days.
constexpr std::array<std::pair<const char *, int>, 7> kFrequencies{{
    {"Jaarliks", 365},
    {"Maandeliks", 30},
    {"Vier Weekliks", 28},
    {"Drie Weekliks", 21},
    {"Twee Weekliks", 14},
    {"Weekliks", 7},
    {"Daagliks", 1},
}};

}  // namespace

int periodLengthDays(const QString &payFrequency)
{
    for (const auto &[text, days] : kFrequencies)
        if (payFrequency == QLatin1String(text))
            return days;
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
    return {lastEnd.addDays(1), lastEnd.addDays(periodLengthDays(payFrequency))};
}

}  // namespace kv::data
