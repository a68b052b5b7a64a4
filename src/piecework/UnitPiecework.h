#pragma once
// The piecework form "Piecework and Costing": the bundle list with its new-
// bundle panel, filters and posting; the current bundle's spreadsheet of
// worker rows and its statistics page; the labour-cost report pages. The
// rules are in Bundles.h, BundlePosting.h and LabourCost.h; the handlers
// here ask, call them and show what they refuse with. Creating the form
// opens the tables it needs and fills the report pages' period lists;
// closing it closes them again. English only.
//
// Caller (the main window's "Piecework + Costing"):
//   TFormPiecework form(this);
//   form.ShowModal();

#include "piecework/LabourCost.h"

#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace kv::store {
class ClientDataSet;
class DataSource;
}  // namespace kv::store

namespace kv::piecework {

class TFormPiecework : public ui::Form {
    Q_OBJECT
public:
    explicit TFormPiecework(QWidget *parent = nullptr);
    ~TFormPiecework() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn1Click();   // close
    void BitBtn2Click();   // "Add" on the list: the new-bundle panel
    void BitBtn3Click();   // "Delete" bundle
    void BitBtn4Click();   // "Share Total Qty"
    void BitBtn5Click();   // "Delete" worker row
    void BitBtn6Click();   // new-bundle "Cancel"
    void BitBtn7Click();   // new-bundle "Add"
    void BitBtn8Click();   // "Show only Posted"
    void BitBtn9Click();   // "Show only Not Posted"
    void BitBtn10Click();  // "Remove Filter"
    void BitBtn11Click();  // "Standard Deviation"
    void BitBtn12Click();  // "Recalc Qty/Tariff"
    void BitBtn13Click();  // "Enter Hrs Worked"
    void BitBtn14Click();  // hours "Cancel"
    void BitBtn15Click();  // hours "Enter"
    void BitBtn16Click();  // divide "Cancel"
    void BitBtn17Click();  // "Divide"
    void BitBtn18Click();  // "Print Spreadsheet"
    void BitBtn25Click();  // "Post All Bundles"
    void BitBtn32Click();  // "Apply Scale"
    void BitBtn33Click();  // "Apply MinWage"
    void SpeedButton1Click();  // "Download Data" (UnitPieceworkExchange.cpp)
    void SpeedButton2Click();  // "Upload Data"
    void DBLookupComboBox2CloseUp();
    void ComboBox3Change();
    void ComboBox12Change();
    void DBNavigator2Click();
    void SetSpreadsheetEditState();

    void TabSheet1Show();
    void TabSheet1Hide();
    void TabSheet2Show();
    void TabSheet2Hide();
    void TabSheet3Show();
    void TabSheet4Show();
    void TabSheet5Show();
    void TabSheet6Show();
    void TabSheet7Show();
    void TabSheet8Show();
    void TabSheet9Show();

    // The report pages: "Create Report", "Print Report", "Export" per page.
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn21Click();
    void BitBtn22Click();
    void BitBtn23Click();
    void BitBtn24Click();
    void BitBtn26Click();
    void BitBtn27Click();
    void BitBtn28Click();
    void BitBtn29Click();
    void BitBtn30Click();
    void BitBtn31Click();

    QLabel *Label1 = nullptr;   // the active page's caption
    QLabel *Label10 = nullptr;  // the active report's name
    QPushButton *BitBtn1 = nullptr;
    QTabWidget *PageControl1 = nullptr, *PageControl2 = nullptr, *PageControl3 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr, *TabSheet6 = nullptr, *TabSheet7 = nullptr, *TabSheet8 = nullptr;
    QWidget *TabSheet9 = nullptr;

