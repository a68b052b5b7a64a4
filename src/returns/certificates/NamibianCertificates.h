#pragma once
// The Namibian tax certificates of the open payroll: every pay-sheet
// employee's payment history summed by certificate code into his row of
// `NamKodes` (the twenty amounts of the certificate), and on his employee
// record the certificate kind (`Certificate`, `RedeKode`) and the dates
// employed within the financial year (`Datum indiens`, `Datum ontslag`).
//
// The history is read with statements of its own: the data module's
// cursors keep their filters and positions, and are fetched again at the
// end. Each employee's writes (his record and his amounts) are one
// transaction, so a failure leaves him as he was and the employees before
// him done. A history row whose code is no whole number from 1 to 9999 is
// left out of every total, and told about before the employee's writes.
// A run in which no employee has an amount under a code that `Kodes` lists
// would write no certificate row: it is refused before anything changes,
// saying what to set up.
//
//   NamibianCertificateRun run;                  // reads the pay sheets
//   if (run.paySheets() == 0) return;            // nothing to check
//   if (!run.yearIsSet()) { tell(kNamibianYearNotSet); return; }
//   if (QString why = run.noCodedAmount(); !why.isEmpty()) { tell(why); return; }
//   run.apply(warn, step);

#include "returns/certificates/CertificateRules.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::returns {

// What the clerk is told when the creator record's financial year is not
// set (a day on or before 1 January 2000).
extern const char *const kNamibianYearNotSet;

// The warning of a history row whose `Kode` is not empty and no code from
// 1 to 9999: "Kode is ongeldig (" code ")".
QString invalidCodeWarning(const QString &code);

// The financial year is usable: both days after 1 January 2000, the last
// not before the first.
bool namibianYearIsSet(const QDate &first, const QDate &last);

// The dates employed that a certificate shows: those of the last employment
// period, the start no earlier than the year's first day (an empty start
// is the first day), the end no later than its last day (an empty
// dismissal is the last day). None without an employment period.
struct EmploymentDates {
    QDate start, end;
};
std::optional<EmploymentDates> certificateDates(const std::vector<EmploymentPeriod> &periods, const QDate &first,
                                                const QDate &last);

// Rounds every amount as the certificate holds it (roundCodeAmount), then
// forms the totals: 3699 (gross remuneration) the sum of codes 3601 to
// 3999 but 3699 itself, 4497 (total deductions) that of 4472, 4473, 4474,
// 4475, 4101 and 4005.
void formNamibianAmounts(CodeAmounts &amounts);

// The twenty amount fields of `NamKodes`, each named by a letter and the
// code it holds ("C3601", "T3699", "D4101"), in the order the page's grid
// shows them.
const QStringList &namibianAmountFields();
int codeOfAmountField(const QString &field);

struct NamibianOutcome {
    int employees = 0;     // pay sheets processed
    int rows = 0;          // `NamKodes` rows written
    int invalidCodes = 0;  // history rows left out for their code
};

class NamibianCertificateRun {
public:
    // Reads the pay sheets, the financial year and the known codes.
    NamibianCertificateRun();
    ~NamibianCertificateRun();
    NamibianCertificateRun(const NamibianCertificateRun &) = delete;
    NamibianCertificateRun &operator=(const NamibianCertificateRun &) = delete;

    int paySheets() const { return int(m_paySheets.size()); }
    bool yearIsSet() const { return namibianYearIsSet(m_first, m_last); }
    // Why the run would write no certificate row: no pay-sheet employee has
    // an amount under a code that `Kodes` lists (noSourceCodeMessage); empty
    // when one has. Reads the history up to the first employee who has.
    QString noCodedAmount() const;

    // Makes every pay-sheet employee's certificate, in number order: `warn`
    // gets each invalid code of his history before his writes, `step` is
    // called once per employee. Raises, naming the employee, when his writes
    // fail (his rolled back, the earlier ones kept), and, changing nothing,
    // for the reasons above. The pay sheet is on its first row afterwards.
    NamibianOutcome apply(const std::function<void(const QString &)> &warn, const std::function<void()> &step);

private:
    struct Employee;
    struct Writers;
    // His history into the working amounts; his employment dates.
    Employee readEmployee(int number) const;
    // His record and his amounts, in one transaction.
    void writeEmployee(const Employee &employee, Writers &writers, NamibianOutcome &outcome);
    // An amount of the working amounts has a code that `Kodes` lists.
    bool anyListed() const;

    std::vector<int> m_paySheets;
    QDate m_first, m_last;
    QSet<int> m_knownCodes;  // the codes `Kodes` lists
    std::unique_ptr<CodeAmounts> m_amounts;
};

}  // namespace kv::returns
