#pragma once
// The employee form: the window in which the clerk browses and edits the
// employee file (AANSTEL, the data module's Table12) with its detail
// tables, keeps the short lists the employee records draw on (banks,
// gradings, departments, work groups, positions with their duties and
// benefits) and starts the other employee commands.
//
// The form is split over several files of the one class:
//   Indiens.cpp          start-up, activation, close, the pay-sheet update and
//                        the small handlers of the pages;
//   IndiensPages.cpp     the controls of the pages and their two languages;
//   IndiensSearch.cpp    the three orders, the ID search and the search form;
//   IndiensKeys.cpp      moving between the fields with the keyboard;
//   IndiensCommands.cpp  the pop-up menus and the commands behind them;
//   IndiensFile.cpp      renumbering, removing and importing employees;
//   IndiensGroup.cpp     the "Grou&p" menu's bulk corrections and consolidation.

#include "data/EmployeeRows.h"
#include "employees/EmployeeOrder.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NotBuilt.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::ui {
class ProgressBar;
}

namespace kv::employees {

// The commands of the employee form that are not part of this version yet
// say so with the program's one message.
using ui::notBuiltYet;

// ---- the outside fingerprint programs ---------------------------------------

// The program-wide settings file names the enrolment and identification
// programs in its section [Programs]: an absolute path under each key and
// the argument text (split as a command line, never given to a shell)
// under the key with "Arguments" appended. A program that is not named,
// not absolute or cannot be started is not started, without a message.
inline constexpr const char *kFingerprintEnrolKey = "FingerprintEnrol";
inline constexpr const char *kFingerprintFindKey = "FingerprintFind";

// "Finger.ini" in the program folder tells the outside programs where the
// open payroll is ([FIND] DIR) and whom to enrol ([FIND] NOMMER, written
// when the enrolment starts). After enrolling, the program leaves the
// prints in the first row of the work table "fingerprint" in the program
// folder and names the person in [RESULT] NOMMER; the form loads a row
// only for the employee it names, and empties the work table and that key
// once it has loaded it.
QString fingerIniPath();

// ---- the form -----------------------------------------------------------------

class TFormIndiens : public ui::Form {
    Q_OBJECT
public:
    explicit TFormIndiens(QWidget *parent = nullptr);
    ~TFormIndiens() override;

    // ---- life cycle
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();

    // ---- the form's own handlers
    void BitBtn1Click();               // exit button
    void BitBtn5Click();               // brings the current employee's pay sheet up to date
    void b2CloseUp();                  // a position was chosen
    void Voernuwebeeldin1Click();      // photo: load a picture
    void Verwyderhuidigebeeld1Click(); // photo: remove it
    void Button2Click();               // find duplicate ID numbers
    void BitBtn11Click();              // the same check from the personal page
    void FillinBankBranchCodeforall1Click();  // shows the bank branch-code panel
    void BitBtn3Click();               // bank branch panel: fill
    void BitBtn4Click();               // bank branch panel: cancel
    void Button1Click();               // format info panel: okay
    void ImportExportFormat1Click();   // shows the format info panel
    void i3Click();                    // subject report of all employees
    void i4Click();                    // subject report of the current employee
    void C11Click();                   // custom report
    void Timer1Timer();                // blinks the ID warning
    void CheckBox1Click();             // show only active employees

    // ---- search and order
    void Edit1Change();
    void Zoom1Click();
    void Numericalbutwithinactivepersonslast1Click();
    void Alphabeticallybutwithinactivepersonslast1Click();
    void Numericalregardlessifpersoninactive1Click();

    // ---- keyboard: the key-down family of the data fields. Runs the
    // handler attached to `control` for the key (a virtual-key code: 37
    // Left, 38 Up, 39 Right, 40 Down, 13 Enter, 33 Page Up, 34 Page Down);
    // true when it moved the focus or the employee table.
    bool KeyDown(QWidget *control, int virtualKey);
    // The name of the handler attached to a control ("a2KeyDown"), or "".
    static QString keyHandlerOf(const QString &controlName);

    // ---- commands of the menus
    void Adanemployee1Click();
    void N1Click();
    void Testifblacklisted1Click();
    void Edit3Click();
    void MenuItem1Click();
    void RemoveCommas1Click();
    void RemoveCommas2Click();
    void a4Click();
    void a1Click();
    void edit4Click();
    void protect1Click();
    void Otherinfo1Click();
    void Otherinfo2Click();
    void SpeedButton17Click();  // fingerprints: assign
    void SpeedButton18Click();  // fingerprints: find
    void SpeedButton19Click();  // fingerprints: clear
    void SpeedButton20Click();  // fingerprints: load
    void Exit1Click();

