#pragma once
// The dates of the pay period that follows a calendar's last period. A period
// lasts a fixed number of whole days by the company's pay frequency, so a
// monthly calendar drifts away from month ends (31 January is followed by
// 1 February to 2 March).

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::data {

// Days of a period by the exact text of FIRMA `BetaalPeriode`: "Weekliks" 7,
// "Twee Weekliks" 14, "Drie Weekliks" 21, "Vier Weekliks" 28, "Maandeliks"
// 30, "Jaarliks" 365, "Daagliks" 1; any other text 0.
int periodLengthDays(const QString &payFrequency);
// The frequency texts, longest period first.
const QStringList &payFrequencies();

struct PeriodDates {
    QDate begin;
    QDate end;
};

// The period after one ending on `lastEnd`: it begins the next day and ends
// `periodLengthDays` days after `lastEnd` (on `lastEnd` itself for an
// unknown frequency).
PeriodDates nextPeriodDates(const QDate &lastEnd, const QString &payFrequency);

}  // namespace kv::data
