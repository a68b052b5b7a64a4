#pragma once
// The pay-sheet form "Doen Lone": the clerk's desk for the current period.
//
// It shows one employee's pay sheet (BSTAAT, the data module's `Table16`
// through `DataSource16`) at a time: ten earning lines (quantity, tariff,
// unit, amount), ten deduction lines with the balances beside them, the
// totals, net pay and the net rounded to the coin, the hours and leave
// pages, and the setup panel `Panel1` with the pages that are not part of
// entering one employee's figures. The clerk moves through the lines with
// Enter and the arrow keys and from pay sheet to pay sheet with Page Up
// and Page Down; each move to another pay sheet stores the one edited.
//
// The main window creates the form after it has prepared the pay run,
// shows it modally and frees it. Creating the form reads the payroll's
// settings files (RESET.INI, PaySlipSettings.ini, PieceWorkSetup.ini,
// BankWindhoek.ini), fills the program-wide slot table from the chart of
// accounts, numbers the pay sheets and makes the employee table follow the
// pay sheet; closing writes the settings back.

#include "paysheet/AccountSetup.h"
#include "platform/ui/Forms.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kv::ini {
class IniFile;
}

namespace kv::store {
class ClientDataSet;
class DataSet;
class DataSource;
class Table;
}  // namespace kv::store

namespace kv::ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBImage;
class DBLookupComboBox;
class DBNavigator;
class DBText;
class ProgressBar;
}  // namespace kv::ui

namespace kv::payslips {
struct DotMatrixCommand;
struct PaySheetParts;
struct AccountCommand;
struct SummaryCommand;
}  // namespace kv::payslips

namespace kv::paysheet {

struct ImportReport;
class LetterPad;
class NamBankSettingsPage;
class CatsPage;
class DomesticPage;
class CashfocusPage;
class NedbankPage;
class SmartCardPage;
class CapitecPage;
class CapitecBusinessPage;
class FnbPage;
class EWalletPage;
class ProcardPage;
class PayAccSysPage;
class WindhoekBureauPage;

// The entry grid of the key handlers: three columns, ten rows; row n holds
// the quantity `Hoev`n, the tariff `Tarief`n and the deduction `Bedrag`n.
enum class EntryColumn { Quantity, Tariff, Deduction };

struct EntryCell {
    EntryColumn column = EntryColumn::Quantity;
    int row = 1;  // 1 to 10

    friend bool operator==(const EntryCell &, const EntryCell &) = default;
};

// Where a key moves the focus from a cell of the entry grid: Left and
// Right walk the grid in reading order and wrap, Up and Down stay in the
// column and wrap, Enter walks quantity and tariff of every row, then the
// deductions, then back to the first quantity. Keys other than these five
// give no cell.
bool entryTarget(EntryCell from, int key, EntryCell &to);

// The warning shown when RESET.INI holds no positive number of hours per
// day (`DEELTAL`, shown as `text`), in English or Afrikaans.
QString hoursFactorWarning(const QString &text, bool english);

class TFormbstaat : public kv::ui::Form, public PaySheetSlots {
    Q_OBJECT
public:
    // The form's size, made smaller where the screen is smaller.
    static constexpr QSize kDesignSize{1039, 739};

    // Builds the controls and runs the creation handler. Expects a payroll
    // to be open (see FormCreate for the tables); the program-wide flag
    // PaySheetOpen is set once the form has been created.
    explicit TFormbstaat(QWidget *parent = nullptr);
    // Runs the close handler when the form was shown and not closed, then
    // the destruction handler.
    ~TFormbstaat() override;

    // ---- lifecycle
    // Opens the chart of accounts, the work groups and the appointment
    // history (and the company record, calendar, pay sheets and employees
    // when the caller has not), reads the settings files, fills the slot
    // table, numbers the pay sheets and links the employee table to them.
    void FormCreate();
    // Each time the form becomes active: links the employee table again,
    // refills the slot table, the slot check boxes and the units, and works
    // the current pay sheet's totals out with them.
    void FormActivate();
    // Each time the form is shown: ETI dates, focus on the first quantity,
    // removal of a pay sheet without number, debt-ledger check, date check,
    // rounding direction, payroll name for the reports, page and size.
    void FormShow();
    // Stores the pay sheet, writes RESET.INI and PaySlipSettings.ini and
    // closes the form's tables; PaySheetOpen becomes false.
    void FormClose();
    // Closes the data module's tables that the pay run used.
    void FormDestroy();
    // Closing the form runs the close handler first; when it fails (a pay
    // sheet that cannot be stored) the form stays open.
    void done(int result) override;

    // ---- English captions
    void SetEnglishCaptions();

