#pragma once
// The form "ETI Calc Setup": how the pay run fills each pay sheet's ETI
// hours (PieceWorkSetup.ini [ETICol] Option: 0 from the ticked accounts, 1
// one number for all, 2 ignore; default 2) and which earning accounts'
// quantities and whether the piecework hours make them up (the program
// folder's EarningAccounts.ini [Verdienste] "1" to "11", shared by every
// payroll; default none). The hours-per-day factor, RESET.INI [RESET]
// DEELTAL, is shown read-only and written back as loaded when it is a
// number above 0 (the mandatory settings keep it). The number box for all
// employees belongs to the pay run and is not stored. "Save Changes" stores;
// Cancel stores nothing. English only.
//
// Caller (the accounts hub): showETICalcSetup(this).

#include "platform/ui/Forms.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::setup {

class TFormETICalcSetup : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TFormETICalcSetup(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes": stores and closes
    void BitBtn2Click();  // Cancel

    // The chosen item of "ETI Hours", -1 for none.
    int RadioGroupIndex() const;
    void SetRadioGroupIndex(int index);

    QGroupBox *RadioGroup1 = nullptr;           // "ETI Hours"
    std::array<QRadioButton *, 3> Option{};
    QLineEdit *Edit1 = nullptr;                 // "ETI hours for all employees:"
    std::array<QCheckBox *, 11> CheckBox{};     // accounts 1 to 10, "PieceWHrs"
    QLineEdit *Edit2 = nullptr;                 // the factor, read-only
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void buildControls();
    QButtonGroup *m_options = nullptr;
};

// EarningAccounts.ini in the program folder.
QString earningAccountsIniPath();

void showETICalcSetup(QWidget *parent);

}  // namespace kv::setup
