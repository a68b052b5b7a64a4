#pragma once
// ABSA's salary files: the Cashfocus text file (89 characters a line) and
// the Business Integrator Online file (102 characters a line), one line per
// included pay sheet and nothing else; and the check lists that show the
// Cashfocus lines instead of writing them. Neither file rounds the net pay
// to cents first: the amount is `NKleing` as AmountToCents writes it.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::bank {

struct AbsaBoxes {
    QString description;  // "Bankstaat beskrywing"
    QString fileName;     // "Lêer naam", both files
    QDate today;          // the date every line carries
};

BankFile buildCashfocusFile(const QString &folder, const AbsaBoxes &boxes, const PaySheetWalk &walk);
BankFile buildBusinessIntegratorFile(const QString &folder, const AbsaBoxes &boxes, const PaySheetWalk &walk);

// CheckA: the Cashfocus line of every included pay sheet, then the
// problems that would stop the file, if any, under a line of their own.
QStringList cashfocusCheckList(const AbsaBoxes &boxes, const PaySheetWalk &walk);

// CheckC: the fields of one pay sheet, whatever its pay method, flag and
// amount, one labelled line each, then its Cashfocus line.
QStringList cashfocusFieldLines(const AbsaBoxes &boxes, const BankPaySheet &sheet);

}  // namespace kv::bank