    // ---- pay-sheet panel
    // Brings the pay panel in front of whatever sub-panel covers it.
    void TerugButtonClick();
    // Shows the slot columns that match `BPButton`: amounts or tax codes.
    void BPButtonClick();
    // The menu item "Belasting kodes": applies the current view again.
    void Belastingkodes1Click();
    // Fills the slot table, the slot check boxes and the unit edits.
    void fillSlotColumns();
    // Refills only the slot descriptions from the chart of accounts.
    void Beginwaardesopstel22();

    // ---- slot entry and navigation
    // Moves the focus or the pay sheet for an entry cell; true when the
    // key was one of the handled keys.
    bool EntryGridKeyDown(EntryCell cell, int key);
    // Page Up and Page Down of the other controls of the pay panel.
    bool PageKeyDown(int key);
    // Leaving a deduction amount refreshes the pay sheet, so the totals show it.
    void EditBedragExit();
    // Double click on a slot's description: the account setup of that slot.
    void EditBeskrDblClick(int account);
    // The account form that a double click on a slot's description opens,
    // handed over by the form's creator (the setup area provides it);
    // without it the double click says the form is not built yet.
    AccountSetupOpener OpenAccountSetup;
    // The period-removal form of "Verwyder 'n periode" (Button3), handed
    // over by the form's creator as well (the setup area provides it).
    std::function<void(QWidget *parent)> OpenPeriodRemoval;
    // The fast-entry form, opened on its deductions page ("SPOED", "Speed
    // Entries", "Speed entries and Leave") or its leave page ("Enter Leave
    // Taken"), handed over by the creator too (the fast-entry area provides
    // it); without it the commands say they are not built.
    enum class FastEntryPage { Deductions, Leave };
    std::function<void(FastEntryPage firstPage, QWidget *parent)> OpenFastEntry;
    // The leave file of an employee ("Go to the Leave File", "Verlof"), the
    // leave accrual ("Calc leave for previous periods") and the posted
    // pay-sheet history ("Paysheet History Report"), handed over by the
    // creator (the leave and pay-run areas provide them).
    std::function<void(int employee, QWidget *parent)> OpenLeaveFile;
    std::function<void(QWidget *parent)> OpenLeaveAccrual;
    std::function<void(QWidget *parent)> OpenPaysheetHistory;
    void Verlof1Click();                          // the leave file of the current pay sheet
    void Berekenverlofvirvorigeperiodes1Click();  // the leave accrual
    void PaysheetHistoryReport1Click();           // the posted pay-sheet history
    // The clock form of "5000A Biometric Clock", handed over by the creator
    // too (the attendance area provides it).
    std::function<void(QWidget *parent)> OpenClockForm;
    void N5000ABiometrieseKlok1Click();
    // The register printing form of "Bywoningsregister uitdrukke vir invul",
    // handed over by the creator (the attendance area provides it). It
    // closes the company, period, pay-sheet and work-group tables, which
    // Bywoning1Click opens again.
    std::function<void(QWidget *parent)> OpenRegisterPrinting;
    void Bywoning1Click();
    // The second clock form of "5000B Biometriese Klok", handed over the same way.
    std::function<void(QWidget *parent)> OpenSecondClockForm;
    void N5000BBiometrieseKlok1Click();
    // The labour-costing form of "Haskveld Labour Costing", handed over by
    // the creator (the piecework area provides it).
    std::function<void(QWidget *parent)> OpenLabourCosting;
    // The cost allocation form of "Doen Arbeidtoedeling" and "Costing".
    std::function<void(QWidget *parent)> OpenCostAllocation;
    // The hours form of "Opsie1 : Invoer van bywoningsure en verlof", handed
    // over by the creator (the attendance area provides it).
    std::function<void(QWidget *parent)> OpenHoursForm;
    // The attendance register form of "Opsie2 : Invoer bywoningstye en
    // verlof", handed over by the creator (the attendance area provides it).
    std::function<void(QWidget *parent)> OpenRegisterForm;
    // The cloud piecework import of "Import From Cloud".
    std::function<void(QWidget *parent)> OpenCloudPiecework;
    QWidget *slotsWidget() override { return this; }
    ui::ProgressBar *carryProgress() override { return ProgressBar1; }
    void showSlot(int account, const QString &unit, bool paidInMoney) override;
    void NommerEditChange();
    void NaamEditChange();
    // The entry-grid control of a cell, and the cell of a control.
    kv::ui::DBEdit *entryEdit(EntryCell cell) const;
    bool cellOf(const QWidget *widget, EntryCell &cell) const;

    // ---- navigation (menu "Navigasie")
    void Vorigewerknemer1Click();
    void Volgendewerker1Click();
    void Eerstewerknemer1Click();
    void Laastewerknemer1Click();
    // "EXIT" and "CLOSE".
    void EXIT1Click();
    void Verwerk1Click();
    void BitBtn1Click();

