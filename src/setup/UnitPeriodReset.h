#pragma once
// The period reset form "Period Reset": the reset rule (`Vaste`) of all
// twenty accounts on one page. "Save Changes" stores the rules in the chart;
// "Apply Changes to Payslips" also writes each rule into the matching slot
// rule of every pay sheet that follows the general setup. English only, no
// messages.
//
// Rows follow the chart's order, not the account numbers: row n shows and
// stores the n-th account in number order, and its slot on the pay sheets
// is slot n. With accounts 1 to 20 present the two are the same.

#include "setup/ChartForm.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv::setup {

// The rules a row's list offers: 0 to 6 for row 1, 0 to 5 for rows 2 to
// 10, 0 to 3 for rows 11 to 20.
int resetItemsOffered(int row);

class TFormPeriodReset : public ChartForm {
    Q_OBJECT
public:
    explicit TFormPeriodReset(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes"
    void BitBtn3Click();  // "Apply Changes to Payslips"

    std::array<QLabel *, 20> AccountNumber{};
    std::array<QLabel *, 20> AccountName{};
    std::array<QComboBox *, 20> ResetList{};
    QPushButton *BitBtn2 = nullptr;  // Cancel
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;

private:
    void buildControls();
};

// The accounts hub's "New Period Reset".
void showPeriodReset(QWidget *parent);

}  // namespace kv::setup
