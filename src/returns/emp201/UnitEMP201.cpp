#include "returns/emp201/UnitEMP201.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/report/Preview.h"
#include "returns/emp201/Emp201Reports.h"
#include "returns/emp201/Emp201Sheets.h"
#include "returns/emp201/UnitEMP.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::returns {

using namespace emp201;
using data::fd;
using store::ClientDataSet;
using store::FieldType;

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QDateEdit *yearPicker(QWidget *parent, const char *name)
{
    QDateEdit *picker = createFinYearPicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

QComboBox *list(QWidget *parent, const char *name, const QStringList &items, int current = -1)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

QCheckBox *filterBox(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(QStringLiteral("Filter"), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

ui::DBGrid *grid(QWidget *parent, store::DataSource *source, const QStringList &fields, const QStringList &editable)
{
    auto *g = new ui::DBGrid(parent);
    g->SetDataSource(source);
    QList<ui::GridColumn> columns;
    for (const QString &f : fields)
        columns << ui::GridColumn(f, f, !editable.contains(f));
    g->SetColumns(columns);
    g->SetReadOnly(editable.isEmpty());
    return g;
}

ui::DBNavigator *navigator(QWidget *parent, store::DataSource *source, bool withDelete)
{
    auto *n = new ui::DBNavigator(parent);
    n->SetDataSource(source);
    ui::NavigateButtons shown = ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast;
    if (withDelete)
        shown |= ui::nbDelete;
    n->SetVisibleButtons(shown);
    return n;
}

void createAnnualReportTable(ClientDataSet &rows)
{
    rows.Close();
    rows.FieldDefs() = store::TableLayout(rows.Name());
    rows.FieldDefs()
        .field(QStringLiteral("No"), FieldType::Integer)
        .str(QStringLiteral("FinYear"), 4)
        .str(QStringLiteral("Month"), 5);
    for (const QString &code : codes())
        rows.FieldDefs()
            .field(code, FieldType::Currency)
            .field(code + QStringLiteral("_Declared"), FieldType::Currency)
            .field(code + QStringLiteral("_Difference"), FieldType::Currency);
    for (const char *name : {"CarryOver", "Balance", "CarryForward", "TaxPayable", "TotalPayable"})
        rows.FieldDefs().field(QString::fromLatin1(name), FieldType::Currency);
    rows.CreateDataSet();
}

void createCodeTable(ClientDataSet &rows, const QStringList &amounts)
{
    rows.Close();
    rows.FieldDefs() = store::TableLayout(rows.Name());
    rows.FieldDefs().str(QStringLiteral("Code"), 5);
    for (const QString &name : amounts)
        rows.FieldDefs().field(name, FieldType::Currency);
    rows.FieldDefs().str(QStringLiteral("FinYear"), 4);
    rows.CreateDataSet();
}

const QStringList kSummaryFields{"Amount", "Declared", "Difference"};
const QStringList kReconFields{"CodedAmount", "CertAmount", "Declared"};

void setMoney(ClientDataSet &rows, const QString &field, Currency value)
{
    rows.FieldByName(field).SetAsCurrency(value.toDouble());
}

}  // namespace

TFormEMP201::TFormEMP201(QWidget *parent)
    : ui::Form(parent), m_annualReport(std::make_unique<ClientDataSet>(QStringLiteral("CDS_AnnualReport"))),
      m_annualSummary(std::make_unique<ClientDataSet>(QStringLiteral("CDS_AnnualSummary"))),
      m_reconSummary(std::make_unique<ClientDataSet>(QStringLiteral("CDS_ReconDetail")))
{
    m_annualSource = new store::DataSource(m_annualReport.get(), this);
    m_summarySource = new store::DataSource(m_annualSummary.get(), this);
    m_reconSource = new store::DataSource(m_reconSummary.get(), this);
    createControls();
    FormCreate();
    FormShow();
}

TFormEMP201::~TFormEMP201() = default;

void TFormEMP201::createControls()
{
    setObjectName(QStringLiteral("FormEMP201"));
    SetCaption(QStringLiteral("EMP201"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = createDetailTab();
    TabSheet2 = createAnnualTab();
    TabSheet3 = createSummaryTab();
    TabSheet4 = createReconTab();
    TabSheet5 = createReconSummaryTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("EMP Detail"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Annual Report"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Annual Summary"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Recon Detail"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Recon Summary"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    createComparePanel(TabSheet1);
    createMonthPanel(TabSheet2);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormEMP201::tabChanged);
    setWindowState(windowState() | Qt::WindowMaximized);
}

QWidget *TFormEMP201::createDetailTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBox1 = list(page, "ComboBox1", empMonths());
    ComboBox2 = list(page, "ComboBox2", codes());
    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CheckBox1 = filterBox(page, "CheckBox1");
    CheckBox2 = filterBox(page, "CheckBox2");
    CheckBox3 = filterBox(page, "CheckBox3");
    CheckBox4 = filterBox(page, "CheckBox4");
    auto *filters = new QGridLayout;
    const struct {
        const char *caption;
        QWidget *field;
        QCheckBox *box;
    } rows[] = {{"Year", Edit1, CheckBox1},
                {"Month", ComboBox1, CheckBox2},
                {"Code", ComboBox2, CheckBox3},
                {"Payroll", Edit2, CheckBox4}};
    int column = 0;
    for (const auto &r : rows) {
        filters->addWidget(new QLabel(QString::fromLatin1(r.caption), page), 0, column);
        filters->addWidget(r.field, 1, column);
        filters->addWidget(r.box, 2, column);
        ui::connectGuarded(r.box, &QCheckBox::clicked, this, &TFormEMP201::FilterEMPDetail);
        ++column;
    }
    SpeedButton1 = button(page, "SpeedButton1", QStringLiteral("Print Report"));
    SpeedButton12 = button(page, "SpeedButton12", QStringLiteral("Delete Data In Table"));
    SpeedButton13 = button(page, "SpeedButton13", QStringLiteral("Compare Payroll Totals"));
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormEMP201::SpeedButton1Click);
    ui::connectGuarded(SpeedButton12, &QPushButton::clicked, this, &TFormEMP201::SpeedButton12Click);
    ui::connectGuarded(SpeedButton13, &QPushButton::clicked, this, &TFormEMP201::SpeedButton13Click);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SpeedButton1, SpeedButton12, SpeedButton13})
        buttons->addWidget(b);
    buttons->addStretch();
    DBNavigator1 = navigator(page, fd().DS_EMPDetail, true);
    DBGrid1 = grid(page, fd().DS_EMPDetail,
                   {"FinYear", "Month", "Code", "Payroll", "Amount", "BPer", "EPer", "BDate", "EDate", "Declared",
                    "Difference", "Reason", "DateStamp"},
                   {"Declared", "Reason"});
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(DBNavigator1);
    layout->addWidget(DBGrid1, 1);
    return page;
}

