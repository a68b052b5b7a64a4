#include "payrun/ProcessSteps.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/TaxTableExchange.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Table.h"

#include <array>
#include <cmath>
#include <iterator>

namespace kv::payrun {

namespace {

// A setting as the user knows it, with the place it is kept.
struct SettingName {
    QString english;
    QString afrikaans;
    QString place;
};

const SettingName kLeaveFactor{QStringLiteral("One hour leave for every ... hours worked"),
                               QStringLiteral("Een uur verlof vir elke ... ure gewerk"),
                               QStringLiteral("VERWERK.INI [REGISTER] VERLOFFAKTOR")};
const SettingName kHoursPerDay{QStringLiteral("Hours per day/period"), QStringLiteral("Ure per dag/periode"),
                               QStringLiteral("VERWERK.INI [REGISTER] UREPERDAG")};
const SettingName kEtiFactor{QStringLiteral("ETI hours per day/period : conversion factor"),
                             QStringLiteral("ETI-ure per dag/periode : omskakelingsfaktor"),
                             QStringLiteral("RESET.INI [RESET] DEELTAL")};
const SettingName kEtiPeriodHours{QStringLiteral("Normal Hours Per Period"), QStringLiteral("Normale ure per periode"),
                                  QStringLiteral("RESET.INI [OverTimeCalc] NormalHoursPerPeriod")};
const SettingName kSdlPercentage{QStringLiteral("SDL percentage"), QStringLiteral("SDL-persentasie"),
                                 QStringLiteral("skills.ini [SkillSPer] PER")};
const SettingName kBonusMinimum{QStringLiteral("Minimum quantity"), QStringLiteral("Minimum Hoeveelheid"),
                                QStringLiteral("VERWERK.INI [BONUS] HOEV")};
const SettingName kBonusAmount{QStringLiteral("Fixed Amount"), QStringLiteral("Vaste bedrag"),
                               QStringLiteral("VERWERK.INI [BONUS] BEDRAG")};
const SettingName kBonusPercentage{QStringLiteral("Percentage"), QStringLiteral("Persentasie"),
                                   QStringLiteral("VERWERK.INI [BONUS] PERSENTASIE")};

enum class Bound { Any, NotNegative, AboveZero, Percentage };

QString reason(Bound bound, bool isNumber, bool english)
{
    if (!isNumber)
        return english ? QStringLiteral("it is not a number") : QStringLiteral("dit is nie 'n getal nie");
    switch (bound) {
    case Bound::NotNegative:
        return english ? QStringLiteral("it may not be negative") : QStringLiteral("dit mag nie negatief wees nie");
    case Bound::AboveZero:
        return english ? QStringLiteral("it must be more than 0") : QStringLiteral("dit moet meer as 0 wees");
    case Bound::Percentage:
        return english ? QStringLiteral("it must lie from 0 to 100") : QStringLiteral("dit moet van 0 tot 100 wees");
    case Bound::Any:
        break;
    }
    return {};
}

bool withinBound(double value, Bound bound)
{
    switch (bound) {
    case Bound::Any: return true;
    case Bound::NotNegative: return value >= 0;
    case Bound::AboveZero: return value > 0;
    case Bound::Percentage: return value >= 0 && value <= 100;
    }
    return false;
}

// The setting's text as a number (regional decimal separator), or an
// error that names the setting, where it is kept and what is wrong.
double checked(const QString &text, const SettingName &name, Bound bound)
{
    double value = 0;
    const bool isNumber = rtl::TryStrToFloat(text, value) && std::isfinite(value);
    if (isNumber && withinBound(value, bound))
        return value;
    const bool english = data::mainWindow().Eng();
    const QString why = reason(bound, isNumber, english);
    if (english)
        throw KovaldiError(QStringLiteral("The setting \"%1\" (%2) holds \"%3\": %4. Nothing has been processed.")
                               .arg(name.english, name.place, text, why));
    throw KovaldiError(QStringLiteral("Die instelling \"%1\" (%2) bevat \"%3\": %4. Niks is verwerk nie.")
                           .arg(name.afrikaans, name.place, text, why));
}

}  // namespace

ProcessSettings validateProcessSettings(const ProcessChoices &choices)
{
    ProcessSettings s;
    s.choices = choices;
    if (choices.leavePerHoursWorked) {
        s.leaveFactor = checked(choices.leaveFactorText, kLeaveFactor, Bound::AboveZero);
        // The field is enabled only with the days conversion; 0 means 1.
        if (choices.convertLeaveToDays)
            s.hoursPerDay = checked(choices.hoursPerDayText, kHoursPerDay, Bound::NotNegative);
    }
    if (choices.etiMode == EtiMode::ByAccounts) {
        s.etiFactor = checked(choices.etiFactorText, kEtiFactor, Bound::NotNegative);
        if (!choices.etiPeriodHoursText.isEmpty())
            s.etiPeriodHours = checked(choices.etiPeriodHoursText, kEtiPeriodHours, Bound::NotNegative);
    }
    if (choices.bonus) {
        s.bonusMinimum = checked(choices.bonusMinimumText, kBonusMinimum, Bound::Any);
        if (choices.bonusFormula == BonusFormula::QuantityTimesFixedAmount && !choices.bonusIgnoreFixedAmount)
            s.bonusAmount = checked(choices.bonusAmountText, kBonusAmount, Bound::Any);
        if (choices.bonusFormula == BonusFormula::QuantityTimesPercentageOfTariff)
            s.bonusPercentage = checked(choices.bonusPercentageText, kBonusPercentage, Bound::Any);
    }
    s.sdlRate = checked(choices.sdlPercentageText, kSdlPercentage, Bound::Percentage) / 100;
    return s;
}

AccountChart readAccountChart(store::DataSet &accounts)
{
    using detail::number;
    AccountChart chart;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        ChartAccount a;
        a.no = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        a.taxable = number(accounts, QStringLiteral("Bel"));
        a.uif = number(accounts, QStringLiteral("WVF"));
        a.unionShare = number(accounts, QStringLiteral("Vakb"));
        for (int k = 0; k < int(a.formulaShares.size()); ++k)
            a.formulaShares[size_t(k)] = number(accounts, detail::slot("Rek", 14 + k));
        a.floor = number(accounts, QStringLiteral("Vloer"));
        a.ceiling = number(accounts, QStringLiteral("Plafon"));
        chart.push_back(a);
    }
    return chart;
}