    // ---- commands whose forms are other units'
    void BitBtn6Click();   // renumber all employees
    void BitBtn7Click();   // renumber the current employee
    void BitBtn9Click();   // create the current employee's pay sheet
    void Reappointcurrentemplyee1Click();
    void Createanewpayfileforcurrentemployee1Click();
    void Removeanemployee1Click();
    void Removeinactiveemployees1Click();
    void Import2Click();
    void SpeedButton8Click();   // pay sheets for tax certificates
    void StartandDismisal1Click();
    void Profile1Click();
    void ariff1Click();
    void ariffsinactiveincluded1Click();
    void AvailableEmployeeNumbers1Click();
    void SpeedButton11Click();  // warnings of the current employee
    void SpeedButton13Click();  // warnings of everyone
    void BitBtn12Click();       // duplicate bank accounts

    // ---- the "Grou&p" menu's bulk corrections (IndiensGroup.cpp)
    void ConsolidateworkerswithsameID1Click();
    void WorkAddress1Click();
    void PostalAddress1Click();
    void ResidentialAddress1Click();
    void WorkTelephoneandFax1Click();
    void Unstructured1Click();
    void PostalPhysical1Click();
    void Indicator1Click();
    void PostalCareofindicator1Click();
    void SetOVERDEDUCTIONandFIXEDRATE1Click();
    void VerwyderspasiesinID1Click();
    void RemovespacesinInitials1Click();
    void ResetReasoncode1Click();
    void ResetCertificatetoITReg1Click();
    void SetNatureofPersonaccordingtoIDnrsandPasspnrscompleted1Click();
    void CopyBankAccountType1Click();
    void CopyAccountHolderRelationship1Click();
    void CopyAllBankingDetails1Click();
    void AccountHolder1Click();
    void ResetAccounttypeto0forall1Click();
    void CopySIC7code1Click();
    void EnterDOBfromIDno1Click();
    void RemoveDOB1Click();
    void ClearIDNumbers1Click();
    void FillCountryCodesforpeoplewithPassportNumbers1Click();
    void ClearIDNumbersifPassportNumber1Click();
    void Increase1Click();   // "Scale" / "Increase": the form by 110 %
    void Decrease1Click();   // "Scale" / "Decrease": the form by 90 %
    void BitBtn10Click();    // "Country codes": CountryOfIssue.pdf of the program folder

    // False from creation until FormShow; the add wizard clears it around
    // each pay-sheet creation so that no message is shown per employee.
    bool ShowPaySheetMessages = false;

    // ---- controls (names as the form's designer gave them)
    QMenuBar *MainMenu1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;  // personnel records
    QTabWidget *PageControl3 = nullptr;  // setup lists
    QFrame *PanelOther = nullptr;        // holds PageControl2

    // Below the pages.
    ui::DBEdit *a1 = nullptr;  // Nommer
    ui::DBEdit *a4 = nullptr;  // Van & voorletters
    ui::DBNavigator *DBNavigator1 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBNavigator *DBNavigator3 = nullptr;
    QLineEdit *Edit2 = nullptr;  // the open payroll's folder name
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label27 = nullptr;
    QLabel *Label28 = nullptr;
    ui::DBText *DBText1 = nullptr;  // IDGebore
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    QTimer *Timer1 = nullptr;

    // "Name List".
    ui::DBGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button2 = nullptr;
    QFrame *Panel25 = nullptr;  // bank branch codes
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QFrame *PanelFormat = nullptr;  // import and export format
    QPushButton *Button1 = nullptr;

    // "Personal Info".
    ui::DBEdit *a2 = nullptr, *a3 = nullptr, *a5 = nullptr, *a10 = nullptr, *a11 = nullptr, *a13 = nullptr;
    ui::DBComboBox *a6 = nullptr, *a8 = nullptr, *a9 = nullptr;
    ui::DBImage *a14 = nullptr;
    ui::DBEdit *DBEdit3 = nullptr;   // Geboortedatum
    ui::DBEdit *DBEdit41 = nullptr, *DBEdit42 = nullptr, *DBEdit43 = nullptr;  // AltID, AltIDNo, PasspCountry
    ui::DBEdit *DBEdit7 = nullptr;   // Ouderdom1
    QPushButton *BitBtn10 = nullptr;  // country codes
    QPushButton *BitBtn11 = nullptr;
    QMenu *PopupMenuFoto = nullptr;
    QAction *Voernuwebeeldin1 = nullptr;
    QAction *Verwyderhuidigebeeld1 = nullptr;

