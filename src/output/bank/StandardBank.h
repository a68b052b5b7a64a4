#pragma once
// Standard Bank's files: the CATS file (and its records, which the master
// batch file and the NAMPAY file share), the Business Online Domestic file
// and the Namibian NAMPAY SSVS file.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QDate>
#include <QString>

namespace kv::bank {

// The boxes of page "Std Bank - CATS / NAMPAY" that the CATS, master batch
// and NAMPAY files read.
struct CatsBoxes {
    QDate actionDate;
    QString batchDescription;   // "Batch description"
    QString employeeReference;  // "Employee Statement reference"
    QString companyReference;   // "Company Statement Reference"
    QString fileName;           // "File name"
};

// The three boxes marked "# - Required for NAMPAY".
struct NampayBoxes {
    QString pispCode;        // "#PISP Code"
    QString shortName;       // "#Registered Short Name"
    QString trackingPeriod;  // "#Tracking Period (01 - 14)"
};

struct DomesticBoxes {
    QDate actionDate;
    QString batchDescription;   // required, not written
    QString employeeReference;  // "Employee Statement reference"
    QString companyReference;   // "Company Statement Reference"
    QString fileName;           // "File name"
    QString companyCode;        // "Company Code", 4 characters
    QString entryClass;         // "Entry Class", 2 digits
    QString batchNumber;        // "Batch number", 2 digits
    QString testLive;           // "TEST" or "LIVE"
    QString paymentMethod;      // "Payment method", 1 character
    QString rtgs;               // "RTGS indicator", a space or "Y"
    QString accountType;        // "Account Type", 1 character
};

// The CATS records, 143 characters each, numbers and amounts checked.
// Each adds its problems to `checks`.
QString catsHeader(FileChecks &checks, const CatsBoxes &boxes);
// The employee statement reference as the SD records carry it, checked once.
QString catsReference(FileChecks &checks, const CatsBoxes &boxes);
QString catsDetail(FileChecks &checks, const QString &reference, const BankPaySheet &sheet, qint64 sequence,
                   qint64 cents);
QString catsContra(FileChecks &checks, const CatsBoxes &boxes, const BankCompany &company);
QString catsTrailer(FileChecks &checks, qint64 count, qint64 totalCents);
// The boxes every CATS-layout file needs filled.
void checkCatsBoxes(FileChecks &checks, const CatsBoxes &boxes);

// The file named in "File name" under `folder`: SB, one SD per included
// pay sheet numbered from 1, SC, ST.
BankFile buildCatsFile(const QString &folder, const CatsBoxes &boxes, const BankCompany &company,
                       const PaySheetWalk &walk);

// Header, one detail record per included pay sheet, trailer; 96
// characters each.
BankFile buildDomesticFile(const QString &folder, const DomesticBoxes &boxes, const BankCompany &company,
                           const PaySheetWalk &walk);

// The CATS layout with an SD record of 213 characters that carries the
// NAMPAY fields.
BankFile buildNampayFile(const QString &folder, const CatsBoxes &boxes, const NampayBoxes &nampay,
                         const BankCompany &company, const PaySheetWalk &walk);

}  // namespace kv::bank
