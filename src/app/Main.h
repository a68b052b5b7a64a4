#pragma once
// The main window: the start panel while no payroll is open, the payroll's
// work buttons while one is, the menu bar and the reports menus, the status
// bar with the user and payroll names, and the single-instance marker.

#include "data/Globals.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace kv::app {

struct StartOptions {
    QStringList arguments;  // the command-line arguments after the program name
    QString markerFolder;   // where the single-instance marker lies (the program file's folder)
};

class TMainForm : public QMainWindow, public data::MainWindowFields {
    Q_OBJECT
public:
    explicit TMainForm(const StartOptions &options, QWidget *parent = nullptr);
    ~TMainForm() override;

    // False when the user chose Close at the marker dialog: the program
    // ends at once.
    bool startAllowed() const { return m_startAllowed; }
    QString markerPath() const;

    // data::MainWindowFields
    QString Stelsel() const override { return fStelsel; }
    void SetStelsel(const QString &name) override;
    QString Gebruiker() const override { return fGebruiker; }
    void SetGebruiker(const QString &name) override;
    bool Eng() const override { return m_eng; }
    bool LabourCosting() const override { return m_labourCosting; }
    void SetLabourCosting(bool on) override { m_labourCosting = on; }
    bool DeductionReport() const override { return m_deductionReport; }
    void SetDeductionReport(bool on) override { m_deductionReport = on; }
    void ClosePayroll() override { ClosePayroll1Click(); }
    void SwitchToPayrollOpen(const QString &companyName) override;
    void Repaint() override;

    bool ExitPayRoll = false;
    bool JaarAfsluit = false;
    bool Downloaded = false;

    // Start panel and title panel.
    void BitBtn2Click();  // create a new payroll
    void BitBtn3Click();  // select a payroll
    void BitBtn4Click();  // delete a payroll
    void BitBtn5Click();  // rebuild corrupt data
    void BitBtn6Click();  // backup / restore
    void BitBtn7Click();  // close payroll and exit
    void BitBtn8Click();  // fix key violation errors
    void BitBtn9Click();  // EMP201
    void Label11Click();  // check for updates
    void Label12Click();  // the maker's website
    // The start checks (StartChecks.cpp).
    void FormShow();
    void RunKVReg();
    void versionCheck();
    void DownloadNotifications();
    void Timer1Timer();
    void StaticText2Click();
    // Button panel.
    void OpstelButtonClick();
    void Wagwoorde1Click();
    void Indiensneming1Click();
    void DoenLone1Click();
    void IRP5ButtonClick();
    void JaarafsluitButtonClick();
    void ClosePayroll1Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void UreButtonClick();  // hidden button "Ure": the hours form
    void RegisterButtonClick();  // hidden button "Register": the attendance register form
    // Menus.
    void Blacklist1Click();
    void Toedelings1Click();     // the cost allocation form
    void EvalueerButtonClick();  // "Personnel" / "&Evaluation"
    void Personeelrekords1Click();
    void OnderhoudButtonClick();
    void GeheimButtonClick();
    void BeplanButtonClick();
    void Dienskontrakte1Click();
    void KontrakteButtonClick();
    void Feedback1Click();
    // The six report commands (1 "Main Summary" .. 6 "Determine sick
    // leave"): each keeps its kind in MenuReportKind, which the report
    // criteria form is handed when it opens.
    void reportLauncher(int kind);
    // The report kind last chosen in the reports menu (1 to 6; 0 before the
    // first); never reset.
    int MenuReportKind = 0;
    void PrintingofAttendanceRegisters1Click();
    void DeductionTransactions1Click();
    void ExcelSummary1Click();

    // The controls, by their names.
    QWidget *TitlePanel = nullptr;
    QWidget *MainPanel = nullptr;
    QWidget *ButtonPanel = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Image4 = nullptr;       // blinks while a new notification is unread
    QLabel *StaticText2 = nullptr;  // "Notifications": opens and closes Memo1
    QPlainTextEdit *Memo1 = nullptr;  // the notification text, read-only
    QTimer *Timer1 = nullptr;         // 300 ms, blinks Image4
    QLabel *Label10 = nullptr;        // the start page's status line
    QLabel *Label17 = nullptr;        // the running version's label
    QLabel *Label5 = nullptr;         // "MESSAGE RECEIVED :"
    QLineEdit *Edit1 = nullptr;       // the version file's message, start page
    QLineEdit *Edit2 = nullptr;       // the same, payroll page
    QPushButton *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr, *BitBtn9 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *StaticText1 = nullptr;
    QToolButton *OpstelButton = nullptr, *WagwoordButton = nullptr, *ByvoegButton = nullptr;
    QToolButton *LoneButton = nullptr, *IRP5Button = nullptr, *JaarafsluitButton = nullptr;
    QToolButton *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton9 = nullptr, *SpeedButton10 = nullptr;
    QToolButton *SpeedButton11 = nullptr, *SpeedButton12 = nullptr;
    QToolButton *UreButton = nullptr;  // hidden by design, hint "Lees ure gewerk in"
    QToolButton *RegisterButton = nullptr;  // hidden by design
    QMenu *Reports1 = nullptr;
    QAction *Reports1Action = nullptr;
    QAction *Blacklist1 = nullptr;
    QAction *Toedelings1 = nullptr;
    // The personnel dialogs; shown while a payroll is open, like the reports.
    QMenu *Personnel1 = nullptr;
    QAction *Personnel1Action = nullptr;
    QAction *Evaluation1 = nullptr;
    QAction *Feedback1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLabel *StatusPanels[3] = {nullptr, nullptr, nullptr};

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate(const StartOptions &options);
    void FormClose();
    void ToEng() {}
    void buildTitlePanel(QWidget *parent);
    void buildMainPanel(QWidget *parent);
    void buildButtonPanel(QWidget *parent);
    void buildMenus();
    void buildPersonnelMenu();
    void buildStatusBar();
    void showPayrollClosed();
    // Runs the upgrade pass with its status form; false when it stopped.
    bool upgradePayrolls();
    QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption,
                             void (TMainForm::*handler)());
    QPushButton *bitBtn(QWidget *parent, const QString &name, const QString &caption,
                        void (TMainForm::*handler)());

    QString fStelsel;
    QString fGebruiker;
    bool m_eng = false;
    bool m_labourCosting = false;
    bool m_deductionReport = false;
    bool m_startAllowed = true;
    bool m_shownOnce = false;
    bool m_updatesConfigured = false;
    QString m_markerFolder;
};

extern TMainForm *MainForm;

}  // namespace kv::app
