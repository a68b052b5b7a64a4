#include "payrun/Bonus.h"

#include "data/Unitdata.h"
#include "payrun/ProcessSteps.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"

#include <QHash>

namespace kv::payrun {

using detail::number;

// ---------------------------------------------------------------- attendance bonus

namespace {

void qualify(store::Table &sheet, const ProcessSettings &settings)
{
    const ProcessChoices &c = settings.choices;
    sheet.FieldByName(QStringLiteral("Hoev4")).SetAsFloat(number(sheet, QStringLiteral("Hoev1")));
    if (c.bonusFormula == BonusFormula::QuantityTimesFixedAmount) {
        if (!c.bonusIgnoreFixedAmount)
            sheet.FieldByName(QStringLiteral("Tarief4")).SetAsCurrency(settings.bonusAmount);
    } else {
        sheet.FieldByName(QStringLiteral("Tarief4"))
            .SetAsCurrency(static_cast<double>(static_cast<long double>(number(sheet, QStringLiteral("Tarief1")))
                                               * settings.bonusPercentage / 100));
    }
    // Bedr4 is the slot's amount as the calculated fields give it now.
    if (c.bonusPayLater)
        sheet.CalculateFields();
    sheet.FieldByName(QStringLiteral("Bedrag9"))
        .SetAsCurrency(c.bonusPayLater ? number(sheet, QStringLiteral("Bedr4")) : 0.0);
    if (c.bonusPayLater)
        sheet.FieldByName(QStringLiteral("ABeskr9")).SetAsString(kBonusSaving);
}

}  // namespace

void CalcAttendanceBonus(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    sheet.FieldByName(QStringLiteral("Hoev4")).SetAsFloat(0);
    if (number(sheet, QStringLiteral("Hoev1")) >= settings.bonusMinimum) {
        qualify(sheet, settings);
    } else if (settings.choices.bonusPayLater) {
        sheet.FieldByName(QStringLiteral("Bedrag9")).SetAsCurrency(0);
        sheet.FieldByName(QStringLiteral("ABeskr9")).SetAsString(kBonusSaving);
    }
    // The later steps take the slot amounts, slot 4's among them, from the
    // calculated fields.
    detail::calculateInEdit(sheet);
    edit.post();
}

// ---------------------------------------------------------------- annual bonus

namespace {

// The quantity per employee: one pass over the history.
QHash<int, long double> historyQuantities(store::Table &history, const AnnualBonusChoices &c)
{
    const bool wasOpen = history.Active();
    if (!wasOpen)
        history.Open();
    QHash<int, long double> totals;
    try {
        for (history.First(); !history.Eof(); history.Next()) {
            const int period = history.FieldByName(QStringLiteral("Periode")).AsInteger();
            if (period < c.firstPeriod || period > c.lastPeriod
                || history.FieldByName(QStringLiteral("Rekening")).AsInteger() != c.sourceAccount)
                continue;
            totals[history.FieldByName(QStringLiteral("Klok")).AsInteger()] += number(history, QStringLiteral("Hoev"));
        }
    } catch (...) {
        if (!wasOpen)
            history.Close();
        throw;
    }
    if (!wasOpen)
        history.Close();
    return totals;
}

bool inRange(store::Table &sheet, const AnnualBonusChoices &c)
{
    const int employee = sheet.FieldByName(QStringLiteral("Nommer")).AsInteger();
    const QString group = sheet.FieldByName(QStringLiteral("Werkspan")).AsString();
    return employee >= c.firstEmployee && employee <= c.lastEmployee && group >= c.firstGroup
           && group <= c.lastGroup && sheet.FieldByName(QStringLiteral("Betaal")).AsString() == QLatin1String("Betaal");
}

}  // namespace

int CalcAnnualBonus(data::TFormdata &module, const AnnualBonusChoices &choices)
{
    const double tariff = rtl::StrToFloat(choices.tariffText);
    const QHash<int, long double> totals = historyQuantities(*module.Table21, choices);
    const bool slotExists = choices.targetAccount >= 1 && choices.targetAccount <= 10;
    store::Table &sheet = detail::paySheet(module);
    const bool hadRecord = !sheet.IsEmpty();
    const store::Bookmark was = hadRecord ? sheet.GetBookmark() : 0;
    int written = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        if (!inRange(sheet, choices))
            continue;
        detail::EditScope edit(sheet);
        if (slotExists) {
            const int employee = sheet.FieldByName(QStringLiteral("Nommer")).AsInteger();
            sheet.FieldByName(detail::slot("Tarief", choices.targetAccount)).SetAsCurrency(tariff);
            sheet.FieldByName(detail::slot("Hoev", choices.targetAccount))
                .SetAsFloat(static_cast<double>(totals.value(employee, 0)));
        }
        edit.post();
        ++written;
    }
    if (hadRecord && sheet.BookmarkValid(was))
        sheet.GotoBookmark(was);
    return written;
}

}  // namespace kv::payrun
