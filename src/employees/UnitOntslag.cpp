/*
 * Dismisses one employee: the widgets hold the clerk's choices, choice() gathers them into one
 * value, and after a confirmation BitBtn1Click hands it to dismissEmployee, which does the
 * writing. That function works on the shared data module and not on the form, so the employee
 * table must already stand on the right record when it is called. The employment period, the
 * employee record and the pay sheet are written in that order under one transaction. The helpers
 * neither start nor commit one, so another caller of closeLastEmploymentPeriod has to provide its
 * own if several writes must hold together.
 */
#include "employees/UnitOntslag.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");

// Starts with a space because the name is put straight in front of it.
const QString kQuestion = QStringLiteral(
    " word ontslaan - is u seker? . Die persoon se betaallêer word verwyder en op onaktief gestel. "
    "Die ontslagdatum sal geag word as vandag se datum maar kan geredigeer word.");

// Needs the employee table on the record to change. The inactive state is kept twice, as the text
// in `Aktief` and as the boolean `Terminated`, so both are set in the same Post; dismissEmployee
// later tests the text.
void markDismissed(Table &employee, const DismissalChoice &choice)
{
    employee.Edit();
    employee.FieldByName(QStringLiteral("Datum ontslag")).SetValue(choice.date);
    employee.FieldByName(QStringLiteral("Diensstatus")).SetAsString(choice.serviceStatus);
    employee.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Onaktief"));
    employee.FieldByName(QStringLiteral("Terminated")).SetAsBoolean(true);
    employee.Post();
}

void deletePaySheet(Table &sheets, int employee, bool paySheetOpen)
{
    // With the pay sheet open, the row on which the table stands is deleted and `employee` is not
    // looked at, so the caller must have the table on this employee's sheet. An empty table is
    // left alone.
    if (paySheetOpen) {
        if (!sheets.IsEmpty())
            sheets.Delete();
        return;
    }
    // Otherwise the sheet is searched by number, and an employee without one is no error: nothing
    // is deleted.
    if (goToNumber(sheets, kNommer, employee))
        sheets.Delete();
}

}  // namespace

void closeLastEmploymentPeriod(Table &periods, const DismissalChoice &choice)
{
    // "Last" follows the table's current order, so the rows must be in period order and limited to
    // this employee before the call. With no rows there is nothing to edit, and a new one is
    // inserted to take the same three fields.
    if (periods.IsEmpty()) {
        periods.Insert();
    } else {
        periods.Last();
        periods.Edit();
    }
    periods.FieldByName(QStringLiteral("Ontslagdatum")).SetValue(choice.date);
    periods.FieldByName(QStringLiteral("RedeVirOntslag")).SetAsString(choice.serviceStatus);
    periods.FieldByName(QStringLiteral("EquityReason")).SetAsString(choice.equityReason);
    periods.Post();
}

void dismissEmployee(data::TFormdata &module, const DismissalChoice &choice, bool paySheetOpen)
{
    Table &employee = *module.Table12;
    // Declared before the transaction, so it is destroyed after it: both tables stay held until
    // the transaction has ended, also when an exception leaves the function.
    OpenedTables open{module.TableOntslag, module.Table16};
    // Taken before any write, so the pay sheet is found by the employee on whom the table stood at
    // the call.
    const int number = employee.FieldByName(kNommer).AsInteger();
    store::Transaction transaction(employee.database());
    // Someone already "Onaktief" skips both steps, which keeps the earlier dismissal date and
    // reason from being overwritten; a leftover pay sheet is still deleted below.
    if (employee.FieldByName(QStringLiteral("Aktief")).AsString() == QLatin1String("Aktief")) {
        closeLastEmploymentPeriod(*module.TableOntslag, choice);
        markDismissed(employee, choice);
    }
    deletePaySheet(*module.Table16, number, paySheetOpen);
    transaction.commit();
}

TFormOntslag::TFormOntslag(QWidget *parent) : ui::Form(parent)
{
    // The controls come first, because FormCreate sets the date on a picker that createControls
    // makes.
    createControls();
    FormCreate();
}

