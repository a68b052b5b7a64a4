#pragma once
// "Joernale, Besigtig en Redigering van Geskiedenis": the history and
// returns dialog. Its nine pages (`PageControl3`) are, in order, "IRP5
// Procedure", "Duplicate Payroll", "Payment history", "Tax codes", "Creator
// info", "IRP5 / IT3(a)", "WVF / UIF", "Warnings" and "IRP5 / UIF Text
// files". This unit is the frame: what the dialog sets up when it is created
// and shown, what it saves and closes when it closes, and the page handlers.
// Each page is built in a unit of its own: JoernlUif.cpp the "WVF / UIF"
// page (processing, the name list, the declaration file, the Namibian file,
// mailing), JoernlUifExcel.cpp its workbook; the other pages are frames that
// later units fill.
//
// Callers (the main window):
//   TTabbedJoernaalDlg dialog(exitPayRoll, this);
//   dialog.showUifOnly();        // "&UIF Declaration"
//   dialog.showReturnsPages();   // "&IRP5 / IT3a Submissions"
//   dialog.ShowModal();
// `exitPayRoll` is the main window's flag: cleared on creation, set by the
// duplicate-payroll commands when the payroll has to be closed afterwards.

#include "platform/ui/Forms.h"
#include "returns/ui19/Ui19Options.h"
#include "returns/uif/UifReturn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace kv::store {
class ClientDataSet;
class DataSet;
class DataSource;
class Table;
}

namespace kv::setup {
class TFormPeriodMonthSetup;
}

namespace kv::reports {
class ExportSheet;
}

namespace kv::report {
class Report;
}

namespace kv::ui {
class DBEdit;
class DBText;
class DBComboBox;
class DBGrid;
class DBLookupComboBox;
}

namespace kv::returns {

class HistoryJournalPage;
class SarsFilePage;
class CreatorInfoPage;
class TaxCodesPage;
class TaxPeriodPage;
class CertificateProcessPanel;
class CertificateExportPages;
class CertificateFileButtons;
class NamibiaPage;

// The report months of the "Create and Send UIF File" page: the two
// multi-month items, then every month from March 2024 to `today`'s month
// as text yyyymm.
QStringList uifReportMonths(const QDate &today);
// The fields of the name list's columns, in order.
QStringList nameListFields();

// The fields of one line of the declaration's report copy as the workbook
// shows them: cut at each comma outside double quotes (a quoted field keeps
// its quotes and any comma inside them), the first eighteen, each cut to
// 50 characters, missing ones empty.
QStringList uifReportFields(const QString &line);
// The workbook "UIF Report" of the report copy's lines: the creator block
// (A1:B6), the employer totals (D1:E5) and a row per employee from row 9.
void fillUifReportSheet(reports::ExportSheet &sheet, const QStringList &lines);
// "UIF Report" (`FR_WVFverslag`): one line per employee of `employees` as
// filtered.
std::unique_ptr<report::Report> FR_WVFverslag(store::DataSet &employees);

class TTabbedJoernaalDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedJoernaalDlg(bool &exitPayRoll, QWidget *parent = nullptr);
    ~TTabbedJoernaalDlg() override;

    // The two ways the main window opens the dialog.
    void showUifOnly();
    void showReturnsPages();

    // Lifecycle and page handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TabSheet10Show();
    void TabSheet10Hide();
    void TabSheet12Hide();
    void TabSheet13Show();
    void TabSheet14Show();
    void Button9Click();  // "Hulp prosedure"

    // "IRP5 Procedure" and the monthly ETI lists (JoernlProcedure.cpp).
    void openProcedureDocument(const QString &document);
    void exportEtiMonth(int month);    // "Export Jan" to "Export Dec"
    void BitBtn45Click();              // "i" of "Creator info"
    void SetPeriodforAug20131Click();  // "Set Period for Aug 2013"
    ui::DBGrid *DBGrid8 = nullptr;     // "ETI": the pay sheet's ETI rows
    QPushButton *BitBtn45 = nullptr;
    QPlainTextEdit *Memo11 = nullptr;  // the help note of "Creator info"
    QMenu *PopupMenu3 = nullptr;       // on the tax period's last day
    QMenu *PopupMenu6 = nullptr;       // its "Export Jan" to "Export Dec"

