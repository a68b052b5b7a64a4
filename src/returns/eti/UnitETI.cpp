/*
 * Builds and runs the dialog in which the clerk turns the booked ETI of the pay periods into
 * monthly figures, works out the claim under a rule, posts the differences and reports a month.
 * The handlers hold little logic: they ask, check what was typed, call the functions of the ETI
 * work, posting and report units on the shared data module, and show the outcome. The usual order
 * is prepare, apply a rule, post, report. The tables are the data module's, so the constructor
 * opens them, takes the link off the employee table and hooks the account table, and closing and
 * destroying the form undo this.
 */
#include "returns/eti/UnitETI.h"

#include "data/Globals.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "employees/ServiceRecords.h"
#include "platform/excel/Desktop.h"
#include "platform/excel/Workbook.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/eti/EtiPosting.h"
#include "returns/eti/EtiReport.h"
#include "returns/eti/EtiWork.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::returns {

using data::fd;
namespace eti = returns::eti;

namespace {

// Section and key under which the minimum wage is kept between sessions: FormCreate reads it into
// Edit10 and FormClose writes it back, so both must use the same pair.
const QString kEtiSection = QStringLiteral("ETI");
const QString kMinWage = QStringLiteral("MinWage");

// Worked out from the payroll folder at each call and not kept, so that the reading and the
// writing go to the folder of the payroll that is open at that moment.
QString etiIni()
{
    return eti::etiIniPath(data::payrollFolder());
}

// The parent owns the button, so nothing here or in the callers deletes it. Putting it into a
// layout of the same parent later does not change that.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Wrapping lets the long instructions take more lines, where one unbroken line would force the
// whole window to its width.
QLabel *hint(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// `readOnly` serves the boxes that show worked-out totals; the boxes the clerk types in leave it
// at false.
QLineEdit *edit(QWidget *parent, const char *name, const QString &text, bool readOnly = false)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// Makes a grid whose column headings are at first the field names themselves. Callers then use
// SetColumn for the few fields that need another heading or width, so a field must be in `fields`
// to have a column here.
ui::DBGrid *grid(QWidget *parent, store::DataSource *source, const QStringList &fields, bool readOnly)
{
    auto *g = new ui::DBGrid(parent);
    g->SetDataSource(source);
    QList<ui::GridColumn> columns;
    for (const QString &f : fields)
        columns << ui::GridColumn(f, f);
    g->SetColumns(columns);
    g->SetReadOnly(readOnly);
    return g;
}

// A page the form keeps off its tab row. Its tab is taken out of the row
// rather than hidden: a hidden tab (the last one above all) throws the
// row's scroll arrows off, and the tabs beyond the window's width could not
// be reached with the mouse. The page stays the form's.
void leaveOffTabs(QTabWidget &pages, QWidget *page)
{
    // indexOf gives -1 for a page that is not on the row, so taking off a page a second time does
    // nothing.
    const int index = pages.indexOf(page);
    if (index >= 0)
        pages.removeTab(index);
}

// Any answer but Yes counts as a refusal, closing the box included. Callers return at once on
// false.
bool confirmed(const QString &question)
{
    return ui::MessageDlg(question, ui::mtInformation, ui::mbYesNo) == ui::mrYes;
}

// January is at index 0, so a combo box filled from this list gives the month number as its index
// + 1. The order must match eti::monthFlagFields(), with which createEmployeesPage pairs it by
// index.
QStringList monthItems()
{
    return {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

// The hours in a quantity of the basic wage's slot, each setting checked
// when read: RESET.INI [RESET] DEELTAL of the payroll where time work is
// paid by the day or period; 1 where it is paid by the hour, and there the
// normal hours of a pay period ([OverTimeCalc] NormalHoursPerPeriod) for a
// salary entered as 1 x the salary.
data::QuantityHours quantitySetting()
{
    // The path is kept in a variable because both error messages name the file the clerk has to
    // correct.
    const QString path = QDir(data::payrollFolder()).filePath(QStringLiteral("RESET.INI"));
    const ini::IniFile reset(path);
    // Without the key the text is "9" and goes through the same check as an entered value. The
    // text is kept beside the number so that the message can quote what stands in the file.
    const QString text = reset.ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9"));
    // Just the first five characters count: "8.33333" is read as 8.333.
    const std::optional<double> value = eti::readDeeltal(text);
    if (!value)
        throw rtl::ConversionError(
            QStringLiteral("The overtime factor DEELTAL (\"%1\") in %2 is not a number of at least 0.")
                .arg(text, path));
    const QString periodText = reset.ReadString(QStringLiteral("OverTimeCalc"), QStringLiteral("NormalHoursPerPeriod"),
                                                data::kDefaultPeriodHours);
    // Checked whatever the time-work unit of the payroll is: an unreadable NormalHoursPerPeriod
    // stops the preparation even in a payroll paid by the day, where the factor DEELTAL gives the
    // hours.
    const std::optional<double> period = data::readPeriodHours(periodText);
    if (!period)
        throw rtl::ConversionError(
            QStringLiteral("The normal hours per period NormalHoursPerPeriod (\"%1\") in %2 is not a number of at "
                           "least 0.")
                .arg(periodText, path));
    // By now both values are known to be numbers of at least 0. The payroll's time-work unit
    // decides how they become the pair of hours per quantity and hours per period.
    return data::quantityHours(data::payrollTimeWorkUnit(data::fd()), *value, *period);
}

// "Error in preparing ETI data!" once for each employee whose work rows
// do not follow the pay periods.
void showMismatched(const QList<int> &employees)
{
    // An empty list shows nothing, so callers pass the result on without testing it first.
    for (int employee : employees)
        ui::MessageDlg(QStringLiteral("Error in preparing ETI data! The work rows of employee %1 do not follow the "
                                      "pay periods (a period was added or removed in between); his period rows "
                                      "were left as they were.")
                           .arg(employee),
                       ui::mtError, ui::mbOK);
}

}  // namespace

// The order of the steps matters: the link comes off and the tables are opened before the controls
// bind to their data sources, and FormCreate comes last because it fills and locks controls that
// createControls makes.
TFormETI::TFormETI(QWidget *parent) : ui::Form(parent)
{
    // Every employee, in number order, whatever link the last form left on
    // the employee table (the pay-sheet form leaves it following the pay
    // sheet on show); the link comes back when the form goes.
    m_everyEmployee = std::make_unique<store::Unlinked>(*fd().Table12, QStringLiteral("SNumeries"));
    // Held for as long as the form is in use and released in done(). A table a page or command of
    // this form works with belongs in this list.
    m_tables = std::make_unique<store::OpenedTables>(std::initializer_list<store::DataSet *>{
        fd().Table6, fd().Table12, fd().TableOntslag, fd().TableEti, fd().Table16, fd().Table_ETI, fd().TableETI_pers,
        fd().Table_ETIsummary, fd().Table21, fd().Table1, fd().Tablemagt, fd().Table_etirep1});
    createControls();
    // The handler found here is kept for two uses: the new one calls it first, and the destructor
    // puts it back.
    m_accountsBeforePost = fd().Table1->BeforePost;
    // An exception from BeforePost keeps the row from being posted, which is how a wrong flag is
    // held out of the table. The handler carries a copy of the earlier one and no `this`, so
    // checkAccountEti has to stay callable without an object.
    fd().Table1->BeforePost = [previous = m_accountsBeforePost](store::DataSet &account) {
        if (previous)
            previous(account);
        checkAccountEti(account);
    };
    // Connected after the pages were added: adding the first tab already emits currentChanged, and
    // the slot would run while the form is half built. From here on each change of page stores the
    // account edits, also a change made by setCurrentWidget in a command.
    ui::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, &TFormETI::storeAccountEdits);
    FormCreate();
}

TFormETI::~TFormETI()
{
    // The account table is not the form's own, so its handler must not be left calling into a
    // form's rule after the form has gone. Whatever was set at construction comes back; a handler
    // that others set on the table in the meantime is replaced too.
    fd().Table1->BeforePost = m_accountsBeforePost;
}

// The ETI column of an account is a factor on its amounts in the ETI gross:
// 1 counts the account, 0 leaves it out, and nothing else is stored.
void TFormETI::checkAccountEti(store::DataSet &account)
{
    // Takes the value about to be posted, as this runs from BeforePost and the row still holds the
    // clerk's entry.
    const store::Field &flag = account.FieldByName(QStringLiteral("ETI"));
    // An empty flag passes as well as 0 and 1. An entry of 2 or -1 goes on to the exception, and
    // the row stays unposted.
    if (flag.IsNull() || flag.AsInteger() == 0 || flag.AsInteger() == 1)
        return;
    throw rtl::ConversionError(QStringLiteral("The ETI column of account %1 takes 1 (the account counts for ETI) or "
                                              "0, not %2.")
                                   .arg(account.FieldByName(QStringLiteral("No")).AsString(), flag.AsString()));
}

// What was typed on "ETI Account Setup" is stored before anything reads the
// flags, as the grid stores a row when the clerk moves to another.
void TFormETI::storeAccountEdits()
{
    // CheckBrowseMode posts a changed row and drops an edit that changed nothing. Posting runs the
    // BeforePost check, so a wrong flag throws here, and the line below is not reached: AccountETI
    // keeps its former flags.
    fd().Table1->CheckBrowseMode();
    // Read again from the table after the post, so that the form's copy agrees with what is
    // stored. Index 0 is not used; accounts 1 to 20 stand at their own numbers.
    AccountETI = eti::accountEtiFlags(fd());
}

// Pages are added in the order their tabs appear. Pages kept off the tab row are built like the
// others and taken out afterwards, so their member pointers are valid either way.
void TFormETI::createControls()
{
    setObjectName(QStringLiteral("FormETI"));
    SetCaption(QStringLiteral("ETI Monthly distribution"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createTopPanel());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheetProcedure = createProcedurePage();
    PageControl1->addTab(TabSheetProcedure, QStringLiteral("Procedure / Prosedure vir die Covid19 Periode"));
    TabSheetAccounts = new QWidget;
    auto *accounts = new QVBoxLayout(TabSheetAccounts);
    accounts->addWidget(hint(TabSheetAccounts,
                             QStringLiteral("A 1 in the ETI column makes the account count for ETI.")));
    // The last argument leaves this grid open for typing. An entry stays pending in its row until
    // the row is posted, which is why the commands that read the flags call storeAccountEdits
    // first.
    GridAccounts = grid(TabSheetAccounts, fd().DataSource2, {"No", "Beskrywing", "ETI"}, false);
    GridAccounts->SetColumn(ui::GridColumn(QStringLiteral("No"), QStringLiteral("No"), true));
    ui::GridColumn description(QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), true);
    description.width = 240;  // the whole "Oortyd/Overtime"
    GridAccounts->SetColumn(description);
    accounts->addWidget(GridAccounts);
    PageControl1->addTab(TabSheetAccounts, QStringLiteral("ETI Account Setup"));
    TabSheetPeriods = new QWidget;
    (new QVBoxLayout(TabSheetPeriods))
        ->addWidget(grid(TabSheetPeriods, fd().DataSource6, {"Periodenr", "Begindatum", "Einddatum", "Opdateer"},
                         true));
    PageControl1->addTab(TabSheetPeriods, QStringLiteral("Pay Periods"));
    TabSheetEmployees = createEmployeesPage();
    PageControl1->addTab(TabSheetEmployees, QStringLiteral("Employees"));
    TabSheetSplit = new QWidget;
    (new QVBoxLayout(TabSheetSplit))
        ->addWidget(grid(TabSheetSplit, fd().DSEti,
                         {"Klok", "Periode", "BeginDatum", "EindDatum", "ETI", "Gross", "HrsWorked", "FullHours"},
                         true));
    PageControl1->addTab(TabSheetSplit, QStringLiteral("Per Period Information"));
    TabSheetPersonal = new QWidget;
    // Open for editing, unlike the grid of the same fields on the pay-sheet page: the posting
    // question speaks of calculated or edited ETI values, and this is where a month's figure can
    // be edited before it is posted.
    GridPersonal = grid(TabSheetPersonal, fd().DS_ETI_pers,
                        {"Month", "Minimum", "StartPer", "EndPer", "PerEndDate", "StartDate", "Gross", "Gross_m", "ETI",
                         "DisQ", "MNo", "Hrs", "FullHrs", "ETI_m", "Difference"},
                        false);
    // The heading differs from the field name: what the clerk sees as "Dismissed" is `FullHrs` in
    // the table and in the code.
    GridPersonal->SetColumn(ui::GridColumn(QStringLiteral("FullHrs"), QStringLiteral("Dismissed")));
    auto *personal = new QHBoxLayout(TabSheetPersonal);
    // The stretch factors 1 and 3 give the employee list a quarter of the spare width and the
    // month rows three quarters.
    personal->addWidget(grid(TabSheetPersonal, fd().DataSource12, {"Nommer", "Van & voorletters"}, true), 1);
    personal->addWidget(GridPersonal, 3);
    PageControl1->addTab(TabSheetPersonal, QStringLiteral("Personal file summary"));
    TabSheetSummary = createSummaryPage();
    PageControl1->addTab(TabSheetSummary, QStringLiteral("Summary all Employees"));
    TabSheet10 = createPostingPage();
    PageControl1->addTab(TabSheet10, QStringLiteral("ETI Corrections and POST ETI"));
    TabSheet11 = createReportPage();
    PageControl1->addTab(TabSheet11, QStringLiteral("Report"));
    TabSheetPaysheets = createPaysheetPage();
    PageControl1->addTab(TabSheetPaysheets, QStringLiteral("Paysheet file summary"));
    TabSheetTutorials = createTutorialPage();
    PageControl1->addTab(TabSheetTutorials, QStringLiteral("YouTube Tutoriale"));
    TabSheetNotice = createNoticePage();
    PageControl1->addTab(TabSheetNotice, QStringLiteral("PART TIME ETI NOTICE / COVID19 RELIEF NOTICE"));
    // Runs after the last addTab, so the tabs that stay keep their order. The notice page is taken
    // out separately in FormCreate.
    for (QWidget *hidden : {TabSheetSplit, TabSheetPaysheets})
        leaveOffTabs(*PageControl1, hidden);
    // The menus come last, yet the bar belongs at the top; the next line therefore inserts it at
    // position 0, above the panel that is already in the layout.
    createMenus();
    layout->insertWidget(0, MainMenu1);
    layout->addWidget(PageControl1, 1);
}

// Stands above the tabs and so stays in view on each page: the current employee, the minimum wage
// and the commands of the monthly routine. The number and name boxes are bound to the employee
// data source and follow its current row.
QWidget *TFormETI::createTopPanel()
{
    auto *panel = new QWidget(this);
    auto *rows = new QVBoxLayout(panel);
    auto *row = new QHBoxLayout;
    auto *number = new ui::DBEdit(panel);
    number->SetDataSource(fd().DataSource12);
    number->SetDataField(QStringLiteral("Nommer"));
    number->SetReadOnly(true);
    auto *name = new ui::DBEdit(panel);
    name->SetDataSource(fd().DataSource12);
    name->SetDataField(QStringLiteral("Van & voorletters"));
    name->SetReadOnly(true);
    name->setMinimumWidth(240);
    row->addWidget(number);
    row->addWidget(name, 1);
    row->addWidget(new QLabel(QStringLiteral("Minimum Wage pm     R"), panel));
    // The amount given here is seen by no command: FormCreate replaces it with the stored minimum
    // wage, or with "0" when none is stored.
    Edit10 = edit(panel, "Edit10", QStringLiteral("4067.00"));
    row->addWidget(Edit10);
    rows->addLayout(row);
    auto *commands = new QHBoxLayout;
    Button15 = button(panel, "Button15", QStringLiteral("Disable ETI for workers with no ID"));
    BitBtn2 = button(panel, "BitBtn2", QStringLiteral("Prepare ETI data"));
    BitBtn2->setStyleSheet(QStringLiteral("background-color: lime"));
    BitBtn7 = button(panel, "BitBtn7", QStringLiteral("Process ETI from Mar 2022"));
    BitBtn7->setStyleSheet(QStringLiteral("background-color: yellow"));
    commands->addWidget(Button15);
    commands->addWidget(BitBtn2);
    commands->addWidget(BitBtn7);
    // Serves two purposes during a preparation: first the name of the phase, then the number of
    // the employee being worked on. It is hidden outside showProgress and hideProgress, as is the
    // bar.
    Label3 = new QLabel(QStringLiteral("Progress indicator"), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->hide();
    commands->addWidget(Label3);
    commands->addWidget(ProgressBar1, 1);
    BitBtn1 = button(panel, "BitBtn1", QStringLiteral("Help file"));
    BitBtn4 = button(panel, "BitBtn4", QStringLiteral("Reset"));
    BitBtn4->setToolTip(QStringLiteral("Create new working tables"));
    Button2 = button(panel, "Button2", QStringLiteral("Ignore Working Hrs"));
    for (QPushButton *b : {BitBtn1, BitBtn4, Button2}) {
        commands->addWidget(b);
        b->hide();
    }
    rows->addLayout(commands);
    for (const QString &text : {QStringLiteral("Min Wage = (min tariff per hour x 160) without the cents"),
                                QStringLiteral("Example : Hour Tariff = R25.42 then min wage = (25.42 x 160)  = "
                                               "R4067.00 ")}) {
        QLabel *label = hint(panel, text);
        label->hide();
        hiddenLabels << label;
        rows->addWidget(label);
    }
    // The handlers throw on wrong input or a failed write, and Qt does not support an exception
    // leaving a slot. They are therefore connected through connectGuarded and not with a bare
    // connect; a new button that can throw needs the same.
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormETI::BitBtn1Click);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &TFormETI::BitBtn4Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFormETI::Button2Click);
    ui::connectGuarded(Button15, &QPushButton::clicked, this, &TFormETI::Button15Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormETI::BitBtn2Click);
    ui::connectGuarded(BitBtn7, &QPushButton::clicked, this, &TFormETI::BitBtn7Click);
    return panel;
}

// Holds the instructions and the buttons that unlock the calculations of earlier years. It is the
// page FormShow leaves on view.
QWidget *TFormETI::createProcedurePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(hint(page,
                           QStringLiteral("Verskille verslae kan getrek word sonder om elke keer op PREPARE ETI "
                                          "DATA te kliek, tensy daar intussen GEPOS word hierbo of by WAGE RUN.")));
    // These four work nothing out. Each enables one rule button on the summary page that
    // FormCreate disabled, so a rule of an earlier year takes two deliberate clicks before its
    // question is even asked.
    Button10 = button(page, "Button10", QStringLiteral("PREVIOUS YEAR - Enable  Emergency Covid"));
    Button11 = button(page, "Button11", QStringLiteral("TWO YEARS AGO -Enable Covid Relief ETI"));
    Button12 = button(page, "Button12", QStringLiteral("THREE YEARS AGO - Enable ETI limit R6000"));
    Button13 = button(page, "Button13", QStringLiteral("PREVIOUS YEAR 2021- PROCESS ETI"));
    for (QPushButton *b : {Button10, Button11, Button12, Button13})
        layout->addWidget(b);
    auto *memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "MONTHLY BASED ETI CALCULATION - FOR SARS SUBMISSIONS\n\n"
        "Eenmalig: kontroleer op \"ETI Account Setup\" dat elke verdienste wat vir ETI tel 'n 1 in die ETI kolom het; "
        "merk op \"Employees\" elke maand waarin 'n werker nie kwalifiseer nie om ander redes as ouderdom, "
        "indiensnemingsdatum of inkomste; hou elke werker se indiens- en ontslagdatums volledig.\n"
        "Tydens die betaalloop: vul die ure gewerk (stukwerkure ingesluit) op die betaalstate in.\n"
        "Elke maand: pos al die betaalperiodes van die maand; kliek \"Disable ETI for workers with no ID\"; vul die "
        "minimum loon in (minimum uurtarief x 160 sonder die sente); kliek \"Prepare ETI data\" en dan \"Process ETI "
        "from Mar 2022\"; kontroleer die geel (bereken) teen die groen (gepos) syfers op \"Personal file summary\"; "
        "pos of pas aan op \"ETI Corrections and POST ETI\"; kies op \"Report\" die maand, \"Generate Report\" en "
        "druk of voer uit."));
    layout->addWidget(memo, 1);
    ui::connectGuarded(Button10, &QPushButton::clicked, this, &TFormETI::Button10Click);
    ui::connectGuarded(Button11, &QPushButton::clicked, this, &TFormETI::Button11Click);
    ui::connectGuarded(Button12, &QPushButton::clicked, this, &TFormETI::Button12Click);
    ui::connectGuarded(Button13, &QPushButton::clicked, this, &TFormETI::Button13Click);
    return page;
}

