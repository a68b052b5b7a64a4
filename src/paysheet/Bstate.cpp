// The pay-sheet form's lifecycle: creation, activation, showing, closing
// and destruction, and the pay-sheet panel's view of the slot columns.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/PaySheetCalc.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "paysheet/TaxCodeRefresh.h"
#include "platform/ini/IniFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

namespace kv::paysheet {

namespace {

using store::DataSetState;
using store::Table;

using data::fd;

void openIfClosed(Table *table)
{
    if (!table->Active())
        table->Open();
}

bool editing(const store::DataSet &ds)
{
    return ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert;
}

void postIfEditing(store::DataSet &ds)
{
    if (ds.Active() && editing(ds))
        ds.Post();
}

bool withoutNumber(store::DataSet &sheets)
{
    return sheets.FieldByName(QStringLiteral("Nommer")).IsNull();
}

// An empty date is day 0 of the calendar the tables were made with.
QDate dayOrZero(const QDate &date)
{
    return date.isValid() ? date : QDate(1899, 12, 30);
}

// Disables the display of the tables for the life of the scope.
class ControlsOff {
public:
    explicit ControlsOff(std::initializer_list<store::DataSet *> tables) : m_tables(tables)
    {
        for (store::DataSet *t : m_tables)
            t->DisableControls();
    }
    ~ControlsOff()
    {
        for (store::DataSet *t : m_tables)
            t->EnableControls();
    }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    std::vector<store::DataSet *> m_tables;
};

// Whether numbering the pay sheets would store any: false only when the
// cursor shows every pay sheet in number order and one query finds each
// already holding its number and its employee's job title and gender, as
// after an opening with nothing changed since. The walk then has nothing
// to do; in any other case it runs and stores what changes. An empty text
// reads as none, as the fields read it; pay sheets of one number follow
// each other in the order they were stored, as in the cursor.
bool numberingWouldChange(Table &sheets, Table &staff)
{
    const bool byNumber = sheets.IndexFieldNames().isEmpty()
                          && sheets.IndexName().compare(QLatin1String("Numeries"), Qt::CaseInsensitive) == 0;
    store::Database &db = sheets.database();
    if (!byNumber || &staff.database() != &db
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sheets.qualifiedName())).toInt()
               != sheets.RecordCount())
        return true;
    const QVariant differing = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM ("
                       " SELECT s.Volgnr AS sequence, ROW_NUMBER() OVER (ORDER BY s.Nommer, s.rowid) AS wanted,"
                       " NULLIF(s.Posnaam, '') AS title, NULLIF(s.Geslag, '') AS gender, e.Nommer AS employee,"
                       " NULLIF(e.Posbenaming, '') AS employeeTitle, NULLIF(e.Geslag, '') AS employeeGender"
                       " FROM %1 AS s LEFT JOIN %2 AS e ON e.Nommer = s.Nommer WHERE s.Nommer IS NOT NULL)"
                       " WHERE sequence IS NOT wanted"
                       " OR (employee IS NOT NULL AND (title IS NOT employeeTitle OR gender IS NOT employeeGender))")
            .arg(sheets.qualifiedName(), staff.qualifiedName()));
    return differing.toInt() != 0;
}

}  // namespace

TFormbstaat::TFormbstaat(QWidget *parent) : ui::Form(parent)
{
    for (const char *name : {"CDS_PayslipBalance", "CDS_StelselInfo", "CDS_PayrolNature", "CDS_BSOpsies"})
        m_clientDataSets.push_back(std::make_unique<store::ClientDataSet>(QString::fromLatin1(name)));
    CDS_PayslipBalance = m_clientDataSets[0].get();
    CDS_StelselInfo = m_clientDataSets[1].get();
    CDS_PayrolNature = m_clientDataSets[2].get();
    CDS_BSOpsies = m_clientDataSets[3].get();
    for (int n = 1; n <= 10; ++n)
        CDS_PayslipBalance->FieldDefs().field(QString::number(n), store::FieldType::Boolean);
    CDS_StelselInfo->FieldDefs().str(QStringLiteral("StalselNaam"), 100);
    CDS_PayrolNature->FieldDefs().fields(store::seq(QStringLiteral("N"), 1, 10), store::FieldType::String, 2);

    createControls();
    FormCreate();
    m_created = true;
    m_closed = false;
    data::PaySheetOpen = true;
}

