#pragma once
// The report options form (`TFormkrit`, "Report options"): the entry to the
// six reports of the main menu's report commands. The clerk picks a range of
// pay periods and, where the report allows it, of employees and an account,
// all kept in the company record, and presses "&Generate report"; the form
// works out the figures (ReportFigures.h) and shows the report's preview, or
// hands over to the summary per employee (`TFormOpsom`), the detail report
// (`TFormdetail`) or the summary per account (`TFormOpsomRek`). It stays open
// after a report; "Close" ends it.
//
//   TFormkrit form(ReportChoice::MainSummary);
//   form.ShowModal();

#include "reports/ReportFigures.h"

#include "platform/store/DataSetGuards.h"
#include "platform/ui/Forms.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::report {
class Report;
}
namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::reports {

// The report the form runs, by the number of its main-menu command.
enum class ReportChoice {
    MainSummary = 1,         // "Main Summary"
    SummaryPerEmployee = 2,  // "Summary per Employee"
    DetailedEmployee = 3,    // "Detailed Employee report"
    SummaryPerAccount = 4,   // "Summary per Account"
    DaysAndHours = 5,        // "Days and hours worked"
    SickLeave = 6,           // "Determine sick leave"
};

class TFormkrit : public ui::Form {
    Q_OBJECT
public:
    // Opens the tables the reports read (the employee table on its number
    // order, with no master) and runs FormCreate.
    explicit TFormkrit(ReportChoice choice, QWidget *parent = nullptr);
    ~TFormkrit() override;

    ReportChoice choice() const { return m_choice; }

    // The controls of the choice enabled, the others disabled; the captions.
    void FormCreate();
    // "&Generate report": the report of the choice.
    void BitBtn1Click();
    // "Close".
    void BitBtn2Click();
    // Leaving the period lookups: the chosen period's start (end) date into
    // `BPerDatum` (`EPerDatum`).
    void DBLookupComboBox1Exit();
    void DBLookupComboBox2Exit();
    // The "Search" boxes: a whole number locates that employee and makes it
    // the start (end) of the employee range; other text is ignored.
    void Edit1Change(const QString &text);
    void Edit2Change(const QString &text);
    // "Use other": ticking it makes the start account 11.
    void CheckBox2Click();

    // The layouts of the reports the form shows itself.
    std::unique_ptr<report::Report> FR_ListForm5(const ReportHeading &heading);
    std::unique_ptr<report::Report> FR_FormAantalDae(const ReportHeading &heading);
    std::unique_ptr<report::Report> FR_FormAantalSiek(const ReportHeading &heading);

    // One row per employee of the range for "Days and hours worked".
    store::ClientDataSet CDS_AantalDae{QStringLiteral("CDS_AantalDae")};
    // The pay sheets of the range for "Determine sick leave".
    store::ClientDataSet CDS_AantalSiek{QStringLiteral("CDS_AantalSiek")};
    // The employees of the range for the summary per account.
    store::ClientDataSet CDS_OpsomRek{QStringLiteral("CDS_OpsomRek")};

    QGroupBox *GroupBox1 = nullptr;  // " Periods "
    QGroupBox *GroupBox2 = nullptr;  // " Employees "
    QGroupBox *GroupBox3 = nullptr;  // " Accounts "
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // start period (BPeriode)
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // end period (EPeriode)
    ui::DBLookupComboBox *DBLookupComboBox3 = nullptr;  // start employee (BKlok)
    ui::DBLookupComboBox *DBLookupComboBox4 = nullptr;  // end employee (EKlok)
    ui::DBLookupComboBox *DBLookupComboBox5 = nullptr;  // start account (BRek)
    ui::DBLookupComboBox *DBLookupComboBox6 = nullptr;  // end account (ERek)
    QLineEdit *Edit1 = nullptr;                         // "Search" of the start employee
    QLineEdit *Edit2 = nullptr;                         // "Search" of the end employee
    QCheckBox *CheckBox2 = nullptr;                     // "Use other"
    QComboBox *ComboBox1 = nullptr;                     // the other accounts
    QPushButton *BitBtn1 = nullptr;                     // "&Generate report"
    QPushButton *BitBtn2 = nullptr;                     // "Close"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QGroupBox *createPeriods();
    QGroupBox *createEmployees();
    QGroupBox *createAccounts();
    void enable(QWidget *control, bool on);
    void postCompany();
    void setCompanyField(const QString &field, const QVariant &value);
    void periodDateExit(ui::DBLookupComboBox *lookup, const char *periodField, const char *dateField,
                        const char *calendarField);
    void searchEmployee(const QString &text, ui::DBLookupComboBox *lookup, const char *field);

    void runMainSummary(const ReportHeading &heading);
    void runSummaryPerEmployee(const ReportHeading &heading);
    void runDetailedEmployee(const ReportHeading &heading);
    void runSummaryPerAccount(const ReportHeading &heading);
    void runDaysAndHours(const ReportHeading &heading);
    void runSickLeave(const ReportHeading &heading);

    ReportChoice m_choice;
    store::OpenedTables m_tables;
};

}  // namespace kv::reports
