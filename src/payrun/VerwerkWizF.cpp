/*
 * Walks the user through a pay run page by page: the range of employees and work groups, the ETI
 * and leave hours, the calculations wanted, the attendance bonus, the run itself and the reports.
 * Construction builds the pages, connects the buttons and then loads tables and settings; showing
 * and hiding the window prepare and store the state of one session. Next checks the page on show,
 * writes its choices to the company record or the shared run parameters, and opens the following
 * page. Arriving on the run page starts the calculation at once, so the earlier pages must have
 * stored their choices by then.
 */
#include "payrun/VerwerkWizF.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "payrun/ProcessReports.h"
#include "payrun/VerwerkWizFControls.h"
#include "payrun/VerwerkWizFRun.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::payrun {

TVerwerkWizForm *VerwerkWizForm = nullptr;

using store::Table;

namespace {

// These captions are also state. `finishing` compares the text of the Next button with the two
// finish captions, and Back compares it too, so the button must be given these constants and not a
// literal that differs by a character.
const QString kNextAfrikaans = QStringLiteral("Volgende >");
const QString kNextEnglish = QStringLiteral("Next >");
const QString kFinishAfrikaans = QStringLiteral("VOLTOOI");
const QString kFinishEnglish = QStringLiteral("FINISH");

using data::fd;

// The form has a fixed width, so a long sentence has to wrap to stay readable. The label belongs
// to `parent`, as Qt children do.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// What the tax year chosen covers: "Belasting jaar 2015 geld vanaf 1 Mrt
// 2014 tot 28 Feb 2015 . " for 2015, the last day of February as the year
// has it.
QString taxYearNote(const QString &yearText)
{
    bool ok = false;
    const int year = yearText.toInt(&ok);
    // Text that is not a whole number, such as that of an empty combo, gives an empty note instead
    // of a sentence about year 0.
    if (!ok)
        return QString();
    // The day before 1 March is the last of February, which settles leap years without a rule of
    // its own: 29 for 2024, 28 for 2023. In the text, `%1` stands twice and `arg` fills both with
    // the year, so 2024 reads 1 Mrt 2023 to 29 Feb 2024.
    const int lastOfFebruary = QDate(year, 3, 1).addDays(-1).day();
    return QStringLiteral("Belasting jaar %1 geld vanaf 1 Mrt %2 tot %3 Feb %1 . ")
        .arg(year)
        .arg(year - 1)
        .arg(lastOfFebruary);
}

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// A combo bound to one field of the record behind `DataSource1`. It is not editable, so the user
// can pick only from `items`; the texts are therefore the values the field is given and must not
// be translated or reworded as if they were captions.
ui::DBComboBox *companyCombo(const QString &field, const QStringList &items, QWidget *parent)
{
    auto *combo = new ui::DBComboBox(parent);
    combo->setEditable(false);
    combo->addItems(items);
    combo->SetDataSource(fd().DataSource1);
    combo->SetDataField(field);
    return combo;
}

// A text typed with "." as its decimal point, whatever the regional settings.
bool numberWithDecimalPoint(const QString &text, double &value)
{
    rtl::RegionalSettings settings = rtl::regional();
    settings.decimalSeparator = QLatin1Char('.');
    // Both separators are replaced together. Where the regional settings use "." for thousands,
    // changing the decimal separator alone would leave one character with two meanings.
    settings.thousandSeparator = QLatin1Char(',');
    // The override must be a named object: it lives until the parse below has returned, while a
    // temporary would be gone before the parse began.
    rtl::RegionalOverride point(settings);
    return rtl::TryStrToFloat(text, value);
}

// Reads by the regional settings in force, unlike `numberWithDecimalPoint`. The value is dropped;
// `bonusPageAccepted` needs to know only whether there is one.
bool isNumber(const QString &text)
{
    double value = 0;
    return rtl::TryStrToFloat(text, value);
}

// Tells the user why the page does not move on. It changes nothing itself: the caller must still
// return without showing another page.
void refuse(const QString &text)
{
    ui::MessageDlg(text, ui::mtError, ui::mbOK);
}

}  // namespace

// The order matters: the handlers connect to controls that must exist, and `FormCreate` loads
// settings into those same controls. `m_steps` starts with the standard calculation steps until
// `SetStepRunner` replaces them.
TVerwerkWizForm::TVerwerkWizForm(QWidget *parent) : ui::Form(parent), m_steps(calculationSteps())
{
    createControls();
    connectHandlers();
    FormCreate();
}

TVerwerkWizForm::~TVerwerkWizForm()
{
    // `FormDestroy` works on tables and settings, which can fail, and an exception leaving a
    // destructor would end the program; hence the guard. The members are still alive here, so the
    // tables held by `m_tables` have not yet been released.
    ui::guarded(nullptr, [this] { FormDestroy(); });
}

// Takes ownership of the runner and destroys the one before it. Call it before the run page is
// reached, because the calculation starts on arrival there.
void TVerwerkWizForm::SetStepRunner(std::unique_ptr<StepRunner> runner)
{
    m_steps = std::move(runner);
}

// ---------------------------------------------------------------- pages

