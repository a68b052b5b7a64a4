/*
 * Evaluates employees by weighted marks: qualities give a project's mark, projects give the
 * employee's mark, and a dialog edits the rows behind both. The calculation works on the database
 * by SQL, beside the dialog's open tables, so the buttons first settle pending edits, then run the
 * SQL, then refresh the tables. The current employee selects the projects shown and the current
 * project its qualities, while two further tables hold the names offered by the pick lists.
 */
#include "employees/Evalu.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::employees {

using store::Database;

namespace {

// Marks are given out of 10; dividing by this brings them to the range 0 to 1 before weighting.
constexpr double kMarkScale = 10.0;
// A computed project mark is again out of 10, so it enters the employee's mark just like a typed
// one.
constexpr double kProjectScale = 10.0;
constexpr double kEmployeeScale = 100.0;
// The value of Calc that has a project's mark computed; with another value the stored mark is used
// as typed.
constexpr int kCalculated = 1;

// The text holds letters outside ASCII, so it must be read as UTF-8.
const char kHelp[] =
    "Kies OPSTELLING om Projekte en Eienskappe op te stel.\n\n"
    "Elke persoon word per projek of stuk werk geëvalueer, op een van twee maniere:\n"
    "1. Tik 'n punt uit 10 vir die projek in en laat \"0\" in die CALC-kolom staan.\n"
    "2. Gee punte uit 10 vir die eienskappe van die projek (soos kwaliteit, netheid, stiptelikheid, "
    "volledigheid), sit \"1\" in die CALC-kolom, en die sakrekenaar bereken die projek se punt uit die "
    "eienskappe.\n\n"
    "Met die gewigte tel een projek of eienskap meer as 'n ander: 'n gewig van 2 tel dubbel soveel as 'n gewig "
    "van 1. Die sakrekenaar gee elke persoon 'n totale punt as persentasie.";

// Weighted average of the marks, stretched to the scale. A mark of 8 with weight 2 and one of 5
// with weight 1 give (1.6 + 0.5) / 3 = 0.7, which is 7 as a project mark and 70 as an employee
// mark.
double weighted(const QList<WeightedMark> &marks, double scale)
{
    double weights = 0;
    double sum = 0;
    for (const WeightedMark &m : marks) {
        weights += m.weight;
        sum += m.weight * m.mark / kMarkScale;
    }
    // An empty list, or weights that are all zero, leaves the sum at 0 too, so dividing by 1
    // yields a mark of 0 instead of a division by zero.
    if (weights == 0)
        weights = 1;
    return sum / weights * scale;
}

struct Project {
    // The rowid, needed to write a computed mark back to exactly this row.
    qint64 row;
    int person;
    QString name;
    // The weight and the stored mark; the mark is overwritten when the project is calculated.
    WeightedMark mark;
    bool calculated;
};

// The number holds no tab, so the first tab ends it, and person 1 with project "2x" cannot share a
// key with person 12 and project "x".
QString key(int person, const QString &project)
{
    return QString::number(person) + QLatin1Char('\t') + project;
}

// Reads the projects of all employees that name a person; a null name becomes empty and a null
// weight, flag or mark becomes 0. A weight of 0 keeps the row in the list but gives it no
// influence on the average.
QList<Project> readProjects(Database &db)
{
    store::Statement &q = db.prepare(QStringLiteral(
        "SELECT rowid, Persoon, IFNULL(Projek, ''), IFNULL(Gewig, 0), IFNULL(Calc, 0), IFNULL(Punt, 0) "
        "FROM main.PROJEKTE WHERE Persoon IS NOT NULL ORDER BY Persoon, rowid"));
    QList<Project> projects;
    while (q.step())
        projects.append({q.columnInt(0), int(q.columnInt(1)), q.columnText(2), {q.columnDouble(3), q.columnDouble(5)},
                         q.columnInt(4) == kCalculated});
    q.reset();
    return projects;
}

// Groups the quality marks by person and project name, not by project row, so two projects of the
// same name under one person share their qualities.
QHash<QString, QList<WeightedMark>> readQualities(Database &db)
{
    store::Statement &q = db.prepare(QStringLiteral(
        "SELECT Persoon, IFNULL(Projek, ''), IFNULL(Gewig, 0), IFNULL(Punt, 0) FROM main.EIENSKAP "
        "WHERE Persoon IS NOT NULL"));
    QHash<QString, QList<WeightedMark>> qualities;
    while (q.step())
        qualities[key(int(q.columnInt(0)), q.columnText(1))].append({q.columnDouble(2), q.columnDouble(3)});
    q.reset();
    return qualities;
}

// Rereads rows that SQL has changed behind the tables; a closed table is skipped.
void refresh(std::initializer_list<store::Table *> tables)
{
    for (store::Table *t : tables)
        if (t->Active())
            t->Refresh();
}

}  // namespace

