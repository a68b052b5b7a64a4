#include "payrun/Opsom.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/OpsomReports.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::payrun {

using store::Table;

namespace {

constexpr int kMaxDatesText = 30;

using data::fd;

QString text(bool english, const char *en, const char *af)
{
    return QString::fromUtf8(english ? en : af);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *totalEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The start date of the first period and the end date of the last one,
// walking the calendar from its first period until the last is found.
std::pair<QDate, QDate> periodRangeDates(Table &company, Table &calendar)
{
    company.First();
    const int first = company.FieldByName(QStringLiteral("BPeriode")).AsInteger();
    const int last = company.FieldByName(QStringLiteral("EPeriode")).AsInteger();
    QDate begin, end;
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        const int period = calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
        if (period == first)
            begin = calendar.FieldByName(QStringLiteral("Begindatum")).AsDate();
        if (period == last) {
            end = calendar.FieldByName(QStringLiteral("Einddatum")).AsDate();
            break;
        }
    }
    return {begin, end};
}

int companyRangeEnd(const char *field)
{
    Table &company = *fd().Tablemagt;
    company.First();
    return company.FieldByName(QString::fromLatin1(field)).AsInteger();
}

}  // namespace

TFormOpsom::TFormOpsom(SummaryOptions options, QWidget *parent) : ui::Form(parent), m_options(options)
{
    createControls();
    FormCreate();
}

TFormOpsom::~TFormOpsom()
{
    if (CDS_StelselInfo)
        CDS_StelselInfo->Close();
}

void TFormOpsom::createControls()
{
    setObjectName(QStringLiteral("FormOpsom"));
    // A dialog without a close box: it is left with Done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBNavigator1 = new ui::DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    Label1 = label(this, QStringLiteral("Label1"), QString());
    Label2 = label(this, QStringLiteral("Label2"), QString());
    Label3 = label(this, QStringLiteral("Label3"), QString());
    Label4 = label(this, QStringLiteral("Label4"), QString());
    Edit1 = totalEdit(this, QStringLiteral("Edit1"));
    Edit2 = totalEdit(this, QStringLiteral("Edit2"));
    SpeedButton1 = button(this, QStringLiteral("SpeedButton1"), QStringLiteral("Calculate"));
    SpeedButton2 = button(this, QStringLiteral("SpeedButton2"), QStringLiteral("Print"));
    SpeedButton3 = button(this, QStringLiteral("SpeedButton3"), QStringLiteral("Print"));
    Button1 = button(this, QStringLiteral("Button1"), QString());
    Button2 = button(this, QStringLiteral("Button2"), QString());
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QString());
    BitBtn1->setDefault(true);
    for (QWidget *hidden : {static_cast<QWidget *>(SpeedButton2), static_cast<QWidget *>(Button1),
                            static_cast<QWidget *>(Button2), static_cast<QWidget *>(Label2),
                            static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4)})
        hidden->setVisible(false);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormOpsom::SpeedButton2Click);
    ui::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TFormOpsom::SpeedButton3Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormOpsom::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFormOpsom::Button2Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormOpsom::BitBtn1Click);
    ui::connectGuarded(this, &QDialog::finished, this, &TFormOpsom::FormClose);

    auto *employee = new QHBoxLayout;
    employee->addWidget(Label4);
    employee->addWidget(Label3, 1);
    employee->addWidget(Label2);
    auto *totals = new QHBoxLayout;
    totals->addWidget(DBNavigator1);
    totals->addStretch(1);
    totals->addWidget(Label1);
    totals->addWidget(Edit1);
    totals->addWidget(Edit2);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton2),
                       static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button1)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(employee);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(560, 480);

    CDS_StelselInfo = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_StelselInfo"));
    CDS_StelselInfo->FieldDefs().str(QStringLiteral("StelselNaam"), 50);
    CDS_ListForm6 = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_ListForm6"));
    CDS_ListForm6->FieldDefs().field(QStringLiteral("Nommer"), store::FieldType::Integer);
    CDS_ListForm6->FieldDefs().str(QStringLiteral("Naam"), 150);
}

void TFormOpsom::FormCreate()
{
    if (m_options.mainSummary) {
        SpeedButton2->setVisible(true);
        SpeedButton3->setVisible(false);
    }
    // The form speaks English whatever the language.
    SetCaption(QStringLiteral("Summary of period"));
    Label2->setText(QStringLiteral("DATES"));
    Label1->setText(QStringLiteral("TOTALS"));
    Button2->setText(QStringLiteral("Previous"));
    Button1->setText(QStringLiteral("Next"));
    BitBtn1->setText(QStringLiteral("Done"));
    DBGrid1->SetDataSource(fd().DataSource2);
    DBGrid1->SetColumns({{QStringLiteral("No"), QStringLiteral("No")},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Description")},
                         {QStringLiteral("Debiet"), QStringLiteral("Debit")},
                         {QStringLiteral("Krediet"), QStringLiteral("Credit")}});
    DBNavigator1->SetDataSource(fd().DataSource2);

    CDS_StelselInfo->CreateDataSet();
    CDS_StelselInfo->Append();
    CDS_StelselInfo->FieldByName(QStringLiteral("StelselNaam")).SetAsString(data::mainWindow().Stelsel());
    CDS_StelselInfo->Post();
}