QWidget *TFormETI::createEmployeesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QStringList fields{"Nommer",    "Van & voorletters", "Posbenaming",   "Aktief",
                       "Ouderdom1", "Datum indiens",     "Datum ontslag", "Bklere9"};
    // The twelve flag fields go in as one block, January first, between the personal fields and
    // the last two columns.
    fields << eti::monthFlagFields() << QStringLiteral("Oorpakgrootte") << QStringLiteral("Bklere0");
    auto *employees = grid(page, fd().DataSource12, fields, false);
    const QStringList months = monthItems();
    // Pairs field and heading by index, so both lists need twelve entries in the same order; a
    // shifted list would put a flag under the wrong month.
    for (int i = 0; i < 12; ++i)
        employees->SetColumn(ui::GridColumn(eti::monthFlagFields()[i], months[i]));
    employees->SetColumn(ui::GridColumn(QStringLiteral("Bklere9"), QStringLiteral("1Oct13"), true));
    // Several fields of this table carry names that say nothing of their use here. `Oorpakgrootte`
    // holds the EMonth count, which the January preparation adds to the month number, so its
    // contents must be a whole number there.
    employees->SetColumn(ui::GridColumn(QStringLiteral("Oorpakgrootte"), QStringLiteral("EMonth")));
    employees->SetColumn(ui::GridColumn(QStringLiteral("Bklere0"), QStringLiteral("PartTime")));
    layout->addWidget(employees, 1);
    auto *tools = new QHBoxLayout;
    BitBtn12 = button(page, "BitBtn12", QStringLiteral("RESET"));
    ComboBox3 = new QComboBox(page);
    ComboBox4 = new QComboBox(page);
    for (QComboBox *c : {ComboBox3, ComboBox4}) {
        c->addItems(months);
        // No month is chosen at the start. BitBtn6Click looks for this -1 in the From box, so that
        // a copy cannot run from a month nobody picked.
        c->setCurrentIndex(-1);
    }
    BitBtn6 = button(page, "BitBtn6", QStringLiteral("COPY"));
    Button4 = button(page, "Button4", QStringLiteral("Calc EMonth"));
    // Disabled in line with the hint below: Prepare ETI data takes the earlier months from the
    // employment periods itself. The January preparation still reads the field this command fills.
    Button4->setEnabled(false);
    tools->addWidget(BitBtn12);
    tools->addWidget(ComboBox3);
    tools->addWidget(ComboBox4);
    tools->addWidget(BitBtn6);
    tools->addWidget(Button4);
    Button7 = button(page, "Button7", QStringLiteral("Button7"));
    Button7->hide();
    tools->addWidget(Button7);
    layout->addLayout(tools);
    layout->addWidget(hint(page, QStringLiteral("The selected TO month must follow the selected FROM month.")));
    layout->addWidget(hint(page, QStringLiteral("Not required to run CALC EMonth anymore")));
    layout->addWidget(hint(page, QStringLiteral("Mark true if person is employed on a part time basis. Nie seisoen "
                                                "werkers wat voldag werk nie.")));
    ui::connectGuarded(BitBtn12, &QPushButton::clicked, this, &TFormETI::BitBtn12Click);
    ui::connectGuarded(BitBtn6, &QPushButton::clicked, this, &TFormETI::BitBtn6Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TFormETI::Button4Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TFormETI::Button7Click);
    return page;
}

