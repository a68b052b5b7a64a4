/*
 * Bulk changes to hours and tariffs on the pay sheets. Most functions hand a small lambda to
 * changeEveryPaySheet; the lambda writes fields of the sheet it is given and returns true, or
 * returns false to pass that sheet over. The accumulated hours take three calls in order:
 * postedHoursWorked builds the sums, accumulateHoursWorked stores them in `UreOpgehoop`, and
 * carryAccumulatedHours copies that field into a quantity. copyTariffsToEmployees runs its own
 * loop and transaction, because it writes the employee table and not the sheets.
 */
#include "paysheet/HoursTools.h"

#include "data/Money.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "payrun/ProcessLaunch.h"
#include "paysheet/PaySheetWalk.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <cmath>

namespace kv::paysheet {

namespace {

const QString kNumber = QStringLiteral("Nommer");
const QString kAccumulated = QStringLiteral("UreOpgehoop");

// The day codes of a register week, Monday to Sunday, and the clock
// table's columns that fill them.
constexpr const char *kDayCodes[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
// Paired with kDayCodes by index, so both arrays must keep the same order: index 3 joins "Th" to
// "Do".
constexpr const char *kClockDays[7] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};

}  // namespace

QHash<int, double> postedHoursWorked(const QString &folder, int first, int last)
{
    store::Query sums(QStringLiteral("PostedHours"));
    sums.SetDatabaseName(folder);
    // Both period bounds are inclusive. A `first` above `last` matches no row, and the empty hash
    // then makes accumulateHoursWorked write 0 on the sheets.
    sums.SetSQL(QStringLiteral("SELECT Nommer, SUM(UreGewerk) AS Ure FROM Bstaat1 "
                               "WHERE Periode >= :first AND Periode <= :last AND Nommer IS NOT NULL "
                               "GROUP BY Nommer"));
    sums.SetParam(QStringLiteral("first"), first);
    sums.SetParam(QStringLiteral("last"), last);
    store::OpenFor open(sums);
    QHash<int, double> hours;
    hours.reserve(sums.RecordCount());
    for (sums.First(); !sums.Eof(); sums.Next())
        hours.insert(sums.Fields(0).AsInteger(), sums.Fields(1).AsFloat());
    return hours;
}

void accumulateHoursWorked(store::Table &sheets, const QHash<int, double> &hours)
{
    changeEveryPaySheet(sheets, [&](store::DataSet &sheet) {
        // The sum replaces the old value instead of adding to it, so a second run with the same
        // hash gives the same result.
        sheet.FieldByName(kAccumulated).SetAsFloat(hours.value(sheetNumber(sheet), 0.0));
        return true;
    });
}

void carryAccumulatedHours(store::Table &sheets, int slot)
{
    // Any other slot returns without a walk, and the caller gets no sign that nothing was written.
    if (slot < 4 || slot > 10)
        return;
    const QString quantity = slotField("Hoev", slot);
    changeEveryPaySheet(sheets, [&](store::DataSet &sheet) {
        // `UreOpgehoop` is not cleared here, so it can be carried into another slot afterwards.
        sheet.FieldByName(quantity).SetValue(sheet.FieldByName(kAccumulated).Value());
        return true;
    });
}

bool inHoursGroup(const HoursGroup &group, const QString &workGroup, int payGroup, int number, const QString &pay)
{
    // All bounds are inclusive. The work group is compared as text, so a range "1" to "9" also
    // takes in "10". The default number range of HoursGroup, 0 to 0, matches number 0 alone, so a
    // caller has to fill it in.
    return group.firstWorkGroup <= workGroup && workGroup <= group.lastWorkGroup && group.firstPayGroup <= payGroup &&
           payGroup <= group.lastPayGroup && group.firstNumber <= number && number <= group.lastNumber &&
           pay == QLatin1String("Betaal");
}

int addHoursToGroup(store::Table &sheets, int slot, double hours, const HoursGroup &group)
{
    if (slot < 1 || slot > 10)
        return 0;
    const QString quantity = slotField("Hoev", slot);
    return changeEveryPaySheet(sheets, [&](store::DataSet &sheet) {
        if (!inHoursGroup(group, sheet.FieldByName(QStringLiteral("Werkspan")).AsString(),
                          sheet.FieldByName(QStringLiteral("BetaalGrp")).AsInteger(), sheetNumber(sheet),
                          sheet.FieldByName(QStringLiteral("Betaal")).AsString()))
            return false;
        store::Field &field = sheet.FieldByName(quantity);
        // Adds to what is there, without rounding: 40 with 8 hours becomes 48, and a second run
        // makes it 56. Negative hours subtract.
        field.SetAsFloat(field.AsFloat() + hours);
        return true;
    });
}

double hoursMinutesToDecimal(double hours)
{
    const double whole = std::trunc(hours);
    // The two decimals are read as minutes: 8.20 gives 20 minutes, 20 / 60 = 0.333, and so 8.33.
    // Minutes are not capped at 59: 7.75 counts as 75 minutes and gives 8.25.
    const double minutes = hours > whole ? (hours - whole) * 100 : 0;
    return data::RoundToCents(whole + minutes / 60);
}

void convertHoursMinutes(store::Table &sheets, const Step &step)
{
    changeEveryPaySheet(
        sheets,
        [](store::DataSet &sheet) {
            store::Field &quantity = sheet.FieldByName(QStringLiteral("Hoev1"));
            // Converts in place and leaves no mark that it has done so. A second run would read
            // the decimals as minutes again: 7.30 becomes 7.50, then 7.83.
            quantity.SetAsFloat(hoursMinutesToDecimal(quantity.AsFloat()));
            return true;
        },
        step);
}

void convertHoursToDays(store::Table &sheets, double hoursPerDay, const Step &step)
{
    changeEveryPaySheet(
        sheets,
        [&](store::DataSet &sheet) {
            store::Field &quantity = sheet.FieldByName(QStringLiteral("Hoev1"));
            // Also overwrites `Hoev1`, so the hours are gone afterwards: 50 hours at 9 per day
            // leave 5.56.
            quantity.SetAsFloat(data::RoundToCents(quantity.AsFloat() / hoursPerDay));
            return true;
        },
        step);
}

void calculateOvertimeTariffs(store::Table &sheets, double normalFactor, double sundayFactor, const Step &step)
{
    changeEveryPaySheet(
        sheets,
        [&](store::DataSet &sheet) {
            // The unit hours are looked up anew for each sheet, since they depend on the employee,
            // while the two factors are the same for the whole walk.
            payrun::applyOvertimeTariffs(
                sheet, normalFactor, sundayFactor,
                data::unitHoursOfEmployee(data::fd(), sheet.FieldByName(QStringLiteral("Nommer")).Value()));
            return true;
        },
        step);
}

int copyClockWeek(store::Table &sheets, store::Table &clockWeek, int week)
{
    store::OpenFor open(clockWeek);
    // FindKey below searches by employee number, so this index has to be chosen before the walk
    // starts.
    clockWeek.SetIndexName(QStringLiteral("numeries"));
    return changeEveryPaySheet(sheets, [&](store::DataSet &sheet) {
        if (!clockWeek.FindKey({sheetNumber(sheet)}))
            return false;
        // The target name is the week number followed by the day code: week 2 and day 3 give
        // "2Th", filled from "Do". `week` is not checked here, so the caller must pass one whose
        // fields exist.
        for (int day = 0; day < 7; ++day)
            sheet.FieldByName(QString::number(week) + QString::fromLatin1(kDayCodes[day]))
                .SetValue(clockWeek.FieldByName(QString::fromLatin1(kClockDays[day])).Value());
        return true;
    });
}

QString clockWeekQuestion(int week)
{
    return QStringLiteral("Dra ure oor vanaf week%1 - is u seker?").arg(week);
}

int copyTariffsToEmployees(store::Table &sheets, store::Table &staff, const Step &step)
{
    store::ControlsOff quiet(sheets);
    sheets.CheckBrowseMode();
    // Opened on the pay sheets' database, so the employee table must belong to that same database
    // for its posts to stand or fall together.
    store::Transaction transaction(sheets.database());
    int copied = 0;
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (step)
                step();
            const int number = sheetNumber(sheets);
            // employeeOfSheet does more than test: it must leave `staff` on the matching record,
            // because Edit below works on the current one. If two sheets carry the same number,
            // the later one wins and both are counted.
            if (number == 0 || !employeeOfSheet(staff, number))
                continue;
            staff.Edit();
            staff.FieldByName(QStringLiteral("Uurtarief")).SetValue(sheets.FieldByName(QStringLiteral("Tarief1")).Value());
            staff.FieldByName(QStringLiteral("Werksure")).SetValue(sheets.FieldByName(QStringLiteral("Hoev1")).Value());
            staff.Post();
            ++copied;
        }
    } catch (...) {
        // A failure between Edit and Post would leave the caller's table in edit state, so the
        // edit is cancelled before the exception goes on. The commit is then never reached.
        if (staff.State() == store::DataSetState::Edit)
            staff.Cancel();
        throw;
    }
    transaction.commit();
    return copied;
}

}  // namespace kv::paysheet
