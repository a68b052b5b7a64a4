/*
 * Builds the three pages of the planning dialog on the data module's sources and shows the totals
 * its calculators return. The constructor opens the tables before it creates the controls; done()
 * closes them, or the destructor if done() never ran, with m_closed keeping the two from both
 * doing it. Grids, pickers and navigators work on the tables directly, while a click on a
 * calculate button runs one function over the whole module and writes its result into the
 * read-only fields of that page.
 */
#include "personnel/Beplan.h"

#include "data/Unitdata.h"
#include "personnel/PersonnelControls.h"
#include "personnel/Planning.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::personnel {

namespace {

using data::fd;

// Opening and closing both take this list, so a table added here is covered by both. The pointers
// are read from the data module at each call, so the module has to exist; FormClose() tests for
// that before it asks for the list.
std::vector<store::Table *> planningTables()
{
    return {fd().Tablemagt, fd().Table10, fd().Table9, fd().Table11, fd().Table12};
}

// A field for a calculated figure. Read-only stops typing but not setText(), so the click handlers
// can still fill it. It has no parent yet: the layout of the page it is added to gives it one, and
// with that its owner.
QLineEdit *total(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * 16);
    return e;
}

// The text puts the meaning of the department columns into words, so a change to what
// computeDepartments() works out needs a matching change here. It does not pass through
// inLanguage() and reads the same under either language.
QString departmentsHelp()
{
    return QStringLiteral(
        "DEPARTEMENTE HULPSKERM\n\n"
        "Die sakrekenaar vul elke departement se syfers in:\n"
        "BManure: die beplande manure van die aktiwiteite van die departement.\n"
        "WManure: die werklike ure van die werknemers in die departement.\n"
        "BPers en Wpers: die departement se deel, in persent, van al die beplande en werklike ure.\n"
        "BLede: die beplande lede, die beplande ure van elke posbenaming gedeel deur die ure per lid van die pos, "
        "afgerond tot hele persone.\n"
        "WLede: die aantal werknemers in die departement.\n"
        "BKoste en WKoste: die beplande en die werklike loonkoste.\n"
        "By omskrywing lees doelwit van die Departement in.");
}

}  // namespace

// The tables are opened first, so the grids and lookup boxes are bound to sources whose tables are
// already open.
TTabbedBeplanDlg::TTabbedBeplanDlg(QWidget *parent) : ui::Form(parent)
{
    FormActivate();
    createControls();
}

// Covers a dialog that is destroyed without having gone through done(), which would otherwise
// leave the planning tables open.
TTabbedBeplanDlg::~TTabbedBeplanDlg()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TTabbedBeplanDlg::FormActivate()
{
    openTables(planningTables());
}

// The flag is set before the tables are closed, so a failure halfway does not make the destructor
// try again. When the data module is already gone there is nothing left to close, and
// planningTables() must not be called.
void TTabbedBeplanDlg::FormClose()
{
    m_closed = true;
    if (data::Formdata)
        closeTables(planningTables());
}

// The tables are closed before the base class ends the dialog. A second call finds m_closed set
// and only passes the result on.
void TTabbedBeplanDlg::done(int result)
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