QWidget *TFormEMP201::createAnnualTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    DatePicker1 = yearPicker(page, "DatePicker1");
    Edit5 = new QLineEdit(page);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    SpeedButton2 = button(page, "SpeedButton2", QStringLiteral("Generate Report"));
    SpeedButton3 = button(page, "SpeedButton3", QStringLiteral("Export To Excel"));
    SpeedButton9 = button(page, "SpeedButton9", QStringLiteral("Monthly Report"));
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TFormEMP201::SpeedButton3Click);
    ui::connectGuarded(SpeedButton9, &QPushButton::clicked, this, &TFormEMP201::SpeedButton9Click);
    ui::connectGuarded(DatePicker1, &QDateEdit::editingFinished, this, &TFormEMP201::DatePicker1CloseUp);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Select Financial Year"), DatePicker1);
    top->addRow(QStringLiteral("CarryOver for March"), Edit5);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SpeedButton2, SpeedButton3, SpeedButton9})
        buttons->addWidget(b);
    buttons->addStretch();
    QStringList fields{"Month"};
    for (const char *code : {"UIF", "SDL", "PAYE", "ETI"}) {
        const QString c = QString::fromLatin1(code);
        fields << c << c + QStringLiteral("_Declared") << c + QStringLiteral("_Difference");
    }
    fields << QStringList{"CarryOver", "Balance", "CarryForward", "TaxPayable", "TotalPayable"};
    DBGrid2 = grid(page, m_annualSource, fields, {});
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(navigator(page, m_annualSource, false));
    layout->addWidget(DBGrid2, 1);
    return page;
}

