#include "returns/certificates/TaxPeriod.h"

#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "returns/common/PayrollFiles.h"

#include <QRegularExpression>

#include <algorithm>

namespace kv::returns {

namespace {

const QString kIrp5 = QStringLiteral("IRP5");
constexpr int kFirstKeyedYear = 2001;
constexpr int kFirstAugustYear = 2012;
constexpr int kFirstPeriodYear = 2014;
constexpr int kFirstSelectorYear = 2022;
// The years whose keys the program took over as they stood; the years
// after them follow the pattern of the recent ones.
constexpr int kLastListedYear = 2026;

struct ListedYear {
    int year;
    const char *under65Default;
    const char *over65Key;
    const char *over65Default;
    const char *fileKey;
    const char *fileDefault;
};

// The years whose keys differ from the pattern "SIBWM"Y, "SIBWM"Y"A" = "0"
// and "LEGGER"yy = "IRP5."yy. Some keys and defaults differ in a letter or
// the year (2024, 2023, 2021, 2018): stored files carry them so.
const ListedYear kListedYears[] = {
    {2026, "0", nullptr, "0", "LEGGER26A", "IRP5.26A"},
    {2025, "0", nullptr, "0", "LEGGER25F", "IRP5.25F"},
    {2024, "0", nullptr, "0", "LEGGER24A", "IRP5.24F"},
    {2023, "0", nullptr, "0", "LEGGER23A", "IRP5.23F"},
    {2022, "0", nullptr, "0", "LEGGER22F", "IRP5.22F"},
    {2021, "0", nullptr, "0", "LEGGER21A", "IRP5.21F"},
    {2020, "0", "SIBWM2020F", "0", "LEGGER20F", "IRP5.20F"},
    {2019, "0", "SIBWM2019F", "0", "LEGGER19F", "IRP5.19F"},
    {2018, "0", nullptr, "0", "LEGGER17A", "IRP5.18F"},
    {2017, "0", nullptr, "0", "LEGGER17F", "IRP5.17F"},
    {2016, "0", nullptr, "0", "LEGGER16F", "IRP5.16F"},
    {2015, "0", nullptr, "0", "LEGGER15F", "IRP5.15F"},
    {2012, "45", nullptr, "0", nullptr, nullptr},
    {2011, "540", nullptr, "0", nullptr, nullptr},
    {2010, "1044", nullptr, "0", nullptr, nullptr},
    {2009, "2520", nullptr, "0", nullptr, nullptr},
    {2008, "3060", nullptr, "0", nullptr, nullptr},
    {2007, "3600", nullptr, "0", nullptr, nullptr},
    {2006, "4500", nullptr, "0", nullptr, nullptr},
    {2005, "5000", nullptr, "1800", nullptr, nullptr},
    {2004, "5400", nullptr, "2300", nullptr, nullptr},
    {2003, "7340", nullptr, "4340", nullptr, nullptr},
    {2002, "8720", nullptr, "5720", nullptr, nullptr},
    {2001, "9900", nullptr, "7000", nullptr, nullptr},
};

QString twoDigits(int year)
{
    return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
}

int yearOfText(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok ? year : 0;
}

data::TFormdata &fd()
{
    return *data::Formdata;
}

// Puts the creator record into edit state; an empty table gains its first
// record.
void editCreator(store::Table &creator)
{
    creator.First();
    if (creator.IsEmpty())
        creator.Append();
    else
        creator.Edit();
}

}  // namespace

int lastTaxYear(const QDate &today)
{
    return std::max(data::kNewestTaxYear, data::taxYearOf(today));
}

QStringList returnPeriods(int lastYear)
{
    QStringList periods;
    for (int year = kFirstPeriodYear; year <= lastYear; ++year) {
        periods << QString::number(year) + QStringLiteral("02");
        if (year < lastYear)
            periods << QString::number(year) + QStringLiteral("08");
    }
    return periods;
}

QStringList taxYearChoices(int lastYear)
{
    QStringList years;
    for (int year = kFirstSelectorYear; year <= lastYear; ++year)
        years << QString::number(year);
    return years;
}

bool isAugustReturn(const QString &period)
{
    return period.mid(4, 2) == QLatin1String("08");
}

QString returnCaption(const QString &period)
{
    return period.mid(4, 2) == QLatin1String("02") ? QStringLiteral("FEBRUARY RETURN")
                                                   : QStringLiteral("AUGUST RETURN");
}

QString returnFileName(const QString &period)
{
    bool ok = false;
    const int year = period.left(4).toInt(&ok);
    const QString month = period.mid(4);
    if (period.size() != 6 || !ok || (month != QLatin1String("02") && month != QLatin1String("08")))
        return QString();
    const bool august = isAugustReturn(period);
    return QStringLiteral("IRP5.") + twoDigits(august ? year + 1 : year)
           + (august ? QLatin1Char('A') : QLatin1Char('F'));
}

bool isReturnFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^IRP5\\.\\d\\d[AF]?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name.trimmed()).hasMatch();
}

