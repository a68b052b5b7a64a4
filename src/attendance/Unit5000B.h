#pragma once
// "5000B BIOMETRIESE KLOK": the second clock form. The clerk empties and
// loads the punches, removes double clockings, sets statuses by the IN and
// OUT windows, trims the punches up to a date, runs Reset and Process (or
// Process sel. Data from a date) into the form's own register, whose slots
// hold the full date and time, works out the normal, overtime and holiday
// hours, prints the week and exports the clock history. The commands on the
// tables are in Register5000B.h and ClockRegister.h, the steps it shares
// with the first clock form in ClockFormSteps.h; this form asks, reads its
// controls and shows.
//
// The settings it keeps are the first clock form's keys of the same names
// (ClockSettings.h), read when the form is created and written back when it
// closes; without the current period in the calendar the form says so and
// every command bounded by the period refuses.
//
// Callers (the pay-sheet form through its opener):
//   attendance::showSecondClockForm(parent);

#include "attendance/ClockForm.h"

#include <memory>

namespace kv::attendance {

class TForm5000B : public ClockForm {
    Q_OBJECT
public:
    explicit TForm5000B(QWidget *parent = nullptr);
    ~TForm5000B() override;

    void FormCreate();
    void FormShow();
    void FormClose() override;

    // Clock Data
    void BitBtn4Click();   // "Reset all data"
    void BitBtn1Click();   // "Download from flashdrive"
    void BitBtn11Click();  // "Load clockdata from harddisk, ..."
    void BitBtn2Click();   // "Fill Names - optional"
    void BitBtn13Click();  // "Remove double clockings"
    void Button2Click();   // "Download Coin system"
    void BitBtn10Click();  // "Reset to date"
    void BitBtn3Click();   // "Reset and Process"
    void BitBtn9Click();   // "Process sel. Data"
    void BitBtn8Click();   // "Reset Counter"
    void StatusvolgensWINDOWopstelling1Click();
    void Resetthecounter1Click();
    void Button1Click();    // "Export clock history of selected workers to Excel"
    // Attendance
    void BitBtn5Click();  // "Reset all"
    void Calcworkinghours1Click();
    void Determineovertimeafterworkingthefulltime1Click();
    void BitBtn12Click();  // "Detail"
    // The menu's page and focus commands.
    void Clockdata1Click();
    void Attendance1Click();
    void Detail1Click();
    void Setup1Click();
    void SelectTOdate1Click();
    void SelectFROMdate1Click();
    void EnterFROMclocknumber1Click();
    void EnterTOclocknumber1Click();
    void Filter1Click();

    // The settings as the controls hold them now.
    ClockSettings settingsFromControls() const;
    store::Table &registerTable() { return *m_register; }

    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    // Clock Data
    QPushButton *BitBtn4 = nullptr, *BitBtn1 = nullptr, *BitBtn11 = nullptr, *BitBtn2 = nullptr, *Button2 = nullptr,
                *BitBtn10 = nullptr, *BitBtn8 = nullptr;
    QLabel *Label71 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QAction *StatusvolgensWINDOWopstelling1 = nullptr;
    // Attendance
    ui::DBGrid *DBGrid7 = nullptr;
    QPushButton *BitBtn12 = nullptr;
    QAction *Calcworkinghours1 = nullptr;
    // Detail
    ui::DBGrid *DBGrid6 = nullptr;
    // Setup
    QTimeEdit *DateTimePicker3 = nullptr, *DateTimePicker4 = nullptr, *DateTimePicker5 = nullptr,
              *DateTimePicker6 = nullptr;

private:
    void createControls();
    void createMenus() override;
    QWidget *clockDataPage();
    QWidget *attendancePage();
    QWidget *detailPage();
    QWidget *setupPage();
    void connectHandlers();
    void showSettings(const ClockSettings &settings);
    TimeSlots windows() const;
    // Tells the clerk what a file gave, then runs the name fill.
    void tookPunches(const PunchFile &file);

    // The register outlives the sources that show it.
    std::unique_ptr<store::Table> m_register;
    std::unique_ptr<store::DataSource> m_registerSource;
};

// Creates the form, shows it modally and frees it.
void showSecondClockForm(QWidget *parent = nullptr);

}  // namespace kv::attendance
