#pragma once
// Recording the reconciled figures of a return: four rows (UIF, SDL, ETI,
// PAYE) in the program-wide `Recon_Detail`, each with the figure from the
// payment history and the figure from the certificates. Only figures the
// reconciliation worked out are posted, never a typed text, and only when
// every one agrees to within R10.00:
//   UIF   account 12 beside the code 4141 rows (the employees' share), and
//         the certificates' 4141 (both shares) beside twice the coded UIF;
//   SDL   the code 4142 rows beside the certificates' 4142;
//   PAYE  the code 4101 rows beside the certificates' tax;
//   ETI   the code 4118 rows beside the certificates' ETI.
// A gap of exactly R10.00 passes, one cent more is refused, whichever way.

#include "returns/recon/CertificateRecon.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::returns {

// The message of the first figure out by more than R10.00, in the order
// UIF, UIF on the certificates, SDL, PAYE, ETI; nothing when all agree.
std::optional<QString> reconPostRefusal(const ReconFigures &figures);

struct ReconPostChoice {
    int finYear = 0;
    QString returnPeriod;  // "AUG" or "FEB"
    QString payroll;       // the open payroll's name
    QDateTime stamp;
    // Tests: called inside the transaction after each row.
    std::function<void(int)> afterRow;
};

// Appends the four rows in one transaction; a failure leaves the table as
// it was. Raises, naming the gap, when reconPostRefusal refuses.
void postReconciliation(data::TFormdata &module, const ReconFigures &figures, const ReconPostChoice &choice);

}  // namespace kv::returns
