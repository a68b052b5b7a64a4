#pragma once
// What the two clock forms share (TForm5000A in Unit5000A.h, TForm5000B in
// Unit5000B.h): the clock tables and the punch grid's source, the settings
// and the current period taken when the form is created, the closing that
// runs once (from done() or from the destructor), the controls both forms
// have under the same names with the same meaning, the makers of those
// controls, and the handlers and steps that are the same in both. Each form
// builds its own pages, keeps the controls and handlers of its own and says
// in FormClose what it writes back.

#include "attendance/ClockRegister.h"
#include "attendance/ClockSettings.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Forms.h"

#include <QList>
#include <QMenu>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QVBoxLayout;

namespace kv::store {
class DataSource;
class Table;
}  // namespace kv::store
namespace kv::ui {
class DBGrid;
class ProgressBar;
}  // namespace kv::ui

namespace kv::attendance {

class ClockForm : public ui::Form {
    Q_OBJECT
public:
    ~ClockForm() override;

    // Writes back what the form keeps; runs once, from done() or from the
    // destructor of a form that was not closed.
    virtual void FormClose() = 0;
    void done(int result) override;

    // Clock Data
    void CheckBox7Click();  // "Filter the clock data table": the clock-number range
    void ReadCoin1Click();  // "ReadCoin and place in Magneetnr"
    void ReadCoin2Click();  // "Read Coin and place in Alfanr"
    // Procedure
    void Button3Click();  // "Reset Spoed ure"
    // Attendance
    void BitBtn6Click();                 // "Reset current worker without warning"
    void Autocreateclocknumber1Click();  // "Autocreate clock number"
    void CheckBox6Click();               // "Filter workgroup"
    void PrintClick();                   // the week chosen in "Weeknr to print"
    // Detail
    void Edit1Change();      // "Search Number"
    void Edit2Change();      // "Search Name"
    void ComboBox1Change();  // the status list sets the filter text
    void CheckBox5Click();   // "Filtered" switches it on and off
    // Setup
    void EditTable1Click();  // "EditTable": the day table's Day and Date columns writable

    const ClockPeriod &period() const { return m_period; }
    ClockTables &tables() { return *m_tables; }
    QString lastHistory() const { return m_lastHistory; }

    QMenuBar *MainMenu1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *PeriodLabel = nullptr;
    // The punches
    ui::DBGrid *DBGrid1 = nullptr;
    QLineEdit *Edit3 = nullptr;  // the backup counter
    QAction *Resetthecounter1 = nullptr;
    QLineEdit *Edit7 = nullptr, *Edit9 = nullptr;  // the clock-number range
    QCheckBox *CheckBox7 = nullptr;
    QPushButton *Button1 = nullptr;  // "Export clock history of selected workers to Excel"
    // The runs over the punches
    QPushButton *BitBtn3 = nullptr, *BitBtn9 = nullptr, *BitBtn13 = nullptr, *Button3 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;  // the FROM date of "Process sel. Data"
    ui::ProgressBar *ProgressBar1 = nullptr;
    // Attendance
    ui::DBGrid *DBGrid2 = nullptr;  // the pay sheets
    QPushButton *BitBtn5 = nullptr, *BitBtn6 = nullptr, *Print = nullptr;
    QComboBox *Box1 = nullptr, *ComboBox2 = nullptr;  // the work group, the week to print
    QCheckBox *CheckBox6 = nullptr;
    ui::ProgressBar *ProgressBar2 = nullptr;
    QAction *Autocreateclocknumber1 = nullptr, *Determineovertimeafterworkingthefulltime1 = nullptr;
    std::array<QCheckBox *, 4> CheckBox{};  // CheckBox1 .. CheckBox4 "Use"
    // Detail
    ui::DBGrid *DBGrid4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    // Setup
    ui::DBGrid *DBGrid5 = nullptr;  // the pay-period day table
    QLineEdit *Edit8 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;

protected:
    explicit ClockForm(QWidget *parent);

