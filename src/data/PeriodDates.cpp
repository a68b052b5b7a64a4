#include "data/PeriodDates.h"

#include <array>
#include <utility>

namespace kv::data {

int periodLengthDays(const QString &payFrequency)
{
    static const std::array<std::pair<const char *, int>, 7> lengths{{
        {"Weekliks", 7},
        {"Twee Weekliks", 14},
        {"Drie Weekliks", 21},
        {"Vier Weekliks", 28},
        {"Maandeliks", 30},
        {"Jaarliks", 365},
        {"Daagliks", 1},
    }};
    for (const auto &[text, days] : lengths)
        if (payFrequency == QLatin1String(text))
            return days;
    return 0;
}

PeriodDates nextPeriodDates(const QDate &lastEnd, const QString &payFrequency)
{
    return {lastEnd.addDays(1), lastEnd.addDays(periodLengthDays(payFrequency))};
}

}  // namespace kv::data
