#include "payrun/BonusBerekeningF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/Bonus.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace kv::payrun {

namespace {

// Reads every row of one table of the open payroll's folder through a
// cursor of its own, open only while the rows are read.
void forEachRow(const QString &name, const std::function<void(store::Table &)> &read)
{
    store::Table t(name);
    t.SetDatabaseName(data::Formdata->Tablemagt->DatabaseName());
    t.SetTableName(name);
    store::OpenFor open(t);
    for (t.First(); !t.Eof(); t.Next())
        read(t);
}

QString text(store::Table &t, const char *field) { return t.FieldByName(QLatin1String(field)).AsString(); }

// The number before the first hyphen of an entry, less the space before it.
int leadingNumber(const QComboBox *list)
{
    QString entry = list->currentText();
    const int hyphen = entry.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        entry = entry.left(hyphen);
    if (entry.endsWith(QLatin1Char(' ')))
        entry.chop(1);
    return rtl::StrToInt(entry);
}

void fill(QComboBox *list, const QStringList &entries, bool selectLast)
{
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(entries.isEmpty() ? -1 : (selectLast ? int(entries.size()) - 1 : 0));
}

}  // namespace

TBonusBerekeningForm::TBonusBerekeningForm(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

void TBonusBerekeningForm::createControls()
{
    SetCaption(QStringLiteral("Bonus Berekening"));
    for (QComboBox **list : {&BPerList, &EPerList, &BWerknemer, &EWerknemer, &BWerkspan, &EWerkspan, &VanList, &NaList})
        *list = new QComboBox(this);
    TariefEdit = new QLineEdit(this);
    BitBtn2 = new QPushButton(QStringLiteral("Bereken"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Voltooi"), this);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TBonusBerekeningForm::BitBtn2Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TBonusBerekeningForm::BitBtn1Click);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Begin by periode"), BPerList);
    form->addRow(QStringLiteral("Eindig by periode"), EPerList);
    form->addRow(QStringLiteral("Begin by werknemer"), BWerknemer);
    form->addRow(QStringLiteral("Eindig by werknemer"), EWerknemer);
    form->addRow(QStringLiteral("Begin by werkspan"), BWerkspan);
    form->addRow(QStringLiteral("Eindig by werkspan"), EWerkspan);
    form->addRow(QStringLiteral("Totale hoeveelheid vanaf rekening"), VanList);
    form->addRow(QStringLiteral("Dra oor na rekening"), NaList);
    form->addRow(QStringLiteral("Tarief van rekening"), TariefEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TBonusBerekeningForm::FormCreate()
{
    QStringList periods, employees, groups, accounts;
    forEachRow(QStringLiteral("PERIODES"), [&](store::Table &t) {
        periods << QStringLiteral("%1 - %2 tot %3")
                       .arg(text(t, "Periodenr"), rtl::DateToStr(t.FieldByName(QStringLiteral("Begindatum")).AsDate()),
                            rtl::DateToStr(t.FieldByName(QStringLiteral("Einddatum")).AsDate()));
    });
    forEachRow(QStringLiteral("BSTAAT"),
               [&](store::Table &t) { employees << text(t, "Nommer") + QStringLiteral(" - ") + text(t, "Naam"); });
    forEachRow(QStringLiteral("WSPAN"), [&](store::Table &t) { groups << text(t, "Werkspan"); });
    forEachRow(QStringLiteral("REKENING"), [&](store::Table &t) {
        if (t.FieldByName(QStringLiteral("No")).AsInteger() <= 10)
            accounts << text(t, "No") + QStringLiteral(" - ") + text(t, "Beskrywing");
    });
    fill(BPerList, periods, false);
    fill(EPerList, periods, false);
    fill(BWerknemer, employees, false);
    fill(EWerknemer, employees, true);
    fill(BWerkspan, groups, false);
    fill(EWerkspan, groups, true);
    fill(VanList, accounts, false);
    fill(NaList, accounts, false);
}

AnnualBonusChoices TBonusBerekeningForm::Choices() const
{
    AnnualBonusChoices c;
    c.firstEmployee = leadingNumber(BWerknemer);
    c.lastEmployee = leadingNumber(EWerknemer);
    c.firstPeriod = leadingNumber(BPerList);
    c.lastPeriod = leadingNumber(EPerList);
    c.sourceAccount = leadingNumber(VanList);
    c.targetAccount = leadingNumber(NaList);
    c.firstGroup = BWerkspan->currentText();
    c.lastGroup = EWerkspan->currentText();
    c.tariffText = TariefEdit->text();
    return c;
}

void TBonusBerekeningForm::BitBtn2Click()
{
    const AnnualBonusChoices c = Choices();
    const bool english = data::mainWindow().Eng();
    const auto refuse = [english](const QString &inEnglish, const QString &inAfrikaans) {
        ui::MessageDlg(english ? QStringLiteral("The first %1 lies after the last: nothing has been calculated.").arg(inEnglish)
                               : QStringLiteral("Die eerste %1 lê na die laaste: niks is bereken nie.").arg(inAfrikaans),
                       ui::mtError, ui::mbOK);
    };
    if (c.firstPeriod > c.lastPeriod)
        return refuse(QStringLiteral("period"), QStringLiteral("periode"));
    if (c.firstEmployee > c.lastEmployee)
        return refuse(QStringLiteral("employee"), QStringLiteral("werknemer"));
    if (c.firstGroup > c.lastGroup)
        return refuse(QStringLiteral("work group"), QStringLiteral("werkspan"));
    CalcAnnualBonus(*data::Formdata, c);
}

void TBonusBerekeningForm::BitBtn1Click() { Close(); }

}  // namespace kv::payrun
