#pragma once
// How time work (account 1, earning slot 1) is paid, and so what tariff 1
// and a quantity of slot 1 are: an hour's wage and hours, or a day's (a
// period's) wage and days (periods). The employee's tariff `Uurtarief`,
// which becomes tariff 1, is an hourly tariff unless the payroll says
// otherwise.
//
// The clerk says it in the overtime setup ("TimeWork (Account 1) is paid
// per": Hour, Day or Period), which keeps it in RESET.INI [OverTimeCalc]
// `TimeWorkPaidPer` and as the unit (`Eenh`) of account 1; a payroll whose
// setup was never saved is taken by account 1's unit where that names a day
// or a period, as the account setup asks it to ("Eenheid bv. Dag , Uur").
// RESET.INI [RESET] `DEELTAL` holds the hours per day (or per period), and
// [OverTimeCalc] `NormalHoursPerPeriod` the normal hours of a pay period.
//
// A salary is entered as one period at the period's wage: the add-employee
// wizard and the job titles give a monthly salary as 1 x the salary (the
// employee's `Werksure`, "Hours or days in a pay period", is 1). Where time
// work is otherwise paid by the hour, that quantity 1 is a whole period of
// work, not an hour.

#include <QString>
#include <QVariant>

#include <optional>

namespace kv::data {

class TFormdata;

enum class TimeWorkUnit { Hour, Day, Period };

// `paidPer` as the overtime setup saves it ("Hour", "Day", "Period"); when
// it is none of these, "Day", "Days", "Dag" or "Dae" as account 1's unit
// (any case, spaces around ignored) is Day and "Period" or "Periode" is
// Period; anything else is Hour.
TimeWorkUnit timeWorkUnit(const QString &paidPer, const QString &accountUnit);

// The open payroll's: its RESET.INI and account 1 of the data module's
// chart of accounts (`Table1`, read directly, the cursor left alone).
TimeWorkUnit payrollTimeWorkUnit(TFormdata &module);

// The hours in tariff 1's unit: 1 by the hour, else `deeltal`, the hours
// per day or per period. Tariff 1 divided by it is the hourly wage, and a
// quantity of slot 1 times it is hours.
double tariffUnitHours(TimeWorkUnit unit, double deeltal);

// The hours in a quantity of slot 1, for the hours a pay sheet reports
// where none were entered (the ETI hours): `perUnit` hours a quantity
// (tariffUnitHours), and `perPeriod`, when it is above 0, for an employee
// whose quantity in a pay period (`Werksure`) is 1, a salary.
struct QuantityHours {
    double perUnit = 1;
    double perPeriod = 0;
    QuantityHours(double unitHours = 1, double periodHours = 0) : perUnit(unitHours), perPeriod(periodHours) {}
    double ofEmployee(double usualQuantity) const;
};
// The normal hours of a period count for a salary only where time work is
// paid by the hour; by the day or the period a quantity is DEELTAL hours.
QuantityHours quantityHours(TimeWorkUnit unit, double deeltal, double periodHours);

// [OverTimeCalc] `NormalHoursPerPeriod` as the overtime setup keeps it:
// "195" until it is saved; nothing for a text that is no number of at
// least 0.
std::optional<double> readPeriodHours(const QString &text);

// The hours of one unit of slot 1 on the pay sheet of employee `number` in
// the open payroll (PayRun.h): HoursFactor, or PeriodHours for a salary
// (the employee's `Werksure` 1) where time work is paid by the hour.
double unitHoursOfEmployee(TFormdata &module, const QVariant &number);
inline const QString kDefaultPeriodHours = QStringLiteral("195");

}  // namespace kv::data