// Shows the month totals of the whole payroll beside the commands that produce them, and holds the
// buttons of the older rules, which FormCreate disables.
QWidget *TFormETI::createSummaryPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    GridSummary = grid(page, fd().DS_ETIsummary, {"Nommer", "Maand", "BPer", "EPer", "ETI_per", "ETI_m", "Difference"},
                       true);
    // In the table `ETI_per` is the booked ETI and `ETI_m` the calculated one; the headings "ETI"
    // and "ETI_new" are what the clerk sees.
    GridSummary->SetColumn(ui::GridColumn(QStringLiteral("ETI_per"), QStringLiteral("ETI")));
    GridSummary->SetColumn(ui::GridColumn(QStringLiteral("ETI_m"), QStringLiteral("ETI_new")));
    layout->addWidget(GridSummary, 2);
    auto *side = new QFormLayout;
    // The boxes fall in two groups: Edit1, Edit2 and Edit7 are filled by showTotals, Edit8 and
    // Edit9 by Button1Click, so that two separate additions can be compared.
    Edit1 = edit(page, "Edit1", QString(), true);
    Edit2 = edit(page, "Edit2", QString(), true);
    Edit7 = edit(page, "Edit7", QString(), true);
    Edit8 = edit(page, "Edit8", QString(), true);
    Edit9 = edit(page, "Edit9", QString(), true);
    side->addRow(QStringLiteral("Total ETI Pay Period based"), Edit1);
    side->addRow(QStringLiteral("Total ETI Monthly based"), Edit2);
    side->addRow(QStringLiteral("Difference"), Edit7);
    side->addRow(QStringLiteral("Dubbel check"), Edit8);
    side->addRow(QString(), Edit9);
    BitBtn5 = button(page, "BitBtn5", QStringLiteral("Summarize"));
    Button1 = button(page, "Button1", QStringLiteral("CALC2"));
    Button8 = button(page, "Button8", QStringLiteral("ETI Calc R6000 Limit"));
    Button6 = button(page, "Button6", QStringLiteral("ONLY FOR COVID RELIEF  : Process ETI Apr2020-Jul2020"));
    Button9 = button(page, "Button9", QStringLiteral("ONLY FOR COVID RELIEF  : Process ETI Aug2021-Nov2021"));
    BitBtn13 = button(page, "BitBtn13", QStringLiteral("Process ETI "));
    for (QPushButton *b : {BitBtn5, Button1, Button8, Button6, Button9, BitBtn13})
        side->addRow(b);
    side->addRow(hint(page, QStringLiteral("Slegs vir gebruik vir ou ETI berekeninge van vorige jare")));
    // Shared by two commands with different habits: running the current rule replaces its text,
    // while building a month report appends to it.
    Memo3 = new QPlainTextEdit(page);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    side->addRow(Memo3);
    layout->addLayout(side, 1);
    ui::connectGuarded(BitBtn5, &QPushButton::clicked, this, &TFormETI::BitBtn5Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormETI::Button1Click);
    ui::connectGuarded(Button8, &QPushButton::clicked, this, &TFormETI::Button8Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TFormETI::Button6Click);
    ui::connectGuarded(Button9, &QPushButton::clicked, this, &TFormETI::Button9Click);
    ui::connectGuarded(BitBtn13, &QPushButton::clicked, this, &TFormETI::BitBtn13Click);
    return page;
}