// The page where activities are entered: its navigator can insert, delete, post and cancel, while
// those of the other two pages get kBrowse alone. Grid, lookup boxes and navigator share
// DataSource11, so they all act on the same current activity.
QWidget *TTabbedBeplanDlg::createActivitiesPage()
{
    store::DataSource *source = fd().DataSource11;
    DBGrid1 = grid(nullptr, QStringLiteral("DBGrid1"), source,
                   {{QStringLiteral("Aktiwiteit"), inLanguage("Aktiwiteit", "Activity")},
                    {QStringLiteral("Pos"), inLanguage("Pos", "Job Description")},
                    {QStringLiteral("Dept"), inLanguage("Dept", "Department")},
                    {QStringLiteral("Posbeskrywing"), inLanguage("Beskrywing", "Details")},
                    {QStringLiteral("Hoev"), inLanguage("Hoev", "Quantity")},
                    {QStringLiteral("Tydsduur"), inLanguage("Tydsduur", "Timespan")},
                    {QStringLiteral("Manuur"), inLanguage("Manuur", "Man hours"), true},
                    {QStringLiteral("Pers"), inLanguage("Pers", "No"), true}},
                   false);
    // Makes a lookup box that writes into the given field of the current activity. Key and list
    // field are the same column, so what the user sees in the list is also what is stored:
    // choosing a job puts its Posbenaming itself into Pos, not a separate number.
    const auto picker = [source](const char *name, const char *field, store::DataSource *list, const char *key) {
        auto *box = new ui::DBLookupComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->SetDataSource(source);
        box->SetDataField(QString::fromLatin1(field));
        box->SetListSource(list);
        box->SetKeyField(QString::fromLatin1(key));
        box->SetListField(QString::fromLatin1(key));
        return box;
    };
    DBLookupComboBox1 = picker("DBLookupComboBox1", "Pos", fd().DataSource10, "Posbenaming");
    DBLookupComboBox2 = picker("DBLookupComboBox2", "Dept", fd().DataSource9, "Departement");
    ui::DBNavigator *nav = navigator(nullptr, QStringLiteral("DBNavigator1"), source,
                                     kBrowse | ui::nbInsert | ui::nbDelete | ui::nbPost | ui::nbCancel);
    // These rows go with the button set requested just above. The result of button() is used
    // directly, so a button taken out of the navigator has to lose its row here as well.
    const std::pair<ui::NavigateBtn, const char *> hints[] = {
        {ui::nbFirst, "Eerste inskrywing"}, {ui::nbPrior, "Vorige inskrywing"},   {ui::nbNext, "Volgende inskrywing"},
        {ui::nbLast, "Laaste inskrywing"},  {ui::nbInsert, "Voeg 'n reël by"},     {ui::nbDelete, "Verwyder 'n reël"},
        {ui::nbPost, "Pos inskrywing"},     {ui::nbCancel, "Kanselleer inskrywing"}};
    // The hints contain the letter ë, which is two bytes in UTF-8; reading them as Latin-1 would
    // show two wrong characters in its place.
    for (auto [which, hint] : hints)
        nav->button(which)->setToolTip(QString::fromUtf8(hint));
    Edit1 = total("Edit1");
    SpeedButton1 = button(nullptr, QStringLiteral("SpeedButton1"), inLanguage("Bereken", "Calculate"));
    // The help comes as a text and a button that are placed apart: the text at the top of the
    // page, above the grid, and the button at the end of the bottom row.
    const Help text = help(nullptr, QStringLiteral("Memo1"), QString());
    auto *pickers = new QFormLayout;
    pickers->addRow(inLanguage("Posnaam", "Job Description"), DBLookupComboBox1);
    pickers->addRow(inLanguage("Departement", "Department"), DBLookupComboBox2);
    pickers->addRow(inLanguage("Totale ure beplan", "Total hours planned"), Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(nav);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(text.button);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text.text);
    // The grid alone has a stretch factor, so it takes the extra height when the dialog grows.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(pickers);
    layout->addLayout(buttons);
    return page;
}

// Shows the job descriptions from DataSource10, the same source that lists the jobs for the Pos
// lookup box on the activities page. Keep the field names as they are spelled: the percentage
// columns are Bpers and WPers here, but BPers and Wpers on the departments page.
QWidget *TTabbedBeplanDlg::createJobsPage()
{
    store::DataSource *source = fd().DataSource10;
    DBGrid2 = grid(nullptr, QStringLiteral("DBGrid2"), source,
                   {{QStringLiteral("Posbenaming"), inLanguage("Posbenaming", "Job Description")},
                    {QStringLiteral("Uurtarief"), inLanguage("Uurtarief", "Tariff")},
                    {QStringLiteral("Ure"), inLanguage("Ure", "Quantity")},
                    {QStringLiteral("BManure"), inLanguage("BManure", "Planned Man Hours")},
                    {QStringLiteral("WManure"), inLanguage("WManure", "Real Man Hours")},
                    {QStringLiteral("BLede"), inLanguage("BLede", "Planned Members")},
                    {QStringLiteral("WLede"), inLanguage("WLede", "Real Members")},
                    {QStringLiteral("BKoste"), inLanguage("BKoste", "Planned Cost")},
                    {QStringLiteral("WKoste"), inLanguage("WKoste", "Real Cost")},
                    {QStringLiteral("Bpers"), inLanguage("Bpers", "Planned Percentage")},
                    {QStringLiteral("WPers"), inLanguage("WPers", "Real Percentage")},
                    {QStringLiteral("Omskrywing"), inLanguage("Omskrywing", "Job Description")}},
                   true);
    Edit2 = total("Edit2");
    Edit3 = total("Edit3");
    Edit4 = total("Edit4");
    Edit5 = total("Edit5");
    SpeedButton3 = button(nullptr, QStringLiteral("SpeedButton3"), inLanguage("Bereken", "Calculate"));
    const Help text = help(nullptr, QStringLiteral("Memo2"), QString());
    // Two forms side by side, planned on the left and in service on the right, each with cost
    // above members, so that the figures to compare stand in the same row.
    auto *totals = new QFormLayout;
    totals->addRow(inLanguage("Totale Beplande Koste", "Total planned cost"), Edit2);
    totals->addRow(inLanguage("Lede Beplan", "Members planned"), Edit3);
    auto *inService = new QFormLayout;
    inService->addRow(inLanguage("Totale Koste Indiens", "Total cost in service"), Edit4);
    inService->addRow(inLanguage("Lede Indiens", "Members in service"), Edit5);
    auto *figures = new QHBoxLayout;
    figures->addLayout(totals);
    figures->addLayout(inService);
    figures->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator2"), source, kBrowse));
    buttons->addStretch();
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(text.button);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text.text);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    return page;
}

