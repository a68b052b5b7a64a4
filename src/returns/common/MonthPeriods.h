#pragma once
// The month-to-period table (`Rekon`): which pay periods each month of the
// tax year covers, as the "Periods" tab and the setup's month-to-period
// form keep it. The UI19 runs read the months of their declarations from
// it and the certificate reconciliation the months of its totals; both
// clean it the same way first.

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kv::store {
class Table;
}

namespace kv::returns {

// One row of the month-to-period table (`Rekon`): empty bounds are nullopt.
struct MonthPeriods {
    QString month;
    std::optional<int> start, end;
};

struct PeriodDates {
    QDate begin, end;
};
using PeriodCalendar = QHash<int, PeriodDates>;  // by `Periodenr`

// Cleans the rows in place: a bound naming no period is cleared, a row with
// one bound loses the other, and from the first row whose bounds fall or
// overlap the previous row's (an empty row after the first one included)
// every row loses both bounds. True when a row changed.
bool cleanMonthPeriods(std::vector<MonthPeriods> &rows, const PeriodCalendar &periods);

// The month-to-period table cleaned in place through its cursor (see
// cleanMonthPeriods), in one transaction. True when a row changed.
bool CheckMonthPeriods(store::Table &rekon);

// The period table by `Periodenr`, and the number of its last period (0
// when it is empty).
PeriodCalendar readPeriodCalendar(int *lastPeriod = nullptr);
std::vector<MonthPeriods> readMonthPeriods();

}  // namespace kv::returns
