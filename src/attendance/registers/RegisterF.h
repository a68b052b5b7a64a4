#pragma once
// The attendance register form "Bywoningsregister": a working week typed
// once (`RegWeek`), expanded into the days of the current pay period
// (`RegPeriode`), and from that one register row per employee and day
// (`RegInlees`) with up to three begin and end pairs and the leave hours.
// "Register" carries the normal hours, overtime, double hours and double
// days into the pay sheets' quantities; "Verlof" carries the leave and the
// absence into the pay sheets' leave fields, which the fast-entry form's
// leave page posts to the leave file. The rules live in RegisterWork.h;
// this form asks, shows and calls them.
//
// The pay sheets are the data module's table, so every view of them sees
// what the form writes. Every command goes on only on Yes; the hours per
// day of the week page is checked before a carry-over writes anything.
// VERWERK.INI [REGISTER] UREPERDAG and OMSKAKEL are read when the form
// opens and written when it closes.
//
// Callers: the pay-sheet form's "Opsie2 : Invoer bywoningstye en verlof"
// and the main window's hidden "Register" button; the form opens the data
// module's company record, calendar and pay sheets when they are closed:
//   attendance::registers::showRegisterForm(this);

#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/Forms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace kv::ui {
class DBGrid;
class DBNavigator;
}  // namespace kv::ui

namespace kv::attendance::registers {

class TRegisterForm : public ui::Form {
    Q_OBJECT
public:
    // `helpFolder`: where "Register.hlp" lies; empty: the program's folder.
    explicit TRegisterForm(QWidget *parent = nullptr, const QString &helpFolder = QString());
    ~TRegisterForm() override;

    void FormCreate();
    void FormDestroy();
    void BitBtn1Click();       // "Voltooi"
    void BitBtn2Click();       // "Voer huidige periode in"
    void SkepButtonClick();    // "Skep register vir elk volgens periode opstelling"
    void DrukButtonClick();    // "Register": the print menu
    void SpeedButton4Click();  // "Dra oor na betaalstate"
    void SpeedButton3Click();  // "Dra oor na verlof by SPOED"
    void BitBtn3Click();       // "Reset" of the leave

    store::Table WeekTable;
    store::Table RegPerTable;
    store::Table InleesTable;
    store::DataSource *WeekSource = nullptr;
    store::DataSource *RegPerSource = nullptr;
    store::DataSource *InleesSource = nullptr;

    QLabel *PerLabel = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet5 = nullptr;  // "Verlof"
    QWidget *TabSheet1 = nullptr;  // "Register"
    QWidget *TabSheet2 = nullptr;  // "Periode Opstelling"
    QWidget *TabSheet3 = nullptr;  // "Week Opstelling"
    QWidget *TabSheet4 = nullptr;  // "Hulp"
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    ui::DBGrid *DBGrid3 = nullptr;
    ui::DBGrid *DBGrid4 = nullptr;
    ui::DBGrid *DBGrid5 = nullptr;
    ui::DBGrid *InleesGrid = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *SkepButton = nullptr;
    QPushButton *DrukButton = nullptr;
    QMenu *DrukMenu = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QTextEdit *RichEdit1 = nullptr;

private:
    void createControls();
    QWidget *createLeavePage();
    QWidget *createRegisterPage();
    QWidget *createPeriodPage();
    QWidget *createWeekPage();
    QWidget *createHelpPage();
    void showPeriod();
    void loadHelp();
    QString settingsPath() const;
    // The pay sheets' table with every pending edit of the form posted.
    store::Table &sheetsReady();

    QString m_helpFolder;
    bool m_created = false;
};

// Shows the form modally and frees it.
void showRegisterForm(QWidget *parent);

}  // namespace kv::attendance::registers