// Collects the range of months and employees and the kind of posting. Nothing is checked while the
// clerk types; BitBtn3Click reads the boxes when the posting is confirmed.
QWidget *TFormETI::createPostingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *panel = new QGroupBox(QStringLiteral("ETI Corrections / ETI Update"), page);
    auto *form = new QFormLayout(panel);
    Edit3 = edit(panel, "Edit3", QStringLiteral("0"));
    Edit4 = edit(panel, "Edit4", QStringLiteral("0"));
    Edit5 = edit(panel, "Edit5", QStringLiteral("0"));
    Edit6 = edit(panel, "Edit6", QStringLiteral("0"));
    form->addRow(QStringLiteral("From Month (1-12) :"), Edit3);
    form->addRow(QStringLiteral("To Month (1-12):"), Edit4);
    form->addRow(QStringLiteral("From Employee :"), Edit5);
    form->addRow(QStringLiteral("To Employee :"), Edit6);
    form->addRow(new QLabel(QStringLiteral("Month 1 = Jan ; 2 = Feb etc"), panel));
    auto *action = new QGroupBox(QStringLiteral("Action"), panel);
    auto *actions = new QVBoxLayout(action);
    // Both radio buttons have the same parent, which makes Qt treat them as exclusive.
    // BitBtn3Click can therefore ask RadioButton2 alone: when it is off, the posting is a new
    // month's update.
    RadioButton1 = new QRadioButton(QStringLiteral("New month ETI Update"), action);
    RadioButton2 = new QRadioButton(QStringLiteral("Correction on ETI"), action);
    RadioButton1->setChecked(true);
    actions->addWidget(RadioButton1);
    actions->addWidget(RadioButton2);
    form->addRow(action);
    BitBtn3 = button(panel, "BitBtn3", QStringLiteral("Post or Adjust  ETI  for employees and months selected above"));
    form->addRow(BitBtn3);
    layout->addWidget(panel);
    for (const QString &text :
         {QStringLiteral("VOORDAT U POS  LEES ASB DIE ONDERSTAANDE INSTRUKSIE :"),
          QStringLiteral("Indien u BETAALPERIODE MAANDELIKS is, gebruik dan POST ETI hieronder om die nuwe maand se "
                         "ETI by te werk."),
          QStringLiteral("Indien u BETAALPERIODE nie MAANDELIKS is nie, gebruik ETI CORRECTIONS hierbo om die nuwe "
                         "maand se ETI by te werk.")}) {
        QLabel *label = hint(page, text);
        label->hide();
        hiddenLabels << label;
        layout->addWidget(label);
    }
    Panel6 = new QWidget(page);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *month = new QHBoxLayout(Panel6);
    month->addWidget(new QLabel(QStringLiteral("Select Month"), Panel6));
    ComboBox2 = new QComboBox(Panel6);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The items are plain numbers and are read back with toInt, so the text and not the index is
    // the month.
    for (int m = 1; m <= 12; ++m)
        ComboBox2->addItem(QString::number(m));
    ComboBox2->setCurrentIndex(-1);
    month->addWidget(ComboBox2);
    BitBtn14 = button(Panel6, "BitBtn14", QStringLiteral("Post ETI"));
    month->addWidget(BitBtn14);
    layout->addWidget(Panel6);
    Panel6->hide();
    layout->addStretch(1);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TFormETI::BitBtn3Click);
    ui::connectGuarded(BitBtn14, &QPushButton::clicked, this, &TFormETI::BitBtn14Click);
    return page;
}

