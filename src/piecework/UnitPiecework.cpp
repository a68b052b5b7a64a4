#include "piecework/UnitPiecework.h"

#include "piecework/BundleCalc.h"
#include "piecework/BundlePosting.h"
#include "piecework/Bundles.h"
#include "piecework/LabourCost.h"
#include "piecework/TallySheet.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/Paths.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace kv::piecework {

namespace {

using store::Table;

data::TFormdata &fd()
{
    return *data::Formdata;
}

Table &bundles()
{
    return *fd().TablePWMain;
}

Table &lines()
{
    return *fd().TablePWDetail;
}

QFrame *panelFrame(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

ui::DBText *boundText(QWidget *parent, const char *field)
{
    auto *text = new ui::DBText(parent);
    text->SetDataSource(fd().DS_PWMain);
    text->SetDataField(QString::fromLatin1(field));
    return text;
}

// Read-only boxes of the bundle's figures, each under its caption.
QFormLayout *figures(QWidget *parent, const QList<std::pair<const char *, const char *>> &rows)
{
    auto *form = new QFormLayout;
    for (const auto &[caption, field] : rows)
        form->addRow(QString::fromLatin1(caption), boundText(parent, field));
    return form;
}

ui::DBLookupComboBox *lookup(QWidget *parent, store::DataSource *list, const char *key, const char *field)
{
    auto *box = new ui::DBLookupComboBox(parent);
    box->SetListSource(list);
    box->SetKeyField(QString::fromLatin1(key));
    box->SetListField(QString::fromLatin1(key));
    box->SetDataSource(fd().DS_PWMain);
    box->SetDataField(QString::fromLatin1(field));
    return box;
}

QComboBox *scaleList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->addItems(slidingScaleNames());
    list->setCurrentIndex(-1);
    return list;
}

ui::DBGrid *reportGrid(QWidget *parent, store::DataSource &source, const QStringList &fields, bool readOnly)
{
    auto *grid = new ui::DBGrid(parent);
    grid->SetDataSource(&source);
    QList<ui::GridColumn> columns;
    for (const QString &f : fields)
        columns.append({f, QString()});
    grid->SetColumns(columns);
    grid->SetReadOnly(readOnly);
    return grid;
}

}  // namespace

TFormPiecework::TFormPiecework(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormPiecework"));
    SetCaption(QStringLiteral("Piecework and Costing"));
    FormCreate();
}

TFormPiecework::~TFormPiecework()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormPiecework::FormCreate()
{
    data::TFormdata &m = fd();
    for (store::DataSet *t :
         {static_cast<store::DataSet *>(m.Table16), static_cast<store::DataSet *>(m.TablePWMain),
          static_cast<store::DataSet *>(m.TablePWDetail), static_cast<store::DataSet *>(m.Table4),
          static_cast<store::DataSet *>(m.TableActivities), static_cast<store::DataSet *>(m.TableCostingAccounts),
          static_cast<store::DataSet *>(m.Table12), static_cast<store::DataSet *>(m.Tablemagt),
          static_cast<store::DataSet *>(m.Table6)}) {
        m_tables.open(*t);
        t->Refresh();
    }
    m_reports = std::make_unique<LabourCostReports>();
    data::PieceworkForm.open = true;
    createControls();
    fillPeriodLists();
    connectHandlers();
}

void TFormPiecework::createControls()
{
    Label1 = new QLabel(this);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label1->setFont(heading);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(BitBtn1);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = createListPage();
    TabSheet2 = createBundlePage();
    TabSheet5 = createReportPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Bundle List"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Bundle"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Report"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
}

QWidget *TFormPiecework::createListPage()
{
    auto *page = new QWidget;
    BitBtn34 = new QPushButton(QStringLiteral("Download Data"), page);
    BitBtn35 = new QPushButton(QStringLiteral("Upload Data"), page);
    DBNavigator1 = new ui::DBNavigator(page);
    DBNavigator1->SetDataSource(fd().DS_PWMain);
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    BitBtn2 = new QPushButton(QStringLiteral("Add"), page);
    BitBtn3 = new QPushButton(QStringLiteral("Delete"), page);
    BitBtn8 = new QPushButton(QStringLiteral("Show only Posted"), page);
    BitBtn9 = new QPushButton(QStringLiteral("Show only Not Posted"), page);
    BitBtn10 = new QPushButton(QStringLiteral("Remove Filter"), page);
    BitBtn25 = new QPushButton(QStringLiteral("Post All Bundles"), page);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn34, BitBtn35, DBNavigator1, BitBtn2, BitBtn3, BitBtn8,
                                                       BitBtn9, BitBtn10, BitBtn25})
        buttons->addWidget(w);
    buttons->addStretch();
    DBGrid1 = new ui::DBGrid(page);
    DBGrid1->SetDataSource(fd().DS_PWMain);
    QList<ui::GridColumn> columns;
    for (const char *f : {"No", "Posted", "Period", "Workgroup", "Activity", "CostingAccount", "Date"})
        columns.append({QString::fromLatin1(f), QString()});
    columns.append({QStringLiteral("DayOfWeek"), QStringLiteral("DOW")});
    for (const char *f : {"WeekNo", "TotQty", "Cost", "AvgTariff", "WorkerQty"})
        columns.append({QString::fromLatin1(f), QString()});
    columns.append({QStringLiteral("HrsWorked"), QStringLiteral("Avg Hrs Worked")});
    columns.append({QStringLiteral("Type"), QString()});
    columns.append({QStringLiteral("SlidingScale"), QString()});
    DBGrid1->SetColumns(columns);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    createNewBundlePanel(page);
    return page;
}

