#include "employees/EmployeePaySheet.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");

const QString kReappointQuestion = QStringLiteral(
    " word heraangestel - is u seker? . Die persoon se betaallêer word geskep en op aktief gestel. "
    "Die indiensdatum sal geag word as vandag se datum maar kan geredigeer word.");

QString text(store::Table &table, const char *field)
{
    return table.FieldByName(QString::fromUtf8(field)).AsString();
}

void set(store::Table &table, const QString &field, const QVariant &value)
{
    table.FieldByName(field).SetValue(value);
}

void set(store::Table &table, const char *field, const QVariant &value)
{
    set(table, QString::fromUtf8(field), value);
}

QString numbered(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

QString alreadyThereText()
{
    return data::mainWindow().Eng() ? QStringLiteral("A pay sheet already exists for this employee")
                                    : QStringLiteral("Daar bestaan reeds 'n betaallêer");
}

// The employee's own fields and the slots' account settings of the new pay sheet.
void fillFromEmployee(Table &sheet, Table &employee)
{
    const data::PaySheetColumnTable &columns = data::PaySheetColumns;
    set(sheet, kNommer, employee.FieldByName(kNommer).Value());
    set(sheet, "Naam", paySheetName(text(employee, "Van & voorletters")));
    set(sheet, "Werkspan", text(employee, "Werkspan"));
    set(sheet, "Betaal", QStringLiteral("Betaal"));
    set(sheet, "Taal", text(employee, "Taalvoorkeur"));
    for (int n = 1; n <= data::kEarningSlots; ++n) {
        set(sheet, numbered("Vas", n), columns[n].resetRule);
        set(sheet, numbered("Hoev", n), n == 1 ? employee.FieldByName("Werksure").AsFloat() : 0.0);
        set(sheet, numbered("Tarief", n), n == 1 ? employee.FieldByName("Uurtarief").AsFloat() : 0.0);
        set(sheet, numbered("Beskr", n), columns.descriptions[n - 1]);
        set(sheet, numbered("A_Vas", n), columns[n + data::kEarningSlots].resetRule);
        set(sheet, numbered("Bedrag", n), 0.0);
        set(sheet, numbered("ABeskr", n), columns.descriptions[n - 1 + data::kEarningSlots]);
        set(sheet, numbered("Bal", n), 0.0);
    }
    set(sheet, "Verlofink", employee.FieldByName("Verlofinkrement").AsFloat());
    for (const char *field : {"LBS", "WVF", "Vakbond", "Magneetnr"})
        set(sheet, field, text(employee, field));
    for (int slot = 1; slot <= data::kPaySheetSlots; ++slot)
        set(sheet, QStringLiteral("Kode%1").arg(slot, 2, 10, QLatin1Char('0')), columns.codes[slot - 1]);
}

// `Ind1` to `Ind10` from accounts 1 to 10, `Klaring1` to `Klaring10` from
// accounts 11 to 20, found by account number; other accounts set nothing.
void fillFromAccounts(Table &sheet, Table &accounts)
{
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int account = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (account >= 1 && account <= data::kEarningSlots)
            set(sheet, numbered("Ind", account), text(accounts, "Indikator"));
        else if (account > data::kEarningSlots && account <= data::kPaySheetSlots)
            set(sheet, numbered("Klaring", account - data::kEarningSlots), text(accounts, "Klaringno"));
    }
}

void openEmploymentPeriod(Table &periods, int employee)
{
    periods.Append();
    set(periods, kNommer, employee);
    set(periods, "Indiensdatum", QDate::currentDate());
    periods.Post();
}

void makeActive(Table &employee)
{
    employee.Edit();
    set(employee, "Aktief", QStringLiteral("Aktief"));
    set(employee, "Datum indiens", QDate::currentDate());
    set(employee, "Diensstatus", QStringLiteral("01 = Aktief"));
    set(employee, "UIFRedekode", QStringLiteral("00 = Bydraer"));
    employee.Post();
}

}  // namespace

// ---- shared table helpers ---------------------------------------------------

bool tableHoldsNumber(store::Table &table, const QString &field, int number)
{
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(table.qualifiedName(), store::quoteIdent(field));
    return !table.database().scalar(sql, {number}).isNull();
}

