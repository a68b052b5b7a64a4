#include "paysheet/PayPeriods.h"

#include "data/Globals.h"
#include "data/PeriodDates.h"
#include "platform/store/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/store/DataSetGuards.h"

#include <optional>


namespace kv::paysheet {

using store::DataSet;

namespace {

// ---- texts: Afrikaans and English side by side --------------------------

struct Text {
    const char *afrikaans;
    const char *english;
};

constexpr Text kAskAddNext{"Voeg volgende periode by ?", "Add next period ?"};
constexpr Text kFirstLineFirst{"Vul eers self die eerste reël", "First enter the first line"};
constexpr Text kChooseFrequency{"Kies eers die betaal periode, bv. weekliks", "First select the pay period, eg. Weekly"};
constexpr Text kUnknownFrequency{"Onbekende betaal periode \"%1\". Kies eers die betaal periode, bv. weekliks",
                                 "Unknown pay period \"%1\". First select the pay period, eg. Weekly"};
constexpr Text kEndDateFirst{"Vul eers die einddatum van periode %1 in", "First enter the end date of period %1"};
constexpr Text kAccessTooLow{"Wagwoord te laag", "Access too low"};

QString text(const Text &t)
{
    return QString::fromUtf8(data::mainWindow().Eng() ? t.english : t.afrikaans);
}

void warn(const QString &message)
{
    ui::MessageDlg(message, ui::mtWarning, ui::mbOK);
}

// The company's pay frequency, or a warning (empty or unknown frequency).
std::optional<QString> companyFrequency(DataSet &company)
{
    const QString frequency = company[QStringLiteral("BetaalPeriode")].AsString();
    if (frequency.isEmpty()) {
        warn(text(kChooseFrequency));
        return std::nullopt;
    }
    if (!data::isPayFrequency(frequency)) {
        warn(text(kUnknownFrequency).arg(frequency));
        return std::nullopt;
    }
    return frequency;
}

using store::ControlsOff;

struct LastPeriod {
    int number;
    QDate end;
};

// The number and end of the calendar's last period in key order; the
// calendar stays on it.
LastPeriod lastPeriod(DataSet &calendar)
{
    ControlsOff off(calendar);
    calendar.Last();
    return {calendar[QStringLiteral("Periodenr")].AsInteger(), calendar[QStringLiteral("Einddatum")].AsDate()};
}

// Puts the current period into edit (a new row when the calendar is empty),
// numbered 1 when it has no number, so that the calendar's rule does not
// drop it on posting.
void editNumberedPeriod(DataSet &calendar)
{
    calendar.Edit();
    store::Field &number = calendar[QStringLiteral("Periodenr")];
    if (number.IsNull())
        number.SetAsInteger(1);
}

bool isCurrentPeriod(DataSet &calendar, DataSet &company)
{
    return calendar[QStringLiteral("Periodenr")].AsInteger() == company[QStringLiteral("Periode")].AsInteger();
}

void copyDateToCompany(DataSet &company, const QString &companyField, const QVariant &date)
{
    company.Edit();
    company[companyField].SetValue(date);
    company.Post();
}

// Sets one date of the current period and, for the company's current
// period, the matching date of the company record.
void setPeriodDate(DataSet &calendar, DataSet &company, const QString &periodField, const QString &companyField,
                   const QDate &date)
{
    editNumberedPeriod(calendar);
    calendar[periodField].SetValue(date);
    calendar.Post();
    if (isCurrentPeriod(calendar, company))
        copyDateToCompany(company, companyField, calendar[periodField].Value());
}

// Stores the current period with the dates, status "NEE".
void storePeriod(DataSet &calendar, const data::PeriodDates &dates)
{
    editNumberedPeriod(calendar);
    calendar[QStringLiteral("Begindatum")].SetValue(dates.begin);
    calendar[QStringLiteral("Einddatum")].SetValue(dates.end);
    calendar[QStringLiteral("Opdateer")].SetAsString(QStringLiteral("NEE"));
    calendar.Post();
}

}  // namespace

const QStringList &payFrequencies()
{
    return data::payFrequencies();
}

bool addNextPeriod(DataSet &calendar, DataSet &company)
{
    if (ui::MessageDlg(text(kAskAddNext), ui::mtInformation, ui::mbYesNo) != ui::mrYes)
        return false;
    if (calendar.IsEmpty()) {
        warn(text(kFirstLineFirst));
        return false;
    }
    const std::optional<QString> frequency = companyFrequency(company);
    if (!frequency)
        return false;
    const LastPeriod last = lastPeriod(calendar);
    if (!last.end.isValid()) {
        warn(text(kEndDateFirst).arg(last.number));
        return false;
    }
    calendar.Append();
    calendar[QStringLiteral("Periodenr")].SetAsInteger(last.number + 1);
    const data::PeriodDates next = data::nextPeriodDates(last.end, *frequency);
    calendar[QStringLiteral("Begindatum")].SetValue(next.begin);
    calendar[QStringLiteral("Einddatum")].SetValue(next.end);
    calendar[QStringLiteral("Opdateer")].SetAsString(QStringLiteral("NEE"));
    calendar.Post();
    return true;
}

bool periodStartsOn(DataSet &calendar, DataSet &company, const QDate &day)
{
    const std::optional<QString> frequency = companyFrequency(company);
    if (!frequency)
        return false;
    storePeriod(calendar, data::periodStartingOn(day, *frequency));
    return true;
}

bool periodEndsOn(DataSet &calendar, DataSet &company, const QDate &day)
{
    const std::optional<QString> frequency = companyFrequency(company);
    if (!frequency)
        return false;
    storePeriod(calendar, data::periodEndingOn(day, *frequency));
    return true;
}

void setPeriodStart(DataSet &calendar, DataSet &company, const QDate &date)
{
    setPeriodDate(calendar, company, QStringLiteral("Begindatum"), QStringLiteral("BPerDatum"), date);
}

void setPeriodEnd(DataSet &calendar, DataSet &company, const QDate &date)
{
    setPeriodDate(calendar, company, QStringLiteral("Einddatum"), QStringLiteral("EPerDatum"), date);
}

void copyCurrentPeriodDates(DataSet &calendar, DataSet &company)
{
    if (calendar.IsEmpty() || !isCurrentPeriod(calendar, company))
        return;
    company.Edit();
    company[QStringLiteral("BPerDatum")].SetValue(calendar[QStringLiteral("Begindatum")].Value());
    company[QStringLiteral("EPerDatum")].SetValue(calendar[QStringLiteral("Einddatum")].Value());
    company.Post();
}

void toggleUpdateStatus(DataSet &calendar)
{
    if (data::UserLevel != 5) {
        warn(text(kAccessTooLow));
        return;
    }
    calendar.Edit();
    store::Field &status = calendar[QStringLiteral("Opdateer")];
    status.SetAsString(status.AsString() == QLatin1String("NEE") ? QStringLiteral("JA") : QStringLiteral("NEE"));
    calendar.Post();
}

}  // namespace kv::paysheet
