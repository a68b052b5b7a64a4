#pragma once
// "Bonus Berekening": the annual-bonus dialog of the pay-sheet form. The
// user picks the periods, employees and work groups, the earning account
// whose quantities are totalled and the earning slot that receives the
// total with its tariff; "Bereken" runs CalcAnnualBonus (Bonus.h).

#include "platform/ui/Forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv::payrun {

struct AnnualBonusChoices;

class TBonusBerekeningForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBonusBerekeningForm(QWidget *parent = nullptr);  // runs FormCreate

    // Fills the lists from the open payroll's periods, pay sheets, work
    // groups and accounts 1 to 10.
    void FormCreate();
    // The calculation; a range whose first entry lies after its last is
    // refused with a message before anything is changed.
    void BitBtn2Click();
    void BitBtn1Click();

    // The choices as the lists give them; throws rtl::ConversionError when
    // a selected entry holds no number (an empty list).
    AnnualBonusChoices Choices() const;

    QComboBox *BPerList = nullptr;
    QComboBox *EPerList = nullptr;
    QComboBox *BWerknemer = nullptr;
    QComboBox *EWerknemer = nullptr;
    QComboBox *BWerkspan = nullptr;
    QComboBox *EWerkspan = nullptr;
    QComboBox *VanList = nullptr;
    QComboBox *NaList = nullptr;
    QLineEdit *TariefEdit = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void createControls();
};

}  // namespace kv::payrun
