#include "personnel/Rekord.h"

#include "data/Unitdata.h"
#include "employees/EmployeeOrder.h"
#include "personnel/LeaveOptions.h"
#include "personnel/PersonnelControls.h"
#include "personnel/RecordsWork.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::personnel {

using ui::GridColumn;

namespace {

using data::fd;

// Every table the dialog works on, masters before their details.
std::vector<store::Table *> recordsTables(data::TFormdata &m)
{
    return {m.Tablemagt, m.Table12, m.Table35, m.Table32, m.Table33, m.Table34,
            m.Table11,   m.Table30, m.Table31, m.Table37};
}

QString helpEmployees()
{
    return QStringLiteral(
        "Kies eers die betrokke werknemer op hierdie bladsy; die ander bladsye wys die rekords van die werknemer "
        "wat hier gekies is.\n\n"
        "BEREKEN: bereken vir elke werknemer die geskeduleerde benutting (ure per betaalperiode) uit sy pligte, en "
        "die persentasie benutting van sy werksure.\n\n"
        "ONTSLAG: word slegs gebruik by ontslag van werknemers. Dit verwyder die werknemer se pligte, kursusse, "
        "bevorderings en verlofgeskiedenis; die werknemer self bly in die personeellêer.");
}

QString helpDuties()
{
    return QStringLiteral(
        "Indien die FREQ en MINUTE kolomme ingevul word, word die subtotaal (FREQ maal MINUTE) bereken.\n"
        "FREQ is die aantal kere per betaalperiode wat die plig gedoen word, MINUTE die minute wat dit elke keer "
        "neem. Die som van die subtotale, in ure, is die werknemer se geskeduleerde benutting (bereken op die "
        "eerste bladsy).\n"
        "Kies die roetine en die aktiwiteit onder die tabel.");
}

QString helpCourses()
{
    return QStringLiteral(
        "TYDPERK is die normale duur van die kursus.\n"
        "% is die uitslag wat die werknemer behaal het.\n"
        "TERUGWERK is die tydperk wat die werknemer na die kursus by die werkgewer moet terugwerk.");
}

QString helpPromotions()
{
    return QStringLiteral(
        "Hierdie tabel moet ingevul word om 'n geskiedenis van die werknemer se aanstellings, bevorderings, "
        "graderings, departemente en tariewe te hou.");
}

QString helpLeaveSummary()
{
    return QStringLiteral(
        "HULPSKERM - VERLOFOPSOMMING\n\n"
        "A: die verlofsyfers van elke werknemer word bereken uit sy verlofrekords tussen die begin- en einddatum.\n"
        "B: die verlofsyfers word bereken uit al die beskikbare verlofrekords. Doen dit voor die loonlopie, sodat "
        "die verlofbalanse die betaalstate bereik.\n"
        "VERWYDER GESKIEDENIS: die verlofrekords tussen die datums word per werknemer saamgevoeg in een rekord.\n"
        "Gebruik die regter muisknop op 'n datum om vandag se datum in te vul.\n\n"
        "BV = Betaalde verlof\nOV = Onbetaalde verlof\nSV = Siek verlof\nMV = Menslikheidsverlof\n"
        "ASV = Afwesig sonder verlof");
}

QString helpLeaveDetail()
{
    return QStringLiteral(
        "Kies eers die betrokke werknemer op die eerste bladsy. Hier staan die werknemer se verlofrekords een vir "
        "een: die tydperk, die verlof verdien (inkrement) en die dae geneem van elke soort verlof.");
}

// The leave figures take the room of their figures (the titles still fit).
void narrowFigures(ui::DBGrid *grid, int from)
{
    const int figures = grid->fontMetrics().averageCharWidth() * 9;
    for (int column = from; column < grid->model()->columnCount(); ++column) {
        const QString field = grid->model()->headerData(column, Qt::Horizontal).toString();
        const int width = std::max(figures, grid->horizontalHeader()->sectionSizeHint(column));
        if (grid->columnWidth(column) > width && field.size() <= 8)
            grid->setColumnWidth(column, width);
    }
}

bool answeredYes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// A page with its content and, over the content, its help text.
QWidget *page(QLayout *content, const Help &help)
{
    auto *p = new QWidget;
    auto *layout = new QVBoxLayout(p);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(help.button);
    layout->addLayout(top);
    layout->addWidget(help.text);
    layout->addLayout(content, 1);
    help.text->setParent(p);
    help.button->setParent(p);
    return p;
}

}  // namespace

