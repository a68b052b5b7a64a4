#pragma once
// The pages of the pay-sheet form's transfers tab "Oorplasings", one per
// bank or payment provider, with their boxes and buttons under the
// original components' names. Each page gives its boxes to the bank-file
// writers as one value; the pay-sheet form connects the buttons to its
// handlers (BstateTransfers.cpp). Page "Bank Windhoek 2" is the
// NamBankSettingsPage, whose boxes are kept in BankWindhoek.ini.

#include "output/bank/Absa.h"
#include "output/bank/Capitec.h"
#include "output/bank/Fnb.h"
#include "output/bank/Nedbank.h"
#include "output/bank/StandardBank.h"
#include "output/bank/Wallets.h"
#include "output/bank/Windhoek.h"

#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kv::ui {
class DBComboBox;
class DBEdit;
class DBText;
class ProgressBar;
}  // namespace kv::ui

namespace kv::paysheet {

// The two read-only boxes "Number of transactions" and "Amount in cent".
struct CountBoxes {
    QLineEdit *Count = nullptr;
    QLineEdit *Cents = nullptr;
    void show(int count, qint64 cents) const;
};

// "Std Bank - CATS / NAMPAY": the CATS file, the master batch file and the
// NAMPAY SSVS file.
class CatsPage : public QWidget {
    Q_OBJECT
public:
    explicit CatsPage(QWidget *parent = nullptr);
    bank::CatsBoxes boxes() const;
    bank::NampayBoxes nampay() const;
    bool boxesFilled() const;

    QDateEdit *ActionDate = nullptr;
    QLineEdit *BatchDescription = nullptr, *EmployeeReference = nullptr, *CompanyReference = nullptr;
    QLineEdit *FileName = nullptr;
    CountBoxes Totals;
    QLineEdit *PispCode = nullptr, *ShortName = nullptr, *TrackingPeriod = nullptr;
    QPushButton *BitBtn25 = nullptr;  // "Create Cats file"
    QPushButton *BitBtn11 = nullptr;  // "Create Master File"
    QPushButton *BitBtn12 = nullptr;  // "Add Company "
    QPushButton *BitBtn14 = nullptr;  // "Add Company + Finalize Batch"
    QPushButton *BitBtn20 = nullptr;  // "Create NAMPAY SSVS"
};

// "Standard BankDomestic": the Business Online Domestic file.
class DomesticPage : public QWidget {
    Q_OBJECT
public:
    explicit DomesticPage(QWidget *parent = nullptr);
    bank::DomesticBoxes boxes() const;
    bool boxesFilled() const;

    QDateEdit *ActionDate = nullptr;
    QLineEdit *BatchDescription = nullptr, *EmployeeReference = nullptr, *CompanyReference = nullptr;
    QLineEdit *FileName = nullptr, *CompanyCode = nullptr, *EntryClass = nullptr, *BatchNumber = nullptr;
    QComboBox *TestLive = nullptr;
    QLineEdit *PaymentMethod = nullptr;
    QComboBox *Rtgs = nullptr;
    QLineEdit *AccountType = nullptr;
    CountBoxes Totals;
    QPushButton *BitBtn7 = nullptr;  // "Create Domestic file"
};

// "ABSA Bank - Cashfocus": the Cashfocus and Business Integrator Online
// files and the check lists.
class CashfocusPage : public QWidget {
    Q_OBJECT
public:
    explicit CashfocusPage(QWidget *parent = nullptr);
    bank::AbsaBoxes boxes(const QDate &today) const;

    QLineEdit *Edit11 = nullptr;    // "Bankstaat beskrywing"
    QLineEdit *LeerEdit = nullptr;  // "Lêer naam"
    QPushButton *BitBtn24 = nullptr;     // "Create Cashfocus file"
    QPushButton *BitBtn8 = nullptr;      // "Business Integrator Online"
    QToolButton *SpeedButton5 = nullptr;   // "CheckA"
    QToolButton *SpeedButton19 = nullptr;  // "CheckC"
    QPushButton *ButtonX = nullptr;        // "CheckD"
    QPlainTextEdit *Memo = nullptr;
    kv::ui::ProgressBar *Progress = nullptr;
};

// "Nedbank CSV".
class NedbankPage : public QWidget {
    Q_OBJECT
public:
    explicit NedbankPage(QWidget *parent = nullptr);
    bank::NedbankBoxes boxes() const;

    QLineEdit *CompanyDescription = nullptr, *EmployeeDescription = nullptr, *FileName = nullptr;
    QPushButton *BitBtn28 = nullptr;  // "Create Nedbank CSV file"
};

// "Smart Card": the wallet of each deduction slot per employee, and the
// export file.
class SmartCardPage : public QWidget {
    Q_OBJECT
public:
    explicit SmartCardPage(QWidget *parent = nullptr);
    // The current employee's slot texts, `Verw11` to `Verw20` as the lists show them.
    std::array<QString, 10> setup() const;

