#pragma once
// The form "UIF Setup": the UIF percentage (`WVF`) of each earning account
// 1 to 10, the part of the slot's line amount that the pay run adds into
// the UIF deduction. Rows belong to account numbers. "Save Changes" checks
// that every box of an account in the chart holds a decimal number before
// it stores any; Cancel stores nothing. English only.
//
// Caller (the accounts hub): showUIFSetup(this).

#include "setup/ChartForm.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::setup {

class TFormUIFSetup : public ChartForm {
    Q_OBJECT
public:
    explicit TFormUIFSetup(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes": stores and closes with mrYes

    std::array<QLabel *, 10> AccountName{};
    std::array<QLineEdit *, 10> PercentEdit{};
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // Cancel

private:
    void buildControls();
};

void showUIFSetup(QWidget *parent);

}  // namespace kv::setup
