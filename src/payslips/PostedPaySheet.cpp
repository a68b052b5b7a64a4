#include "payslips/PostedPaySheet.h"

#include "data/Unitdata.h"
#include "payslips/PostedPaySheetLayouts.h"
#include "platform/report/Preview.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kv::payslips {

using store::ClientDataSet;
using store::DataSet;
using store::Table;

namespace {

const QStringList kLayoutNames = {QStringLiteral("A5 Loonkoevert"), QStringLiteral("A4 Loonkoevert"),
                                  QStringLiteral("A4 Loonstaat"), QStringLiteral("A4 Betaalstaat"),
                                  QStringLiteral("2Koeverte op A4")};
constexpr int kLookupRows = 12;
constexpr int kLookupWidth = 400;
constexpr int kMarkedAccounts = 10;
constexpr int kPaidInMoney = 1;

const QString kBegin = QStringLiteral("BPerDatum");
const QString kEnd = QStringLiteral("EPerDatum");

void postIfEditing(DataSet &ds)
{
    if (ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert)
        ds.Post();
}

bool locatePeriod(Table &calendar, int period)
{
    return calendar.Locate(QStringLiteral("Periodenr"), period);
}

// Runs a clean-up on the way out of a scope. The normal way out calls
// finish(), so that a failing clean-up is reported; on the way out of an
// error the clean-up must not hide that error, so its own failure is dropped.
class Restore {
public:
    explicit Restore(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~Restore()
    {
        if (!m_undo)
            return;
        try {
            m_undo();
        } catch (...) {
        }
    }
    void finish()
    {
        auto undo = std::move(m_undo);
        m_undo = nullptr;
        undo();
    }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    std::function<void()> m_undo;
};

void setPeriodDates(DataSet &company, const QVariant &begin, const QVariant &end)
{
    company.Edit();
    company.FieldByName(kBegin).SetValue(begin);
    company.FieldByName(kEnd).SetValue(end);
    company.Post();
}

// The period of the posted row on display; 0 when no row is shown.
int postedPeriod(DataSet &posted)
{
    if (!posted.Active() || posted.IsEmpty())
        return 0;
    return posted.FieldByName(QStringLiteral("Periode")).AsInteger();
}

void defineMarks(ClientDataSet &marks)
{
    marks.FieldDefs() = store::TableLayout(QStringLiteral("CDS_PrevPayslip"));
    for (int slot = 1; slot <= kMarkedAccounts; ++slot)
        marks.FieldDefs().str(natureMarkField(slot), 1);
    marks.CreateDataSet();
}

// The employees' records by number, read through a cursor of the print's own
// so that the employee table of the pay-sheet form keeps its link.
class EmployeeLookup {
public:
    explicit EmployeeLookup(const Table &employees)
    {
        m_staff.SetDatabaseName(employees.DatabaseName());
        m_staff.SetTableName(employees.TableName());
        m_staff.SetIndexName(QStringLiteral("Numeries"));
        m_staff.Open();
    }

    QVariant value(int nommer, const QString &fieldName)
    {
        if (nommer != m_current) {
            m_current = nommer;
            m_found = m_staff.FindKey({nommer});
        }
        if (!m_found)
            return {};
        store::Field *field = m_staff.FindField(fieldName);
        if (!field || field->IsNull())
            return {};
        if (field->DataType() == store::FieldType::Date)
            return field->AsDate();
        return field->Value();
    }

private:
    Table m_staff;
    int m_current = -1;
    bool m_found = false;
};

void showPostedPaySheets(data::TFormdata &fd, Table &company, QWidget *parent)
{
    ClientDataSet marks(QStringLiteral("CDS_PrevPayslip"));
    defineMarks(marks);
    {
        store::OpenFor accountsOpen(*fd.Table1);
        fillPostedNatureMarks(*fd.Table1, marks);
    }
    EmployeeLookup employees(*fd.Table12);

    const PostedLayout layout = postedLayoutFor(company.FieldByName(QStringLiteral("Koevert")).AsString());

    Table &posted = *fd.Table3;
    store::KeepFilter filterBack(posted);
    // The range narrows what the pay-sheet form shows (the browsed employee).
    const QString range = postedRangeFilter(company.FieldByName(QStringLiteral("BKlok")).AsInteger(),
                                            company.FieldByName(QStringLiteral("EKlok")).AsInteger());
    const bool narrowed = posted.Filtered() && !posted.Filter().isEmpty();
    posted.SetFilter(narrowed ? QStringLiteral("(%1) and %2").arg(posted.Filter(), range) : range);
    posted.SetFiltered(true);

    PostedSheetSources sources;
    sources.sheets = &posted;
    sources.company = &company;
    sources.marks = &marks;
    sources.employee = [&employees](int nommer, const QString &field) { return employees.value(nommer, field); };
    const std::unique_ptr<report::Report> report = postedPaySheetReport(layout, sources);
    report::ShowPreview(*report, parent);

    marks.Delete();
}

}  // namespace

// ---- TFormKoev

TFormKoev::TFormKoev(data::TFormdata &fd, QWidget *parent) : Form(parent), m_fd(fd)
{
    createControls();
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormKoev::BitBtn1Click);
    FormCreate();
}

