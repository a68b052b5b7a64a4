#include "attendance/hours/UreF.h"

#include "attendance/hours/WeekHours.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::attendance::hours {

namespace {

using ui::GridColumn;

const QStringList kProcedure{
    "GAAN NA DIE OPSTEL BLADSY",
    "Vir een week vul die normale werksure in en merk Sondae en vakansie dae",
    "",
    "GAAN NA DIE TYWERK BLADSY",
    "Kliek op reset.",
    "Vul dan net die ure in van die werkers wat anders gewerk het.",
    "Kliek op VERWERK om totale ure, oortyd ure en ASV te bereken",
    "",
    "GAAN NA DIE AFWESIG BLASY",
    "Vul siekverlof en ander verlof in",
    "Kliek dan op RESET + POS vir die eerste week van die periode",
    "of POS + VOEGBY vir ander weke van die periode.",
};

QList<GridColumn> columns(const QStringList &fields, const QList<int> &widths)
{
    QList<GridColumn> list;
    for (int i = 0; i < fields.size(); ++i) {
        GridColumn column(fields[i], QString());
        column.width = widths[i];
        list.append(column);
    }
    return list;
}

void retitle(ui::DBGrid *grid, const QStringList &titles)
{
    QList<GridColumn> list = grid->dataSetModel()->columns();
    for (int i = 0; i < list.size(); ++i)
        list[i].title = titles.value(i);
    grid->SetColumns(list);
}

QToolButton *toolButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    return button;
}

ui::DBNavigator *navigator(store::DataSource *source, ui::NavigateButtons buttons, QWidget *parent)
{
    auto *nav = new ui::DBNavigator(parent);
    nav->SetDataSource(source);
    nav->SetVisibleButtons(buttons);
    return nav;
}

const ui::NavigateButtons kWalkAndPost = ui::NavigateButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast
                                                             | ui::nbPost | ui::nbCancel);

}  // namespace

TUreForm::TUreForm(QWidget *parent)
    : ui::Form(parent), UreTable(QStringLiteral("UreTable")), OpstelTable(QStringLiteral("OpstelTable"))
{
    UreSource = new store::DataSource(&UreTable, this);
    OpstelSource = new store::DataSource(&OpstelTable, this);
    createControls();
    FormCreate();
    m_created = true;
}

TUreForm::~TUreForm()
{
    if (m_created)
        ui::guarded(this, [this] { FormDestroy(); });
}

void TUreForm::createControls()
{
    setObjectName(QStringLiteral("UreForm"));
    SetCaption(QStringLiteral("Ure"));
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(createTimePage(), QStringLiteral("Tydwerk"));
    PageControl1->addTab(createAbsentPage(), QStringLiteral("Afwesig"));
    PageControl1->addTab(createSetupPage(), QStringLiteral("Opstel"));
    Button1 = new QPushButton(QStringLiteral("Voltooi"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TUreForm::Button1Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
}

QWidget *TUreForm::createTimePage()
{
    TabSheet1 = new QWidget(this);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid1 = new ui::DBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns(columns({"No", "Naam", "Ma", "Di", "Wo", "Do", "Vr", "Sa", "So", "N", "O1", "O2"},
                                {34, 134, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35}));
    DBGrid1->SetDataSource(UreSource);
    DBNavigator2 = navigator(UreSource, kWalkAndPost, TabSheet1);
    SpeedButton1 = toolButton(QStringLiteral("SpeedButton1"), QStringLiteral("Reset"), TabSheet1);
    SpeedButton2 = toolButton(QStringLiteral("SpeedButton2"), QStringLiteral("Verwerk"), TabSheet1);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TUreForm::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, &TUreForm::SpeedButton2Click);
    auto *layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(DBGrid1);
    auto *row = new QHBoxLayout;
    row->addWidget(DBNavigator2);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton2);
    row->addStretch();
    layout->addLayout(row);
    return TabSheet1;
}

