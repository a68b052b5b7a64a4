/*
 * Builds the export window, opens the tables its exports read and starts the export that belongs
 * to each button. Three panels share one layout and showPanel leaves one of them visible: buttons,
 * period choice or progress. Two buttons only record ExportKind and show the period panel, whose
 * "Export" button then runs the choice; the other exports are functions that receive the form and
 * use its tables, sheet and progress steps. Those steps process window messages in the middle of
 * an export, so m_passingMessages blocks closing for as long as they do. Controls must exist
 * before FormCreate runs, because it measures the layout.
 */
#include "reports/ExportExcel.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Rounding.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "reports/AccountSummaryExport.h"
#include "reports/ExportCoidaReport.h"
#include "reports/ExportEquityReport.h"
#include "reports/ExportTwelveMonthAnalysis.h"
#include "setup/UnitPeriodMonthSetup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::reports {

QString ExportCompanyName;
QString ExportPayrollName;
TFormExcelExport *FormExcelExport = nullptr;

namespace {

using store::Table;

constexpr int kClientWidth = 552;
// setOuterHeight takes these two heights with the window frame included; FormCreate applies the
// first one to a window that has no frame yet.
constexpr int kButtonsHeight = 180;
constexpr int kProgressHeight = 105;

// These are field names as well as month names: they define the amount fields of CDS_GrootTotaal
// and drive the sum in CDS_GrootTotaalCalcFields, so both follow a change here.
const QStringList kMonths{QStringLiteral("Mar"), QStringLiteral("Apr"), QStringLiteral("May"),
                          QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                          QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"),
                          QStringLiteral("Dec"), QStringLiteral("Jan"), QStringLiteral("Feb")};

QLabel *heading(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // font() gives a copy to work on, so the changed font has to be set back on the label.
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    return label;
}

QPushButton *button(const QString &caption, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The global pointer is set first, so it is already valid while the controls and tables are being
// set up.
TFormExcelExport::TFormExcelExport(QWidget *parent) : ui::Form(parent)
{
    FormExcelExport = this;
    createControls();
    FormCreate();
}

TFormExcelExport::~TFormExcelExport()
{
    // An exception leaving a destructor would end the program, so it is stopped here. After a
    // normal close this is a second call of closeTables.
    try {
        closeTables();
    } catch (...) {
        // A close that fails while the form goes has nobody to tell.
    }
    // A form created later may have taken over the pointer; it then stays as it is.
    if (FormExcelExport == this)
        FormExcelExport = nullptr;
}

// ---- controls

void TFormExcelExport::createControls()
{
    setObjectName(QStringLiteral("FormExcelExport"));
    SetCaption(QStringLiteral("Export To Excel"));
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);

    Panel3 = createButtonsPanel();
    Panel2 = createPeriodPanel();
    Panel1 = createProgressPanel();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *panel : {Panel1, Panel2, Panel3})
        layout->addWidget(panel);
    // showPanel touches all three panels, so it can only be called once each of them has been
    // created.
    showPanel(Panel3);

    // QDialog emits finished however the dialog ends, which gives closing the tables a single
    // place.
    ui::connectGuarded(this, &QDialog::finished, this, &TFormExcelExport::FormClose);
}

QWidget *TFormExcelExport::createButtonsPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    StaticText1 = heading(QStringLiteral("PAYSHEET HISTORY UNEDITED"), panel, "StaticText1");
    StaticText2 = heading(QStringLiteral("PAYSHEET DATA  AFTER  ANY CORRECTIONS"), panel, "StaticText2");
    Button1 = button(QStringLiteral("Paysheet History"), panel, "Button1");
    Button3 = button(QStringLiteral("Summary of Earnings"), panel, "Button3");
    Button6 = button(QStringLiteral("12 Month Analysis"), panel, "Button6");
    Button8 = button(QStringLiteral("COIDA Report"), panel, "Button8");
    Button2 = button(QStringLiteral("Summary Per Period"), panel, "Button2");
    Button7 = button(QStringLiteral("Summary Per Month"), panel, "Button7");
    Button10 = button(QStringLiteral("Equity Report"), panel, "Button10");
    Button9 = button(QStringLiteral("Close"), panel, "Button9");
    SetCancelButton(Button9);

    auto *grid = new QGridLayout(panel);
    grid->addWidget(StaticText1, 0, 0, 1, 4);
    // The position in the array is the grid column, so the button numbers need not run in order:
    // Button6 stands in column 2.
    QPushButton *first[] = {Button1, Button3, Button6, Button8};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(first[i], 1, i);
    grid->addWidget(StaticText2, 2, 0, 1, 4);
    QPushButton *second[] = {Button2, Button7, Button10, Button9};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(second[i], 3, i);

    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormExcelExport::Button1Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TFormExcelExport::Button3Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TFormExcelExport::Button6Click);
    ui::connectGuarded(Button8, &QPushButton::clicked, this, &TFormExcelExport::Button8Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFormExcelExport::Button2Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TFormExcelExport::Button7Click);
    ui::connectGuarded(Button10, &QPushButton::clicked, this, &TFormExcelExport::Button10Click);
    ui::connectGuarded(Button9, &QPushButton::clicked, this, &TFormExcelExport::Button9Click);
    return panel;
}

