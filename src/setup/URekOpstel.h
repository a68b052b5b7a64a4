#pragma once
// The account setup form "REKENING OPSTELLING": every field of one account
// of the chart (REKENING, the data module's `Table1`), opened from the
// pay-sheet form by a double click on a slot's description. Its boxes edit
// the account record in place (two of them the company record's overtime
// factors); "Stoor en &Uitgang" posts both and carries the account's name,
// reset rule, code and indicator into every pay sheet that follows the
// general setup; "&Kanselleer en &Uitgang" drops the pending edits. The
// fixed values of the tax account 11 ("4101", not taxable) and the UIF
// account 12 (not taxable) are posted as soon as the form opens them.
// Afrikaans only.

#include "platform/store/DataSetGuards.h"
#include "platform/ui/Forms.h"
#include "setup/TaxCodeList.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kv::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBText;
}  // namespace kv::ui

namespace kv::paysheet {
class PaySheetSlots;
}

namespace kv::setup {

// The note in the bottom bar for an account's fixed role; empty for none.
QString accountRoleNote(int account);

// The nature list's position for a `Natura` value (1 first, 0 second, 2
// third), -1 for any other value; and back.
int natureListIndex(int natura);
int naturaOfListIndex(int index);

// Carries the current record of the account table (`Table1`, the account
// `account`) into every pay sheet of `Table16` whose `Opstelling` is not
// set, then recomputes and posts the pay sheet it ends on and puts the pay
// sheet table back on the employee it stood on. With the pay-sheet form
// it also steps that form's progress bar and sets the slot's unit box,
// "not paid in money" box and the money flag of the program-wide slot
// table. An error ends the walk; the pay sheets already written keep the
// new values.
void carryAccountIntoPaySheets(int account, bool paidInMoney, paysheet::PaySheetSlots *paySheetForm);

class TFRekOpstel : public kv::ui::Form {
    Q_OBJECT
public:
    // Opens on the account `account` (1 to 20), which must be in the chart
    // (see showAccountSetup).
    TFRekOpstel(int account, paysheet::PaySheetSlots *paySheetForm, QWidget *parent = nullptr);
    ~TFRekOpstel() override;

    int account() const { return m_account; }
    bool saveFlag() const { return m_save; }

    void CreateParams();
    void FormCreate();
    void FormClose();
    void ComboBox3Click(int index);
    void ComboBox4Click(int index);
    void SpeedButton4Click();  // "?" of the formula deductions
    void SpeedButton5Click();  // "?" of the unemployment insurance
    void SpeedButton6Click();  // "?" of the tax
    void BitBtn2Click();       // "&Zoem": the code list
    void RadioButton3Click();  // "Binnelandse kode"
    void BuiteCheckClick();
    void DBGrid9DblClick();
    void BitBtn7Click();  // "Herstel kode"
    void BitBtn6Click();  // "Kanselleer"
    void BitBtn3Click();  // "Stoor en &Uitgang"
    void BitBtn1Click();  // "&Kanselleer en &Uitgang"

    void done(int result) override;

    // The column of the code list that a double click takes: 0 `Kode`, 1 `BuiteKode`.
    int chosenCodeColumn() const;

    // ---- controls
    kv::ui::DBEdit *DBEdit1 = nullptr;   // `No`, read-only
    kv::ui::DBEdit *DBEdit2 = nullptr;   // `Soort`, read-only
    kv::ui::DBEdit *DBEdit3 = nullptr;   // `Beskrywing`
    kv::ui::DBEdit *DBEdit4 = nullptr;   // `Eenh`
    kv::ui::DBEdit *DBEdit5 = nullptr;   // FIRMA `Oortydtarief1`
    kv::ui::DBEdit *DBEdit6 = nullptr;   // FIRMA `Oortydtarief2`
    kv::ui::DBEdit *DBEdit7 = nullptr;   // `ETI`
    kv::ui::DBEdit *DBEdit8 = nullptr;   // UIF `WVF`
    kv::ui::DBEdit *DBEdit9 = nullptr;   // UIF `Vloer`
    kv::ui::DBEdit *DBEdit10 = nullptr;  // UIF `Plafon`
    kv::ui::DBEdit *DBEdit11 = nullptr;  // tax `Kode`
    kv::ui::DBEdit *DBEdit12 = nullptr;  // tax `Bel`
    kv::ui::DBText *DBText1 = nullptr;   // tax `KodeBeskrywing`
    kv::ui::DBComboBox *DBComboBox1 = nullptr;  // `Indikator`, never shown
    kv::ui::DBEdit *DBEdit13 = nullptr;  // formula `Vloer`
    kv::ui::DBEdit *DBEdit14 = nullptr;  // formula `Plafon`
    std::array<kv::ui::DBEdit *, 7> FormulaPercent{};  // `Vakb`, `Rek14` .. `Rek19`
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;  // unit and overtime captions
    QLabel *Label14 = nullptr;  // "Is die rekening pensioen draend"
    QComboBox *ComboBox3 = nullptr;  // reset rule
    QComboBox *ComboBox4 = nullptr;  // nature
    QGroupBox *GroupBox1 = nullptr;  // formula deductions
    QWidget *FormulaPercentRow = nullptr;
    QWidget *FormulaLimits = nullptr;
    QGroupBox *GroupBox2 = nullptr;  // UIF
    QWidget *UifPercentRow = nullptr;
    QWidget *UifLimits = nullptr;
    QGroupBox *GroupBox3 = nullptr;  // tax
    QToolButton *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QLabel *Help4 = nullptr, *Help5 = nullptr, *Help6 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // "&Zoem"
    TaxCodeList *Panel3 = nullptr;   // the code list
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *BuiteCheck = nullptr;
    QPushButton *BitBtn7 = nullptr;  // "Herstel kode"
    QPushButton *BitBtn6 = nullptr;  // "Kanselleer"
    kv::ui::DBGrid *DBGrid9 = nullptr;
    QLabel *Label20 = nullptr;       // the role note
    QPushButton *BitBtn3 = nullptr;  // "Stoor en &Uitgang"
    QPushButton *BitBtn1 = nullptr;  // "&Kanselleer en &Uitgang"

private:
    void buildControls();
    QWidget *buildLeftHalf();
    QWidget *buildHelpPanel();
    void buildCodePanel();
    void layOutForAccount();
    void toggleHelp(QLabel &text);
    void fitToContents();
    void fixTaxAccount();
    void fixUifAccount();
    void colourCodeColumns();
    void hideCodePanel();

    paysheet::PaySheetSlots *m_paySheetForm;
    int m_account = 0;
    bool m_save = false;
    bool m_closed = false;
    store::OpenedTables m_tables;  // the tables this form opened
};

// The pay-sheet form's double click on the description of the slot of
// `account` (1 to 20): shows the form on that account modally and frees
// it. An account missing from the chart is reported and no form opens.
void showAccountSetup(int account, paysheet::PaySheetSlots *paySheetForm);

}  // namespace kv::setup
