#include "setup/UnitMandatorySetup.h"

#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/SetupSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

const QString kReset = QStringLiteral("RESET");
const QString kClockCard = QStringLiteral("KLOKKAART");
const QString kNotUsed = QStringLiteral("NEE");

ui::DBComboBox *boundCombo(QWidget *parent, const QString &field, const QStringList &items, bool editable)
{
    auto *combo = new ui::DBComboBox(parent);
    combo->setEditable(editable);
    combo->addItems(items);
    combo->SetDataSource(data::Formdata->DataSource1);
    combo->SetDataField(field);
    return combo;
}

QStringList taxYears()
{
    QStringList years;
    for (int year = 2016; year <= data::kNewestTaxYear; ++year)
        years << QString::number(year);
    return years;
}

}  // namespace

TFormMandatorySetup::TFormMandatorySetup(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TFormMandatorySetup::~TFormMandatorySetup()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormMandatorySetup::createControls()
{
    setObjectName(QStringLiteral("FormMandatorySetup"));
    SetCaption(QStringLiteral("Mandatory Setup"));
    CheckBox1 = new QCheckBox(QStringLiteral("Time card is used"), this);
    Label1 = new QLabel(QStringLiteral("If a clock system is used, Acc1, Acc2 and Acc3's quantities will not be "
                                       "reset for a new period."),
                        this);
    Label1->setWordWrap(true);
    DBComboBox1 = boundCombo(this, QStringLiteral("Afronding"),
                             {"01c", "05c", "10c", "50c", "R1", "R5", "R10"}, false);
    DBText1 = new ui::DBText(this);
    DBText1->SetDataSource(data::Formdata->DataSource1);
    DBText1->SetDataField(QStringLiteral("Afronding1"));
    DBComboBox2 = boundCombo(this, QStringLiteral("Kleingeld_grootste"), {"R10", "R20", "R50", "R100", "R200"}, false);
    DBComboBox2->setToolTip(QStringLiteral("Kies die grootste kleingeld in die koeverte verlang"));
    DBComboBox3 = boundCombo(this, QStringLiteral("BelastingTabelle"), {"R.S.A.", "Namibia", "Swaziland"}, false);
    DBComboBox4 = boundCombo(this, QStringLiteral("Belastingjaar"), taxYears(), true);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    SetCancelButton(BitBtn1);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });

    auto *clock = new QHBoxLayout;
    clock->addWidget(CheckBox1);
    clock->addWidget(Label1, 1);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Rounding Off "), DBComboBox1);
    rows->addRow(QStringLiteral("Direction of rounding "), DBText1);
    rows->addRow(QStringLiteral("Biggest Change "), DBComboBox2);
    rows->addRow(QStringLiteral("Tax tables "), DBComboBox3);
    rows->addRow(QStringLiteral("Tax year "), DBComboBox4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(clock);
    layout->addLayout(rows);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
}

void TFormMandatorySetup::FormCreate()
{
    data::Formdata->Tablemagt->Open();
    createControls();
    const ini::IniFile reset(payrollSettingsFile(QStringLiteral("RESET.INI")));
    CheckBox1->setChecked(reset.ReadString(kReset, kClockCard, kNotUsed) != kNotUsed);
}

void TFormMandatorySetup::FormClose()
{
    m_closed = true;
    store::Table &company = *data::Formdata->Tablemagt;
    // The box still being edited writes its text, as leaving it would. Only
    // that one: writing a box shows the record again in the others.
    for (ui::DBComboBox *combo : {DBComboBox1, DBComboBox2, DBComboBox3, DBComboBox4})
        if (combo->Field() && combo->currentText() != combo->Field()->AsString()) {
            combo->UpdateRecord();
            break;
        }
    if (company.State() == store::DataSetState::Edit || company.State() == store::DataSetState::Insert)
        company.Post();
    ini::IniFile(payrollSettingsFile(QStringLiteral("RESET.INI")))
        .WriteString(kReset, kClockCard, CheckBox1->isChecked() ? QStringLiteral("JA") : kNotUsed);
    company.Close();
}

void TFormMandatorySetup::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

}  // namespace kv::setup
