#pragma once
// The fast-entry form "Spoed Inskrywings": the pay sheets of the open
// payroll as grids, one page per kind of entry (register hours of weeks 1
// to 8 and the setup days, piecework hours, quantities, tariffs, earnings,
// deductions, a summary, leave, pay groups and multi-dismissal). It owns no
// tables: every grid edits the data module's pay sheets (`Table16`), the
// employees (`Table12`) or the setup days (`TableBSUre`) directly.
//
// The filter bar narrows the pay sheets; the keys F3/F4 order them by
// number or name, F5/F6 page, F7 finds a pay sheet by number. The actions
// behind the buttons and menus work on the pay sheets the filter leaves, in
// the current order, each walk in one transaction, so a failure changes
// nothing: amounts, quantities and tariffs for all, pay status, balances
// carried to the deductions, tariffs posted to the employees, hours worked,
// piecework hours, holidays, pay groups, several dismissals at once, leave
// or opening balances posted to the leave file, register hours imported
// from a sheet or from the company's exchange folder, and the employee name
// list written and uploaded there.
//
// Settings: the payroll's VERWERK.INI [SPOED] AUTOSV, LINKEDACC, [REGISTER]
// OMSKAKEL, UREPERDAG, [RESET] DEELTAL; RESET.INI [RESET] DEELTAL;
// "BGroep.txt" (the pay-group notes); the program folder's Upload.ini,
// EarningAccounts.ini and Kovaldi.ini [Exchange] (data/ExchangeServer.h).
//
// Caller: the pay-sheet form, while it is open (the pay sheets, employees,
// company record, calendar and dismissals open, the employees following the
// pay sheet, HoursFactor set):
//   fastentry::showSpoedForm(fastentry::kDeductions, this);  // "Speed Entries"
//   fastentry::showSpoedForm(fastentry::kLeave, this);       // "Enter Leave Taken"
// Messages are in Afrikaans as the form always had them; the English flag
// changes the page captions, the exit button and the two "for all" actions.

#include "platform/ui/Forms.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace kv::store {
class Table;
}

namespace kv::ui {
class DBGrid;
class DBNavigator;
class ProgressBar;
}  // namespace kv::ui

namespace kv::fastentry {

enum class DayHours;
struct FilterBar;

// The setup days inside the company's current period, as they stood when
// the form was created; the setup-day grid shows them in bold.
extern QDate PeriodStart;
extern QDate PeriodEnd;

class TSpoedForm;
// The form while it is shown (else null).
extern TSpoedForm *SpoedForm;

// The pages in tab order.
enum SpoedPage {
    kRegister12 = 0, kRegister34, kRegister5, kRegister67, kRegister8, kPiecework,
    kQuantities, kTariffs, kEarnings, kDeductions, kSummary, kLeave, kPayGroups,
    kPageCount
};

// Creates the form on `firstPage` with `owner` as parent, shows it modally
// and frees it, also after an error.
void showSpoedForm(SpoedPage firstPage, QWidget *owner);

class TSpoedForm : public kv::ui::Form {
    Q_OBJECT
public:
    // Opens on `firstPage`: the pay-sheet form asks for the deductions page
    // ("Speed Entries") or the leave page ("Enter Leave Taken").
    explicit TSpoedForm(SpoedPage firstPage, QWidget *parent = nullptr);
    // Runs the close handler when the form was not closed, then the
    // destruction handler.
    ~TSpoedForm() override;

    // ---- lifecycle (SpoedF.cpp)
    void FormCreate();
    void FormShow();
    // Writes the settings, unticks the filters, links the employees again,
    // numbers every pay sheet 1 to n in employee-number order, closes the
    // setup days.
    void FormClose();
    void FormDestroy();
    void done(int result) override;
    void VoltooiButtonClick();
    void Panel1Resize();
    void SetEnglishCaptions();
    void BitBtn10Click();  // "Stoor": the pay-group notes
    void BitBtn9Click();   // "Import from Cloud"

