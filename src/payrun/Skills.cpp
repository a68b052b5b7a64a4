#include "payrun/Skills.h"

#include "data/Unitdata.h"
#include "payrun/ProcessSteps.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using detail::Slot;

long double leviableAmount(store::DataSet &paySheet, const std::array<bool, 20> &accounts)
{
    long double amount = 0;
    for (int i = 0; i < 10; ++i) {
        if (accounts[i])
            amount += detail::slotNumber(paySheet, Slot::Bedr, i + 1);
        if (accounts[10 + i])
            amount -= detail::slotNumber(paySheet, Slot::Bedrag, i + 1);
    }
    return amount;
}

namespace {

// An employee who is not registered pays no levy: what an earlier run left
// on his pay sheet goes, so that posting and the returns do not take it.
void clearLevy(store::Table &sheet)
{
    const auto holdsLevy = [&sheet](const char *field) {
        const store::Field &f = sheet.FieldByName(QLatin1String(field));
        return !f.IsNull() && f.AsCurrency() != 0;
    };
    if (!holdsLevy("SDLCalcTot") && !holdsLevy("SDLAmount"))
        return;
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    sheet.FieldByName(QStringLiteral("SDLCalcTot")).SetAsCurrency(0);
    sheet.FieldByName(QStringLiteral("SDLAmount")).SetAsCurrency(0);
    edit.post();
}

}  // namespace

// The levy is kept in the currency type's four decimals; posting and the
// returns round it where they need cents.
void CalcSkillsLevy(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    store::Table &sheet = detail::paySheet(module);
    if (sheet.FieldByName(QStringLiteral("Betaal")).AsString() != QLatin1String("Betaal"))
        return;
    if (!detail::registeredForSkillsLevy(detail::employee(module))) {
        clearLevy(sheet);
        return;
    }
    detail::TickOnExit progress(tick);
    const long double leviable = leviableAmount(sheet, settings.choices.sdlAccounts);
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    sheet.FieldByName(QStringLiteral("SDLCalcTot"))
        .SetAsCurrency(rtl::ToCurrency(static_cast<double>(leviable)).toDouble());
    sheet.FieldByName(QStringLiteral("SDLAmount"))
        .SetAsCurrency(rtl::ToCurrency(static_cast<double>(leviable * settings.sdlRate)).toDouble());
    edit.post();
}

}  // namespace kv::payrun