std::optional<TaxYearKeys> taxYearKeys(int year, int lastYear)
{
    if (year < kFirstKeyedYear || year > lastYear)
        return std::nullopt;
    TaxYearKeys keys;
    keys.under65Key = QStringLiteral("SIBWM%1").arg(year);
    keys.under65Default = QStringLiteral("0");
    keys.over65Key = QStringLiteral("SIBWM%1A").arg(year);
    keys.over65Default = QStringLiteral("0");
    if (year > kLastListedYear) {
        keys.fileKey = QStringLiteral("LEGGER%1F").arg(twoDigits(year));
        keys.fileDefault = QStringLiteral("IRP5.%1F").arg(twoDigits(year));
        return keys;
    }
    keys.fileKey = QStringLiteral("LEGGER") + twoDigits(year);
    keys.fileDefault = QStringLiteral("IRP5.") + twoDigits(year);
    const auto listed = std::find_if(std::begin(kListedYears), std::end(kListedYears),
                                     [year](const ListedYear &entry) { return entry.year == year; });
    if (listed == std::end(kListedYears))
        return keys;
    keys.under65Default = QString::fromLatin1(listed->under65Default);
    keys.over65Default = QString::fromLatin1(listed->over65Default);
    if (listed->over65Key)
        keys.over65Key = QString::fromLatin1(listed->over65Key);
    if (listed->fileKey) {
        keys.fileKey = QString::fromLatin1(listed->fileKey);
        keys.fileDefault = QString::fromLatin1(listed->fileDefault);
    }
    return keys;
}

TaxPeriodDates taxPeriodDates(int year, int lastYear)
{
    if (year < kFirstKeyedYear || year > lastYear)
        return {};
    return {QDate(year - 1, 3, 1), data::taxYearEnd(year)};
}

QDate augustReturnEnd(int year, int lastYear)
{
    if (year < kFirstAugustYear || year > lastYear)
        return {};
    return QDate(year - 1, 8, 31);
}

void writeCreationKeys(ini::IniFile &verwerk, int lastYear)
{
    for (int year = 2014; year <= 2022; ++year) {
        verwerk.WriteString(kIrp5, QStringLiteral("SIBWM%1").arg(year), QStringLiteral("0"));
        verwerk.WriteString(kIrp5, QStringLiteral("SIBWM%1A").arg(year), QStringLiteral("0"));
    }
    verwerk.WriteString(kIrp5, QStringLiteral("LEGGER14"), QStringLiteral("IRP5.14"));
    verwerk.WriteString(kIrp5, QStringLiteral("LEGGER14A"), QStringLiteral("IRP5.14A"));
    for (int year = 2015; year < lastYear; ++year) {
        const QString yy = twoDigits(year);
        // The 2016 interim key has always named the 2017 file.
        const QString interim = year == 2016 ? QStringLiteral("IRP5.17A") : QStringLiteral("IRP5.%1A").arg(yy);
        verwerk.WriteString(kIrp5, QStringLiteral("LEGGER%1F").arg(yy), QStringLiteral("IRP5.%1F").arg(yy));
        verwerk.WriteString(kIrp5, QStringLiteral("LEGGER%1A").arg(yy), interim);
    }
}

bool changeTaxPeriod(const QString &yearText, int lastYear)
{
    const int year = yearOfText(yearText);
    const std::optional<TaxYearKeys> keys = taxYearKeys(year, lastYear);
    if (!keys)
        return false;
    const TaxPeriodDates dates = taxPeriodDates(year, lastYear);
    store::Table &creator = *fd().Table45;
    store::OpenFor open(creator);
    editCreator(creator);
    creator.FieldByName(QStringLiteral("FindatumEerste")).SetValue(dates.first);
    creator.FieldByName(QStringLiteral("FindatumLaaste")).SetValue(dates.last);
    creator.Post();
    ini::IniFile verwerk(payrollFile(QStringLiteral("VERWERK.INI")));
    const QString under65 = verwerk.ReadString(kIrp5, keys->under65Key, keys->under65Default);
    const QString over65 = verwerk.ReadString(kIrp5, keys->over65Key, keys->over65Default);
    const QString file = verwerk.ReadString(kIrp5, keys->fileKey, keys->fileDefault);
    verwerk.WriteString(kIrp5, QStringLiteral("SIBWMAKS"), under65);
    verwerk.WriteString(kIrp5, QStringLiteral("SIBWMAKS65"), over65);
    verwerk.WriteString(kIrp5, QStringLiteral("LEGGER"), file);
    return true;
}

bool setAugustReturnEnd(const QString &selectorText, int lastYear)
{
    const QDate end = augustReturnEnd(yearOfText(selectorText), lastYear);
    if (!end.isValid())
        return false;
    store::Table &creator = *fd().Table45;
    store::OpenFor open(creator);
    editCreator(creator);
    creator.FieldByName(QStringLiteral("FindatumLaaste")).SetValue(end);
    creator.Post();
    return true;
}

TaxPeriodDates storedTaxPeriod()
{
    store::Table &creator = *fd().Table45;
    store::OpenFor open(creator);
    creator.First();
    if (creator.IsEmpty())
        return {};
    return {creator.FieldByName(QStringLiteral("FindatumEerste")).AsDate(),
            creator.FieldByName(QStringLiteral("FindatumLaaste")).AsDate()};
}

}  // namespace kv::returns
