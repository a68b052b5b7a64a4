#pragma once
// "5000A BIOMETRIC CLOCK DOWNLOAD": the clock form. The clerk checks the
// settings and the pay-period day table, gives the employees clock numbers,
// empties, trims and sets the statuses of the punches, runs Reset and
// Process into the attendance register and the pay sheets, works out the
// normal, overtime and holiday hours (Summarize, Day Totals, FullHrs Before
// Overtime) and prints the week. The commands themselves are in
// ClockRegister.h; this form asks, reads its controls and shows.
//
// The settings are read when the form is created and written back when it
// closes; without the current period in the calendar the form says so and
// every command bounded by the period refuses.
//
// Callers (the pay-sheet form through its opener, the main window):
//   attendance::showClockForm(parent);

#include "attendance/ClockRegister.h"
#include "attendance/ClockSettings.h"
#include "platform/ui/Forms.h"

#include <QDate>

#include <array>
#include <memory>
#include <vector>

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
class QTableWidget;
class QTimeEdit;

namespace kv::store {
class DataSource;
}
namespace kv::ui {
class DBGrid;
class ProgressBar;
}  // namespace kv::ui

namespace kv::attendance {

struct Notification;  // ClockExchange.h

class TForm5000A : public ui::Form {
    Q_OBJECT
public:
    explicit TForm5000A(QWidget *parent = nullptr);
    ~TForm5000A() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void done(int result) override;

    // Procedure
    void AllocateClick();      // "Allocate Clock Numbers"
    void ResetAllDataClick();  // "Reset all data"
    void TrimClick();          // "Trim"
    void Button8Click();       // IN / OUT by the time windows
    void BitBtn3Click();       // "Reset and Process"
    void BitBtn9Click();       // "Process sel. Data"
    void BitBtn13Click();      // "Remove double clockings"
    void FillNamesClick();     // "Fill Names - optional"
    void Button3Click();       // "Reset Spoed ure"
    // Clock Data
    void Button11Click();         // "Default Time Slots"
    void ResetCounterClick();     // "Reset Counter"
    void ChronologicalClick();    // "Enter status chronologically"
    void ChangeCurrentClick();    // "Change current status"
    void ChangeFollowingClick();  // "Change all following statuses"
    void Resetthecounter1Click();  // the counter's pop-up: shows "Reset Counter"
    // Pay Period and General Setup
    void BitBtn14Click();       // "Change Fridays to double time"
    void Button10Click();       // "Fill Normal Hours"
    void SpeedButton14Click();  // "Normal hours for this period"
    void CheckBox9Click();      // "Keep holiday hours separate" and the holiday slot
    void BitBtn22Click();       // the allowance example
    void EditTable1Click();     // "EditTable": the day table's Day and Date columns writable
    // Attendance
    void BitBtn20Click();  // "Summarize"
    void Calcworkinghours1Click();
    void Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click();
    void BitBtn21Click();               // "FullHrs Before Overtime"
    // The hidden "Recalc having the normal time not exceeded the fulltime":
    // the second pass of the full hours only.
    void Recalchavethenormaltimenotexceededfulltime1Click();
    void Autocreateclocknumber1Click();  // "Autocreate clock number", silent
    void BitBtn23Click();               // "Day Totals"
    void PrintClick();                  // "Print"
    void CheckBox6Click();              // "Filter workgroup"
    void BitBtn5Click();                // "Reset all"
    void BitBtn6Click();                // "Reset current worker without warning"
    void RemoveRegisterDoublesClick();  // "Remove Double Clockings"
    void ClearAttendanceClick();        // "Clear attendance from date"
    void TabChange();
    // Import Clock Data (Unit5000AImports.cpp)
    void BitBtn19Click();  // opens the import menu
    void BitBtn1Click();   // "Download from flashdrive"
    void N5000ADownloadfromflashdrive1Click();
    void N5000ADownload21Click();
    void N5000ADownload31Click();
    void N5000ADownload41Click();
    void BitBtn11Click();  // "Load clockdata from harddisk"
    void ImportHorusH11Click();
    void ImportZKTeco8001Click();
    void Button4Click();    // "CSV Import"
    void Button5Click();    // "Import FA7000"
    void Button6Click();    // "Import FA7000 Update"
    void ImportCSVFileFormat1Click();  // "Import CSV File Format": the CSV layout
    void Button2Click();    // "Download Coin system"
    void ReadCoin1Click();  // "ReadCoin and place in Magneetnr"
    void ReadCoin2Click();  // "Read Coin and place in Alfanr"
    // The mobile app (Unit5000AMobile.cpp)
    void MobileAppDownload1Click();  // "Mobile App Download"
    void BitBtn17Click();            // "Mobile Download"
    void BitBtn18Click();            // "Mobile Import"
    void SpeedButton11Click();       // "Upload"
    void SpeedButton12Click();       // "Save Notificaions"
    void SpeedButton13Click();       // "Clear Notifications"
    void AutocreateMobilenumberasclocknumber1Click();
    const std::vector<Notification> &notifications() const { return m_notifications; }
    // Filters, searches and the clock history (Unit5000AHistory.cpp)
    void CheckBox7Click();  // "Filter the clock data table"
    void CheckBox8Click();  // "Filter Date"
    void EnterFROMclocknumber1Click();
    void EnterTOclocknumber1Click();
    void Filter1Click();
    void Button1Click();     // "Export clock history of selected workers to Excel"
    void Edit15Change();     // Attendance: "Search no :"
    void Edit1Change();      // Detail: "Search Number"
    void Edit2Change();      // Detail: "Search Name"
    void PDFDetail1Click();  // "Save Clock Data"
    void Button7Click();     // "View Clock Detail"
    void BitBtn12Click();    // "Detail": the clock times of a range of employees
    QString lastHistory() const { return m_lastHistory; }
    // Detail
    void ComboBox1Change();  // the status list sets the filter text
    void CheckBox5Click();   // "Filtered" switches it on and off

