#pragma once
// The arithmetic of the tax certificates, without tables: the pay frequency
// in periods, the days and periods an employee worked in the tax period,
// the check of the employment periods, and the certificate code amounts of
// one employee from the sums of the payment history (rounding and the
// derived codes).

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kv::returns {

// ---- periods ----------------------------------------------------------------

// FIRMA `BetaalPeriode` in periods per year: "Weekliks" 53, "Twee Weekliks"
// 26, "Drie Weekliks" 17.3333, "Vier Weekliks" 13, "Jaarliks" 1, "Daagliks"
// 365, "Maandeliks" 12; none for any other text.
std::optional<double> periodsPerYear(const QString &frequency);
// The periods of the return: the year's, halved for an August return.
double periodsOfReturn(double perYear, bool augustReturn);

// One employment period (`Ontslag`); an empty date is invalid.
struct EmploymentPeriod {
    qint64 row = 0;  // the table's row id
    QDate start, dismissal;
};

// The days of the employment periods within the tax period: an empty start
// counts from the first day, an empty dismissal to the last day; a period
// that ends before it starts counts nothing.
int daysWorked(const std::vector<EmploymentPeriod> &periods, const QDate &first, const QDate &last);
// Days worked over the days of the tax period, times the periods of the
// return; 0 without days.
double periodsWorked(int days, const QDate &first, const QDate &last, double returnPeriods);

// The check of one employee's employment periods (in entry order). Rows
// with neither date, and rows that start before 1950, are to be removed;
// of the others a start before the previous row's dismissal is a fault, and
// a row that is not the last without its dismissal or its start. The first
// fault found is named; `removed` lists the rows to remove.
struct EmploymentCheck {
    std::vector<qint64> removed;
    QString fault;  // empty when the periods are sound
    std::vector<EmploymentPeriod> kept;
};
EmploymentCheck checkEmploymentPeriods(int employee, const std::vector<EmploymentPeriod> &periods);

// ---- code amounts -------------------------------------------------------------

inline constexpr int kFirstSourceCode = 1;
inline constexpr int kLastSourceCode = 9999;

// A history row's `Kode` as a source code: none for an empty code; 0 for
// a code that is no whole number from 1 to 9999 ("ABC", "12345").
std::optional<int> sourceCodeOf(const QString &code);
bool isSourceCode(int code);

// One employee's amounts by source code (index = code; 0 unused).
using CodeAmounts = std::array<double, kLastSourceCode + 1>;

// One code's amount as the certificate holds it: codes 4101 to 4999 to the
// cent; every other code to the cent and then to whole units, towards zero.
double roundCodeAmount(int code, double amount);
// Rounds every amount as roundCodeAmount does, 4141 (the employee's UIF)
// then doubled for the employer's share.
void roundCodeAmounts(CodeAmounts &amounts);
// The same for the codes listed, each once: the amounts of the others are
// zero.
void roundCodeAmounts(CodeAmounts &amounts, const std::vector<int> &codes);

// Forms the derived codes, in this order: 3696 (non-taxable income), 3699
// (gross remuneration; kept as posted for the return "201602"), the SITE
// and PAYE split at `siteCap` (the tax of 4101 and 4102 together: above the
// cap it is 4102, up to the cap 4101), 4149, 4497 and 4582. Sums are
// rounded to the cent.
void deriveCodes(CodeAmounts &amounts, double siteCap, const QString &returnPeriod);

// The codes deriveCodes forms: with the codes of his history, the only
// codes whose amounts an employee's certificate can hold.
inline constexpr std::array<int, 7> kDerivedCodes{3696, 3699, 4101, 4102, 4149, 4497, 4582};

// Whether the amounts make a certificate: some remuneration (an income
// code, 3601 to 3999, above zero) or tax withheld (4101, 4102 or 4115 above
// zero, which the return must carry even without income). An employee
// without either in the tax period, one taken on whose first pay is not
// posted yet, gets none.
bool certificateDue(const CodeAmounts &amounts);

// The SITE cap of an employee: the year's ceiling pro rata to the periods
// worked, to the cent; 0 without periods of the return.
double siteCap(double yearCeiling, double worked, double returnPeriods);

// What a run is told, nothing changed, when no amount of the history of
// its pay sheets has a source code that `Kodes` holds: no certificate would
// show an amount. Says what was found (the table empty, how many amounts
// have no code, which codes of the history the table lacks, or no amount at
// all) and what to set up.
QString noSourceCodeMessage(bool tableEmpty, int uncodedAmounts, QList<int> missingCodes);

// The certificate kind the amounts give.
struct CertificateKind {
    QString reasonCode;    // `RedeKode`
    QString certificate;   // `Certificate`
    bool changed = false;  // false: both stay as they were
};
// "IRP5" with reason "00 - Nie van toepassing" when 4101 or 4102 is above
// zero; else, only for a reason that starts "00" or was never set (a new
// employee's empty one), "IT3(a)" with reason "02 - Vergoeding is minder as
// belastingdrempel". Another reason is the clerk's and stays.
CertificateKind certificateKind(const CodeAmounts &amounts, const QString &reasonCode);
// The same choice for a certificate on which the tax is `taxed` (above zero).
CertificateKind certificateKind(bool taxed, const QString &reasonCode);

}  // namespace kv::returns