    // The controls' makers: a control named `name`.
    static QPushButton *button(const QString &name, const QString &caption);
    static QLineEdit *edit(const QString &name, const QString &text = QString());
    static QCheckBox *checkBox(const QString &name, const QString &caption);
    static QTimeEdit *timePicker(const QString &name);
    static QDateEdit *datePicker(const QString &name);
    static ui::DBGrid *grid(const QString &name, store::DataSource *source, const QList<ui::GridColumn> &columns);
    // Gives `widget` the right-click menu `menu`.
    static void popUp(QWidget *widget, QMenu *menu);
    // A bar that the commands step through a callback.
    static Step stepper(ui::ProgressBar *bar, int max);

    // An item of `menu` that runs `handler` of the form.
    template <typename F>
    QAction *menuItem(QMenu *menu, const QString &caption, void (F::*handler)())
    {
        QAction *action = menu->addAction(caption);
        ui::connectGuarded(action, &QAction::triggered, static_cast<F *>(this), handler);
        return action;
    }
    // The same, named `name`.
    template <typename F>
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption, void (F::*handler)())
    {
        QAction *action = menuItem(menu, caption, handler);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    }

    // The menus and items both forms have, each running the form's own
    // handlers. A page's menu runs `onShow` when it opens.
    QMenu *pageMenu(const QString &title, const std::function<void()> &onShow);
    // "&Reset all data", "&Download from flashdrive", "&Load from clockdata
    // harddisk" and "&Fill names".
    template <typename F>
    void addLoadItems(QMenu *clock, void (F::*resetAll)(), void (F::*fillNames)())
    {
        menuItem(clock, QStringLiteral("&Reset all data"), resetAll);
        menuItem(clock, QStringLiteral("&Download from flashdrive"), &F::BitBtn1Click);
        menuItem(clock, QStringLiteral("&Load from clockdata harddisk"), &F::BitBtn11Click);
        menuItem(clock, QStringLiteral("&Fill names"), fillNames);
    }
    // "Remove do&uble clockings", "Reset to date" (`selectTo` shows its
    // date, `resetTo` deletes), "Reset and &Process" and "Process sel. Data"
    // (`selectFrom` shows its FROM date).
    template <typename F>
    void addRunItems(QMenu *clock, const std::function<void()> &selectTo, void (F::*resetTo)(),
                     const std::function<void()> &selectFrom)
    {
        menuItem(clock, QStringLiteral("Remove do&uble clockings"), &F::BitBtn13Click);
        QMenu *toDate = clock->addMenu(QStringLiteral("Reset to date"));
        ui::connectGuarded(toDate->addAction(QStringLiteral("Select TO date")), &QAction::triggered, this, selectTo);
        menuItem(toDate, QStringLiteral("Reset to date"), resetTo);
        menuItem(clock, QStringLiteral("Reset and &Process"), &F::BitBtn3Click);
        QMenu *fromDate = clock->addMenu(QStringLiteral("Process sel. Data"));
        ui::connectGuarded(fromDate->addAction(QStringLiteral("Select FROM date")), &QAction::triggered, this,
                           selectFrom);
        menuItem(fromDate, QStringLiteral("Process sel. data"), &F::BitBtn9Click);
    }
    // "E&xport clock history to Excel": the clock-number range, the filter
    // and the export.
    template <typename F>
    void addHistoryMenu(QMenu *clock)
    {
        QMenu *history = clock->addMenu(QStringLiteral("E&xport clock history to Excel"));
        menuItem(history, QStringLiteral("Enter FROM clock number"), &F::EnterFROMclocknumber1Click);
        menuItem(history, QStringLiteral("Enter TO clock number"), &F::EnterTOclocknumber1Click);
        menuItem(history, QStringLiteral("Filter"), &F::Filter1Click);
        menuItem(history, QStringLiteral("Export to Excel"), &F::Button1Click);
    }
    // The hours of the register ("Determine overtime ..." runs `overtime`)
    // and its resets.
    template <typename F>
    void addHoursItems(QMenu *attendance, void (F::*overtime)())
    {
        menuItem(attendance, QStringLiteral("Determine working an overtime hours and deduct lunch hours"),
                 &F::Calcworkinghours1Click);
        menuItem(attendance, QStringLiteral("Determine overtime after working the full time"), overtime);
        menuItem(attendance, QStringLiteral("Reset attendance register of all"), &F::BitBtn5Click);
        menuItem(attendance, QStringLiteral("Reset attendance register of current person - NO WARNING"),
                 &F::BitBtn6Click);
    }
    // The coin reader's two commands.
    void addCoinItems(QMenu *attendance);