    // "Appointment".
    ui::DBEdit *DBEdit2 = nullptr, *b3 = nullptr, *b4 = nullptr, *b11 = nullptr, *DBEdit6 = nullptr,
               *DBEdit1 = nullptr;
    ui::DBLookupComboBox *b1 = nullptr, *b2 = nullptr, *b12 = nullptr, *b13 = nullptr;
    ui::DBComboBox *b6 = nullptr, *b7 = nullptr, *b8 = nullptr, *b9 = nullptr, *DBComboBox1 = nullptr,
                   *e1 = nullptr;
    ui::DBEdit *DBEdit8 = nullptr;  // Tot

    // "Service Record".
    ui::DBEdit *DBEdit9 = nullptr;  // Aktief, shown only
    ui::DBComboBox *DBComboBox2 = nullptr;  // Aktief, hidden until "Edit"
    ui::DBGrid *DBGrid2 = nullptr;
    ui::DBNavigator *DBNavigator4 = nullptr;

    // "IRP5".
    ui::DBEdit *c3 = nullptr, *c4 = nullptr, *c5 = nullptr;
    ui::DBComboBox *c1 = nullptr, *c2 = nullptr, *c6 = nullptr, *c7 = nullptr;
    QPushButton *SpeedButton8 = nullptr;

    // "Bank".
    ui::DBLookupComboBox *e2 = nullptr;
    ui::DBEdit *e3 = nullptr, *e5 = nullptr;
    ui::DBComboBox *e4 = nullptr;
    QPushButton *BitBtn12 = nullptr;

    // "Address and Contact".
    ui::DBEdit *d6 = nullptr, *d7 = nullptr, *d8 = nullptr, *DBEdit4 = nullptr, *DBEdit5 = nullptr;

    // "Postal".
    ui::DBEdit *d1 = nullptr, *d2 = nullptr, *d3 = nullptr, *d4 = nullptr, *d5 = nullptr;
    ui::DBEdit *DBEdit44 = nullptr, *DBEdit45 = nullptr, *DBEdit46 = nullptr, *DBEdit48 = nullptr,
               *DBEdit49 = nullptr, *DBEdit50 = nullptr, *DBEdit51 = nullptr, *DBEdit52 = nullptr,
               *DBEdit53 = nullptr;

    // "Equity": the seven yes/no lists, read-only until "edit".
    std::vector<ui::DBComboBox *> equityFlags;

    // "Medical".
    ui::DBEdit *f1 = nullptr, *f2 = nullptr, *f3 = nullptr, *f4 = nullptr;

    // Personnel records.
    QPushButton *i3 = nullptr, *i4 = nullptr;
    QPushButton *SpeedButton11 = nullptr, *SpeedButton13 = nullptr;  // warnings: print
    QPushButton *SpeedButton14 = nullptr, *SpeedButton15 = nullptr;  // notes: print
    ui::DBImage *DBImage1 = nullptr, *DBImage2 = nullptr, *DBImage3 = nullptr, *DBImage4 = nullptr;
    QPushButton *SpeedButton17 = nullptr, *SpeedButton18 = nullptr, *SpeedButton19 = nullptr,
                *SpeedButton20 = nullptr;

    // Menus.
    QMenu *PopupMenuNaam = nullptr;    // left click on a4
    QMenu *PopupMenuNommer = nullptr;  // left click on a1
    QMenu *PopupMenuNaamRegs = nullptr;  // right click on the name and the status list
    QMenu *PopupMenuEquity = nullptr;
    QAction *Edit3 = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *RemoveCommas1 = nullptr;
    QAction *RemoveCommas2 = nullptr;
    QAction *edit4 = nullptr;
    QAction *protect1 = nullptr;
    QAction *Adanemployee1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Numericalbutwithinactivepersonslast1 = nullptr;
    QAction *Alphabeticallybutwithinactivepersonslast1 = nullptr;
    QAction *Numericalregardlessifpersoninactive1 = nullptr;
    QAction *C11 = nullptr;
    QAction *Exit1 = nullptr;

