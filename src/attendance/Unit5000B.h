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

#include "attendance/ClockRegister.h"
#include "attendance/ClockSettings.h"
#include "platform/ui/Forms.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace kv::store {
class DataSource;
class Table;
}  // namespace kv::store
namespace kv::ui {
class DBGrid;
class ProgressBar;
}  // namespace kv::ui

namespace kv::attendance {

class TForm5000B : public ui::Form {
    Q_OBJECT
public:
    explicit TForm5000B(QWidget *parent = nullptr);
    ~TForm5000B() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void done(int result) override;

    // Clock Data
    void BitBtn4Click();   // "Reset all data"
    void BitBtn1Click();   // "Download from flashdrive"
    void BitBtn11Click();  // "Load clockdata from harddisk, ..."
    void BitBtn2Click();   // "Fill Names - optional"
    void BitBtn13Click();  // "Remove double clockings"
    void Button2Click();   // "Download Coin system"
    void BitBtn10Click();  // "Reset to date"
    void BitBtn3Click();   // "Reset and Process"
    void Button3Click();   // "Reset Spoed ure"
    void BitBtn9Click();   // "Process sel. Data"
    void BitBtn8Click();   // "Reset Counter"
    void StatusvolgensWINDOWopstelling1Click();
    void Resetthecounter1Click();
    void CheckBox7Click();  // "Filter the clock data table above"
    void Button1Click();    // "Export clock history of selected workers to Excel"
    // Attendance
    void BitBtn5Click();  // "Reset all"
    void BitBtn6Click();  // "Reset current worker without warning"
    void Calcworkinghours1Click();
    void Determineovertimeafterworkingthefulltime1Click();
    void Autocreateclocknumber1Click();
    void ReadCoin1Click();  // "ReadCoin and place in Magneetnr"
    void ReadCoin2Click();  // "Read Coin and place in Alfanr"
    void CheckBox6Click();  // "Filter workgroup"
    void PrintClick();
    void BitBtn12Click();  // "Detail"
    // Detail
    void Edit1Change();  // "Search Number"
    void Edit2Change();  // "Search Name"
    void ComboBox1Change();
    void CheckBox5Click();
    // Setup
    void EditTable1Click();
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
    const ClockPeriod &period() const { return m_period; }
    ClockTables &tables() { return *m_tables; }
    store::Table &registerTable() { return *m_register; }
    QString lastHistory() const { return m_lastHistory; }

    QMenuBar *MainMenu1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    // Clock Data
    ui::DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn1 = nullptr, *BitBtn11 = nullptr, *BitBtn2 = nullptr, *BitBtn13 = nullptr,
                *Button2 = nullptr, *BitBtn10 = nullptr, *BitBtn3 = nullptr, *Button3 = nullptr, *BitBtn9 = nullptr,
                *BitBtn8 = nullptr, *Button1 = nullptr;
    QLabel *Label71 = nullptr, *PeriodLabel = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit7 = nullptr, *Edit9 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QAction *StatusvolgensWINDOWopstelling1 = nullptr, *Resetthecounter1 = nullptr;
    // Attendance
    ui::DBGrid *DBGrid2 = nullptr, *DBGrid7 = nullptr;
    QPushButton *BitBtn5 = nullptr, *BitBtn6 = nullptr, *Print = nullptr, *BitBtn12 = nullptr;
    std::array<QCheckBox *, 4> CheckBox{};  // CheckBox1 .. CheckBox4 "Use"
    QComboBox *Box1 = nullptr, *ComboBox2 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    ui::ProgressBar *ProgressBar2 = nullptr;
    QAction *Autocreateclocknumber1 = nullptr, *Calcworkinghours1 = nullptr,
            *Determineovertimeafterworkingthefulltime1 = nullptr;
    // Detail
    ui::DBGrid *DBGrid4 = nullptr, *DBGrid6 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    // Setup
    ui::DBGrid *DBGrid5 = nullptr;
    QLineEdit *Edit8 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
    QTimeEdit *DateTimePicker3 = nullptr, *DateTimePicker4 = nullptr, *DateTimePicker5 = nullptr,
              *DateTimePicker6 = nullptr;

private:
    void createControls();
    void createMenus();
    QWidget *clockDataPage();
    QWidget *attendancePage();
    QWidget *detailPage();
    QWidget *setupPage();
    void connectHandlers();
    void showSettings(const ClockSettings &settings);
    TimeSlots windows() const;
    void showPage(QWidget *page, QWidget *focus = nullptr);
    // Tells the clerk what a file gave, then runs the name fill.
    void tookPunches(const PunchFile &file);

    // The register outlives the sources that show it.
    std::unique_ptr<store::Table> m_register;
    std::unique_ptr<store::DataSource> m_punchSource, m_registerSource;
    std::unique_ptr<ClockTables> m_tables;
    ClockSettings m_settings;
    ClockPeriod m_period;
    QString m_lastHistory;
    bool m_closed = false;
};

// Creates the form, shows it modally and frees it.
void showSecondClockForm(QWidget *parent = nullptr);

}  // namespace kv::attendance
