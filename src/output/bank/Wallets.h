#pragma once
// The card and wallet files: the smart-card export (a line per wallet
// payment), the Procard payroll and card-holder files, and the eWallet Pro
// upload and payment files. Each selects the pay sheets of its own pay
// method ("Smart Card", "ProCard", "eWallet"); all are comma-separated,
// with a point as decimal separator.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QDate>
#include <QString>

#include <array>

namespace kv::bank {

// The nine wallets of a smart card, by name, with their numbers 0 to 8.
inline constexpr const char *kWalletNames[] = {"Primary Wallet", "Fuel Wallet",     "Transport Wallet",
                                               "Hotel Wallet",   "Canteen Wallet",  "Savings Wallet",
                                               "Water Wallet",   "Electricity Wallet", "Pension Wallet"};

// The wallet number of a wallet name as decimal text; any other text,
// empty included, gives "0".
QString KryWalletnr(const QString &walletName);
// A deduction slot's reference routes it to a wallet when its last six
// characters are "Wallet".
bool routedToWallet(const QString &slotReference);

struct ProcardBoxes {
    QString description;  // "Employee bank statement description"
    QString fileName;     // "File name", both Procard files
};

struct EWalletBoxes {
    QString payToCell;           // "Pay to Cellphone": "Y", "N" or "" (none chosen)
    QString pinMailer;           // "Pin Mailer Number"
    QString proFileName;         // "Pro File name"
    QString paymentFileName;     // "Payment File name"
    QString companyReference;    // "Company Reference"
    QString recipientReference;  // "Recipient Reference"
    QDate today;                 // the payment file's date
};

// The file is the "Filename" box with ".csv" added.
BankFile buildSmartCardFile(const QString &folder, const QString &fileName, const PaySheetWalk &walk,
                            CommaRule commas);
BankFile buildProcardPayrollFile(const QString &folder, const ProcardBoxes &boxes, const PaySheetWalk &walk,
                                 CommaRule commas);
BankFile buildProcardHolderFile(const QString &folder, const ProcardBoxes &boxes, const PaySheetWalk &walk,
                                CommaRule commas);
BankFile buildEWalletProFile(const QString &folder, const EWalletBoxes &boxes, const PaySheetWalk &walk,
                             CommaRule commas);
BankFile buildEWalletPaymentFile(const QString &folder, const EWalletBoxes &boxes, const BankCompany &company,
                                 const PaySheetWalk &walk, CommaRule commas);

// Gives every employee whose pay sheet is paid by "Smart Card" (whatever
// its pay flag) the texts of the deduction slots of `setup` that are routed
// to a wallet; the other slots, and every other employee, keep their own
// values, for `Verw11` to `Verw20` are also other files' references. All in
// one transaction; returns the number of employees given the setup. Leaves
// the pay-sheet table on its first row.
int transferWalletSetup(data::TFormdata &module, const std::array<QString, 10> &setup);

// A day as the payment file's second line writes it: its number (whole days
// since 30 December 1899) as a real in scientific notation, 23 characters:
// " 4.59600000000000E+0004" for 30 October 2025.
QString dayNumberText(const QDate &day);

}  // namespace kv::bank