    // "Duplicate Payroll" (JoernlDuplicate.cpp): the copy of the payroll for
    // the reconciliation at the end of August or February.
    void Button13Click();  // "Create Duplicate Payroll for End of August"
    void Button14Click();  // "Create Duplicate Payroll for End of February"
    QPushButton *Button13 = nullptr, *Button14 = nullptr;

    // "WVF / UIF": processing (JoernlUif.cpp).
    void ComboBox1Click();
    void ComboBox2Change();
    void BitBtn3Click();   // the processing routine (invisible button)
    void BitBtn6Click();   // "Verwerk betaalgeskiedenis"
    void BitBtn13Click();  // "Verwerk - meer as 1 maand"
    // The file.
    void BitBtn9Click();   // "Bou UIF lêer"
    void BitBtn4Click();   // the builder (invisible twin)
    void BitBtn10Click();  // "Besigtig WVF /  UIF lêer"
    void BitBtn14Click();  // "Vertoon WVF verslag"
    void BitBtn12Click();  // "Export To Excel"
    void BuildUIFExcelReport();
    // Mailing.
    void BitBtn5Click();  // "Send E-Mail"
    // True when the declaration went to the UIF office.
    bool EmailUIFDeclaration();
    void BitBtn46Click();  // "Edit"
    void BitBtn47Click();  // "Save"
    void BitBtn48Click();  // "Preview"
    void BitBtn49Click();  // "Besigtig WVF /  UIF lêer"
    // The Namibian file.
    void BitBtn24Click();  // "Process payment history"
    void BitBtn22Click();  // "Create SS File"
    void BitBtn23Click();  // the builder (invisible)
    void BitBtn25Click();  // "Show Namibia SS Report"
    // The name list.
    void SetServiceStatus(const QString &status);
    void SetUIFReasonCode(const QString &reason);
    void SluitIN1Click();
    void SluitUIT1Click();
    void NommerEditChange();
    void NaamEditChange();
    void BitBtn15Click();  // "Lys van persone onaktief"
    void BitBtn17Click();  // "Lys van alle name"
    void BitBtn1Click();   // shows FR_WVFverslag

    // "UI19 Monthly Report" and "Workschedule" (JoernlUi19.cpp): each print
    // cleans the month-to-period table, asks its options and runs.
    void BitBtn50Click();  // "PRINT MONTH UI19 - ALL WORKERS PER PAGE (Portrait)"
    void BitBtn39Click();  // "PRINT MONTH UI19 - ONE WORKER PER PAGE (Landscape)"
    void BitBtn18Click();  // "PRINT MONTH UI19 - ALL WORKERS PER PAGE (Landscape)"
    void BitBtn51Click();  // "PRINT WORKSCHEDULE"
    void BitBtn52Click();  // "ANNUAL UI19PER WORKER"

    bool UIFMultiMonth = false;
    bool ReturnFileRejected = false;
    bool PrintUI19Report = false;
    std::optional<Ui19Options> CDS_UI19Options;
    // Label144 and Label145: the year and month of the last UI19 run.
    QString Label144, Label145;

