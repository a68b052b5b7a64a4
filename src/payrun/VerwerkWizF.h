#pragma once
// The processing wizard "Verwerk" ("Process"): the paymaster chooses the
// range of employees and work groups, which hours feed the ETI hours and
// the leave hours, which calculations to run and the attendance-bonus
// formula; the wizard then works out the period's figures for every paid
// pay sheet of the range and prints the period's reports.
//
// Pages, in notebook order: Opsies (range, coin settings), Skills (the SDL
// accounts; never reached by Next or Back), ETIHours, LeaveHrs, Keuse (the
// calculations, leave increment, tax settings), Bonus, Verwerk (the run
// with its progress bars) and Verslae (the reports).
//
// Caller: the pay-sheet form's Process command (launchProcessing in
// ProcessLaunch.h) creates the wizard, shows it modally and frees it; the
// pay-sheet table (`Table16`) is in employee-number order and the employee
// table (`Table12`) follows it by `Nommer`. The wizard sets no result:
// what it produces lies in the tables, the company record, PayRunParams and
// the settings files.
//
// Settings: VERWERK.INI and skills.ini of the payroll folder stay open for
// the wizard's lifetime; PieceWorkSetup.ini and RESET.INI of the payroll
// folder and EarningAccounts.ini of the program folder (shared by every
// payroll) are read when it is created. VERWERK.INI is written on every
// Next and Back, skills.ini when the wizard is freed, PieceWorkSetup.ini and
// EarningAccounts.ini when it closes.

#include "payrun/ProcessSteps.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QShowEvent;
class QHideEvent;

namespace kv::ini {
class IniFile;
}

namespace kv::store {
class ClientDataSet;
class OpenedTables;
}

namespace kv::ui {
class DBComboBox;
class DBEdit;
class DBNavigator;
}  // namespace kv::ui

namespace kv::payrun {

class RadioGroup;
class UpDown;
class StepRunner;

class TVerwerkWizForm : public ui::Form {
    Q_OBJECT
public:
    enum Page { Opsies, Skills, ETIHours, LeaveHrs, Keuse, Bonus, Verwerk, Verslae };

