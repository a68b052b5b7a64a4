#pragma once
// The form "Leave Setup": how the pay run earns leave. Which quantities
// count as hours worked for leave: the payroll's PieceWorkSetup.ini
// [PieceWork] "2" to "11" (earning account key - 1; accounts 1 to 3 by
// default) and "12" (the piecework hours; by default), the same keys and
// defaults that the pay-sheet form reads. Which rule makes the leave
// increment: VERWERK.INI [KEUSE] VERLOF17 (one hour per VERLOFFAKTOR hours
// worked, optionally converted to days by [REGISTER] OMSKAKEL and
// UREPERDAG) or [KEUSE] VERLOFADD (the employee's own increment); only one
// may be ticked. UREPERDAG is kept by the attendance register: shown
// read-only and written back as loaded. The pay run divides by
// VERLOFFAKTOR, so OK stores only a number above 0; otherwise it says so,
// stores nothing and the form stays open. Cancel stores nothing. English
// only.
//
// Caller (the setup hub's "Leave Setup"): setup::showLeaveSetup(this);

#include "platform/ui/Forms.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::setup {

class TFormLeaveSetup : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TFormLeaveSetup(QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn2Click();  // OK: stores and closes
    void BitBtn1Click();  // Cancel
    void CheckBox1Click();  // "One hour leave for every "
    void CheckBox4Click();  // "Leave earned equals Leave Increment"
    void CheckBox2Click();  // "Convert HOURS leave to DAYS leave"

    std::array<QCheckBox *, 11> LeaveHrs{};  // accounts 1 to 10, "PieceWork Hrs"
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // VERLOFFAKTOR
    QWidget *Panel1 = nullptr;   // the conversion, shown while CheckBox1 is ticked
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *Edit2 = nullptr;  // UREPERDAG, read-only
    QCheckBox *CheckBox4 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // Cancel
    QPushButton *BitBtn2 = nullptr;  // OK

private:
    void buildControls();
};

// The setup hub's "Leave Setup": shows the form modally and frees it.
void showLeaveSetup(QWidget *parent);

}  // namespace kv::setup
