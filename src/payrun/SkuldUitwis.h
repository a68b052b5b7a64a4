#pragma once
// "Konsolideer/Verwyder Transaksies": shortens the debt and loan ledger.
// For a range of accounts and a range of employees it removes the ledger
// lines (SKULD2, the data module's `Table19`), all of them or those up to a
// date, and optionally puts one line per account and employee in their
// place that carries their debit and credit totals. The balance rows keep
// their old balance until the ledger dialog works them out again, which it
// does as soon as this dialog closes.
//
// "Gaan Voort" does the whole range in one transaction: an error (a bound
// that is not a number, a refused write) leaves every line as it was.
// The texts are Afrikaans only.

#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace kv::store {
class ClientDataSet;
class DataSource;
}  // namespace kv::store

namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::payrun {

// What "Gaan Voort" does, read from the dialog's controls.
struct LedgerRemoval {
    int firstAccount = 0;
    int lastAccount = 0;
    int firstEmployee = 0;
    int lastEmployee = 0;
    bool consolidate = false;  // "Konsolideer Transaksies"; else "Verwyder Transaksies"
    bool upToDate = false;     // "Tot op datum"
    QDate cutOff;              // the date of "Tot op datum"
    QDate today;               // the date of a consolidated line without a cut-off
    QString user;              // `Bygewerk` of a consolidated line
};

// Removes (and consolidates) the ledger lines of the range through the data
// module's chart, balance rows and lines, in one transaction.
void removeLedgerLines(const LedgerRemoval &removal);

class TSkuldUitwisForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSkuldUitwisForm(QWidget *parent = nullptr);
    ~TSkuldUitwisForm() override;

    void FormCreate();
    void FormDestroy();
    void DatumCheckClick();
    void BitBtn1Click();
    void BitBtn2Click();

    QRadioButton *VerwyderCheck = nullptr;
    QRadioButton *KonsolCheck = nullptr;
    QGroupBox *GroupBox1 = nullptr;  // " Rekening "
    QLabel *Label1 = nullptr;        // "vanaf"
    ui::DBLookupComboBox *BRekeningEdit = nullptr;
    QLabel *Label2 = nullptr;  // "tot"
    ui::DBLookupComboBox *ERekeningEdit = nullptr;
    QGroupBox *GroupBox2 = nullptr;  // " Werknemer "
    QLabel *Label3 = nullptr;
    ui::DBLookupComboBox *BWerknemer = nullptr;
    QLabel *Label4 = nullptr;
    ui::DBLookupComboBox *EWerknemer = nullptr;
    QCheckBox *DatumCheck = nullptr;
    QDateEdit *DatumEdit = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "Gaan Voort"
    QPushButton *BitBtn2 = nullptr;  // "Kanselleer"

    std::unique_ptr<store::ClientDataSet> ClientDataSet1;  // fields "1" .. "4": the chosen keys
    store::DataSource *DataSource1 = nullptr;

private:
    class Positions;

    void createControls();
    ui::DBLookupComboBox *lookup(QWidget *parent, store::DataSource *list, const QString &key,
                                 const QString &listFields, const QString &field);
    LedgerRemoval chosenRemoval() const;

    bool m_paySheetsWereOpen = false;
    std::unique_ptr<Positions> m_positions;
};

}  // namespace kv::payrun
