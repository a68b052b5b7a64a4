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
// RESET.INI [RESET] `DEELTAL` holds the hours per day (or per period).

#include <QString>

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

}  // namespace kv::data
