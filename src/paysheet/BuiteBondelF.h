#pragma once
// "External transactions": the batch of amounts an employee owes or is owed
// outside the pay envelope, per balance account 11 to 20. The clerk picks
// the account on the left, adds the employees of the pay sheets that pass
// the filter panel (with or without the amounts that cancel their
// balances), types or corrects lines, and posts the account's batch into the
// debt ledger and the pay sheets' balance slots (OutsideEnvelope.h). The
// batch stays in the payroll's BuiteBondel table until it is posted or
// cleared.
//
// Opened by the pay-sheet form's "Buite koevert transaksies" and
// "Transactions outside envelope", which expect the pay sheets, the chart of
// accounts and the work groups of the data module to be open. While the
// form is open the chart shows only accounts 11 to 20 and the pay sheets
// carry the panel's filter; both filters go when the form is destroyed.

#include "platform/ui/Forms.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::store {
class DataSource;
class Table;
}  // namespace kv::store
namespace kv::ui {
class DBGrid;
class DBNavigator;
}  // namespace kv::ui

namespace kv::paysheet {

class TBuiteBondelForm : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TBuiteBondelForm(QWidget *parent = nullptr);
    ~TBuiteBondelForm() override;

    void FormCreate();
    void FormDestroy();
    void CheckBox1Click();       // the filter, rebuilt from the panel
    void BitBtn2Click();         // "Add names"
    void BitBtn4Click();         // "with balances"
    void BitBtn1Click();         // "Post to account"
    void BitBtn3Click();         // "Vee bondel uit"
    void VoltooiButtonClick();   // "Done"

    // The batch lines (`DetTable`, a detail of the chart of accounts), the
    // pay sheets the names and balances are read from (`NameTable`,
    // `BalanceTable`) and the ledger lines the posting writes.
    std::unique_ptr<store::Table> DetTable;
    std::unique_ptr<store::Table> NameTable;
    std::unique_ptr<store::Table> BalanceTable;
    std::unique_ptr<store::Table> LedgerTable;
    store::DataSource *DetSource = nullptr;

    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;  // "Werkspan"
    QComboBox *ComboBox4 = nullptr;
    QCheckBox *CheckBox2 = nullptr;  // "BetaalGrp"
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox3 = nullptr;  // "Geslag"
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox4 = nullptr;  // "Posnaam"
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *CheckBox5 = nullptr;  // "Betaal"
    QComboBox *ComboBox3 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *VoltooiButton = nullptr;

private:
    void createControls();
    void createTables();
    void connectHandlers();
    void SetEnglishCaptions();
    void addNames(bool balances, const QString &question);
    int currentAccount() const;
    void DetTableCalcFields();
    void DetTableBeforePost();
    void DetTableNewRecord();

    bool m_created = false;
};

}  // namespace kv::paysheet