TFormbstaat::~TFormbstaat()
{
    QObject::disconnect(m_focusConnection);
    if (!m_created)
        return;
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::guarded(this, [this] { FormDestroy(); });
    // The controls go next; nothing of theirs reaches the handlers any more.
    m_created = false;
}

// ---------------------------------------------------------------- creation

void TFormbstaat::FormCreate()
{
    data::TFormdata &m = fd();
    openFormTables();
    readResetSettings();
    const bool english = data::mainWindow().Eng();
    if (english)
        SetEnglishCaptions();
    PreviousPeriodMode = false;
    m.Tablemagt->First();
    fillSlotColumns();
    recalculateCurrentSheet();
    if (english)
        SetEnglishCaptions();
    TerugButtonClick();
    BPButton->setChecked(false);
    BPButtonClick();
    m.Table6->FindKey({m.Tablemagt->FieldByName(QStringLiteral("Periode")).Value()});
    numberPaySheets();
    followPaySheet();
    createPayslipBalance();
    readPayRunParams();
    readBankFileSettings();
    m.Table16->Refresh();
}

// The chart of accounts, the work groups and the appointment history are
// the form's own; the company record, calendar, pay sheets and employees
// are opened by the pay-run command, and here only when it has not.
void TFormbstaat::openFormTables()
{
    data::TFormdata &m = fd();
    for (Table *t : {m.Tablemagt, m.Table6, m.Table16, m.Table12, m.Table1, m.Table26, m.TableOntslag, m.Table57})
        openIfClosed(t);
}

void TFormbstaat::fillSlotColumns()
{
    data::TFormdata &m = fd();
    m.Table1->First();
    data::fillPaySheetColumns(*m.Table1);
    const auto &columns = data::PaySheetColumns;
    for (int n = 1; n <= 10; ++n) {
        for (auto [box, slot] : {std::pair{EarningCheck[n - 1], n}, std::pair{DeductionCheck[n - 1], 10 + n}}) {
            box->setEnabled(true);
            box->setChecked(columns[slot].moneyFlag != 1);
            box->setEnabled(false);
        }
        EditUnit[n - 1]->setText(columns.units[n - 1]);
    }
}

void TFormbstaat::Beginwaardesopstel22()
{
    Table &accounts = *fd().Table1;
    accounts.First();
    for (int n = 1; n <= data::kPaySheetSlots && !accounts.Eof(); ++n) {
        data::PaySheetColumns.descriptions[n - 1] =
            accounts.FieldByName(QStringLiteral("Beskrywing")).AsString().left(20);
        accounts.Next();
    }
}

// The current pay sheet shows totals worked out with the slot table just
// filled. A pay sheet without number cannot be stored (the form's showing
// removes it), so it is left as it is.
void TFormbstaat::recalculateCurrentSheet()
{
    Table &sheets = *fd().Table16;
    if (sheets.IsEmpty() || withoutNumber(sheets))
        return;
    if (!editing(sheets))
        sheets.Edit();
    data::Table16CalcFields(sheets);
    sheets.Post();
}