QWidget *TFormEMP201::createSummaryTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    DatePicker2 = yearPicker(page, "DatePicker2");
    SpeedButton4 = button(page, "SpeedButton4", QStringLiteral("Generate Report"));
    SpeedButton5 = button(page, "SpeedButton5", QStringLiteral("Print Report"));
    ui::connectGuarded(SpeedButton4, &QPushButton::clicked, this, &TFormEMP201::SpeedButton4Click);
    ui::connectGuarded(SpeedButton5, &QPushButton::clicked, this, &TFormEMP201::SpeedButton5Click);
    ui::connectGuarded(DatePicker2, &QDateEdit::editingFinished, this, &TFormEMP201::DatePicker2CloseUp);
    DBGrid3 = grid(page, m_summarySource, QStringList{"Code"} + kSummaryFields, {});
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Select Financial Year"), DatePicker2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton5);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(navigator(page, m_summarySource, false));
    layout->addWidget(DBGrid3, 1);
    return page;
}

QWidget *TFormEMP201::createReconTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet4"));
    Edit3 = new QLineEdit(page);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    ComboBox3 = list(page, "ComboBox3", {"AUG", "FEB"});
    ComboBox4 = list(page, "ComboBox4", codes());
    Edit4 = new QLineEdit(page);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    CheckBox5 = filterBox(page, "CheckBox5");
    CheckBox6 = filterBox(page, "CheckBox6");
    CheckBox7 = filterBox(page, "CheckBox7");
    CheckBox8 = filterBox(page, "CheckBox8");
    auto *filters = new QGridLayout;
    const struct {
        const char *caption;
        QWidget *field;
        QCheckBox *box;
    } rows[] = {{"Year", Edit3, CheckBox5},
                {"Return", ComboBox3, CheckBox6},
                {"Code", ComboBox4, CheckBox7},
                {"Payroll", Edit4, CheckBox8}};
    int column = 0;
    for (const auto &r : rows) {
        filters->addWidget(new QLabel(QString::fromLatin1(r.caption), page), 0, column);
        filters->addWidget(r.field, 1, column);
        filters->addWidget(r.box, 2, column);
        ui::connectGuarded(r.box, &QCheckBox::clicked, this, &TFormEMP201::FilterReconDetail);
        ++column;
    }
    SpeedButton6 = button(page, "SpeedButton6", QStringLiteral("Print Report"));
    ui::connectGuarded(SpeedButton6, &QPushButton::clicked, this, &TFormEMP201::SpeedButton6Click);
    DBGrid4 = grid(page, fd().DS_ReconDetail,
                   {"FinYear", "Payroll", "Return", "Code", "CodedAmount", "CertAmount", "DateStamp"}, {});
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(SpeedButton6, 0, Qt::AlignLeft);
    layout->addWidget(navigator(page, fd().DS_ReconDetail, true));
    layout->addWidget(DBGrid4, 1);
    return page;
}

QWidget *TFormEMP201::createReconSummaryTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet5"));
    DatePicker3 = yearPicker(page, "DatePicker3");
    SpeedButton7 = button(page, "SpeedButton7", QStringLiteral("Generate Report"));
    SpeedButton8 = button(page, "SpeedButton8", QStringLiteral("Print Report"));
    ui::connectGuarded(SpeedButton7, &QPushButton::clicked, this, &TFormEMP201::SpeedButton7Click);
    ui::connectGuarded(SpeedButton8, &QPushButton::clicked, this, &TFormEMP201::SpeedButton8Click);
    ui::connectGuarded(DatePicker3, &QDateEdit::editingFinished, this, &TFormEMP201::DatePicker3CloseUp);
    DBGrid5 = grid(page, m_reconSource, QStringList{"Code"} + kReconFields, {});
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Select Financial Year"), DatePicker3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton7);
    buttons->addWidget(SpeedButton8);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(navigator(page, m_reconSource, false));
    layout->addWidget(DBGrid5, 1);
    return page;
}

