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

// The levy is kept in the currency type's four decimals; posting and the
// returns round it where they need cents.
void CalcSkillsLevy(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    store::Table &sheet = detail::paySheet(module);
    if (!detail::registered(detail::employee(module), QStringLiteral("SkillsDev"))
        || sheet.FieldByName(QStringLiteral("Betaal")).AsString() != QLatin1String("Betaal"))
        return;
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