    // Every menu command by its caption without '&', for finding it.
    QAction *menuAction(const QString &caption) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the form.
    void createControls();
    QWidget *createHeader();
    void createMenus();
    void createPopupMenus();
    QWidget *createNameListPage();
    QWidget *createPersonalPage();
    QWidget *createAppointmentPage();
    QWidget *createServicePage();
    QWidget *createIrp5Page();
    QWidget *createBankPage();
    QWidget *createAddressPage();
    QWidget *createPostalPage();
    QWidget *createEquityPage();
    QWidget *createMedicalPage();
    QWidget *createRecordsPage();
    QWidget *createSetupPage();
    QWidget *createBankBranchPanel(QWidget *parent);
    QWidget *createFormatPanel(QWidget *parent);
    void installKeyHandlers();
    void connectHandlers();

    // A caption in Afrikaans (as designed) and English; FormCreate applies
    // the English ones when the main window runs in English.
    void bilingual(const std::function<void(const QString &)> &set, const QString &design, const QString &english);
    QAction *notBuiltAction(QMenu *menu, const QString &caption);
    QAction *action(QMenu *menu, const QString &caption, void (TFormIndiens::*handler)());
    bool english() const;

    // Shared steps.
    store::Table &employees() const;
    void pageThroughEmployees(bool forward);
    bool focusControl(QWidget *target);
    void checkDuplicateIds();
    void createGroupMenu(QMenu *group);
    // Renumbering, removing and the progress labels they show.
    bool accessCodeGiven(const QString &prompt, const QString &refusal);
    void showRenumberStep(const data::EmployeeNumberField &table);
    // Shows the status labels (and, with a maximum, the progress bar at 0,
    // step 1) for the life of the object.
    class ProgressShown {
    public:
        ProgressShown(TFormIndiens &form, int barMaximum = 0);
        ~ProgressShown();
        ProgressShown(const ProgressShown &) = delete;
        ProgressShown &operator=(const ProgressShown &) = delete;

    private:
        TFormIndiens &m_form;
    };
    // The bulk corrections: one question, then the change on every employee shown.
    bool confirmed(const QString &question, ui::DialogType type = ui::mtInformation);
    void copyFromCurrent(const QString &question, const QStringList &fields);
    void correctEach(const QString &question, const std::function<bool(store::Table &)> &change);
    void scaleBy(int percent);
    bool setupExists() const;
    void removeCommasInNames();
    void setEquityFlagsWritable(bool writable);
    void setServiceGridWritable();
    void startFingerprintProgram(const char *key);
    void takePositionTariff();
    void takePositionDuties();
    void loadFingerprints(store::Table &work);
    store::Table &fingerprintRow();

    std::vector<std::pair<std::function<void(const QString &)>, QString>> m_englishCaptions;
    bool m_shown = false;
    bool m_closed = false;
    bool m_blinkRed = false;
    data::EmployeeRows m_renumberStep{};
    bool m_renumberStepShown = false;
};

// The open employee form (none while it does not exist).
extern TFormIndiens *FormIndiens;

// The search form, shown by the employee form's "&Zoom" and the "&Search"
// items of its pop-up menus. While it is open the employee table is in the
// number order SNumeries; it is put back in Numeries when it closes.
class TNaamZoemForm : public ui::Form {
    Q_OBJECT
public:
    explicit TNaamZoemForm(QWidget *parent = nullptr);
    ~TNaamZoemForm() override;

    void FormCreate();
    void FormClose();
    void ToEng();
    void NommerEditChange();
    void NaamEditChange();
    void BitBtn1Click();
    void BitBtn14Click();  // multi-remove
    void Panel2Resize();

    ui::DBGrid *DBGrid1 = nullptr;
    QLineEdit *NommerEdit = nullptr;
    QLineEdit *NaamEdit = nullptr;
    QLabel *NommerLabel = nullptr;
    QLabel *NaamLabel = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn14 = nullptr;
    ui::DBText *DBText1 = nullptr;
    QLabel *Label3 = nullptr;  // progress of the multi-remove

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void setGridColumns(bool english);
    bool m_closed = false;
};

// Fills the twenty pay-sheet slots (data::PaySheetColumns) from the chart of
// accounts in its current order: entry n from the n-th account; with fewer
// than twenty accounts the remaining entries repeat the last one. The
// cursor is put back where it stood.
void fillPaySheetColumnsFromAccounts(store::DataSet &accounts);

// The ID search and the name search: from the first employee in the
// current order, the first whose field contains `text` ignoring letter
// case. Without a match (an empty text never matches) the cursor goes back
// to the row `fallback` (a bookmark). Returns whether one matched.
bool searchEmployees(store::DataSet &employees, const QString &fieldName, const QString &text, qint64 fallback);

}  // namespace kv::employees