QWidget *TFormExcelExport::createPeriodPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    Label2 = new QLabel(QStringLiteral("From Period:"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("To Period:"), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    DBLookupComboBox1 = new ui::DBLookupComboBox(panel);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new ui::DBLookupComboBox(panel);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    // Both lookups offer the same calendar rows and differ only in the field that receives the
    // chosen Periodenr. They are bound while CDS_Datum is still inactive; FormCreate creates it
    // afterwards.
    for (auto [lookup, field] : {std::pair{DBLookupComboBox1, "BeginPer"}, std::pair{DBLookupComboBox2, "EindPer"}}) {
        lookup->SetListSource(Data().DataSource6);
        lookup->SetKeyField(QStringLiteral("Periodenr"));
        lookup->SetListField(QStringLiteral("Periodenr;Begindatum;EindDatum"));
        lookup->SetDataSource(&DS_Datums);
        lookup->SetDataField(QString::fromLatin1(field));
    }
    Button5 = button(QStringLiteral("Cancel"), panel, "Button5");
    Button4 = button(QStringLiteral("Export"), panel, "Button4");

    auto *grid = new QGridLayout(panel);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(DBLookupComboBox2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TFormExcelExport::Button5Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TFormExcelExport::Button4Click);
    return panel;
}

QWidget *TFormExcelExport::createProgressPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Exporting..."), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    font.setPixelSize(27);
    Label1->setFont(font);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 0, 10, 5);
    // The stretch of 1 gives the spare height to the label, so the bar keeps its own height at the
    // bottom.
    layout->addWidget(Label1, 1);
    layout->addWidget(ProgressBar1);
    return panel;
}

void TFormExcelExport::showPanel(QWidget *panel)
{
    // The others are hidden before the new panel appears, so the layout never has to hold two at
    // once. A layout ignores hidden widgets, so its minimum size afterwards is that of the panel
    // shown.
    for (QWidget *p : {Panel1, Panel2, Panel3})
        if (p != panel)
            p->hide();
    panel->show();
}

// The height of the whole window, frame included once it has one; never so
// low that the panel shown is cut off.
void TFormExcelExport::setOuterHeight(int height)
{
    const int frame = isVisible() ? frameGeometry().height() - geometry().height() : 0;
    // The minimum is measured for the visible panel, so showPanel has to come before this method.
    // With a height of 105 and a frame of 30 the client area gets 75, or 90 if the panel needs 90.
    const int client = std::max(height - frame, layout()->minimumSize().height());
    setFixedSize(kClientWidth, client);
}

// ---- creation and closing

data::TFormdata &TFormExcelExport::Data() const
{
    return data::fd();
}

// Copies the names first, then creates the datasets and opens the tables. The company table is
// held only for the inner block, since the name is all that is needed from it.
void TFormExcelExport::FormCreate()
{
    data::TFormdata &fd = Data();
    {
        const store::OpenFor company(*fd.Tablemagt);
        fd.Tablemagt->First();
        ExportCompanyName = fd.Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString();
    }
    ExportPayrollName = data::mainWindow().Stelsel();
    createDataSets();
    try {
        openTables();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the tables opened before the
        // failure are closed here.
        closeTables();
        throw;
    }
    ExportKind = PeriodExport::None;
    setFixedSize(kClientWidth, std::max(kButtonsHeight, layout()->minimumSize().height()));
}

