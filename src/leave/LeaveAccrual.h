#pragma once
// Leave earned by the hours worked in a posted period: one leave row per
// posted pay sheet (`Bstaat1`) of the period and the employee range, its
// `Inkrement` the hours worked (`UreGewerk`) over N, in hours of leave, or
// over N and the hours of a day, in days; dated by the period's calendar
// dates, without a reason. No dialog.

#include <QString>

#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::leave {

struct AccrualChoice {
    int period = 0;
    int firstEmployee = 0;
    int lastEmployee = 0;
    double hoursWorkedPerLeaveHour = 17;  // N, above 0
    std::optional<double> hoursPerDay;    // given: the leave in days (0 counts as 1)
};

// The period number at the start of a period-list item "7 - 2024/03/01 | ...":
// its first three characters when they are a whole number, else its first
// two, else its first one; 0 when none is.
int periodOfItem(const QString &item);

// The leave rows the accrual would write again: rows of the range's
// employees over exactly the period's dates with no reason and no leave
// taken.
int accruedRowsAlready(data::TFormdata &module, const AccrualChoice &choice);

// Writes the rows in one transaction; returns how many. Throws when the
// period is not in the calendar or N is not above 0, before writing.
int accrueLeave(data::TFormdata &module, const AccrualChoice &choice);

}  // namespace kv::leave