    // The frame.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Options1 = nullptr;
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet9 = nullptr, *TabSheet17 = nullptr, *TabSheet10 = nullptr, *TabSheet11 = nullptr,
            *TabSheet12 = nullptr, *TabSheet13 = nullptr, *TabSheet14 = nullptr, *TabSheet15 = nullptr,
            *TabSheet16 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;  // the help text "IRP5.hlp"
    QLineEdit *Edit17 = nullptr;          // the merge folder
    HistoryJournalPage *HistoryPage = nullptr;  // "Payment history" (JoernlHistory.cpp)
    TaxCodesPage *TaxCodes = nullptr;           // "Tax codes"
    QTabWidget *PageControl5 = nullptr;   // "Tax Period", "Process and Recon", "Create SARS File"
    QTabWidget *PageControl2 = nullptr;   // "Certificate", "ETI", "Namibia", "Namibia Help"
    QPushButton *SpeedButton5 = nullptr;  // "Rekonsiliasie"
    QComboBox *ComboBox3 = nullptr;       // the return period (TaxPeriod's)
    TaxPeriodPage *TaxPeriod = nullptr;   // "Tax Period" (TaxPeriodPage.cpp)
    CertificateProcessPanel *CertificateProcess = nullptr;  // steps "4." and "5." (CertificatePages.cpp)
    CertificateExportPages *CertificateExports = nullptr;   // "Certificate", "Namibia"
    NamibiaPage *Namibia = nullptr;                         // "Namibia": the Namibian certificates
    CertificateFileButtons *CertificateFiles = nullptr;     // the warnings, a text file, the procedure
    QLineEdit *Edit16 = nullptr;          // the tax file name
    QPlainTextEdit *Memo1 = nullptr;      // "Warnings"
    QPlainTextEdit *Memo2 = nullptr;      // "IRP5 / UIF Text files"
    SarsFilePage *SarsFile = nullptr;     // "Create SARS File" (SarsFilePage.cpp)
    CreatorInfoPage *CreatorInfo = nullptr;  // "Creator info" (CreatorInfoPage.cpp)
    QLineEdit *Edit3 = nullptr;
    QPushButton *BitBtn10 = nullptr;

    // "WVF / UIF".
    QTabWidget *PageControl1 =
        nullptr;  // "Naamlys", "UIFDeclaration", "UI19 Monthly Report", "Workschedule", "Periods"
    QTabWidget *PageControl4 = nullptr;  // the sub-pages of "UIFDeclaration"
    ui::DBEdit *DBEdit15 = nullptr;
    QComboBox *ComboBox2 = nullptr;  // the suffix
    QLabel *Label36 = nullptr;
    QLineEdit *Edit1 = nullptr;   // the full path of the file
    QLineEdit *Edit21 = nullptr;  // the UIF office's address
    QLineEdit *Edit26 = nullptr;  // the mail subject
    ui::DBEdit *DBEdit20 = nullptr, *DBEdit21 = nullptr, *DBEdit22 = nullptr, *DBEdit23 = nullptr;
    QPushButton *Button9 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // the report month
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr;
    QLineEdit *Edit2 = nullptr;  // the ceiling
    QLineEdit *Edit4 = nullptr;  // the previous return month
    ui::DBText *DBText2 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr, *DBText5 = nullptr;
    ui::DBComboBox *DBComboBox5 = nullptr;  // LIVE / TEST
    QLineEdit *Edit23 = nullptr, *Edit24 = nullptr;
    QPushButton *BitBtn3 = nullptr, *BitBtn6 = nullptr, *BitBtn9 = nullptr, *BitBtn4 = nullptr, *BitBtn13 = nullptr,
                *BitBtn14 = nullptr, *BitBtn12 = nullptr, *BitBtn5 = nullptr, *BitBtn46 = nullptr, *BitBtn47 = nullptr,
                *BitBtn48 = nullptr, *BitBtn49 = nullptr, *BitBtn24 = nullptr, *BitBtn22 = nullptr, *BitBtn23 = nullptr,
                *BitBtn25 = nullptr, *BitBtn15 = nullptr, *BitBtn17 = nullptr, *BitBtn1 = nullptr;
    QPlainTextEdit *Memo12 = nullptr;
    QLineEdit *Edit25 = nullptr;
    QPushButton *BitBtn50 = nullptr, *BitBtn39 = nullptr, *BitBtn18 = nullptr, *BitBtn51 = nullptr, *BitBtn52 = nullptr;
    QProgressBar *ProgressBar6 = nullptr, *ProgressBar7 = nullptr, *ProgressBar8 = nullptr;
    // The read-only grids of "UI19 Monthly Report" (the employees, the
    // month table, DBGrid17 the current employee's schedule rows) and of
    // "Workschedule" (DBGrid18, DBGrid19, DBGrid20 the same).
    ui::DBGrid *Ui19Employees = nullptr, *Ui19Months = nullptr, *DBGrid17 = nullptr, *DBGrid18 = nullptr,
               *DBGrid19 = nullptr, *DBGrid20 = nullptr;
    // "Periods": the company setup's month-to-period form laid into the
    // page over Table2 (its DBGrid1 is the month grid, DBGrid2 the period
    // table, ComboBox1 and ComboBox2 the lists of StartPer and EndPer);
    // made afresh at every showing, so its lists hold the periods of then.
    QWidget *PeriodsPage = nullptr;
    setup::TFormPeriodMonthSetup *PeriodEditor = nullptr;
    // "Naamlys".
    ui::DBGrid *DBGrid7 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *NaamEdit = nullptr, *NommerEdit = nullptr;