void TFormEMP201::createComparePanel(QWidget *page)
{
    Panel7 = new QFrame(page);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFrameShape(QFrame::Panel);
    Panel7->setAutoFillBackground(true);
    DatePicker4 = yearPicker(Panel7, "DatePicker4");
    BitBtn1 = button(Panel7, "BitBtn1", QStringLiteral("Cancel"));
    BitBtn2 = button(Panel7, "BitBtn2", QStringLiteral("Export"));
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormEMP201::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormEMP201::BitBtn2Click);
    ui::connectGuarded(DatePicker4, &QDateEdit::editingFinished, this, &TFormEMP201::DatePicker1CloseUp);
    auto *layout = new QVBoxLayout(Panel7);
    layout->addWidget(new QLabel(QStringLiteral("Select Financial Year"), Panel7));
    layout->addWidget(DatePicker4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    Panel7->adjustSize();
    Panel7->hide();
}

void TFormEMP201::createMonthPanel(QWidget *page)
{
    Panel6 = new QFrame(page);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::Panel);
    Panel6->setAutoFillBackground(true);
    ComboBox5 = list(Panel6, "ComboBox5", financialMonths());
    ComboBox6 = list(Panel6, "ComboBox6", financialMonths());
    SpeedButton10 = button(Panel6, "SpeedButton10", QStringLiteral("Print"));
    SpeedButton11 = button(Panel6, "SpeedButton11", QStringLiteral("Cancel"));
    ui::connectGuarded(SpeedButton10, &QPushButton::clicked, this, &TFormEMP201::SpeedButton10Click);
    ui::connectGuarded(SpeedButton11, &QPushButton::clicked, this, &TFormEMP201::SpeedButton11Click);
    auto *layout = new QFormLayout(Panel6);
    layout->addRow(QStringLiteral("From Month:"), ComboBox5);
    layout->addRow(QStringLiteral("To Month:"), ComboBox6);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton10);
    buttons->addWidget(SpeedButton11);
    layout->addRow(buttons);
    Panel6->adjustSize();
    Panel6->hide();
}

void TFormEMP201::FormCreate()
{
    QString company;
    try {
        store::OpenFor open(*fd().Tablemagt);
        fd().Tablemagt->First();
        company = fd().Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString();
    } catch (const KovaldiError &) {
        // Without a company record the caption carries no name.
    }
    SetCaption(QStringLiteral("EMP201  ") + company);
    m_company = company;
    const QDate today = QDate::currentDate();
    for (QDateEdit *picker : {DatePicker1, DatePicker2, DatePicker3, DatePicker4})
        picker->setDate(today);
    createAnnualReportTable(*m_annualReport);
    createCodeTable(*m_annualSummary, kSummaryFields);
    createCodeTable(*m_reconSummary, kReconFields);
}

void TFormEMP201::FormShow()
{
    // From the start page no payroll is open, and the data module has not
    // pointed its tables anywhere yet: the monthly amounts of every payroll
    // lie in the program folder.
    for (store::Table *shared : {fd().EMP_Detail, fd().Recon_Detail})
        if (shared->DatabaseName().isEmpty())
            shared->SetDatabaseName(data::ProgramFolder);
    m_tables = std::make_unique<store::OpenedTables>(std::initializer_list<store::DataSet *>{fd().EMP_Detail,
                                                                                             fd().Recon_Detail});
    PageControl1->setCurrentIndex(0);
}

void TFormEMP201::FormClose()
{
    if (!m_tables)
        return;
    for (store::DataSet *rows :
         {static_cast<store::DataSet *>(fd().EMP_Detail), static_cast<store::DataSet *>(fd().Recon_Detail)}) {
        rows->SetFiltered(false);
        rows->SetFilter(QString());
    }
    m_tables.reset();
}

void TFormEMP201::done(int result)
{
    FormClose();
    ui::Form::done(result);
}

void TFormEMP201::tabChanged(int index)
{
    if (m_currentTab == 0 && index != 0)
        TabSheet1Exit();
    if (m_currentTab == 3 && index != 3)
        TabSheet4Exit();
    m_currentTab = index;
}

bool TFormEMP201::anyDetailFilter() const
{
    return CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked() || CheckBox4->isChecked();
}

namespace {

void applyFilter(store::DataSet &rows, const QString &text)
{
    rows.SetFiltered(false);
    rows.SetFilter(text);
    rows.SetFiltered(!text.isEmpty());
}

}  // namespace