double projectMark(const QList<WeightedMark> &qualities)
{
    return weighted(qualities, kProjectScale);
}

double employeeMark(const QList<WeightedMark> &projects)
{
    return weighted(projects, kEmployeeScale);
}

// Recalculates every employee, not only the one on screen, in one transaction committed after the
// last update. Both reads finish before the first write.
void calculateEvaluations(Database &db)
{
    store::Transaction transaction(db);
    QList<Project> projects = readProjects(db);
    const QHash<QString, QList<WeightedMark>> qualities = readQualities(db);
    QHash<int, QList<WeightedMark>> perEmployee;
    for (Project &p : projects) {
        if (p.calculated) {
            // A project without qualities gets an empty list and so the mark 0. The result is also
            // kept in memory because the employee's average below uses it.
            p.mark.mark = projectMark(qualities.value(key(p.person, p.name)));
            db.exec(QStringLiteral("UPDATE main.PROJEKTE SET Punt = ? WHERE rowid = ?"), {p.mark.mark, p.row});
        }
        perEmployee[p.person].append(p.mark);
    }
    // Clears all marks first, as the loop below reaches only employees with projects; the others
    // end at 0 instead of keeping an old mark.
    db.exec(QStringLiteral("UPDATE main.AANSTEL SET Punt = 0"));
    for (auto it = perEmployee.cbegin(); it != perEmployee.cend(); ++it)
        db.exec(QStringLiteral("UPDATE main.AANSTEL SET Punt = ? WHERE Nommer = ?"), {employeeMark(it.value()), it.key()});
    transaction.commit();
}

// Deletes the employee's qualities and projects in one transaction. The row in AANSTEL stays, and
// its Punt is not changed here.
void removeEvaluation(Database &db, int employee)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM main.EIENSKAP WHERE Persoon = ?"), {employee});
    db.exec(QStringLiteral("DELETE FROM main.PROJEKTE WHERE Persoon = ?"), {employee});
    transaction.commit();
}

// The dialog lives only for this call; its destructor closes the tables.
void showEvaluationDialog(QWidget *parent)
{
    TTabbedevalueerDlg dialog(parent);
    dialog.ShowModal();
}

// ---------------------------------------------------------------- the dialog

TTabbedevalueerDlg::TTabbedevalueerDlg(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("TabbedevalueerDlg"));
    // The controls bind to the data sources wired here, and FormCreate needs both the tables and
    // the controls, so the three calls must keep this order.
    createTables();
    createControls();
    FormCreate();
}

TTabbedevalueerDlg::~TTabbedevalueerDlg()
{
    FormDestroy();
}

// Names the tables and ties each to its source without opening them; the database folder is set
// later, in FormCreate.
void TTabbedevalueerDlg::createTables()
{
    const struct {
        store::Table *table;
        store::DataSource *source;
        const char *name;
        const char *index;
    } tables[] = {{&Table1, &m_source1, "AANSTEL", "Numeries"},  {&Table2, &m_source2, "PROJEKTE", "Persoon"},
                  {&Table3, &m_source3, "EIENSKAP", "Persoon;Projek"}, {&Table4, &m_source4, "PROJLYS", "alfabeties"},
                  {&Table5, &m_source5, "EIENSLYS", "alfabeties"}};
    for (const auto &t : tables) {
        t.table->SetTableName(QString::fromLatin1(t.name));
        t.table->SetIndexName(QString::fromLatin1(t.index));
        t.source->SetDataSet(t.table);
    }
    // Projects follow the current employee by number. Qualities follow the current project by
    // person and name together, since the same project name may occur under several people.
    Table2.SetMasterSource(&m_source1);
    Table2.SetMasterFields(QStringLiteral("Nommer"));
    Table3.SetMasterSource(&m_source2);
    Table3.SetMasterFields(QStringLiteral("Persoon;Projek"));
}

