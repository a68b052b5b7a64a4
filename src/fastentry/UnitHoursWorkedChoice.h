#pragma once
// "Select Accounts": fills the hours worked (`UreGewerk`, the fast-entry
// form's "ETI Hrs") of every listed pay sheet with the sum of its quantities
// in the ticked earning slots (slot 1 times HoursFactor, as tariff 1's unit
// may be a day or a period; slots 2 to 10 as they are), plus the employee's
// piecework hours (`Verlofbegin`) when "PieceWHrs" is ticked. The ticks are
// the program folder's EarningAccounts.ini (data/EarningAccounts.h), read
// when the dialog is created and written whenever it closes.
//
// Caller: the fast-entry form, with the employee table following the pay
// sheets:
//   TFormHoursWorkedChoice dialog(this);
//   dialog.ShowModal();

#include "platform/ui/Forms.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace kv::fastentry {

class TFormHoursWorkedChoice : public ui::Form {
    Q_OBJECT
public:
    explicit TFormHoursWorkedChoice(QWidget *parent = nullptr);
    ~TFormHoursWorkedChoice() override;

    void FormCreate();
    void FormClose();
    void BitBtn2Click();  // "Summarise"
    void done(int result) override;

    std::array<QCheckBox *, 11> CheckBox{};  // CheckBox1 .. CheckBox10: slots; CheckBox11 "PieceWHrs"
    QPushButton *BitBtn1 = nullptr;  // Cancel
    QPushButton *BitBtn2 = nullptr;  // "Summarise"

private:
    void createControls();
    bool m_closed = false;
};

}  // namespace kv::fastentry