QWidget *TUreForm::createAbsentPage()
{
    TabSheet2 = new QWidget(this);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    DBGrid2 = new ui::DBGrid(TabSheet2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetColumns(columns({"No", "Naam", "ASV", "BV", "OV", "MV", "SV", "Rede"},
                                {35, 141, 35, 35, 35, 35, 35, 174}));
    DBGrid2->SetDataSource(UreSource);
    DBNavigator3 = navigator(UreSource, kWalkAndPost, TabSheet2);
    Label2 = new QLabel(
        QStringLiteral("Wanneer u op VERWERK kliek op die TYDWERK bladsy, sal die ASV outomaties bereken word."),
        TabSheet2);
    Label3 = new QLabel(QStringLiteral("Wanneer u op die AFWESIG bladsy POS, word hierdie totale oorgedra na die "
                                       "VERLOF DETAIL legger."),
                        TabSheet2);
    SpeedButton3 = toolButton(QStringLiteral("SpeedButton3"),
                              QStringLiteral("POS net ure en verlof  totale - Reset eers"), TabSheet2);
    SpeedButton4 = toolButton(QStringLiteral("SpeedButton4"), QStringLiteral("POS net ure en verlof totale - Voeg by"),
                              TabSheet2);
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TUreForm::SpeedButton3Click);
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TUreForm::SpeedButton4Click);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(DBGrid2);
    layout->addWidget(DBNavigator3);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(SpeedButton3);
    layout->addWidget(SpeedButton4);
    for (int week = 1; week <= 5; ++week) {
        QPushButton *button =
            new QPushButton(QStringLiteral("Pos ure vir elke dag en verlof totale vir week%1").arg(week), TabSheet2);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(week));
        ui::connectGuarded(button, &QPushButton::clicked, this, [this, week] { BitBtnWeekClick(week); });
        BitBtn[size_t(week - 1)] = button;
        layout->addWidget(button);
    }
    return TabSheet2;
}

QWidget *TUreForm::createSetupPage()
{
    TabSheet3 = new QWidget(this);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    Label1 = new QLabel(QStringLiteral("PROSEDURE"), TabSheet3);
    Label4 = new QLabel(QStringLiteral("Wanneer hierdie bywoningsmetode gebruik word, word die VERLOF BY SPOED "
                                       "inskrywings afgeskakel tydens die POS funksies op hierdie bladsye."),
                        TabSheet3);
    Label4->setWordWrap(true);
    Memo1 = new QPlainTextEdit(kProcedure.join(QLatin1Char('\n')), TabSheet3);
    Memo1->setReadOnly(true);
    OpstelGrid = new ui::DBGrid(TabSheet3);
    OpstelGrid->setObjectName(QStringLiteral("OpstelGrid"));
    QList<GridColumn> setup = columns({"Dag", "Vakansie", "Normale"}, {52, 64, 50});
    setup[0].readOnly = true;
    setup[0].colour = palette().color(QPalette::Button);
    OpstelGrid->SetColumns(setup);
    OpstelGrid->SetDataSource(OpstelSource);
    connect(OpstelGrid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { ui::guarded(this, [this] { OpstelGridColEnter(); }); });
    DBNavigator1 = navigator(OpstelSource, ui::NavigateButtons(ui::nbPost | ui::nbCancel), TabSheet3);
    auto *layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(Label1);
    layout->addWidget(Label4);
    layout->addWidget(Memo1);
    layout->addWidget(OpstelGrid);
    layout->addWidget(DBNavigator1);
    return TabSheet3;
}

void TUreForm::FormCreate()
{
    const QString folder = data::payrollFolder();
    UreTable.SetDatabaseName(folder);
    UreTable.SetTableName(QStringLiteral("Ure"));
    OpstelTable.SetDatabaseName(folder);
    OpstelTable.SetTableName(QStringLiteral("UreOpstel"));
    OpstelTable.Open();
    UreTable.Open();
    data::TFormdata &fd = *data::Formdata;
    for (store::Table *t : {fd.Table16, fd.Tablemagt})
        if (!t->Active())
            t->Open();
    fd.Table16->First();
    PageControl1->setCurrentWidget(TabSheet3);
    if (data::mainWindow().Eng())
        useEnglish();
}

