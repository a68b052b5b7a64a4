#pragma once
// The dates of pay periods by the company's pay frequency (FIRMA
// `BetaalPeriode`, exact, case-sensitive text). A monthly period follows the
// calendar months; every other frequency lasts a fixed number of days:
// "Weekliks" 7, "Twee Weekliks" 14, "Drie Weekliks" 21, "Vier Weekliks" 28,
// "Jaarliks" 365, "Daagliks" 1.
//
// The one rule for the period that follows another: posting, the pay-period
// calendar and the pay sheet's calendar actions all take their dates from
// here.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::data {

// Whether the text is one of the seven pay frequencies.
bool isPayFrequency(const QString &payFrequency);
// The frequency texts, longest period first.
const QStringList &payFrequencies();

// Months per period, for scaling a monthly amount (the UIF ceiling) to a
// period: 12, 1, 12/13, 9/13, 6/13, 3/13 and 3/91 (12/364) from "Jaarliks"
// to "Daagliks"; 0 for any other text.
double monthsPerPeriod(const QString &payFrequency);

struct PeriodDates {
    QDate begin;
    QDate end;
    friend bool operator==(const PeriodDates &, const PeriodDates &) = default;
};

// The period after one ending on `lastEnd`: it begins the next day. A
// monthly one ends a calendar month after `lastEnd`: on the last day of the
// month when `lastEnd` is the last day of its month, else on the same day of
// the month (the month's last day when it is shorter). Any other frequency
// adds its days to `lastEnd`; an unknown one adds none, so the period ends
// on `lastEnd` itself.
PeriodDates nextPeriodDates(const QDate &lastEnd, const QString &payFrequency);

// The period that begins on `begin`: the one that follows a period ending
// the day before.
PeriodDates periodStartingOn(const QDate &begin, const QString &payFrequency);

// The period that ends on `end`: it begins the day after the end of the
// period one before. A monthly one begins the day after the same day of the
// month before (the last day of the month before when `end` is the last day
// of its month or that month is shorter).
PeriodDates periodEndingOn(const QDate &end, const QString &payFrequency);

}  // namespace kv::data
