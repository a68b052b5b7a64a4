/*
 * Two small forms in which lookup boxes write a choice straight into the company record: a range
 * of employees, or one work group. Both first make sure that the company table is open and at its
 * first record, then open the list table they need and remember whether they did so. On the way
 * out a form closes a list table only if it opened it, so a table already in use by another form
 * stays open.
 */
#include "personnel/LeaveOptions.h"

#include "data/Unitdata.h"
#include "personnel/PersonnelControls.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::personnel {

namespace {

// Entries a drop-down list shows before it scrolls.
constexpr int kListRows = 12;
constexpr int kDropDownWidth = 230;

using data::fd;

// Opens a closed table; true when it was closed.
bool openIfClosed(store::Table &table)
{
    if (table.Active())
        return false;
    // The caller keeps this result to know whether closing the table later is its own task.
    table.Open();
    return true;
}

// Ties a box to two tables at once. The list source supplies the rows to choose from, and the key
// of the chosen row goes into the named field of the company record. For BKlok, the box shows name
// and number, and Nommer is what gets stored.
ui::DBLookupComboBox *lookup(QWidget *parent, const char *name, const char *field, store::DataSource *list,
                             const QString &key, const QString &shown)
{
    auto *box = new ui::DBLookupComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetDataSource(fd().DataSource1);
    box->SetDataField(QString::fromLatin1(field));
    box->SetListSource(list);
    box->SetKeyField(key);
    box->SetListField(shown);
    box->setMaxVisibleItems(kListRows);
    return box;
}

// Both forms work on the first company record. A record in Edit or Insert is left as it is,
// because moving the cursor would disturb changes not yet posted.
void companyAtFirstRecord()
{
    store::Table &company = *fd().Tablemagt;
    if (!company.Active())
        company.Open();
    if (company.State() == store::DataSetState::Browse)
        company.First();
}

}  // namespace

// Doubling the quote keeps a name from ending the filter's text literal early: O'Neill gives
// (Werkspan = 'O''Neill').
QString workGroupFilter(const QString &group)
{
    QString quoted = group;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("(Werkspan = '%1')").arg(quoted);
}

// ---- the leave-detail range

TFormVerlofDet::TFormVerlofDet(QWidget *parent) : ui::Form(parent)
{
    // The form deletes itself on closing, so it must be created with new; an instance on the stack
    // would be destroyed twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormVerlofDet"));
    SetCaption(QStringLiteral("OPSIES VIR DIE UITDRUK VAN VERLOF DETAIL"));
    companyAtFirstRecord();
    m_openedList = openIfClosed(*fd().Table36);
    // Two display fields, separated by a semicolon, so that employees with the same name can be
    // told apart by number.
    const QString names = QStringLiteral("Van & voorletters;Nommer");
    DBLookupComboBox1 = lookup(this, "DBLookupComboBox1", "BKlok", fd().DataSource36, QStringLiteral("Nommer"), names);
    DBLookupComboBox2 = lookup(this, "DBLookupComboBox2", "EKlok", fd().DataSource36, QStringLiteral("Nommer"), names);
    for (auto *box : {DBLookupComboBox1, DBLookupComboBox2})
        box->setMinimumWidth(kDropDownWidth);
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("Verlof detail"));
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("Kanselleer"));
    SetCancelButton(BitBtn1);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Vanaf persoon"), DBLookupComboBox1);
    rows->addRow(QStringLiteral("tot persoon"), DBLookupComboBox2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormVerlofDet::BitBtn1Click);
}

// The data module is tested before fd() is used, since at program end it may be gone before this
// form.
TFormVerlofDet::~TFormVerlofDet()
{
    if (m_openedList && data::Formdata && fd().Table36->Active())
        fd().Table36->Close();
}

void TFormVerlofDet::BitBtn1Click()
{
    Close();
}

// ---- the work group

TFormWerkspan::TFormWerkspan(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

// Runs the close only if done() has not already done so, and guarded, because an exception must
// not leave a destructor.
TFormWerkspan::~TFormWerkspan()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

// The group table is opened before the box is made, so that the box has its list from the start.
void TFormWerkspan::FormCreate()
{
    setObjectName(QStringLiteral("FormWerkspan"));
    SetCaption(QStringLiteral("Opsies - Options"));
    companyAtFirstRecord();
    m_openedGroups = openIfClosed(*fd().Table4);
    DBLookupComboBox1 = lookup(this, "DBLookupComboBox1", "BWspan", fd().DataSource4, QStringLiteral("Werkspan"),
                               QStringLiteral("Werkspan"));
    DBLookupComboBox1->setMinimumWidth(kDropDownWidth);
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    SetCancelButton(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the desired workgroup"), this));
    layout->addWidget(DBLookupComboBox1);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormWerkspan::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormWerkspan::BitBtn2Click);
}

// Sets the flag first, so that a failing close isn't repeated by the destructor.
void TFormWerkspan::FormClose()
{
    m_closed = true;
    if (m_openedGroups && data::Formdata && fd().Table4->Active())
        fd().Table4->Close();
}

// Each way of finishing the dialog passes through here, which releases the group table before the
// result is handed on.
void TFormWerkspan::done(int result)
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

void TFormWerkspan::BitBtn1Click()
{
    store::Table &staff = *fd().Table12;
    staff.SetFilter(workGroupFilter(fd().Tablemagt->FieldByName(QStringLiteral("BWspan")).AsString()));
    staff.SetFiltered(true);
    staff.SetFilter(QString());
    staff.SetFiltered(false);
    SetModalResult(ui::mrOk);
}

void TFormWerkspan::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::personnel