void TFormPiecework::createNewBundlePanel(QWidget *page)
{
    Panel9 = panelFrame(page, QStringLiteral("Panel9"));
    Edit1 = new QLineEdit(Panel9);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit2 = new QLineEdit(Panel9);
    Edit2->setReadOnly(true);
    DBLookupComboBox1 = lookup(Panel9, fd().DataSource4, "Werkspan", "Workgroup");
    DBLookupComboBox2 = lookup(Panel9, fd().DS_Activities, "Activity", "Activity");
    DBLookupComboBox3 = lookup(Panel9, fd().DS_CostingAccounts, "CostingAccount", "CostingAccount");
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), Panel9);
    DateTimePicker1->setCalendarPopup(true);
    ComboBox1 = new QComboBox(Panel9);
    ComboBox1->addItems({QStringLiteral("Piecework"), QStringLiteral("Timework")});
    ComboBox1->setCurrentIndex(-1);
    Edit3 = new QLineEdit(Panel9);
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit3));
    ComboBox2 = scaleList(Panel9);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Bundle No:"), Edit1);
    form->addRow(QStringLiteral("Period:"), Edit2);
    form->addRow(QStringLiteral("Workgroup:"), DBLookupComboBox1);
    form->addRow(QStringLiteral("Activity:"), DBLookupComboBox2);
    form->addRow(QStringLiteral("Costing Account:"), DBLookupComboBox3);
    form->addRow(QStringLiteral("Date:"), DateTimePicker1);
    form->addRow(QStringLiteral("Piece or Timework:"), ComboBox1);
    form->addRow(QStringLiteral("Week No:"), Edit3);
    form->addRow(QStringLiteral("Sliding Scale:"), ComboBox2);
    BitBtn7 = new QPushButton(QStringLiteral("Add"), Panel9);
    BitBtn6 = new QPushButton(QStringLiteral("Cancel"), Panel9);
    auto *layout = new QVBoxLayout(Panel9);
    layout->addLayout(form);
    layout->addWidget(ui::okCancelRow(BitBtn7, BitBtn6));
    Panel9->resize(Panel9->sizeHint());
}

QWidget *TFormPiecework::createBundlePage()
{
    auto *page = new QWidget;
    LabelBundleNo = new QLabel(page);
    LabelWorkgroup = new QLabel(page);
    LabelActivity = new QLabel(page);
    LabelCostingAccount = new QLabel(page);
    auto *header = new QHBoxLayout;
    const std::pair<const char *, QLabel *> parts[] = {{"Bundle No:", LabelBundleNo},
                                                       {"Workgroup:", LabelWorkgroup},
                                                       {"Activity:", LabelActivity},
                                                       {"Costing Account:", LabelCostingAccount}};
    for (const auto &[caption, value] : parts) {
        header->addWidget(new QLabel(QString::fromLatin1(caption), page));
        header->addWidget(value);
    }
    DBNavigator2 = new ui::DBNavigator(page);
    DBNavigator2->SetDataSource(fd().DS_PWMain);
    DBNavigator2->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    header->addStretch();
    header->addWidget(DBNavigator2);
    PageControl2 = new QTabWidget(page);
    TabSheet3 = createSpreadsheetPage();
    TabSheet4 = createStatisticsPage();
    PageControl2->addTab(TabSheet3, QStringLiteral("Spreadsheet"));
    PageControl2->addTab(TabSheet4, QStringLiteral("Stat + Recalc"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addWidget(PageControl2, 1);
    createSmallPanels(page);
    return page;
}

QWidget *TFormPiecework::createSpreadsheetPage()
{
    auto *page = new QWidget;
    DBGrid2 = new ui::DBGrid(page);
    DBGrid2->SetDataSource(fd().DS_PWDetail);
    QList<ui::GridColumn> columns;
    for (const char *f : {"WorkerNo", "Name", "Qty", "Tariff", "AdjQty", "AdjTariff", "SubTot", "HrsWorked", "HrTariff",
                          "NormalHrTariff", "UnderHrWage"})
        columns.append({QString::fromLatin1(f), QString(), true});
    DBGrid2->SetColumns(columns);
    BitBtn5 = new QPushButton(QStringLiteral("Delete"), page);
    BitBtn4 = new QPushButton(QStringLiteral("Share Total Qty"), page);
    BitBtn13 = new QPushButton(QStringLiteral("Enter Hrs Worked"), page);
    BitBtn18 = new QPushButton(QStringLiteral("Print Spreadsheet"), page);
    BitBtn32 = new QPushButton(QStringLiteral("Apply Scale"), page);
    BitBtn33 = new QPushButton(QStringLiteral("Apply MinWage"), page);
    ComboBox12 = scaleList(page);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn5, BitBtn4, BitBtn13, BitBtn18, BitBtn32, BitBtn33})
        buttons->addWidget(b);
    buttons->addWidget(new QLabel(QStringLiteral("Sliding Scale:"), page));
    buttons->addWidget(ComboBox12);
    buttons->addStretch();
    QFormLayout *left =
        figures(page, {{"No of Workers:", "WorkerQty"}, {"Quantity Avg:", "AvgQty"}, {"Quantity Tot:", "TotQty"}});
    QFormLayout *right =
        figures(page, {{"Total Labour Cost:", "Cost"}, {"Man Hours:", "ManHours"}, {"Avg Tariff:", "AvgTariff"}});
    auto *totals = new QHBoxLayout;
    totals->addLayout(left);
    totals->addLayout(right);
    totals->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(buttons);
    layout->addLayout(totals);
    return page;
}