QSet<int> takenEmployeeNumbers(store::Table &employees)
{
    store::Statement &query =
        employees.database().prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                         .arg(store::quoteIdent(kNommer), employees.qualifiedName()));
    QSet<int> taken;
    while (query.step())
        taken.insert(int(query.columnInt(0)));
    return taken;
}

bool goToNumber(store::Table &table, const QString &field, int number)
{
    const QStringList order = table.indexFields();
    if (!order.isEmpty() && order.first().compare(field, Qt::CaseInsensitive) == 0)
        return table.FindKey({number});
    return table.Locate(field, number);
}

// ---- pay sheets -----------------------------------------------------------------

QString paySheetName(const QString &surnameAndInitials)
{
    return surnameAndInitials.left(kPaySheetNameLength);
}

void appendPaySheet(data::TFormdata &module)
{
    Table &sheet = *module.Table16;
    Table &employee = *module.Table12;
    OpenedTables open{module.Table1, &sheet};
    sheet.Append();
    fillFromEmployee(sheet, employee);
    fillFromAccounts(sheet, *module.Table1);
    set(sheet, "Opstelling", false);
    for (const auto &[to, from] : {std::pair{"Posnaam", "Posbenaming"}, std::pair{"Geslag", "Geslag"},
                                   std::pair{"Betaalmetode", "Betaalmetode"}})
        set(sheet, to, text(employee, from));
    sheet.Post();
}

void addMissingLedgerRows(data::TFormdata &module)
{
    Table &accounts = *module.Table1;
    Table &ledger = *module.Table18;
    OpenedTables open{&accounts, &ledger};
    const int employee = module.Table12->FieldByName(kNommer).AsInteger();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        if (ledger.Locate(QStringLiteral("Klok"), employee))
            continue;
        ledger.Append();
        set(ledger, "Klok", employee);
        set(ledger, "Rekening", accounts.FieldByName(QStringLiteral("No")).Value());
        set(ledger, "Balans", 0.0);
        ledger.Post();
    }
}

PaySheetOutcome ensurePaySheetAndLedger(data::TFormdata &module)
{
    OpenedTables open{module.Table16};
    const int employee = module.Table12->FieldByName(kNommer).AsInteger();
    PaySheetOutcome outcome = PaySheetOutcome::AlreadyThere;
    if (!tableHoldsNumber(*module.Table16, kNommer, employee)) {
        appendPaySheet(module);
        outcome = PaySheetOutcome::Created;
    }
    addMissingLedgerRows(module);
    return outcome;
}

void showPaySheetOutcome(PaySheetOutcome outcome)
{
    if (outcome == PaySheetOutcome::AlreadyThere) {
        ui::MessageDlg(alreadyThereText(), ui::mtError, ui::mbOK);
        return;
    }
    ui::MessageDlg(data::mainWindow().Eng() ? QStringLiteral("A new pay sheet has been created for this person")
                                            : QStringLiteral("'n Nuwe betaallêer is geskep."),
                   ui::mtInformation, ui::mbOK);
}

PaySheetOutcome ensurePaySheet(data::TFormdata &module, bool showMessages)
{
    const PaySheetOutcome outcome = ensurePaySheetAndLedger(module);
    if (showMessages)
        showPaySheetOutcome(outcome);
    return outcome;
}

bool createPayFileCommand(data::TFormdata &module)
{
    OpenedTables open{module.Table16};
    if (tableHoldsNumber(*module.Table16, kNommer, module.Table12->FieldByName(kNommer).AsInteger())) {
        ui::MessageDlg(alreadyThereText(), ui::mtError, ui::mbOK);
        return false;
    }
    appendPaySheet(module);
    return true;
}

bool reappointEmployee(data::TFormdata &module, bool showMessages)
{
    Table &employee = *module.Table12;
    if (ui::MessageDlg(text(employee, "Van & voorletters") + kReappointQuestion, ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return false;
    OpenedTables open{module.TableOntslag};
    PaySheetOutcome outcome;
    {
        store::Transaction transaction(employee.database());
        if (text(employee, "Aktief") == QLatin1String("Onaktief")) {
            openEmploymentPeriod(*module.TableOntslag, employee.FieldByName(kNommer).AsInteger());
            makeActive(employee);
        }
        outcome = ensurePaySheetAndLedger(module);
        transaction.commit();
    }
    if (showMessages)
        showPaySheetOutcome(outcome);
    return true;
}

}  // namespace kv::employees