// The report is made in two steps: one command fills the report table for the chosen month, and
// the print, CSV and query commands then work from that table.
QWidget *TFormETI::createReportPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(hint(
        page, QStringLiteral("After POST or Corrections, you must select the month + click on GENERATE REPORT. ")));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Gererate report for month number :"), page));
    ComboBox1 = new QComboBox(page);
    for (int m = 1; m <= 12; ++m)
        ComboBox1->addItem(QString::number(m));
    // Left without a choice so that no month is reported by accident. Button3Click passes on 0 in
    // that case, and BitBtn8Click refuses to print.
    ComboBox1->setCurrentIndex(-1);
    row->addWidget(ComboBox1);
    row->addWidget(new QLabel(QStringLiteral("Month 1 = Jan ; 2 = Feb etc"), page));
    BitBtn8 = button(page, "BitBtn8", QStringLiteral("PRINT REPORT"));
    row->addWidget(BitBtn8);
    BitBtn9 = button(page, "BitBtn9", QStringLiteral("GENERATE REPORT"));
    row->addWidget(BitBtn9);
    BitBtn9->hide();
    // Its enabled state tells whether the month rows are fit to report: off at the start, on after
    // a preparation or a posting, and off again once the current rule has been run.
    Button3 = button(page, "Button3", QStringLiteral("Generate Report"));
    Button3->setToolTip(QStringLiteral("Prepared but did not post or have any corrections"));
    Button5 = button(page, "Button5", QStringLiteral("Export to CSV"));
    Button14 = button(page, "Button14", QStringLiteral("ETI Query Report"));
    for (QPushButton *b : {Button3, Button5, Button14})
        row->addWidget(b);
    ProgressBar2 = new QProgressBar(page);
    ProgressBar2->hide();
    row->addWidget(ProgressBar2);
    layout->addLayout(row);
    GridReport = grid(page, fd().DS_EtiRep1,
                      {"No", "Name", "IDNumber", "StartDate", "BirthDate", "Month", "Gross", "ETI", "HrsWorked",
                       "FullHours", "Taxnumber"},
                      true);
    layout->addWidget(GridReport, 1);
    ui::connectGuarded(BitBtn8, &QPushButton::clicked, this, &TFormETI::BitBtn8Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TFormETI::Button3Click);
    ui::connectGuarded(BitBtn9, &QPushButton::clicked, this, &TFormETI::BitBtn9Click);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TFormETI::Button5Click);
    ui::connectGuarded(Button14, &QPushButton::clicked, this, &TFormETI::Button14Click);
    return page;
}

// Both grids are read-only: this page shows the month rows from the side of the pay sheets, while
// edits are made on the personal page.
QWidget *TFormETI::createPaysheetPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(grid(page, fd().DataSource16, {"Nommer", "Naam", "Betaal"}, true), 1);
    layout->addWidget(grid(page, fd().DS_ETI,
                           {"Month", "Minimum", "StartPer", "EndPer", "PerEndDate", "StartDate", "Gross", "Gross_m",
                            "ETI", "DisQ", "MNo", "Hrs", "FullHrs", "ETI_m", "Difference"},
                           true),
                      3);
    return page;
}

// The tutorials are pages the installation names in "Kovaldi.ini"
// [Addresses]; the program holds no address of its own.
static const std::array<std::pair<const char *, const char *>, 4> &tutorialLinks()
{
    // The position in this array is the tutorial number less 1: SpeedButton3 is entry 2,
    // "EtiProcedureTutorial". Keys and captions must be moved together, and a new entry also needs
    // the array size raised.
    static const std::array<std::pair<const char *, const char *>, 4> links{{
        {"EtiSetupTutorial", "Aanvanklike ETI opstelling"},
        {"EtiPayRunTutorial", "ETI tydens die betaalloop"},
        {"EtiProcedureTutorial", "ETI prosedure"},
        {"EtiCorrectionsTutorial", "ETI korreksies"},
    }};
    return links;
}

QWidget *TFormETI::createTutorialPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (int i = 0; i < int(tutorialLinks().size()); ++i) {
        auto *link = button(page, "SpeedButton", QString::fromUtf8(tutorialLinks()[i].second));
        // Replaces the common name given above by one with the number, counted from 1, so that the
        // buttons can be told apart.
        link->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        SpeedButtons << link;
        layout->addWidget(link, 0, Qt::AlignLeft);
        // `i` is captured by value, since the loop variable is gone by the time of the click. The
        // handler takes the number from 1, so the first button calls it with 1.
        ui::connectGuarded(link, &QPushButton::clicked, this, [this, i] { SpeedButtonClick(i + 1); });
    }
    layout->addStretch(1);
    return page;
}

QWidget *TFormETI::createNoticePage()
{
    auto *page = new QWidget;
    auto *memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "PART TIME ETI NOTICE\n\n"
        "Merk \"PartTime\" op die bladsy \"Employees\" vir 'n werker wat deeltyds in diens is. Vir so 'n werker "
        "word die maand se loon na 'n voltydse loon vir 160 uur opgewerk om die ETI band te bepaal, en die ETI "
        "word dan in verhouding tot die ure gewerk teruggeskaal. Seisoenwerkers wat voldag werk is nie deeltyds nie.\n"
        "Vul elke betaalperiode die ure gewerk (stukwerkure ingesluit) op die betaalstaat in: 'n maand met minder "
        "as 160 uur word as 'n maand met minder ure behandel.\n\n"
        "COVID19 RELIEF NOTICE\n\n"
        "Die Covid19 verligting geld slegs vir die maande April 2020 tot Julie 2020 en Augustus 2021 tot "
        "November 2021. Gebruik die knoppies op die bladsy \"Procedure / Prosedure vir die Covid19 Periode\" "
        "slegs vir die berekeninge van daardie vorige jare."));
    (new QVBoxLayout(page))->addWidget(memo);
    return page;
}

void TFormETI::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    QMenu *prepareMenu = MainMenu1->addMenu(QStringLiteral("Prepare ETI"));
    for (const char *month : {"January", "February", "March", "April", "June", "July", "August", "September", "October",
                              "November", "December"}) {
        QAction *item = prepareMenu->addAction(QString::fromLatin1(month));
        // Relies on January1 being null before the loop: the first action made, January, is kept,
        // and the later ones leave the pointer alone. It is the action connected below.
        if (!January1)
            January1 = item;
    }
    for (const char *title : {"Process ETI", "Update ETI", "Reports"})
        MainMenu1->addMenu(QString::fromLatin1(title));
    for (QAction *menu : MainMenu1->actions())
        menu->setVisible(false);
    MainMenu1->hide();
    // A plain connect is used for the action, so the guard that the buttons get from
    // connectGuarded is written out here.
    connect(January1, &QAction::triggered, this, [this] { ui::guarded(this, [this] { January1Click(); }); });

    PopupMenu1 = new QMenu(this);
    // Caption and handler stand side by side, so a new start-date command needs one more row and
    // no further wiring.
    const std::pair<const char *, void (TFormETI::*)()> commands[] = {
        {"Make Start Date the First Employment Date", &TFormETI::MakeStartDatetheFirstEMploymentDate1Click},
        {"Make Start Date the Last Employment Date", &TFormETI::MakeStartDatetheLastEmploymentDate1Click},
        {"Make Start Date the First Employment Date after 1 Oct 2013",
         &TFormETI::MakeStartDatetheFirstEmploymentDateafter1Oct20131Click},
    };
    for (const auto &[caption, handler] : commands) {
        QAction *item = PopupMenu1->addAction(QString::fromLatin1(caption));
        // The handler is copied into `h` because a name from a structured binding cannot be
        // captured directly in C++17, and because the array is local and gone when the menu is
        // used.
        connect(item, &QAction::triggered, this,
                [this, h = handler] { ui::guarded(this, [this, h] { (this->*h)(); }); });
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(QStringLiteral("EnableReport"));
    PopupMenu2->addAction(QStringLiteral("DisableReport"));
}

// Sets the starting state of controls that already exist, so it must run after createControls.
void TFormETI::FormCreate()
{
    leaveOffTabs(*PageControl1, TabSheetNotice);
    // A missing entry gives "0". The text goes into the box unchecked; runRule tests it when the
    // current rule needs an amount.
    Edit10->setText(ini::IniFile(etiIni()).ReadString(kEtiSection, kMinWage, QStringLiteral("0")));
    // Nothing has been prepared in this session yet, so there is nothing a report should be built
    // from.
    Button3->setEnabled(false);
    // The rules of earlier years start locked at each opening of the form; the buttons on the
    // procedure page unlock them one at a time.
    for (QPushButton *rule : {Button8, Button6, Button9, BitBtn13})
        rule->setEnabled(false);
}