QWidget *TFormPiecework::createStatisticsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addLayout(figures(page, {{"No of Workers:", "WorkerQty"},
                                   {"Quantity Min:", "MinQty"},
                                   {"Quantity Max:", "MaxQty"},
                                   {"Quantity Avg:", "AvgQty"},
                                   {"Quantity Tot:", "TotQty"}}),
                    0, 0);
    auto *deviation = figures(page, {{"Avg:", "Std_Avg"},
                                     {"Lower Limit:", "Std_LowerLimit"},
                                     {"Upper Limit:", "Std_UpperLimit"},
                                     {"% Within:", "Std_PercentWithin"}});
    deviation->insertRow(0, new QLabel(QStringLiteral("Standard Deviation"), page));
    grid->addLayout(deviation, 0, 1);
    ComboBox3 = scaleList(page);
    auto *scale = figures(page, {{"Low tariff:", "SS_LowTariff"},
                                 {"Lower Limit:", "SS_LowerLimit"},
                                 {"High Tariff:", "SS_HighTariff"},
                                 {"Upper Limit:", "SS_UpperLimit"}});
    scale->insertRow(0, QStringLiteral("Sliding Scale:"), ComboBox3);
    DBEditGroupQty = new ui::DBEdit(page);
    DBEditGroupQty->SetDataSource(fd().DS_PWMain);
    DBEditGroupQty->SetDataField(QStringLiteral("SS_GroupQty"));
    scale->addRow(QStringLiteral("Group Qty:"), DBEditGroupQty);
    grid->addLayout(scale, 0, 2);
    BitBtn12 = new QPushButton(QStringLiteral("Recalc Qty/Tariff"), page);
    BitBtn11 = new QPushButton(QStringLiteral("Standard Deviation"), page);
    auto *counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("No of Workers:"), page), 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("Percentage of Workers:"), page), 0, 2);
    const char *const names[][3] = {{"Lower Limit:", "NW_LowerLimit", "NW_LowerLimitPercent"},
                                    {"Between Limit:", "NW_BetweenLimit", "NW_BetweenLimitPercent"},
                                    {"Higher Limit:", "NW_HigherLimit", "NW_HigherLimitPercent"}};
    int row = 1;
    for (const auto &n : names) {
        counts->addWidget(new QLabel(QString::fromLatin1(n[0]), page), row, 0);
        counts->addWidget(boundText(page, n[1]), row, 1);
        counts->addWidget(boundText(page, n[2]), row, 2);
        ++row;
    }
    counts->addWidget(new QLabel(QStringLiteral("Total Labour Cost:"), page), row, 0);
    counts->addWidget(boundText(page, "Cost"), row, 1);
    grid->addLayout(counts, 1, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn12);
    buttons->addWidget(BitBtn11);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

void TFormPiecework::createSmallPanels(QWidget *page)
{
    Panel10 = panelFrame(page, QStringLiteral("Panel10"));
    Edit4 = new QLineEdit(Panel10);
    BitBtn16 = new QPushButton(QStringLiteral("Cancel"), Panel10);
    BitBtn17 = new QPushButton(QStringLiteral("Divide"), Panel10);
    auto *divide = new QVBoxLayout(Panel10);
    divide->addWidget(new QLabel(QStringLiteral("Divide the amount between the workers:"), Panel10));
    divide->addWidget(Edit4);
    divide->addWidget(ui::okCancelRow(BitBtn17, BitBtn16));
    Panel10->resize(Panel10->sizeHint());

    Panel13 = panelFrame(page, QStringLiteral("Panel13"));
    Edit5 = new QLineEdit(Panel13);
    BitBtn14 = new QPushButton(QStringLiteral("Cancel"), Panel13);
    BitBtn15 = new QPushButton(QStringLiteral("Enter"), Panel13);
    auto *hours = new QVBoxLayout(Panel13);
    hours->addWidget(new QLabel(QStringLiteral("Enter the HrsWorked for all:"), Panel13));
    hours->addWidget(Edit5);
    hours->addWidget(ui::okCancelRow(BitBtn15, BitBtn14));
    Panel13->resize(Panel13->sizeHint());
}

