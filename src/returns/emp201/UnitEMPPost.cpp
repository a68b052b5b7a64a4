#include "returns/emp201/UnitEMPPost.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/emp201/UnitEMP.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace kv::returns {

using store::Table;

namespace {

using data::fd;

// The calendar and the company record stay open while the dialog exists
// when they were closed; the employer amounts are open from the creation
// until the dialog closes.
std::unique_ptr<store::OpenedTables> openedTables()
{
    return std::make_unique<store::OpenedTables>(
        std::initializer_list<store::DataSet *>{fd().Tablemagt, fd().Table6, fd().EMP_Detail});
}

}  // namespace

TFormEMPPost::TFormEMPPost(QList<int> selectedPeriods, QWidget *parent)
    : ui::Form(parent), m_periods(std::move(selectedPeriods))
{
    createControls();
    FormCreate();
}

TFormEMPPost::~TFormEMPPost() = default;

void TFormEMPPost::createControls()
{
    setObjectName(QStringLiteral("FormEMPPost"));
    SetCaption(QStringLiteral("EMP Post"));
    DatePicker1 = createFinYearPicker(this);
    ComboBox1 = createMonthList(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("FinYear :"), DatePicker1);
    form->addRow(QStringLiteral("Month :"), ComboBox1);

    SpeedButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Post"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SetCancelButton(SpeedButton1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Complete the financial year and month to update the EMP201 file."),
                                 this));
    layout->addLayout(form);
    layout->addWidget(ui::okCancelRow(SpeedButton2, SpeedButton1));

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormEMPPost::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormEMPPost::SpeedButton2Click);
}

void TFormEMPPost::FormCreate()
{
    m_tables = openedTables();
    Table &company = *fd().Tablemagt;
    company.First();
    DatePicker1->setDate(QDate(int(company.FieldByName(QStringLiteral("Belastingjaar")).AsFloat()), 1, 1));
}

void TFormEMPPost::FormClose()
{
    m_tables.reset();
}

void TFormEMPPost::done(int result)
{
    FormClose();
    ui::Form::done(result);
}

void TFormEMPPost::SpeedButton1Click()
{
    SetModalResult(ui::mrCancel);
}

void TFormEMPPost::SpeedButton2Click()
{
    if (ComboBox1->currentIndex() < 0) {
        ui::ShowMessage(QStringLiteral("Please select a month first."));
        return;
    }
    if (m_periods.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Make sure the selected rows are highlighted."));
        return;
    }
    if (!m_tables)
        m_tables = openedTables();
    appendPeriodRows(QString::number(DatePicker1->date().year()), ComboBox1->currentText());
    FormClose();
    ui::ShowMessage(QStringLiteral("Done"));
    SetModalResult(ui::mrOk);
}

// UIF, SDL and PAYE of each chosen period, in the order given; the calendar's
// cursor ends on the last of them.
void TFormEMPPost::appendPeriodRows(const QString &finYear, const QString &month)
{
    Table &calendar = *fd().Table6;
    Table &amounts = *fd().EMP_Detail;
    const QString payroll = data::mainWindow().Stelsel();
    const struct {
        const char *code;
        const char *field;
    } codes[] = {{"UIF", "PayableUIF"}, {"SDL", "PayableSDL"}, {"PAYE", "PAYE"}};

    store::Transaction transaction(amounts.database());
    for (int period : m_periods) {
        if (!calendar.Locate(QStringLiteral("Periodenr"), period))
            continue;
        for (const auto &c : codes) {
            amounts.Append();
            amounts.FieldByName(QStringLiteral("Month")).SetAsString(month);
            amounts.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromLatin1(c.code));
            amounts.FieldByName(QStringLiteral("Payroll")).SetAsString(payroll);
            amounts.FieldByName(QStringLiteral("Amount"))
                .SetAsCurrency(calendar.FieldByName(QString::fromLatin1(c.field)).AsCurrency());
            amounts.FieldByName(QStringLiteral("BPer")).SetAsInteger(period);
            amounts.FieldByName(QStringLiteral("EPer")).SetAsInteger(period);
            amounts.FieldByName(QStringLiteral("FinYear")).SetAsString(finYear);
            amounts.FieldByName(QStringLiteral("BDate")).SetValue(calendar.FieldByName(QStringLiteral("Begindatum")).Value());
            amounts.FieldByName(QStringLiteral("EDate")).SetValue(calendar.FieldByName(QStringLiteral("Einddatum")).Value());
            amounts.FieldByName(QStringLiteral("DateStamp")).SetAsDateTime(QDateTime::currentDateTime());
            amounts.Post();
        }
    }
    transaction.commit();
}

}  // namespace kv::returns
