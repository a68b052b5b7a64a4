#pragma once
// The form "Export To Excel": the open payroll's posted data as spreadsheet
// workbooks. The first row of buttons reads the posted pay-sheet copies
// (Bstaat1), the second the payment history (Trsaksie), where corrections
// made after posting show. "Paysheet History" and "Summary of Earnings" ask
// for a range of pay periods first; the exports by month first show the
// month setup form (RunMonthSetup). While an export fills its sheet the form
// shows a progress panel; at the end the workbook opens on the clerk's
// desktop, unsaved.
//
// What the exports share lives here: the data module's tables the form opens
// (closed again when it closes), the month table Rekon of the open payroll,
// the period choices (CDS_Datum), the twelve-month totals (CDS_GrootTotaal),
// the company and payroll names, the sheet of the latest export (ExcelSheet)
// and the progress steps.
//
// Caller:
//   TFormExcelExport form;
//   form.ShowModal();

#include "reports/ExportSheet.h"

#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/Forms.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kv::data {
class TFormdata;
}

namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::reports {

// The export that "Export" on the period panel runs.
enum class PeriodExport { None, PaysheetHistory, SummaryOfEarnings };

// The company's name (FirmaNaam) and the open payroll's name, read when the
// form is created; the header texts of the first-row exports. They keep their
// values after the form goes, until the next form replaces them.
extern QString ExportCompanyName;
extern QString ExportPayrollName;

class TFormExcelExport;
// The form while it exists (the month setup's cancel reaches it through it).
extern TFormExcelExport *FormExcelExport;

class TFormExcelExport : public ui::Form {
    Q_OBJECT
public:
    // Builds the form and runs FormCreate.
    explicit TFormExcelExport(QWidget *parent = nullptr);
    // Closes what FormCreate opened, if FormClose has not done so already.
    ~TFormExcelExport() override;

    // Reads the names, creates the datasets, opens the tables and the month
    // table, and shows the buttons panel.
    void FormCreate();
    // Closes the tables, the month table and the datasets; runs when the form
    // is closed. It waits for nothing: an export runs from a button and the
    // form cannot be closed while one fills its sheet.
    void FormClose();

    // The period panel, for the export of the button.
    void Button1Click();  // "Paysheet History"
    void Button3Click();  // "Summary of Earnings"
    // "Export": runs the export of ExportKind.
    void Button4Click();
    // "Cancel" on the period panel: no export chosen, back to the buttons.
    void Button5Click();
    // "Close".
    void Button9Click();
    void Button2Click();   // "Summary Per Period"
    void Button7Click();   // "Summary Per Month"
    void Button6Click();   // "12 Month Analysis"
    void Button10Click();  // "Equity Report"
    void Button8Click();   // "COIDA Report"

    // Total := Mar + ... + Feb, each taken as a four-decimal currency value
    // (an empty month counts 0) and added exactly.
    void CDS_GrootTotaalCalcFields(store::DataSet &dataSet);

    // Before an export by month: MonthSetupCancelled := 0, the month setup
    // form over Table2, and MonthSetupCancelled := 1 when it was left other
    // than by "Export". True when the export goes ahead.
    bool RunMonthSetup();

    // The progress panel while a sheet fills.
    // Buttons panel hidden, progress panel shown, outer height 105, the bar
    // from 0 to maximum at 0, step 1.
    void BeginExportProgress(int maximum);
    // The bar advances one step (from its minimum again past its maximum);
    // window messages waiting are processed.
    void StepExportProgress();
    // Window messages waiting are processed (a close waits for the export).
    void PassMessages();
    // "Exporting", "Exporting.", "Exporting.." or "Exporting..." for 1 to 4.
    void SetExportingCaption(int counter);
    // Progress panel hidden, buttons panel shown, outer height 180.
    void EndExportProgress();

    // The period choices as whole numbers; 0 when not chosen.
    int BeginPer() const;
    int EindPer() const;

    // The data module whose tables the form opened.
    data::TFormdata &Data() const;

    // The month table Rekon of the open payroll (March to February in table
    // order: Month, StartPer, EndPer), opened by FormCreate.
    store::Table Table2;
    // The period choices (BeginPer, EindPer, Acc1 .. Acc10), one record.
    store::ClientDataSet CDS_Datum{QStringLiteral("CDS_Datum")};
    store::DataSource DS_Datums{&CDS_Datum};
    // Per account: Acc, Description, Mar .. Feb and the calculated Total.
    store::ClientDataSet CDS_GrootTotaal{QStringLiteral("CDS_GrootTotaal")};

    // Set to 1 when the month setup form is left with "Cancel".
    quint8 MonthSetupCancelled = 0;
    // The export that "Export" on the period panel runs: chosen by the
    // button that showed the panel, kept after the export.
    PeriodExport ExportKind = PeriodExport::None;

    // The sheet of the latest export.
    ExportSheet ExcelSheet;

    QWidget *Panel1 = nullptr;  // progress
    QWidget *Panel2 = nullptr;  // periods
    QWidget *Panel3 = nullptr;  // buttons
    QLabel *Label1 = nullptr;   // "Exporting..."
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // From Period
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // To Period
    QLabel *StaticText1 = nullptr, *StaticText2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr, *Button10 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void createControls();
    QWidget *createButtonsPanel();
    QWidget *createPeriodPanel();
    QWidget *createProgressPanel();
    void showPanel(QWidget *panel);
    void setOuterHeight(int height);
    void createDataSets();
    void openTables();
    void closeTables();
    int periodChoice(const QString &field) const;

    // The exports of "Export" (ExportPaysheetHistory.cpp, ExportSummaryOfEarnings.cpp).
    void ExportPaysheetHistory();
    void ExportSummaryOfEarnings();

    store::OpenedTables m_tables;
    // Window messages are being let through in the middle of an export.
    bool m_passingMessages = false;
};

}  // namespace kv::reports
