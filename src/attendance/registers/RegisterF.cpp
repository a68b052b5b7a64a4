/*
 * Shows and edits the attendance register on five tabs and starts the commands that fill it and
 * carry its totals to the pay sheets. The form owns three tables (week template, period set-up and
 * day rows) and shares the period and pay-sheet tables with the data module, which must exist
 * before the form does. The controls are built first, over closed tables; FormCreate then links
 * and opens them. Work flows from the week template to the period set-up, from there to each pay
 * sheet's day rows, and from those to the pay sheets. Commands ask for confirmation and settle
 * pending edits before handing the tables to the functions that do the work.
 */
#include "attendance/registers/RegisterF.h"

#include "attendance/registers/RegisterRules.h"
#include "attendance/registers/RegisterWork.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace kv::attendance::registers {

namespace {

using ui::GridColumn;

// A column of a field: its title (empty: the field name) and width (0: the
// grid's default).
struct Column {
    // Plain pointers, so the texts must outlive the list; the string literals used in this file
    // do. {"Naam", "", 143} keeps the field name as title at width 143, and {"Datum"} takes both
    // defaults.
    const char *field;
    const char *title = "";
    int width = 0;
};

// Turns the short literal lists of the pages into grid columns, in the order given. The texts are
// converted from UTF-8 into strings of their own, so the result no longer depends on the list.
QList<GridColumn> columns(std::initializer_list<Column> list)
{
    QList<GridColumn> result;
    for (const Column &c : list) {
        GridColumn column(QString::fromUtf8(c.field), QString::fromUtf8(c.title));
        column.width = c.width;
        result.append(column);
    }
    return result;
}

// The source may still stand over a closed table: the pages are built before FormCreate opens the
// form's tables. The parent owns the grid, as it does the widgets made by the helpers below.
ui::DBGrid *grid(const QString &name, store::DataSource *source, const QList<GridColumn> &list, QWidget *parent)
{
    auto *g = new ui::DBGrid(parent);
    g->setObjectName(name);
    g->SetColumns(list);
    g->SetDataSource(source);
    return g;
}

// A grid of the pay sheets: whole rows selected, nothing typed.
ui::DBGrid *sheetGrid(const QString &name, const QList<GridColumn> &list, QWidget *parent)
{
    // DataSource16 is also the master source of InleesTable, so selecting a row in this grid
    // changes which day rows the grid beside it shows.
    ui::DBGrid *g = grid(name, data::Formdata->DataSource16, list, parent);
    g->SetReadOnly(true);
    g->SetRowSelect(true);
    return g;
}

ui::DBNavigator *navigator(store::DataSource *source, ui::NavigateButtons buttons, QWidget *parent)
{
    auto *nav = new ui::DBNavigator(parent);
    nav->SetDataSource(source);
    nav->SetVisibleButtons(buttons);
    return nav;
}

QToolButton *toolButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    return button;
}