void TFormOpsom::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // The form is activated once, when it is first shown; coming back from
    // a report preview does not start it over.
    if (event->spontaneous() || m_activated)
        return;
    m_activated = true;
    ui::guarded(this, [this] { FormActivate(); });
}

void TFormOpsom::FormActivate()
{
    switch (m_options.opening) {
    case SummaryOpening::Plain:
        Button1->setVisible(false);
        Button2->setVisible(false);
        break;
    case SummaryOpening::PerEmployee: startEmployeeSummary(); break;
    case SummaryOpening::PeriodSummary: SpeedButton1Click(); break;
    }
}

void TFormOpsom::startEmployeeSummary()
{
    const bool english = data::mainWindow().Eng();
    const auto [begin, end] = periodRangeDates(*fd().Tablemagt, *fd().Table6);
    if (!DateFrom.isValid())
        DateFrom = begin;
    if (!DateTo.isValid())
        DateTo = end;
    const QString dates = text(english, "From ", "Van ") + rtl::DateToStr(begin) + text(english, " to ", " tot ")
                          + rtl::DateToStr(end);
    Label2->setText(dates.left(kMaxDatesText));
    SetCaption(text(english, "EMPLOYEE SUMMARY", "WERKNEMER OPSOMMING"));
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton2),
                       static_cast<QWidget *>(DBNavigator1)})
        w->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2)})
        w->setVisible(true);

    // The first employee, in the table's order, from the start of the range;
    // the last one when none is numbered that high.
    Table &employees = *fd().Table12;
    const int first = companyRangeEnd("BKlok");
    employees.First();
    while (!employees.Eof() && employees.FieldByName(QStringLiteral("Nommer")).AsInteger() < first)
        employees.Next();
    Wknopsom();
}

void TFormOpsom::FormClose()
{
    CDS_StelselInfo->Close();
}

void TFormOpsom::SpeedButton1Click(QObject *)
{
    ui::TProgressForm progress(this);
    progress.Show();
    m_totals = runPeriodSummary(fd(), data::mainWindow().Eng(), &progress);
    showTotals(m_totals.totalDebit, m_totals.totalCredit);
}

void TFormOpsom::Wknopsom(QObject *)
{
    Table &employees = *fd().Table12;
    const int number = employees.FieldByName(QStringLiteral("Nommer")).AsInteger();
    Label3->setText(employees.FieldByName(QStringLiteral("Van & voorletters")).AsString());
    Label4->setText(QString::number(number));
    const EmployeeSummaryTotals totals = runEmployeeSummary(fd(), number);
    showTotals(totals.debit, totals.credit);
}

void TFormOpsom::showTotals(double debit, double credit)
{
    Edit1->setText(pointFixedText(debit, 2, 12));
    Edit2->setText(pointFixedText(credit, 2, 12));
}

// Whether the employee record moved to is still within the company's range.
bool TFormOpsom::employeeInRange(bool forward) const
{
    Table &employees = *fd().Table12;
    if (forward ? employees.Eof() : employees.Bof())
        return false;
    const int number = employees.FieldByName(QStringLiteral("Nommer")).AsInteger();
    return forward ? number <= companyRangeEnd("EKlok") : number >= companyRangeEnd("BKlok");
}

void TFormOpsom::Button1Click()
{
    fd().Table12->Next();
    if (employeeInRange(true))
        Wknopsom();
    else
        Close();
}

void TFormOpsom::Button2Click()
{
    fd().Table12->Prior();
    if (employeeInRange(false))
        Wknopsom();
    else
        Close();
}

void TFormOpsom::SpeedButton2Click()
{
    CDS_StelselInfo->First();
    const std::unique_ptr<report::Report> report = mainSalarySummaryReport(fd(), *CDS_StelselInfo, DateFrom, DateTo);
    report::ShowPreview(*report, this);
}

void TFormOpsom::SpeedButton3Click()
{
    store::ClientDataSet &employee = *CDS_ListForm6;
    if (!employee.Active())
        employee.CreateDataSet();
    employee.Append();
    employee.FieldByName(QStringLiteral("Nommer")).SetAsInteger(Label4->text().toInt());
    employee.FieldByName(QStringLiteral("Naam")).SetAsString(Label3->text());
    employee.Post();
    try {
        CDS_StelselInfo->First();
        const std::unique_ptr<report::Report> report =
            employeeSalarySummaryReport(fd(), *CDS_StelselInfo, employee, DateFrom, DateTo);
        report::ShowPreview(*report, this);
    } catch (...) {
        employee.Delete();
        throw;
    }
    employee.Delete();
}

void TFormOpsom::BitBtn1Click()
{
    CDS_StelselInfo->Close();
    SetModalResult(ui::mrOk);
}

}  // namespace kv::payrun
