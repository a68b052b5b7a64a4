#pragma once
// The register printing form "Bywoningsregisters": blank attendance
// registers for filling in by hand (weekly, two-weekly, monthly, a name list
// and a register with comments; RegisterLayouts.h), for everyone, one work
// group or one pay group, shown in the report preview; and the period
// register as a workbook (PeriodWorkbook.h), shown with the desktop's
// spreadsheet program.
//
// The form opens the data module's company, work-group, pay-sheet and
// period tables when it is created (a pending edit of the caller's is
// posted first) and closes them when it closes: its callers open again what
// they need. Choosing a work group changes the open company record without
// posting it. The captions come from "Begindag.ini" in the payroll's folder
// (written with the defaults when missing); "Done" saves them, closing the
// window any other way does not.
//
//   attendance::registers::showRegisterPrinting(this);

#include "attendance/registers/RegisterLayouts.h"
#include "platform/ui/Forms.h"
#include "reports/ExportSheet.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::attendance::registers {

class TAboutBox : public ui::Form {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    void FormCreate();
    void FormClose();
    void Button1Click();       // hidden "Save"
    void Button3Click();       // "Done"
    void CheckBox1Click();     // "Alternative Dates"
    void SpeedButton3Click();  // "Weekly"
    void SpeedButton4Click();  // "Two Weekly"
    void Button2Click();       // "Monthly"
    void SpeedButton5Click();  // "Name list"
    void SpeedButton1Click();  // "Register with Comments"
    void Button4Click();       // "Period": the workbook

    // The option chosen in "Options".
    RegisterOption option() const;
    void setOption(RegisterOption option);

    QGroupBox *Opsies = nullptr;
    QButtonGroup *OpsiesButtons = nullptr;
    ui::DBLookupComboBox *WerkspanList = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;   // "Time Worked:"
    QLineEdit *Edit9 = nullptr;   // "Time off:"
    QLineEdit *Edit10 = nullptr;  // "Group"
    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;  // "Date: From"
    QDateEdit *DateTimePicker2 = nullptr;  // "To"
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;

    // The period register as last written (tests read it).
    reports::ExportSheet PeriodSheet;

    void done(int result) override;

private:
    void createControls();
    QWidget *createOptions();
    QWidget *createCaptions();
    QWidget *createDates();
    QWidget *createRegisterButtons();
    QString captionsFolder() const;
    RegisterCaptions typedCaptions() const;
    // The register's first and last day: the two pickers when "Alternative
    // Dates" is ticked, else the current period's (null when the calendar
    // does not hold it).
    std::pair<QDate, QDate> registerDates() const;
    SheetChoice sheetChoice() const;
    RegisterHeading heading(const SheetChoice &choice) const;
    void printRegister(RegisterKind kind, const SheetChoice &choice, const RegisterHeading &heading);

    bool m_closed = false;
};

// Shows the form modally and frees it.
void showRegisterPrinting(QWidget *parent);

}  // namespace kv::attendance::registers