// Numbers the pay sheets 1 to N in employee-number order and copies each
// employee's job title and gender. A pay sheet without number is passed
// over: it cannot be stored, and the form's showing removes it. Only a pay
// sheet whose number, title or gender changes is stored (after the first
// opening, most keep theirs, and a query finds when all do). One
// transaction holds the writes.
void TFormbstaat::numberPaySheets()
{
    Table &sheets = *fd().Table16;
    Table &staff = *fd().Table12;
    if (!numberingWouldChange(sheets, staff)) {
        sheets.First();
        return;
    }
    ControlsOff off({&sheets, &staff});
    // Nothing calculated is stored: the calculated fields wait until the walk is done.
    store::NoCalcFields noCalc({&sheets, &staff});
    // The employee is looked up by key over the whole table.
    staff.SetMasterSource(nullptr);
    staff.SetIndexName(QStringLiteral("SNumeries"));
    ui::TProgressForm progress(this);
    progress.Show();
    progress.SetStatus(QStringLiteral("Ken volgnommers toe"));
    progress.Repaint();
    progress.Progress->SetMax(sheets.RecordCount());
    store::Transaction transaction(sheets.database());
    const store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
    store::Field &sequence = sheets.FieldByName(QStringLiteral("Volgnr"));
    store::Field &title = sheets.FieldByName(QStringLiteral("Posnaam"));
    store::Field &gender = sheets.FieldByName(QStringLiteral("Geslag"));
    const store::Field &staffTitle = staff.FieldByName(QStringLiteral("Posbenaming"));
    const store::Field &staffGender = staff.FieldByName(QStringLiteral("Geslag"));
    try {
        int count = 0;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            progress.StepIt();
            if (number.IsNull())
                continue;
            ++count;
            const bool found = staff.FindKey({number.Value()});
            const bool renumbered = sequence.IsNull() || sequence.AsInteger() != count;
            if (!renumbered && !(found && (title.Value() != staffTitle.Value() || gender.Value() != staffGender.Value())))
                continue;
            sheets.Edit();
            sequence.SetAsInteger(count);
            if (found) {
                title.SetValue(staffTitle.Value());
                gender.SetValue(staffGender.Value());
            }
        }
        sheets.First();
    } catch (...) {
        if (editing(sheets))
            sheets.Cancel();
        throw;
    }
    transaction.commit();
}

// From here on the employee record is always the current pay sheet's.
void TFormbstaat::followPaySheet()
{
    data::TFormdata &m = fd();
    Table &staff = *m.Table12;
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterSource(m.DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.Refresh();
    m.Table16->Refresh();
}

// ---------------------------------------------------------------- activation

void TFormbstaat::FormActivate()
{
    data::TFormdata &m = fd();
    if (!m_created || m_closed || m_activating || !m.Table16->Active())
        return;
    m_activating = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_activating};
    followPaySheet();
    m.Tablemagt->First();
    fillSlotColumns();
    // The pay sheet shown works its totals out with the slots just read.
    if (!m.Table16->IsEmpty())
        data::Table16CalcFields(*m.Table16);
}

void TFormbstaat::changeEvent(QEvent *event)
{
    ui::Form::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded(this, [this] { FormActivate(); });
}

// ---------------------------------------------------------------- showing

void TFormbstaat::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous() && m_created && !m_closed)
        ui::guarded(this, [this] { FormShow(); });
}

void TFormbstaat::FormShow()
{
    data::TFormdata &m = fd();
    Table &sheets = *m.Table16;
    Button1Click();
    const QDate today = data::rulesToday();
    for (QDateEdit *picker : {DateTimePicker2, DateTimePicker3}) {
        picker->setDate(today);
        m_periodDatesShown[picker] = today;
    }
    EditHoev[0]->setFocus();
    data::removeEmptyFirstPaySheet(sheets);
    Button6Click();
    checkComputerDate();
    Table &company = *m.Tablemagt;
    company.First();
    company.Edit();
    company.FieldByName(QStringLiteral("Afronding1")).SetAsString(QStringLiteral("Na Bo"));
    company.Post();
    createStelselInfo();
    PageControl7->setCurrentIndex(3);
    Panel9->hide();
    layout()->activate();  // the launcher bar's room is given back before the size is set
    resize(ui::sizeOnScreen(*this, kDesignSize));
    if (data::mainWindow().DeductionReport())
        showSetupPanel(TabSheet3);
    sheets.Refresh();
}

