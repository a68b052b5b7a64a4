#include "employees/UnitEmployeeImport.h"

#include "data/EmployeeRows.h"
#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::employees {

using store::Table;

namespace {

const QString kAlias = QStringLiteral("importsource");
const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");
constexpr int kPayrollPage = 0;
constexpr int kEmployeePage = 1;

// A cursor of its own on a table of a folder, open for its life.
class OwnTable {
public:
    OwnTable(const QString &folder, const QString &table) : m_table(table)
    {
        m_table.SetDatabaseName(folder);
        m_table.SetTableName(table);
    }
    ~OwnTable()
    {
        if (m_table.Active()) {
            if (m_table.State() != store::DataSetState::Browse)
                m_table.Cancel();
            m_table.Close();
        }
    }
    OwnTable(const OwnTable &) = delete;
    OwnTable &operator=(const OwnTable &) = delete;

    // Open on the rows whose `field` is `number`, in table order.
    Table &rowsOf(const QString &field, int number)
    {
        m_table.SetIndexFieldNames(field);
        m_table.Open();
        m_table.SetRange({number}, {number});
        return m_table;
    }
    Table &open()
    {
        m_table.Open();
        return m_table;
    }

private:
    Table m_table;
};

// Every stored field of `to` that `from` has too, by name; an AutoInc field
// is left for the table to number.
void copyFieldsByName(store::DataSet &to, store::DataSet &from)
{
    for (int i = 0; i < to.FieldCount(); ++i) {
        store::Field &target = to.Fields(i);
        if (target.Calculated() || target.DataType() == store::FieldType::AutoInc)
            continue;
        store::Field *source = from.FindField(target.FieldName());
        if (source && !source->Calculated())
            target.SetValue(source->Value());
    }
}

// Appends a copy of every row of `from` to `to` under the new number.
void copyRows(Table &from, Table &to, const QString &field, int number)
{
    for (from.First(); !from.Eof(); from.Next()) {
        to.Append();
        copyFieldsByName(to, from);
        to.FieldByName(field).SetAsInteger(number);
        to.Post();
    }
}

void setText(store::DataSet &ds, const QString &field, const QString &value)
{
    ds.FieldByName(field).SetAsString(value);
}

// Leaving the source payroll: the pay sheet goes, the employee becomes
// inactive and the last service record ends the day before the transfer.
void closeSourceService(const QString &folder, int source, const QDate &transfer, const QString &payrollName)
{
    OwnTable sheets(folder, QStringLiteral("BSTAAT"));
    Table &sheet = sheets.rowsOf(kNommer, source);
    while (!sheet.IsEmpty())
        sheet.Delete();
    OwnTable employees(folder, QStringLiteral("AANSTEL"));
    Table &employee = employees.rowsOf(kNommer, source);
    employee.Edit();
    setText(employee, QStringLiteral("Aktief"), QStringLiteral("Onaktief"));
    employee.Post();
    OwnTable periods(folder, QStringLiteral("Ontslag"));
    Table &period = periods.rowsOf(QStringLiteral("Nommer;Nr"), source);
    if (period.IsEmpty())
        return;
    period.Last();
    period.Edit();
    period.FieldByName(QStringLiteral("Ontslagdatum")).SetValue(transfer.addDays(-1));
    setText(period, QStringLiteral("EquityReason"), QStringLiteral("Transferred to payroll ") + payrollName);
    period.Post();
}

void appendEmployee(data::TFormdata &module, Table &source, const ImportChoice &c)
{
    Table &staff = *module.Table12;
    staff.CheckBrowseMode();
    staff.Append();
    copyFieldsByName(staff, source);
    staff.FieldByName(kNommer).SetAsInteger(c.number);
    setText(staff, QStringLiteral("Werkspan"), c.workgroup);
    setText(staff, QStringLiteral("Posbenaming"), c.jobTitle);
    setText(staff, QStringLiteral("Aktief"), QStringLiteral("Aktief"));
    setText(staff, QStringLiteral("Diensstatus"), QStringLiteral("01 = Aktief"));
    setText(staff, QStringLiteral("UIFRedekode"), QStringLiteral("00 = Bydraer"));
    staff.Post();
    if (!goToNumber(staff, kNommer, c.number))
        throw KovaldiError(QStringLiteral("The new employee %1 is not in the employee table's view").arg(c.number));
}

void copyServiceRecords(const QString &sourceFolder, const QString &openFolder, const ImportChoice &c)
{
    OwnTable from(sourceFolder, QStringLiteral("Ontslag"));
    OwnTable to(openFolder, QStringLiteral("Ontslag"));
    Table &target = to.open();
    copyRows(from.rowsOf(QStringLiteral("Nommer;Nr"), c.source), target, kNommer, c.number);
    target.Append();
    target.FieldByName(kNommer).SetAsInteger(c.number);
    target.FieldByName(QStringLiteral("Indiensdatum")).SetValue(c.transfer);
    target.Post();
}

// The head rows of the debt ledger carry the source's balances.
void copyLedgerBalances(const QString &sourceFolder, const QString &openFolder, const ImportChoice &c)
{
    OwnTable from(sourceFolder, QStringLiteral("SKULD1"));
    OwnTable to(openFolder, QStringLiteral("SKULD1"));
    Table &source = from.rowsOf(QStringLiteral("Klok"), c.source);
    Table &target = to.rowsOf(QStringLiteral("Klok;Rekening"), c.number);
    for (source.First(); !source.Eof(); source.Next()) {
        const QVariant account = source.FieldByName(QStringLiteral("Rekening")).Value();
        if (target.Locate(QStringLiteral("Rekening"), account)) {
            target.Edit();
        } else {
            target.Append();
            target.FieldByName(QStringLiteral("Klok")).SetAsInteger(c.number);
            target.FieldByName(QStringLiteral("Rekening")).SetValue(account);
        }
        target.FieldByName(QStringLiteral("Balans")).SetValue(source.FieldByName(QStringLiteral("Balans")).Value());
        target.Post();
    }
}

void copyDetail(const QString &sourceFolder, const QString &openFolder, const QString &table, const QString &field,
                const ImportChoice &c)
{
    OwnTable from(sourceFolder, table);
    OwnTable to(openFolder, table);
    copyRows(from.rowsOf(field, c.source), to.open(), field, c.number);
}

void checkChoice(store::Database &db, const ImportChoice &c)
{
    if (!isValidEmployeeNumber(c.number))
        throw KovaldiError(QStringLiteral("%1 is not an employee number (1 to %2)").arg(c.number).arg(kLastEmployeeNumber));
    if (!db.scalar(QStringLiteral("SELECT 1 FROM main.AANSTEL WHERE Nommer = ?"), {c.number}).isNull())
        throw KovaldiError(QStringLiteral("Number already in use, please enter a different number."));
}

}  // namespace