void TFormETI::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. They and any later showing of the same form must not repeat the start-up work.
    if (!event->spontaneous() && !m_shown) {
        // Set before FormShow runs, so that a message box opened in it, or an exception out of it,
        // does not lead to a second run.
        m_shown = true;
        ui::guarded(this, [this] { FormShow(); });
    }
}

// The start-up work that reads settings and writes to tables waits until the form is on screen, so
// that a message about a wrong setting appears over a visible window.
void TFormETI::FormShow()
{
    AccountETI = eti::accountEtiFlags(fd());
    PageControl1->setCurrentWidget(TabSheetPeriods);
    // Throws on a wrong setting in RESET.INI. The steps below are then skipped: the employment
    // dates are not brought up to date and the form stays on the pay-period page.
    readQuantityHours();
    eti::syncEmploymentDates(fd());
    // Follows the update of the employment dates, after which the cursors have fetched their rows
    // again, so the clerk starts at the first employee.
    fd().Table12->First();
    PageControl1->setCurrentWidget(TabSheetProcedure);
}

void TFormETI::readQuantityHours()
{
    // Read into a local first: when the setting is wrong the exception leaves before either member
    // is changed, so the two never come from different readings.
    const data::QuantityHours hours = quantitySetting();
    Deeltal = hours.perUnit;
    PeriodHours = hours.perPeriod;
}

// Stores what is still pending. The account edits come first because they can throw, and then the
// minimum wage is not written either.
void TFormETI::FormClose()
{
    storeAccountEdits();
    // Stored as typed, without a check, so the next session shows the same text again.
    ini::IniFile(etiIni()).WriteString(kEtiSection, kMinWage, Edit10->text());
}

void TFormETI::done(int result)
{
    // Must come before the tables are released below, as it may still have to post an account row.
    ui::guarded(this, [this] { FormClose(); });
    // Undoes the constructor in reverse: first the tables it opened, then the link it took off the
    // employee table.
    m_tables.reset();
    m_everyEmployee.reset();
    ui::Form::done(result);
}

// Must be paired with hideProgress on each way out, the exception included; the preparations do
// this with a catch that rethrows.
void TFormETI::showProgress(const QString &phase, int maximum)
{
    // A range of 0 to 0, as for a payroll without employees, makes Qt draw a busy bar instead of a
    // percentage.
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Label3->setText(phase);
    Label3->show();
    // The work that follows runs on the same thread as the window, so without this the label and
    // bar would not be painted before it starts.
    QApplication::processEvents();
}

void TFormETI::hideProgress()
{
    ProgressBar1->hide();
    Label3->clear();
    Label3->hide();
    QApplication::processEvents();
}

// Takes units, not rand, and leaves the two decimals to totalText.
void TFormETI::showTotals(qint64 booked, qint64 calculated)
{
    Edit1->setText(eti::totalText(booked));
    Edit2->setText(eti::totalText(calculated));
    // Booked less calculated: with 1500 units booked and 1200 calculated the box shows the text of
    // 300. A negative difference means that more was calculated than has been booked.
    Edit7->setText(eti::totalText(booked - calculated));
}

void TFormETI::BitBtn2Click()
{
    prepare();
}

// Prepare ETI data; false when the clerk declined (nothing changed).
bool TFormETI::prepare()
{
    // Comes before the first question because the preparation adds up pay by the stored flags; an
    // entry still pending in the grid would not count. A wrong flag stops the command here.
    storeAccountEdits();
    if (!confirmed(QStringLiteral("Prepare ETI data from Period based to Monthly based?")))
        return false;
    // Read again at each preparation, since RESET.INI may have changed while the form was open. A
    // wrong setting throws before any row is touched.
    readQuantityHours();
    if (!confirmed(QStringLiteral("Create new working tables?")))
        return false;
    PageControl1->setCurrentWidget(TabSheetAccounts);
    // The bar's maximum is the number of employees, which matches the count the callback below
    // receives.
    showProgress(QStringLiteral("Lookup Gross and ETI amounts"), fd().Table12->RecordCount());
    try {
        // The callback is told of an employee before his work is done, so an error that ends the
        // run leaves his number as the last one shown.
        eti::prepareEtiData(fd(), {Deeltal, PeriodHours}, [this](int done, int employee) {
            ProgressBar1->setValue(done);
            Label3->setText(QString::number(employee));
            // Lets the window repaint at counts of 0, 50, 100 and so on; doing it for each
            // employee would slow a large payroll for no visible gain.
            if (done % 50 == 0)
                QApplication::processEvents();
        });
    } catch (...) {
        // Takes the bar away and passes the error on. The preparation writes in one transaction,
        // so the work tables are then as they were before.
        hideProgress();
        throw;
    }
    hideProgress();
    PageControl1->setCurrentWidget(TabSheetPersonal);
    // The summary adds up the month rows, so it has to follow the preparation that has just
    // rewritten them.
    const eti::SummaryTotals totals = eti::summarizeEti(fd());
    showTotals(totals.bookedTotal(), totals.calculatedTotal());
    // Reached after a completed preparation alone: a refusal has returned and an error has thrown
    // before this point.
    Button3->setEnabled(true);
    return true;
}

// The reset alone rebuilds the work tables as Prepare ETI data does: the
// rows are never left without their figures.
void TFormETI::BitBtn4Click()
{
    prepare();
}

void TFormETI::Button7Click()
{
    if (!confirmed(QStringLiteral("Preparing tables for ETI Calculation?")))
        return;
    // The returned employees are those whose rows do not follow the calendar; the others have been
    // prepared, so the messages do not mean that the whole command failed.
    showMismatched(eti::prepareInPlace(fd()));
}

void TFormETI::BitBtn1Click()
{
    const QString help = QDir(data::ProgramFolder).filePath(QStringLiteral("ETIMonthBased.pdf"));
    if (!os::OpenWithDesktop(help))
        ui::MessageDlg(QStringLiteral("The help file %1 cannot be opened.").arg(help), ui::mtInformation, ui::mbOK);
}

// `tutorial` counts from 1 and must lie within the array, as it is used as an index without a
// test.
void TFormETI::SpeedButtonClick(int tutorial)
{
    const char *key = tutorialLinks()[tutorial - 1].first;
    // A missing key gives an empty text, and trimming makes an entry of blanks the same, so both
    // are handled as not set up.
    const QString address = ini::IniFile(data::programSettingsPath())
                                .ReadString(QStringLiteral("Addresses"), QString::fromLatin1(key), QString())
                                .trimmed();
    // The test for an empty address comes first, so the desktop is never asked to open nothing.
    // One message covers both cases.
    if (address.isEmpty() || !os::OpenWithDesktop(address))
        ui::MessageDlg(QStringLiteral("No tutorial address is set up as [Addresses] %1 in %2, or it cannot be opened.")
                           .arg(QString::fromLatin1(key), data::programSettingsPath()),
                       ui::mtInformation, ui::mbOK);
}

// `choice` is an eti::StartChoice carried as an int. The cast back is not checked, so callers must
// pass a value of that enumeration, as the three handlers below do.
void TFormETI::setStartDates(const QString &question, int choice)
{
    if (confirmed(question))
        eti::setPeriodStartDates(fd(), eti::StartChoice(choice));
}

void TFormETI::MakeStartDatetheFirstEMploymentDate1Click()
{
    setStartDates(QStringLiteral("Set Start date to the very first employment date?"), int(eti::StartChoice::First));
}

void TFormETI::MakeStartDatetheLastEmploymentDate1Click()
{
    setStartDates(QStringLiteral("Set Start date to the start date of the last employment period?"),
                  int(eti::StartChoice::Last));
}

void TFormETI::MakeStartDatetheFirstEmploymentDateafter1Oct20131Click()
{
    setStartDates(QStringLiteral("If exist, set the Start date to the first employment date after 1 Oct 2013?"),
                  int(eti::StartChoice::FirstAfterStart));
}