QPushButton *pushButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Wraps its text because the notes on the pages run to several sentences, which would otherwise
// force the window wide.
QLabel *label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QWidget *page(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// Only Yes goes on: No and the close box end the command unchanged.
bool confirmed(const QString &question)
{
    return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

// Put in front of the same question when a command that wipes figures asks a second time.
const QString kLastWarning = QStringLiteral("LAASTE WAARSKUWING. ");

// Lays out a page: its grids side by side, a row of controls under them
// and the notes below.
void layOutPage(QWidget *page, std::initializer_list<QWidget *> grids, std::initializer_list<QWidget *> row,
                std::initializer_list<QWidget *> notes)
{
    // Giving the layout the page as parent installs it there, and widgets added to it become the
    // page's children. Grids, controls and notes appear in the order of their lists.
    auto *layout = new QVBoxLayout(page);
    auto *side = new QHBoxLayout;
    for (QWidget *grid : grids)
        side->addWidget(grid);
    layout->addLayout(side);
    auto *controls = new QHBoxLayout;
    for (QWidget *control : row)
        controls->addWidget(control);
    // Takes up the spare width, so the controls stay together on the left.
    controls->addStretch();
    layout->addLayout(controls);
    for (QWidget *note : notes)
        layout->addWidget(note);
}

}  // namespace

// The data sources come before createControls because the grids and navigators are given them
// there, and FormCreate comes after it because it fills the controls. An empty help folder stands
// for the program's own folder.
TRegisterForm::TRegisterForm(QWidget *parent, const QString &helpFolder)
    : ui::Form(parent), WeekTable(QStringLiteral("WeekTable")), RegPerTable(QStringLiteral("RegPerTable")),
      InleesTable(QStringLiteral("InleesTable")),
      m_helpFolder(helpFolder.isEmpty() ? QCoreApplication::applicationDirPath() : helpFolder)
{
    WeekSource = new store::DataSource(&WeekTable, this);
    RegPerSource = new store::DataSource(&RegPerTable, this);
    InleesSource = new store::DataSource(&InleesTable, this);
    createControls();
    FormCreate();
    m_created = true;
}

// Saving the settings and closing tables can fail, and an exception that leaves a destructor ends
// the program, so FormDestroy runs through the guard. Running it here rather than from the
// "Voltooi" button saves the settings however the window was closed.
TRegisterForm::~TRegisterForm()
{
    if (m_created)
        ui::guarded(this, [this] { FormDestroy(); });
}

void TRegisterForm::createControls()
{
    setObjectName(QStringLiteral("RegisterForm"));
    SetCaption(QStringLiteral("Bywoningsregister"));
    // Empty until showPeriod finds the current period in the calendar.
    PerLabel = label(QStringLiteral("PerLabel"), QString(), this);
    QFont bold = PerLabel->font();
    bold.setBold(true);
    PerLabel->setFont(bold);
    PerLabel->setStyleSheet(QStringLiteral("color: red"));
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(createLeavePage(), QStringLiteral("Verlof"));
    PageControl1->addTab(createRegisterPage(), QStringLiteral("Register"));
    PageControl1->addTab(createPeriodPage(), QStringLiteral("Periode Opstelling"));
    PageControl1->addTab(createWeekPage(), QStringLiteral("Week Opstelling"));
    PageControl1->addTab(createHelpPage(), QStringLiteral("Hulp"));
    BitBtn1 = pushButton(QStringLiteral("BitBtn1"), QStringLiteral("Voltooi"), this);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TRegisterForm::BitBtn1Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PerLabel);
    layout->addWidget(PageControl1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);
}

// Pairs the pay sheets with the day rows of the selected one. The day rows come from the same
// source as those on the register page, so both pages show and edit the same records, here with
// the leave columns and there with the clock times.
QWidget *TRegisterForm::createLeavePage()
{
    TabSheet5 = page(QStringLiteral("TabSheet5"), this);
    DBGrid4 = sheetGrid(QStringLiteral("DBGrid4"),
                        columns({{"Nommer", "", 30},
                                 {"Naam", "", 143},
                                 {"UreGewerk"},
                                 {"Afwesig", "", 56},
                                 {"BV", "", 50},
                                 {"OV", "", 51},
                                 {"SV", "", 50},
                                 {"MV", "", 54},
                                 {"Opmerking"}}),
                        TabSheet5);
    DBGrid5 = grid(QStringLiteral("DBGrid5"), InleesSource,
                   columns({{"Datum"},
                            {"Normale Ure", "Norm Ure", 49},
                            {"UreGewerk", "Gewerk", 49},
                            {"ASV", "", 51},
                            {"BV", "", 50},
                            {"OV", "", 45},
                            {"SV", "", 49},
                            {"MV", "", 50},
                            {"Opmerking", "Rede vir afwesigheid"}}),
                   TabSheet5);
    // Offers no insert or delete button, unlike the navigator on the register page: here the day
    // rows are stepped through and their changes posted or cancelled.
    DBNavigator2 = navigator(InleesSource,
                             ui::NavigateButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbPost
                                                 | ui::nbCancel),
                             TabSheet5);
    SpeedButton3 = toolButton(QStringLiteral("SpeedButton3"), QStringLiteral("Dra oor na verlof by SPOED"), TabSheet5);
    BitBtn3 = pushButton(QStringLiteral("BitBtn3"), QStringLiteral("Reset"), TabSheet5);
    BitBtn3->setToolTip(QStringLiteral("Maak die verlof syfers nul."));
    SpeedButton2 = toolButton(QStringLiteral("SpeedButton2"), QStringLiteral("Verlof"), TabSheet5);
    SpeedButton2->setVisible(false);
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TRegisterForm::SpeedButton3Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TRegisterForm::BitBtn3Click);
    Label5 = label(QStringLiteral("Label5"),
                   QStringLiteral("Die verlof wat hier bereken word, word oorgedra na die verlof bladsy by "
                                  "spoedinskrywings en van daar saam met die pos van die betaling na die permanente "
                                  "verlof legger gepos."),
                   TabSheet5);
    Label6 = label(QStringLiteral("Label6"),
                   QStringLiteral("Wanneer daar op hierdie blasy gepos word, word die verlof bladsy by "
                                  "spoedinskrywings in die betaallegger outomaties ge-aktiveer."),
                   TabSheet5);
    layOutPage(TabSheet5, {DBGrid4, DBGrid5}, {DBNavigator2, SpeedButton3, BitBtn3, SpeedButton2}, {Label5, Label6});
    return TabSheet5;
}