const QStringList &importSourceTables()
{
    static const QStringList tables{"AANSTEL", "ONTSLAG", "BSTAAT", "LEAVE", "SKULD1", "SKULD2"};
    return tables;
}

// ---------------------------------------------------------------- the attached payroll

AttachedPayroll::AttachedPayroll(const QString &openFolder, const QString &sourceFolder)
    : m_open(openFolder), m_source(sourceFolder)
{
    // ATTACH would make an empty database where there is none.
    if (!QFileInfo::exists(QDir(sourceFolder).filePath(QString::fromLatin1(store::databaseFileName()))))
        throw KovaldiError(QStringLiteral("\"%1\" holds no payroll").arg(QDir(sourceFolder).dirName()));
    store::Session::instance().attach(m_open, m_source, kAlias);
}

AttachedPayroll::~AttachedPayroll()
{
    try {
        store::Session::instance().database(m_open)->detach(kAlias);
    } catch (...) {
        // The connection goes with the payroll in the end.
    }
}

QString AttachedPayroll::missingTable() const
{
    store::Database &db = *store::Session::instance().database(m_open);
    for (const QString &table : importSourceTables())
        if (!db.tableExists(kAlias, table))
            return table;
    return QString();
}

int nextAvailableNumber(store::Database &db, int from)
{
    for (int n = std::max(from, kFirstEmployeeNumber); n <= kLastEmployeeNumber; ++n)
        if (db.scalar(QStringLiteral("SELECT 1 FROM main.AANSTEL WHERE Nommer = ?"), {n}).isNull())
            return n;
    return 0;
}