// Works on the rows as they stand where prepare() builds them anew. It writes no summary, so the
// total boxes keep their figures, and it does not enable Button3.
void TFormETI::January1Click()
{
    storeAccountEdits();
    if (!confirmed(QStringLiteral("Get ETI data for JANUARY form Periode based to Monthly based?")))
        return;
    readQuantityHours();
    if (!confirmed(QStringLiteral("Preparing tables for ETI Calculation?")))
        return;
    PageControl1->setCurrentWidget(TabSheetAccounts);
    showProgress(QStringLiteral("Lookup Gross and ETI amounts"), fd().Table12->RecordCount());
    QList<int> mismatched;
    try {
        // This preparation reports no progress, so the bar stays at 0 until it ends. It throws
        // before changing any row when an employee's EMonth is no whole number.
        mismatched = eti::prepareJanuary(fd(), {Deeltal, PeriodHours});
    } catch (...) {
        hideProgress();
        throw;
    }
    hideProgress();
    PageControl1->setCurrentWidget(TabSheetPersonal);
    // Shown after the bar has gone and before the closing message, so the clerk learns whose rows
    // were left out while the result is on screen.
    showMismatched(mismatched);
    ui::MessageDlg(QStringLiteral("Preparation completed"), ui::mtInformation, ui::mbOK);
}

// Tells whether the employment periods can be relied on for counting ETI months. A clean first
// check returns true at once; otherwise the validation is run one time and the second check
// decides.
bool TFormETI::checkEmploymentPeriods()
{
    EmploymentDataError = false;
    employees::ServiceDateCheck check = employees::checkServiceDates(fd());
    if (!check.fault.isEmpty() || !check.removable.isEmpty()) {
        employees::validateServiceDates(fd());
        // The first result no longer holds after the validation, so the periods are checked
        // afresh.
        check = employees::checkServiceDates(fd());
    }
    // Faults and removable periods both stop the rule: either would falsify the month count. The
    // outcome is also kept in the member.
    EmploymentDataError = !check.fault.isEmpty() || !check.removable.isEmpty();
    return !EmploymentDataError;
}

// Common path of the five rule buttons. All checks come before applyEtiRule, so a refusal, a wrong
// amount or a gap in the employment periods leaves the month rows untouched. `currentRule` and
// `rule` are separate arguments, and callers must keep them in agreement.
void TFormETI::runRule(int rule, const QString &question, bool currentRule)
{
    if (!confirmed(question))
        return;
    // Stays empty for the rules of earlier years, and applyEtiRule then makes no minimum-wage
    // test. An empty value is not the same as a wage of 0.
    std::optional<qint64> minimumWage;
    if (currentRule) {
        // Taken from the box and not from the file, so an amount just typed counts at once,
        // although it is stored only when the form closes.
        minimumWage = eti::readMinimumWage(Edit10->text());
        if (!minimumWage)
            throw rtl::ConversionError(
                QStringLiteral("The minimum wage \"%1\" (Minimum Wage pm, [ETI] MinWage) is not an amount such as "
                               "4067.00.")
                    .arg(Edit10->text()));
        if (!checkEmploymentPeriods())
            return;
        const QList<int> unrecorded = eti::paidWithoutServiceRecords(fd());
        // An employee with pay but no employment period has no start from which to count his
        // months. The whole run stops, because leaving him out quietly would give a claim that
        // looks complete.
        if (!unrecorded.isEmpty()) {
            QStringList numbers;
            // Names at most 20 employees to keep the message readable: with 23 it lists 20 numbers
            // and ends in " ...", while with 20 or fewer it lists them all without the dots.
            for (int number : unrecorded.mid(0, 20))
                numbers << QString::number(number);
            throw KovaldiError(QStringLiteral("These employees were paid but have no service records (employment "
                                              "periods), so their ETI months cannot be counted: %1%2. Nothing was "
                                              "worked out.")
                                   .arg(numbers.join(QStringLiteral(", ")),
                                        unrecorded.size() > 20 ? QStringLiteral(" ...") : QString()));
        }
    }
    // This affects the page shown during the work and nothing else; the calculation itself goes by
    // `rule`.
    const bool relief = rule == int(eti::Rule::ReliefApr2020) || rule == int(eti::Rule::ReliefAug2021);
    PageControl1->setCurrentWidget(relief ? TabSheetPersonal : TabSheetAccounts);
    const QStringList lines = eti::applyEtiRule(fd(), eti::Rule(rule), minimumWage);
    PageControl1->setCurrentWidget(TabSheetPersonal);
    fd().Table12->First();
    if (currentRule) {
        // Replaces the text of an earlier run, so the memo names just the employees who were under
        // the minimum wage this time. No such employee leaves it empty.
        Memo3->setPlainText(lines.join(QLatin1Char('\n')));
        // The calculated figures now differ from the booked ones until they are posted.
        // BitBtn3Click or a new preparation enables the report again.
        Button3->setEnabled(false);
    }
    // Empty when some month has ETI, and under the relief rules, so these end with a plain "Done".
    // Otherwise the clerk is told why the result is nil.
    const QString why = eti::whyNoEti(fd(), eti::Rule(rule), minimumWage);
    ui::MessageDlg(why.isEmpty() ? QStringLiteral("Done")
                                 : QStringLiteral("Done. No month of any employee has ETI: ") + why,
                   ui::mtInformation, ui::mbOK);
}

// The one button that passes true, and with it the minimum wage, the check of the employment
// periods and the list in the memo. The other four rules run without these and leave Memo3 and
// Button3 alone.
void TFormETI::BitBtn7Click()
{
    runRule(int(eti::Rule::Current), QStringLiteral("Determine ETI values ?"), true);
}
void TFormETI::BitBtn13Click()
{
    runRule(int(eti::Rule::From2019), QStringLiteral("Determine ETI values ?"), false);
}
void TFormETI::Button8Click()
{
    runRule(int(eti::Rule::Limit6000), QStringLiteral("Determine prior 2020 ETI values ?"), false);
}
void TFormETI::Button6Click()
{
    runRule(int(eti::Rule::ReliefApr2020), QStringLiteral("Determine ETI values for April to Jul 2020?"), false);
}
void TFormETI::Button9Click()
{
    runRule(int(eti::Rule::ReliefAug2021), QStringLiteral("Determine ETI values for August 2021 up to Oct 2021?"),
            false);
}
// The unlocking lasts as long as this form exists; FormCreate locks the button again when the form
// is next made.
void TFormETI::Button10Click()
{
    Button9->setEnabled(true);
}
void TFormETI::Button11Click()
{
    Button6->setEnabled(true);
}
void TFormETI::Button12Click()
{
    Button8->setEnabled(true);
}
void TFormETI::Button13Click()
{
    BitBtn13->setEnabled(true);
}

