#pragma once
// The form "Account Name": the name (`Beskrywing`) of the twenty accounts of
// the chart and the unit (`Eenh`) of the earning accounts on one page.
// "Save Changes" stores them; "Apply Changes to Payslips" also writes the
// twenty names into the slot descriptions of every pay sheet that follows
// the general setup. Rows follow the chart's order: row k is the k-th
// account in number order and writes slot k. The units of rows 1 to 3 are
// read-only (the overtime form keeps them). English only, no messages.
//
// Caller (the accounts hub): showAccountName(this).

#include "setup/ChartForm.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace kv::setup {

class TFormAccountName : public ChartForm {
    Q_OBJECT
public:
    explicit TFormAccountName(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes"
    void BitBtn2Click();  // Cancel
    void BitBtn3Click();  // "Apply Changes to Payslips"

    std::array<QLineEdit *, 20> NameEdit{};
    std::array<QLineEdit *, 10> UnitEdit{};
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

private:
    void buildControls();
};

void showAccountName(QWidget *parent);

}  // namespace kv::setup
