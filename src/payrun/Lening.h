#pragma once
// "Accounts": the debt and loan ledger. Each employee has one balance row
// per balance account (SKULD1, the data module's `Table18`, a detail of the
// chart `Table1`) with its ledger lines (SKULD2, `Table19`, a detail of the
// balance row). A line's debit raises the debt and its credit lowers it.
// The dialog shows and edits both, works the stored balances out again from
// the lines, and carries each balance of accounts 11 to 20 into its balance
// slot on the employee's pay sheet (`Table16`), less that account's
// deduction of the period: account 11 into `Bal9`, 12 into `Bal10` and
// 13 to 20 into `Bal1` to `Bal8`.
//
// One dialog lives for the whole run (ledgerDialog()). Why it is shown
// (LedgerShowing) is handed to it by the function below that shows it:
// modally from one of the pay sheet's balance slots (the dialog opens on
// that slot's account and the pay sheet's employee), modally from the
// consolidation command, or without modality for the account statements.
// Every recomputation runs in one transaction: an error leaves the ledger
// and the pay sheets as they were.

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv::store {
class DataSet;
}

namespace kv::ui {
class DBGrid;
class DBNavigator;
class DBText;
}  // namespace kv::ui

namespace kv::payrun {

// The hint shown when the ledger on show has more lines than this.
inline constexpr int kLedgerHintLines = 75;

// The pay-sheet balance slot of a balance account ("Bal9" for 11, "Bal10"
// for 12, "Bal1" .. "Bal8" for 13 to 20); empty for every other account.
QString ledgerSlotField(int account);
// The position (1-based, in account-number order) of the account that the
// pay sheet's balance slot n (1 for `Bal1` .. 10 for `Bal10`) opens on:
// 12 + n for slots 1 to 8, 11 for slot 9, 12 for slot 10.
int accountPositionOfSlot(int slot);

// The running balances of a ledger: each line's `Balans` becomes the sum of
// `Debiet` less `Krediet` of the lines up to and including it.
void recomputeRunningBalances(store::DataSet &lines);
// The balance row's `Balans` becomes the sum of its lines' debits less the
// sum of their credits; the row is posted.
void recomputeRowBalance(store::DataSet &row, store::DataSet &lines);
// Writes the row's balance, less the pay sheet's deduction of that account,
// into the account's balance slot (accounts 11 to 20 only) and, with
// `setNet`, the net rounded to the coin (`NKleing`) into `Bedrag`; posts
// the pay sheet through its own edit and post rules.
void refreshPaySheetFromRow(store::DataSet &row, store::DataSet &paySheet, bool setNet);

// Why the ledger is shown.
struct LedgerShowing {
    enum class Purpose {
        Consolidation,  // "Konsolideer skuldrekeninge": on no particular balance slot
        BalanceSlot,    // a balance-slot button: on that slot's account and the pay sheet's employee
        Statements,     // the account statements: the page and the controls, nothing else
    };
    Purpose purpose = Purpose::Consolidation;
    int slot = 0;  // BalanceSlot: 1 for `Bal1` .. 10 for `Bal10`
};

class TTabbedSkuldDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedSkuldDlg(QWidget *parent = nullptr);
    ~TTabbedSkuldDlg() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    // The reload button ("Druk eenkeer om almal se skuldbalanse te
    // herbereken"): works every balance of the accounts from position 11 on
    // out again and refreshes the balance slots of the employees' pay sheets.
    void SpeedButton3Click();
    // Recomputes the selected balance row and, when it is the current pay
    // sheet's employee, that pay sheet's slot; then the dialog closes.
    void OKBtnClick();
    // "Remove/Consolidate transactions": the consolidation dialog, then
    // every balance recomputed.
    void BitBtn1Click();

    // The callers switch the controls of the three ledger tables off before
    // showing the dialog; the dialog switches them on when it is shown (and
    // the caller again when the showing failed before that).
    void ledgerControlsOff();
    void ledgerControlsOn();

    // Why the dialog is (or was last) shown; set by the functions below
    // right before they show it.
    const LedgerShowing &showing() const { return m_showing; }
    void setShowing(const LedgerShowing &showing) { m_showing = showing; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // "Rekeninge"
    QWidget *TabSheet2 = nullptr;  // "Transaksies"

    ui::DBGrid *DBGrid2 = nullptr;  // accounts
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;  // balance rows
    ui::DBNavigator *DBNavigator1 = nullptr;
    QLabel *Label1 = nullptr;      // "Number/Name"
    ui::DBText *DBText1 = nullptr;  // employee number
    ui::DBText *DBText2 = nullptr;  // employee name
    QToolButton *SpeedButton3 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "Remove/Consolidate transactions"
    QPushButton *OKBtn = nullptr;

    ui::DBGrid *DBGrid3 = nullptr;  // ledger lines
    ui::DBNavigator *DBNavigator3 = nullptr;
    QLabel *Label2 = nullptr;  // "Number/Name"
    ui::DBText *DBText3 = nullptr;
    ui::DBText *DBText4 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    QWidget *createAccountsPage();
    QWidget *createLinesPage();
    void closeButtonClicked();
    void pageChanged();
    // The steps of a showing that depend on why it is shown.
    void showForPurpose();
    void openSlotLedger(int slot);
    void hintWhenLong();

    bool m_controlsOff = false;
    LedgerShowing m_showing;
};

// The one ledger dialog of the run, created on first use.
TTabbedSkuldDlg &ledgerDialog();
// Frees the dialog (before the data module goes, at the end of the run).
void releaseLedgerDialog();

// The pay sheet's balance-slot buttons (`Bal1` .. `Bal10` as slot 1 .. 10):
// switches the ledger tables' controls off and shows the dialog modally on
// the slot's account and the current pay sheet's employee.
void showLedgerForSlot(int slot);
// The pay-sheet form's "Konsolideer skuldrekeninge": the same, on no
// particular balance slot.
void showLedgerForConsolidation();
// The account statements: switches the ledger tables' controls off and
// shows the dialog without modality; the statements then read the ledger
// tables, and hideLedgerAfterStatements() hides and closes the dialog.
void showLedgerForStatements();
void hideLedgerAfterStatements();

}  // namespace kv::payrun