void TFormExcelExport::createDataSets()
{
    if (!CDS_Datum.Active()) {
        store::TableLayout &dates = CDS_Datum.FieldDefs();
        // Fields are added only to an empty definition, so creating a closed dataset again does
        // not define them twice.
        if (dates.isEmpty()) {
            dates.field(QStringLiteral("BeginPer"), store::FieldType::Integer)
                .field(QStringLiteral("EindPer"), store::FieldType::Integer);
            // tickedAccounts in the equity export builds the same names, Acc1 to Acc10, to read
            // the ticks.
            for (int n = 1; n <= 10; ++n)
                dates.field(QStringLiteral("Acc%1").arg(n), store::FieldType::Boolean);
        }
        CDS_Datum.CreateDataSet();
    }
    if (!CDS_GrootTotaal.Active()) {
        store::TableLayout &totals = CDS_GrootTotaal.FieldDefs();
        if (totals.isEmpty()) {
            totals.str(QStringLiteral("Acc"), 5).str(QStringLiteral("Description"), 50);
            totals.fields(kMonths, store::FieldType::Currency);
            totals.calc(QStringLiteral("Total"), store::FieldType::Currency);
        }
        // Set before the dataset is created, so the handler is in place from the first record.
        // Capturing this is sound because the dataset is a member of the form.
        CDS_GrootTotaal.OnCalcFields = [this](store::DataSet &ds) { CDS_GrootTotaalCalcFields(ds); };
        CDS_GrootTotaal.CreateDataSet();
    }
}

// The data module's tables the exports read, and the month table of the
// open payroll, from the folder the data module reads. The journals dialog
// that holds the month table elsewhere has nothing else to give the
// exports, so the form opens Rekon itself.
void TFormExcelExport::openTables()
{
    data::TFormdata &fd = Data();
    for (Table *table : {fd.Table6, fd.Table16, fd.TableExportBS1, fd.TableExport2, fd.TableExport3, fd.Table12,
                         fd.TableOntslag, fd.Table1, fd.TableETI_pers, fd.Table21, fd.Table25})
        m_tables.open(*table);
    // Folder and table name must be set before Open; taking the folder from Table6 keeps the month
    // table in the same payroll as the other tables.
    Table2.SetDatabaseName(fd.Table6->DatabaseName());
    Table2.SetTableName(QStringLiteral("Rekon"));
    Table2.Open();
}

// Runs after a failed opening, on closing and again from the destructor, so it has to tolerate
// tables that are closed already.
void TFormExcelExport::closeTables()
{
    m_tables.closeAll();
    Table2.Close();
}

// Once CDS_Datum is closed, BeginPer and EindPer return 0, so an export has to read its periods
// before it closes the form.
void TFormExcelExport::FormClose()
{
    closeTables();
    CDS_Datum.Close();
    CDS_GrootTotaal.Close();
}

