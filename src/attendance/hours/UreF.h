#pragma once
// The hours form "Ure": one week of hours per employee in the hours table
// (`Ure`), the week pattern in the setup table (`UreOpstel`), both in the
// open payroll's folder. "Tydwerk": the week grid, Reset and Process;
// "Afwesig": absence and leave with the seven posting buttons; "Opstel":
// the normal hours and holidays of each weekday. The rules live in
// WeekHours.h; this form asks, shows and calls them.
//
// Posting asks for the hours per day (a whole number of 1 or more). When the
// leave file already holds the leave rows the post would append (same
// employee, period, kinds and reason), it asks once whether to add them
// again; No posts the hours only.
//
// Callers: the pay-sheet form's "Opsie1 : Invoer van bywoningsure en
// verlof" and the main window's hidden "Ure" button, with the data module's
// company record available:
//   attendance::hours::showUreForm(this);

#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/Forms.h"

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kv::ui {
class DBGrid;
class DBNavigator;
}  // namespace kv::ui

namespace kv::attendance::hours {

enum class PostKind;

class TUreForm : public ui::Form {
    Q_OBJECT
public:
    explicit TUreForm(QWidget *parent = nullptr);
    ~TUreForm() override;

    void FormCreate();
    void FormDestroy();
    void Button1Click();             // "Voltooi"
    void SpeedButton1Click();        // "Reset"
    void SpeedButton2Click();        // "Verwerk"
    void SpeedButton3Click();        // "Post - Reset"
    void SpeedButton4Click();        // "Post - Add"
    void BitBtnWeekClick(int week);  // BitBtn1 .. BitBtn5: day hours of weeks 1 to 5
    void OpstelGridColEnter();

    store::Table UreTable;
    store::Table OpstelTable;
    store::DataSource *UreSource = nullptr;
    store::DataSource *OpstelSource = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // "Tydwerk"
    QWidget *TabSheet2 = nullptr;  // "Afwesig"
    QWidget *TabSheet3 = nullptr;  // "Opstel"
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    ui::DBGrid *OpstelGrid = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBNavigator *DBNavigator3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    std::array<QPushButton *, 5> BitBtn{};  // BitBtn1 .. BitBtn5
    QPushButton *Button1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

private:
    void createControls();
    QWidget *createTimePage();
    QWidget *createAbsentPage();
    QWidget *createSetupPage();
    void useEnglish();
    void post(PostKind kind, int week);

    bool m_created = false;
};

// Shows the form modally and frees it.
void showUreForm(QWidget *parent);

}  // namespace kv::attendance::hours
