#pragma once
// The employer's bulk income-tax registration bundle for the tax
// authority: one employer record, one registration record per pay sheet in
// number order (identity, contact, addresses, dates of employment, pay
// periods and bank account, under the certificate type the employee record
// holds) and the end record with the record count and the code total.
// Fields are written and checked by the writers of SarsFields.h; every
// broken rule is one line of the fault list ("FOUTE.TXT") and the file is
// still completed. Both files are Windows-1252 text, each line ended by
// CR LF, in the payroll folder.
//
// In one transaction with the files the build gives every employee a
// certificate number from the payroll's register (CertificateRegister.h),
// so that no number is issued twice, and stores it in `IRP5` with the pay
// periods of the year in `Betaalper`; it stamps the creator record
// (`Datum`, and for the interim return `FindatumLaaste`, 31 August) and
// rebuilds the split certificate tables `Tax1` to `Tax4` from `Tax`. A
// failure anywhere leaves the tables and the earlier files as they were.
//
// Where it mends the older program's file: the code total is 64-bit; a
// double quote, comma or "|" in a value is reported and removed; 3246
// carries the employee's own account-holder relationship (1 own, 2 joint,
// 3 third party); an empty birth or start date is written empty and
// reported, not as the zero date.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kv::returns {

struct RegistrationBundleRequest {
    QString payrollFolder;
    QString period;    // the return, yyyymm: "08" at the end is the interim return
    QString fileName;  // a bare name lands in the payroll folder
    bool english = true;
    QDateTime now;
};

struct RegistrationBundleResult {
    QString filePath;
    QString faultPath;
    QStringList lines;   // the file
    QStringList faults;  // the fault list
    int employees = 0;
    qint64 firstNumber = 0;  // of the certificate numbers issued (none: 0)
    qint64 lastNumber = 0;
};

// The name of the bundle's file in the payroll's VERWERK.INI: [IRP5]
// LEGGER15F, "IRP5.15F" when it is not set.
QString registrationBundleFileName(const QString &payrollFolder);

// Builds and writes the bundle. Raises KovaldiError, with nothing written,
// when no period is given, when the numbering is refused (see
// firstCertificateNumber) or when a table or file cannot be written.
RegistrationBundleResult writeRegistrationBundle(const RegistrationBundleRequest &request);

}  // namespace kv::returns