void importEmployee(data::TFormdata &module, const AttachedPayroll &source, const QString &payrollName,
                    const ImportChoice &c)
{
    store::Database &db = module.Table12->database();
    checkChoice(db, c);
    const QString from = source.folder();
    const QString to = module.Table12->DatabaseName();
    OwnTable sourceEmployees(from, QStringLiteral("AANSTEL"));
    Table &employee = sourceEmployees.rowsOf(kNommer, c.source);
    if (employee.IsEmpty())
        throw KovaldiError(QStringLiteral("Employee %1 is not in the payroll %2").arg(c.source).arg(QDir(from).dirName()));
    const bool leavesActive =
        c.createPayslip && employee.FieldByName(QStringLiteral("Aktief")).AsString() == QLatin1String("Aktief");
    try {
        store::Transaction transaction(db);
        if (leavesActive)
            closeSourceService(from, c.source, c.transfer, payrollName);
        appendEmployee(module, employee, c);
        copyServiceRecords(from, to, c);
        if (c.createPayslip) {
            appendPaySheet(module);
            addMissingLedgerRows(module);
            if (c.importLeave)
                copyDetail(from, to, QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), c);
            if (c.importAccounts) {
                copyDetail(from, to, QStringLiteral("SKULD2"), QStringLiteral("Klok"), c);
                copyLedgerBalances(from, to, c);
                data::carryLedgerBalancesIntoPaySheet(db, c.number);
            }
        }
        transaction.commit();
    } catch (...) {
        module.refreshOpenTables();
        throw;
    }
    module.refreshOpenTables();
    goToNumber(*module.Table12, kNommer, c.number);
}

// ---------------------------------------------------------------- the dialog

TFormEmployeeImport::TFormEmployeeImport(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormEmployeeImport"));
    createControls();
    FormCreate();
}

TFormEmployeeImport::~TFormEmployeeImport()
{
    try {
        FormClose();
    } catch (...) {
        // Freed after an error; the source goes with the connection.
    }
}

QWidget *TFormEmployeeImport::createPayrollPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Select a Payroll"), page));
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1, 1);
    return page;
}

QWidget *TFormEmployeeImport::createEmployeePage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Select an employee to import."), page), 0, 0, 1, 2);
    DBLookupComboBox1 = new QComboBox(page);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMaxVisibleItems(10);
    grid->addWidget(DBLookupComboBox1, 1, 0, 1, 2);
    NameLabel = new QLabel(page);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    grid->addWidget(NameLabel, 2, 0, 1, 2);

    NumberLabel = new QLabel(QStringLiteral("Enter a new number for the employee."), page);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton4 = new QPushButton(QStringLiteral("Check if the number is available"), page);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    auto *number = new QHBoxLayout;
    number->addWidget(Edit1);
    number->addWidget(SpeedButton4);
    grid->addWidget(NumberLabel, 3, 0);
    grid->addLayout(number, 3, 1);

    data::TFormdata &m = *data::Formdata;
    WorkgroupLabel = new QLabel(QStringLiteral("Select a workgroup for the employee."), page);
    DBLookupComboBox2 = new ui::DBLookupComboBox(page);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->SetListSource(m.DataSource4);
    DBLookupComboBox2->SetKeyField(QStringLiteral("Werkspan"));
    DBLookupComboBox2->SetListField(QStringLiteral("Werkspan"));
    grid->addWidget(WorkgroupLabel, 4, 0);
    grid->addWidget(DBLookupComboBox2, 4, 1);
    JobTitleLabel = new QLabel(QStringLiteral("Select a job title for the employee."), page);
    DBLookupComboBox3 = new ui::DBLookupComboBox(page);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->SetListSource(m.DataSource10);
    DBLookupComboBox3->SetKeyField(QStringLiteral("Posbenaming"));
    DBLookupComboBox3->SetListField(QStringLiteral("Posbenaming"));
    grid->addWidget(JobTitleLabel, 5, 0);
    grid->addWidget(DBLookupComboBox3, 5, 1);
    DateLabel = new QLabel(QStringLiteral("Transfer Date"), page);
    DateTimePicker1 = new QDateEdit(page);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    grid->addWidget(DateLabel, 6, 0);
    grid->addWidget(DateTimePicker1, 6, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("Create Payslip"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Import Leave"), page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Import Accounts"), page);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    grid->addWidget(CheckBox1, 7, 0);
    grid->addWidget(CheckBox2, 7, 1);
    grid->addWidget(CheckBox3, 8, 1);
    SpeedButton5 = new QPushButton(QStringLiteral("Import Employee"), page);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    grid->addWidget(SpeedButton5, 9, 1, Qt::AlignRight);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