QWidget *TRegisterForm::createRegisterPage()
{
    TabSheet1 = page(QStringLiteral("TabSheet1"), this);
    DBGrid3 = sheetGrid(QStringLiteral("DBGrid3"),
                        columns({{"Nommer"}, {"Naam"}, {"Hoev1"}, {"Hoev2"}, {"Hoev3"}, {"Hoev5"}, {"UreGewerk"}}),
                        TabSheet1);
    // The field names are spelt with a space in "Oortyd 1" and "Oortyd 2" but without one in
    // "Oortyd0" and "Oortyd3". They identify fields, so evening out the spelling would name
    // different ones; change the titles instead.
    InleesGrid = grid(QStringLiteral("InleesGrid"), InleesSource,
                      columns({{"Datum"},
                               {"Begin1", "", 50},
                               {"Eind1", "", 50},
                               {"Begin2", "", 50},
                               {"Eind2", "", 50},
                               {"Begin3", "", 50},
                               {"Eind3", "", 50},
                               {"Normale Ure", "Norm Ure", 49},
                               {"UreGewerk", "Gewerk", 49},
                               {"Oortyd0", "Uurloon", 51},
                               {"Oortyd 1", "Oortyd", 49},
                               {"Oortyd 2", "UurX2", 49},
                               {"Oortyd3", "DagX2", 50}}),
                      TabSheet1);
    DBNavigator1 = navigator(InleesSource,
                             ui::NavigateButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbInsert
                                                 | ui::nbDelete | ui::nbPost | ui::nbCancel),
                             TabSheet1);
    SkepButton = pushButton(QStringLiteral("SkepButton"),
                            QStringLiteral("Skep register vir elk volgens periode opstelling"), TabSheet1);
    DrukButton = pushButton(QStringLiteral("DrukButton"), QStringLiteral("Register"), TabSheet1);
    DrukMenu = new QMenu(this);
    DrukMenu->setObjectName(QStringLiteral("DrukMenu"));
    DrukMenu->addAction(QStringLiteral("Bywoningsregister verslag"))
        ->setObjectName(QStringLiteral("Bywoningsregisterverslag1"));
    DrukMenu->addAction(QStringLiteral("Skoon bywoningsregister"))
        ->setObjectName(QStringLiteral("Skoonbywoningsregister1"));
    SpeedButton4 = toolButton(QStringLiteral("SpeedButton4"), QStringLiteral("Dra oor na betaalstate"), TabSheet1);
    ui::connectGuarded(SkepButton, &QPushButton::clicked, this, &TRegisterForm::SkepButtonClick);
    ui::connectGuarded(DrukButton, &QPushButton::clicked, this, &TRegisterForm::DrukButtonClick);
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TRegisterForm::SpeedButton4Click);
    Label4 = label(QStringLiteral("Label4"),
                   QStringLiteral("Hoev1 : Normale Uurloon (Uurloon) ; Hoev2 : Normale Oortyd uurloon (Oortyd) ; "
                                  "Hoev3 : Dubbel uurloon ( UurX2) ; Hoev5 : Dubbel dagloon (DagX2)"),
                   TabSheet1);
    layOutPage(TabSheet1, {DBGrid3, InleesGrid}, {DBNavigator1, SkepButton, DrukButton, SpeedButton4}, {Label4});
    return TabSheet1;
}