QWidget *TFormPiecework::createReportPage()
{
    auto *page = new QWidget;
    Label10 = new QLabel(page);
    PageControl3 = new QTabWidget(page);
    struct Tab {
        QWidget *&sheet;
        const char *caption;
        QComboBox *&from, *&to;
        QPushButton *&create, *&print, *&exportButton;
        CostReport report;
    };
    Tab tabs[] = {
        {TabSheet6, "Costing Account", ComboBox4, ComboBox5, BitBtn19, BitBtn20, BitBtn28, CostReport::CostingAccount},
        {TabSheet7, "Activity", ComboBox6, ComboBox7, BitBtn21, BitBtn22, BitBtn29, CostReport::Activity},
        {TabSheet8, "Workgroup", ComboBox8, ComboBox9, BitBtn23, BitBtn24, BitBtn30, CostReport::Workgroup},
        {TabSheet9, "Activities per Account", ComboBox10, ComboBox11, BitBtn26, BitBtn27, BitBtn31,
         CostReport::ActivitiesPerAccount},
    };
    for (Tab &t : tabs) {
        t.sheet = new QWidget;
        t.from = new QComboBox(t.sheet);
        t.to = new QComboBox(t.sheet);
        t.create = new QPushButton(QStringLiteral("Create Report"), t.sheet);
        t.print = new QPushButton(QStringLiteral("Print Report"), t.sheet);
        t.exportButton = new QPushButton(QStringLiteral("Export"), t.sheet);
        t.print->setEnabled(false);
        t.exportButton->setEnabled(false);
        auto *bar = new QHBoxLayout;
        bar->addWidget(new QLabel(QStringLiteral("From Period: "), t.sheet));
        bar->addWidget(t.from);
        bar->addWidget(new QLabel(QStringLiteral("To Period: "), t.sheet));
        bar->addWidget(t.to);
        for (QPushButton *b : {t.create, t.print, t.exportButton})
            bar->addWidget(b);
        bar->addStretch();
        auto *layout = new QVBoxLayout(t.sheet);
        layout->addLayout(bar);
        const QString key = QString::fromLatin1(t.report == CostReport::Workgroup  ? "Workgroup"
                                                : t.report == CostReport::Activity ? "Activity"
                                                                                   : "CostingAccount");
        if (t.report == CostReport::ActivitiesPerAccount) {
            DBGrid6 = reportGrid(t.sheet, m_reports->source(t.report), {key, QStringLiteral("TotalCost")}, false);
            DBGrid7 = reportGrid(t.sheet, m_reports->detailSource(),
                                 {QStringLiteral("Activity"), QStringLiteral("TotalCost"),
                                  QStringLiteral("TotalMHours"), QStringLiteral("TotalQty")},
                                 false);
            layout->addWidget(DBGrid6, 1);
            layout->addWidget(DBGrid7, 1);
        } else {
            const QStringList fields = t.report == CostReport::CostingAccount
                                           ? QStringList{key, "TotalCost", "TotalQty", "TotalMHours"}
                                           : QStringList{key, "TotalCost", "TotalMHours", "TotalQty"};
            ui::DBGrid *grid = reportGrid(t.sheet, m_reports->source(t.report), fields, true);
            (t.report == CostReport::CostingAccount ? DBGrid3
             : t.report == CostReport::Activity     ? DBGrid4
                                                    : DBGrid5) = grid;
            layout->addWidget(grid, 1);
        }
        PageControl3->addTab(t.sheet, QString::fromLatin1(t.caption));
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label10);
    layout->addWidget(PageControl3, 1);
    return page;
}

void TFormPiecework::fillPeriodLists()
{
    QStringList periods;
    Table &calendar = *fd().Table6;
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        periods << calendar.FieldByName(QStringLiteral("Periodenr")).AsString();
    for (QComboBox *list : {ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8, ComboBox9, ComboBox10, ComboBox11}) {
        list->addItems(periods);
        list->setCurrentIndex(-1);
    }
}

void TFormPiecework::keepInStep(QComboBox *changed, const QList<QComboBox *> &others)
{
    for (QComboBox *list : others) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(changed->currentIndex());
    }
}

