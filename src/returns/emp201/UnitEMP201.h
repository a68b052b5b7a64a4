#pragma once
// "EMP201": the reconciliation of the monthly employer returns of every
// payroll for a financial year, March to February. The clerk types the
// declared amount and a reason beside each posted amount of `EMP_Detail`,
// filters, deletes the rows in view, and builds the annual report (declared
// ETI carried against declared PAYE), the annual summary and the
// reconciliation summary beside `Recon_Detail`. The annual report goes to a
// year sheet (or, failing that, "Annual_Report.csv"); the comparison
// workbook sets the payrolls of a year side by side. The rules are in
// Emp201Rules.h, the workbooks and the CSV in Emp201Sheets.h.
//
// Caller: the start page's "EMP201" creates the form, shows it modally and
// frees it. No payroll needs to be open: both tables lie in the program
// folder.

#include "platform/ui/Forms.h"
#include "returns/emp201/Emp201Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <vector>

namespace kv::store {
class ClientDataSet;
class DataSource;
class OpenedTables;
}

namespace kv::ui {
class DBGrid;
class DBNavigator;
}

namespace kv::returns {

class TFormEMP201 : public ui::Form {
    Q_OBJECT
public:
    explicit TFormEMP201(QWidget *parent = nullptr);
    ~TFormEMP201() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void done(int result) override;

    void FilterEMPDetail();
    void FilterReconDetail();
    void TabSheet1Exit();
    void TabSheet4Exit();
    void DatePicker1CloseUp();
    void DatePicker2CloseUp();
    void DatePicker3CloseUp();
    void SpeedButton1Click();   // "Print Report" of the stored amounts
    void SpeedButton12Click();  // "Delete Data In Table"
    void SpeedButton13Click();  // "Compare Payroll Totals"
    void BitBtn1Click();        // "Cancel" of the comparison panel
    void BitBtn2Click();        // "Export": the comparison workbook
    // "Generate Report" of the annual report; false when the carry-over box
    // holds no number (the clerk is told and nothing changes).
    bool SpeedButton2Click();
    void SpeedButton3Click();   // "Export To Excel"
    void SpeedButton9Click();   // "Monthly Report"
    void SpeedButton10Click();  // "Print" of the month panel: the months chosen
    void SpeedButton11Click();  // "Cancel" of the month panel
    void SpeedButton4Click();   // "Generate Report", annual summary
    void SpeedButton5Click();   // "Print Report", annual summary
    void SpeedButton6Click();   // "Print Report" of the reconciliation rows
    void SpeedButton7Click();   // "Generate Report", reconciliation summary
    void SpeedButton8Click();   // "Print Report", reconciliation summary

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;

    QLineEdit *Edit1 = nullptr;      // year
    QComboBox *ComboBox1 = nullptr;  // month
    QComboBox *ComboBox2 = nullptr;  // code
    QLineEdit *Edit2 = nullptr;      // payroll
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton12 = nullptr;
    QPushButton *SpeedButton13 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    QFrame *Panel7 = nullptr;
    QDateEdit *DatePicker4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    QDateEdit *DatePicker1 = nullptr;
    QLineEdit *Edit5 = nullptr;  // carry-over for March
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton9 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    QFrame *Panel6 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QPushButton *SpeedButton10 = nullptr;
    QPushButton *SpeedButton11 = nullptr;

    QDateEdit *DatePicker2 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    ui::DBGrid *DBGrid3 = nullptr;

    QLineEdit *Edit3 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QPushButton *SpeedButton6 = nullptr;
    ui::DBGrid *DBGrid4 = nullptr;

    QDateEdit *DatePicker3 = nullptr;
    QPushButton *SpeedButton7 = nullptr;
    QPushButton *SpeedButton8 = nullptr;
    ui::DBGrid *DBGrid5 = nullptr;

    store::ClientDataSet &annualReport() const { return *m_annualReport; }
    store::ClientDataSet &annualSummary() const { return *m_annualSummary; }
    store::ClientDataSet &reconSummary() const { return *m_reconSummary; }
    const std::vector<emp201::AnnualMonth> &months() const { return m_months; }

private:
    void createControls();
    QWidget *createDetailTab();
    QWidget *createAnnualTab();
    QWidget *createSummaryTab();
    QWidget *createReconTab();
    QWidget *createReconSummaryTab();
    void createComparePanel(QWidget *page);
    void createMonthPanel(QWidget *page);
    void centre(QWidget *panel);
    void tabChanged(int index);
    bool anyDetailFilter() const;
    // The year a table was last generated for; the picker's before then.
    static QString printedYear(const QString &generated, const QDateEdit *picker);

    std::unique_ptr<store::ClientDataSet> m_annualReport;
    std::unique_ptr<store::ClientDataSet> m_annualSummary;
    std::unique_ptr<store::ClientDataSet> m_reconSummary;
    store::DataSource *m_annualSource = nullptr;
    store::DataSource *m_summarySource = nullptr;
    store::DataSource *m_reconSource = nullptr;
    std::unique_ptr<store::OpenedTables> m_tables;
    int m_currentTab = 0;
    QString m_company;
    // The years the in-memory tables were last generated for.
    QString m_annualYear;
    QString m_summaryYear;
    QString m_reconYear;
    // The annual report as last generated: what the year sheet and the CSV show.
    std::vector<emp201::AnnualMonth> m_months;
};

}  // namespace kv::returns