    // ---- setup panel
    void Button5Click();  // "Close"
    void PageControl4Change();
    void TabSheet7Exit();
    void TabSheet50Show();
    void SpeedButton41Click();  // "Check All"
    void SpeedButton42Click();  // "Uncheck All"
    void CheckBox22Click(int choice);  // CheckBox22 .. CheckBox31: choice 1 .. 10
    // Commands that show the setup panel on a page.
    void Setup1Click();
    void BankoorplasingsClick();
    void Stats1Click();
    void Vorigegewerkteureoordranabetaallegger1Click();
    void Telurebybestaandeure1Click();
    // Small commands of the pay panel.
    void OnthouomterugsteunvoorPos1Click();
    void BitBtn15Click();      // "Help" of the daily hours
    void BitBtn45Click();      // "Help" of the leave page
    void SpeedButton37Click();  // "Bereken"

    // ---- tax codes, ETI dates, debt ledger, period calendar
    // A code button (SpeedButton1 .. SpeedButton34) chooses its slot and
    // shows the code list; a double click in the list writes the code.
    void codeButtonClick(QToolButton *button);
    void DBGrid1DblClick();
    // The ETI date refresh, run by the form's showing.
    void Button1Click();
    // "Herbou skuld2.db": the debt-ledger table check, run by the form's showing.
    void Button6Click();
    void Button2Click();  // "Voeg volgende periode by" / "Increment period"
    void Begindatumisvandag1Click();
    void Einddatumisvandag1Click();
    void Wysigopdateerstatus1Click();
    void DateTimePicker2CloseUp();
    void DateTimePicker3CloseUp();
    void DBLookupComboBox2CloseUp();
    void BitBtn36Click();  // "Redigeer" / "Edit"
    // Unlocks (and whitens) or locks the period grid's two date columns.
    void setPeriodDatesEditable(bool editable);
    // "Verwyder 'n periode": the period-removal form, then the calendar
    // read again.
    void Button3Click();
    // "Jaarlikse bonus": the annual-bonus dialog.
    void Jaarliksebonus1Click();

    // ---- corrections of posted periods (BstateCorrections.cpp)
    // "Belasting aanpassing" / "Tax adjustments": the print options for the
    // employee and work-group ranges, then the tax adjustment form with this
    // form hidden.
    void Belastingaanpassing1Click();
    // "Pos belasting verskille alleenlik na die transaksie lêer".
    void Posbelastingverskilleallenliknadietransaksieler1Click();
    // "Rebuild History from Paysheets": the browsed posted period's payment
    // history written again from its posted pay sheets.
    void RebuildHistoryfromPaysheets1Click();
    // "Wysig syfers reeds gepos": after the access code every column of the
    // period grid can be typed into, until the setup page changes.
    void Wysigsyfersreedsgepos1Click();
    // Locks or unlocks every column of the period grid (white when unlocked).
    void setPeriodFiguresEditable(bool editable);

    // ---- period close (BstateClose.cpp)
    // The period-close command ("Update Period", "<== Update period", "Pos =
    // sluit periode af", "Update current period"): end-date gate, debt-ledger
    // check, the EMP dialog, the last warning with its posting and, only when
    // the posting succeeded, the reset of every pay sheet; then the form
    // closes. Both handlers run the same code.
    void SpeedButton61Click();
    void Possluitperiodeaf1Click();
    // The posting, run by the last warning's "Gaan Voort": posts the period
    // with the employer amounts of `CDS_EMP`'s row.
    void BitBtn19Click();
    void BitBtn2Click();   // the print options by themselves
    void HerdrukvanA5Teksstate1Click();  // the reprint of stored text pay sheets
    // "Start with biometric clocking" and "Opsie3 : Biometriese Brenvox klok".
    void SpeedButton54Click();
    void Redigeer1Click();  // the name box becomes editable
    void BitBtn10Click();  // the account detail of the chosen account
    void BitBtn3Click();   // the account summary of the chosen account
    void BitBtn23Click();  // the posted-period print
    void EMailPaysheets1Click();      // the PDF payslips, mailed
    void CreatePDFPaysheets1Click();  // the PDF payslips only
    // "EMP Post" of the period grid's menu: the hand posting of the employer
    // amounts of the selected periods.
    void PostToEMP1Click();
    // The period numbers of the rows selected in the period grid, in its order.
    QList<int> selectedPeriods() const;
    // The employer amounts the EMP dialog hands to the posting (`UIF`, `Paye`,
    // `SDL`, `FinYear`, `Month`, `Date`); open only while the period close runs.
    kv::store::ClientDataSet *CDS_EMP = nullptr;
    QToolButton *SpeedButton61 = nullptr;  // "Update Period"
    QToolButton *SpeedButton45 = nullptr;  // "Speed Entries"
    // The openers of the fast-entry form.
    void SpeedButton45Click();  // "Speed Entries"
    void BitBtn42Click();       // "Enter Leave Taken"
    QLabel *Label97 = nullptr;             // status of the long pay-run commands