namespace {

// The parent widget owns the grid, so the dialog's pointer to it needs no delete.
ui::DBGrid *grid(QWidget *parent, const char *name, store::DataSource *source)
{
    auto *g = new ui::DBGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->SetDataSource(source);
    return g;
}

ui::DBNavigator *navigator(QWidget *parent, const char *name, store::DataSource *source, const QString &hint)
{
    auto *n = new ui::DBNavigator(parent);
    n->setObjectName(QString::fromLatin1(name));
    n->SetDataSource(source);
    n->setToolTip(hint);
    return n;
}

}  // namespace

// Edits the two lists of names that the pick lists on the evaluation page offer.
QWidget *TTabbedevalueerDlg::createSetupPage()
{
    auto *page = new QWidget(this);
    auto *row = new QHBoxLayout(page);
    DBGrid4 = grid(page, "DBGrid4", &m_source4);
    DBNavigator4 = navigator(page, "DBNavigator4", &m_source4, QString());
    DBGrid5 = grid(page, "DBGrid5", &m_source5);
    DBNavigator5 = navigator(page, "DBNavigator5", &m_source5, QString());
    // Stacks each grid above its own navigator; the stretch of 1 gives the spare height to the
    // grid.
    for (auto [g, n] : {std::pair{DBGrid4, DBNavigator4}, std::pair{DBGrid5, DBNavigator5}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(g, 1);
        column->addWidget(n);
        row->addLayout(column);
    }
    return page;
}

QWidget *TTabbedevalueerDlg::createEvaluationPage()
{
    auto *page = new QWidget(this);
    DBGrid1 = grid(page, "DBGrid1", &m_source1);
    // Employees are only chosen here: the grid is read-only and its navigator is limited to the
    // four moving buttons.
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBNavigator1 = navigator(page, "DBNavigator1", &m_source1, QStringLiteral("Persoon"));
    DBNavigator1->SetVisibleButtons(ui::NavigateButtons(ui::nbFirst) | ui::nbPrior | ui::nbNext | ui::nbLast);

    auto *projects = new QGroupBox(QStringLiteral("Projekte"), page);
    // toEnglish finds the box by this name, so the two must change together.
    projects->setObjectName(QStringLiteral("ProjectsBox"));
    DBGrid2 = grid(projects, "DBGrid2", &m_source2);
    DBNavigator2 = navigator(projects, "DBNavigator2", &m_source2, QStringLiteral("Projekte"));
    ProjectPick = new ui::DBLookupComboBox(projects);
    ProjectPick->setObjectName(QStringLiteral("ProjectPick"));
    // Sets Projek of the current project row from the names on the setup page. Key and list field
    // are the same, so the name itself is stored, and renaming it in the list does not by itself
    // rename it here.
    ProjectPick->SetDataSource(&m_source2);
    ProjectPick->SetDataField(QStringLiteral("Projek"));
    ProjectPick->SetListSource(&m_source4);
    ProjectPick->SetKeyField(QStringLiteral("Projek"));
    ProjectPick->SetListField(QStringLiteral("Projek"));
    auto *projectRow = new QHBoxLayout;
    projectRow->addWidget(DBNavigator2);
    projectRow->addWidget(ProjectPick, 1);
    auto *projectLayout = new QVBoxLayout(projects);
    projectLayout->addWidget(DBGrid2, 1);
    projectLayout->addLayout(projectRow);

    auto *qualities = new QGroupBox(QStringLiteral("Eienskappe"), page);
    qualities->setObjectName(QStringLiteral("QualitiesBox"));
    DBGrid3 = grid(qualities, "DBGrid3", &m_source3);
    DBNavigator3 = navigator(qualities, "DBNavigator3", &m_source3, QStringLiteral("Eienskappe"));
    QualityPick = new ui::DBLookupComboBox(qualities);
    QualityPick->setObjectName(QStringLiteral("QualityPick"));
    QualityPick->SetDataSource(&m_source3);
    QualityPick->SetDataField(QStringLiteral("Eienskap"));
    QualityPick->SetListSource(&m_source5);
    // The list table calls its field Eienskappe, while the quality row stores the choice in
    // Eienskap.
    QualityPick->SetKeyField(QStringLiteral("Eienskappe"));
    QualityPick->SetListField(QStringLiteral("Eienskappe"));
    auto *qualityRow = new QHBoxLayout;
    qualityRow->addWidget(DBNavigator3);
    qualityRow->addWidget(QualityPick, 1);
    auto *qualityLayout = new QVBoxLayout(qualities);
    qualityLayout->addWidget(DBGrid3, 1);
    qualityLayout->addLayout(qualityRow);

    SpeedButton2 = new QPushButton(QStringLiteral("Bereken"), page);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = new QPushButton(QStringLiteral("Hulp"), page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    BitBtn1 = new QPushButton(QStringLiteral("Ontslag"), page);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    HelpText = new QPlainTextEdit(QString::fromUtf8(kHelp), page);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setReadOnly(true);
    // Stays hidden until the help button toggles it.
    HelpText->setVisible(false);

    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addWidget(DBNavigator1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto *right = new QVBoxLayout;
    right->addWidget(projects, 1);
    right->addWidget(qualities, 1);
    right->addWidget(HelpText, 1);
    right->addLayout(buttons);
    auto *row = new QHBoxLayout(page);
    row->addLayout(left, 2);
    row->addLayout(right, 3);
    return page;
}

void TTabbedevalueerDlg::createControls()
{
    SetCaption(QStringLiteral("Evaluering van Personeel"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SetupPage = createSetupPage();
    EvaluationPage = createEvaluationPage();
    PageControl1->addTab(SetupPage, QStringLiteral("Opstelling"));
    PageControl1->addTab(EvaluationPage, QStringLiteral("Evaluering"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK doubles as the cancel button. Its handler only sets the modal result, so there are no
    // collected changes for a separate Cancel to discard.
    SetCancelButton(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    resize(980, 640);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TTabbedevalueerDlg::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TTabbedevalueerDlg::SpeedButton2Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TTabbedevalueerDlg::BitBtn1Click);
    ui::connectGuarded(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

void TTabbedevalueerDlg::FormCreate()
{
    // Takes the folder from the data module's table, so the dialog opens the same database.
    const QString folder = data::Formdata->Table12->DatabaseName();
    // A master is opened before the table that follows it.
    for (store::Table *t : {&Table1, &Table2, &Table3, &Table4, &Table5}) {
        t->SetDatabaseName(folder);
        t->Open();
    }
    PageControl1->setCurrentWidget(SetupPage);
    m_english = data::mainWindow().Eng();
    DBGrid1->SetColumns({{QStringLiteral("Nommer"), {}}, {QStringLiteral("Van & voorletters"), {}},
                         {QStringLiteral("Punt"), {}}});
    DBGrid2->SetColumns({{QStringLiteral("Projek"), {}}, {QStringLiteral("Besonderhede"), {}},
                         {QStringLiteral("Gewig"), {}}, {QStringLiteral("Calc"), {}}, {QStringLiteral("Punt"), {}},
                         {QStringLiteral("Opmerking"), {}}});
    DBGrid3->SetColumns({{QStringLiteral("Eienskap"), {}}, {QStringLiteral("Gewig"), {}}, {QStringLiteral("Punt"), {}},
                         {QStringLiteral("Opmerking"), {}}});
    DBGrid4->SetColumns({{QStringLiteral("Projek"), {}}});
    DBGrid5->SetColumns({{QStringLiteral("Eienskappe"), {}}});
    // Comes before the widths, because toEnglish gives the grids new column lists.
    if (m_english)
        toEnglish();
    DBGrid1->setColumnWidth(1, 170);
    DBGrid2->setColumnWidth(1, 140);
    DBGrid2->setColumnWidth(2, 60);
    DBGrid2->setColumnWidth(3, 50);
    DBGrid2->setColumnWidth(4, 60);
}

// Changes captions only; the field names must stay as they are in the tables. The columns keep the
// order used in FormCreate, since the widths set afterwards go by position.
void TTabbedevalueerDlg::toEnglish()
{
    SetCaption(QStringLiteral("Evaluation of employees"));
    PageControl1->setTabText(PageControl1->indexOf(SetupPage), QStringLiteral("Setup"));
    PageControl1->setTabText(PageControl1->indexOf(EvaluationPage), QStringLiteral("Evaluation"));
    DBGrid4->SetColumns({{QStringLiteral("Projek"), QStringLiteral("Project")}});
    DBGrid5->SetColumns({{QStringLiteral("Eienskappe"), QStringLiteral("Qualities")}});
    DBGrid1->SetColumns({{QStringLiteral("Nommer"), QStringLiteral("Number")},
                         {QStringLiteral("Van & voorletters"), QStringLiteral("Surname and Initials")},
                         {QStringLiteral("Punt"), QStringLiteral("Mark")}});
    DBGrid2->SetColumns({{QStringLiteral("Projek"), QStringLiteral("Project")},
                         {QStringLiteral("Besonderhede"), QStringLiteral("Details")},
                         {QStringLiteral("Gewig"), QStringLiteral("Weight")},
                         {QStringLiteral("Calc"), QStringLiteral("Calc")},
                         {QStringLiteral("Punt"), QStringLiteral("Mark")},
                         {QStringLiteral("Opmerking"), QStringLiteral("Remarks")}});
    DBGrid3->SetColumns({{QStringLiteral("Eienskap"), QStringLiteral("Quality")},
                         {QStringLiteral("Gewig"), QStringLiteral("Weight")},
                         {QStringLiteral("Punt"), QStringLiteral("Mark")},
                         {QStringLiteral("Opmerking"), QStringLiteral("Remark")}});
    // The result is used without a test, so a box of this name must already exist when this runs.
    findChild<QGroupBox *>(QStringLiteral("ProjectsBox"))->setTitle(QStringLiteral("Projects"));
    findChild<QGroupBox *>(QStringLiteral("QualitiesBox"))->setTitle(QStringLiteral("Qualities"));
    SpeedButton2->setText(QStringLiteral("Calculate"));
    SpeedButton1->setText(QStringLiteral("Help"));
    BitBtn1->setText(QStringLiteral("Remove"));
}

void TTabbedevalueerDlg::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Details close before their masters, so closing a master does not act on a detail that is
    // still open.
    for (store::Table *t : {&Table3, &Table2, &Table1, &Table4, &Table5}) {
        if (!t->Active())
            continue;
        // An edit that has not been posted is dropped, not saved, when the dialog goes away.
        if (t->State() != store::DataSetState::Browse)
            t->Cancel();
        t->Close();
    }
}

void TTabbedevalueerDlg::SpeedButton2Click()
{
    // The calculation reads the database, not the tables' edit buffers, so pending edits are
    // settled first, from the details up to the master.
    for (store::Table *t : {&Table3, &Table2, &Table1})
        t->CheckBrowseMode();
    // Kept because the refresh may move the cursor; null when there is no employee.
    const QVariant person = Table1.IsEmpty() ? QVariant() : Table1.FieldByName(QStringLiteral("Nommer")).Value();
    calculateEvaluations(Table1.database());
    refresh({&Table1, &Table2, &Table3});
    // Returns to the same employee through Table1's index, and the projects and qualities follow.
    if (!person.isNull())
        Table1.FindKey({person});
    // The data module has its own open tables, which are reread so that they do not keep showing
    // old marks.
    data::Formdata->refreshOpenTables();
}

void TTabbedevalueerDlg::SpeedButton1Click()
{
    HelpText->setVisible(!HelpText->isVisible());
}

void TTabbedevalueerDlg::BitBtn1Click()
{
    const bool english = m_english;
    const QString first = english ? QStringLiteral("Employee is being removed - remove all records on this page ?")
                                  : QStringLiteral("Werknemer word ontslaan - verwyder alle rekords op die blad ?");
    const QString last = english ? QStringLiteral("FINAL WARNING - remove all records on this page ?")
                                 : QStringLiteral("LAASTE WAARSKYWING - verwyder alle rekords op die blad ?");
    // The second question is asked only after a yes to the first; any other answer to either one
    // leaves without a change.
    if (ui::MessageDlg(first, ui::mtWarning, ui::mbYesNo) != ui::mrYes
        || ui::MessageDlg(last, ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    // Without an employee there is no number to delete by.
    if (Table1.IsEmpty())
        return;
    // Settles edits in both tables before their rows are deleted beneath them.
    for (store::Table *t : {&Table3, &Table2})
        t->CheckBrowseMode();
    removeEvaluation(Table1.database(), Table1.FieldByName(QStringLiteral("Nommer")).AsInteger());
    // Table1 is left alone, as the deletion does not touch its rows.
    refresh({&Table2, &Table3});
}

}  // namespace kv::employees