void TFormEmployeeImport::createControls()
{
    SetCaption(QStringLiteral("Import Employee"));
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->addWidget(createPayrollPage());
    Notebook1->addWidget(createEmployeePage());
    SpeedButton1 = new QPushButton(QStringLiteral("Next"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Back"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("Cancel"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SetCancelButton(SpeedButton3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormEmployeeImport::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormEmployeeImport::SpeedButton2Click);
    ui::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TFormEmployeeImport::SpeedButton3Click);
    ui::connectGuarded(SpeedButton4, &QPushButton::clicked, this, &TFormEmployeeImport::SpeedButton4Click);
    ui::connectGuarded(SpeedButton5, &QPushButton::clicked, this, &TFormEmployeeImport::SpeedButton5Click);
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TFormEmployeeImport::CheckBox1Click);
    ui::connectGuarded(DBLookupComboBox1, &QComboBox::activated, this, &TFormEmployeeImport::DBLookupComboBox1CloseUp);
    ui::connectGuarded(this, &QDialog::finished, this, &TFormEmployeeImport::FormClose);
}

// The payroll folders under the program folder, by name.
void TFormEmployeeImport::FormCreate()
{
    for (const data::PayrollFolderEntry &entry : data::payrollFolders(data::ProgramFolder))
        if (!entry.name.startsWith(QLatin1Char('.')))
            ListBox1->addItem(entry.name);
    DateTimePicker1->setDate(QDate::currentDate());
    FormShow();
}

void TFormEmployeeImport::FormShow()
{
    Notebook1->setCurrentIndex(kPayrollPage);
    SpeedButton1->setVisible(true);
    SpeedButton2->setVisible(false);
    showEmployeeDetails(false);
}

void TFormEmployeeImport::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    closeSource();
}

void TFormEmployeeImport::closeSource()
{
    if (m_sourceEmployees.Active())
        m_sourceEmployees.Close();
    m_attached.reset();
    m_payroll.clear();
    m_chosen = 0;
}

void TFormEmployeeImport::showEmployeeDetails(bool show)
{
    for (QWidget *w : std::initializer_list<QWidget *>{NumberLabel, Edit1, SpeedButton4, WorkgroupLabel,
                                                       DBLookupComboBox2, JobTitleLabel, DBLookupComboBox3, DateLabel,
                                                       DateTimePicker1, CheckBox1, SpeedButton5})
        w->setVisible(show);
    CheckBox1Click();
}

void TFormEmployeeImport::SpeedButton1Click()
{
    if (Notebook1->currentIndex() != kPayrollPage)
        return;
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    QListWidgetItem *item = chosen.isEmpty() ? nullptr : chosen.front();
    if (!item) {
        ui::MessageDlg(QStringLiteral("Select a Payroll first."), ui::mtWarning, ui::mbOK);
        return;
    }
    const QString name = item->text();
    if (name == data::mainWindow().Stelsel()) {
        ui::MessageDlg(QStringLiteral("Can't select the same payroll."), ui::mtWarning, ui::mbOK);
        return;
    }
    auto attached = std::make_unique<AttachedPayroll>(data::Formdata->Table12->DatabaseName(), QDir(data::ProgramFolder).filePath(name));
    const QString missing = attached->missingTable();
    if (!missing.isEmpty()) {
        ui::MessageDlg(QStringLiteral("The payroll \"%1\" has no table %2; no employee can be imported from it.")
                           .arg(name, missing),
                       ui::mtError, ui::mbOK);
        return;
    }
    m_attached = std::move(attached);
    m_payroll = name;
    m_sourceEmployees.SetDatabaseName(m_attached->folder());
    m_sourceEmployees.SetTableName(QStringLiteral("AANSTEL"));
    m_sourceEmployees.SetIndexFieldNames(kNommer);
    m_sourceEmployees.Open();
    listSourceEmployees();
    Notebook1->setCurrentIndex(kEmployeePage);
    SpeedButton1->setVisible(false);
    SpeedButton2->setVisible(true);
}