void TFormEMP201::FilterEMPDetail()
{
    applyFilter(*fd().EMP_Detail,
                gridFilterText({{QStringLiteral("FinYear"), Edit1->text(), CheckBox1->isChecked()},
                                {QStringLiteral("Month"), ComboBox1->currentText(), CheckBox2->isChecked()},
                                {QStringLiteral("Code"), ComboBox2->currentText(), CheckBox3->isChecked()},
                                {QStringLiteral("Payroll"), Edit2->text(), CheckBox4->isChecked()}}));
}

void TFormEMP201::FilterReconDetail()
{
    applyFilter(*fd().Recon_Detail,
                gridFilterText({{QStringLiteral("FinYear"), Edit3->text(), CheckBox5->isChecked()},
                                {QStringLiteral("Return"), ComboBox3->currentText(), CheckBox6->isChecked()},
                                {QStringLiteral("Code"), ComboBox4->currentText(), CheckBox7->isChecked()},
                                {QStringLiteral("Payroll"), Edit4->text(), CheckBox8->isChecked()}}));
}

void TFormEMP201::TabSheet1Exit()
{
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        box->setChecked(false);
    FilterEMPDetail();
}

void TFormEMP201::TabSheet4Exit()
{
    for (QCheckBox *box : {CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        box->setChecked(false);
    FilterReconDetail();
}

void TFormEMP201::DatePicker1CloseUp()
{
    DatePicker2->setDate(DatePicker1->date());
}

void TFormEMP201::DatePicker2CloseUp()
{
    DatePicker1->setDate(DatePicker2->date());
}

void TFormEMP201::DatePicker3CloseUp()
{
    DatePicker1->setDate(DatePicker3->date());
}

QString TFormEMP201::printedYear(const QString &generated, const QDateEdit *picker)
{
    return generated.isEmpty() ? finYearText(picker->date()) : generated;
}

void TFormEMP201::SpeedButton1Click()
{
    const store::KeepRow row(*fd().EMP_Detail);
    report::ShowPreview(*FR_EMPDetail(*fd().EMP_Detail, m_company), this);
}

void TFormEMP201::SpeedButton6Click()
{
    const store::KeepRow row(*fd().Recon_Detail);
    report::ShowPreview(*FR_ReconDetail(*fd().Recon_Detail, m_company), this);
}

void TFormEMP201::SpeedButton12Click()
{
    if (ui::MessageDlg(QStringLiteral("Are you sure you want to delete the data in the table?"), ui::mtConfirmation,
                       ui::mbYesNo)
        != ui::mrYes)
        return;
    store::Table &rows = *fd().EMP_Detail;
    const RowsInView inView = rowsInView(rows);
    if (ui::MessageDlg(lastDeleteWarning(anyDetailFilter(), inView), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    {
        store::Transaction transaction(rows.database());
        rows.DisableControls();
        try {
            for (rows.First(); !rows.IsEmpty();)
                rows.Delete();
        } catch (...) {
            rows.EnableControls();
            throw;
        }
        rows.EnableControls();
        transaction.commit();
    }
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void TFormEMP201::centre(QWidget *panel)
{
    QWidget *area = panel->parentWidget();
    panel->move((area->width() - panel->width()) / 2, (area->height() - panel->height()) / 2);
    panel->show();
    panel->raise();
}

void TFormEMP201::SpeedButton13Click()
{
    centre(Panel7);
}

void TFormEMP201::BitBtn1Click()
{
    Panel7->hide();
}

void TFormEMP201::BitBtn2Click()
{
    Panel7->hide();
    store::Table &rows = *fd().EMP_Detail;
    rows.SetFiltered(false);
    rows.SetFilter(QString());
    exportCompareReport(rows, finYearText(DatePicker4->date()));
}

bool TFormEMP201::SpeedButton2Click()
{
    const std::optional<Currency> carried = parseCarryOver(Edit5->text());
    if (!carried) {
        ui::MessageDlg(carryOverRefusal(Edit5->text()), ui::mtWarning, ui::mbOK);
        Edit5->setFocus();
        return false;
    }
    const QString year = finYearText(DatePicker1->date());
    std::vector<AnnualMonth> months = annualMonths(*fd().EMP_Detail, year);
    carryEtiForward(months, *carried);
    m_months = months;
    m_annualYear = year;
    ClientDataSet &rows = *m_annualReport;
    rows.EmptyDataSet();
    for (const AnnualMonth &month : months) {
        rows.Append();
        rows.FieldByName(QStringLiteral("No")).SetAsInteger(month.no);
        rows.FieldByName(QStringLiteral("FinYear")).SetAsString(year);
        rows.FieldByName(QStringLiteral("Month")).SetAsString(month.month);
        for (int c = 0; c < codes().size(); ++c) {
            const QString &code = codes().at(c);
            setMoney(rows, code, month.amount[size_t(c)]);
            setMoney(rows, code + QStringLiteral("_Declared"), month.declared[size_t(c)]);
            setMoney(rows, code + QStringLiteral("_Difference"), month.difference(c));
        }
        setMoney(rows, QStringLiteral("CarryOver"), month.carryOver);
        setMoney(rows, QStringLiteral("Balance"), month.balance);
        setMoney(rows, QStringLiteral("CarryForward"), month.carryForward);
        setMoney(rows, QStringLiteral("TaxPayable"), month.taxPayable);
        setMoney(rows, QStringLiteral("TotalPayable"), month.totalPayable);
        rows.Post();
    }
    rows.First();
    return true;
}

void TFormEMP201::SpeedButton3Click()
{
    if (m_annualReport->IsEmpty() && !SpeedButton2Click())
        return;
    exportAnnualReport(m_company, finYearText(DatePicker1->date()), m_months);
}

void TFormEMP201::SpeedButton9Click()
{
    centre(Panel6);
}

void TFormEMP201::SpeedButton10Click()
{
    const int from = ComboBox5->currentIndex();
    const int to = ComboBox6->currentIndex();
    if (from < 0 || to < 0) {
        ui::MessageDlg(QStringLiteral("Please Select both Months."), ui::mtWarning, ui::mbOK);
        return;
    }
    {
        const store::KeepRow row(*m_annualReport);
        store::KeepFilter range(*m_annualReport, monthRangeFilter(from, to));
        report::ShowPreview(*FR_MontlyReport(*m_annualReport, m_company, printedYear(m_annualYear, DatePicker1)), this);
    }
    Panel6->hide();
}

void TFormEMP201::SpeedButton11Click()
{
    Panel6->hide();
}

void TFormEMP201::SpeedButton4Click()
{
    if (!SpeedButton2Click())
        return;
    ClientDataSet &rows = *m_annualSummary;
    rows.EmptyDataSet();
    const QString year = finYearText(DatePicker2->date());
    m_summaryYear = year;
    for (const CodeTotals &t : emp201::annualSummary(m_months)) {
        rows.Append();
        rows.FieldByName(QStringLiteral("Code")).SetAsString(t.code);
        setMoney(rows, QStringLiteral("Amount"), t.amount);
        setMoney(rows, QStringLiteral("Declared"), t.declared);
        setMoney(rows, QStringLiteral("Difference"), t.difference);
        rows.FieldByName(QStringLiteral("FinYear")).SetAsString(year);
        rows.Post();
    }
    rows.First();
}

void TFormEMP201::SpeedButton7Click()
{
    if (!SpeedButton2Click())
        return;
    ClientDataSet &rows = *m_reconSummary;
    rows.EmptyDataSet();
    const QString year = finYearText(DatePicker3->date());
    m_reconYear = year;
    for (const ReconTotals &t : emp201::reconSummary(*fd().Recon_Detail, year, m_months)) {
        rows.Append();
        rows.FieldByName(QStringLiteral("Code")).SetAsString(t.code);
        setMoney(rows, QStringLiteral("CodedAmount"), t.coded);
        setMoney(rows, QStringLiteral("CertAmount"), t.cert);
        setMoney(rows, QStringLiteral("Declared"), t.declared);
        rows.FieldByName(QStringLiteral("FinYear")).SetAsString(year);
        rows.Post();
    }
    rows.First();
}

void TFormEMP201::SpeedButton5Click()
{
    const store::KeepRow row(*m_annualSummary);
    report::ShowPreview(*FR_AnnualSummary(*m_annualSummary, m_company, printedYear(m_summaryYear, DatePicker2)), this);
}

void TFormEMP201::SpeedButton8Click()
{
    const store::KeepRow row(*m_reconSummary);
    report::ShowPreview(*FR_ReconSummary(*m_reconSummary, m_company, printedYear(m_reconYear, DatePicker3)), this);
}

}  // namespace kv::returns