void TVerwerkWizForm::createControls()
{
    setObjectName(QStringLiteral("VerwerkWizForm"));
    SetCaption(QStringLiteral("Verwerk"));
    NB = new QStackedWidget(this);
    // `ShowPage` uses a `Page` value as the index into this stack, so the pages have to be added
    // in the order of that enum. A page put in at another place would shift the ones after it, and
    // the wizard would show the wrong page for each of them.
    NB->addWidget(createOpsiesPage());
    NB->addWidget(createSkillsPage());
    NB->addWidget(createEtiHoursPage());
    NB->addWidget(createLeaveHrsPage());
    NB->addWidget(createKeusePage());
    NB->addWidget(createBonusPage());
    NB->addWidget(createVerwerkPage());
    NB->addWidget(createVerslaePage());

    BackButton = new QPushButton(QStringLiteral("< Vorige"), this);
    NextButton = new QPushButton(kNextAfrikaans, this);
    CancelButton = new QPushButton(QStringLiteral("Kanselleer"), this);
    // The wizard opens on its first page, which has nothing before it. `NextButtonClick` enables
    // Back on leaving that page and `BackButtonClick` disables it on return.
    BackButton->setEnabled(false);
    SetCancelButton(CancelButton);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NB);
    layout->addLayout(buttons);
    setFixedSize(620, 470);

    // A one-row data set for the name of the payroll, filled in `FormShow`. `m_stelselnaam` owns
    // it and `CDS_Stelselnaam` only points to it. The field name is looked up by its exact
    // spelling, so it has to change in both places or not at all.
    m_stelselnaam = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_Stelselnaam"));
    m_stelselnaam->FieldDefs().str(QStringLiteral("Stelsilnaam"), 50);
    CDS_Stelselnaam = m_stelselnaam.get();
}