    // The settings as the controls hold them now.
    ClockSettings settingsFromControls() const;
    const ClockPeriod &period() const { return m_period; }
    QDate bd() const { return m_period.first; }
    QDate ed() const { return m_period.last; }
    QString lastPdf() const { return m_lastPdf; }

    // Whether the manual `fileName` of the program folder was opened; a
    // missing manual is passed over without a message.
    bool openManual(const QString &fileName);

    QMenuBar *MainMenu1 = nullptr;
    QMenu *Clockdatamenu1 = nullptr, *Attendancemenu1 = nullptr;
    QAction *EditTable1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *ProcedurePage = nullptr, *ClockDataPage = nullptr, *AttendancePage = nullptr, *DetailPage = nullptr,
            *GeneralSetupPage = nullptr;
    // Procedure
    QPushButton *AllocateButton = nullptr, *ResetAllDataButton = nullptr, *TrimButton = nullptr, *Button8 = nullptr,
                *BitBtn3 = nullptr, *BitBtn9 = nullptr, *BitBtn13 = nullptr, *FillNamesButton = nullptr,
                *Button3 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;
    QLabel *PeriodLabel = nullptr;
    // Clock Data
    ui::DBGrid *DBGrid1 = nullptr;
    std::array<QTimeEdit *, 8> SlotPickers{};  // DateTimePicker3 .. 10 in the V_IN1 .. V_UIT4 order
    QPushButton *Button11 = nullptr, *ResetCounterButton = nullptr, *ChronologicalButton = nullptr,
                *ChangeCurrentButton = nullptr, *ChangeFollowingButton = nullptr;
    QLineEdit *Edit3 = nullptr;
    QMenu *CounterMenu = nullptr;  // the counter's pop-up
    QAction *Resetthecounter1 = nullptr;
    // Pay Period
    ui::DBGrid *DBGrid5 = nullptr;
    QLineEdit *Edit4 = nullptr, *Edit5 = nullptr;
    QTimeEdit *DateTimePicker11 = nullptr, *DateTimePicker12 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QPushButton *BitBtn14 = nullptr, *Button10 = nullptr;
    // Attendance
    ui::DBGrid *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    QPushButton *BitBtn20 = nullptr, *BitBtn21 = nullptr, *BitBtn23 = nullptr, *Print = nullptr, *BitBtn5 = nullptr,
                *BitBtn6 = nullptr, *CalcButton = nullptr, *SinglePersonButton = nullptr,
                *RegisterDoublesButton = nullptr, *ClearAttendanceButton = nullptr;
    QComboBox *ComboBox2 = nullptr, *Box1 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    ui::ProgressBar *ProgressBar2 = nullptr;
    QMenu *PopupMenu2 = nullptr;  // the pay-sheet grid's right-click menu
    QAction *Autocreateclocknumber1 = nullptr, *Determineovertimeafterworkingthefulltime1 = nullptr,
            *Recalchavethenormaltimenotexceededfulltime1 = nullptr;
    QPushButton *BitBtn19 = nullptr;       // "Import Clock Data"
    QPushButton *SpeedButton11 = nullptr;  // "Upload"
    QLineEdit *Edit7 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr;
    QCheckBox *CheckBox7 = nullptr, *CheckBox8 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *Edit15 = nullptr, *Edit1 = nullptr, *Edit2 = nullptr;
    QPushButton *Button7 = nullptr, *BitBtn12 = nullptr;
    // Notifications
    QTableWidget *NotificationsGrid = nullptr;
    QPushButton *SpeedButton12 = nullptr, *SpeedButton13 = nullptr;
    QMenu *PopupMenu4 = nullptr;  // the import menu
    // Detail
    ui::DBGrid *DBGrid4 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    // General Setup
    QLineEdit *Edit6 = nullptr, *Edit8 = nullptr, *Edit14 = nullptr, *Edit16 = nullptr;
    QCheckBox *CheckBox9 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QLabel *HolidayAccountLabel = nullptr, *Label101 = nullptr, *Label102 = nullptr;
    QPushButton *SpeedButton14 = nullptr, *BitBtn22 = nullptr;
    // Piecework
    std::array<QCheckBox *, 4> CheckBox{};  // CheckBox1 .. CheckBox4 "Use"
    // Mobile Setup
    QLineEdit *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr;
    // Clock Manuals
    std::vector<QPushButton *> ManualButtons;

private:
    void createControls();
    void createMenus();
    QAction *menuItem(QMenu *menu, const QString &caption, void (TForm5000A::*handler)());
    void showTab(QWidget *page);
    QWidget *mobileSetupPage();
    QWidget *clockManualsPage();
    QWidget *procedurePage();
    QWidget *clockDataPage();
    QWidget *payPeriodPage();
    QWidget *attendancePage();
    void attendancePopup();
    QWidget *detailPage();
    QWidget *generalSetupPage();
    QWidget *pieceworkPage();
    void showSettings(const ClockSettings &settings);
    void showHolidaySlot();
    // False, with the message, when the holiday slot is to be kept apart but none is chosen.
    bool holidaySlotReady();
    // The day hours, then the pay-sheet summary, in one transaction; false
    // when the holiday slot is missing (nothing changed).
    bool workOutHours(Scope scope, const std::optional<QDate> &from);
    QString saveClockPdf(const QString &ending);
    ClockTables &tables() { return *m_tables; }
    void createImportMenu();
    void downloadLog(ClockLog variant, const QString &title);
    void importVendorFile(VendorFile format, const QString &filter);
    // Appends the file's punches with their backup copy (ClockFormSteps.h)
    // and fills the names.
    void takePunches(const PunchFile &file, const QString &backupName = QString());
    QWidget *notificationsPage();
    QWidget *clockFilterPanel();
    QWidget *attendanceSearch();
    QWidget *detailSearch();
    void showNotifications();

    std::unique_ptr<ClockTables> m_tables;
    std::unique_ptr<store::DataSource> m_punchSource;
    std::vector<Notification> m_notifications;
    bool m_notificationsUnread = false;  // Atten.txt could not be read: it is not overwritten
    ClockSettings m_settings;
    ClockPeriod m_period;
    QString m_lastPdf;
    QString m_lastHistory;
    bool m_closed = false;
};

// Creates the form, shows it modally and frees it.
void showClockForm(QWidget *parent = nullptr);

}  // namespace kv::attendance
