#pragma once
// The certificate processing of the open payroll: the payment history of
// every pay-sheet employee becomes the employee's certificate code amounts
// (`Tax`, one row per source code that `Kodes` holds), and the employee
// record gets the periods worked (`Betaalpergewerk`), the certificate kind
// (`Certificate`, `RedeKode`) and the ETI flag. Pay sheets left without
// certificate rows are removed.
//
// Everything is read and checked before anything changes: the employment
// periods of every employee, the tax period's dates, the company's pay
// frequency and the source codes of the history. A check that fails raises
// a KovaldiError naming what to correct, and the payroll stays as it was.
// The changes (the employment rows the check drops, the August end of the
// tax period, the certificate rows, the employee fields and the removed pay
// sheets) are one transaction.
//
//   CertificateRun run({period, yearShown, lastYear});   // reads and checks
//   if (confirmed) {
//       CertificateOutcome outcome = run.apply(step);    // writes
//       // outcome.faults: the lines of "FOUTE.TXT"
//   }

#include "returns/CertificateRules.h"

#include <QHash>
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

    // Writes the certificates in one transaction and the faults file;
    // `step` is called once per pay sheet in each walk.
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

    void readPeriod();
    void checkEmployment();
    void readHistory();
    void readCodes();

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
    QHash<int, SourceCode> m_codes;
};

}  // namespace kv::returns