QWidget *TVerwerkWizForm::createOpsiesPage()
{
    auto *page = new QWidget;
    Label1 = new QLabel(QStringLiteral("Begin werknemernommer"), page);
    Label2 = new QLabel(QStringLiteral("Eind werknemernommer"), page);
    Label3 = new QLabel(QStringLiteral("Begin werkspan"), page);
    Label4 = new QLabel(QStringLiteral("Eind werkspan"), page);
    BKlok = new QComboBox(page);
    EKlok = new QComboBox(page);
    BWspan = new QComboBox(page);
    EWspan = new QComboBox(page);
    DBComboBox4 = companyCombo(QStringLiteral("Afronding"),
                               {QStringLiteral("01c"), QStringLiteral("05c"), QStringLiteral("10c"), QStringLiteral("50c"),
                                QStringLiteral("R1"), QStringLiteral("R5"), QStringLiteral("R10")},
                               page);
    DBComboBox5 = companyCombo(QStringLiteral("Kleingeld_grootste"),
                               {QStringLiteral("R10"), QStringLiteral("R20"), QStringLiteral("R50"),
                                QStringLiteral("R100"), QStringLiteral("R200")},
                               page);
    DBEdit1 = new ui::DBEdit(page);
    DBEdit1->SetDataSource(fd().DataSource1);
    DBEdit1->SetDataField(QStringLiteral("Afronding1"));
    DBEdit1->SetReadOnly(true);

    auto *grid = new QGridLayout(page);
    // The four range rows take grid rows 0 to 3. `row` goes up once per pair, with the combo, so
    // that label and combo share a row. It then stands at 4 for the rounding, 5 for the change and
    // 6 for the direction, and row 7 takes the spare height.
    const std::pair<QLabel *, QComboBox *> rows[] = {{Label1, BKlok}, {Label2, EKlok}, {Label3, BWspan}, {Label4, EWspan}};
    int row = 0;
    for (const auto &[label, combo] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Rond af tot die naaste :"), page), row, 0);
    grid->addWidget(DBComboBox4, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Grootste kleingeld"), page), row, 0);
    grid->addWidget(DBComboBox5, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rigting van afronding"), page), row, 0);
    grid->addWidget(DBEdit1, row++, 1);
    grid->setRowStretch(row, 1);
    return page;
}

// The account list starts with no rows, only its single headed column. It is a tree widget used as
// a flat list, so the root decoration is switched off.
QWidget *TVerwerkWizForm::createSkillsPage()
{
    auto *page = new QWidget;
    RekList = new QTreeWidget(page);
    RekList->setColumnCount(1);
    RekList->setHeaderLabels({QStringLiteral("Rekening")});
    RekList->setRootIsDecorated(false);
    Edit2 = new QLineEdit(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Select the accounts  that are liable to SDL"), page));
    layout->addWidget(RekList, 1);
    layout->addWidget(wrapped(QStringLiteral("The selected income will add to the leviable amount while the selected "
                                             "deductions will be subtracted reducing the leviable amount."),
                              page));
    auto *percentage = new QHBoxLayout;
    percentage->addWidget(new QLabel(QStringLiteral("Skills %"), page));
    percentage->addWidget(Edit2);
    percentage->addStretch();
    layout->addLayout(percentage);
    return page;
}

// Holds the controls of both ways to fill the ETI hours, each in a panel of its own, so that
// `setEtiPanels` can show the one that fits the option. The options must stay in the order of
// `EtiMode`, because the item index is compared with its values.
QWidget *TVerwerkWizForm::createEtiHoursPage()
{
    auto *page = new QWidget;
    RadioGroup1 = new RadioGroup(QStringLiteral("ETI Hours"),
                                 {QStringLiteral("Fill ETI hours with specific account values"),
                                  QStringLiteral("Fill ETI hours with a number"), QStringLiteral("Ignore")},
                                 page);
    Panel4 = new QFrame(page);
    Edit4 = new QLineEdit(Panel4);
    auto *numberRow = new QHBoxLayout(Panel4);
    numberRow->addWidget(new QLabel(QStringLiteral("ETI hours for all employees:"), Panel4));
    numberRow->addWidget(Edit4);
    numberRow->addStretch();

    Panel5 = new QFrame(page);
    auto *accounts = new QGridLayout(Panel5);
    accounts->addWidget(new QLabel(QStringLiteral("Earnings accounts"), Panel5), 0, 0, 1, 2);
    for (int i = 0; i < 10; ++i) {
        EtiSlotChecks[i] = new QCheckBox(Panel5);
        EtiSlotChecks[i]->setObjectName(QStringLiteral("CheckBox%1").arg(13 + i));
        // Six boxes go down the first column and the rest start the second: slot 5 lands at row 6,
        // column 0, and slot 6 at row 1, column 1. Slot 9 ends at row 4 of the second column,
        // which leaves row 5 there for `CheckBox23`.
        accounts->addWidget(EtiSlotChecks[i], 1 + i % 6, i / 6);
    }
    CheckBox23 = new QCheckBox(QStringLiteral("PieceWHrs"), Panel5);
    accounts->addWidget(CheckBox23, 5, 1);
    Edit5 = readOnlyEdit(Panel5);
    accounts->addWidget(new QLabel(QStringLiteral("Hours per day/period : conversion factor"), Panel5), 7, 0);
    accounts->addWidget(Edit5, 7, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(RadioGroup1);
    layout->addWidget(Panel4);
    layout->addWidget(Panel5);
    layout->addStretch();
    return page;
}

QWidget *TVerwerkWizForm::createLeaveHrsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(wrapped(QStringLiteral("Leave Hours is determined from the following accounts :"), page), 0, 0, 1, 2);
    // The object names do not follow the slot order: slot 0 is "CheckBox9" and slot 3 is
    // "CheckBox8". `setPayRunParams` goes by the slot and not by the number in the name, so
    // sorting this array would rename boxes without moving their parameters.
    const int numbers[10] = {9, 10, 11, 8, 24, 25, 26, 27, 28, 29};
    for (int i = 0; i < 10; ++i) {
        LeaveSlotChecks[i] = new QCheckBox(page);
        LeaveSlotChecks[i]->setObjectName(QStringLiteral("CheckBox%1").arg(numbers[i]));
        grid->addWidget(LeaveSlotChecks[i], 1 + i % 6, i / 6);
    }
    CheckBox12 = new QCheckBox(QStringLiteral("PieceWork Hrs"), page);
    // Row 5 of the second column is the first one free after slots 6 to 9. This box is outside the
    // slot array and has its own place, the first, among the run parameters.
    grid->addWidget(CheckBox12, 5, 1);
    Edit7 = readOnlyEdit(page);
    grid->addWidget(new QLabel(QStringLiteral("Number hours per day/month - Conversion factor"), page), 7, 0);
    grid->addWidget(Edit7, 7, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget *TVerwerkWizForm::createKeusePage()
{
    auto *page = new QWidget;
    Label8 = wrapped(QStringLiteral("Die volgende verwerkings gaan uitgevoer word.  Gaan die lys na om te verseker dat "
                                    "dit reg is en kliek dan op 'Volgende'."),
                     page);
    BonusCheck = new QCheckBox(QStringLiteral("Attendance bonus calculations"), page);
    WvfCheck = new QCheckBox(QStringLiteral("UIF + special functions"), page);
    LbsCheck = new QCheckBox(QStringLiteral("PAYE"), page);
    AfrondCheck = new QCheckBox(QStringLiteral("Afronding na onder DO NOT USE"), page);
    // Disabled, so the user cannot change it; `runOnVerwerkPage` still reads its state for the
    // rounding label.
    AfrondCheck->setEnabled(false);
    VerlofCheck = new QCheckBox(QStringLiteral("Berekening van verlofbalanse"), page);
    // Ticked and then disabled: the user sees that leave balances are part of the run but cannot
    // leave them out.
    VerlofCheck->setChecked(true);
    VerlofCheck->setEnabled(false);

    CheckBox1 = new QCheckBox(QStringLiteral("One hour leave for every "), page);
    Edit3 = new QLineEdit(page);
    auto *perHours = new QHBoxLayout;
    perHours->addWidget(CheckBox1);
    perHours->addWidget(Edit3);
    perHours->addWidget(new QLabel(QStringLiteral("hours worked"), page));
    perHours->addStretch();

    Panel1 = new QFrame(page);
    CheckBox2 = new QCheckBox(QStringLiteral("Convert HOURS leave to DAYS leave"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    auto *days = new QHBoxLayout(Panel1);
    days->addWidget(CheckBox2);
    days->addWidget(new QLabel(QStringLiteral("Hours per day/period --->"), Panel1));
    days->addWidget(Edit1);
    CheckBox4 = new QCheckBox(QStringLiteral("Leave earned equals Leave Increment"), page);

    Panel2 = new QFrame(page);
    TabelleCombo = companyCombo(QStringLiteral("BelastingTabelle"),
                                {QStringLiteral("R.S.A."), QStringLiteral("Namibia"), QStringLiteral("Swaziland")}, Panel2);
    // The list runs from 2020 up to and including `kNewestTaxYear`, so raising that constant is
    // enough to offer another year.
    QStringList years;
    for (int year = 2020; year <= data::kNewestTaxYear; ++year)
        years << QString::number(year);
    JaarCombo = companyCombo(QStringLiteral("Belastingjaar"), years, Panel2);
    PeriodeCombo = companyCombo(QStringLiteral("BetaalPeriode"),
                                {QStringLiteral("Jaarliks"), QStringLiteral("Maandeliks"), QStringLiteral("Vier Weekliks"),
                                 QStringLiteral("Drie Weekliks"), QStringLiteral("Twee Weekliks"),
                                 QStringLiteral("Weekliks"), QStringLiteral("Daagliks")},
                                Panel2);
    DBNavigator1 = new ui::DBNavigator(Panel2);
    DBNavigator1->SetDataSource(fd().DataSource1);
    // The navigator shares its data source with the three tax combos, so its post and cancel
    // buttons keep or undo what was chosen in them. Of the buttons for moving about, only the one
    // to the first record is shown.
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPost | ui::nbCancel);
    auto *tax = new QGridLayout(Panel2);
    tax->addWidget(new QLabel(QStringLiteral("Tabelle"), Panel2), 0, 0);
    tax->addWidget(TabelleCombo, 0, 1);
    tax->addWidget(new QLabel(QStringLiteral("Belasting Jaar"), Panel2), 1, 0);
    tax->addWidget(JaarCombo, 1, 1);
    tax->addWidget(new QLabel(QStringLiteral("Periode"), Panel2), 2, 0);
    tax->addWidget(PeriodeCombo, 2, 1);
    TaxYearNote = wrapped(taxYearNote(JaarCombo->currentText()), Panel2);
    // `currentTextChanged` also fires when code changes the text, so the note follows a year set
    // through the data binding as well as one picked by hand. The label is the context object,
    // which ends the connection when the label is destroyed.
    connect(JaarCombo, &QComboBox::currentTextChanged, TaxYearNote,
            [this](const QString &year) { TaxYearNote->setText(taxYearNote(year)); });
    tax->addWidget(TaxYearNote, 3, 0, 1, 2);
    tax->addWidget(DBNavigator1, 4, 0, 1, 2);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label8);
    for (QCheckBox *check : {BonusCheck, WvfCheck, LbsCheck, AfrondCheck, VerlofCheck})
        layout->addWidget(check);
    layout->addLayout(perHours);
    layout->addWidget(Panel1);
    layout->addWidget(CheckBox4);
    layout->addWidget(Panel2);
    layout->addStretch();
    return page;
}

QWidget *TVerwerkWizForm::createBonusPage()
{
    auto *page = new QWidget;
    Label5 = wrapped(QStringLiteral("Lees die volgende besonderhede in waarvolgens bywoningsbonusse betaal moet word."), page);
    // The item index is compared with the `BonusFormula` values and `ToEng` renames the items by
    // index, so the order of these two captions is fixed.
    BonusGroup = new RadioGroup(QStringLiteral(" Bereken bonus volgens: "),
                                {QStringLiteral("Hoeveelheid x Vaste bedrag"),
                                 QStringLiteral("Hoeveelheid x Persentasie van Tarief")},
                                page);
    LaterCheck = new QCheckBox(QStringLiteral("Bereken bonus nou, maar betaal later"), page);
    Label6 = new QLabel(QStringLiteral("Minimum Hoeveelheid"), page);
    HoevEdit = new QLineEdit(page);
    // Works on the text of `HoevEdit`, from 0 to 9999, and starts the minimum quantity at 1. The
    // user can still type into the edit, so `bonusPageAccepted` checks the text again.
    UpDown1 = new UpDown(HoevEdit, 0, 9999, page);
    UpDown1->SetPosition(1);
    Label7 = new QLabel(QStringLiteral("Vaste bedrag"), page);
    RandLabel = new QLabel(QStringLiteral("R"), page);
    BedragEdit = new QLineEdit(page);
    Label9 = new QLabel(QStringLiteral("Persentasie"), page);
    PersentasieEdit = new QLineEdit(page);
    UpDown2 = new UpDown(PersentasieEdit, 0, 100, page);
    CheckBox3 = new QCheckBox(QStringLiteral("Ignoreer vaste bedrag"), page);

    auto *grid = new QGridLayout;
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(HoevEdit, 0, 2);
    grid->addWidget(UpDown1, 0, 3);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(RandLabel, 1, 1);
    grid->addWidget(BedragEdit, 1, 2);
    grid->addWidget(Label9, 2, 0);
    grid->addWidget(PersentasieEdit, 2, 2);
    grid->addWidget(UpDown2, 2, 3);
    grid->addWidget(CheckBox3, 3, 0, 1, 3);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label5);
    layout->addWidget(BonusGroup);
    layout->addWidget(LaterCheck);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget *TVerwerkWizForm::createVerwerkPage()
{
    auto *page = new QWidget;
    Label11 = new QLabel(QStringLiteral("Kovaldi is now busy calculating"), page);
    auto *grid = new QGridLayout(page);
    grid->addWidget(Label11, 0, 0, 1, 2);
    // Takes the label and bar pointers by reference, because it creates both widgets and stores
    // them in the members passed in.
    const auto addBar = [&](QLabel *&label, const QString &caption, ui::ProgressBar *&bar) {
        label = new QLabel(caption, page);
        bar = new ui::ProgressBar(page);
        // Read once, before anything is added: placing the label makes the grid one row longer,
        // and asking again would put the bar a row lower. The heading fills row 0, so the first
        // call gets row 1 and the seventh row 7.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(bar, row, 1);
    };
    addBar(L1, QStringLiteral("Attendance bonus"), ProgressBar1);
    addBar(L3, QStringLiteral("UIF calculation"), ProgressBar3);
    addBar(L4, QStringLiteral("PAYE calculation"), ProgressBar4);
    addBar(L5, QStringLiteral("Rounding"), ProgressBar5);
    addBar(L6, QStringLiteral("Leave balances"), ProgressBar6);
    addBar(L7, QStringLiteral("Leave calculation"), ProgressBar7);
    addBar(L2, QStringLiteral("SDL Calculation"), ProgressBar2);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget *TVerwerkWizForm::createVerslaePage()
{
    auto *page = new QWidget;
    Label12 = wrapped(QStringLiteral("Selekteer die verslae vanuit die onderstaande lys wat gedruk moet word:"), page);
    KleingeldCheck = new QCheckBox(QStringLiteral("Kleingeld"), page);
    OpsommingCheck = new QCheckBox(QStringLiteral("Opsomming"), page);
    GroupBox1 = new QGroupBox(QStringLiteral(" Betalingslyste "), page);
    KontantCheck = new QCheckBox(QStringLiteral("Kontantlys"), GroupBox1);
    TjekCheck = new QCheckBox(QStringLiteral("eWallet"), GroupBox1);
    OorplasingCheck = new QCheckBox(QStringLiteral("Oorplasingslys"), GroupBox1);
    CheckBox5 = new QCheckBox(QStringLiteral("Tjeklys"), GroupBox1);
    CheckBox6 = new QCheckBox(QStringLiteral("Kontantlys sonder Netto"), GroupBox1);
    CheckBox7 = new QCheckBox(QStringLiteral("Payroll Summary"), GroupBox1);
    // These three start disabled. `PrintProcessReports` reads whether they are ticked and not
    // whether they are enabled, so a tick set by code still counts.
    for (QCheckBox *check : {KleingeldCheck, OpsommingCheck, KontantCheck})
        check->setEnabled(false);
    auto *lists = new QVBoxLayout(GroupBox1);
    for (QCheckBox *check : {KontantCheck, TjekCheck, OorplasingCheck, CheckBox5, CheckBox6, CheckBox7})
        lists->addWidget(check);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label12);
    layout->addWidget(KleingeldCheck);
    layout->addWidget(OpsommingCheck);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    return page;
}

// `clicked` of a check box comes from a user's click and not from `setChecked`. Code that sets a
// box must therefore bring the dependent controls into line itself, as `FormShow` and
// `CheckBox4Click` do; in return, handlers can set each other's boxes without calling each other
// in a circle.
void TVerwerkWizForm::connectHandlers()
{
    using Self = TVerwerkWizForm;
    ui::connectGuarded(NextButton, &QPushButton::clicked, this, &Self::NextButtonClick);
    ui::connectGuarded(BackButton, &QPushButton::clicked, this, &Self::BackButtonClick);
    ui::connectGuarded(CancelButton, &QPushButton::clicked, this, &Self::CancelButtonClick);
    ui::connectGuarded(BonusGroup, &RadioGroup::Clicked, this, &Self::BonusGroupClick);
    ui::connectGuarded(RadioGroup1, &RadioGroup::Clicked, this, &Self::RadioGroup1Click);
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &Self::CheckBox1Click);
    ui::connectGuarded(CheckBox2, &QCheckBox::clicked, this, &Self::CheckBox2Click);
    ui::connectGuarded(CheckBox4, &QCheckBox::clicked, this, &Self::CheckBox4Click);
    ui::connectGuarded(KleingeldCheck, &QCheckBox::clicked, this, &Self::KleingeldCheckClick);
    ui::connectGuarded(OpsommingCheck, &QCheckBox::clicked, this, &Self::OpsommingCheckClick);
}

void TVerwerkWizForm::ShowPage(Page page)
{
    NB->setCurrentIndex(page);
}

bool TVerwerkWizForm::english() const
{
    return data::mainWindow().Eng();
}

// ---------------------------------------------------------------- life cycle

void TVerwerkWizForm::FormCreate()
{
    // The tables the wizard works on that are closed are opened for its
    // lifetime, masters before their details.
    data::TFormdata &m = fd();
    m_tables = std::make_unique<store::OpenedTables>(std::initializer_list<store::DataSet *>{
        m.Tablemagt, m.Table1, m.Table4, m.Table6, m.Table16, m.Table12});
    readConversionFactor();
    ShowPage(Opsies);
    // Stays open as a member until `FormDestroy`. It lies in the payroll folder, whereas
    // skills.ini below is looked for in the database folder of `Table1`, so that table must be set
    // up before its path is formed.
    m_verwerkIni = std::make_unique<ini::IniFile>(QDir(data::payrollFolder()).filePath(QStringLiteral("VERWERK.INI")));
    LoadWizardSettings();
    if (english())
        ToEng();
    fillAccountCaptions();
    m_skillsIni = std::make_unique<ini::IniFile>(
        QDir(fd().Table1->DatabaseName()).filePath(QStringLiteral("skills.ini")));
    LoadSkillsSettings();
    readLeaveHourChecks();
    // `Table16` holds the pay sheets that the range check and the recalculation use. It is read
    // again here so that the wizard starts from the stored rows and not from those of an earlier
    // reading.
    readInOneTransaction(*fd().Table16, [] { fd().Table16->Refresh(); });
    readEtiAccountChecks();
    Edit5->setText(ConversionFactorText);
}

void TVerwerkWizForm::FormShow()
{
    // The two ways of earning leave exclude each other. Should both boxes be ticked in the
    // settings, `CheckBox1` wins and `CheckBox4` is cleared.
    if (CheckBox1->isChecked()) {
        CheckBox4->setChecked(false);
    } else if (CheckBox4->isChecked()) {
        CheckBox1->setChecked(false);
        Panel1->hide();
    }
    store::ClientDataSet &names = *CDS_Stelselnaam;
    // The data set is created at the first show or after `FormClose` has closed it. Emptying it
    // before the append keeps it at exactly one row, however often the form is shown.
    if (!names.Active())
        names.CreateDataSet();
    names.EmptyDataSet();
    names.Append();
    names.FieldByName(QStringLiteral("Stelsilnaam")).SetAsString(data::mainWindow().Stelsel());
    names.Post();
    // Restoring an option is not a click by the user, so the handler is called directly for the
    // option now selected.
    RadioGroup1Click();
}

// Runs once for each time the form is shown, from `hideEvent`. The form can be shown again
// afterwards, so it clears and closes only the payroll name and stores the ticks; the tables and
// settings files stay open until `FormDestroy`.
void TVerwerkWizForm::FormClose()
{
    store::ClientDataSet &names = *CDS_Stelselnaam;
    if (names.Active()) {
        if (!names.IsEmpty())
            names.Delete();
        names.Close();
    }
    writeEtiAccountChecks();
    writeLeaveHourChecks();
}

// The wizard settings are not saved here, since Next and Back do that at each press; the skills
// settings are. Resetting `m_skillsIni` leaves it null, so a second call would write nothing.
void TVerwerkWizForm::FormDestroy()
{
    m_verwerkIni.reset();
    Table &sheets = *fd().Table16;
    // `Table16` belongs to the data module and outlives the wizard, so a filter left on it would
    // hide pay sheets from whatever uses the table next. Filtering is switched off before the text
    // is cleared, so the change of text does not act on a live filter.
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
    if (m_skillsIni)
        SaveSkillsSettings();
    m_skillsIni.reset();
}

void TVerwerkWizForm::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored. They
    // are not a new session, and running `FormShow` for them would set the form up again in the
    // middle of the user's work.
    if (!event->spontaneous()) {
        m_closed = false;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TVerwerkWizForm::hideEvent(QHideEvent *event)
{
    ui::Form::hideEvent(event);
    // `m_closed` makes sure that one show is followed by at most one `FormClose`, even if several
    // hide events arrive. It is set before the call, so a failure in `FormClose` does not lead to
    // a second attempt.
    if (!event->spontaneous() && !m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { FormClose(); });
    }
}

// ---------------------------------------------------------------- page flow

bool TVerwerkWizForm::finishing() const
{
    // Both languages are checked, so the answer depends on the button alone and not on the
    // language set at the moment.
    const QString caption = NextButton->text();
    return caption == kFinishAfrikaans || caption == kFinishEnglish;
}

QString TVerwerkWizForm::nextCaption() const
{
    return english() ? kNextEnglish : kNextAfrikaans;
}

namespace {

// The calculated fields of the pay sheet on show, worked out again with the
// parameters just set. Every other pay sheet of the range is worked out
// afresh when the run (or anyone) moves to it: the range need not be read
// again for them.
void recalculateCurrentPaySheet()
{
    Table &sheets = *fd().Table16;
    // Brings the table out of any edit in progress before its calculated fields are renewed. An
    // empty range has no current pay sheet, so there is nothing to calculate.
    sheets.CheckBrowseMode();
    if (!sheets.IsEmpty())
        sheets.CalculateFields();
}

}  // namespace

// A page that refuses its input returns straight from the switch, leaving page and buttons as they
// were. One that accepts breaks out, so that the lines after the switch see the new page. The
// settings are saved first and are thus kept even when the page is refused.
void TVerwerkWizForm::NextButtonClick()
{
    SaveWizardSettings();
    if (finishing()) {
        Close();
    } else {
        switch (ActivePage()) {
        case Opsies:
            if (BWspan->count() == 0) {
                // A new payroll has no work groups yet, and the range cannot
                // be chosen without one: say where they are set up.
                refuse(english() ? QStringLiteral("No work groups are set up. Add them under Setup, General Setup, "
                                                  "Work Groups, and link each employee to one.")
                                 : QString::fromUtf8("Geen werkspanne is opgestel nie. Voeg hulle by onder Setup, "
                                                     "General Setup, Work Groups, en koppel elke werknemer aan een."));
                return;
            }
            // Must come before `partRunAccepted` and `writeRangeToCompany`: both take the employee
            // numbers out of their optionals without a check of their own.
            if (!rangeChosen()) {
                refuse(english() ? QStringLiteral("Choose the first and last employee and work group of the range.")
                                 : QStringLiteral("Kies die eerste en laaste werknemer en werkspan van die reeks."));
                return;
            }
            if (!partRunAccepted())
                return;
            // Reached only when the range is complete and a part run has been agreed to, so a
            // refusal leaves the company record untouched. The range is stored before it is
            // prepared.
            writeRangeToCompany();
            PrepareProcessRange();
            ShowPage(ETIHours);
            break;
        case Skills:
            setEtiPanels();
            ShowPage(ETIHours);
            break;
        case ETIHours:
            if (!etiHoursAccepted())
                return;
            ShowPage(LeaveHrs);
            break;
        case LeaveHrs:
            // The parameters come first, because the recalculation of the pay sheet on show reads
            // them; the other way round it would show figures for the previous ticks.
            setPayRunParams();
            recalculateCurrentPaySheet();
            ShowPage(Keuse);
            break;
        case Keuse:
            ShowPage(BonusCheck->isChecked() ? Bonus : Verwerk);
            break;
        case Bonus:
            if (!bonusPageAccepted())
                return;
            ShowPage(Verwerk);
            break;
        case Verwerk:
            ShowPage(Verslae);
            break;
        // Printing does not leave the page. The button turns into the finish button instead, and
        // the next press takes the branch at the top and closes the form.
        case Verslae:
            PrintProcessReports();
            NextButton->setText(english() ? kFinishEnglish : kFinishAfrikaans);
            break;
        }
    }
    if (ActivePage() != Opsies)
        BackButton->setEnabled(true);
    // The switch moves on from the run page when Next is pressed there, so finding it active here
    // means that it has just been reached. Each arrival therefore starts one run.
    if (ActivePage() == Verwerk)
        runOnVerwerkPage();
}

void TVerwerkWizForm::runOnVerwerkPage()
{
    // Labels of calculations that were not chosen are greyed, so the user can see which bars to
    // expect.
    L1->setEnabled(BonusCheck->isChecked());
    L3->setEnabled(WvfCheck->isChecked());
    L4->setEnabled(LbsCheck->isChecked());
    L5->setEnabled(AfrondCheck->isChecked());
    L6->setEnabled(VerlofCheck->isChecked());
    const auto enableButtons = [this](bool on) {
        BackButton->setEnabled(on);
        NextButton->setEnabled(on);
        CancelButton->setEnabled(on);
        // Lets the window paint the new page and the greyed buttons before the long calculation
        // takes over. The buttons are disabled first, so clicks handled here cannot start a second
        // run.
        ui::Application::ProcessMessages();
    };
    enableButtons(false);
    // Enables the buttons from a destructor, so they come back after a finished run, a declined
    // one and an exception alike. Without this a failed run would leave a form with no usable
    // button. The lambda is declared earlier and so outlives the reference kept here.
    struct EnableAgain {
        decltype(enableButtons) &enable;
        ~EnableAgain() { enable(true); }
    } again{enableButtons};
    // The page shown after a refusal is the one Back would lead to, so pressing Next there starts
    // the run afresh.
    if (!RunPayrollProcess())
        ShowPage(BonusCheck->isChecked() ? Bonus : Keuse);  // declined: back to the choices
}

void TVerwerkWizForm::BackButtonClick()
{
    SaveWizardSettings();
    // After printing, the first press of Back only turns the finish button into Next again. The
    // form stays on the report page, where other reports can be chosen and printed. The language
    // is taken from the caption itself, so the button does not change language halfway.
    if (finishing()) {
        NextButton->setText(NextButton->text() == kFinishEnglish ? kNextEnglish : kNextAfrikaans);
        return;
    }
    switch (ActivePage()) {
    case ETIHours:
    case Skills:
        ShowPage(Opsies);
        break;
    case LeaveHrs:
        ShowPage(ETIHours);
        break;
    case Keuse:
        ShowPage(LeaveHrs);
        break;
    case Bonus:
        ShowPage(Keuse);
        break;
    // Back from the reports skips the run page, since that page is for a calculation in progress
    // and not for choices. Going forward again from the page shown here runs the calculation once
    // more.
    case Verwerk:
    case Verslae:
        ShowPage(BonusCheck->isChecked() ? Bonus : Keuse);
        break;
    case Opsies:
        break;
    }
    if (ActivePage() == Opsies)
        BackButton->setEnabled(false);
}

void TVerwerkWizForm::CancelButtonClick()
{
    const QString question = english() ? QStringLiteral("Are you sure you want to cancel the process wizard ?")
                                       : QStringLiteral("Is u seker u wil die verwerking verlaat ?");
    // Only a clear No keeps the wizard open; whatever else the dialog returns closes it.
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) != ui::mrNo)
        Close();
}

// True when both employee entries yield a number and both work groups are selected; index -1 means
// nothing is selected. The functions that dereference `employeeNumberOfEntry` rely on this having
// been true.
bool TVerwerkWizForm::rangeChosen() const
{
    return employeeNumberOfEntry(BKlok->currentText()) && employeeNumberOfEntry(EKlok->currentText())
        && BWspan->currentIndex() >= 0 && EWspan->currentIndex() >= 0;
}

// Needs `rangeChosen` to be true. If no pay sheet falls outside the range there is no question.
// Otherwise only Yes continues, and No is the default button, so pressing Enter by habit does not
// leave people out of the run.
bool TVerwerkWizForm::partRunAccepted()
{
    const QStringList leftOut = paySheetsOutsideRange(*fd().Table16, *employeeNumberOfEntry(BKlok->currentText()),
                                                      *employeeNumberOfEntry(EKlok->currentText()),
                                                      BWspan->currentText(), EWspan->currentText());
    return leftOut.isEmpty()
           || ui::MessageDlg(partRunQuestion(leftOut, english()), ui::mtWarning, ui::mbYesNo, 0, ui::mbNo) == ui::mrYes;
}

void TVerwerkWizForm::writeRangeToCompany()
{
    Table &company = *fd().Tablemagt;
    Table &periods = *fd().Table6;
    company.Edit();
    company.FieldByName(QStringLiteral("BKlok")).SetAsInteger(*employeeNumberOfEntry(BKlok->currentText()));
    company.FieldByName(QStringLiteral("EKlok")).SetAsInteger(*employeeNumberOfEntry(EKlok->currentText()));
    company.FieldByName(QStringLiteral("BWspan")).SetAsString(BWspan->currentText());
    company.FieldByName(QStringLiteral("EWspan")).SetAsString(EWspan->currentText());
    // The dates of the range are copied from the row of the company's current period. If no row
    // has that number, the company keeps the dates it had. A successful search also moves `Table6`
    // to the row found.
    if (periods.Locate(QStringLiteral("Periodenr"), company.FieldByName(QStringLiteral("Periode")).Value())) {
        company.FieldByName(QStringLiteral("BPerDatum")).SetValue(periods.FieldByName(QStringLiteral("Begindatum")).Value());
        company.FieldByName(QStringLiteral("EPerDatum")).SetValue(periods.FieldByName(QStringLiteral("Einddatum")).Value());
    }
    // Posts only while the edit begun above is still open; something that has already ended it
    // leaves nothing to post.
    if (company.State() == store::DataSetState::Edit)
        company.Post();
}

// Only the option with one number for everybody needs a check; the others pass and leave
// `EtiHoursNumber` as it was. "7.5" gives 7.5 even where the regional decimal sign is a comma. The
// member is set only after a successful parse, so refused text never replaces a good value.
bool TVerwerkWizForm::etiHoursAccepted()
{
    if (RadioGroup1->ItemIndex() != int(EtiMode::ByNumber))
        return true;
    double hours = 0;
    if (!numberWithDecimalPoint(Edit4->text(), hours)) {
        ui::ShowMessage(QStringLiteral("Invalid value!"));
        return false;
    }
    EtiHoursNumber = hours;
    return true;
}

// The quantity is always checked, the amount or percentage only for the formula that uses it. With
// the fixed amount chosen, quantity "10" and amount "50" pass even if the percentage is empty,
// because that edit is disabled and the user could not correct it.
bool TVerwerkWizForm::bonusPageAccepted()
{
    if (!isNumber(HoevEdit->text())) {
        refuse(HoevEdit->text() + QStringLiteral(" is not a valid quantity"));
        return false;
    }
    const int formula = BonusGroup->ItemIndex();
    if (formula == int(BonusFormula::QuantityTimesFixedAmount) && !isNumber(BedragEdit->text())) {
        refuse(BedragEdit->text() + QStringLiteral(" is not a valid amount"));
        return false;
    }
    if (formula == int(BonusFormula::QuantityTimesPercentageOfTariff) && !isNumber(PersentasieEdit->text())) {
        refuse(PersentasieEdit->text() + QStringLiteral(" is not a valid percentage"));
        return false;
    }
    return true;
}

// Place 0 is for the piecework hours and slot i goes to place i + 1, so a tick in
// `LeaveSlotChecks[3]` sets `PayRunParams[4]`. All eleven places are written each time, so no tick
// survives from an earlier run. The array is shared through the data module.
void TVerwerkWizForm::setPayRunParams()
{
    data::PayRunParams[0] = CheckBox12->isChecked() ? 1 : 0;
    for (int i = 0; i < 10; ++i)
        data::PayRunParams[i + 1] = LeaveSlotChecks[i]->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------- control handlers

void TVerwerkWizForm::BonusGroupClick()
{
    // Two separate tests instead of one and its opposite: with neither formula selected both are
    // false, and both groups of controls are disabled.
    const bool fixed = BonusGroup->ItemIndex() == int(BonusFormula::QuantityTimesFixedAmount);
    const bool percentage = BonusGroup->ItemIndex() == int(BonusFormula::QuantityTimesPercentageOfTariff);
    for (QWidget *w : std::initializer_list<QWidget *>{Label7, RandLabel, BedragEdit})
        w->setEnabled(fixed);
    for (QWidget *w : std::initializer_list<QWidget *>{Label9, PersentasieEdit, UpDown2})
        w->setEnabled(percentage);
}

// Shows at most one panel; with the third option, which ignores the ETI hours, both are hidden.
void TVerwerkWizForm::setEtiPanels()
{
    const int item = RadioGroup1->ItemIndex();
    Panel5->setVisible(item == int(EtiMode::ByAccounts));
    Panel4->setVisible(item == int(EtiMode::ByNumber));
}

// The panel for converting hours to days belongs to this way of earning leave, so it appears and
// goes with the tick. Clearing the box does not tick `CheckBox4`: both may be off.
void TVerwerkWizForm::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        Panel1->show();
        CheckBox4->setChecked(false);
    } else {
        Panel1->hide();
    }
}

void TVerwerkWizForm::CheckBox4Click()
{
    if (CheckBox4->isChecked()) {
        CheckBox1->setChecked(false);
        Panel1->hide();
    }
    // Settles the panel by the final state of `CheckBox1`. If `CheckBox4` was just ticked,
    // `CheckBox1` is off by now, so the call only hides the panel and leaves the new tick alone.
    CheckBox1Click();
}

void TVerwerkWizForm::CheckBox2Click()
{
    Edit1->setEnabled(CheckBox2->isChecked());
}

// The summary may be ticked only together with the coin analysis. `OpsommingCheckClick` ends here
// too, so ticking the summary while the coin analysis is off clears it again at once.
void TVerwerkWizForm::KleingeldCheckClick()
{
    if (!KleingeldCheck->isChecked())
        OpsommingCheck->setChecked(false);
}

void TVerwerkWizForm::OpsommingCheckClick()
{
    KleingeldCheckClick();
}

// ---------------------------------------------------------------- reports

void TVerwerkWizForm::PrintProcessReports()
{
    // A function set in `m_printReports` takes over the printing altogether: the ticks are then
    // not collected and the standard reports are not started.
    if (m_printReports)
        return m_printReports();
    // Go by the captions and not by the control names when changing this: `TjekCheck` is the
    // eWallet list, while the cheque list hangs on `CheckBox5`.
    ReportChoices choices;
    choices.coinAnalysis = KleingeldCheck->isChecked();
    choices.periodSummary = OpsommingCheck->isChecked();
    choices.payrollSummary = CheckBox7->isChecked();
    choices.eWalletList = TjekCheck->isChecked();
    choices.chequeList = CheckBox5->isChecked();
    choices.cashList = KontantCheck->isChecked();
    choices.cashListWithoutNet = CheckBox6->isChecked();
    choices.transferList = OorplasingCheck->isChecked();
    printProcessingReports(choices, this);
}

// ---------------------------------------------------------------- English

void TVerwerkWizForm::ToEng()
{
    // Works in one direction only: the controls are built with their first texts and nothing here
    // restores those. It has to run after `createControls`, and a control not named here keeps the
    // text it was built with.
    SetCaption(QStringLiteral("Process"));
    BackButton->setText(QStringLiteral("< Back"));
    // Uses the shared constant, so that the comparisons with the caption keep working in English.
    NextButton->setText(kNextEnglish);
    CancelButton->setText(QStringLiteral("Cancel"));
    Label1->setText(QStringLiteral("Start with employee"));
    Label2->setText(QStringLiteral("End with employee"));
    Label3->setText(QStringLiteral("Start with work group"));
    Label4->setText(QStringLiteral("End with work group"));
    Label8->setText(QStringLiteral("The following calculations are going to be performed.  Ensure that everything you "
                                   "want calculated is checked and click on 'Next'"));
    BonusCheck->setText(QStringLiteral("Attendance bonus"));
    WvfCheck->setText(QStringLiteral("UIF calculation"));
    LbsCheck->setText(QStringLiteral("PAYE calculation"));
    AfrondCheck->setText(QStringLiteral("Rounding off"));
    VerlofCheck->setText(QStringLiteral("Leave balances"));
    Label5->setText(QStringLiteral("Enter the following information regarding attendance bonusses and click on 'Next'"));
    BonusGroup->setTitle(QStringLiteral(" Bonus formula "));
    // Item 0 is the fixed amount and item 1 the percentage, in the order of `createBonusPage`;
    // swapping them would make the captions contradict the formula used.
    BonusGroup->SetItemCaption(0, QStringLiteral("Quantity x Fixed amount"));
    BonusGroup->SetItemCaption(1, QStringLiteral("Quantity x Percentage of tariff"));
    LaterCheck->setText(QStringLiteral("Calculate bonusses now, but pay later"));
    Label6->setText(QStringLiteral("Minimum quantity"));
    Label7->setText(QStringLiteral("Fixed Amount"));
    Label9->setText(QStringLiteral("Percentage"));
    Label11->setText(QStringLiteral("Kovaldi is busy with the following calculations"));
    L1->setText(QStringLiteral("Attendance bonusses"));
    L3->setText(QStringLiteral("UIF and formulas"));
    L4->setText(QStringLiteral("PAYE"));
    L5->setText(QStringLiteral("Round off"));
    L6->setText(QStringLiteral("Leave balances"));
    Label12->setText(QStringLiteral("Select the reports you wish to print from the following list: and click on 'Next'"));
    KleingeldCheck->setText(QStringLiteral("Coin analysis"));
    OpsommingCheck->setText(QStringLiteral("Summary"));
    GroupBox1->setTitle(QStringLiteral(" Payment lists "));
    TjekCheck->setText(QStringLiteral("eWallet"));
    KontantCheck->setText(QStringLiteral("Cash list"));
    OorplasingCheck->setText(QStringLiteral("Transmission list"));
}

}  // namespace kv::payrun