void openRecordsTables(data::TFormdata &module)
{
    module.Table12->SetMasterSource(nullptr);
    employees::setEmployeeOrder(*module.Table12, employees::EmployeeOrder::Numeries);
    openTables(recordsTables(module));
    module.Tablemagt->First();
}

void closeRecordsTables(data::TFormdata &module)
{
    closeTables(recordsTables(module));
}

TTabbedRekordsDlg::TTabbedRekordsDlg(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
    FormShow();
}

TTabbedRekordsDlg::~TTabbedRekordsDlg()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TTabbedRekordsDlg::FormCreate()
{
    openRecordsTables(fd());
    createControls();
}

void TTabbedRekordsDlg::FormShow()
{
    TabbedNotebook1->setCurrentIndex(4);
}

void TTabbedRekordsDlg::FormClose()
{
    m_closed = true;
    if (data::Formdata)
        closeRecordsTables(fd());
}

void TTabbedRekordsDlg::done(int result)
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

QWidget *TTabbedRekordsDlg::createEmployeePage()
{
    store::DataSource *source = fd().DataSource12;
    DBGrid1 = grid(nullptr, QStringLiteral("DBGrid1"), source,
                   {{QStringLiteral("Nommer"), inLanguage("Nommer", "Number")},
                    {QStringLiteral("Van & voorletters"), inLanguage("Van & voorletters", "Surname and initials")},
                    {QStringLiteral("Werksure"), inLanguage("Werksure", "Hours")},
                    {QStringLiteral("Uurtarief"), inLanguage("Uurtarief", "Tariff")},
                    {QStringLiteral("Benutting"), inLanguage("Benutting", "Utilisation")},
                    {QStringLiteral("Pers"), inLanguage("Pers", "Percentage")}},
                   true);
    DBGrid1->SetRowSelect(true);
    SpeedButton1 = button(nullptr, QStringLiteral("SpeedButton1"), inLanguage("Bereken benutting", "Calculate utilisation"));
    SpeedButton1->setToolTip(QStringLiteral("Bereken die geskeduleerde benutting en persentasie benutting"));
    BitBtn2 = button(nullptr, QStringLiteral("BitBtn2"), inLanguage("Ontslag", "Remove"));
    BitBtn2->setToolTip(QStringLiteral("Word slegs gebruik by ontslag van werknemers"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator1"), source, kBrowse));
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(BitBtn2);
    auto *content = new QVBoxLayout;
    content->addWidget(DBGrid1, 1);
    content->addLayout(buttons);
    return page(content, help(nullptr, QStringLiteral("Memo1"), helpEmployees()));
}

QWidget *TTabbedRekordsDlg::createDutiesPage()
{
    store::DataSource *source = fd().DataSource35;
    DBGrid2 = grid(nullptr, QStringLiteral("DBGrid2"), source,
                   {{QStringLiteral("Beskrywing"), inLanguage("Beskrywing", "Description")},
                    {QStringLiteral("Roetine"), inLanguage("Roetine", "Routine")},
                    {QStringLiteral("Aktiwiteit"), inLanguage("Aktiwiteit", "Activity")},
                    {QStringLiteral("Freq"), inLanguage("Freq", "Frequency")},
                    {QStringLiteral("Minute"), inLanguage("Minute", "Minutes")},
                    {QStringLiteral("Subtot"), inLanguage("Subtot", "SubTot"), true},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    DBGrid2->setColumnWidth(0, DBGrid2->fontMetrics().averageCharWidth() * 35);
    DBComboBox1 = new ui::DBComboBox;
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->SetDataSource(source);
    DBComboBox1->SetDataField(QStringLiteral("Roetine"));
    DBComboBox1->addItems({"Jaarliks", "Kwartaalliks", "Twee Maandeliks", "Maandeliks", "Drie Weekliks",
                           "Twee Weekliks", "Weekliks", "Daagliks"});
    DBLookupComboBox1 = new ui::DBLookupComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetDataSource(source);
    DBLookupComboBox1->SetDataField(QStringLiteral("Aktiwiteit"));
    DBLookupComboBox1->SetListSource(fd().DataSource11);
    DBLookupComboBox1->SetKeyField(QStringLiteral("Aktiwiteit"));
    DBLookupComboBox1->SetListField(QStringLiteral("Aktiwiteit"));
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(inLanguage("Roetine", "Routine")));
    pickers->addWidget(DBComboBox1, 1);
    pickers->addWidget(new QLabel(inLanguage("Aktiwiteit", "Activity")));
    pickers->addWidget(DBLookupComboBox1, 1);
    auto *content = new QVBoxLayout;
    content->addWidget(DBGrid2, 1);
    content->addLayout(pickers);
    content->addWidget(navigator(nullptr, QStringLiteral("DBNavigator2"), source, kAllButtons), 0, Qt::AlignLeft);
    return page(content, help(nullptr, QStringLiteral("Memo2"), helpDuties()));
}

QWidget *TTabbedRekordsDlg::createCoursesPage()
{
    store::DataSource *source = fd().DataSource33;
    DBGrid3 = grid(nullptr, QStringLiteral("DBGrid3"), source,
                   {{QStringLiteral("Kursusbeskrywing"), inLanguage("Kursusbeskrywing", "Description")},
                    {QStringLiteral("Datum"), inLanguage("Datum", "Date")},
                    {QStringLiteral("Tydperk"), inLanguage("Tydperk", "Time frame")},
                    {QStringLiteral("%"), QStringLiteral("%")},
                    {QStringLiteral("Terugwerk"), inLanguage("Terugwerk", "Return work")},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    auto *content = new QVBoxLayout;
    content->addWidget(DBGrid3, 1);
    content->addWidget(navigator(nullptr, QStringLiteral("DBNavigator3"), source, kAllButtons), 0, Qt::AlignLeft);
    return page(content, help(nullptr, QStringLiteral("Memo3"), helpCourses()));
}

QWidget *TTabbedRekordsDlg::createPromotionsPage()
{
    store::DataSource *source = fd().DataSource32;
    DBGrid4 = grid(nullptr, QStringLiteral("DBGrid4"), source,
                   {{QStringLiteral("Datum"), inLanguage("Datum", "Date")},
                    {QStringLiteral("Posnaam"), inLanguage("Posnaam", "Position")},
                    {QStringLiteral("Gradering"), inLanguage("Gradering", "Grade")},
                    {QStringLiteral("Departement"), inLanguage("Departement", "Department")},
                    {QStringLiteral("Uurtarief"), inLanguage("Uurtarief", "Tariff")},
                    {QStringLiteral("Opmerking"), inLanguage("Opmerking", "Remarks")},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    auto *content = new QVBoxLayout;
    content->addWidget(DBGrid4, 1);
    content->addWidget(navigator(nullptr, QStringLiteral("DBNavigator4"), source, kAllButtons), 0, Qt::AlignLeft);
    return page(content, help(nullptr, QStringLiteral("Memo4"), helpPromotions()));
}

QWidget *TTabbedRekordsDlg::createLeaveSummary()
{
    store::DataSource *source = fd().DataSource12;
    auto *heading = new QLabel(inLanguage("VERLOF OPSOMMING", "LEAVE SUMMARY"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    DBGrid5 = grid(nullptr, QStringLiteral("DBGrid5"), source,
                   {{QStringLiteral("Nommer"), inLanguage("Nommer", "Number")},
                    {QStringLiteral("Van & voorletters"), inLanguage("Van & voorletters", "Surname and initials")},
                    {QStringLiteral("Verlofbegin"), inLanguage("Verlofbegin", "Balance")},
                    {QStringLiteral("Verlofopgehoop"), inLanguage("Opgehoop", "Accum")},
                    {QStringLiteral("BV"), inLanguage("BV", "PL")},
                    {QStringLiteral("OV"), inLanguage("OV", "UL")},
                    {QStringLiteral("SV"), inLanguage("SV", "ML")},
                    {QStringLiteral("MV"), inLanguage("MV", "HL")},
                    {QStringLiteral("ASV"), inLanguage("ASV", "AWOL")},
                    {QStringLiteral("Beskikb"), inLanguage("Beskikb", "Avail")},
                    {QStringLiteral("Verlofinkrement"), inLanguage("Inkrement", "Increment")}},
                   true);
    DBGrid5->SetRowSelect(true);
    narrowFigures(DBGrid5, 2);

    DBEdit1 = dbEdit(nullptr, QStringLiteral("DBEdit1"), fd().DataSource1, QStringLiteral("BPerDatum"));
    DBEdit2 = dbEdit(nullptr, QStringLiteral("DBEdit2"), fd().DataSource1, QStringLiteral("EPerDatum"));
    PopupMenu1 = new QMenu(this);
    PopupMenu2 = new QMenu(this);
    ui::connectGuarded(PopupMenu1->addAction(QStringLiteral("Begindatum is vandag se datum")), &QAction::triggered,
                       this, &TTabbedRekordsDlg::Vandagsedatum1Click);
    ui::connectGuarded(PopupMenu2->addAction(QStringLiteral("Einddatum is vandag se datum")), &QAction::triggered,
                       this, &TTabbedRekordsDlg::Vandagsedatum2Click);
    for (auto [edit, menu] : {std::pair{DBEdit1, PopupMenu1}, std::pair{DBEdit2, PopupMenu2}}) {
        edit->setToolTip(QStringLiteral("Gebruik regter muisknop"));
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        QMenu *m = menu;
        ui::DBEdit *e = edit;
        connect(edit, &QWidget::customContextMenuRequested, this,
                [m, e](const QPoint &at) { m->popup(e->mapToGlobal(at)); });
    }
    SpeedButton16 = button(nullptr, QStringLiteral("SpeedButton16"), QStringLiteral("A"));
    SpeedButton16->setToolTip(QStringLiteral("Verlof syfers soos bereken tussen datums"));
    SpeedButton17 = button(nullptr, QStringLiteral("SpeedButton17"), QStringLiteral("B"));
    SpeedButton17->setToolTip(QStringLiteral("Verlofsyfers word bereken vanaf alle beskikbare rekords."));
    BitBtn1 = button(nullptr, QStringLiteral("BitBtn1"),
                     inLanguage("Verwyder geskiedenis tussen datums hieronder.", "Remove history between dates"));
    SpeedButton14 = button(nullptr, QStringLiteral("SpeedButton14"), inLanguage("Verlofstaat", "Leave statement"));
    BitBtn3 = button(nullptr, QStringLiteral("BitBtn3"), QStringLiteral("Verlofdetail"));
    BitBtn4 = button(nullptr, QStringLiteral("BitBtn4"), QStringLiteral("Verlofaansoek"));
    BitBtn4->setEnabled(false);  // no leave application is built

    auto *window = new QGridLayout;
    window->addWidget(new QLabel(inLanguage("Begin datum", "Begin date")), 0, 0);
    window->addWidget(new QLabel(inLanguage("Eind datum", "End date")), 0, 1);
    window->addWidget(DBEdit1, 1, 0);
    window->addWidget(DBEdit2, 1, 1);
    window->addWidget(BitBtn1, 1, 2);
    window->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator5"), source, kBrowse));
    for (QPushButton *b : {SpeedButton16, SpeedButton17})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 24);
    buttons->addWidget(SpeedButton16);
    buttons->addWidget(SpeedButton17);
    buttons->addStretch();
    buttons->addWidget(SpeedButton14);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    auto *content = new QVBoxLayout;
    content->addWidget(heading);
    content->addWidget(DBGrid5, 1);
    content->addLayout(buttons);
    content->addLayout(window);
    return page(content, help(nullptr, QStringLiteral("Memo5"), helpLeaveSummary()));
}

QWidget *TTabbedRekordsDlg::createLeaveDetail()
{
    store::DataSource *source = fd().DataSource34;
    DBGrid6 = grid(nullptr, QStringLiteral("DBGrid6"), source,
                   {{QStringLiteral("BDatum"), inLanguage("BDatum", "BDate")},
                    {QStringLiteral("EDatum"), inLanguage("EDatum", "EDate")},
                    {QStringLiteral("Inkrement"), inLanguage("Inkrement", "Increment")},
                    {QStringLiteral("BV"), inLanguage("BV", "PL")},
                    {QStringLiteral("OV"), inLanguage("OV", "UL")},
                    {QStringLiteral("SV"), inLanguage("SV", "ML")},
                    {QStringLiteral("MV"), inLanguage("MV", "HL")},
                    {QStringLiteral("ASV"), inLanguage("ASV", "AWOL")},
                    {QStringLiteral("VerlofRede"), inLanguage("Rede vir verlof", "Reason for leave")},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    narrowFigures(DBGrid6, 0);
    DBGrid6->setColumnWidth(8, DBGrid6->fontMetrics().averageCharWidth() * 30);
    auto *content = new QVBoxLayout;
    content->addWidget(DBGrid6, 1);
    content->addWidget(navigator(nullptr, QStringLiteral("DBNavigator6"), source, kAllButtons), 0, Qt::AlignLeft);
    return page(content, help(nullptr, QStringLiteral("Memo6"), helpLeaveDetail()));
}

QWidget *TTabbedRekordsDlg::createLeavePage()
{
    Notebook1 = new QTabWidget;
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->addTab(createLeaveSummary(), inLanguage("Opsomming", "Summary"));
    Notebook1->addTab(createLeaveDetail(), QStringLiteral("Detail"));
    ui::connectGuarded(Notebook1, &QTabWidget::currentChanged, this, [this] { followEmployee(); });
    auto *p = new QWidget;
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Notebook1);
    return p;
}

void TTabbedRekordsDlg::createControls()
{
    setObjectName(QStringLiteral("TabbedRekordsDlg"));
    SetCaption(inLanguage("Personeel Rekords", "Employee records"));
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->addTab(createEmployeePage(), inLanguage("Werknemer", "Employee"));
    TabbedNotebook1->addTab(createDutiesPage(), inLanguage("Benutting", "Utilisation"));
    TabbedNotebook1->addTab(createCoursesPage(), inLanguage("Kursusse", "Courses"));
    TabbedNotebook1->addTab(createPromotionsPage(), inLanguage("Bevorderings", "Promotions"));
    TabbedNotebook1->addTab(createLeavePage(), inLanguage("Verlof", "Leave"));
    const SideColumn side = sideColumn(this, fd().DataSource12, inLanguage("&Voltooi", "Done"));
    DBImage1 = side.photo;
    BitBtnDone = side.close;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(TabbedNotebook1, 1);
    layout->addLayout(side.layout);
    resize(980, 620);

    using ui::connectGuarded;
    connectGuarded(TabbedNotebook1, &QTabWidget::currentChanged, this, &TTabbedRekordsDlg::TabbedNotebook1Change);
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TTabbedRekordsDlg::SpeedButton1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TTabbedRekordsDlg::BitBtn2Click);
    connectGuarded(SpeedButton16, &QPushButton::clicked, this, &TTabbedRekordsDlg::SpeedButton16Click);
    connectGuarded(SpeedButton17, &QPushButton::clicked, this, &TTabbedRekordsDlg::SpeedButton17Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TTabbedRekordsDlg::BitBtn1Click);
    connectGuarded(SpeedButton14, &QPushButton::clicked, this, &TTabbedRekordsDlg::SpeedButton14Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TTabbedRekordsDlg::BitBtn3Click);
    connectGuarded(BitBtnDone, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

void TTabbedRekordsDlg::followEmployee()
{
    if (fd().Table12->Active() && !fd().Table12->IsEmpty())
        SetCaption(fd().Table12->FieldByName(QStringLiteral("Van & voorletters")).AsString());
}

void TTabbedRekordsDlg::TabbedNotebook1Change()
{
    followEmployee();
}

void TTabbedRekordsDlg::SpeedButton1Click()
{
    computeUtilisation(fd());
}

void TTabbedRekordsDlg::BitBtn2Click()
{
    store::Table &staff = *fd().Table12;
    if (staff.IsEmpty())
        return;
    if (!answeredYes(inLanguage("Werknemer word ontslaan - verwyder alle rekords op die blad ?",
                                "Employee detail is going to be removed - continue ?"))
        || !answeredYes(inLanguage("LAASTE WAARSKYWING - verwyder alle rekords op die blad ?",
                                   "LAST WARNING - continue ?")))
        return;
    removeEmployeeRecords(fd(), staff.FieldByName(QStringLiteral("Nommer")).AsInteger());
}

// The window's dates as typed, posted; false (after saying why) when they
// do not make a window.
bool TTabbedRekordsDlg::windowReady()
{
    store::Table &company = *fd().Tablemagt;
    for (ui::DBEdit *edit : {DBEdit1, DBEdit2})
        if (!edit->UpdateRecord())
            return false;
    if (company.State() != store::DataSetState::Browse)
        company.Post();
    if (leaveWindow(fd()).complete())
        return true;
    ui::MessageDlg(inLanguage("Vul eers die begin- en einddatum in, die begindatum voor die einddatum.",
                              "Fill in the begin and end date first, the begin date before the end date."),
                   ui::mtWarning, ui::mbOK);
    return false;
}

void TTabbedRekordsDlg::SpeedButton16Click()
{
    if (!windowReady())
        return;
    Notebook1->setCurrentIndex(0);
    computeLeaveTotals(fd(), leaveWindow(fd()));
}

void TTabbedRekordsDlg::SpeedButton17Click()
{
    Notebook1->setCurrentIndex(0);
    computeLeaveTotals(fd(), std::nullopt);
}

void TTabbedRekordsDlg::BitBtn1Click()
{
    if (!windowReady())
        return;
    if (!answeredYes(inLanguage("Konsolideer verlof met datum soos ingelees ?", "Consolidate leave between dates ?")))
        return;
    consolidateLeave(fd(), leaveWindow(fd()), inLanguage("Gekonsolideer", "Consolidated"));
}

void TTabbedRekordsDlg::setWindowDate(const char *field)
{
    store::Table &company = *fd().Tablemagt;
    company.Edit();
    company.FieldByName(QString::fromLatin1(field)).SetValue(QDate::currentDate());
    company.Post();
}

void TTabbedRekordsDlg::Vandagsedatum1Click()
{
    setWindowDate("BPerDatum");
}

void TTabbedRekordsDlg::Vandagsedatum2Click()
{
    setWindowDate("EPerDatum");
}

void TTabbedRekordsDlg::SpeedButton14Click()
{
    TFormWerkspan form(this);
    form.ShowModal();
}

void TTabbedRekordsDlg::BitBtn3Click()
{
    auto *form = new TFormVerlofDet(this);
    form->Show();
}

}  // namespace kv::personnel