// Shows the departments from DataSource9, which also fills the Dept lookup box of the activities
// page. Only costs are totalled below the grid; hours and members are shown per department.
QWidget *TTabbedBeplanDlg::createDepartmentsPage()
{
    store::DataSource *source = fd().DataSource9;
    DBGrid3 = grid(nullptr, QStringLiteral("DBGrid3"), source,
                   {{QStringLiteral("Departement"), inLanguage("Departement", "Department")},
                    {QStringLiteral("BManure"), inLanguage("BManure", "Planned Man Hours")},
                    {QStringLiteral("WManure"), inLanguage("WManure", "Real Man Hours")},
                    {QStringLiteral("BPers"), inLanguage("BPers", "Planned Percentage")},
                    {QStringLiteral("Wpers"), inLanguage("Wpers", "Real Percentage")},
                    {QStringLiteral("BLede"), inLanguage("BLede", "Planned Members")},
                    {QStringLiteral("WLede"), inLanguage("WLede", "Real Members")},
                    {QStringLiteral("BKoste"), inLanguage("BKoste", "Planned Cost")},
                    {QStringLiteral("WKoste"), inLanguage("WKoste", "Real Cost")}},
                   true);
    DBGrid3->setToolTip(QStringLiteral("By omskrywing lees doelwit van die Departement in."));
    Edit6 = total("Edit6");
    Edit7 = total("Edit7");
    SpeedButton5 = button(nullptr, QStringLiteral("SpeedButton5"), inLanguage("Bereken", "Calculate"));
    const Help text = help(nullptr, QStringLiteral("Memo3"), departmentsHelp());
    auto *totals = new QFormLayout;
    totals->addRow(inLanguage("Totale Koste Beplan", "Total Cost Planned"), Edit6);
    totals->addRow(inLanguage("Totale Koste Indiens", "Total Cost in Service"), Edit7);
    auto *figures = new QHBoxLayout;
    figures->addLayout(totals);
    figures->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator3"), source, kBrowse));
    buttons->addStretch();
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(text.button);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text.text);
    layout->addWidget(DBGrid3, 1);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    return page;
}

// The pages are built without a parent and pass to the notebook through addTab().
void TTabbedBeplanDlg::createControls()
{
    setObjectName(QStringLiteral("TabbedBeplanDlg"));
    SetCaption(inLanguage("Mannekrag Beplanning", "Work Force Planning"));
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->addTab(createActivitiesPage(), inLanguage("Aktiwiteite", "Activities"));
    TabbedNotebook1->addTab(createJobsPage(), inLanguage("Posbeskrywings", "Job Description"));
    TabbedNotebook1->addTab(createDepartmentsPage(), inLanguage("Departemente", "Departments"));
    BitBtnOk = button(this, QStringLiteral("BitBtnOk"), QStringLiteral("OK"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabbedNotebook1, 1);
    layout->addLayout(bottom);
    resize(980, 600);
    using ui::connectGuarded;
    // The connections come last because the page functions create the calculate buttons; before
    // those have run, the pointers are still null.
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TTabbedBeplanDlg::SpeedButton1Click);
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TTabbedBeplanDlg::SpeedButton3Click);
    connectGuarded(SpeedButton5, &QPushButton::clicked, this, &TTabbedBeplanDlg::SpeedButton5Click);
    connectGuarded(BitBtnOk, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

// An activity still being typed or edited is posted first, so that the calculation works with it;
// in browse state there is nothing to post.
void TTabbedBeplanDlg::SpeedButton1Click()
{
    if (fd().Table11->State() != store::DataSetState::Browse)
        fd().Table11->Post();
    Edit1->setText(planningFigure(computeActivities(fd()), 8, 1));
}

// One run gives all four totals, so planned and in-service figures belong to the same state of the
// tables. Costs and member counts differ in the first number given to planningFigure(), 12 against
// 8.
void TTabbedBeplanDlg::SpeedButton3Click()
{
    const JobTotals totals = computeJobDescriptions(fd());
    Edit2->setText(planningFigure(totals.plannedCost, 12, 2));
    Edit3->setText(planningFigure(totals.plannedMembers, 8, 2));
    Edit4->setText(planningFigure(totals.costInService, 12, 2));
    Edit5->setText(planningFigure(totals.membersInService, 8, 2));
}

// Works like the job calculator, with the two cost totals taken from a single run.
void TTabbedBeplanDlg::SpeedButton5Click()
{
    const DepartmentTotals totals = computeDepartments(fd());
    Edit6->setText(planningFigure(totals.plannedCost, 12, 2));
    Edit7->setText(planningFigure(totals.costInService, 12, 2));
}

}  // namespace kv::personnel
