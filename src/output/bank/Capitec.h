#pragma once
// Capitec's files: the import file in an ACB-type layout of 231-character
// records (header, one detail record per included pay sheet, the company's
// contra, trailer) and the comma-separated batch payment file of Capitec
// Business (one line per included pay sheet, no header). The ACB-type file
// rounds the net pay to cents first; the batch file writes it as it stands.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kv::bank {

struct CapitecBoxes {
    QDateTime sendDate;          // "File send date :", with its time of day
    QDate actionDate;            // "Action date :"
    QString cycleNumber;         // "File cycle number :", a whole number from 1
    QString description;         // "Description worker statement :"
    QString employerReference;   // "Employer Reference :"
    QString fileName;            // "File name :"
};

struct CapitecBusinessBoxes {
    QString workerStatement;     // "Worker statement :", at most 16 characters
    QString employerReference;   // "Employer Reference :", at most 16 characters
    QString fileName;            // "File name :"
};

// The account-type code of a detail record, from the first character of
// `Tipe rekening` (case-sensitive): "L" or "C" 1, "T" 3, anything else 2.
QString capitecAccountType(const QString &accountType);

BankFile buildCapitecFile(const QString &folder, const CapitecBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk);
BankFile buildCapitecBusinessFile(const QString &folder, const CapitecBusinessBoxes &boxes, const PaySheetWalk &walk,
                                  CommaRule commas);

}  // namespace kv::bank
