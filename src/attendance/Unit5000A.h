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

#include "attendance/ClockForm.h"

#include <QDate>

#include <array>
#include <vector>

class QTableWidget;

namespace kv::attendance {

struct Notification;  // capture/AppFiles.h

class TForm5000A : public ClockForm {
    Q_OBJECT
public:
    explicit TForm5000A(QWidget *parent = nullptr);
    ~TForm5000A() override;

    void FormCreate();
    void FormShow();
    void FormClose() override;

    // Procedure
    void AllocateClick();      // "Allocate Clock Numbers"
    void ResetAllDataClick();  // "Reset all data"
    void TrimClick();          // "Trim"
    void Button8Click();       // IN / OUT by the time windows
    void BitBtn3Click();       // "Reset and Process"
    void BitBtn9Click();       // "Process sel. Data"
    void BitBtn13Click();      // "Remove double clockings"
    void FillNamesClick();     // "Fill Names - optional"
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
    // Attendance
    void BitBtn20Click();  // "Summarize"
    void Calcworkinghours1Click();
    void Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click();
    void BitBtn21Click();               // "FullHrs Before Overtime"
    // The hidden "Recalc having the normal time not exceeded the fulltime":
    // the second pass of the full hours only.
    void Recalchavethenormaltimenotexceededfulltime1Click();
    void BitBtn23Click();               // "Day Totals"
    void BitBtn5Click();                // "Reset all"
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
    void Button2Click();               // "Download Coin system"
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
    void CheckBox8Click();  // "Filter Date"
    void EnterFROMclocknumber1Click();
    void EnterTOclocknumber1Click();
    void Filter1Click();
    void Button1Click();     // "Export clock history of selected workers to Excel"
    void Edit15Change();     // Attendance: "Search no :"
    void PDFDetail1Click();  // "Save Clock Data"
    void Button7Click();     // "View Clock Detail"
    void BitBtn12Click();    // "Detail": the clock times of a range of employees

    // The settings as the controls hold them now.
    ClockSettings settingsFromControls() const;
    QDate bd() const { return m_period.first; }
    QDate ed() const { return m_period.last; }
    QString lastPdf() const { return m_lastPdf; }

    // Whether the manual `fileName` of the program folder was opened; a
    // missing manual is passed over without a message.
    bool openManual(const QString &fileName);

    QMenu *Clockdatamenu1 = nullptr, *Attendancemenu1 = nullptr;
    QAction *EditTable1 = nullptr;
    QWidget *ProcedurePage = nullptr, *ClockDataPage = nullptr, *AttendancePage = nullptr, *DetailPage = nullptr,
            *GeneralSetupPage = nullptr;
    // Procedure
    QPushButton *AllocateButton = nullptr, *ResetAllDataButton = nullptr, *TrimButton = nullptr, *Button8 = nullptr,
                *FillNamesButton = nullptr;
    // Clock Data
    std::array<QTimeEdit *, 8> SlotPickers{};  // DateTimePicker3 .. 10 in the V_IN1 .. V_UIT4 order
    QPushButton *Button11 = nullptr, *ResetCounterButton = nullptr, *ChronologicalButton = nullptr,
                *ChangeCurrentButton = nullptr, *ChangeFollowingButton = nullptr;
    // Pay Period
    QTimeEdit *DateTimePicker11 = nullptr, *DateTimePicker12 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QPushButton *BitBtn14 = nullptr, *Button10 = nullptr;
    // Attendance
    ui::DBGrid *DBGrid3 = nullptr;
    QPushButton *BitBtn20 = nullptr, *BitBtn21 = nullptr, *BitBtn23 = nullptr, *CalcButton = nullptr,
                *SinglePersonButton = nullptr, *RegisterDoublesButton = nullptr, *ClearAttendanceButton = nullptr;
    QMenu *PopupMenu2 = nullptr;  // the pay-sheet grid's right-click menu
    QAction *Recalchavethenormaltimenotexceededfulltime1 = nullptr;
    QPushButton *BitBtn19 = nullptr;       // "Import Clock Data"
    QPushButton *SpeedButton11 = nullptr;  // "Upload"
    QLineEdit *Edit10 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QLineEdit *Edit15 = nullptr;
    QPushButton *Button7 = nullptr, *BitBtn12 = nullptr;
    // Notifications
    QTableWidget *NotificationsGrid = nullptr;
    QPushButton *SpeedButton12 = nullptr, *SpeedButton13 = nullptr;
    QMenu *PopupMenu4 = nullptr;  // the import menu
    // General Setup
    QLineEdit *Edit14 = nullptr, *Edit16 = nullptr;
    QCheckBox *CheckBox9 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QLabel *HolidayAccountLabel = nullptr, *Label101 = nullptr, *Label102 = nullptr;
    QPushButton *SpeedButton14 = nullptr, *BitBtn22 = nullptr;
    // Mobile Setup
    QLineEdit *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr;
    // Clock Manuals
    std::vector<QPushButton *> ManualButtons;

private:
    void createControls();
    void createMenus() override;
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

    std::vector<Notification> m_notifications;
    bool m_notificationsUnread = false;  // Atten.txt could not be read: it is not overwritten
    // The list holds a change of this form's that Atten.txt lacks (cleared,
    // or new notes the file could not take). Only such a change is saved:
    // the notes a take adds are in the file already, beside those another
    // copy added since this form read it.
    bool m_notificationsUnsaved = false;
    QString m_lastPdf;
};

// Creates the form, shows it modally and frees it.
void showClockForm(QWidget *parent = nullptr);

}  // namespace kv::attendance
