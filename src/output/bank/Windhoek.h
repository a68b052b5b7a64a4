#pragma once
// Bank Windhoek's files: the ISO 20022 customer credit transfer in the
// bank's own variant of pacs.008.001.10 (UTF-8, one element a line, tabs
// before it) and the fixed-width bureau file of 150-character records.
// Both land in the open payroll's folder. The XML writes the net pay as it
// stands with two decimals; the bureau file rounds it to cents first. The
// XML requires a BIC in the BIC box (as in every employee's bank), the
// company's name and every account holder, and gives each transaction its
// own TxId: the source reference, a dash and the employee number, at most
// 35 characters.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kv::bank {

inline const QString kWindhoekNamespace = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:bwk.pacs.008.001.10");

struct WindhoekXmlBoxes {
    QDateTime creation;        // "Creation Date", with its time of day
    QDate payment;             // "Payment Date"
    QString fileName;          // "Filename : eg SalaryAug2019", ".dat" is added
    QString sourceReference;   // "Source Ref (TxId):"
    QString bic;               // "BIC Code:"
    QString employeeBankRef;   // "Employee Bank Ref:"
    QString ownReference;      // "Own Ref:"
    int batchBooking = 0;      // "Btchbookg:" 0 Single, 1 Consolidated
};

struct WindhoekBureauBoxes {
    QString userCode;   // "User Code", a whole number of up to 4 digits
    QDate creation;     // "Creation Date"
    QDate payment;      // "Payment Date"
    QString reference;  // "Reference on Worker Statement"
    QString fileName;   // "Filename : eg SalaryAug2019", as typed
};

// The account-type code of the creditor account, from `Tipe rekening`
// compared exactly; anything else gives 2.
QString windhoekAccountType(const QString &accountType);

BankFile buildWindhoekXml(const QString &payrollFolder, const WindhoekXmlBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk);
BankFile buildWindhoekBureauFile(const QString &payrollFolder, const WindhoekBureauBoxes &boxes,
                                 const BankCompany &company, const PaySheetWalk &walk);

}  // namespace kv::bank
