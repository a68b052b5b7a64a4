#pragma once
// The form "Account Type Setup": the nature (`Natura`) of the twenty
// accounts of the chart on one page. Each row's list offers three items for
// the stored values 1 (money / cash deduction), 0 (in kind / paid
// externally) and 2 (employer contribution / paid by employer), in that
// order. A stored value outside these shows no selection and is kept by
// "Save Changes" unless an item is chosen. Rows belong to account numbers.
// Nothing is written into the pay sheets. English only, no messages.
//
// Caller (the accounts hub): showAccountTypeSetup(this).

#include "setup/ChartForm.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv::setup {

// The item texts of an account's list, in list order.
QStringList accountTypeItems(int account);

class TFormAccountTypeSetup : public ChartForm {
    Q_OBJECT
public:
    explicit TFormAccountTypeSetup(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes"

    std::array<QLabel *, 20> AccountName{};
    std::array<QComboBox *, 20> TypeList{};
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // Cancel

private:
    void buildControls();
};

void showAccountTypeSetup(QWidget *parent);

}  // namespace kv::setup
