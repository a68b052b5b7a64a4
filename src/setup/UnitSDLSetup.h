#pragma once
// The form "SDL Setup": the skills development levy percentage and the
// earning accounts 1 to 10 that are liable to it, kept in the payroll's
// "skills.ini" ([SkillSPer] PER, [REKENINGE] REK0 to REK9 for accounts 1 to
// 10; REK10 to REK19, the deduction accounts, are written as not counting).
// The defaults are the pay run's: "1" and every earning account liable. The
// pay run converts the percentage and refuses one outside 0 to 100, so
// "Save Changes" stores only a number above 0 and not above 100; otherwise
// it says so and keeps the stored value. Check box n
// belongs to account n. English only.
//
// Caller (the accounts hub): showSDLSetup(this).

#include "setup/ChartForm.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kv::setup {

// The payroll's "skills.ini": beside the chart of accounts.
QString skillsIniPath();

class TFormSDLSetup : public ChartForm {
    Q_OBJECT
public:
    explicit TFormSDLSetup(QWidget *parent = nullptr);

    void FormCreate();
    // Stores and closes with mrYes; a percentage that is no number above 0
    // (or is above 100) is refused and the form stays open.
    void BitBtn1Click();
    void BitBtn2Click();  // Cancel

    std::array<QCheckBox *, 10> CheckBox{};  // account n
    QLineEdit *Edit1 = nullptr;              // "Skills %"
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void buildControls();
};

void showSDLSetup(QWidget *parent);

}  // namespace kv::setup