    // Builds the pages and runs FormCreate. A RESET.INI [RESET] DEELTAL
    // that is not a number throws: the wizard does not open.
    explicit TVerwerkWizForm(QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TVerwerkWizForm() override;

    Page ActivePage() const { return Page(NB->currentIndex()); }
    void ShowPage(Page page);

    // ---- handlers
    void FormCreate();
    void FormShow();
    void NextButtonClick();
    void BackButtonClick();
    void CancelButtonClick();
    void FormClose();
    void FormDestroy();
    void BonusGroupClick();
    void RadioGroup1Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox4Click();
    void KleingeldCheckClick();
    void OpsommingCheckClick();

    // ---- own routines
    void LoadWizardSettings();
    void SaveWizardSettings();
    void LoadSkillsSettings();
    void SaveSkillsSettings();
    void ToEng();
    // Narrows the pay sheets to the paid ones of the range chosen on Opsies
    // and presets WvfCheck, LbsCheck and AfrondCheck (VerwerkWizFRun.cpp).
    void PrepareProcessRange();
    // Checks the settings the chosen steps need, then walks the range once
    // and runs the chosen steps on each pay sheet, in one transaction
    // (VerwerkWizFRun.cpp). With UIF chosen and a chart that gives no UIF,
    // it asks once whether to go on; false when the clerk says No (nothing
    // is processed).
    bool RunPayrollProcess();
    void PrintProcessReports();

    // ---- what the calculation steps read
    // The choices of the controls and settings files, as ProcessSteps.h takes them.
    ProcessChoices Choices() const;
    // The SDL flag of each slot (entries 0 to 9 earning slots 1 to 10, 10 to
    // 19 deduction slots 1 to 10), from the RekList entry of the slot's account.
    std::array<bool, 20> SdlAccounts() const;
    // The ETI hours number typed on ETIHours ("Fill ETI hours with a number").
    double EtiHoursNumber = 0;
    // The ETI conversion factor, the hours in slot 1's unit, as shown and as a
    // number: RESET.INI [RESET] DEELTAL, or 1 where time work is paid by the
    // hour (data/TimeWork.h).
    QString ConversionFactorText;
    double ConversionFactor = 9;
    QString EtiPeriodHoursText;  // by the hour, the hours of a salary's quantity 1 (NormalHoursPerPeriod)
    // The tax-table library the PAYE step loads; empty: the program's own.
    QString TaxLibrary;
    ini::IniFile &VerwerkIni() const { return *m_verwerkIni; }
    ini::IniFile &SkillsIni() const { return *m_skillsIni; }

    // The steps the run calls; the real calculations unless replaced (tests).
    void SetStepRunner(std::unique_ptr<StepRunner> runner);
    // What Next on Verslae prints; the processing reports unless replaced (tests).
    void SetReportPrinter(std::function<void()> print) { m_printReports = std::move(print); }

    // ---- controls
    QStackedWidget *NB = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Opsies
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QComboBox *BKlok = nullptr, *EKlok = nullptr;    // "12 - Name", one per pay sheet
    QComboBox *BWspan = nullptr, *EWspan = nullptr;  // the work groups of WSPAN
    ui::DBComboBox *DBComboBox4 = nullptr;           // FIRMA `Afronding`
    ui::DBComboBox *DBComboBox5 = nullptr;           // FIRMA `Kleingeld_grootste`
    ui::DBEdit *DBEdit1 = nullptr;                   // FIRMA `Afronding1`, read-only

    // Skills
    QTreeWidget *RekList = nullptr;  // column "Rekening": accounts numbered 1 to 20, checkable
    QLineEdit *Edit2 = nullptr;      // "Skills %"

    // ETIHours
    RadioGroup *RadioGroup1 = nullptr;
    QFrame *Panel4 = nullptr;        // "ETI hours for all employees:"
    QLineEdit *Edit4 = nullptr;
    QFrame *Panel5 = nullptr;        // "Earnings accounts"
    std::array<QCheckBox *, 10> EtiSlotChecks{};  // CheckBox13 .. CheckBox22: earning slots 1 to 10
    QCheckBox *CheckBox23 = nullptr;  // "PieceWHrs"
    QLineEdit *Edit5 = nullptr;       // conversion factor, read-only

    // LeaveHrs: CheckBox9, CheckBox10, CheckBox11, CheckBox8, CheckBox24 .. CheckBox29
    std::array<QCheckBox *, 10> LeaveSlotChecks{};  // earning slots 1 to 10
    QCheckBox *CheckBox12 = nullptr;  // "PieceWork Hrs"
    QLineEdit *Edit7 = nullptr;       // conversion factor, read-only

    // Keuse
    QLabel *Label8 = nullptr;
    QCheckBox *BonusCheck = nullptr, *WvfCheck = nullptr, *LbsCheck = nullptr;
    QCheckBox *AfrondCheck = nullptr, *VerlofCheck = nullptr;
    QCheckBox *CheckBox1 = nullptr;  // "One hour leave for every "
    QLineEdit *Edit3 = nullptr;      // N hours worked per hour of leave
    QFrame *Panel1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;  // "Convert HOURS leave to DAYS leave"
    QLineEdit *Edit1 = nullptr;      // hours per day
    QCheckBox *CheckBox4 = nullptr;  // "Leave earned equals Leave Increment"
    QFrame *Panel2 = nullptr;
    ui::DBComboBox *TabelleCombo = nullptr;   // FIRMA `BelastingTabelle`
    ui::DBComboBox *JaarCombo = nullptr;      // FIRMA `Belastingjaar`
    ui::DBComboBox *PeriodeCombo = nullptr;   // FIRMA `BetaalPeriode`
    QLabel *TaxYearNote = nullptr;            // the chosen tax year's first and last day
    ui::DBNavigator *DBNavigator1 = nullptr;  // First, Post, Cancel

    // Bonus
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label9 = nullptr;
    QLabel *RandLabel = nullptr;  // "R"
    RadioGroup *BonusGroup = nullptr;
    QCheckBox *LaterCheck = nullptr;
    QLineEdit *HoevEdit = nullptr;
    UpDown *UpDown1 = nullptr;
    QLineEdit *BedragEdit = nullptr;
    QLineEdit *PersentasieEdit = nullptr;
    UpDown *UpDown2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;  // "Ignoreer vaste bedrag"

    // Verwerk
    QLabel *Label11 = nullptr;
    QLabel *L1 = nullptr, *L3 = nullptr, *L4 = nullptr, *L5 = nullptr, *L6 = nullptr;
    QLabel *L7 = nullptr;  // "Leave calculation"
    QLabel *L2 = nullptr;  // "SDL Calculation"
    ui::ProgressBar *ProgressBar1 = nullptr;  // attendance bonus
    ui::ProgressBar *ProgressBar2 = nullptr;  // SDL
    ui::ProgressBar *ProgressBar3 = nullptr;  // UIF and formulas
    ui::ProgressBar *ProgressBar4 = nullptr;  // PAYE
    ui::ProgressBar *ProgressBar5 = nullptr;  // rounding down
    ui::ProgressBar *ProgressBar6 = nullptr;  // leave balances
    ui::ProgressBar *ProgressBar7 = nullptr;  // leave increment

    // Verslae
    QLabel *Label12 = nullptr;
    QCheckBox *KleingeldCheck = nullptr, *OpsommingCheck = nullptr, *KontantCheck = nullptr;
    QGroupBox *GroupBox1 = nullptr;  // " Betalingslyste "
    QCheckBox *TjekCheck = nullptr;        // eWallet list
    QCheckBox *OorplasingCheck = nullptr;  // transfer list
    QCheckBox *CheckBox5 = nullptr;        // "Tjeklys"
    QCheckBox *CheckBox6 = nullptr;        // "Kontantlys sonder Netto"
    QCheckBox *CheckBox7 = nullptr;        // "Payroll Summary"

    // The open payroll's name for the report headings (`Stelsilnaam`), one
    // row while the wizard is shown.
    store::ClientDataSet *CDS_Stelselnaam = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:

    void createControls();
    QWidget *createOpsiesPage();
    QWidget *createSkillsPage();
    QWidget *createEtiHoursPage();
    QWidget *createLeaveHrsPage();
    QWidget *createKeusePage();
    QWidget *createBonusPage();
    QWidget *createVerwerkPage();
    QWidget *createVerslaePage();
    void connectHandlers();

    void readConversionFactor();
    void fillEmployeeLists(ui::TProgressForm &progress);
    void fillWorkGroupLists();
    void fillAccountCaptions();
    void readLeaveHourChecks();
    void writeLeaveHourChecks();
    void readEtiAccountChecks();
    void writeEtiAccountChecks();
    void setEtiPanels();
    void setPayRunParams();

    bool rangeChosen() const;
    // A range that leaves paid pay sheets out goes on only after the clerk's
    // Yes to a question that names them.
    bool partRunAccepted();
    void writeRangeToCompany();
    bool etiHoursAccepted();
    bool bonusPageAccepted();
    void runOnVerwerkPage();
    bool finishing() const;
    QString nextCaption() const;
    bool english() const;

    std::unique_ptr<store::OpenedTables> m_tables;
    std::unique_ptr<ini::IniFile> m_verwerkIni;
    std::unique_ptr<ini::IniFile> m_skillsIni;
    std::unique_ptr<store::ClientDataSet> m_stelselnaam;
    std::unique_ptr<StepRunner> m_steps;
    std::function<void()> m_printReports;
    // The account number behind each RekList entry.
    std::vector<int> m_rekAccounts;
    // The twenty "REK" checks; entries without an account keep what was read.
    std::array<bool, 20> m_rekChecks{};
    bool m_closed = false;
};

// The wizard while the Process command shows it; none otherwise.
extern TVerwerkWizForm *VerwerkWizForm;

}  // namespace kv::payrun