    // ---- the filter bar and the numbering (SpoedFFilter.cpp)
    // Applies the filter bar to the pay sheets and the employees and
    // numbers the pay sheets it leaves.
    void CheckBox1Click();
    // False, after a message naming the box, while a ticked box of the
    // filter bar holds no value its filter can use; every action on the
    // listed pay sheets asks this first and then does nothing.
    bool filterBarHolds();
    // A character typed into the pay-group box: "Ongeldige heelgetal" for
    // anything but a digit; the character still goes in.
    void Edit1KeyPress(const QString &typed);
    // `Volgnr` 1, 2, 3 ... over the pay sheets the filter leaves, in the
    // current order; the first becomes current.
    void RenumberVolgnr();
    // The employee table lists every active employee (the piecework page),
    // or follows the current pay sheet again.
    void pieceworkMode();
    void linkedMode();

    // ---- keys, order and search (SpoedFKeys.cpp)
    // F3, F4, F6, F5, F7 of the controls that have the key action; the key
    // goes on to the control.
    void keyAction(int key);
    void BitBtn7Click();  // order by number, renumber
    void BitBtn8Click();  // order by name, renumber
    void nextPage();
    void previousPage();
    void searchByNumber();  // "SOEK VOLGENS NOMMER"
    void firstRecord();
    void lastRecord();

    // ---- bulk actions (SpoedFBulk.cpp, SpoedFPeople.cpp)
    void BitBtn1Click();  // "Carry balances to paysheet"
    void BitBtn2Click();  // "Amount for all"
    void BitBtn3Click();  // "Tariff for all"
    void BitBtn4Click();  // "'Betaal'"
    void BitBtn5Click();  // "'Betaal nie'"
    void BitBtn6Click();  // "Omgekeerd"
    void WysigBetaalstatus1Click();
    void Postariewenapersoneelleggerenopdateeroortydtariewe1Click();
    void Verhoogtarief1metnpersentasie1Click();
    void Verhoogtarief1metnbedrag1Click();
    void MaakuregewerkHoev1Hoev2Hoev31Click();  // "Fill column with a number"
    void Fillcolumnwith1Click();                // "Fill column with specific account hours"
    void Fill1Click();                          // "Fill PieceWHrs with a number"
    void Thisdayisaholiday1Click();             // "Change to a normal work day"
    void Changethisdayisnotaholiday1Click();    // "Change to a holiday"
    void BitBtn11Click();                       // "Reset 'n Betaalgroep"
    void BitBtn14Click();                       // "Multi ontslag"
    void Employeenamesandno1Click();            // "Numbers and Names"
    void Button2Click();                        // "Upload To Cloud"

    // ---- leave page (SpoedFLeave.cpp)
    void Button3Click();  // "Post to Leave File"
    void CheckBox6Click();  // "Post opening balances"
    void CheckBox7Click();  // "Don't use pay period Dates"
    void CheckBox8Click();  // "Auto Sick Leave Ajust"
    void CheckBox9Click();  // "Convert HOURS leave to DAYS leave"
    void Resetpage1Click();  // "Reset page": the period's leave entries emptied
    void LeaveCalcClick();   // "Fill column with normal working hrs": UreGewerk = Hoev1 x its unit's hours

    // ---- register hours (SpoedFRegister.cpp)
    void Button1Click();  // "Import from File"
    // The day-hours split of a day code and the hours worked on it.
    double Norm(const QString &code, double hours);
    double OORTYD1(const QString &code, double hours);
    double OORTYD2(const QString &code, double hours);
    double Norm1(const QString &code, double hours);
    double OORTYD11(const QString &code, double hours);
    double OORTYD21(const QString &code, double hours);

    // ---- the weekly register's commands (SpoedFWeekly.cpp), on the pay
    // sheets the filter leaves, each walk in one transaction.
    void Alleweke1Click();          // "Reset all"
    // "Reset week 1" .. "Reset week 8" (items Week11 .. Week51, Re1,
    // Resetweek71, Resetweek72).
    void ResetWeekClick(int week);
    // "Speed entries", weeks 1 to 5, day 0 (Monday) to 6 (Sunday) (items
    // Monday1 .. Sunday5). Cancel in the hours box changes nothing.
    void SpeedEntryClick(int week, int day);
    void Overtimedaytotday1Click();       // "Overtime daily basis"
    void Overtimeafterfullhours1Click();  // "Overtime after full hours"
    void Deductlunchhours1Click();        // "Deduct lunch hours"
    void Specialcalculation1Click();      // "Special calculation"
    void Addweek61Click();                // "Add week6 Special Calc"
    void Converthrstodays1Click();        // "Post and convert hrs to days"
    void Donotconverthrs1Click();         // "Post and do not convert hrs"
    void SpecialPost1Click();             // "Special Post"

