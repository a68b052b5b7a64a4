#include "returns/emp201/UnitEMP.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QGridLayout>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

// "R" and the amount with its cents ("R12.50", "R0.00").
QString rands(double amount)
{
    return QStringLiteral("R") + rtl::FormatFloat(QStringLiteral("#0.00"), amount);
}

}  // namespace

QStringList empMonths()
{
    return {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
            QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
            QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
}

void createEmpAmounts(store::ClientDataSet &amounts)
{
    amounts.Close();
    amounts.FieldDefs() = store::TableLayout(amounts.Name());
    amounts.FieldDefs()
        .field(QStringLiteral("UIF"), store::FieldType::Currency)
        .field(QStringLiteral("Paye"), store::FieldType::Currency)
        .field(QStringLiteral("SDL"), store::FieldType::Currency)
        .str(QStringLiteral("FinYear"), 4)
        .str(QStringLiteral("Month"), 3)
        .field(QStringLiteral("Date"), store::FieldType::DateTime);
    amounts.CreateDataSet();
}

QDateEdit *createFinYearPicker(QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QStringLiteral("DatePicker1"));
    picker->setDisplayFormat(QStringLiteral("yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QComboBox *createMonthList(QWidget *parent)
{
    auto *months = new QComboBox(parent);
    months->setObjectName(QStringLiteral("ComboBox1"));
    months->addItems(empMonths());
    months->setCurrentIndex(-1);
    return months;
}

TFormEMP::TFormEMP(store::DataSet &amounts, quint8 &cancelled, QWidget *parent)
    : ui::Form(parent), m_amounts(amounts), m_cancelled(cancelled)
{
    createControls();
    FormCreate();
}

TFormEMP::~TFormEMP() = default;

void TFormEMP::createControls()
{
    setObjectName(QStringLiteral("FormEMP"));
    SetCaption(QStringLiteral("EMP"));
    auto *grid = new QGridLayout;
    auto addRow = [&](const QString &caption, QWidget *value) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(value, row, 1);
    };
    auto valueLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    Label1 = valueLabel("Label1");
    Label2 = valueLabel("Label2");
    Label3 = valueLabel("Label3");
    Label4 = valueLabel("Label4");
    Label5 = valueLabel("Label5");
    Label6 = valueLabel("Label6");
    DatePicker1 = createFinYearPicker(this);
    ComboBox1 = createMonthList(this);
    addRow(QStringLiteral("UIF :"), Label1);
    addRow(QStringLiteral("SDL :"), Label2);
    addRow(QStringLiteral("Paye :"), Label3);
    addRow(QStringLiteral("Payroll :"), Label4);
    addRow(QStringLiteral("Begin Date :"), Label5);
    addRow(QStringLiteral("End Date :"), Label6);
    addRow(QStringLiteral("FinYear :"), DatePicker1);
    addRow(QStringLiteral("Month :"), ComboBox1);

    BitBtn1 = new QPushButton(QStringLiteral("Okay"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    SetCancelButton(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Complete the financial year and month to update the EMP201 file."),
                                 this));
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Select year 2024 if year ends Feb2024"), this));
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));

    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormEMP::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormEMP::BitBtn2Click);
    ui::connectGuarded(DatePicker1->calendarWidget(), &QCalendarWidget::clicked, this,
                       &TFormEMP::DatePicker1CloseUp);
}

// Reads the processing totals and fills the form. A file that is missing or
// too short to hold a record means the period was not processed.
void TFormEMP::FormCreate()
{
    m_cancelled = 1;
    const std::optional<payrun::EmpDetailRecord> record =
        payrun::readEmpDetail(payrun::empDetailPath(data::payrollFolder()));
    if (!record) {
        ui::ShowMessage(QStringLiteral("Please click on VERWERK/PROCESS first, then UPDATE the period."));
        return;
    }
    m_hasTotals = true;
    SDLTotal = record->sdlPayable;
    UIFTotal = record->uifPayable;
    PAYETotal = record->paye;
    showCompanyPeriod();
    DatePicker1->setDate(QDate(m_taxYear, 1, 1));
    Label4->setText(data::mainWindow().Stelsel());
    Label1->setText(rands(UIFTotal));
    Label2->setText(rands(SDLTotal));
    Label3->setText(rands(PAYETotal));
}

void TFormEMP::showCompanyPeriod()
{
    store::Table &company = *data::Formdata->Tablemagt;
    store::OpenFor open(company);
    company.First();
    m_taxYear = int(company.FieldByName(QStringLiteral("Belastingjaar")).AsFloat());
    const QDate end = company.FieldByName(QStringLiteral("EPerDatum")).AsDate();
    Label5->setText(rtl::DateToStr(company.FieldByName(QStringLiteral("BPerDatum")).AsDate()));
    Label6->setText(rtl::DateToStr(end));
    // A period's amounts go to the month it ends in, as the EMP201 counts a
    // week; without an end date no month is offered.
    ComboBox1->setCurrentIndex(end.isValid() ? end.month() - 1 : -1);
}

void TFormEMP::BitBtn1Click()
{
    if (ComboBox1->currentIndex() < 0) {
        ui::MessageDlg(QStringLiteral("Select a month first."), ui::mtWarning, ui::mbOK);
        return;
    }
    m_amounts.Append();
    m_amounts.FieldByName(QStringLiteral("UIF")).SetAsCurrency(UIFTotal);
    m_amounts.FieldByName(QStringLiteral("Paye")).SetAsCurrency(PAYETotal);
    m_amounts.FieldByName(QStringLiteral("SDL")).SetAsCurrency(SDLTotal);
    // The financial year is named by the calendar year of its February.
    m_amounts.FieldByName(QStringLiteral("FinYear")).SetAsString(QString::number(DatePicker1->date().year()));
    m_amounts.FieldByName(QStringLiteral("Month")).SetAsString(ComboBox1->currentText());
    m_amounts.FieldByName(QStringLiteral("Date")).SetAsDateTime(QDateTime::currentDateTime());
    m_amounts.Post();
    m_cancelled = 0;
    SetModalResult(ui::mrOk);
}

void TFormEMP::BitBtn2Click()
{
    m_cancelled = 1;
    SetModalResult(ui::mrCancel);
}

void TFormEMP::DatePicker1CloseUp()
{
    if (DatePicker1->date().year() != m_taxYear)
        ui::ShowMessage(QStringLiteral("The FinYear selected is different from the SETUP."));
}

}  // namespace kv::returns