    // The dialog's own tables.
    std::unique_ptr<store::Table> Table2;         // Rekon
    std::unique_ptr<store::Table> Table3;         // UI19_schedule
    std::unique_ptr<store::Table> TableSchedule;  // UI19_schedule, following the current employee
    std::unique_ptr<store::DataSource> DataSource2, DataSourceSchedule;
    // The employer's signature for the UI19 prints: one record, `Signature`
    // (the picture's bytes) and `Use`, loaded at every showing.
    std::unique_ptr<store::ClientDataSet> CDS_Signature;
    void LoadSignatureSettings();

    // The file "Send E-Mail" attaches: the last UIF file that passed;
    // empty after any other build.
    const QString &sendableFile() const { return m_sendableFile; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createFrame();
    void createUifPage();
    QWidget *createNameListPage();
    QWidget *createOfficePage();
    QWidget *createEmployerPage();
    void showCompanyContact();
    QWidget *createProcedurePage();
    void createIrp5ProcedurePage();
    void createDuplicatePage();
    void duplicatePayroll(const QString &suffix);
    void createEtiExportPage(QWidget *page);
    void createCreatorHelp();
    void createSetPeriodMenu(QWidget *lastDay);
    QWidget *createSendPage();
    QWidget *createOtherReportsPage();
    QWidget *createPreviewPage();
    QWidget *createUi19Page();
    QWidget *createWorkSchedulePage();
    QWidget *createPeriodsPage();
    void placePeriodEditor();
    bool askUi19Options(Ui19OptionsForm &form);
    void printUi19(Ui19Layout layout);
    void printWorkSchedule(bool annual);
    void setUi19Running(bool running);
    void createNameListMenu();
    void pageChanged(int index);
    void readSettings();
    void followReturnFileName();
    void writeCloseSettings();
    void englishCaptions();
    void readSenderAddress();
    void reopenEmployees();
    void processUif(bool multiMonth);
    void showBuild(const BuiltReturn &built, QPushButton *report);
    void showFaults(const QStringList &faults);
    QString viewedFileText(const QString &path) const;
    bool showVerdict(const QString &office);
    void startBuild();
    void showFile(const QStringList &lines, const QString &path);
    void applyToMarked(const QString &question, const std::function<void()> &apply);
    bool confirm(const QString &english, const QString &afrikaans);
    bool english() const;
    QString text(const QString &english, const QString &afrikaans) const;

    bool &m_exitPayRoll;
    bool m_closed = true;
    int m_previousPage = -1;
    QString m_sendableFile;
    QString m_rejectedFile;  // the file of the last build, when it was rejected (not written)
};

}  // namespace kv::returns
