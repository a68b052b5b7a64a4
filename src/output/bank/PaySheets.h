#pragma once
// What the bank and wallet files read of the open payroll: the pay sheets
// they include, each with the fields of its employee, and the company
// record.
//
// The walk visits the pay-sheet table (the data module's `Table16`) from its
// first to its last row in its current order and leaves it on its first
// row. A pay sheet is included when its `Betaalmetode` is exactly the file's
// pay method, its `NKleing` is at least 0.01 and its `Betaal` is exactly
// "Betaal". The employee of a pay sheet is the employee record with its
// number (the one the employee table shows when it follows the pay sheet).

#include "output/bank/Problems.h"

#include <QDate>
#include <QFlags>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::bank {

inline const QString kBankTransfer = QStringLiteral("Bankoorplasing");
inline const QString kSmartCard = QStringLiteral("Smart Card");
inline const QString kProCard = QStringLiteral("ProCard");
inline const QString kEWallet = QStringLiteral("eWallet");
inline const QString kPaid = QStringLiteral("Betaal");

// The selection shared by every writer.
bool isIncluded(const QString &payMethod, double net, const QString &payFlag, const QString &wantedMethod);

// The personal details the card and wallet registrations carry.
struct PersonalDetails {
    QString idNumber;         // `ID nommer`
    QString passport;         // `Paspoortno`
    QString passportCountry;  // `PasspCountry`
    QDate birthDate;          // `Geboortedatum`; invalid when empty
    QString sex;              // `Geslag`, "Manlik" male
    QString designation;      // `Designation`
    QString postal1, postal2;  // `Posadreslyn1`, `Posadreslyn2`
    QString city;             // `ResCity`
    QString postalCode;       // `Poskode`
    QString email;            // `Epos`
    QString workPhone;        // `Werktel`
    QString cell;             // `Cell`
    QString poBox;            // `PostalBoxNo`
    QString poBranch;         // `POBranch`
    QString streetNumber;     // `BusStreetnr`
    QString street;           // `BusStreet`
    QString suburb;           // `BusSuburb`
};

struct BankPaySheet {
    int visit = 0;   // the pay sheet's place in the walk, 1 for the first row
    int number = 0;  // `Nommer`
    double net = 0;  // `NKleing`
    std::array<double, 10> deductions{};  // `Bedrag1` .. `Bedrag10` (wallet details only)

    bool hasEmployee = false;
    QString account;          // `Bankrekeningnr`, as typed (a card number for cards and wallets)
    QString branch;           // `Taknommer`
    QString surnameInitials;  // `Van & voorletters`
    QString reference;        // `Verw20`
    // Banking details.
    QString bank;             // `Bank`
    QString accountHolder;    // `AccountHolder`
    QString accountType;      // `Tipe rekening`
    // Names.
    QString firstNames;       // `Volle voorname`
    QString surname;          // `Handelsnaam`
    QString initials;         // `Voorletters`
    // Wallet details: `Verw11` .. `Verw20`, one per deduction slot.
    std::array<QString, 10> slotReferences{};
    PersonalDetails personal;

    // "Employee 12 (DU TOIT J)": where the sheet's problems are listed.
    QString where() const;
};

struct BankCompany {
    QString name;     // `FirmaNaam`
    QString account;  // `Bankrek`
    QString branch;   // `Banktak`
};

// The fields a file needs beyond the number, net pay, account, branch,
// surname and initials and `Verw20`, which every walk reads.
enum class Detail {
    Banking = 0x1,   // bank, account holder, account type
    Names = 0x2,     // first names, surname, initials
    Wallets = 0x4,   // the deduction amounts and slot references
    Personal = 0x8,  // the personal details
};
Q_DECLARE_FLAGS(Details, Detail)
Q_DECLARE_OPERATORS_FOR_FLAGS(Details)

struct PaySheetWalk {
    std::vector<BankPaySheet> included;  // in the order of the walk
    int visited = 0;                     // pay sheets visited, included or not
};

// Walks the open payroll's pay sheets (pending edits of the pay sheet and
// employee are stored first) and keeps the included ones with the fields of
// `details`; `visited`, when given, is called once per pay sheet. Leaves
// the pay-sheet table on its first row.
PaySheetWalk walkPaySheets(data::TFormdata &module, const QString &payMethod, Details details = {},
                           const std::function<void()> &visited = {});

// The pay sheet on which the pay-sheet table stands, whatever its pay
// method, flag and amount, with every detail.
BankPaySheet currentPaySheet(data::TFormdata &module);

// False, with the problem listed, for an included pay sheet that has no
// employee record; its file cannot be written.
bool employeeFound(FileChecks &checks, const BankPaySheet &sheet);

// The company record's name, bank account and branch code.
BankCompany readCompany(data::TFormdata &module);

}  // namespace kv::bank
