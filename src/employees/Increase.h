#pragma once
// The tariff-adjustment dialog: raises hourly tariffs by a percentage, for
// the current employee or for everyone, and keeps the two places that hold
// the tariff in step: the pay sheet's first earning slot `Tarief1`
// (`Table16`) and the employee's `Uurtarief` (`Table12`). Every new tariff
// is the old one times (1 + percentage / 100), stored unrounded. English only.
//
// Callers (no employee-form command opens it): the pay-sheet form's
// tariff-adjustment command (TFormbstaat::Button4Click, menu "Tariefaanpassing")
// and the fast-entry form's percentage increase
// (TSpoedForm::Verhoogtarief1metnpersentasie1Click). Both let the pay sheets
// lead:
//   TVerhoging dialog(LeadingTable::PaySheets, this);
//   dialog.ShowModal();

#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// Which table's current row is "the current employee": with PaySheets the
// current pay sheet and its employee; with Employees the employee table's
// current employee, whose pay sheet is found by number.
enum class LeadingTable { Employees, PaySheets };

// The percentage typed: at most its first 20 characters, read as a decimal
// number with "." or the regional decimal separator; text that is not a
// number gives 0, so the tariffs stay as they are.
double percentageOf(const QString &text);

// Raises `Tarief1` of a pay sheet and sets its employee's `Uurtarief` to
// the new value; both posted. The employee table is moved to the pay
// sheet's employee unless it already stands there; a pay sheet without an
// employee record changes only itself.
void raisePaySheetTariff(data::TFormdata &module, double factor);
// The current employee, as `leading` tells it.
void raiseCurrentTariff(data::TFormdata &module, double factor, LeadingTable leading);

class TVerhoging : public ui::Form {
    Q_OBJECT
public:
    explicit TVerhoging(LeadingTable leading, QWidget *parent = nullptr);

    LeadingTable leading() const { return m_leading; }

    // Handlers.
    void SpeedButton1Click();  // "Process": the adjustment; the dialog stays open
    void OKBtnClick();         // "Back": closes

    QLineEdit *Edit1 = nullptr;  // "Percentage increase", preset "10"
    QGroupBox *RadioGroup1 = nullptr;  // "Employees"
    QRadioButton *CurrentEmployee = nullptr;  // "Calculate for current employee" (selected at first)
    QRadioButton *Everyone = nullptr;         // "Calculate for everyone"
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *OKBtn = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;  // shown only while the adjustment runs

private:
    void createControls();
    void raiseEveryone(data::TFormdata &module, double factor);

    LeadingTable m_leading;
};

}  // namespace kv::employees