// Shows the set-up of the current period, which BitBtn2Click fills from the week template and
// SkepButtonClick then uses to make the registers. Corrections for single dates, such as the -1
// for a public holiday, therefore belong here, between those two steps.
QWidget *TRegisterForm::createPeriodPage()
{
    TabSheet2 = page(QStringLiteral("TabSheet2"), this);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), RegPerSource,
                   columns({{"Datum"}, {"Dag"}, {"Normale Ure"}, {"Begin1"}, {"Eind1"}, {"Begin2"}, {"Eind2"}}),
                   TabSheet2);
    Label1 = label(QStringLiteral("Label1"),
                   QStringLiteral("Merk spesiale oortyd (Sondae en vakansiedae) met 'n -1 as Normale Ure"), TabSheet2);
    BitBtn2 = pushButton(QStringLiteral("BitBtn2"), QStringLiteral("Voer huidige periode in"), TabSheet2);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TRegisterForm::BitBtn2Click);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(DBGrid2);
    layout->addWidget(Label1);
    layout->addWidget(BitBtn2);
    return TabSheet2;
}

// Holds the week template and the two settings kept in the settings file. Changing the template
// does not alter a period already set up; that takes another run of BitBtn2Click.
QWidget *TRegisterForm::createWeekPage()
{
    TabSheet3 = page(QStringLiteral("TabSheet3"), this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), WeekSource,
                   columns({{"Dag"}, {"Begin1"}, {"Eind1"}, {"Begin2"}, {"Eind2"}, {"Norm"}}), TabSheet3);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Gemiddelde Normale werksure per dag"), TabSheet3);
    // A starting value, replaced by the saved one in FormCreate. It has to be there from the start
    // because InleesTable is opened before the settings are read, and its calculated fields take
    // the hours per day from this box.
    Edit1 = new QLineEdit(QStringLiteral("9"), TabSheet3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = label(QStringLiteral("Label2"),
                   QStringLiteral("Op Sondae sal die normale ure gelyk aan -1 wees.  DIE TABEL MOET SLEGS VIR EEN "
                                  "WEEK VOLTOOI WORD."),
                   TabSheet3);
    CheckBox1 = new QCheckBox(QStringLiteral("Verlof ure moet na verlof dae omgeskakel word vir die verlof l\u00eaer"),
                              TabSheet3);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    layOutPage(TabSheet3, {DBGrid1}, {Label3, Edit1}, {Label2, CheckBox1});
    return TabSheet3;
}

QWidget *TRegisterForm::createHelpPage()
{
    TabSheet4 = page(QStringLiteral("TabSheet4"), this);
    RichEdit1 = new QTextEdit(TabSheet4);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(RichEdit1);
    return TabSheet4;
}

// Worked out anew on each call, so reading in FormCreate and writing in FormDestroy meet in the
// same file as long as the payroll folder stays the same.
QString TRegisterForm::settingsPath() const
{
    return QDir(data::payrollFolder()).filePath(QStringLiteral("VERWERK.INI"));
}