void TUreForm::useEnglish()
{
    SetCaption(QStringLiteral("Hours"));
    Button1->setText(QStringLiteral("Done"));
    PageControl1->setTabText(0, QStringLiteral("Time work"));
    SpeedButton1->setText(QStringLiteral("Reset"));
    SpeedButton2->setText(QStringLiteral("Process"));
    SpeedButton3->setText(QStringLiteral("Post - Reset"));
    SpeedButton4->setText(QStringLiteral("Post - Add"));
    retitle(DBGrid1, {"No", "Name", "Mo", "Tu", "We", "Th", "Fr", "Sa", "Su", "N", "O1", "O2"});
    PageControl1->setTabText(1, QStringLiteral("Absent"));
    retitle(DBGrid2, {"No", "Name", "AWOL", "PL", "UL", "HL", "ML", "Reason"});
    PageControl1->setTabText(2, QStringLiteral("Setup"));
    retitle(OpstelGrid, {"Day", "Vacation", "Normal"});
}

void TUreForm::FormDestroy()
{
    UreTable.Close();
    OpstelTable.Close();
}

void TUreForm::Button1Click()
{
    Close();
}

void TUreForm::OpstelGridColEnter()
{
    const QList<GridColumn> list = OpstelGrid->dataSetModel()->columns();
    const int column = OpstelGrid->currentIndex().column();
    const QString field = column >= 0 && column < list.size() ? list[column].fieldName : QString();
    OpstelGrid->SetReadOnly(field != QLatin1String("Normale") && field != QLatin1String("Vakansie"));
}

void TUreForm::SpeedButton1Click()
{
    OpstelTable.CheckBrowseMode();
    resetHours(UreTable, OpstelTable, *data::Formdata->Table16);
}

void TUreForm::SpeedButton2Click()
{
    OpstelTable.CheckBrowseMode();
    processHours(UreTable, OpstelTable);
}

void TUreForm::SpeedButton3Click()
{
    post(PostKind::ReplaceSlots, 1);
}

void TUreForm::SpeedButton4Click()
{
    post(PostKind::AddSlots, 1);
}

void TUreForm::BitBtnWeekClick(int week)
{
    post(PostKind::WeekDays, week);
}

void TUreForm::post(PostKind kind, int week)
{
    QString answer = QStringLiteral("8");
    if (!ui::InputQuery(QStringLiteral("Kovaldi"), QStringLiteral("Gemiddelde ure per dag"), answer))
        return;
    HoursPost post;
    post.kind = kind;
    post.week = week;
    const QString problem = hoursPerDayProblem(answer, post.hoursPerDay);
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::mtError, ui::mbOK);
        return;
    }
    data::TFormdata &fd = *data::Formdata;
    store::OpenFor company(*fd.Tablemagt);
    post.begin = fd.Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate();
    post.end = fd.Tablemagt->FieldByName(QStringLiteral("EPerDatum")).AsDate();
    store::Table leave(QStringLiteral("LeaveTable"));
    leave.SetDatabaseName(data::payrollFolder());
    leave.SetTableName(QStringLiteral("LEAVE"));
    UreTable.CheckBrowseMode();
    if (leaveAlreadyPosted(UreTable, leave, post)) {
        const QString question =
            data::mainWindow().Eng()
                ? QStringLiteral("The leave file already holds this week's leave for the period %1 to %2. "
                                 "Add the leave again?\n\nNo posts the hours only.")
                : QStringLiteral("Die verlof legger hou reeds hierdie week se verlof vir die periode %1 tot %2. "
                                 "Voeg die verlof weer by?\n\nNee pos net die ure.");
        const int choice = ui::MessageDlg(question.arg(post.begin.toString(Qt::ISODate),
                                                       post.end.toString(Qt::ISODate)),
                                          ui::mtConfirmation, ui::mbYesNo);
        if (choice != ui::mrYes && choice != ui::mrNo)
            return;
        post.withLeave = choice == ui::mrYes;
    }
    postHours(UreTable, *fd.Table16, leave, post);
}

void showUreForm(QWidget *parent)
{
    TUreForm form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance::hours