    // Opens the data module's tables that are closed.
    static void openTables(std::initializer_list<store::Table *> tables);
    // The settings read and the current period of the calendar.
    void takeSettings(const ReadSettings &read);
    static void showWarnings(const ReadSettings &read);
    // The dates of the period's runs today, the first week to print, the
    // day table dated from the period's first day, `page` shown; without
    // the period the clerk is told.
    void showPeriod(QWidget *page);

    // The form's frame: the page control that the form fills with its
    // pages, then the menu bar above it, which createMenus fills and "E&xit"
    // ends, and "Exit" below it.
    QVBoxLayout *createPageControl();
    void finishFrame(QVBoxLayout *layout);
    virtual void createMenus() = 0;
    // Connects the handlers of the controls declared here that both forms
    // connect alike: the punch filter, the searches, the work group and
    // the status filter.
    void connectSharedControls();
    // Shows `page`, and puts the focus on `focus` when it is given.
    void showPage(QWidget *page, QWidget *focus = nullptr);

    // The makers of the controls both forms lay out in their own way.
    ui::DBGrid *dayTableGrid();          // DBGrid5
    ui::DBGrid *detailGrid();            // DBGrid4
    QComboBox *workgroupBox();           // Box1, the work groups of the data module
    QComboBox *weekBox();                // ComboBox2, weeks 1 to 5
    QHBoxLayout *statusFilter();         // ComboBox1, CheckBox5 and the reminder to untick it
    QCheckBox *pieceworkBox(int i);      // CheckBox[i], "Use" for Qty(i + 5)
    void addSearches(QHBoxLayout *row);  // "Search Number" Edit1 and "Search Name" Edit2
    // The day table at the left of `page`; returns the form at its right,
    // for the page's settings.
    QFormLayout *dayTablePage(QWidget *page);
    // "Unpaid lunch and teabreaks - time in minutes" (Edit4) and "Deduct
    // lunch only if a working day exceeds" (Edit5).
    void addLunchRows(QFormLayout *form);
    // "Fullhours before overtime" (Edit6) and its note.
    void addFullHoursRows(QFormLayout *form);
    // Edit3, read-only, with its pop-up "Reset the counter" (Resetthecounter1),
    // which runs `onReset`.
    QLineEdit *counterEdit(const std::function<void()> &onReset);

    // The settings both forms show: the conversion factor, the lunch, the
    // shortest day with lunch, the full hours, the piecework boxes, the
    // counter, and the period above the steps.
    void showSharedSettings(const ClockSettings &s);
    ClockSettings sharedSettingsFromControls() const;

    // "Fill in the names?" after "Filter workgroup" is lifted.
    void askFillNames();
    // "Reset the backup counter?", then the counter starts at 1.
    void askResetCounter();
    // Whether the period is known and the clerk answered Yes to "Process clock data?".
    bool askProcessClockData();
    // "Reset all" of the attendance register after its question, asked as `type`.
    void askResetAllRegisters(ui::DialogType type);

    // The resets that "Reset and Process" asks for before its run.
    struct RunResets {
        bool weeks = false;      // "Reset all weeks of register?"
        bool registers = false;  // "Reset the attendance register?"
    };
    // Asks both, the second as `registerQuestion`; none when the clerk,
    // keeping the register, does not go on after the refiling warning.
    std::optional<RunResets> askRunResets(ui::DialogType registerQuestion);
    // In the run's transaction: the resets asked for (the register's with
    // `bar`), the double clockings `minutes` apart and "Filter workgroup"
    // lifted. Returns how many pay sheets the run files into.
    int resetForRun(const RunResets &resets, double minutes, ui::ProgressBar *bar);

    // The form's own closing, once; its destructor calls it.
    void closeOnce();

    std::unique_ptr<ClockTables> m_tables;
    std::unique_ptr<store::DataSource> m_punchSource;
    ClockSettings m_settings;
    ClockPeriod m_period;
    QString m_lastHistory;

private:
    bool m_closed = false;
};

}  // namespace kv::attendance