void TFormEmployeeImport::listSourceEmployees()
{
    DBLookupComboBox1->clear();
    for (m_sourceEmployees.First(); !m_sourceEmployees.Eof(); m_sourceEmployees.Next()) {
        const int number = m_sourceEmployees.FieldByName(kNommer).AsInteger();
        DBLookupComboBox1->addItem(
            QStringLiteral("%1  %2").arg(number).arg(m_sourceEmployees.FieldByName(kName).AsString()), number);
    }
    DBLookupComboBox1->setCurrentIndex(-1);
}

void TFormEmployeeImport::SpeedButton2Click()
{
    if (Notebook1->currentIndex() != kEmployeePage)
        return;
    closeSource();
    NameLabel->clear();
    Edit1->clear();
    DBLookupComboBox1->clear();
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(false);
    FormShow();
}

void TFormEmployeeImport::SpeedButton3Click()
{
    Close();
}

void TFormEmployeeImport::DBLookupComboBox1CloseUp()
{
    const QVariant key = DBLookupComboBox1->currentData();
    if (!key.isValid() || !m_sourceEmployees.Active() || !m_sourceEmployees.FindKey({key}))
        return;
    m_chosen = key.toInt();
    NameLabel->setText(m_sourceEmployees.FieldByName(kName).AsString());
    Edit1->setText(QString::number(m_chosen));
    showEmployeeDetails(true);
}

bool TFormEmployeeImport::typedNumber(int &number)
{
    if (rtl::TryStrToInt(Edit1->text().trimmed(), number) && isValidEmployeeNumber(number))
        return true;
    ui::MessageDlg(QStringLiteral("Enter a whole number from %1 to %2.").arg(kFirstEmployeeNumber).arg(kLastEmployeeNumber),
                   ui::mtWarning, ui::mbOK);
    return false;
}

void TFormEmployeeImport::SpeedButton4Click()
{
    int number = 0;
    if (!typedNumber(number))
        return;
    store::Database &db = data::Formdata->Table12->database();
    const int free = nextAvailableNumber(db, number);
    if (free == number)
        ui::MessageDlg(QStringLiteral("Number is available"), ui::mtInformation, ui::mbOK);
    else if (free == 0)
        ui::MessageDlg(QStringLiteral("Number already in use, and no higher number is free."), ui::mtWarning, ui::mbOK);
    else
        ui::MessageDlg(QStringLiteral("Number already in use, next available number is %1.").arg(free), ui::mtWarning,
                       ui::mbOK);
}

void TFormEmployeeImport::CheckBox1Click()
{
    const bool withPayslip = CheckBox1->isVisible() && CheckBox1->isChecked();
    CheckBox2->setVisible(withPayslip);
    CheckBox3->setVisible(withPayslip);
}

void TFormEmployeeImport::SpeedButton5Click()
{
    if (!m_attached || m_chosen == 0)
        return;
    int number = 0;
    if (!typedNumber(number))
        return;
    data::TFormdata &m = *data::Formdata;
    if (nextAvailableNumber(m.Table12->database(), number) != number) {
        ui::MessageDlg(QStringLiteral("Number already in use, please enter a different number."), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    ImportChoice choice;
    choice.source = m_chosen;
    choice.number = number;
    choice.workgroup = DBLookupComboBox2->KeyValue().toString();
    choice.jobTitle = DBLookupComboBox3->KeyValue().toString();
    choice.transfer = DateTimePicker1->date();
    choice.createPayslip = CheckBox1->isChecked();
    choice.importLeave = choice.createPayslip && CheckBox2->isChecked();
    choice.importAccounts = choice.createPayslip && CheckBox3->isChecked();
    importEmployee(m, *m_attached, data::mainWindow().Stelsel(), choice);
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
    SetModalResult(ui::mrOk);
}

}  // namespace kv::employees
