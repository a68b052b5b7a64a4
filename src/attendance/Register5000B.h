#pragma once
// The second clock form's work on the tables, without dialogs. Its register
// (register2) keeps one row per employee and day of the period as the clock
// form's does, but each slot holds the full date and time of its punch: a
// night shift's OUT closes the pair of the day the shift began, and a pair's
// hours are the difference of its two moments. The resets, the double
// clockings, the statuses by window, the names, the day split and the
// pay-sheet summary are the clock form's commands (ClockRegister.h) run over
// this register; what differs is here.
//
// Every command that writes runs in one transaction: an error leaves the
// register, the clock detail, the punches and the pay sheets as they were.

#include "attendance/ClockRegister.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
class DataSource;
class Table;
}  // namespace kv::store

namespace kv::attendance {

using MomentSlots = Pairs<QDateTime>;

// ---- rules without tables ------------------------------------------------------

// Files one punch into day `i` of an employee's register days (date order).
// An IN goes into the first pair with both ends empty. An OUT on a day whose
// In0 is still empty first closes the first open pair (IN set, OUT empty) of
// the day before; without one, and for every other OUT, it goes into the
// day's first empty OUT. False when no slot took it.
bool fileMoment(std::vector<MomentSlots> &days, size_t i, const QString &status, const QDateTime &at);

// Process sel. Data files from the FROM date only when the punch table's
// first punch lies before the period; otherwise from the period's first
// day. Never before the period.
QDate selectionStart(const QDate &firstPunch, const QDate &from, const ClockPeriod &period);

// The pay-sheet day field of a day code: "1M" ... "5Su" their own; week 6
// the week-1 field of its weekday with `foldWeekSix`, else none.
QString registerDayField(const QString &dagno, bool foldWeekSix);

// The text filter of the punches between two clock numbers, compared as
// text ("10000" lies between "1" and "9999"), the numbers quoted.
QString clockRangeFilter(const QString &from, const QString &to);

// ---- the register table ----------------------------------------------------------

// Ure of a register row: the hours of its pairs with both moments set.
void register2CalcFields(store::DataSet &reg);
// register2 of the payroll folder, each employee's rows in date order, a
// detail of the pay sheets shown by `sheets`; open.
std::unique_ptr<store::Table> openRegister2(const QString &payrollFolder, store::DataSource *sheets);
// The data module's clock tables with `reg` in place of the clock form's register.
ClockTables tablesWithRegister(data::TFormdata &fd, store::Table &reg);

// ---- processing --------------------------------------------------------------------

struct MomentFiling {
    // The first punch date filed. The slots, the carried-over OUTs and the
    // clock detail filed from that date on are cleared first, so that a
    // rerun files each punch once.
    QDate from;
    std::array<bool, 4> piecework{};  // BO5, BI6, OI7, OO8 into Hoev5 to Hoev8
    // Reset and Process writes week 6 into week 1; Process sel. Data passes it over.
    bool foldWeekSix = true;
};
// Files the period's punches from `from` into the register and the clock
// detail, then writes each row's hours into the pay sheet's day field and
// the piecework counts of the employee's clock detail.
FilingReport fileMoments(ClockTables &t, const ClockPeriod &period, const MomentFiling &filing, const Step &step = {});

// The date of the punch table's first punch (in its order); none when empty.
QDate firstPunchDate(ClockTables &t);
// Deletes the punches from the first, in the table's order, while they are
// dated on or before `last`; returns how many.
int deletePunchesTo(ClockTables &t, const QDate &last);

}  // namespace kv::attendance
