/*
 * Builds the creator page from controls bound to two records, the creator's and the company's, and
 * shows in the empty contact boxes the values the file will use instead. The constructor lays out
 * the rows and connects both data sources to showFileValues(), which reads the tables afresh at
 * each change and sets placeholders only, so it changes no record. What the clerk types reaches
 * the records through the bound controls, and save() posts them.
 */
#include "returns/sarsfiles/CreatorInfoPage.h"

#include "data/Unitdata.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataLink.h"
#include "returns/common/EmployerContact.h"

#include <QFormLayout>
#include <QLabel>

namespace kv::returns {

namespace {

// The control gets the page as its Qt parent, so the page deletes it, and the pointers kept in the
// class must not be used once the page is gone.
template <typename Control>
Control *bound(QWidget *page, const char *name, store::DataSource *source, const char *field)
{
    auto *control = new Control(page);
    control->setObjectName(QString::fromLatin1(name));
    control->SetDataSource(source);
    control->SetDataField(QString::fromLatin1(field));
    return control;
}

}  // namespace

CreatorInfoPage::CreatorInfoPage(QWidget *page, QWidget *dialog) : QObject(dialog)
{
    data::TFormdata &fd = *data::Formdata;
    store::DataSource *creator = fd.DataSource45;
    store::DataSource *company = fd.DataSource1;
    auto *form = new QFormLayout(page);
    auto row = [&](const QString &caption, QWidget *control) { form->addRow(new QLabel(caption, page), control); };
    DBEditContact = bound<ui::DBEdit>(page, "DBEditContact", creator, "Kontakpersoon");
    row(QStringLiteral("2025 : Contact person"), DBEditContact);
    DBEditSurname = bound<ui::DBEdit>(page, "DBEditSurname", company, "Surname");
    row(QStringLiteral("Contact surname"), DBEditSurname);
    DBEditPosition = bound<ui::DBEdit>(page, "DBEditPosition", company, "Position");
    row(QStringLiteral("2038 : Position"), DBEditPosition);
    DBEditTelephone = bound<ui::DBEdit>(page, "DBEditTelephone", creator, "Telefoon");
    row(QStringLiteral("2026 : Contact telephone"), DBEditTelephone);
    DBEditFax = bound<ui::DBEdit>(page, "DBEditFax", company, "Fax");
    row(QStringLiteral("2040 : Fax"), DBEditFax);
    DBEditCell = bound<ui::DBEdit>(page, "DBEditCell", creator, "Telefoon2");
    row(QStringLiteral("Cell number"), DBEditCell);
    DBComboBoxDiplomatic = bound<ui::DBComboBox>(page, "DBComboBoxDiplomatic", company, "Diplomatic");
    DBComboBoxDiplomatic->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    row(QStringLiteral("2037 :Diplomatic indemnity"), DBComboBoxDiplomatic);
    DBEditGeneration = bound<ui::DBEdit>(page, "DBEditGeneration", creator, "Generasie");
    row(QStringLiteral("Generation number"), DBEditGeneration);
    DBMemoGenerations = bound<ui::DBMemo>(page, "DBMemoGenerations", creator, "GenerasieRekord");
    DBMemoGenerations->setMaximumHeight(DBMemoGenerations->fontMetrics().lineSpacing() * 5);
    row(QStringLiteral("Generation notes"), DBMemoGenerations);
    DBTextCreated = bound<ui::DBText>(page, "DBTextCreated", creator, "Datum");
    row(QStringLiteral("Datum waarop SARS lêer laaste geskep is"), DBTextCreated);
    // A placeholder can depend on both records, since an empty creator field takes the company's
    // value, so a change in either one refreshes them all.
    for (store::DataSource *source : {creator, company}) {
        connect(source, &store::DataSource::dataChanged, this, &CreatorInfoPage::showFileValues);
        connect(source, &store::DataSource::recordChanged, this, &CreatorInfoPage::showFileValues);
        connect(source, &store::DataSource::activeChanged, this, &CreatorInfoPage::showFileValues);
    }
    // Called once directly, so that records already open show their placeholders before the first
    // signal arrives.
    showFileValues();
}

void CreatorInfoPage::showFileValues()
{
    data::TFormdata &fd = *data::Formdata;
    // An inactive or empty table gives empty text, so the page can be built and refreshed while no
    // record is there to read.
    auto value = [](store::Table *table, const char *field) {
        return table->Active() && !table->IsEmpty() ? table->FieldByName(QString::fromLatin1(field)).AsString()
                                                    : QString();
    };
    store::Table *creator = fd.Table45;
    store::Table *company = fd.Tablemagt;
    const EmployerContact contact = employerContact({value(creator, "Kontakpersoon"), value(creator, "Telefoon")},
                                                    {value(company, "Vraesteller"), value(company, "Telefoon")});
    const ContactName name = contactName(contact.person, value(company, "Surname"));
    DBEditContact->setPlaceholderText(name.firstNames);
    DBEditSurname->setPlaceholderText(name.surname);
    DBEditTelephone->setPlaceholderText(contact.telephone);
    // The fax comes straight from the company's `Faks`, for employerContact covers only the person
    // and the telephone.
    DBEditFax->setPlaceholderText(value(company, "Faks"));
}

void CreatorInfoPage::save()
{
    data::TFormdata &fd = *data::Formdata;
    // The tables are handled one by one: a refused value skips only its own table, and the other
    // can still be posted.
    for (store::Table *table : {fd.Table45, fd.Tablemagt}) {
        // A value the field refused stays on the screen, unposted.
        if (!table->Active() || !ui::FieldDataLink::commitFocused(table))
            continue;
        // Tested after commitFocused, which may just have written typed text into the record. A
        // record that is only being looked at is not posted.
        if (table->State() == store::DataSetState::Edit || table->State() == store::DataSetState::Insert)
            table->Post();
    }
}

}  // namespace kv::returns
