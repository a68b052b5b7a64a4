/*
 * Recalculates the duty hours and leave totals kept on the employee records, consolidates leave
 * rows, and removes an employee's rows from the dependent tables. Rows belong to an employee when
 * their `KlokNr` equals the employee's `Nommer`. The two recalculations gather their sums in a
 * hash first and then write all employees in one transaction, so a failure on the way commits none
 * of them.
 */
#include "personnel/RecordsWork.h"

#include "data/Unitdata.h"
#include "employees/EmployeeWalk.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>

namespace kv::personnel {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kKlokNr = QStringLiteral("KlokNr");
constexpr int kMinutesPerHour = 60;

// A private cursor over a table of the payroll, in entry order.
class PayrollTable {
public:
    PayrollTable(data::TFormdata &module, const QString &name)
    {
        m_table.SetDatabaseName(module.Table12->DatabaseName());
        m_table.SetTableName(name);
        m_table.Open();
    }
    Table *operator->() { return &m_table; }
    Table &operator*() { return m_table; }

private:
    Table m_table;
};

// Runs `work` in one transaction of the payroll's database; a pending edit
// of the employee table is cancelled when it fails.
template <typename Work>
void inTransaction(data::TFormdata &module, Work work)
{
    Table &employees = *module.Table12;
    store::Transaction transaction(employees.database());
    try {
        work();
    } catch (...) {
        // The employee cursor is shared through the data module, so it must not be left in edit
        // state when the exception goes on.
        if (employees.State() != store::DataSetState::Browse)
            employees.Cancel();
        throw;
    }
    transaction.commit();
}

void refresh(Table *shown)
{
    if (shown && shown->Active())
        shown->Refresh();
}

}  // namespace

LeaveWindow leaveWindow(data::TFormdata &module)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    // Moves to the first record only when nothing is being edited; otherwise the cursor stays, and
    // the dates come from the record in hand.
    if (company.State() == store::DataSetState::Browse)
        company.First();
    return {company.FieldByName(QStringLiteral("BPerDatum")).AsDate(),
            company.FieldByName(QStringLiteral("EPerDatum")).AsDate()};
}

void computeUtilisation(data::TFormdata &module)
{
    QHash<int, double> minutes;
    {
        PayrollTable duties(module, QStringLiteral("PLIGTE"));
        // Adds up minutes per employee: a duty done 20 times at 45 minutes gives 900, stored below
        // as 900 / 60 = 15 hours. An employee without duties gets 0, which replaces any older
        // figure.
        for (duties->First(); !duties->Eof(); duties->Next())
            minutes[duties->FieldByName(kKlokNr).AsInteger()] +=
                duties->FieldByName(QStringLiteral("Freq")).AsFloat()
                * duties->FieldByName(QStringLiteral("Minute")).AsFloat();
    }
    Table &employees = *module.Table12;
    employees::EmployeeWalk walk(employees, false);
    inTransaction(module, [&] {
        for (employees.First(); !employees.Eof(); employees.Next()) {
            employees.Edit();
            employees.FieldByName(QStringLiteral("Benutting"))
                .SetAsFloat(minutes.value(employees.FieldByName(kNommer).AsInteger()) / kMinutesPerHour);
            employees.Post();
        }
    });
}

void computeLeaveTotals(data::TFormdata &module, const std::optional<LeaveWindow> &window)
{
    const QHash<int, data::LeaveSums> sums = data::leaveSumsByEmployee(module, window);
    Table &employees = *module.Table12;
    employees::EmployeeWalk walk(employees, false);
    inTransaction(module, [&] {
        for (employees.First(); !employees.Eof(); employees.Next()) {
            employees.Edit();
            // Employees without leave in `sums` receive a default-constructed set of sums, so
            // their earlier totals are overwritten too.
            data::setLeaveTotals(employees, sums.value(employees.FieldByName(kNommer).AsInteger()));
            employees.Post();
        }
    });
}

int consolidateLeave(data::TFormdata &module, const LeaveWindow &window, const QString &reason)
{
    // The numbers are collected first, and the inner block ends the walk over the employees before
    // the leave rows are consolidated.
    QList<int> numbers;
    {
        Table &employees = *module.Table12;
        employees::EmployeeWalk walk(employees, false);
        for (employees.First(); !employees.Eof(); employees.Next())
            numbers << employees.FieldByName(kNommer).AsInteger();
    }
    return data::consolidateLeaveRows(module, numbers, window, reason);
}

void removeEmployeeRecords(data::TFormdata &module, int employee)
{
    inTransaction(module, [&] {
        for (const char *name : {"VORDER", "KURSUSSE", "LEAVE", "PLIGTE"}) {
            PayrollTable rows(module, QString::fromLatin1(name));
            // The loop has no step of its own: Delete already brings the following row under the
            // cursor, and a Next after it would skip that row when two matching rows adjoin.
            for (rows->First(); !rows->Eof();) {
                if (rows->FieldByName(kKlokNr).AsInteger() == employee)
                    rows->Delete();
                else
                    rows->Next();
            }
        }
    });
    // The rows were deleted through private cursors, so the data module's open tables are read
    // again, once the transaction is committed.
    for (Table *shown : {module.Table32, module.Table33, module.Table34, module.Table35})
        refresh(shown);
}

}  // namespace kv::personnel