    // "Bundle List".
    QPushButton *BitBtn34 = nullptr, *BitBtn35 = nullptr;  // "Download Data", "Upload Data"
    ui::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn8 = nullptr, *BitBtn9 = nullptr;
    QPushButton *BitBtn10 = nullptr, *BitBtn25 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    QFrame *Panel9 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;  // "Bundle No:", "Period:", "Week No:"
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr, *DBLookupComboBox3 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // "Piece or Timework:"
    QComboBox *ComboBox2 = nullptr;  // the panel's "Sliding Scale:"
    QPushButton *BitBtn6 = nullptr, *BitBtn7 = nullptr;

    // "Bundle".
    QLabel *LabelBundleNo = nullptr, *LabelWorkgroup = nullptr, *LabelActivity = nullptr;
    QLabel *LabelCostingAccount = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr, *BitBtn13 = nullptr, *BitBtn18 = nullptr;
    QPushButton *BitBtn32 = nullptr, *BitBtn33 = nullptr;
    QComboBox *ComboBox12 = nullptr;  // "Sliding Scale:" of the spreadsheet
    QFrame *Panel10 = nullptr;        // divide
    QLineEdit *Edit4 = nullptr;
    QPushButton *BitBtn16 = nullptr, *BitBtn17 = nullptr;
    QFrame *Panel13 = nullptr;  // hours for all
    QLineEdit *Edit5 = nullptr;
    QPushButton *BitBtn14 = nullptr, *BitBtn15 = nullptr;
    QComboBox *ComboBox3 = nullptr;  // "Sliding Scale:" of the statistics
    ui::DBEdit *DBEditGroupQty = nullptr;
    QPushButton *BitBtn11 = nullptr, *BitBtn12 = nullptr;

    // "Report": the period lists and buttons of the four pages.
    QComboBox *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr, *ComboBox7 = nullptr;
    QComboBox *ComboBox8 = nullptr, *ComboBox9 = nullptr, *ComboBox10 = nullptr, *ComboBox11 = nullptr;
    QPushButton *BitBtn19 = nullptr, *BitBtn20 = nullptr, *BitBtn21 = nullptr, *BitBtn22 = nullptr;
    QPushButton *BitBtn23 = nullptr, *BitBtn24 = nullptr, *BitBtn26 = nullptr, *BitBtn27 = nullptr;
    QPushButton *BitBtn28 = nullptr, *BitBtn29 = nullptr, *BitBtn30 = nullptr, *BitBtn31 = nullptr;
    ui::DBGrid *DBGrid3 = nullptr, *DBGrid4 = nullptr, *DBGrid5 = nullptr, *DBGrid6 = nullptr;
    ui::DBGrid *DBGrid7 = nullptr;

    // The hours divisor text read at showing.
    const QString &hoursPerDay() const { return m_hoursPerDay; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createListPage();
    QWidget *createBundlePage();
    QWidget *createSpreadsheetPage();
    QWidget *createStatisticsPage();
    QWidget *createReportPage();
    void createNewBundlePanel(QWidget *page);
    void createSmallPanels(QWidget *page);
    void connectHandlers();
    void connectReportHandlers();
    void pageChanged(QTabWidget *pages, int index, int &previous);
    void resetNewBundlePanel();
    void hidePanel(QFrame *panel, QLineEdit *edit);
    void showCentred(QFrame *panel);
    void selectScale(QComboBox *list);
    void changeScale(QComboBox *list);
    void filterBundles(const QString &filter);
    void warn(const QString &text);
    void warnIfRefused(const QString &refusal);
    int currentPeriod();
    void fillPeriodLists();
    void keepInStep(QComboBox *changed, const QList<QComboBox *> &others);
    struct CostReportPage {
        CostReport report;
        QComboBox *from, *to;
        QPushButton *print, *exportButton;
    };
    CostReportPage reportPage(CostReport report) const;
    void createReport(CostReportPage page);
    void printReport(CostReportPage page);
    void exportReport(CostReportPage page);

    bool m_closed = false;
    bool m_settingScale = false;
    int m_mainPage = 0, m_bundlePage = 0;
    QString m_hoursPerDay;
    store::OpenedTables m_tables;
    std::unique_ptr<LabourCostReports> m_reports;
};

}  // namespace kv::piecework
