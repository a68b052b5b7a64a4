#pragma once
// The UIF declaration on the open payroll's tables: processing the payment
// history of the declaration periods into the employees' figures and the
// company totals, reading what the file builders need, and writing the
// declaration file (or the Namibian file), its report copy, the fault list
// "FOUTE.TXT" and the sender's instruction file "SendData.inf".
//
// Processing for one month sets the declaration mark (VERWERK.INI
// [WVF TEKSLEER] VERWERKMAAND = the month); every other run that writes the
// declaration fields (multi-month lists, the UI19 runs) clears it, and the
// builders refuse without a mark for the month they declare, so a file
// never carries figures that were not worked out for its month.

#include "returns/uif/UifDeclaration.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <map>

namespace kv::store {
class Database;
}

namespace kv::returns {

// The chart of accounts as the UIF figures need it: the `WVF` switch of
// the earning accounts 1 to 10 and the monthly ceiling (`Plafon` of account
// 12), with the months of the company's pay period (`BetaalPeriode`) that
// scale it to a period as the pay run does.
struct UifAccounts {
    std::array<double, 11> percentage{};  // accounts 1 to 10
    double ceiling = 0;
    bool ceilingFound = false;
    // The months of a pay period; a frequency the rule does not know keeps
    // 1, the month's ceiling for each period.
    double monthsPerPeriod = 1;
    // The ceiling of one pay period, to the cent.
    double periodCeiling() const;
};
UifAccounts readAccountSwitches();

// Ten earnings amounts and the UIF deduction of one employee, over the
// periods and in each period.
struct HistorySums {
    std::array<double, 11> earnings{};  // accounts 1 to 10
    double deduction = 0;               // account 12
    // Each period's earnings of accounts 1 to 10, by period number.
    std::map<int, std::array<double, 11>> periodEarnings;
    // One history row of account 1 to 10 or 12 in `period`, each sum rounded
    // to cents as it is added.
    void add(int account, int period, double debit, double credit);
};
// Every employee's sums over the periods `firstPeriod` to `lastPeriod`.
QHash<int, HistorySums> readHistorySums(store::Database &database, int firstPeriod, int lastPeriod);

// An employee's month: the gross, the UIF remuneration and the deduction.
// The remuneration is that of each period within the period's ceiling, as
// the pay run charged the contribution on it, summed over the periods: the
// earnings of the UIF accounts in the period, at most the period's ceiling
// (over more than one month, the deduction times 100).
struct UifFigures {
    double gross = 0, remuneration = 0, deduction = 0;
    bool contributor() const { return deduction >= 0.01; }
};
UifFigures uifFigures(const UifAccounts &accounts, const HistorySums &sums, bool multiMonth);

// A date as the employee record keeps it: none on or before 14 December
// 1900, the old program's stand-in for an empty date.
QDate storedDate(const QDate &date);

struct UifProcessing {
    double ceiling = 0;  // `Plafon` of account 12
    int employees = 0;   // processed (not excluded)
    int declared = 0;    // of them declared (declaredByFigures): the employee records of the file
    double totalGross = 0, totalUif = 0, totalContribution = 0;
};

// Works out BBB, BUIF and UIF2, the reason, dates and status of every
// employee that is not excluded from the history of the periods `BPeriode`
// to `EPeriode`, the company totals and the number of employees the file
// will declare (`Aantal`), in one transaction. The employee's UIF
// registration (`WVF`), which the pay run charges by, stays as the clerk
// set it. `multiMonth`: BUIF is the deduction times 100 (the lists over
// more than one month). Raises, changing nothing, when the period range is
// not chosen, account 12 is missing or no history is posted for the periods
// (every gross would be 0 and no one declared); `english` words that last
// refusal.
// `beforeWriting` runs once the checks have passed, before anything is
// written. `today` decides which dismissal dates lie too far ahead to stand
// (more than 30 days).
UifProcessing processUifHistory(bool multiMonth, const QDate &today, bool english = true,
                                const std::function<void()> &beforeWriting = {});

// The declaration mark (see above).
QString declarationMark();
void setDeclarationMark(const QString &month);
void clearDeclarationMark();

// The header's figures of the company and creator records; the contact
// person and telephone as EmployerContact.h gives them.
DeclarationCompany readDeclarationCompany();
// Every employee in number order, the order of the name list.
std::vector<DeclarationEmployee> readDeclarationEmployees();

QString uifFileName(const QString &suffix);  // from the company's `WVFNommer`
// VERWERK.INI [WVF TEKSLEER] AGTERVOEGSEL and VORIGEMAAND.
void storeSuffix(const QString &suffix);
void storeSentMonth(const QString &month);

struct BuiltReturn {
    DeclarationFile file;
    QString path;          // the declaration (or Namibian) file
    bool written = false;  // passed: the file, its copy, `Aantal` and the suffix were written
};

// Builds the file for `payMonth` and writes "FOUTE.TXT". When the file
// passes, writes it under the suffix, its report copy ("wvfverslag.csv" or
// "SSExcelReport.csv"), `Aantal`, the suffix and "SendData.inf". A rejected
// file writes none of them and removes "SendData.inf", so that the sender
// is not left pointing at an earlier file as if it were this build's; an
// earlier file of the same name stays as it was. Raises (writing nothing)
// when the month has no declaration mark.
BuiltReturn buildReturnFile(DeclarationKind kind, const QString &suffix, const QString &payMonth, bool english);

// Multi-month lists: the report copy "wvfverslag.csv" alone, never the file
// for the office.
DeclarationFile writeMultiMonthReport(const QString &payMonth, bool english);

}  // namespace kv::returns