void prepareWalk(ProcessSettings &settings, data::TFormdata &module)
{
    if (settings.choices.uif || settings.choices.paye)
        settings.chart = std::make_shared<const AccountChart>(readAccountChart(detail::accounts(module)));
    if (settings.choices.paye)
        settings.taxTables = std::make_shared<TaxTablesLibrary>(taxLibraryPath(settings.choices));
}

const AccountChart &chartFor(const ProcessSettings &settings, data::TFormdata &module, AccountChart &own)
{
    if (settings.chart)
        return *settings.chart;
    own = readAccountChart(detail::accounts(module));
    return own;
}

QString taxLibraryPath(const ProcessChoices &choices)
{
    return choices.taxLibrary.isEmpty() ? taxTablesLibraryPath() : choices.taxLibrary;
}

// ---------------------------------------------------------------- support

namespace detail {

store::Table &paySheet(data::TFormdata &module) { return *module.Table16; }
store::Table &employee(data::TFormdata &module) { return *module.Table12; }
store::Table &accounts(data::TFormdata &module) { return *module.Table1; }
store::Table &company(data::TFormdata &module) { return *module.Tablemagt; }

QString slot(const char *prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

store::Field &slotField(store::DataSet &paySheet, Slot kind, int n)
{
    static constexpr const char *kPrefixes[] = {"Hoev", "Tarief", "Bedr", "Bedrag", "A_Vas", "Kode"};
    constexpr int kKinds = int(std::size(kPrefixes));
    constexpr int kMostSlots = 20;
    struct Found {
        quint64 fieldsSerial = 0;
        std::array<std::array<store::Field *, kMostSlots>, kKinds> fields{};
    };
    static Found found;
    if (found.fieldsSerial != paySheet.fieldsSerial())
        found = Found{paySheet.fieldsSerial(), {}};
    const int k = int(kind);
    if (n < 1 || n > kMostSlots)
        return paySheet.FieldByName(slot(kPrefixes[k], n));  // names the field in its error
    store::Field *&field = found.fields[size_t(k)][size_t(n - 1)];
    if (!field)
        field = &paySheet.FieldByName(slot(kPrefixes[k], n));
    return *field;
}

double slotNumber(store::DataSet &paySheet, Slot kind, int n) { return slotField(paySheet, kind, n).AsFloat(); }

bool registered(store::DataSet &ds, const QString &field) { return ds.FieldByName(field).AsString() == kRegistered; }

bool registeredForSkillsLevy(store::DataSet &employee)
{
    const QString value = employee.FieldByName(QStringLiteral("SkillsDev")).AsString();
    return value == kRegistered || value == kRegisteredMisspelt;
}

double number(store::DataSet &ds, const QString &field) { return ds.FieldByName(field).AsFloat(); }

QString employeeLabel(data::TFormdata &module)
{
    return employeeLabel(paySheet(module));
}

QString employeeLabel(store::DataSet &paySheet)
{
    return QStringLiteral("%1 - %2").arg(paySheet.FieldByName(QStringLiteral("Nommer")).AsString(),
                                         paySheet.FieldByName(QStringLiteral("Naam")).AsString().trimmed());
}

void rethrowNamingEmployee(const QString &employee)
{
    const QString lead = (data::mainWindow().Eng() ? QStringLiteral("Employee %1: ") : QStringLiteral("Werknemer %1: "))
                             .arg(employee);
    try {
        throw;
    } catch (const AbortError &) {
        throw;
    } catch (const DatabaseError &e) {
        throw DatabaseError(lead + e.message(), e.code(), e.sql());
    } catch (const RecordChangedError &e) {
        throw RecordChangedError(lead + e.message());
    } catch (const DataSetError &e) {
        throw DataSetError(lead + e.message());
    } catch (const rtl::ConversionError &e) {
        throw rtl::ConversionError(lead + e.message());
    } catch (const rtl::InOutError &e) {
        throw rtl::InOutError(lead + e.message(), e.path());
    } catch (const KovaldiError &e) {
        throw KovaldiError(lead + e.message());
    }
}

QString companyText(data::TFormdata &module, const QString &field)
{
    store::Table &firma = company(module);
    if (firma.State() == store::DataSetState::Browse && firma.RecNo() != 1)
        firma.First();
    return firma.FieldByName(field).AsString();
}

bool editing(const store::DataSet &ds)
{
    return ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert;
}

void calculateInEdit(store::DataSet &ds)
{
    if (editing(ds))
        ds.CalculateFields();
}

EditScope::EditScope(store::DataSet &ds, OpenEdit openEdit)
    : m_ds(ds), m_joined(openEdit == OpenEdit::Join && editing(ds))
{
    if (!m_joined)
        m_ds.Edit();
}

EditScope::~EditScope()
{
    if (m_joined || m_done || !editing(m_ds))
        return;
    try {
        m_ds.Cancel();
    } catch (...) {
        // The error that ended the step is the one to report.
    }
}

void EditScope::post()
{
    if (!m_joined)
        m_ds.Post();
    m_done = true;
}

}  // namespace detail

}  // namespace kv::payrun
