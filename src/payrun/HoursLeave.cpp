#include "payrun/HoursLeave.h"

#include "data/LeaveTotals.h"
#include "data/Money.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using detail::number;

namespace {

const QString kPieceworkHours = QStringLiteral("Verlofbegin");  // "PieceWHrs" of the fast-entry grid

void setAndPost(store::Table &sheet, const QString &field, double value)
{
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    sheet.FieldByName(field).SetAsFloat(value);
    edit.post();
}

// The leave balance of the pay sheet over the employee's leave sums.
double balanceWith(const data::LeaveSums &sums, store::Table &sheet)
{
    const long double balance = static_cast<long double>(number(sheet, QStringLiteral("Verlofink")))
                                + (sums[0] - sums[1]) - number(sheet, QStringLiteral("BV"));
    return static_cast<double>(balance);
}

}  // namespace

void CalcHoursWorked(data::TFormdata &module)
{
    store::Table &sheet = detail::paySheet(module);
    const long double piecework =
        static_cast<long double>(number(detail::employee(module), kPieceworkHours)) * data::PayRunParams[0];
    setAndPost(sheet, QStringLiteral("TotUreGewerk"),
               static_cast<double>(piecework + number(sheet, QStringLiteral("LeaveHrs"))));
}

void FillEtiHours(data::TFormdata &module, const ProcessSettings &settings)
{
    const ProcessChoices &c = settings.choices;
    if (c.etiMode == EtiMode::Ignore)
        return;
    store::Table &sheet = detail::paySheet(module);
    long double hours = 0;
    if (c.etiMode == EtiMode::ByNumber) {
        hours = c.etiHoursNumber;
    } else {
        // Slot 1 counts in tariff 1's unit (etiFactor hours each; a salary's
        // quantity 1 the period's normal hours), the other slots hours.
        if (c.etiSlots[0]) {
            const data::QuantityHours perQuantity(settings.etiFactor, settings.etiPeriodHours);
            hours += static_cast<long double>(number(sheet, QStringLiteral("Hoev1")))
                     * perQuantity.ofEmployee(number(detail::employee(module), QStringLiteral("Werksure")));
        }
        for (int n = 2; n <= 10; ++n)
            if (c.etiSlots[n - 1])
                hours += detail::slotNumber(sheet, detail::Slot::Hoev, n);
        if (c.etiPieceworkHours)
            hours += number(detail::employee(module), kPieceworkHours);
    }
    setAndPost(sheet, QStringLiteral("UreGewerk"), static_cast<double>(hours));
}

void CalcLeaveIncrement(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    const double hoursPerDay = settings.hoursPerDay == 0 ? 1 : settings.hoursPerDay;
    const long double worked = number(sheet, QStringLiteral("TotUreGewerk"));
    long double leave = worked / settings.leaveFactor;
    if (settings.choices.leavePerHoursWorked && settings.choices.convertLeaveToDays)
        leave /= hoursPerDay;
    setAndPost(sheet, QStringLiteral("Verlofink"), static_cast<double>(leave));
}

void CopyLeaveIncrement(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    if (settings.choices.leaveEqualsIncrement)
        sheet.FieldByName(QStringLiteral("Verlofink"))
            .SetAsFloat(number(detail::employee(module), QStringLiteral("Verlofinkrement")));
    edit.post();
}

// Slot 10 takes the part of the net below the coin, so that the net pay
// is the amount rounded to the coin. Without a coin setting there is no
// rounded net, and the slot is cleared instead of taking the whole net.
void RoundNetDown(data::TFormdata &module, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    store::Field &slot10 = sheet.FieldByName(QStringLiteral("Bedrag10"));
    slot10.SetAsFloat(0);
    // The net and its coin rounding without slot 10.
    sheet.CalculateFields();
    const store::Field &rounded = sheet.FieldByName(QStringLiteral("NKleing"));
    if (!rounded.IsNull())
        slot10.SetAsFloat(data::ExactMoneyDifference(number(sheet, QStringLiteral("Netto")), rounded.AsFloat()));
    edit.post();
}

void UpdateLeaveBalances(data::TFormdata &module, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    store::Table &staff = detail::employee(module);
    if (staff.IsEmpty())
        return setAndPost(sheet, QStringLiteral("Verlofbal"), balanceWith({}, sheet));
    const data::LeaveSums sums = data::employeeLeaveSums(module, staff);
    if (!data::holdsLeaveTotals(staff, sums)) {
        detail::EditScope edit(staff);
        data::setLeaveTotals(staff, sums);
        edit.post();
    }
    setAndPost(sheet, QStringLiteral("Verlofbal"), balanceWith(sums, sheet));
}

}  // namespace kv::payrun
