#include "payrun/Uif.h"

#include "data/Money.h"
#include "data/PeriodDates.h"
#include "data/Unitdata.h"
#include "payrun/ProcessSteps.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <array>

namespace kv::payrun {

using detail::number;
using detail::Slot;

UifSetupGaps uifSetupGaps(store::DataSet &accounts)
{
    store::OpenFor open(accounts);
    bool percentage = false;
    bool ceiling = false;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int n = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (n >= 1 && n <= 10 && number(accounts, QStringLiteral("WVF")) != 0)
            percentage = true;
        if (n == 12 && number(accounts, QStringLiteral("Plafon")) != 0)
            ceiling = true;
    }
    return {!percentage, !ceiling};
}

namespace {

constexpr int kFirstBounded = 3;  // union
constexpr int kLastBounded = 9;   // formula deduction of account 19

// The sums of one pay sheet with the bounds met in the chart.
struct Deductions {
    long double uif = 0;
    long double uifRemuneration = 0;  // the earnings of the accounts with a UIF percentage
    double uifRate = 0;  // the highest UIF percentage of the earning accounts
    double uifFloor = 0;
    double uifCeiling = 0;                   // for the period, in cents
    std::array<long double, 11> sums{};      // by deduction slot 3 to 9
    std::array<double, 11> floors{};
    std::array<double, 11> ceilings{};
};

// Union percentage `Vakb` feeds slot 3, `Rek14` to `Rek19` slots 4 to 9.
double share(const ChartAccount &account, int deductionSlot)
{
    return deductionSlot == kFirstBounded ? account.unionShare
                                          : account.formulaShares[size_t(deductionSlot - kFirstBounded - 1)];
}

Deductions sumDeductions(const AccountChart &chart, store::DataSet &sheet, bool uifRegistered, double months)
{
    Deductions d;
    for (const ChartAccount &account : chart) {
        const int n = account.no;
        if (n == 12) {
            d.uifFloor = account.floor;
            d.uifCeiling = data::RoundToCents(account.ceiling * months);
        } else if (n >= 13 && n <= 19) {
            d.floors[n - 10] = account.floor;
            d.ceilings[n - 10] = account.ceiling;
        } else if (n <= 10) {
            if (n >= 1 && account.uif > d.uifRate)
                d.uifRate = account.uif;
            const long double amount = n >= 1 ? detail::slotNumber(sheet, Slot::Bedr, n) : 0;
            if (uifRegistered) {
                d.uif += account.uif * amount / 100;
                if (account.uif != 0)
                    d.uifRemuneration += amount;
            }
            for (int k = kFirstBounded; k <= kLastBounded; ++k)
                d.sums[k] += share(account, k) * amount / 100;
        }
    }
    return d;
}

// Union and formula slots worked out by formula and with a ceiling take
// their sum within floor and ceiling; the others keep their amount.
void writeBoundedSlots(store::Table &sheet, const Deductions &d)
{
    for (int k = kFirstBounded; k <= kLastBounded; ++k) {
        double sum = data::RoundToCents(static_cast<double>(d.sums[k]));
        if (d.ceilings[k] == 0 || detail::slotField(sheet, Slot::A_Vas, k).AsInteger() != 2)
            continue;
        if (sum <= d.floors[k])
            sum = d.floors[k];
        if (sum >= d.ceilings[k])
            sum = d.ceilings[k];
        detail::slotField(sheet, Slot::Bedrag, k).SetAsCurrency(sum);
    }
}

// The UIF at most what the chart's UIF percentage takes of the period's
// ceiling (1 % of it where the percentage is 1, as in South Africa; 0.9 %
// in Namibia) and at least the floor; the floor is tested against the
// contribution before the ceiling. The floor is the least contribution of
// someone paid: without a positive remuneration it is 0, since the floor
// would take a contribution from no pay (a net pay below nothing, and the
// employer's matching share owed on it).
double boundedUif(const Deductions &d)
{
    const double uif = static_cast<double>(d.uif);
    const double most = d.uifCeiling * d.uifRate / 100;
    double result = most > uif ? uif : most;
    const bool paid = data::RoundToCents(static_cast<double>(d.uifRemuneration)) > 0;
    const double floor = paid ? d.uifFloor : 0;
    if (uif < floor)
        result = floor;
    return result;
}

}  // namespace

void CalcUifAndFormulas(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    const bool uifRegistered = detail::registered(sheet, QStringLiteral("WVF"));
    const bool unionRegistered = detail::registered(sheet, QStringLiteral("Vakbond"));
    const double months = data::monthsPerPeriod(detail::companyText(module, QStringLiteral("BetaalPeriode")));
    AccountChart ownChart;
    const Deductions d = sumDeductions(chartFor(settings, module, ownChart), sheet, uifRegistered, months);

    const bool uifByFormula = sheet.FieldByName(QStringLiteral("A_Vas2")).AsInteger() == 2;
    if (!unionRegistered && !uifRegistered && !uifByFormula)
        return;
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    if (unionRegistered)
        writeBoundedSlots(sheet, d);
    if (uifRegistered)
        sheet.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(boundedUif(d));
    else if (uifByFormula)
        sheet.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(0);
    edit.post();
}

}  // namespace kv::payrun