void TFormETI::BitBtn5Click()
{
    if (!confirmed(QStringLiteral("Summarize all employees?")))
        return;
    // Writes the twelve month rows as well as returning their totals, unlike the CALC2 command,
    // which only reads.
    const eti::SummaryTotals totals = eti::summarizeEti(fd());
    showTotals(totals.bookedTotal(), totals.calculatedTotal());
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

// Adds up the month rows without writing and puts the totals beside those of the summary. A
// difference between the two pairs shows that the rows have changed since the total boxes were
// filled.
void TFormETI::Button1Click()
{
    const eti::SummaryTotals totals = eti::monthTotals(fd());
    Edit8->setText(eti::totalText(totals.bookedTotal()));
    Edit9->setText(eti::totalText(totals.calculatedTotal()));
}

// Empties the flags of all employees for all twelve months. Since a true flag means that the month
// does not qualify, empty is the state in which everybody may qualify.
void TFormETI::BitBtn12Click()
{
    if (confirmed(QStringLiteral("Set all employees for all months to be qualified for ETI - should be done only once "
                                 "initially?")))
        eti::clearMonthFlags(fd());
}

void TFormETI::BitBtn6Click()
{
    // Without a From month the command ends quietly, after the question has been answered.
    if (!confirmed(QStringLiteral("Copy the setup to the following month?")) || ComboBox3->currentIndex() < 0)
        return;
    // The indexes count from 0 and the months from 1: March to April is passed as 3 and 4, and
    // December to January as 12 and 1. An empty To box gives 0, which is no month.
    if (!eti::copyMonthFlags(fd(), ComboBox3->currentIndex() + 1, ComboBox4->currentIndex() + 1))
        ui::MessageDlg(QStringLiteral("Not a following month"), ui::mtInformation, ui::mbOK);
}

void TFormETI::Button4Click()
{
    // Asked as a warning and so not through confirmed(): a Yes overwrites the EMonth of each
    // employee, also one typed by hand.
    if (ui::MessageDlg(QStringLiteral("Calculate EMonth - Number of ETI claims in previous pay periods"), ui::mtWarning,
                       ui::mbYesNo)
        == ui::mrYes)
        eti::calcEarlierMonths(fd());
}

void TFormETI::Button2Click()
{
    if (!confirmed(QStringLiteral("Ignore the hrs worked  ?")))
        return;
    PageControl1->setCurrentWidget(TabSheetAccounts);
    eti::ignoreEarlyWorkingHours(fd());
    PageControl1->setCurrentWidget(TabSheetPersonal);
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void TFormETI::Button15Click()
{
    PageControl1->setCurrentWidget(TabSheetEmployees);
    // Runs without a question and sets all twelve flags of the employees concerned, so the page is
    // switched first to let the clerk see the result.
    eti::disableEmployeesWithoutId(fd());
    fd().Table12->First();
}

// Serves the employee boxes as well as the month boxes, so it tests for a whole number and for no
// range. " 7 " gives 7, while an empty box or "3.5" throws with the label of the box.
int TFormETI::monthBox(QLineEdit *box, const QString &label) const
{
    int value = 0;
    if (!rtl::TryStrToInt(box->text().trimmed(), value))
        throw rtl::ConversionError(QStringLiteral("\"%1\" %2 is not a whole number.").arg(label, box->text()));
    return value;
}

// Gathers what a posting needs to know of the payroll, the user and the clock, so that the posting
// itself does not have to ask the main window. Made anew for each posting, which gives each its
// own time.
eti::PostingContext TFormETI::postingContext() const
{
    eti::PostingContext context;
    context.payrollFolder = data::payrollFolder();
    context.payrollName = data::mainWindow().Stelsel();
    context.user = data::mainWindow().Gebruiker();
    context.today = QDate::currentDate();
    context.stamp = QDateTime::currentDateTime();
    return context;
}

void TFormETI::BitBtn3Click()
{
    // The second question is asked only after a Yes to the first, and either refusal ends the
    // command before a box is read.
    if (!confirmed(QStringLiteral("Adjust ETI to the new calculated or edited ETI values for the selected months and "
                                  "selected employees?"))
        || !confirmed(QStringLiteral("Final Warning - ETI values will be adjusted according to selection. Are you "
                                     "sure?")))
        return;
    eti::PostingChoice choice;
    // The four boxes are read before anything is posted, so one wrong entry stops the command with
    // nothing changed.
    choice.fromMonth = monthBox(Edit3, QStringLiteral("From Month (1-12) :"));
    choice.toMonth = monthBox(Edit4, QStringLiteral("To Month (1-12):"));
    choice.fromEmployee = monthBox(Edit5, QStringLiteral("From Employee :"));
    choice.toEmployee = monthBox(Edit6, QStringLiteral("To Employee :"));
    choice.correction = RadioButton2->isChecked();
    const eti::PostingResult result = eti::postEtiDifferences(fd(), choice, postingContext());
    // Posting changes the booked ETI, so the totals are taken again from the month rows. This
    // reading does not write the summary.
    const eti::SummaryTotals totals = eti::monthTotals(fd());
    showTotals(totals.bookedTotal(), totals.calculatedTotal());
    fd().Table12->First();
    // The booked and calculated figures have been brought together for the selection, so the
    // report that the rule run had disabled is opened again.
    Button3->setEnabled(true);
    // At this point the ETI has been posted, so a trouble with the file is a warning and no
    // failure. The file comes first because the second message says it was written, which holds
    // only when there was no file error.
    if (!result.fileError.isEmpty())
        ui::MessageDlg(QStringLiteral("The ETI was posted, but its differences file %1 could not be written: %2.")
                           .arg(result.filePath, result.fileError),
                       ui::mtWarning, ui::mbOK);
    else if (!result.counterError.isEmpty())
        ui::MessageDlg(QStringLiteral("The ETI was posted and written to %1, but the next file number could not be "
                                      "saved: %2. The next posting takes the next free number.")
                           .arg(result.filePath, result.counterError),
                       ui::mtWarning, ui::mbOK);
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void TFormETI::BitBtn14Click()
{
    if (!confirmed(QStringLiteral("Post ETI values for the SELECTED MONTH?")))
        return;
    // No choice is passed on as 0, which no item of the list can give.
    const int month = ComboBox2->currentIndex() < 0 ? 0 : ComboBox2->currentText().toInt();
    eti::postMonthEti(fd(), month, postingContext());
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void TFormETI::BitBtn9Click()
{
    // Clears the memo first because Button3Click appends its lines and would otherwise add them to
    // those of earlier runs.
    Memo3->clear();
    // A refused question ends the command here, so that no report is made from rows the clerk
    // chose not to renew.
    if (!prepare())
        return;
    Button3Click();
    PageControl1->setCurrentWidget(TabSheet11);
}

void TFormETI::Button3Click()
{
    const int month = ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentText().toInt();
    // The lines are added to what the memo holds, so the results of several months can be read
    // below one another. The report function is called once, before the first line is taken.
    for (const QString &line : eti::buildMonthReport(fd(), month))
        Memo3->appendPlainText(line);
}

void TFormETI::BitBtn8Click()
{
    // Tested before the text is converted: with nothing chosen the text is empty, toInt would give
    // 0, and the report would get a title for a month that does not exist.
    if (ComboBox1->currentIndex() < 0)
        throw rtl::ConversionError(QStringLiteral("Choose the month of the report under \"Gererate report for month "
                                                  "number :\" first."));
    const int month = ComboBox1->currentText().toInt();
    // The chosen month reaches the layout through the title alone, and nothing is built here. The
    // clerk has to generate the report for that month first. The pointer keeps the layout alive
    // until ShowPreview returns.
    const std::unique_ptr<report::Report> layout = eti::monthReportLayout(fd(), eti::reportTitle(fd(), month));
    report::ShowPreview(*layout, this);
}

void TFormETI::Button5Click()
{
    ui::ShowMessage(QStringLiteral("Data will be exported to file ETICSV.csv"));
    const QString path = eti::writeReportCsv(fd(), data::payrollFolder());
    try {
        // The file has been written by now, so a computer without a program for it is no failure:
        // that one exception is swallowed and the closing message still comes. Other exceptions
        // pass on.
        excel::ShowWorkbook(path);
    } catch (const excel::NoWorkbookProgram &) {
        // The message below names the file for a program of the clerk's choice.
    }
    ui::ShowMessage(QStringLiteral("Filename: ETISCV.csv"));
}

void TFormETI::Button14Click()
{
    // An empty report table ends the command before the workbook is made, so an earlier export in
    // the payroll folder is not replaced by an empty one.
    if (fd().Table_etirep1->RecordCount() == 0) {
        ui::ShowMessage(QStringLiteral("No information in the table to export"));
        return;
    }
    ProgressBar2->show();
    const QString path = QDir(data::payrollFolder()).filePath(QStringLiteral("ETI DATA QUERY SHEET.xlsx"));
    try {
        // The name is the same each time, so an export takes the place of the one before it. When
        // it cannot be saved, the bar is hidden and the error passes on.
        eti::queryWorkbook(fd())->save(path);
    } catch (...) {
        ProgressBar2->hide();
        throw;
    }
    ProgressBar2->hide();
    // Opened after the save has succeeded and the bar is hidden, so the clerk never sees a
    // half-written workbook.
    excel::ShowWorkbook(path);
    ui::ShowMessage(QStringLiteral("Export Complete"));
}

}  // namespace kv::returns