    // ---- the page exports (SpoedFExports.cpp), each a CSV file in the
    // payroll's folder opened with the desktop's program.
    void RegisterExportClick(int week);    // "Week 1" .. "Week 5" (items Week13 .. Week53): "Register.csv"
    void Exportpasheet1Click();            // "Hoeveelhede.csv"
    void ExporttoExcel2Click();            // "Tariffs.csv"
    void ExportearningstoExcel1Click();    // "Earnings.csv"
    void ExportdeductionstoExcel1Click();  // "Deductions.csv"
    void ExporttoExcel3Click();            // "Summary.csv"
    void ExporttoExcel4Click();            // "Verlof.csv"

    // ---- controls
    QTabWidget *PageControl1 = nullptr;
    std::array<QWidget *, kPageCount> Pages{};  // TabSheet6, 9, 10, 11, 12, 13, 1, 5, 2, 3, 4, 7, 8
    kv::ui::DBGrid *TGrid2 = nullptr;   // register weeks 1 and 2
    kv::ui::DBGrid *DBGrid3 = nullptr;  // weeks 3 and 4
    kv::ui::DBGrid *DBGrid4 = nullptr;  // week 5
    kv::ui::DBGrid *DBGrid5 = nullptr;  // the setup days
    kv::ui::DBGrid *DBGrid6 = nullptr;  // weeks 6 and 7
    kv::ui::DBGrid *DBGrid7 = nullptr;  // week 8
    kv::ui::DBGrid *DBGrid8 = nullptr;  // piecework hours (employees)
    kv::ui::DBGrid *VGrid1 = nullptr;   // quantities
    kv::ui::DBGrid *TGrid1 = nullptr;   // tariffs
    kv::ui::DBGrid *VGrid2 = nullptr;   // earnings
    kv::ui::DBGrid *AGrid1 = nullptr;   // deductions
    kv::ui::DBGrid *AGrid2 = nullptr;   // summary
    kv::ui::DBGrid *DBGrid2 = nullptr;  // leave
    kv::ui::DBGrid *DBGrid1 = nullptr;  // pay groups, several rows marked at a time

    // The filter bar.
    QCheckBox *CheckBox1 = nullptr;  // "Workgroup"
    QCheckBox *CheckBox2 = nullptr;  // "Pay group"
    QCheckBox *CheckBox3 = nullptr;  // "Gender"
    QCheckBox *CheckBox4 = nullptr;  // "Posnaam"
    QCheckBox *CheckBox5 = nullptr;  // "Betaal"
    QComboBox *ComboBox4 = nullptr;  // workgroups
    QLineEdit *Edit1 = nullptr;      // pay group
    QComboBox *ComboBox1 = nullptr;  // "Manlik", "Vroulik"
    QComboBox *ComboBox2 = nullptr;  // job titles
    QComboBox *ComboBox3 = nullptr;  // "Betaal", "Betaal nie"

    // The account bar and the buttons above the pages.
    QComboBox *RekList = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr, *BitBtn6 = nullptr;
    QPushButton *BitBtn9 = nullptr;  // "Import from Cloud"
    QPushButton *Button1 = nullptr;  // "Import from File"
    QPushButton *Button2 = nullptr;  // "Upload To Cloud"
    kv::ui::ProgressBar *ProgressBar2 = nullptr;

    // The bottom bar.
    QFrame *Panel1 = nullptr;
    QLabel *KeyLegend = nullptr;
    QPushButton *VoltooiButton = nullptr;  // "&Uitgang"
    QPushButton *BitBtn7 = nullptr;        // hidden "F3 = Numeries"
    QPushButton *BitBtn8 = nullptr;        // hidden "F4  = Alfabeties"

    // The week 5 page's setup part.
    QLineEdit *Edit2 = nullptr;  // hours per day: conversion factor, read-only