void TFormKoev::createControls()
{
    SetCaption(QString());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *grid = new QGridLayout(this);
    DBComboBox1 = new ui::DBComboBox(this);
    DBComboBox1->setEditable(false);
    DBComboBox1->addItems(kLayoutNames);
    DBComboBox1->SetDataSource(m_fd.DataSource1);
    DBComboBox1->SetDataField(QStringLiteral("Koevert"));
    grid->addWidget(DBComboBox1, 0, 0, 1, 2);

    Label1 = new QLabel(QStringLiteral("From"), this);
    DBLookupComboBox4 = new ui::DBLookupComboBox(this);
    Label2 = new QLabel(QStringLiteral("to"), this);
    DBLookupComboBox5 = new ui::DBLookupComboBox(this);
    int row = 1;
    for (auto [label, box, field] : {std::tuple{Label1, DBLookupComboBox4, "BKlok"},
                                     std::tuple{Label2, DBLookupComboBox5, "EKlok"}}) {
        box->SetDataSource(m_fd.DataSource1);
        box->SetDataField(QString::fromLatin1(field));
        box->SetListSource(m_fd.DataSource65);
        box->SetKeyField(QStringLiteral("Nommer"));
        box->SetListField(QStringLiteral("Nommer;Naam"));
        box->setMaxVisibleItems(kLookupRows);
        box->view()->setMinimumWidth(kLookupWidth);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    grid->addWidget(BitBtn1, row, 0, 1, 2, Qt::AlignCenter);
}

void TFormKoev::FormCreate()
{
    m_fd.Tablemagt->First();
}

void TFormKoev::postPendingEdit()
{
    postIfEditing(*m_fd.Tablemagt);
}

void TFormKoev::BitBtn1Click()
{
    postPendingEdit();
    SetModalResult(ui::mrOk);
}

void TFormKoev::FormClose()
{
    postPendingEdit();
}

void TFormKoev::hideEvent(QHideEvent *event)
{
    ui::guarded(this, [this] { FormClose(); });
    Form::hideEvent(event);
}

// ---- the command

QString postedRangeFilter(int firstNumber, int lastNumber)
{
    return QStringLiteral("(Nommer >= %1) and (Nommer <= %2)").arg(firstNumber).arg(lastNumber);
}

void fillPostedNatureMarks(DataSet &accounts, ClientDataSet &marks)
{
    marks.Append();
    int slot = 1;
    for (accounts.First(); !accounts.Eof() && slot <= kMarkedAccounts; accounts.Next(), ++slot) {
        const bool money = accounts.FieldByName(QStringLiteral("Natura")).AsInteger() == kPaidInMoney;
        marks.FieldByName(natureMarkField(slot)).SetAsString(money ? QStringLiteral("#") : QStringLiteral(" "));
    }
    marks.Post();
}

void PrintPostedPaySheets(data::TFormdata &fd, QWidget *parent)
{
    if (ui::MessageDlg(kPrintPaysheetQuestion, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    Table &company = *fd.Tablemagt;
    store::OpenFor companyOpen(company);
    {
        TFormKoev dialog(fd, parent);
        dialog.ShowModal();
    }
    const QVariant oldBegin = company.FieldByName(kBegin).Value();
    const QVariant oldEnd = company.FieldByName(kEnd).Value();

    Table &calendar = *fd.Table6;
    const int period = postedPeriod(*fd.Table3);
    if (!calendar.Active() || period == 0 || !locatePeriod(calendar, period)) {
        ui::ShowMessage(kInvalidPeriodMessage);
        return;
    }
    setPeriodDates(company, calendar.FieldByName(QStringLiteral("Begindatum")).Value(),
                   calendar.FieldByName(QStringLiteral("Einddatum")).Value());
    Restore datesBack([&] {
        company.Cancel();
        locatePeriod(calendar, period);
        setPeriodDates(company, oldBegin, oldEnd);
    });
    showPostedPaySheets(fd, company, parent);
    datesBack.finish();
}

}  // namespace kv::payslips
