#pragma once
// "ETI Monthly distribution": the monthly Employment Tax Incentive of the
// open payroll. The clerk prepares the month figures from the history
// ("Prepare ETI data"), works out each month's ETI under the bands in
// force in that month ("Process ETI from Mar 2022"), checks the figures,
// posts the differences into the history ("Post or Adjust  ETI ...") and
// builds, exports and prints the month's report. The work is done by
// EtiWork.h, EtiPosting.h and EtiReport.h; the form asks, checks its
// boxes and settings before any row changes, and shows the results.
//
// Caller: the main window's "Monthly ETI" opens the tables, creates the
// form, shows it modally and frees it.

#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <functional>
#include <memory>

namespace kv::store {
class DataSet;
class OpenedTables;
class Unlinked;
}

namespace kv::ui {
class DBGrid;
}

namespace kv::returns {

namespace eti {
struct PostingContext;
}

class TFormETI : public ui::Form {
    Q_OBJECT
public:
    explicit TFormETI(QWidget *parent = nullptr);
    ~TFormETI() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void done(int result) override;

    void BitBtn2Click();   // "Prepare ETI data"
    void BitBtn7Click();   // "Process ETI from Mar 2022"
    void BitBtn13Click();  // "Process ETI "
    void Button8Click();   // "ETI Calc R6000 Limit"
    void Button6Click();   // relief April to July 2020
    void Button9Click();   // relief August to November 2021
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void BitBtn5Click();   // "Summarize"
    void Button1Click();   // "CALC2"
    void BitBtn12Click();  // "RESET" of the month flags
    void BitBtn6Click();   // "COPY"
    void Button15Click();  // "Disable ETI for workers with no ID"
    void BitBtn3Click();   // "Post or Adjust  ETI  for employees and months selected above"
    void BitBtn8Click();   // "PRINT REPORT"
    void Button3Click();   // "Generate Report"
    void Button5Click();   // "Export to CSV"
    void Button14Click();  // "ETI Query Report"
    void BitBtn14Click();  // "Post ETI" of one month (hidden)
    void BitBtn9Click();   // "GENERATE REPORT" (hidden): prepares, then builds the report
    void Button4Click();   // "Calc EMonth" (disabled)
    void Button2Click();   // "Ignore Working Hrs" (hidden)
    void BitBtn4Click();   // "Reset" (hidden): the work tables rebuilt, through Prepare ETI data
    void Button7Click();   // the in-place preparation (hidden)
    void BitBtn1Click();   // "Help file" (hidden)
    void January1Click();  // "Prepare ETI" / "January" (hidden menu)
    void MakeStartDatetheFirstEMploymentDate1Click();
    void MakeStartDatetheLastEmploymentDate1Click();
    void MakeStartDatetheFirstEmploymentDateafter1Oct20131Click();
    void SpeedButtonClick(int tutorial);  // the four tutorial links

    // State shared by the commands.
    std::array<int, 21> AccountETI{};
    double Deeltal = 9;  // the hours in a quantity of slot 1 (1 where time work is paid by the hour)
    // The hours of a quantity of slot 1 that is a salary, 1 x the salary
    // (the period's normal hours where time work is paid by the hour; else 0).
    double PeriodHours = 0;
    bool EmploymentDataError = false;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetProcedure = nullptr, *TabSheetAccounts = nullptr, *TabSheetPeriods = nullptr,
            *TabSheetEmployees = nullptr, *TabSheetSplit = nullptr, *TabSheetPersonal = nullptr,
            *TabSheetSummary = nullptr, *TabSheet10 = nullptr, *TabSheet11 = nullptr;
    QPushButton *Button15 = nullptr, *BitBtn2 = nullptr, *BitBtn7 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr, *Button13 = nullptr;
    QPushButton *BitBtn12 = nullptr, *BitBtn6 = nullptr, *Button4 = nullptr;
    QComboBox *ComboBox3 = nullptr, *ComboBox4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
    QPushButton *BitBtn5 = nullptr, *Button1 = nullptr, *Button8 = nullptr, *Button6 = nullptr, *Button9 = nullptr,
                *BitBtn13 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtn8 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *Button14 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    ui::DBGrid *GridAccounts = nullptr, *GridPersonal = nullptr, *GridSummary = nullptr, *GridReport = nullptr;
    QWidget *Panel6 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QPushButton *BitBtn14 = nullptr, *BitBtn9 = nullptr, *Button2 = nullptr, *BitBtn1 = nullptr, *BitBtn4 = nullptr,
                *Button7 = nullptr;
    QList<QLabel *> hiddenLabels;
    QWidget *TabSheetPaysheets = nullptr, *TabSheetTutorials = nullptr, *TabSheetNotice = nullptr;
    QList<QPushButton *> SpeedButtons;
    QMenuBar *MainMenu1 = nullptr;
    QAction *January1 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createTopPanel();
    QWidget *createProcedurePage();
    QWidget *createEmployeesPage();
    QWidget *createSummaryPage();
    QWidget *createPostingPage();
    QWidget *createReportPage();
    QWidget *createPaysheetPage();
    QWidget *createTutorialPage();
    QWidget *createNoticePage();
    void createMenus();
    bool prepare();
    void readQuantityHours();
    void setStartDates(const QString &question, int choice);
    eti::PostingContext postingContext() const;
    void runRule(int rule, const QString &question, bool currentRule);
    bool checkEmploymentPeriods();
    void showTotals(qint64 booked, qint64 calculated);
    void showProgress(const QString &phase, int maximum);
    void hideProgress();
    int monthBox(QLineEdit *box, const QString &label) const;
    void storeAccountEdits();
    static void checkAccountEti(store::DataSet &account);

    std::unique_ptr<store::Unlinked> m_everyEmployee;  // before the tables: it goes after them
    std::unique_ptr<store::OpenedTables> m_tables;
    std::function<void(store::DataSet &)> m_accountsBeforePost;  // the accounts' own, put back when the form goes
    bool m_shown = false;
};

}  // namespace kv::returns
