#pragma once
// FNB's salary files in the bank-clearing (ACB) record layout of 180
// characters: the offline-capture import file for PACS, the one for
// Enterprise, and the ACB file for Online Banking Enterprise.
//
// PACS numbers its detail records 1, 2, 3 over the records written (the
// contra takes the next number); Enterprise and ACB number every pay sheet
// visited, so the numbers of pay sheets passed over are skipped. Amounts
// are the net pay rounded to cents first.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QString>

namespace kv::bank {

struct FnbBoxes {
    QString userCode;            // "Clients User Code (4 characters): "
    QString generation;          // "Generation nr (0001 to 9999 or TEST) :"
    QString creationDate;        // "Creation date (yymmdd) :"
    QString firstActionDate;     // "First action date (yymmdd) :"
    QString lastActionDate;      // "Last action date (yymmdd) :"
    QString entryClass;          // "AccountType / Entry class :": 2 digits (PACS, Enterprise), 1 (ACB)
    QString ownReference;        // "Own Reference :" (PACS)
    QString recipientReference;  // "Recipient Reference :" (Enterprise, ACB)
    QString fileName;            // "File name :"
    QString typeOfService;       // "Type of service :", 10 characters as listed
};

BankFile buildFnbPacsFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk);
BankFile buildFnbEnterpriseFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                                const PaySheetWalk &walk);
BankFile buildFnbAcbFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                         const PaySheetWalk &walk);

}  // namespace kv::bank