// Prepares the tables in order of dependence: first the data module's, since InleesTable follows
// one of them, then the form's own, and last the texts and settings shown in the controls.
void TRegisterForm::FormCreate()
{
    PageControl1->setCurrentWidget(TabSheet1);
    data::TFormdata &fd = *data::Formdata;
    // A table that is already open is left alone, so the caller's place in it is kept. FormDestroy
    // does not close these three.
    for (store::Table *t : {fd.Tablemagt, fd.Table6, fd.Table16})
        if (!t->Active())
            t->Open();
    const QString folder = data::payrollFolder();
    WeekTable.SetDatabaseName(folder);
    WeekTable.SetTableName(QStringLiteral("RegWeek"));
    // The handlers are set before the tables are opened further down; otherwise the first rows
    // would be read without their calculated fields and the template step after opening would be
    // missed.
    WeekTable.OnCalcFields = [](store::DataSet &ds) { calcWeekRow(ds); };
    WeekTable.AfterOpen = [this](store::DataSet &) { startWeekTemplate(WeekTable); };
    RegPerTable.SetDatabaseName(folder);
    RegPerTable.SetTableName(QStringLiteral("RegPeriode"));
    InleesTable.SetDatabaseName(folder);
    InleesTable.SetTableName(QStringLiteral("RegInlees"));
    // Links the day rows to the pay sheets: the index "No" supplies the detail side that is
    // matched with the master's "Nommer", so the table shows the rows of the selected pay sheet.
    InleesTable.SetIndexName(QStringLiteral("No"));
    InleesTable.SetMasterFields(QStringLiteral("Nommer"));
    InleesTable.SetMasterSource(fd.DataSource16);
    // Reads the box at each calculation instead of keeping a copy, so newly typed hours per day
    // count from the next time a row is calculated.
    InleesTable.OnCalcFields = [this](store::DataSet &ds) { calcRegisterRow(ds, hoursPerDayOf(Edit1->text())); };
    WeekTable.Open();
    RegPerTable.Open();
    InleesTable.Open();
    showPeriod();
    const RegisterSettings settings = readRegisterSettings(settingsPath());
    Edit1->setText(settings.hoursPerDay);
    CheckBox1->setChecked(settings.leaveInDays);
    loadHelp();
}

// Leaves Table6 standing on the current period when it is found. When it is not, the label stays
// as it was and the form opens all the same; BitBtn2Click reports the missing period when the user
// needs it.
void TRegisterForm::showPeriod()
{
    data::TFormdata &fd = *data::Formdata;
    const QVariant periode = fd.Tablemagt->FieldByName(QStringLiteral("Periode")).Value();
    if (!fd.Table6->Locate(QStringLiteral("Periodenr"), periode))
        return;
    // The three values are filled in by one call, so a percent sign inside one of them is not
    // taken for a place marker.
    PerLabel->setText(QStringLiteral("Huidige periode : %1 - %2 tot %3")
                          .arg(periode.toString(),
                               rtl::DateToStr(fd.Table6->FieldByName(QStringLiteral("Begindatum")).AsDate()),
                               rtl::DateToStr(fd.Table6->FieldByName(QStringLiteral("Einddatum")).AsDate())));
}

// A missing help file costs the user a message and an empty help page; the rest of the form still
// works.
void TRegisterForm::loadHelp()
{
    RichEdit1->clear();
    QFile help(QDir(m_helpFolder).filePath(QStringLiteral("Register.hlp")));
    if (!help.open(QIODevice::ReadOnly)) {
        ui::ShowMessage(QStringLiteral("Hulpl\u00eaer kan nie gevind word nie!"));
        return;
    }
    const QString text = QString::fromUtf8(help.readAll());
    // The file may hold HTML or plain text. Qt guesses by looking for a tag near the start, and
    // plain text is set as such so that its line breaks survive.
    if (Qt::mightBeRichText(text))
        RichEdit1->setHtml(text);
    else
        RichEdit1->setPlainText(text);
}

// The settings are written first, so they are kept even when closing a table fails. The controls
// can still be read here because the base class deletes them after the form's own destructor has
// run.
void TRegisterForm::FormDestroy()
{
    RegisterSettings settings;
    settings.hoursPerDay = Edit1->text();
    settings.leaveInDays = CheckBox1->isChecked();
    writeRegisterSettings(settingsPath(), settings);
    InleesTable.Close();
    // The master source belongs to the data module and lives on after the form, so the link is cut
    // before InleesTable goes away.
    InleesTable.SetMasterSource(nullptr);
    RegPerTable.Close();
    WeekTable.Close();
}

void TRegisterForm::BitBtn1Click()
{
    Close();
}

// Takes the form's own tables out of a half-finished edit, so that the commands work on what the
// user sees, and hands back the pay-sheet table they work with. That table is not in the loop: its
// grids on this form are read-only, so nothing typed here can be pending in it.
store::Table &TRegisterForm::sheetsReady()
{
    for (store::Table *t : {&WeekTable, &RegPerTable, &InleesTable})
        t->CheckBrowseMode();
    return *data::Formdata->Table16;
}