// Tax tables and ages are worked out on the computer's date, so a date
// outside the period (the day after its end still counts) is pointed out.
void TFormbstaat::checkComputerDate()
{
    Table &company = *fd().Tablemagt;
    company.First();
    const QDate today = data::rulesToday();
    const QDate begin = dayOrZero(company.FieldByName(QStringLiteral("BPerDatum")).AsDate());
    const QDate end = dayOrZero(company.FieldByName(QStringLiteral("EPerDatum")).AsDate());
    if (today < begin || today > end.addDays(1))
        ui::ShowMessage(
            QStringLiteral("Computer date is not within current pay period. Tax tables and age "
                           "calculations is dependant on computer date."));
}

void TFormbstaat::createStelselInfo()
{
    CDS_StelselInfo->CreateDataSet();
    CDS_StelselInfo->Append();
    CDS_StelselInfo->FieldByName(QStringLiteral("StalselNaam")).SetAsString(data::mainWindow().Stelsel());
    CDS_StelselInfo->Post();
}

// ---------------------------------------------------------------- closing

void TFormbstaat::done(int result)
{
    if (!m_closed && !ui::guarded(this, [this] { FormClose(); }))
        return;
    ui::Form::done(result);
}

void TFormbstaat::FormClose()
{
    if (m_closed)
        return;
    data::TFormdata &m = fd();
    Table &sheets = *m.Table16;
    commitTypedValue();
    postIfEditing(sheets);
    for (Table *t : {m.Table26, m.TableOntslag, m.Table1})
        t->Close();
    postIfEditing(sheets);
    writeResetSettings();
    m_resetIni.reset();
    closeTablesOnClose();
    writePayslipBalance();
    m_closed = true;
}

void TFormbstaat::closeTablesOnClose()
{
    data::TFormdata &m = fd();
    data::PaySheetOpen = false;
    m.Table3->Close();
    m.Table3->SetFiltered(false);
    m.Table3->SetFilter(QString());
    m.Table16->Close();
    m.DataSource16->SetDataSet(m.Table16);
    m.Table3->SetReadOnly(false);
    PreviousPeriodMode = false;
    m.Table12->Close();
    for (store::ClientDataSet *cds : {CDS_BSOpsies, CDS_StelselInfo, CDS_PayrolNature})
        cds->Close();
}

void TFormbstaat::FormDestroy()
{
    data::TFormdata &m = fd();
    for (Table *t : {m.Table1,  m.Table18,   m.Table29, m.Table38, m.Table36, m.Table19, m.Table16, m.Table34,
                     m.Table8,  m.Table9,    m.Table10, m.Table4,  m.Table12, m.Table7,  m.Table6,  m.Table5,
                     m.Table57, m.Tablemagt, m.Table43, m.Table27, m.Table28, m.Table39, m.Table41, m.Table42})
        t->Close();
}

// ---------------------------------------------------------------- pay panel

void TFormbstaat::TerugButtonClick()
{
    BetaalPanel->raise();
    if (Panel1->isVisible())
        Panel1->raise();
}

void TFormbstaat::BPButtonClick()
{
    if (BPButton->isChecked()) {
        showSlotColumns(*VerdienstePanel, *VerdienstePanel2, *VerdienstePanel1);
        showSlotColumns(*AftrekkingsPanel, *AftrekkingsPanel2, *AftrekkingsPanel1);
    } else {
        showSlotColumns(*VerdienstePanel, *VerdienstePanel1, *VerdienstePanel2);
        showSlotColumns(*AftrekkingsPanel, *AftrekkingsPanel1, *AftrekkingsPanel2);
    }
}

void TFormbstaat::Belastingkodes1Click()
{
    BPButtonClick();
}

QString TFormbstaat::payrollFile(const QString &fileName)
{
    return QDir(data::payrollFolder()).filePath(fileName);
}

}  // namespace kv::paysheet
