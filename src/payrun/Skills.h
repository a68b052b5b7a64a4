#pragma once
// The skills development levy of the current pay sheet. The step,
// CalcSkillsLevy, is declared in ProcessSteps.h; its settings (the SDL
// account list and the percentage of skills.ini [SkillSPer] PER) come in
// ProcessSettings, checked by validateProcessSettings. A paid pay sheet
// whose employee's `SkillsDev` is "Geregistreer" (or the "Gerigistreer"
// older records hold) gets the levy; one whose employee is not registered
// has its levy set to 0.

#include <array>

namespace kv::store {
class DataSet;
}

namespace kv::payrun {

// The leviable amount of a pay sheet: the ticked earnings (entries 0 to 9,
// `Bedr1` to `Bedr10`) less the ticked deductions (entries 10 to 19,
// `Bedrag1` to `Bedrag10`). Negative when the deductions are larger.
long double leviableAmount(store::DataSet &paySheet, const std::array<bool, 20> &accounts);

}  // namespace kv::payrun