// While an export lets window messages through, the close box would take
// the tables from under it: the form stays until the export ends.
void TFormExcelExport::closeEvent(QCloseEvent *event)
{
    if (m_passingMessages) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Escape reaches a QDialog through reject without a close event, so the guard in closeEvent alone
// would not hold the form.
void TFormExcelExport::reject()
{
    if (!m_passingMessages)
        ui::Form::reject();
}

// ---- the buttons

void TFormExcelExport::Button1Click()
{
    // Nothing is exported yet; Button4Click reads this value when "Export" is pressed.
    ExportKind = PeriodExport::PaysheetHistory;
    showPanel(Panel2);
}

void TFormExcelExport::Button3Click()
{
    ExportKind = PeriodExport::SummaryOfEarnings;
    showPanel(Panel2);
}

void TFormExcelExport::Button5Click()
{
    ExportKind = PeriodExport::None;
    showPanel(Panel3);
}

// The progress panel is shown before the height is set, because the height depends on the visible
// panel. With ExportKind None no export runs and the buttons simply return. A failing export
// restores the buttons panel before the exception travels on.
void TFormExcelExport::Button4Click()
{
    showPanel(Panel1);
    setOuterHeight(kProgressHeight);
    try {
        if (ExportKind == PeriodExport::PaysheetHistory)
            ExportPaysheetHistory();
        else if (ExportKind == PeriodExport::SummaryOfEarnings)
            ExportSummaryOfEarnings();
    } catch (...) {
        EndExportProgress();
        throw;
    }
    showPanel(Panel3);
    setOuterHeight(kButtonsHeight);
}

void TFormExcelExport::Button9Click()
{
    Close();
}

void TFormExcelExport::Button2Click()
{
    ExportAccountSummaryPerPeriod(*this);
}

void TFormExcelExport::Button7Click()
{
    ExportAccountSummaryPerMonth(*this);
}

void TFormExcelExport::Button6Click()
{
    ExportTwelveMonthAnalysis(*this);
}

// A successful export closes this form, while cancelling its dialog or leaving a period blank
// returns here with the form still open.
void TFormExcelExport::Button10Click()
{
    ExportEquityReport(*this);
}

void TFormExcelExport::Button8Click()
{
    ExportCoidaReport(*this);
}

// ---- what the exports share

int TFormExcelExport::BeginPer() const
{
    return periodChoice(QStringLiteral("BeginPer"));
}

int TFormExcelExport::EindPer() const
{
    return periodChoice(QStringLiteral("EindPer"));
}

// The choices stand in the dataset's one record, which a lookup starts and
// nobody posts; 0 before anything was chosen.
int TFormExcelExport::periodChoice(const QString &field) const
{
    // The cast only makes the dataset's calls available in a const method; nothing is changed
    // through it.
    auto &dates = const_cast<store::ClientDataSet &>(CDS_Datum);
    // The record being entered is not posted, so the dataset can count as empty while it holds the
    // choices; the Insert state tells that case from no record at all.
    if (!dates.Active() || (dates.IsEmpty() && dates.State() != store::DataSetState::Insert))
        return 0;
    return dates.FieldByName(field).AsInteger();
}

void TFormExcelExport::CDS_GrootTotaalCalcFields(store::DataSet &dataSet)
{
    rtl::Currency total;
    for (const QString &month : kMonths) {
        const store::Field &amount = dataSet.FieldByName(month);
        // Each month is converted before it is added, so 0.1 and 0.2 make exactly 0.3 where adding
        // doubles would not. The result becomes a double only once, at the end.
        if (!amount.IsNull())
            total += rtl::ToCurrency(amount.AsFloat());
    }
    dataSet.FieldByName(QStringLiteral("Total")).SetValue(total.toDouble());
}

bool TFormExcelExport::RunMonthSetup()
{
    // Cleared first so that an earlier cancel does not stop this export. The result is taken from
    // the flag, so a cancel recorded there by other means also counts.
    MonthSetupCancelled = 0;
    if (!setup::periodMonthsConfirmed(Table2, this))
        MonthSetupCancelled = 1;
    return MonthSetupCancelled == 0;
}

void TFormExcelExport::BeginExportProgress(int maximum)
{
    showPanel(Panel1);
    setOuterHeight(kProgressHeight);
    // The range comes before the value because QProgressBar ignores a value outside its range.
    // Setting 0 then discards the position left by the previous export.
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
}

void TFormExcelExport::StepExportProgress()
{
    const int next = ProgressBar1->value() + 1;
    // With a maximum of 23, the step from 22 gives 23 and the next one starts again at 0, so an
    // export with more steps than announced keeps the bar moving.
    ProgressBar1->setValue(next > ProgressBar1->maximum() ? ProgressBar1->minimum() : next);
    PassMessages();
}

void TFormExcelExport::PassMessages()
{
    // Restores the earlier value rather than false, also when an exception passes through, so a
    // nested call does not lift the guard of the outer one.
    const QScopedValueRollback<bool> passing(m_passingMessages, true);
    QApplication::processEvents();
}

void TFormExcelExport::SetExportingCaption(int counter)
{
    // The counter is held within 1 to 4 and gives one dot fewer than its value: 3 gives two dots,
    // 0 gives none and 9 gives three.
    Label1->setText(QStringLiteral("Exporting") + QString(std::clamp(counter, 1, 4) - 1, QLatin1Char('.')));
}

void TFormExcelExport::EndExportProgress()
{
    // Serves success and failure alike, and again shows the panel before the height that is
    // measured from it.
    showPanel(Panel3);
    setOuterHeight(kButtonsHeight);
}

}  // namespace kv::reports