    // ---- the transfers tab (BstateTransfers.cpp): one command per bank or
    // wallet file, each checking every included pay sheet and box first
    void BitBtn25Click();       // Standard Bank CATS
    void BitBtn11Click();       // create the master batch file
    void BitBtn12Click();       // add this payroll to it
    void BitBtn14Click();       // add this payroll and finalise it
    void BitBtn20Click();       // NAMPAY SSVS
    void BitBtn7Click();        // Business Online Domestic
    void BitBtn24Click();       // ABSA Cashfocus
    void BitBtn8Click();        // ABSA Business Integrator Online
    void SpeedButton5Click();   // CheckA: the Cashfocus lines in the memo
    void SpeedButton19Click();  // CheckC: the current pay sheet in the memo
    void ButtonXClick();        // CheckD: CheckC step by step
    void BitBtn28Click();       // Nedbank CSV
    void BitBtn17Click();       // PayAccSys
    void SpeedButton20Click();  // FNB PACS
    void BitBtn46Click();       // FNB Enterprise
    void BitBtn6Click();        // FNB ACB
    void BitBtn18Click();       // Bank Windhoek bureau file
    void BitBtn37Click();       // Bank Windhoek credit-transfer message
    void SpeedButton55Click();  // Capitec import file
    void SpeedButton43Click();  // Capitec Business batch file
    void BitBtn26Click();       // the wallet setup to every "Smart Card" employee
    void BitBtn27Click();       // smart-card export
    void Button10Click();       // Procard payroll file
    void Button11Click();       // Procard card holders
    void Button12Click();       // eWallet Pro upload
    void Button13Click();       // eWallet payments

    // ---- previous periods (BstateBrowse.cpp): the posted pay sheets of the
    // employee on show, period by period; the posted copy is read-only and
    // held to that employee
    void SpeedButton36Click();  // back one period
    void SpeedButton35Click();  // forward one period; at the current one browsing ends
    void VorigePeriode1Click();
    void VolgendePeriode1Click();
    // True while a posted period is on show (PreviousPeriodMode).
    bool Browsing() const;
    QLabel *BrowseNote = nullptr;  // the period on show, or that it holds no pay sheet of the employee

    // ---- hours and tariff tools (BstateTools.cpp, HoursTools.h)
    void BitBtn48Click();  // "Ure Opgehoop"
    void BitBtn49Click();  // "Dra oor na hoev"
    void BitBtn50Click();  // "Ure bytel"
    void Hoursdotminutesconverttodecimalhoursforaccount11Click();
    void BitBtn21Click();  // "Ure na Dae omskakeling"
    void BitBtn13Click();  // "Bereken Oortyd Tariewe"
    void Button4Click();   // "Tarief aanpassing"
    void UrevanafWeekClick(int week);  // "Ure vanaf Week1" .. "Ure vanaf Week5"
    // False, with a message, when the hours (per day, or in tariff 1's
    // unit) are not above 0.
    bool hoursFactorUsable(double hours);

    // ---- launchers, imports, exports, reports (BstateLaunchers.cpp)
    void Buitekoeverttransaksies1Click();
    void Ontslag1Click();
    void BesigtigPersoneeller1Click();
    void konsolideer1Click();
    void Label63Click();
    void Werkloosheidversekering1Click();  // the report of account 12
    void BitBtn4Click();                   // the UIF, SDL and PAYE reconciliation
    void BitBtn9Click();                   // the current message on every pay sheet
    void Posaangepastetariewenapersoneeler1Click();
    void ekslerFormat1Click();
    void eksler1Click();
    void ImportDeductions1Click();
    void ImportdatafromPackingTracker1Click();
    void ImportFromFile1Click();
    void SpecialImport1Click();
    void VoerloneuitnaExcel1Click();
    void VoerETIlysuitnaExcel1Click();
    void Haskveld1Click();

    // ---- evaluation, letters, photo (BstateEvaluation.cpp)
    void PageControl1Change();
    void DBNavigator6Click();
    void BitBtn29Click();  // "Redigeer": the score lists can be changed
    void TabSheet22Exit();
    void ListBoxClick(int score);  // the eleven lists, in the order of their fields
    void SpeedButton40Click();     // "Excel"
    void ImageMouseDown(bool next);  // a turned-up corner of the notepad
    void SpeedButton39Click();     // "Druk Brief"
    void Voernuwebeeldin1Click();
    void Verwyderhuidigebeeld1Click();
    std::array<QListWidget *, 11> ScoreList{};  // ListBox1, ListBox7 .. ListBox10, ListBox2 .. ListBox6, ListBox11
    kv::ui::DBNavigator *DBNavigator6 = nullptr;
    kv::ui::DBNavigator *LetterNavigator = nullptr;
    kv::ui::DBGrid *LetterList = nullptr;
    LetterPad *Image = nullptr;
    QMenu *FotoPopup = nullptr;

