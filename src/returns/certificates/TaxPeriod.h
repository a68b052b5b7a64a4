#pragma once
// The tax period of the certificate pages: the return period (yyyymm, month
// "02" for the February return, "08" for the August return), the tax year
// (FIRMA `Belastingjaar`), the first and last day of the period being
// reported (Skepper `FindatumEerste`, `FindatumLaaste`) and the [IRP5] keys
// of VERWERK.INI that go with the year (`SIBWMAKS`, `SIBWMAKS65`, `LEGGER`).
//
// The lists and the per-year keys run from their first year up to the last
// tax year the program knows: the later of data::kNewestTaxYear and the tax
// year of today, so that a new year is offered as soon as it begins.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::ini {
class IniFile;
}

namespace kv::returns {

// The later of data::kNewestTaxYear and the tax year `today` falls in.
int lastTaxYear(const QDate &today);

// The return periods offered: the February and the August return of every
// year from 2014, the February entry of a year before its August entry, up
// to the February return of `lastYear` (the August returns belong to the
// next tax year: "202608" is a return of tax year 2027).
QStringList returnPeriods(int lastYear);
// The tax years of the year selector: "2022" to `lastYear`.
QStringList taxYearChoices(int lastYear);

// Characters 5 and 6 of the period are "08".
bool isAugustReturn(const QString &period);
// The caption of the return label: "FEBRUARY RETURN" for month "02",
// "AUGUST RETURN" for anything else.
QString returnCaption(const QString &period);

// The name of the reconciliation file of a return: "IRP5.", the two digits
// of the tax year the return belongs to and "F" for the February (annual)
// return or "A" for the August (interim) one: "202702" is "IRP5.27F",
// "202608" (of tax year 2027) "IRP5.27A". Empty for a text that is no
// return period.
QString returnFileName(const QString &period);
// True for a name of that form, of any year ("IRP5.26A", "IRP5.14"): the
// file-name box follows the return chosen while it holds one, and keeps a
// name of the clerk's own.
bool isReturnFileName(const QString &name);

// The [IRP5] keys a tax year reads, each with its default.
struct TaxYearKeys {
    QString under65Key, under65Default;
    QString over65Key, over65Default;
    QString fileKey, fileDefault;
};
// The keys of a tax year from 2001 to `lastYear`; none for other years.
std::optional<TaxYearKeys> taxYearKeys(int year, int lastYear);

// The tax period of tax year Y: 1 March of Y-1 to the last day of February
// of Y. Invalid dates for a year outside 2001 to `lastYear`.
struct TaxPeriodDates {
    QDate first, last;
};
TaxPeriodDates taxPeriodDates(int year, int lastYear);
// The last day of an August return of tax year Y: 31 August of Y-1, for Y
// from 2012 to `lastYear`; invalid otherwise.
QDate augustReturnEnd(int year, int lastYear);

// What the dialog writes into [IRP5] every time it is created: the ceilings
// `SIBWM2014` to `SIBWM2022` (and their "A" twins) as "0", and the default
// file names `LEGGER14`, `LEGGER14A` and `LEGGER`yy"F"/"A" from 15 to the
// two digits of the year before `lastYear`.
void writeCreationKeys(ini::IniFile &verwerk, int lastYear);

// The tax-period change on the open payroll's tables and VERWERK.INI: for
// the tax year `yearText` (the company's `Belastingjaar` as text) the
// creator record gets the year's first and last day (an empty table gains
// its first record) and [IRP5] `SIBWMAKS`, `SIBWMAKS65` and `LEGGER` the
// year's values. A text that is no year from 2001 to `lastYear` changes
// nothing. Returns whether the year was one.
bool changeTaxPeriod(const QString &yearText, int lastYear);
// The August step: the last day becomes the end of August of the tax year
// that `selectorText` names (2012 to `lastYear`); any other text changes
// nothing. Returns whether the day was set.
bool setAugustReturnEnd(const QString &selectorText, int lastYear);

// The creator record's period, as it stands (invalid dates when empty).
TaxPeriodDates storedTaxPeriod();

}  // namespace kv::returns
