#pragma once
// Nedbank's comma-separated file and the PayAccSys import file: one line
// per included pay sheet, fixed-width fields joined by commas, no header.
// Both round the net pay to cents first.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QString>

namespace kv::bank {

struct NedbankBoxes {
    QString companyDescription;   // "Company bank statement description"; empty: the employee's name
    QString employeeDescription;  // "Employee bank statement description"; empty: the company's name
    QString fileName;             // "File name"
};

struct PayAccSysBoxes {
    QString batchDescription;   // required, not written
    QString employeeReference;  // "Employee Statement reference", when `Verw20` is empty
    QString companyReference;   // required, not written
    QString fileName;           // "File name"
};

BankFile buildNedbankFile(const QString &folder, const NedbankBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk, CommaRule commas);
BankFile buildPayAccSysFile(const QString &folder, const PayAccSysBoxes &boxes, const PaySheetWalk &walk,
                            CommaRule commas);

}  // namespace kv::bank
