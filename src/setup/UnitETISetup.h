#pragma once
// The form "ETI Setup": which of the twenty accounts count in the
// employment tax incentive calculation, the account field `ETI` (1 or 0).
// Check box n belongs to account n; accounts numbered outside 1 to 20 are
// neither shown nor changed. "Save Changes" writes 1 for a ticked box and 0
// for an unticked one and closes with mrYes; Cancel stores nothing.
// English only.
//
// Caller (the accounts hub): showETISetup(this).

#include "setup/ChartForm.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace kv::setup {

class TFormETISetup : public ChartForm {
    Q_OBJECT
public:
    explicit TFormETISetup(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Save Changes"
    void BitBtn2Click();  // Cancel

    std::array<QCheckBox *, 20> CheckBox{};  // CheckBox1 .. CheckBox20
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void buildControls();
};

void showETISetup(QWidget *parent);

}  // namespace kv::setup