void TFormPiecework::connectHandlers()
{
    using ui::connectGuarded;
    using F = TFormPiecework;
    const std::pair<QPushButton *, void (F::*)()> buttons[] = {
        {BitBtn1, &F::BitBtn1Click},   {BitBtn2, &F::BitBtn2Click},   {BitBtn3, &F::BitBtn3Click},
        {BitBtn4, &F::BitBtn4Click},   {BitBtn5, &F::BitBtn5Click},   {BitBtn6, &F::BitBtn6Click},
        {BitBtn7, &F::BitBtn7Click},   {BitBtn8, &F::BitBtn8Click},   {BitBtn9, &F::BitBtn9Click},
        {BitBtn10, &F::BitBtn10Click}, {BitBtn11, &F::BitBtn11Click}, {BitBtn12, &F::BitBtn12Click},
        {BitBtn13, &F::BitBtn13Click}, {BitBtn14, &F::BitBtn14Click}, {BitBtn15, &F::BitBtn15Click},
        {BitBtn16, &F::BitBtn16Click}, {BitBtn17, &F::BitBtn17Click}, {BitBtn18, &F::BitBtn18Click},
        {BitBtn25, &F::BitBtn25Click}, {BitBtn32, &F::BitBtn32Click}, {BitBtn33, &F::BitBtn33Click},
    };
    for (const auto &[button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, handler);
    connectGuarded(BitBtn34, &QPushButton::clicked, this, &F::SpeedButton1Click);
    connectGuarded(BitBtn35, &QPushButton::clicked, this, &F::SpeedButton2Click);
    connectGuarded(DBLookupComboBox2, &QComboBox::activated, this, &F::DBLookupComboBox2CloseUp);
    connectGuarded(ComboBox3, &QComboBox::currentIndexChanged, this, &F::ComboBox3Change);
    connectGuarded(ComboBox12, &QComboBox::currentIndexChanged, this, &F::ComboBox12Change);
    DBNavigator2->OnClick = [this](ui::NavigateBtn) { ui::guarded(this, [this] { DBNavigator2Click(); }); };
    connectGuarded(PageControl1, &QTabWidget::currentChanged, this,
                   [this](int index) { pageChanged(PageControl1, index, m_mainPage); });
    connectGuarded(PageControl2, &QTabWidget::currentChanged, this,
                   [this](int index) { pageChanged(PageControl2, index, m_bundlePage); });
    connectGuarded(PageControl3, &QTabWidget::currentChanged, this, [this](int index) {
        int unused = index;
        pageChanged(PageControl3, index, unused);
    });
    connectReportHandlers();
}

void TFormPiecework::connectReportHandlers()
{
    using ui::connectGuarded;
    using F = TFormPiecework;
    const std::pair<QPushButton *, void (F::*)()> buttons[] = {
        {BitBtn19, &F::BitBtn19Click}, {BitBtn20, &F::BitBtn20Click}, {BitBtn21, &F::BitBtn21Click},
        {BitBtn22, &F::BitBtn22Click}, {BitBtn23, &F::BitBtn23Click}, {BitBtn24, &F::BitBtn24Click},
        {BitBtn26, &F::BitBtn26Click}, {BitBtn27, &F::BitBtn27Click}, {BitBtn28, &F::BitBtn28Click},
        {BitBtn29, &F::BitBtn29Click}, {BitBtn30, &F::BitBtn30Click}, {BitBtn31, &F::BitBtn31Click},
    };
    for (const auto &[button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, handler);
    const QList<QComboBox *> fromLists{ComboBox4, ComboBox6, ComboBox8, ComboBox10};
    const QList<QComboBox *> toLists{ComboBox5, ComboBox7, ComboBox9, ComboBox11};
    for (const QList<QComboBox *> &group : {fromLists, toLists}) {
        for (QComboBox *list : group) {
            QList<QComboBox *> others = group;
            others.removeOne(list);
            connectGuarded(list, &QComboBox::currentIndexChanged, this,
                           [this, list, others] { keepInStep(list, others); });
        }
    }
}

void TFormPiecework::pageChanged(QTabWidget *pages, int index, int &previous)
{
    if (pages == PageControl1) {
        if (previous == 0)
            TabSheet1Hide();
        else if (previous == 1)
            TabSheet2Hide();
        previous = index;
        const std::array<void (TFormPiecework::*)(), 3> shows{
            &TFormPiecework::TabSheet1Show, &TFormPiecework::TabSheet2Show, &TFormPiecework::TabSheet5Show};
        (this->*shows.at(index))();
    } else if (pages == PageControl2) {
        previous = index;
        index == 0 ? TabSheet3Show() : TabSheet4Show();
    } else {
        const std::array<void (TFormPiecework::*)(), 4> shows{
            &TFormPiecework::TabSheet6Show, &TFormPiecework::TabSheet7Show, &TFormPiecework::TabSheet8Show,
            &TFormPiecework::TabSheet9Show};
        (this->*shows.at(index))();
    }
}

void TFormPiecework::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TFormPiecework::FormShow()
{
    const QString folder = fd().Table16->DatabaseName();
    const QString file = rtl::FindFileCaseInsensitive(folder, QStringLiteral("RESET.INI"));
    m_hoursPerDay = file.isEmpty()
                        ? QString()
                        : ini::IniFile(file).ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QString());
    // A divisor that is no number above 0 gives no normal hourly tariff.
    data::PieceworkForm.hoursPerDay = hoursPerDayUsable(m_hoursPerDay) ? m_hoursPerDay : QString();
    lines().Refresh();
    {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    m_mainPage = 0;
    TabSheet1Show();
}

void TFormPiecework::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

void TFormPiecework::FormClose()
{
    m_closed = true;
    if (bundles().State() != store::DataSetState::Browse && bundles().Active())
        bundles().Cancel();
    data::PieceworkForm = {};
    m_tables.closeAll();
}

void TFormPiecework::warn(const QString &text)
{
    ui::MessageDlg(text, ui::mtWarning, ui::mbOK);
}

void TFormPiecework::warnIfRefused(const QString &refusal)
{
    if (!refusal.isEmpty())
        warn(refusal);
}

int TFormPiecework::currentPeriod()
{
    Table &company = *fd().Tablemagt;
    company.First();
    return company.FieldByName(QStringLiteral("Periode")).AsInteger();
}

void TFormPiecework::showCentred(QFrame *panel)
{
    QWidget *area = panel->parentWidget();
    panel->resize(panel->sizeHint());
    panel->move((area->width() - panel->width()) / 2, (area->height() - panel->height()) / 2);
    panel->show();
    panel->raise();
}

void TFormPiecework::hidePanel(QFrame *panel, QLineEdit *edit)
{
    panel->hide();
    if (edit)
        edit->clear();
}

// ---- the bundle list --------------------------------------------------------

void TFormPiecework::BitBtn1Click()
{
    SetModalResult(ui::mrOk);
}

void TFormPiecework::BitBtn2Click()
{
    filterBundles(QString());
    bundles().Refresh();
    Edit1->setText(QString::number(nextBundleNumber(bundles())));
    Edit2->setText(QString::number(currentPeriod()));
    DateTimePicker1->setDate(QDate::currentDate());
    bundles().Append();
    showCentred(Panel9);
}

void TFormPiecework::DBLookupComboBox2CloseUp()
{
    const QString activity = DBLookupComboBox2->KeyValue().toString();
    if (bundles().State() == store::DataSetState::Insert)
        bundles().FieldByName(QStringLiteral("Activity")).SetAsString(activity);
    ComboBox2->setCurrentIndex(takeOverActivity(fd(), activity));
}

void TFormPiecework::BitBtn7Click()
{
    for (ui::DBLookupComboBox *box : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        if (!box->KeyValue().isNull())
            bundles().FieldByName(box->DataField()).SetValue(box->KeyValue());
    NewBundle input;
    input.number = Edit1->text();
    input.period = Edit2->text().toInt();
    input.date = DateTimePicker1->date();
    input.type = ComboBox1->currentIndex();
    input.weekNo = Edit3->text();
    input.slidingScale = ComboBox2->currentIndex();
    const QString refusal = saveNewBundle(fd(), input);
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    resetNewBundlePanel();
}

void TFormPiecework::resetNewBundlePanel()
{
    Panel9->hide();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setCurrentIndex(-1);
}

void TFormPiecework::BitBtn6Click()
{
    if (bundles().State() == store::DataSetState::Insert)
        bundles().Cancel();
    resetNewBundlePanel();
}

void TFormPiecework::BitBtn3Click()
{
    if (bundles().IsEmpty())
        return;
    if (bundles().FieldByName(QStringLiteral("Posted")).AsBoolean()
        && ui::MessageDlg(QStringLiteral("Warning: This record has already been posted. Are you sure you want to "
                                         "delete it?"),
                          ui::mtWarning, ui::mbYesNo)
               != ui::mrYes)
        return;
    const QString text = QStringLiteral("Delete Bundle : ") + bundles().FieldByName(QStringLiteral("No")).AsString();
    if (ui::MessageDlg(text, ui::mtWarning, ui::mbYesNo, 0, ui::mbNo) == ui::mrYes)
        deleteCurrentBundle(fd());
}

void TFormPiecework::filterBundles(const QString &filter)
{
    bundles().SetFiltered(false);
    bundles().SetFilter(filter);
    if (!filter.isEmpty())
        bundles().SetFiltered(true);
}

void TFormPiecework::BitBtn8Click()
{
    filterBundles(QStringLiteral("Posted = 'True'"));
}

void TFormPiecework::BitBtn9Click()
{
    filterBundles(QStringLiteral("Posted = 'False'"));
}

void TFormPiecework::BitBtn10Click()
{
    filterBundles(QString());
}

void TFormPiecework::BitBtn25Click()
{
    if (ui::MessageDlg(QStringLiteral("Post all bundles for the current Pay Period?"), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    const int period = currentPeriod();
    if (const QString refusal = postingRefusal(fd(), period); !refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Last Warning. Are you sure you want to post all bundles for current Pay "
                                      "Period?"),
                       ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    const QString refusal = postAllBundles(fd(), period);
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    ui::MessageDlg(QStringLiteral("Posted to the paysheets."), ui::mtInformation, ui::mbOK);
}

// ---- the bundle -------------------------------------------------------------

void TFormPiecework::SetSpreadsheetEditState()
{
    const bool open = !bundles().IsEmpty() && !bundles().FieldByName(QStringLiteral("Posted")).AsBoolean();
    const QColor face = palette().color(QPalette::Button);
    for (ui::GridColumn column : DBGrid2->dataSetModel()->columns()) {
        const bool typed =
            open && (column.fieldName == QLatin1String("Qty") || column.fieldName == QLatin1String("HrsWorked"));
        column.colour = typed ? QColor(Qt::yellow) : face;
        column.readOnly = !typed;
        DBGrid2->SetColumn(column);
    }
    DBGrid2->SetReadOnly(!open);
    for (QPushButton *b : {BitBtn4, BitBtn5, BitBtn13})
        b->setEnabled(open);
}

void TFormPiecework::selectScale(QComboBox *list)
{
    const QSignalBlocker quiet(list);
    const store::Field &scale = bundles().FieldByName(QStringLiteral("SlidingScale"));
    const int value = bundles().IsEmpty() ? -1 : scale.IsNull() ? 0 : scale.AsInteger();
    list->setCurrentIndex(value >= 0 && value <= kLastSlidingScale ? value : -1);
}

void TFormPiecework::changeScale(QComboBox *list)
{
    if (bundles().IsEmpty()) {
        selectScale(list);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Change sliding scale?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
        selectScale(list);
        return;
    }
    bundles().Edit();
    bundles().FieldByName(QStringLiteral("SlidingScale")).SetAsInteger(list->currentIndex());
    bundles().Post();
    selectScale(ComboBox3);
    selectScale(ComboBox12);
}

void TFormPiecework::ComboBox3Change()
{
    changeScale(ComboBox3);
}

void TFormPiecework::ComboBox12Change()
{
    changeScale(ComboBox12);
}

void TFormPiecework::DBNavigator2Click()
{
    TabSheet2Show();
    selectScale(ComboBox3);
    selectScale(ComboBox12);
}

void TFormPiecework::BitBtn5Click()
{
    if (lines().IsEmpty())
        return;
    const QString text = QStringLiteral("Delete Worker : ")
                         + lines().FieldByName(QStringLiteral("Name")).AsString().toUpper();
    if (ui::MessageDlg(text, ui::mtWarning, ui::mbYesNo, 0, ui::mbNo) == ui::mrYes)
        lines().Delete();
}

void TFormPiecework::BitBtn4Click()
{
    hidePanel(Panel13, nullptr);
    showCentred(Panel10);
}

void TFormPiecework::BitBtn17Click()
{
    const QString refusal = shareQuantity(fd(), Edit4->text());
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    hidePanel(Panel10, Edit4);
}

void TFormPiecework::BitBtn16Click()
{
    hidePanel(Panel10, Edit4);
}

void TFormPiecework::BitBtn13Click()
{
    hidePanel(Panel10, nullptr);
    showCentred(Panel13);
}

void TFormPiecework::BitBtn15Click()
{
    const QString refusal = enterHoursForAll(fd(), Edit5->text());
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    hidePanel(Panel13, Edit5);
}

void TFormPiecework::BitBtn14Click()
{
    hidePanel(Panel13, Edit5);
}

void TFormPiecework::BitBtn12Click()
{
    warnIfRefused(calculateCurrentBundle(fd()));
}

void TFormPiecework::BitBtn32Click()
{
    warnIfRefused(calculateCurrentBundle(fd()));
}

void TFormPiecework::BitBtn11Click()
{
    warnIfRefused(searchCurrentBundleBand(fd()));
}

void TFormPiecework::BitBtn33Click()
{
    warnIfRefused(applyMinimumWage(fd(), m_hoursPerDay));
}

void TFormPiecework::BitBtn18Click()
{
    if (bundles().IsEmpty())
        return;
    report::ShowPreview(*tallySheetLayout(fd()), this);
}

// ---- the pages ----------------------------------------------------------------

void TFormPiecework::TabSheet1Show()
{
    Label1->setText(QStringLiteral("Bundle List"));
}

void TFormPiecework::TabSheet1Hide()
{
    if (!Panel9->isHidden())
        BitBtn6Click();
}

void TFormPiecework::TabSheet2Show()
{
    Label1->setText(QStringLiteral("Bundle"));
    const bool any = !bundles().IsEmpty();
    auto text = [&](const char *field) {
        return any ? bundles().FieldByName(QString::fromLatin1(field)).AsString() : QString();
    };
    LabelBundleNo->setText(text("No"));
    LabelWorkgroup->setText(text("Workgroup"));
    LabelActivity->setText(text("Activity"));
    LabelCostingAccount->setText(text("CostingAccount"));
    SetSpreadsheetEditState();
    selectScale(PageControl2->currentIndex() == 0 ? ComboBox12 : ComboBox3);
}

void TFormPiecework::TabSheet2Hide()
{
    if (!Panel10->isHidden())
        BitBtn16Click();
    if (!Panel13->isHidden())
        BitBtn14Click();
}

void TFormPiecework::TabSheet3Show()
{
    SetSpreadsheetEditState();
    selectScale(ComboBox12);
}

void TFormPiecework::TabSheet4Show()
{
    selectScale(ComboBox3);
}

void TFormPiecework::TabSheet5Show()
{
    Label1->setText(QStringLiteral("Report"));
    switch (PageControl3->currentIndex()) {
    case 1: TabSheet7Show(); break;
    case 2: TabSheet8Show(); break;
    case 3: TabSheet9Show(); break;
    default: TabSheet6Show();
    }
}

void TFormPiecework::TabSheet6Show()
{
    Label10->setText(QStringLiteral("Costing Account Report"));
}

void TFormPiecework::TabSheet7Show()
{
    Label10->setText(QStringLiteral("Activity Report"));
}

void TFormPiecework::TabSheet8Show()
{
    Label10->setText(QStringLiteral("Workgroup Report"));
}

void TFormPiecework::TabSheet9Show()
{
    Label10->setText(QStringLiteral("Activities per Account Report"));
}

}  // namespace kv::piecework

namespace kv::piecework {

// ---- the report pages -----------------------------------------------------------

void TFormPiecework::createReport(CostReportPage page)
{
    if (page.from->currentIndex() < 0 || page.to->currentIndex() < 0) {
        warn(QStringLiteral("Please select the From Period and To Period before clicking the Create Report "
                            "button."));
        return;
    }
    m_reports->create(fd(), page.report, page.from->currentText(), page.to->currentText());
    page.print->setEnabled(true);
    page.exportButton->setEnabled(true);
}

void TFormPiecework::printReport(CostReportPage page)
{
    if (m_reports->table(page.report).IsEmpty()) {
        warn(QStringLiteral("First generate report before printing."));
        return;
    }
    m_reports->setPeriodCaptions(fd(), page.from->currentText(), page.to->currentText());
    previewLabourCost(*m_reports, page.report, fd(), this);
}

void TFormPiecework::exportReport(CostReportPage page)
{
    if (m_reports->table(page.report).IsEmpty()) {
        warn(QStringLiteral("First generate report before printing."));
        return;
    }
    exportLabourCost(*m_reports, page.report, fd(), page.from->currentText(), page.to->currentText());
}

TFormPiecework::CostReportPage TFormPiecework::reportPage(CostReport report) const
{
    switch (report) {
    case CostReport::Activity: return {report, ComboBox6, ComboBox7, BitBtn22, BitBtn29};
    case CostReport::Workgroup: return {report, ComboBox8, ComboBox9, BitBtn24, BitBtn30};
    case CostReport::ActivitiesPerAccount: return {report, ComboBox10, ComboBox11, BitBtn27, BitBtn31};
    default: return {report, ComboBox4, ComboBox5, BitBtn20, BitBtn28};
    }
}

void TFormPiecework::BitBtn19Click()
{
    createReport(reportPage(CostReport::CostingAccount));
}

void TFormPiecework::BitBtn20Click()
{
    printReport(reportPage(CostReport::CostingAccount));
}

void TFormPiecework::BitBtn28Click()
{
    exportReport(reportPage(CostReport::CostingAccount));
}

void TFormPiecework::BitBtn21Click()
{
    createReport(reportPage(CostReport::Activity));
}

void TFormPiecework::BitBtn22Click()
{
    printReport(reportPage(CostReport::Activity));
}

void TFormPiecework::BitBtn29Click()
{
    exportReport(reportPage(CostReport::Activity));
}

void TFormPiecework::BitBtn23Click()
{
    createReport(reportPage(CostReport::Workgroup));
}

void TFormPiecework::BitBtn24Click()
{
    printReport(reportPage(CostReport::Workgroup));
}

void TFormPiecework::BitBtn30Click()
{
    exportReport(reportPage(CostReport::Workgroup));
}

void TFormPiecework::BitBtn26Click()
{
    createReport(reportPage(CostReport::ActivitiesPerAccount));
}

void TFormPiecework::BitBtn27Click()
{
    printReport(reportPage(CostReport::ActivitiesPerAccount));
}

void TFormPiecework::BitBtn31Click()
{
    exportReport(reportPage(CostReport::ActivitiesPerAccount));
}

}  // namespace kv::piecework
