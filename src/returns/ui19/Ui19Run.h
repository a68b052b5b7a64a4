#pragma once
// The UI19 runs on the open payroll's tables: the month's declaration of a
// range of employees, and the work schedule over every month of the
// month-to-period table. Each run works out, per employee and month, the
// gross, the UIF remuneration, the deduction, the hours and the employment
// span from the payment history, the posted pay sheets and the employment
// history; it rewrites the schedule (`UI19_schedule`), the employees'
// declaration fields and the company's month totals in one transaction.
//
// The run overwrites the fields the UIF declaration file is built from, so
// it clears the declaration mark: the file builders then refuse until the
// UIF processing runs again for their month.

#include "data/TimeWork.h"
#include "returns/ui19/Ui19Rules.h"

#include <functional>

namespace kv::returns {

// One schedule row as the run wrote it, with the employee's dates as the
// employee record now holds them.
struct ScheduleLine {
    int employee = 0;
    int year = 0;
    QString month;
    double remuneration = 0;
    double hours = 0;
    bool contributor = false;
    QString reasonCode;
    QDate employed, dismissed;
};

struct Ui19Result {
    // False: a month row names no period; nothing was changed.
    bool periodsValid = true;
    int year = 0;        // the last month's
    QString month;       // the last month's text
    double ceiling = 0;  // `Plafon` of account 12
    std::vector<ScheduleLine> lines;
};

// Called after each employee: employees done of the month, employees of
// the range, months done, months.
using Ui19Progress = std::function<void(int, int, int, int)>;

// The chosen month: every month row of that text (both bounds must be
// periods). A month no row carries changes nothing but the schedule,
// which is emptied.
Ui19Result calculateUi19Month(const QString &month, const EmployeeRange &range, bool multiMonth,
                              const Ui19Progress &progress = {});
// Every month row; a row without bounds takes the payroll's last period.
Ui19Result calculateWorkSchedule(const EmployeeRange &range, bool multiMonth, const Ui19Progress &progress = {});

// The hours in a quantity of the basic wage's slot of the open payroll:
// RESET.INI [RESET] DEELTAL (default 9), checked when read, where time work
// is paid by the day or period; 1 where it is paid by the hour, and for a
// salary's quantity 1 the period's normal hours ([OverTimeCalc]
// NormalHoursPerPeriod).
data::QuantityHours readUi19QuantityHours();

// The warnings of a month row naming no period.
QString monthPeriodsWarning();
QString schedulePeriodsWarning();

}  // namespace kv::returns