    QTabWidget *Pages = nullptr;  // "Wallet setup", "Export"
    kv::ui::DBText *Number = nullptr, *FirstNames = nullptr, *Surname = nullptr;
    std::array<kv::ui::DBComboBox *, 10> Wallets{};  // "Deduction 1" .. "Deduction 10"
    QPushButton *Previous = nullptr, *Next = nullptr;
    QPushButton *BitBtn26 = nullptr;  // "Transfer current setup to all employees"
    QLineEdit *FileName = nullptr;    // "Filename"
    QLineEdit *Extension = nullptr;   // "File extension", "csv"
    QPushButton *BitBtn27 = nullptr;  // "Create Smart Card export file"
};

// "Capitec Bank": the ACB-type import file.
class CapitecPage : public QWidget {
    Q_OBJECT
public:
    explicit CapitecPage(QWidget *parent = nullptr);
    bank::CapitecBoxes boxes() const;

    QDateTimeEdit *SendDate = nullptr;
    QDateEdit *ActionDate = nullptr;
    QLineEdit *CycleNumber = nullptr, *Description = nullptr, *EmployerReference = nullptr, *FileName = nullptr;
    QToolButton *SpeedButton55 = nullptr;  // "Create Capitec Import file"
};

// "Capitec Business": the batch payment file.
class CapitecBusinessPage : public QWidget {
    Q_OBJECT
public:
    explicit CapitecBusinessPage(QWidget *parent = nullptr);
    bank::CapitecBusinessBoxes boxes() const;

    QLineEdit *WorkerStatement = nullptr, *EmployerReference = nullptr, *FileName = nullptr;
    QToolButton *SpeedButton43 = nullptr;  // "Create Capitec Batch Payment File"
};

// "FNB": the PACS, Enterprise and ACB files.
class FnbPage : public QWidget {
    Q_OBJECT
public:
    explicit FnbPage(QWidget *parent = nullptr);
    bank::FnbBoxes boxes() const;

    QLineEdit *Edit55 = nullptr;  // "Clients User Code (4 characters): "
    QLineEdit *Generation = nullptr, *CreationDate = nullptr, *FirstActionDate = nullptr, *LastActionDate = nullptr;
    QLineEdit *EntryClass = nullptr, *OwnReference = nullptr, *RecipientReference = nullptr, *FileName = nullptr;
    QComboBox *TypeOfService = nullptr;
    QDateEdit *Date = nullptr;  // "Date :", read by no file
    QToolButton *SpeedButton20 = nullptr;  // PACS
    QPushButton *BitBtn46 = nullptr;       // Enterprise
    QPushButton *BitBtn6 = nullptr;        // ACB
};

// "eWallet": the Pro upload file and the payment file.
class EWalletPage : public QWidget {
    Q_OBJECT
public:
    explicit EWalletPage(QWidget *parent = nullptr);
    bank::EWalletBoxes boxes(const QDate &today) const;

    QComboBox *PayToCell = nullptr;
    QLineEdit *PinMailer = nullptr, *ProFileName = nullptr, *PaymentFileName = nullptr;
    QLineEdit *CompanyReference = nullptr, *RecipientReference = nullptr, *Subject = nullptr;
    QPushButton *Button12 = nullptr;  // "eWallet Create Pro File"
    QPushButton *Button13 = nullptr;  // "Payment File"
};

// "Procard": the payroll and card-holder files.
class ProcardPage : public QWidget {
    Q_OBJECT
public:
    explicit ProcardPage(QWidget *parent = nullptr);
    bank::ProcardBoxes boxes() const;

    QLineEdit *Description = nullptr, *FileName = nullptr;
    QPushButton *Button10 = nullptr;  // "Create Procard Payroll File"
    QPushButton *Button11 = nullptr;  // "Create Procard Holder File"
};

// "PayAccSys".
class PayAccSysPage : public QWidget {
    Q_OBJECT
public:
    explicit PayAccSysPage(QWidget *parent = nullptr);
    bank::PayAccSysBoxes boxes() const;
    bool boxesFilled() const;

    QDateEdit *ActionDate = nullptr;
    QLineEdit *BatchDescription = nullptr, *EmployeeReference = nullptr, *CompanyReference = nullptr;
    QLineEdit *FileName = nullptr;
    CountBoxes Totals;
    kv::ui::DBEdit *ZimbabweReference = nullptr;  // the current employee's `Verw20`
    QPushButton *BitBtn17 = nullptr;  // "Create PayAccSys File"
};

// "Bank Windhoek": the bureau file.
class WindhoekBureauPage : public QWidget {
    Q_OBJECT
public:
    explicit WindhoekBureauPage(QWidget *parent = nullptr);
    bank::WindhoekBureauBoxes boxes() const;
    bool boxesFilled() const;

    QLineEdit *UserCode = nullptr;
    QDateEdit *CreationDate = nullptr, *PaymentDate = nullptr;
    QLineEdit *Reference = nullptr, *FileName = nullptr;
    QPushButton *BitBtn18 = nullptr;  // "Create EPAC import file"
};

}  // namespace kv::paysheet
