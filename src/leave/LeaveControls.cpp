/*
 * Creates the data-bound controls of the leave forms and settles edits of the company record they
 * write to. Each control gets the given parent, which owns it under Qt's rules. `postCompany` and
 * `cancelCompany` are the two ways to finish an edit made through such controls, both on the
 * shared `Tablemagt`.
 */
#include "leave/LeaveControls.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"

#include <QPushButton>

namespace kv::leave {

namespace {

constexpr int kListRows = 12;

// Only these two states hold changes, so `Post` and `Cancel` are called in no other.
bool editing(const store::Table &t)
{
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

}  // namespace

ui::DBText *dataText(QWidget *parent, const QString &name, store::DataSource *source, const QString &field)
{
    auto *text = new ui::DBText(parent);
    text->setObjectName(name);
    text->SetDataSource(source);
    text->SetDataField(field);
    return text;
}

ui::DBEdit *dataEdit(QWidget *parent, const QString &name, store::DataSource *source, const QString &field)
{
    auto *edit = new ui::DBEdit(parent);
    edit->setObjectName(name);
    edit->SetDataSource(source);
    edit->SetDataField(field);
    return edit;
}

ui::DBLookupComboBox *employeeList(QWidget *parent, const QString &name, const QString &field)
{
    auto *box = new ui::DBLookupComboBox(parent);
    box->setObjectName(name);
    // The box has two sources: it writes to the company record and fills its list from the pay
    // sheets.
    box->SetDataSource(data::fd().DataSource1);
    box->SetDataField(field);
    box->SetListSource(data::fd().DataSource16);
    box->SetKeyField(QStringLiteral("Nommer"));
    box->SetListField(QStringLiteral("Nommer;Naam"));
    box->setMaxVisibleItems(kListRows);
    return box;
}

QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption, bool bold)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    return button;
}

void postCompany()
{
    store::Table &company = *data::fd().Tablemagt;
    if (!company.Active())
        company.Open();
    // The edit is posted before `First` moves the cursor away from its row.
    if (editing(company))
        company.Post();
    company.First();
}

void cancelCompany()
{
    store::Table &company = *data::fd().Tablemagt;
    // A closed table has no edit to drop, so it is not opened here as `postCompany` would.
    if (company.Active() && editing(company))
        company.Cancel();
}

}  // namespace kv::leave
