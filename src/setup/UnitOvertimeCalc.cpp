#include "setup/UnitOvertimeCalc.h"

#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/SetupSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

const QString kReset = QStringLiteral("RESET");
const QString kOverTime = QStringLiteral("OverTimeCalc");
const QString kRegister = QStringLiteral("REGISTER");
const QStringList kUnits{QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Period")};
// What the unit chosen does to the tariffs and the hours (data/TimeWork.h).
const QString kUnitNote = QStringLiteral(
    "Hour: tariff 1 is the hourly wage, tariffs 2 and 3 are tariff 1 x the rates, and the quantity of account 1 "
    "is hours. Day or Period: tariff 1 is first divided by the factor, and each unit of account 1 is that many "
    "hours. Until a unit is saved here, a unit of \"Day\" (\"Dag\") or \"Period\" on account 1 counts, "
    "else Hour.");

ini::IniFile resetIni()
{
    return ini::IniFile(payrollSettingsFile(QStringLiteral("RESET.INI")));
}

store::Table &company()
{
    return *data::Formdata->Tablemagt;
}

store::Table &accounts()
{
    return *data::Formdata->Table1;
}

}  // namespace

QString overtimeFactor(const QString &unit, const QString &hoursPerDay, const QString &hoursPerPeriod)
{
    if (unit == QLatin1String("Hour"))
        return QStringLiteral("1");
    if (unit == QLatin1String("Day"))
        return hoursPerDay;
    if (unit == QLatin1String("Period"))
        return hoursPerPeriod;
    return QString();
}

TFormOvertimeCalc::TFormOvertimeCalc(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TFormOvertimeCalc::~TFormOvertimeCalc()
{
    closeTables();
}

void TFormOvertimeCalc::createControls()
{
    setObjectName(QStringLiteral("FormOvertimeCalc"));
    SetCaption(QStringLiteral("Overtime Calculation"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->addItems(kUnits);
    DBEdit1 = new ui::DBEdit(this);
    DBEdit1->SetDataSource(data::Formdata->DataSource1);
    DBEdit1->SetDataField(QStringLiteral("Oortydtarief1"));
    DBEdit2 = new ui::DBEdit(this);
    DBEdit2->SetDataSource(data::Formdata->DataSource1);
    DBEdit2->SetDataField(QStringLiteral("Oortydtarief2"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit3->setReadOnly(true);
    Edit3->setStyleSheet(QStringLiteral("background: lightgray"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Calculate the Factor"));
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Save"), this);
    SetCancelButton(BitBtn1);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TFormOvertimeCalc::SpeedButton1Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormOvertimeCalc::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormOvertimeCalc::BitBtn2Click);

    auto *factor = new QHBoxLayout;
    factor->addWidget(Edit3);
    factor->addWidget(SpeedButton1);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("TimeWork (Account 1) is paid per "), ComboBox1);
    rows->addRow(QStringLiteral("Overtime (Account 2 + 3) is always paid per "),
                 new QLabel(QStringLiteral("HOUR"), this));
    rows->addRow(QStringLiteral("Normal Overtime Rate "), DBEdit1);
    rows->addRow(QStringLiteral("Sunday Time Rate "), DBEdit2);
    rows->addRow(QStringLiteral("Normal Hours Per Day "), Edit1);
    rows->addRow(QStringLiteral("Normal Hours Per Period "), Edit2);
    rows->addRow(QStringLiteral("Overtime Factor (''Deeltal'') "), factor);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    auto *note = new QLabel(kUnitNote, this);
    note->setObjectName(QStringLiteral("UnitNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(ui::okCancelRow(BitBtn2, BitBtn1));
}

void TFormOvertimeCalc::FormCreate()
{
    accounts().Open();
    company().Open();
    company().First();
    company().Edit();
    const ini::IniFile reset = resetIni();
    Edit3->setText(reset.ReadString(kReset, QStringLiteral("DEELTAL"), QString()));
    const QString unit = reset.ReadString(kOverTime, QStringLiteral("TimeWorkPaidPer"), QString());
    ComboBox1->setCurrentIndex(kUnits.indexOf(unit));
    if (!kUnits.contains(unit))
        ComboBox1->setEditText(QString());
    Edit1->setText(reset.ReadString(kRegister, QStringLiteral("UREPERDAG"), QStringLiteral("9")));
    Edit2->setText(reset.ReadString(kOverTime, QStringLiteral("NormalHoursPerPeriod"), data::kDefaultPeriodHours));
}

QString TFormOvertimeCalc::TimeWorkUnit() const
{
    const QString typed = ComboBox1->currentText();
    return kUnits.contains(typed) ? typed : QString();
}

void TFormOvertimeCalc::SpeedButton1Click()
{
    Edit3->setText(overtimeFactor(TimeWorkUnit(), Edit1->text(), Edit2->text()));
}

void TFormOvertimeCalc::BitBtn1Click()
{
    SetModalResult(ui::mrCancel);
}

void TFormOvertimeCalc::BitBtn2Click()
{
    SpeedButton1Click();
    if (!isPositiveNumber(Edit3->text())) {
        refusePositiveNumber(QStringLiteral("overtime factor (\"Deeltal\")"));
        return;
    }
    const QString unit = TimeWorkUnit();
    // The rate box still being edited writes its text, as leaving it would.
    for (ui::DBEdit *edit : {DBEdit1, DBEdit2})
        if (edit->Field() && edit->text() != edit->Field()->AsString()) {
            edit->UpdateRecord();
            break;
        }
    {
        store::Transaction transaction(accounts().database());
        setAccountUnits(unit);
        company().Post();
        transaction.commit();
    }
    writeResetIni(unit);
    closeTables();
    SetModalResult(ui::mrOk);
}

void TFormOvertimeCalc::setAccountUnits(const QString &unit)
{
    store::Table &chart = accounts();
    chart.SetIndexName(QStringLiteral("numeries"));
    chart.First();
    const QString units[] = {unit, QStringLiteral("Hour"), QStringLiteral("Hour")};
    for (const QString &u : units) {
        if (chart.Eof())
            break;
        chart.Edit();
        if (!u.isEmpty())
            chart[QStringLiteral("Eenh")].SetAsString(u);
        chart.Post();
        chart.Next();
    }
}

void TFormOvertimeCalc::writeResetIni(const QString &unit)
{
    ini::IniFile reset = resetIni();
    reset.WriteString(kReset, QStringLiteral("DEELTAL"), Edit3->text());
    if (!unit.isEmpty())
        reset.WriteString(kOverTime, QStringLiteral("TimeWorkPaidPer"), unit);
    reset.WriteString(kRegister, QStringLiteral("UREPERDAG"), Edit1->text());
    reset.WriteString(kOverTime, QStringLiteral("NormalHoursPerPeriod"), Edit2->text());
}

void TFormOvertimeCalc::closeTables()
{
    if (company().Active() && company().State() != store::DataSetState::Browse)
        company().Cancel();
    company().Close();
    accounts().Close();
}

}  // namespace kv::setup
