#pragma once
// The Namibian bank-transfer settings: the fixed details of the bank's
// electronic transfer file (file name, two references, the bank's BIC code,
// the payer's own reference, single or consolidated booking), collected on
// the page "Bank Windhoek 2" of the pay sheet's setup panel and kept per
// payroll in "BankWindhoek.ini":
//
//   [Edit]      2 file name, 3 source reference, 4 BIC code,
//               5 employee bank reference, 7 own reference (texts)
//   [Combobox]  1 batch booking: 0 "Single", 1 "Consolidated"
//
// A missing file or key gives empty texts and "Single". The page's creation
// and payment dates are not kept.

#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace kv::paysheet {

struct NamBankSettings {
    QString fileName;         // Edit99, "Filename : eg SalaryAug2019"
    QString sourceRef;        // Edit94, "Source Ref (TxId):"
    QString bicCode;          // Edit101, "BIC Code:"
    QString employeeBankRef;  // Edit102, "Employee Bank Ref:"
    QString ownRef;           // Edit103, "Own Ref:"
    int batchBooking = 0;     // ComboBox7's index, "Btchbookg:"

    bool operator==(const NamBankSettings &) const = default;
};

// "BankWindhoek.ini" in the open payroll's folder.
QString namBankSettingsPath();

NamBankSettings readNamBankSettings(const QString &path);
// Writes all six values, creating the file and its sections when missing.
void writeNamBankSettings(const QString &path, const NamBankSettings &settings);

// The page "Bank Windhoek 2" under "Oorplasings" of the pay sheet's setup
// panel, with its controls under their own names. The pay-sheet form puts
// the page into its setup panel, fills it from the file in its creation
// handler (`LoadFrom`) and writes it back in `TFormbstaat.Button5Click`
// ("Close" of the setup panel, `SaveTo`), whether or not the page was
// visited; `BitBtn37` ("Create EPAC import file") runs the form's
// `BitBtn37Click`, which reads the controls.
class NamBankSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NamBankSettingsPage(QWidget *parent = nullptr);

    NamBankSettings Settings() const;
    void SetSettings(const NamBankSettings &settings);
    void LoadFrom(const QString &path);
    void SaveTo(const QString &path) const;

    QLineEdit *Edit99 = nullptr;
    QLineEdit *Edit94 = nullptr;
    QLineEdit *Edit101 = nullptr;
    QLineEdit *Edit102 = nullptr;
    QLineEdit *Edit103 = nullptr;
    QComboBox *ComboBox7 = nullptr;
    QDateTimeEdit *CreationDate = nullptr;  // "Creation Date" with its time of day, not kept
    QDateEdit *PaymentDate = nullptr;   // "Payment Date", not kept
    QPushButton *BitBtn37 = nullptr;
};

}  // namespace kv::paysheet