    // ---- what other commands of the form share
    // The RESET.INI settings of the open payroll, kept from creation to
    // closing (the bank-transfer handlers read and write OORPLASING here).
    kv::ini::IniFile &ResetIni() const { return *m_resetIni; }
    // The path of a settings file in the open payroll's folder.
    static QString payrollFile(const QString &fileName);
    kv::store::ClientDataSet *CDS_PayslipBalance = nullptr;
    kv::store::ClientDataSet *CDS_StelselInfo = nullptr;
    kv::store::ClientDataSet *CDS_PayrolNature = nullptr;
    kv::store::ClientDataSet *CDS_BSOpsies = nullptr;
    // 1: the payslip mail form works in e-mail mode; 0: PDF files only.
    quint8 EMailMode = 0;

    // ---- controls: the pay panel
    QMenuBar *MainMenu1 = nullptr;
    QWidget *BetaalPanel = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *NommerEdit = nullptr;
    QLineEdit *NaamEdit = nullptr;
    kv::ui::DBText *NommerText = nullptr;  // the pay sheet's number and name
    // The name box: read-only until "Redigeer" of its right-click menu.
    kv::ui::DBEdit *NaamText = nullptr;
    QMenu *NaamMenu = nullptr;
    QAction *Redigeer1 = nullptr;
    kv::ui::DBText *DBText2 = nullptr;     // hours absent (`ASV`)
    QToolButton *SpeedButton36 = nullptr;  // previous period
    QToolButton *SpeedButton35 = nullptr;  // next period
    QPushButton *BitBtn23 = nullptr;       // prints the posted period on show
    QToolButton *BPButton = nullptr;       // "Display Tax codes"
    QFrame *Panel8 = nullptr;
    QWidget *VerdienstePanel = nullptr;
    QWidget *VerdienstePanel1 = nullptr;
    QWidget *VerdienstePanel2 = nullptr;
    QWidget *AftrekkingsPanel = nullptr;
    QWidget *AftrekkingsPanel1 = nullptr;
    QWidget *AftrekkingsPanel2 = nullptr;
    QLabel *Label32 = nullptr, *Label44 = nullptr, *Label2 = nullptr, *Label42 = nullptr;
    QLabel *Label30 = nullptr, *Label31 = nullptr, *Label23 = nullptr, *Label47 = nullptr;
    QLabel *Label43 = nullptr, *Label46 = nullptr, *Label6 = nullptr, *Label10 = nullptr;
    QLabel *Label17 = nullptr, *Label18 = nullptr;
    // Per slot, index 0 for slot 1: EditBeskr, EditBeskr2 .. EditBeskr10 and so on.
    std::array<kv::ui::DBEdit *, 10> EditBeskr{};         // `Beskr`n
    std::array<kv::ui::DBEdit *, 10> EditHoev{};          // `Hoev`n
    std::array<kv::ui::DBEdit *, 10> EditTarief{};        // `Tarief`n
    std::array<QLineEdit *, 10> EditUnit{};               // Edit1 .. Edit10: the account's unit
    std::array<kv::ui::DBEdit *, 10> DBEditBedr{};        // DBEdit1 .. DBEdit10: `Bedr`n
    std::array<QCheckBox *, 10> EarningCheck{};           // CheckBox1 .. CheckBox10
    std::array<kv::ui::DBEdit *, 10> EditVas{};           // `Vas`n
    std::array<kv::ui::DBEdit *, 10> EditInd{};           // `Ind`n
    std::array<kv::ui::DBEdit *, 10> EditKode{};          // `Kode01` .. `Kode10`
    std::array<QToolButton *, 10> EarningCodeButton{};    // SpeedButton1 .. SpeedButton25
    std::array<kv::ui::DBEdit *, 10> EditABeskr{};        // `ABeskr`n (`Abeskr8`)
    std::array<kv::ui::DBEdit *, 10> EditBedrag{};        // `Bedrag`n
    std::array<kv::ui::DBEdit *, 10> EditBal{};           // the balance beside deduction n
    std::array<QToolButton *, 10> LedgerButton{};         // SpeedButton14, 18, 6 .. 13
    std::array<QCheckBox *, 10> DeductionCheck{};         // CheckBox12 .. CheckBox21
    std::array<kv::ui::DBEdit *, 10> EditA_Vas{};         // `A_Vas`n
    std::array<kv::ui::DBEdit *, 10> EditKlaring{};       // `Klaring`n
    std::array<kv::ui::DBEdit *, 10> EditAKode{};         // `Kode11` .. `Kode20`
    std::array<QToolButton *, 10> DeductionCodeButton{};  // SpeedButton22, 26 .. 34
    // Totals.
    QLabel *Label19 = nullptr, *Label22 = nullptr, *Label11 = nullptr, *Label20 = nullptr;
    QLabel *Label21 = nullptr, *Label4 = nullptr, *Label27 = nullptr, *Label29 = nullptr, *Label33 = nullptr;
    kv::ui::DBEdit *DBEdit19 = nullptr;         // `TotVerd`
    kv::ui::DBEdit *DBEdit68 = nullptr;         // `BelasbareBedr`
    kv::ui::DBEdit *DBEdit22 = nullptr;         // `Kontver`
    kv::ui::DBEdit *DBEdit20 = nullptr;         // `TotAft`
    kv::ui::DBEdit *DBEdit21 = nullptr;         // `Netto`
    kv::ui::DBEdit *DBEdit12 = nullptr;         // `NKleing`
    kv::ui::DBEdit *DBEdit197 = nullptr;        // `SDLAmount`
    kv::ui::DBEdit *DBEdit198 = nullptr;        // `SDLCalcTot`
    kv::ui::DBComboBox *DBComboBox1 = nullptr;  // employee's `LBS`
    kv::ui::DBComboBox *DBComboBox2 = nullptr;  // employee's `WVF`
    kv::ui::DBComboBox *DBComboBox3 = nullptr;  // employee's `Vakbond`
    // Pages under the lines.
    QTabWidget *PageControl7 = nullptr;
    QPushButton *BitBtn15 = nullptr;  // "Help" on "Hours Worked"
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *BitBtn42 = nullptr;  // "Enter Leave Taken"
    QPushButton *BitBtn44 = nullptr;  // "Go to the Leave File"
    QPushButton *BitBtn45 = nullptr;  // "Help" on "Leave This Period"
    QPlainTextEdit *Memo4 = nullptr;
    kv::ui::DBCheckBox *DBCheckBox1 = nullptr;  // `Opstelling`
    QPushButton *BitBtn1 = nullptr;             // "CLOSE"
    QPushButton *BitBtn5 = nullptr;             // "<== Update period"
    kv::ui::ProgressBar *ProgressBar1 = nullptr;
    QFrame *Panel9 = nullptr;  // launcher bar
    // The code list behind the pay panel.
    QFrame *Panel4 = nullptr;
    QRadioButton *BinneCheck = nullptr;
    QRadioButton *BuiteCheck = nullptr;
    kv::ui::DBGrid *DBGrid1 = nullptr;
    QPushButton *TerugButton = nullptr;

