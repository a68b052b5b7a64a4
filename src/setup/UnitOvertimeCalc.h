#pragma once
// The form "Overtime Calculation": the unit in which time work (account 1)
// is paid, the overtime rate factors of the company (FIRMA `Oortydtarief1`,
// `Oortydtarief2`), the normal hours per day and per period, and the
// overtime factor RESET.INI [RESET] `DEELTAL` derived from them ("Hour" 1,
// "Day" the hours per day, "Period" the hours per period). "Save" sets the
// units of accounts 1 to 3 (account 1 by the chosen unit, 2 and 3 "Hour"),
// writes RESET.INI and posts the company record; "Cancel" drops the rate
// changes. The unit tells the pay run what tariff 1 is (data/TimeWork.h):
// by the hour it is the hourly wage, by the day or period the pay run
// divides it by `DEELTAL`; a note under the boxes says so. A factor that is
// not a number above 0 is refused with a message and nothing is saved: the
// file keeps its old value. English only.
//
// The company record stays in edit from creation until "Save" posts it.
// The account table is opened with the form and closed with it.
// Caller (the setup hub):
//   TFormOvertimeCalc form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kv::setup {

// The overtime factor text for a time-work unit: "" when none of "Hour",
// "Day", "Period" is chosen, "1" for "Hour", else the hours per day or per
// period as typed.
QString overtimeFactor(const QString &unit, const QString &hoursPerDay, const QString &hoursPerPeriod);

class TFormOvertimeCalc : public ui::Form {
    Q_OBJECT
public:
    explicit TFormOvertimeCalc(QWidget *parent = nullptr);
    ~TFormOvertimeCalc() override;

    void FormCreate();
    void SpeedButton1Click();  // "Calculate the Factor"
    void BitBtn1Click();       // "Cancel"
    void BitBtn2Click();       // "Save"

    // The chosen unit: "Hour", "Day", "Period" or "" (nothing chosen).
    QString TimeWorkUnit() const;

    QComboBox *ComboBox1 = nullptr;   // "TimeWork (Account 1) is paid per "
    ui::DBEdit *DBEdit1 = nullptr;    // `Oortydtarief1`
    ui::DBEdit *DBEdit2 = nullptr;    // `Oortydtarief2`
    QLineEdit *Edit1 = nullptr;       // "Normal Hours Per Day "
    QLineEdit *Edit2 = nullptr;       // "Normal Hours Per Period "
    QLineEdit *Edit3 = nullptr;       // "Overtime Factor (''Deeltal'') ", read-only
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void createControls();
    void setAccountUnits(const QString &unit);
    void writeResetIni(const QString &unit);
    void closeTables();
};

}  // namespace kv::setup
