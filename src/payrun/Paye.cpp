#include "payrun/Paye.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "payrun/ProcessStepsSupport.h"
#include "payrun/TaxTableExchange.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using detail::number;
using detail::Slot;

namespace {

bool english() { return data::mainWindow().Eng(); }

QString say(const QString &inEnglish, const QString &inAfrikaans) { return english() ? inEnglish : inAfrikaans; }

}  // namespace

TaxableIncome taxableIncome(const AccountChart &chart, store::DataSet &sheet, double age)
{
    long double taxable = 0;
    double medical = 0;
    for (const ChartAccount &account : chart) {
        const int n = account.no;
        const long double percent = account.taxable;
        if (n >= 1 && n <= 10) {
            taxable += percent * detail::slotNumber(sheet, Slot::Bedr, n) / 100;
        } else if (n >= 11 && n <= 20) {
            const double amount = detail::slotNumber(sheet, Slot::Bedrag, n - 10);
            if (detail::slotField(sheet, Slot::Kode, n).AsString() != QLatin1String("4005"))
                taxable -= percent * amount / 100;
            else if (age >= 65)
                taxable -= amount;
            else
                medical = number(sheet, QStringLiteral("Medcapped"));
        }
    }
    return {static_cast<double>(taxable), medical};
}

TaxableIncome taxableIncome(data::TFormdata &module, double age)
{
    return taxableIncome(readAccountChart(detail::accounts(module)), detail::paySheet(module), age);
}


// ---------------------------------------------------------------- the step

namespace {

double askForEmployee(data::TFormdata &module, const ProcessSettings &settings, const TaxQuestion &question)
{
    const QString entry = taxEntryPoint(detail::companyText(module, QStringLiteral("BelastingTabelle")));
    try {
        if (settings.taxTables)
            return settings.taxTables->ask(entry, question);
        return askTaxTables(taxLibraryPath(settings.choices), entry, question);
    } catch (const TaxExchangeError &e) {
        throw KovaldiError(
            say(QStringLiteral("The PAYE of employee %1 could not be worked out: %2. The processing has stopped; "
                               "this pay sheet keeps its earlier PAYE."),
                QStringLiteral("Die LBS van werknemer %1 kon nie bereken word nie: %2. Die verwerking is gestaak; "
                               "hierdie betaalstaat behou sy vorige LBS."))
                .arg(detail::employeeLabel(module), e.message()));
    }
}

}  // namespace

void CalcPaye(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    const long long taxYear = rtl::Round(number(detail::company(module), QStringLiteral("Belastingjaar")));
    // The age on the last day of the tax year being processed, not the
    // displayed `Ouderdom1` (worked out from today, so wrong for a period
    // of an earlier tax year): it decides the rebates and the medical rule.
    const double age = data::taxTableAge(
        detail::employee(module).FieldByName(QStringLiteral("Geboortedatum")).AsDate(), taxYear);
    AccountChart ownChart;
    const TaxableIncome income = taxableIncome(chartFor(settings, module, ownChart), sheet, age);
    const bool registered = detail::registered(sheet, QStringLiteral("LBS"));
    const bool byFormula = sheet.FieldByName(QStringLiteral("A_Vas1")).AsInteger() == 2;
    const double taxable = data::RoundToCents(income.taxable);

    // The tax is asked for only where it is written: a registered employee
    // whose PAYE slot is worked out by formula.
    if (registered && byFormula) {
        const TaxQuestion question{income.taxable, age,
                                   periodsPerYear(detail::companyText(module, QStringLiteral("BetaalPeriode"))),
                                   taxYear};
        const double tax = data::RoundToCents(askForEmployee(module, settings, question));
        detail::EditScope edit(sheet, detail::kJoinRunEdit);
        sheet.FieldByName(QStringLiteral("Bedrag1"))
            .SetAsCurrency(static_cast<double>(static_cast<long double>(data::RoundToCents(tax)) - income.medicalCredit));
        sheet.FieldByName(QStringLiteral("BelasbareBedr")).SetAsCurrency(taxable);
        edit.post();
        return;
    }
    detail::EditScope edit(sheet, detail::kJoinRunEdit);
    sheet.FieldByName(QStringLiteral("BelasbareBedr")).SetAsCurrency(registered ? 0.0 : taxable);
    if (!registered && byFormula)
        sheet.FieldByName(QStringLiteral("Bedrag1")).SetAsCurrency(0);
    edit.post();
}

}  // namespace kv::payrun
