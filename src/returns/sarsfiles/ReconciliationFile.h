#pragma once
// The employer reconciliation file for the tax authority: one employer
// record, one tax certificate (IRP5 or IT3(a)) per pay sheet in number
// order, and the totals record, every field written and checked by the
// writers of SarsFields.h, each broken rule one line of the fault list
// ("FOUTE.TXT"). The build never stops for a fault: the clerk reads the
// list afterwards.
//
// It reads the company and creator records, the pay sheets, the employee
// records, their employment spells, the certificate amounts (`Tax`) and
// the ETI months, and in one transaction writes each employee's
// certificate number (`IRP5`) and pay periods (`Betaalper`), registers the
// numbers it issued (CertificateRegister.h), stamps the creator record,
// rebuilds the split certificate tables `Tax1` to `Tax4` and writes both
// files; a failure anywhere leaves the tables and the earlier files as
// they were.
//
// What it mends in the older program's file: an empty birth or start date
// is written empty and reported (not 30 December 1899); the ETI months are
// those of the return (March to August, or March to February); the code
// sum is 64-bit and the amount total is summed in whole cents; a value with
// a double quote, comma or "|" is reported and the character removed; the
// minimum wage (7003) is read as a number and written with two decimals;
// certificate numbers are never issued twice; the employer record writes
// the contact person as first names (2025) and surname (2036), the address
// lines as street number, street, suburb and city (CertificateSources.h),
// diplomatic indemnity "N" and the country "ZA" where the records hold
// none, and leaves a field without a value out. Where the authority's
// published rules are stricter than the layout, the layout stands and the
// fault list says so: a 4101 amount (not used since 2014), a certificate
// with none of 4101, 4102 or 4115 above zero and no 4150, an IRP5 without
// tax or an IT3(a) with tax, more pay periods worked than the year has, a
// certificate without income above zero, a nature of person the year does
// not take, and an address part too long for its field.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::returns {

struct ReconciliationRequest {
    QString payrollFolder;
    QString period;       // the return, yyyymm: "02" annual, "08" interim
    QString fileName;     // as typed; a bare name lands in the payroll folder
    QString minimumWage;  // the minimum wage per month for 7003, as typed
    bool english = true;
    // The first certificate number; none: above the highest issued.
    std::optional<qint64> firstNumber;
    QDateTime now;
};

struct ReconciliationResult {
    QString filePath;
    QString faultPath;
    QStringList lines;   // the file
    QStringList faults;  // the fault list
    int certificates = 0;
    int irp5 = 0;  // of the certificates, those of each kind
    int it3a = 0;
    qint64 firstNumber = 0;  // of the certificates issued (none: 0)
    qint64 lastNumber = 0;
};

// The pay periods of the year (3200) for the pay frequency word
// (`BetaalPeriode`) and the return; 0 for an unknown word.
double payPeriodsInYear(const QString &frequency, bool augustReturn);

// Builds and writes the file. Raises KovaldiError, with nothing written,
// when no period is given, when the numbering is refused (see
// firstCertificateNumber) or when a table or file cannot be written.
ReconciliationResult writeReconciliationFile(const ReconciliationRequest &request);

}  // namespace kv::returns
