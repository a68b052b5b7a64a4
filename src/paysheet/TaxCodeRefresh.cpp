#include "paysheet/TaxCodeRefresh.h"

#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QHash>

#include <QWidget>

#include <array>

namespace kv::paysheet {

using store::DataSet;
using store::Table;

namespace {

// The code buttons in slot order: earning slots 1 to 10, then deduction
// slots 1 to 10.
constexpr std::array<const char *, 20> kCodeButtons{
    "SpeedButton1",  "SpeedButton2",  "SpeedButton3",  "SpeedButton4",  "SpeedButton15",
    "SpeedButton16", "SpeedButton17", "SpeedButton23", "SpeedButton24", "SpeedButton25",
    "SpeedButton22", "SpeedButton26", "SpeedButton27", "SpeedButton28", "SpeedButton29",
    "SpeedButton30", "SpeedButton31", "SpeedButton32", "SpeedButton33", "SpeedButton34",
};

}  // namespace

QString codeFieldOfSlot(int slot)
{
    if (slot < 1 || slot > 20)
        return QString();
    return QStringLiteral("Kode%1").arg(slot, 2, 10, QLatin1Char('0'));
}

int codeSlotOfButton(const QString &buttonName)
{
    for (size_t i = 0; i < kCodeButtons.size(); ++i)
        if (buttonName == QLatin1String(kCodeButtons[i]))
            return int(i) + 1;
    return 0;
}

void writeChosenCode(DataSet &paySheets, int slot, DataSet &codes, bool foreign)
{
    if (paySheets.IsEmpty() || codes.IsEmpty())
        return;
    paySheets.Edit();  // keeps an edit in progress
    const QString code = codes[foreign ? QStringLiteral("BuiteKode") : QStringLiteral("Kode")].AsString();
    const QString field = codeFieldOfSlot(slot);
    if (!field.isEmpty())
        paySheets[field].SetAsString(code);
    paySheets.Post();
}

void showSlotColumns(QWidget &descriptions, QWidget &shown, QWidget &hidden)
{
    descriptions.setVisible(true);
    hidden.setVisible(false);
    shown.setVisible(true);
    descriptions.resize(shown.x() - descriptions.x(), descriptions.height());
}

namespace {

// Each employee's engagement date on the last history row (in the table's
// order, so the row stored last), empty when that row has none.
QHash<int, QVariant> lastEngagements(const Table &history)
{
    Table rows(QStringLiteral("EtiEngagements"));
    rows.SetDatabaseName(history.DatabaseName());
    rows.SetTableName(history.TableName());
    if (history.hasLayout())
        rows.SetLayout(history.declaredLayout());
    store::OpenFor open(rows);
    QHash<int, QVariant> dates;
    const store::Field &number = rows[QStringLiteral("Nommer")];
    const store::Field &engaged = rows[QStringLiteral("Indiensdatum")];
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!number.IsNull())
            dates.insert(number.AsInteger(), engaged.Value());
    return dates;
}

// The employee's ETI mark as the tax certificate and the reconciliation
// file read it: "Y" or "N", or none. "X", the mark the employee form once
// offered, was the clerk's mark for ETI; it reads as "Y", as does a "y"
// typed into the list, and "n" as "N". Any other text stays as it is.
QString etiMarkAsRead(const QString &stored)
{
    const QString mark = stored.trimmed().toUpper();
    if (mark == QLatin1String("X") || mark == QLatin1String("Y"))
        return QStringLiteral("Y");
    if (mark == QLatin1String("N") || mark.isEmpty())
        return mark;
    return stored;
}

// Whether the refresh would store any employee: one query reads the date
// and mark of every employee with a pay sheet, as the walk would find them.
bool refreshWouldChange(const Table &paySheets, Table &employees, const QHash<int, QVariant> &engagements)
{
    store::Database &db = employees.database();
    if (&paySheets.database() != &db)
        return true;
    store::StatementLease st = db.prepare(
        QStringLiteral("SELECT e.Nommer, e.\"Datum indiens\", e.ETI FROM %1 AS e WHERE e.Nommer IN (SELECT Nommer "
                       "FROM %2)")
            .arg(employees.qualifiedName(), paySheets.qualifiedName()));
    bool changes = false;
    while (!changes && st.step()) {
        const QVariant date = engagements.value(int(st.columnInt(0)));
        changes = etiMarkAsRead(st.columnText(2)) != st.columnText(2)
                  || (!date.isNull() && store::fromStorage(st, 1, store::FieldType::Date) != date);
    }
    st.reset();
    return changes;
}

}  // namespace

void refreshEtiDates(Table &paySheets, Table &employees, const Table &history)
{
    const QHash<int, QVariant> engagements = lastEngagements(history);
    if (!refreshWouldChange(paySheets, employees, engagements)) {
        paySheets.Last();
        paySheets.Next();
        return;
    }
    // The pay sheets' controls come back last, so that the employees then
    // follow the pay sheet the walk ends on.
    store::ControlsOff sheetsOff(paySheets);
    store::Unlinked unlinked(employees, QStringLiteral("SNumeries"));
    store::ControlsOff employeesOff(employees);
    // Nothing calculated is stored: the employees' calculated fields wait
    // until the walk is done.
    store::NoCalcFields noCalc({&employees});
    store::Transaction transaction(employees.database());
    store::Field &sheetNumber = paySheets[QStringLiteral("Nommer")];
    store::Field &engaged = employees[QStringLiteral("Datum indiens")];
    store::Field &eti = employees[QStringLiteral("ETI")];
    const store::Field &number = employees[QStringLiteral("Nommer")];
    for (paySheets.First(); !paySheets.Eof(); paySheets.Next()) {
        // A pay sheet without number has no employee record.
        if (sheetNumber.IsNull() || !employees.FindKey({sheetNumber.Value()}))
            continue;
        // Most employees are as the last showing left them: those are not
        // stored again.
        const QVariant date = engagements.value(number.AsInteger());
        const bool newDate = !date.isNull() && engaged.Value() != date;
        const QString mark = etiMarkAsRead(eti.AsString());
        const bool markRead = mark != eti.AsString();
        if (!newDate && !markRead)
            continue;
        employees.Edit();
        if (!date.isNull())
            engaged.SetValue(date);
        if (markRead)
            mark.isEmpty() ? eti.Clear() : eti.SetAsString(mark);
        employees.Post();
    }
    transaction.commit();
}

}  // namespace kv::paysheet