    // ---- controls: the setup panel
    QFrame *Panel1 = nullptr;
    QLabel *Label61 = nullptr;       // "Click here to close and continue ..."
    QPushButton *Button5 = nullptr;  // "Close"
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet39 = nullptr, *TabSheet22 = nullptr, *TabSheet23 = nullptr, *TabSheet11 = nullptr;
    QWidget *TabSheet12 = nullptr, *TabSheet3 = nullptr, *TabSheet10 = nullptr, *TabSheet13 = nullptr;
    QWidget *TabSheet2 = nullptr, *TabSheet41 = nullptr;
    // "Funksies".
    QTabWidget *PageControl8 = nullptr;
    QWidget *TabSheet40 = nullptr, *TabSheet42 = nullptr;
    QPushButton *BitBtn48 = nullptr, *BitBtn49 = nullptr, *BitBtn50 = nullptr;
    kv::ui::DBLookupComboBox *DBLookupComboBox5 = nullptr, *DBLookupComboBox6 = nullptr;  // `BPeriode`, `EPeriode`
    QComboBox *ComboBox2 = nullptr;  // the account 4 to 10 that receives the accumulated hours
    QLineEdit *Edit44 = nullptr;     // the hours to add
    QComboBox *ComboBox3 = nullptr;  // the account 1 to 10 whose quantity receives them
    // "Evaluering", "Admin", "Werknemer".
    QPushButton *BitBtn29 = nullptr;
    QToolButton *SpeedButton40 = nullptr;
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet25 = nullptr, *TabSheet26 = nullptr, *TabSheet27 = nullptr;
    QToolButton *SpeedButton39 = nullptr;  // "Druk Brief"
    QPushButton *BitBtn33 = nullptr, *BitBtn34 = nullptr;
    QTabWidget *PageControl5 = nullptr;
    QWidget *TabSheet28 = nullptr, *TabSheet31 = nullptr, *TabSheet30 = nullptr, *TabSheet29 = nullptr;
    QWidget *TabSheet33 = nullptr, *TabSheet24 = nullptr, *TabSheet32 = nullptr;
    QLabel *Label109 = nullptr, *Label229 = nullptr;
    kv::ui::DBImage *DBImage1 = nullptr;
    kv::ui::DBGrid *DBGrid11 = nullptr;
    QPushButton *Button1 = nullptr;        // "Read date " (hidden)
    QToolButton *SpeedButton21 = nullptr;  // "Calculations for current employee"
    // "Oorplasings": one page per bank or provider (TransferPages.h).
    QTabWidget *PageControl6 = nullptr;
    CatsPage *PageCats = nullptr;  // "Std Bank - CATS / NAMPAY"
    DomesticPage *PageDomestic = nullptr;
    CashfocusPage *PageCashfocus = nullptr;
    NedbankPage *PageNedbank = nullptr;
    SmartCardPage *PageSmartCard = nullptr;
    CapitecPage *PageCapitec = nullptr;
    CapitecBusinessPage *PageCapitecBusiness = nullptr;
    FnbPage *PageFnb = nullptr;
    EWalletPage *PageEWallet = nullptr;
    ProcardPage *PageProcard = nullptr;
    PayAccSysPage *PagePayAccSys = nullptr;
    WindhoekBureauPage *PageWindhoek = nullptr;  // "Bank Windhoek"
    QLineEdit *LeerEdit = nullptr;  // Cashfocus file name (RESET.INI)
    QLineEdit *Edit11 = nullptr;    // description on the bank statement (RESET.INI)
    QLineEdit *Edit55 = nullptr;    // FNB client code (RESET.INI)
    // "Bank Windhoek 2": Edit99, Edit94, Edit101, Edit102, Edit103, ComboBox7, BitBtn37.
    NamBankSettingsPage *BankWindhoekPage = nullptr;
    // "Rekening uitdrukke".
    QPushButton *BitBtn2 = nullptr;  // hidden: the print options
    QPushButton *BitBtn3 = nullptr, *BitBtn10 = nullptr;  // account summary, account detail
    QLabel *AccountLabel = nullptr;                       // "Kies die verlangde rekening"
    kv::ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // the account list
    QLabel *Label96 = nullptr;
    QPushButton *Button6 = nullptr;  // "Herbou skuld2.db"
    // "Biometriese ontvangserkenning van goedere".
    QWidget *BiometricPage = nullptr;
    QToolButton *SpeedButton54 = nullptr;
    // "Statistiek".
    QToolButton *SpeedButton37 = nullptr;
    kv::ui::DBGrid *DBGrid3 = nullptr, *DBGrid10 = nullptr;
    QLineEdit *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr;  // men, women, employees
    // "Opstelling".
    QTabWidget *PageControl4 = nullptr;
    QWidget *TabSheet8 = nullptr, *TabSheet7 = nullptr, *TabSheet6 = nullptr, *TabSheet20 = nullptr;
    QWidget *TabSheet9 = nullptr, *TabSheet34 = nullptr, *TabSheet35 = nullptr, *TabSheet36 = nullptr;
    QWidget *TabSheet37 = nullptr, *TabSheet38 = nullptr, *TabSheet45 = nullptr, *TabSheet50 = nullptr;
    QPushButton *BitBtn9 = nullptr;  // "Huidige boodskap vir almal"
    kv::ui::DBGrid *DBGrid8 = nullptr;
    QPushButton *BitBtn36 = nullptr;  // "Redigeer"
    QDateEdit *DateTimePicker2 = nullptr, *DateTimePicker3 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr;
    kv::ui::DBComboBox *DBComboBox11 = nullptr;
    kv::ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *BitBtn4 = nullptr;  // "UIF SDL PAYE Reconsiliation"
    QPushButton *BitBtn21 = nullptr, *BitBtn13 = nullptr, *Button4 = nullptr;
    kv::ui::ProgressBar *ProgressBar2 = nullptr;
    QLabel *Label68 = nullptr, *Label72 = nullptr, *Label81 = nullptr, *Label84 = nullptr, *Label85 = nullptr;
    QCheckBox *CheckBox11 = nullptr;  // "Klokkaart word gebruik"
    kv::ui::DBGrid *DBGrid4 = nullptr, *DBGrid6 = nullptr, *DBGrid7 = nullptr, *DBGrid9 = nullptr;
    QLabel *Label262 = nullptr;                  // "Select which Balances should be printed on the Payslips."
    std::array<QCheckBox *, 10> BalanceCheck{};  // CheckBox22 .. CheckBox31
    QToolButton *SpeedButton41 = nullptr, *SpeedButton42 = nullptr;
    QLabel *Label63 = nullptr;  // "Kovaldi - Help Index"

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (BstateLayout.cpp).
    void createControls();
    QWidget *createPayPanel();
    QWidget *createHeader();
    QWidget *createSlotLines();
    void createEarningPanels();
    void createDeductionPanels();
    QWidget *createTotals();
    QWidget *createLowerPages();
    QWidget *createBottomBar();
    QFrame *createCodePanel();
    QFrame *createSetupPanel();
    QWidget *createFunctionsPage();
    QWidget *createEvaluationPage();
    QWidget *createAdminPage();
    QWidget *createEmployeePage();
    QWidget *createTransfersPage();
    QWidget *createAccountPrintsPage();
    QWidget *createStatisticsPage();
    QWidget *createBiometricPage();
    void lockNameBox();
    QWidget *createSetupPage();
    QWidget *createPeriodsPage();
    QWidget *createTariffsPage();
    QWidget *createPayslipPrintingPage();
    void connectHandlers();
    void connectTransferHandlers();
    void installKeyHandlers();
    void connectToolHandlers();
    void connectLauncherHandlers();
    void connectEvaluationHandlers();
    void importSlotFile(int kind);
    void importChosenFile(const std::function<ImportReport(store::Table &, const QStringList &)> &import,
                          const QString &done);
    // Previous periods.
    void startBrowsing(int employee, int period);
    void stopBrowsing();
    void showPostedSheet(int period);
    void setBrowsingFace(bool browsing);
    void releaseFieldsNotPosted();
    void holdCurrentCommands(bool browsing);
    void rebindReleasedFields();
    // Evaluation.
    void loadScores();
    bool employeeWritesAllowed();
    // Menus and launchers (BstateMenus.cpp).
    void createMenus();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption, void (TFormbstaat::*handler)());
    QAction *addNotBuilt(QMenu *menu, const QString &name, const QString &caption);
    // A command that runs the opener its creator handed over, or says it is not built.
    QAction *addOpener(QMenu *menu, const QString &name, const QString &caption,
                       const std::function<void(QWidget *)> &opener);
    QMenu *addMenu(QMenu *parent, const QString &name, const QString &caption);
    void showSetupPanel(QWidget *page, QWidget *subPage = nullptr);
    // Settings (BstateSettings.cpp).
    void readResetSettings();
    void writeResetSettings();
    void readHoursFactor();
    void createPayslipBalance();
    void writePayslipBalance();
    void readPayRunParams();
    void readBankFileSettings();
    void writeBankFileSettings();
    // Lifecycle steps (Bstate.cpp).
    void openFormTables();
    void recalculateCurrentSheet();
    void numberPaySheets();
    void followPaySheet();
    void checkComputerDate();
    void createStelselInfo();
    void closeTablesOnClose();
    // Period close (BstateClose.cpp).
    void createPeriodCloseControls();
    void closePeriod();
    void addPayslipMenu(QMenu *parent, int copy);
    // The lists of "Verslae slegs vir huidige periode" and the launchers of
    // the costing and contribution forms.
    void addSummaryReportCommands(QMenu *reports);
    payslips::SummaryCommand summaryCommand();
    payslips::AccountCommand accountCommand();
    QString payrollName() const;
    payslips::PaySheetParts payslipParts();
    payslips::DotMatrixCommand dotMatrixCommand();
    void connectPrintsAndLedger();
    void resetForNewPeriod();
    bool periodEndReached();
    void openEmpAmounts();
    bool empAmountsConfirmed();
    // Navigation helpers (BstateKeys.cpp).
    void moveToPaySheet(int direction);
    void commitTypedValue();

