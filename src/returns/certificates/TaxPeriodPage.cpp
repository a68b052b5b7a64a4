#include "returns/certificates/TaxPeriodPage.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/certificates/TaxPeriod.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

ui::DBEdit *periodDay(QWidget *parent, const char *name, const char *field)
{
    auto *edit = named(new ui::DBEdit(parent), name);
    edit->SetDataSource(fd().DataSource45);
    edit->SetDataField(QString::fromLatin1(field));
    edit->SetReadOnly(true);
    return edit;
}

ui::DBNavigator *navigator(QWidget *parent, const char *name, store::DataSource *source)
{
    auto *result = named(new ui::DBNavigator(parent), name);
    result->SetDataSource(source);
    result->SetVisibleButtons(ui::NavigateButtons(ui::nbFirst | ui::nbPost | ui::nbCancel));
    return result;
}

bool editing(store::Table &table)
{
    return table.State() == store::DataSetState::Edit || table.State() == store::DataSetState::Insert;
}

}  // namespace

TaxPeriodPage::TaxPeriodPage(QWidget *page) : QWidget(page), m_lastYear(lastTaxYear(QDate::currentDate()))
{
    setObjectName(QStringLiteral("TaxPeriodPage"));
    ComboBox3 = named(new QComboBox(this), "ComboBox3");
    ComboBox3->addItems(returnPeriods(m_lastYear));
    ComboBox3->setMaxVisibleItems(10);
    ComboBox3->setCurrentIndex(-1);
    Label7 = named(new QLabel(QStringLiteral("FEBRUARY RETURN"), this), "Label7");
    DBComboBox7 = named(new ui::DBComboBox(this), "DBComboBox7");
    DBComboBox7->setEditable(false);
    DBComboBox7->addItems(taxYearChoices(m_lastYear));
    DBComboBox7->SetDataSource(fd().DataSource1);
    DBComboBox7->SetDataField(QStringLiteral("Belastingjaar"));
    Button1 = named(new QPushButton(QStringLiteral("Change TaxPeriod"), this), "Button1");
    DBEdit17 = periodDay(this, "DBEdit17", "FindatumEerste");
    DBEdit18 = periodDay(this, "DBEdit18", "FindatumLaaste");
    Button7 = named(new QPushButton(QStringLiteral("Change Last Day to End of August of AUG RETURN"), this), "Button7");
    Button7->setEnabled(false);
    DBNavigator8 = navigator(this, "DBNavigator8", fd().DataSource1);
    DBNavigator7 = navigator(this, "DBNavigator7", fd().DataSource45);

    auto *layout = new QVBoxLayout(this);
    auto *choices = new QFormLayout;
    choices->addRow(QStringLiteral("2031 : Period of Reconciliation"), ComboBox3);
    choices->addRow(QString(), Label7);
    choices->addRow(QStringLiteral("2030 : Select Tax Year "), DBComboBox7);
    layout->addLayout(choices);
    layout->addWidget(Button1);
    layout->addWidget(DBNavigator8);
    layout->addWidget(new QLabel(QStringLiteral("Ensure First and Last Day of Tax Period is correct :"), this));
    auto *days = new QFormLayout;
    days->addRow(QStringLiteral("First day of tax period"), DBEdit17);
    days->addRow(QStringLiteral("Last day of tax period"), DBEdit18);
    layout->addLayout(days);
    layout->addWidget(Button7);
    layout->addWidget(DBNavigator7);
    layout->addStretch();
    (page->layout() ? page->layout() : new QVBoxLayout(page))->addWidget(this);

    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TaxPeriodPage::Button1Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TaxPeriodPage::Button7Click);
    // After the box has written the year into the record.
    ui::connectGuarded(DBComboBox7, &QComboBox::activated, this, &TaxPeriodPage::Button1Click);
    ui::connectGuarded(ComboBox3, &QComboBox::currentIndexChanged, this, &TaxPeriodPage::ComboBox3Change);
}

void TaxPeriodPage::Button1Click()
{
    store::Table &company = *fd().Tablemagt;
    if (editing(company))
        company.Post();
    company.First();
    changeTaxPeriod(company.FieldByName(QStringLiteral("Belastingjaar")).AsString(), m_lastYear);
    if (ComboBox3->currentIndex() >= 0 && isAugustReturn(ComboBox3->currentText()))
        Button7Click();
    company.Edit();
}

void TaxPeriodPage::Button7Click()
{
    setAugustReturnEnd(DBComboBox7->currentText(), m_lastYear);
}

void TaxPeriodPage::ComboBox3Change()
{
    if (ComboBox3->currentIndex() >= 0)
        Label7->setText(returnCaption(ComboBox3->currentText()));
}

}  // namespace kv::returns