// Rebuilds the period set-up from the week template. The period is looked up before the question
// is asked, so the user is not asked to confirm something that cannot be done.
void TRegisterForm::BitBtn2Click()
{
    data::TFormdata &fd = *data::Formdata;
    const QVariant periode = fd.Tablemagt->FieldByName(QStringLiteral("Periode")).Value();
    // Called for its effect on pending edits; the pay sheets it returns are not needed here. It
    // runs before the question, so those edits are settled even when the answer is No.
    sheetsReady();
    // Looked up again rather than relying on showPeriod, because the two dates below are read from
    // whatever record Table6 stands on.
    if (!fd.Table6->Locate(QStringLiteral("Periodenr"), periode)) {
        ui::MessageDlg(QStringLiteral("Die huidige periode %1 is nie in die periode kalender (PERIODES) nie. "
                                      "Niks is verander nie.")
                           .arg(periode.toString()),
                       ui::mtError, ui::mbOK);
        return;
    }
    if (!confirmed(QStringLiteral("Reset huidige periode en voer nuwe periode in ?")))
        return;
    setupPeriod(RegPerTable, WeekTable, fd.Table6->FieldByName(QStringLiteral("Begindatum")).AsDate(),
                fd.Table6->FieldByName(QStringLiteral("Einddatum")).AsDate());
}

// Replaces the day rows with new ones made from the period set-up, so hours already typed are
// lost; hence the two questions. A No to the first one ends the command without showing the
// second.
void TRegisterForm::SkepButtonClick()
{
    const QString question = QStringLiteral("Verwyder huidige register en voer nuwe periode datums in ?");
    if (!confirmed(question) || !confirmed(kLastWarning + question))
        return;
    store::Table &sheets = sheetsReady();
    createRegister(InleesTable, RegPerTable, sheets);
}

void TRegisterForm::DrukButtonClick()
{
    // The popup wants screen coordinates: a button whose corner is at (100, 200) and which is 25
    // high opens its menu at (100, 225), right under it. The call returns at once and does not
    // wait for a choice.
    DrukMenu->popup(DrukButton->mapToGlobal(QPoint(0, DrukButton->height())));
}

// Carries the quantities from the day rows to the pay sheets. The hours per day are free text, so
// they are checked first; a bad entry ends the command with a message before a table is touched.
void TRegisterForm::SpeedButton4Click()
{
    if (!confirmed(QStringLiteral("Dra hoeveelhede oor na betaalstate ?")))
        return;
    const QString problem = hoursPerDayProblem(Edit1->text());
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::mtError, ui::mbOK);
        return;
    }
    store::Table &sheets = sheetsReady();
    carryQuantities(InleesTable, sheets, Edit1->text());
}

// Follows the same steps as the quantities command, but for leave. The tick box is passed along to
// say whether leave hours are to be turned into days, which is why the hours per day must be
// usable here too.
void TRegisterForm::SpeedButton3Click()
{
    if (!confirmed(QStringLiteral("Sommeer verlof en dra oor na betaalstate ?")))
        return;
    const QString problem = hoursPerDayProblem(Edit1->text());
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::mtError, ui::mbOK);
        return;
    }
    store::Table &sheets = sheetsReady();
    carryLeave(InleesTable, sheets, Edit1->text(), CheckBox1->isChecked());
}

// Asks twice, like SkepButtonClick, because it clears figures. The hours per day play no part in
// clearing, so they are not checked.
void TRegisterForm::BitBtn3Click()
{
    const QString question = QStringLiteral("Maak verlof syfers skoon ?");
    if (!confirmed(question) || !confirmed(kLastWarning + question))
        return;
    store::Table &sheets = sheetsReady();
    resetLeave(InleesTable, sheets);
}

// ShowModal returns once the window is closed; the form then goes out of scope, and its destructor
// saves the settings and closes its tables before the caller continues.
void showRegisterForm(QWidget *parent)
{
    TRegisterForm form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance::registers