const QStringList &TFormOntslag::serviceStatuses()
{
    // The whole text is what gets stored in `Diensstatus` and `RedeVirOntslag`, so rewording an
    // item changes the data written. The position is not the code: index 0 is "02 = Deceased" and
    // index 2 is "04 = Dismissed".
    static const QStringList items{"02 = Deceased",
                                   "03 = Retired",
                                   "04 = Dismissed",
                                   "05 = Contract expired",
                                   "06 = Resigned",
                                   "07 = Constructive dismissal",
                                   "08 = Insolvency/Liquidation",
                                   "09 = Maternity/Adoption",
                                   "10 = Illness/Medical boarded",
                                   "11 = Retrenched/Staff reduction",
                                   "12 = Transfer to another Branch",
                                   "13 = Absconded",
                                   "14 = Business closed",
                                   "15 = Death of Domestic Employer",
                                   "16 = Voluntary severance package",
                                   "17 = Reduced Work Time",
                                   "18 = Commissioning Parental",
                                   "19 = Parental Leave"};
    return items;
}

const QStringList &TFormOntslag::equityReasons()
{
    static const QStringList items{"Resignation", "Non-renewal of contract", "Operational requirement",
                                   "Misconduct",  "Incapacity",              "Other"};
    return items;
}

void TFormOntslag::createControls()
{
    setObjectName(QStringLiteral("FormOntslag"));
    SetCaption(QStringLiteral("Ontslag"));
    // CustomizeWindowHint drops the default title bar buttons, and only the title is then asked
    // for again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The data module must exist before this form is constructed, since its data source is read
    // here.
    store::DataSource *employee = data::Formdata->DataSource12;
    DBText1 = new ui::DBText(this);
    DBText1->SetDataSource(employee);
    DBText1->SetDataField(kNommer);
    DBText2 = new ui::DBText(this);
    DBText2->SetDataSource(employee);
    DBText2->SetDataField(kName);
    DBImage1 = new ui::DBImage(this);
    DBImage1->SetDataSource(employee);
    DBImage1->SetDataField(QStringLiteral("FotoKlein"));
    DBImage1->SetStretch(true);
    DBImage1->setFixedSize(96, 96);
    DBEdit1 = new ui::DBEdit(this);
    DBEdit1->SetDataSource(employee);
    DBEdit1->SetDataField(QStringLiteral("Diensstatus"));
    DBEdit1->SetReadOnly(true);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(serviceStatuses());
    // Adding items to an empty combo box selects the first one; -1 undoes that, so an untouched
    // list yields an empty text and not "02 = Deceased".
    ComboBox1->setCurrentIndex(-1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(equityReasons());
    ComboBox2->setCurrentIndex(-1);

    Label1 = new QLabel(QStringLiteral("Huidige diensstatus vir elektroniese WVF deklarasie"), this);
    Label2 = new QLabel(QStringLiteral("Ontslag datum"), this);
    Label3 = new QLabel(QStringLiteral("Nuwe diensstatus vir elektroniese WVF deklarasie"), this);
    Label4 = new QLabel(QStringLiteral("Equity dismissal reason"), this);
    Label5 = new QLabel(
        QStringLiteral("A person should be dismissed only if his/her last period paid has been updated."), this);
    Label5->setWordWrap(true);

    BitBtn1 = new QPushButton(QStringLiteral("&Ontslaan"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Uitgang sonder ontslag"), this);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormOntslag::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormOntslag::BitBtn2Click);

    auto *who = new QVBoxLayout;
    who->addWidget(DBText1);
    who->addWidget(DBText2);
    auto *top = new QHBoxLayout;
    top->addWidget(DBImage1);
    top->addLayout(who, 1);
    auto *fields = new QFormLayout;
    fields->addRow(Label1, DBEdit1);
    fields->addRow(Label2, DateTimePicker1);
    fields->addRow(Label3, ComboBox1);
    fields->addRow(Label4, ComboBox2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(Label5);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
}

void TFormOntslag::FormCreate()
{
    DateTimePicker1->setDate(QDate::currentDate());
}

DismissalChoice TFormOntslag::choice() const
{
    return {DateTimePicker1->date(), ComboBox1->currentText(), ComboBox2->currentText()};
}

void TFormOntslag::BitBtn1Click()
{
    data::TFormdata &module = *data::Formdata;
    const QString name = module.Table12->FieldByName(kName).AsString();
    if (ui::MessageDlg(name + kQuestion, ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    // An exception here skips the message and the modal result, so success is reported only after
    // the commit and the form stays open on failure.
    dismissEmployee(module, choice(), data::PaySheetOpen);
    ui::ShowMessage(name + QStringLiteral(" se betaallêer is verwyder"));
    SetModalResult(ui::mrOk);
}

void TFormOntslag::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::employees