    // The leave page.
    kv::ui::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *Button3 = nullptr;
    QCheckBox *CheckBox6 = nullptr;  // "Post opening balances"
    QCheckBox *CheckBox7 = nullptr;  // "Don't use pay period Dates"
    QDateEdit *DateTimePicker2 = nullptr;  // "Begin"
    QDateEdit *DateTimePicker3 = nullptr;  // "End"
    QLabel *LabelBegin = nullptr, *LabelEnd = nullptr;
    QCheckBox *CheckBox8 = nullptr;  // "Auto Sick Leave Ajust"
    QComboBox *ComboBox7 = nullptr;  // linked slot "4" .. "10"
    QLineEdit *Edit50 = nullptr;     // factor, read-only
    QWidget *RadioGroup1 = nullptr;  // add or replace
    QRadioButton *AddToOld = nullptr, *ReplaceOld = nullptr;
    QCheckBox *CheckBox9 = nullptr;  // "Convert HOURS leave to DAYS leave"
    QList<QWidget *> SickLeaveControls;  // what CheckBox8 shows and hides

    // The pay-group page.
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn10 = nullptr;  // "Stoor"
    QPushButton *BitBtn11 = nullptr;  // "Reset 'n Betaalgroep"
    QComboBox *ComboBox5 = nullptr;   // new service status
    QDateEdit *DateTimePicker1 = nullptr;  // dismissal date
    QComboBox *ComboBox6 = nullptr;   // equity reason
    QPushButton *BitBtn14 = nullptr;  // "Multi ontslag"

    // Right-click menus.
    QMenu *RegisterMenu = nullptr, *SetupDayMenu = nullptr, *PieceworkMenu = nullptr;
    QMenu *QuantitiesMenu = nullptr, *TariffsMenu = nullptr, *EarningsMenu = nullptr;
    QMenu *DeductionsMenu = nullptr, *SummaryMenu = nullptr, *LeaveMenu = nullptr;

    // The register grids, weeks 1 to 8 in page order.
    QList<kv::ui::DBGrid *> registerGrids() const;
    // The action of a menu by its object name (null when none).
    QAction *menuAction(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (SpoedFLayout.cpp, SpoedFPages.cpp).
    void createControls();
    QWidget *createFilterBar();
    QWidget *createAccountBar();
    QWidget *createBottomBar();
    void createPages();
    QWidget *createRegisterPage(int page, const QList<int> &weeks, kv::ui::DBGrid *&grid, const QString &name);
    QWidget *createWeek5Page();
    QWidget *createPieceworkPage();
    QWidget *createEntryPage(int page);
    QWidget *createLeavePage();
    QWidget *createPayGroupPage();
    void createMenus();
    void connectHandlers();
    void installKeyAction();
    void titleSlotColumns();
    void fillLists();
    QAction *addAction(QMenu *menu, const QString &name, const QString &caption, void (TSpoedForm::*handler)());
    QAction *addAction(QMenu *menu, const QString &name, const QString &caption, const std::function<void()> &handler);
    void pageChanged(int index);

    // Walks (SpoedFBulk.cpp).
    int accountIndex() const;
    void forFilteredSheets(const std::function<void(kv::store::Table &)> &change);
    void setPayStatus(const QString &question, const std::function<QString(const QString &)> &newStatus);
    void forAllFor(bool tariff);
    void fillHoursWorked(double hours);

    // Filter and numbering steps (SpoedFFilter.cpp).
    FilterBar filterBar() const;
    void renumber(bool stepProgress);
    // Close steps (SpoedF.cpp).
    void writeSpoedSettings();
    void numberAllPaySheets();
    void dateSetupDays();

    double splitHours(DayHours function, const QString &code, double hours);

    // The weekly register (SpoedFWeekly.cpp). Each filtered pay sheet put
    // into edit, changed and stored, in one transaction, with the progress
    // bar stepped once a pay sheet; then the first pay sheet. The bar is
    // hidden at the end unless `keepBar`.
    void walkRegister(const std::function<void(kv::store::Table &)> &change, bool keepBar = false);
    void resetWeeks(const QString &question, const QList<int> &weeks);
    void postWeekTotals(bool toDays);
    // The hours-per-day factor of Edit2: 9 after the message when it is 0;
    // false, after a message, when it is negative. A text that is no number
    // raises the conversion error.
    bool hoursPerDay(double &factor);

    // The exports (SpoedFExports.cpp).
    void writeExport(const QString &fileName, const QStringList &lines, bool tellFileName);

    SpoedPage m_firstPage;
    int m_currentPage = -1;
    bool m_created = false;
    bool m_closed = true;
    bool m_applyingFilter = false;
};

}  // namespace kv::fastentry