    std::unique_ptr<kv::ini::IniFile> m_resetIni;
    // RESET.INI [RESET] DEELTAL as read: the hours in a working day, which
    // "Ure na Dae omskakeling" divides the hours of slot 1 by.
    double m_hoursPerDay = 9;
    std::unique_ptr<kv::store::ClientDataSet> m_empAmounts;
    // 1 while the EMP dialog has not been confirmed.
    quint8 EmpDialogCancelled = 0;
    std::vector<std::unique_ptr<kv::store::ClientDataSet>> m_clientDataSets;
    QHash<const QWidget *, EntryCell> m_cells;
    QHash<const QWidget *, int> m_descriptionAccounts;  // description edit -> account 1 .. 20
    QSet<const QWidget *> m_pageKeyControls;
    QMetaObject::Connection m_focusConnection;
    // The date each period date picker showed when the form set it or when
    // it was last stored: a picker left with another date was typed into.
    QHash<const QDateEdit *, QDate> m_periodDatesShown;
    QMetaObject::Connection m_evaluationFocus;
    int m_browsedEmployee = 0;
    // Set while the form shows a posted pay sheet of an earlier period
    // instead of the current one; cleared when the form is created and when
    // it closes (Browsing()).
    bool PreviousPeriodMode = false;
    // The slot whose code the code list fills: 1 to 10 for earning slots 1
    // to 10, 11 to 20 for deduction slots 1 to 10; set by the code buttons
    // (codeButtonClick), 0 until one is first pressed.
    int CurrentCodeSlot = 0;
    QList<std::pair<kv::ui::DBEdit *, QString>> m_releasedFields;
    QList<QAction *> m_heldCommands;  // menu commands held back while browsing
    bool m_created = false;
    bool m_closed = true;
    bool m_activating = false;
};

}  // namespace kv::paysheet
