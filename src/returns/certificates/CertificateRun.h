#pragma once
// The certificate processing of the open payroll: the payment history of
// every pay-sheet employee becomes the employee's certificate code amounts
// (`Tax`, one row per source code that `Kodes` holds), and the employee
// record gets the periods worked (`Betaalpergewerk`), the certificate kind
// (`Certificate`, `RedeKode`) and the ETI flag. An employee without
// remuneration or tax in the tax period gets no certificate
// (CertificateRules.h, certificateDue). Pay sheets left without
// certificate rows are removed. The run works only in the copy of the
// payroll that "Duplicate Payroll" makes for a return
// (data/payrolls/PayrollDuplicate.h): in the payroll the clerk works in the
// pay sheets hold the next period's work, and the run is refused there
// before anything changes, whether it would remove pay sheets or not.
//
// Everything is read and checked before anything changes: the employment
// periods of every employee, the tax period's dates, the company's pay
// frequency, the source codes of the history, and that some amount of the
// history has a source code that `Kodes` holds (else no certificate would
// show an amount, and without 4141 and 4142 in `Kodes` every pay sheet
// would go). A check that fails raises a KovaldiError naming what to
// correct, and the payroll stays as it was. The changes (the employment
// rows the check drops, the August end of the tax period, the certificate
// rows, the employee fields and the removed pay sheets) are one
// transaction; the faults file is written beside it and takes its place
// only once the transaction is committed (StagedFiles.h).
//
//   CertificateRun run({period, yearShown, lastYear});   // reads and checks
//   if (!run.removalRefused().isEmpty())
//       ...                                           // refused: offer the copy
//   if (confirmed) {
//       CertificateOutcome outcome = run.apply(step);    // writes
//       // outcome.faults: the lines of "FOUTE.TXT"
//   }

#include "returns/certificates/CertificateRules.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kv::returns {

struct CertificateSettings {
    QString returnPeriod;  // yyyymm
    QString yearShown;     // the tax year the year selector shows (the August step)
    int lastYear = 0;      // the last tax year the program knows
};

struct CertificateOutcome {
    QStringList faults;  // the fault lines, also in "FOUTE.TXT"
    int employees = 0;   // pay sheets processed
    int removed = 0;     // pay sheets removed for want of certificate rows
    QStringList removedSheets;  // each "number name"
    // Of the removed, those whose history holds no remuneration or tax in
    // the tax period (certificateDue) and no amount without a source code,
    // each "number name"; removedSheets holds the others.
    QStringList unpaidSheets;
};

// The faults file the certificate pages write and the "Warnings" page shows.
QString certificateFaultFile();

class CertificateRun {
public:
    // Reads the payroll and runs every check; raises, changing nothing, on
    // the first check that fails.
    explicit CertificateRun(const CertificateSettings &settings);

    // The pay-sheet rows the run walks (twice: amounts, then removal).
    int paySheets() const { return int(m_paySheets.size()); }

    // The pay sheets that get no certificate row, each "number name": the
    // run removes them, which it does only in a copy for a return.
    const QStringList &paySheetsToRemove() const { return m_toRemove; }
    bool inReturnCopy() const { return m_returnCopy; }
    // Why the run is refused outside a copy for a return (naming the pay
    // sheets it would remove, if any); empty in a copy.
    QString removalRefused() const;

    // Writes the certificates in one transaction and the faults file;
    // `step` is called once per pay sheet in each walk. Raises, changing
    // nothing, when pay sheets are to be removed outside a copy for a return.
    CertificateOutcome apply(const std::function<void()> &step);

private:
    struct PaySheet {
        int number = 0;
        QString name;
    };
    struct Employee {
        QString reasonCode;
        double age = 0;
    };
    struct HistoryAmount {
        int code = 0;
        double amount = 0;
    };
    struct SourceCode {
        int group = 0;
        QString description;
    };

    // The days and periods an employee worked.
    struct Worked {
        int days = 0;
        double periods = 0;
    };

    void readPeriod();
    void checkEmployment();
    void readHistory();
    void readCodes();
    void requireCodedAmounts() const;
    void findPaySheetsToRemove();
    // The employee's certificate amounts into `amounts` (all zero on entry;
    // `held` is working room for the codes of his history).
    Worked certificateAmounts(const PaySheet &sheet, CodeAmounts &amounts, std::vector<int> &held) const;
    bool listed(int code, double amount) const;

    CertificateSettings m_settings;
    QDate m_first, m_last;
    bool m_augustEnd = false;  // the August step sets the last day
    double m_returnPeriods = 0;
    double m_ceiling = 0, m_ceiling65 = 0;
    std::vector<PaySheet> m_paySheets;
    QHash<int, Employee> m_employees;
    QHash<int, std::vector<EmploymentPeriod>> m_periods;  // what the check keeps
    std::vector<qint64> m_droppedPeriods;
    QHash<int, std::vector<HistoryAmount>> m_history;
    int m_uncodedAmounts = 0;  // history amounts of the pay sheets without a code
    QSet<int> m_uncodedEmployees;  // the employees of those amounts
    QHash<int, SourceCode> m_codes;
    QStringList m_toRemove;
    bool m_returnCopy = false;
};

}  // namespace kv::returns
