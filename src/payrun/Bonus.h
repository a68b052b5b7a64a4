#pragma once
// Bonuses placed on the pay sheets.
//
// The attendance bonus of the processing run (CalcAttendanceBonus,
// declared in ProcessSteps.h): earned in earning slot 4, measured on the
// quantity of earning slot 1, and with "pay later" kept back through
// deduction slot 9 ("Bonus Spaar").
//
// The annual bonus (CalcAnnualBonus, here; its dialog is
// TBonusBerekeningForm in BonusBerekeningF.h): for every paid pay sheet of
// a range, the quantity paid on one earning account over a range of posted
// periods becomes the quantity of an earning slot, at a given tariff.

#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::payrun {

inline const QString kBonusSaving = QStringLiteral("Bonus Spaar");

struct AnnualBonusChoices {
    int firstEmployee = 0;
    int lastEmployee = 0;
    QString firstGroup;     // work groups compare as text, case-sensitive
    QString lastGroup;
    int firstPeriod = 0;
    int lastPeriod = 0;
    int sourceAccount = 1;  // "Totale hoeveelheid vanaf rekening", 1 to 10
    int targetAccount = 1;  // "Dra oor na rekening", 1 to 10
    QString tariffText;     // "Tarief van rekening", regional decimal separator
};

// Totals `Hoev` of the history (`Trsaksie`, `Table21`) per employee over
// the periods and the source account, and writes `Hoev`n and `Tarief`n of
// the target slot n on every paid pay sheet (`Table16`) of the employee and
// work-group ranges (both ends included). A pay sheet without history rows
// gets quantity 0. The tariff is converted before any pay sheet is
// touched: a text that is no amount raises rtl::ConversionError and
// changes nothing. Returns the number of pay sheets written.
int CalcAnnualBonus(data::TFormdata &module, const AnnualBonusChoices &choices);

}  // namespace kv::payrun
