#include "personnel/RecordsWork.h"

#include "data/Unitdata.h"
#include "employees/EmployeeWalk.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>

#include <array>

namespace kv::personnel {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kKlokNr = QStringLiteral("KlokNr");
// The leave kinds and the earned leave, in the order of their sums.
const QStringList kLeaveFields{"Inkrement", "BV", "OV", "SV", "MV", "ASV"};
constexpr int kMinutesPerHour = 60;

using LeaveSums = std::array<double, 6>;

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

LeaveSums rowValues(Table &row)
{
    LeaveSums values{};
    for (int i = 0; i < int(values.size()); ++i)
        values[size_t(i)] = row.FieldByName(kLeaveFields[i]).AsFloat();
    return values;
}

void add(LeaveSums &sums, const LeaveSums &values)
{
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] += values[i];
}

// Each employee's leave sums over the rows `counts` takes.
template <typename Counts>
QHash<int, LeaveSums> leaveSums(data::TFormdata &module, Counts counts)
{
    PayrollTable leave(module, QStringLiteral("LEAVE"));
    QHash<int, LeaveSums> sums;
    for (leave->First(); !leave->Eof(); leave->Next()) {
        const int employee = leave->FieldByName(kKlokNr).AsInteger();
        LeaveSums &own = sums[employee];
        if (counts(*leave))
            add(own, rowValues(*leave));
    }
    return sums;
}

bool inWindow(Table &row, const LeaveWindow &window)
{
    return window.holds(row.FieldByName(QStringLiteral("BDatum")).AsDate(),
                        row.FieldByName(QStringLiteral("EDatum")).AsDate());
}

}  // namespace

bool LeaveWindow::holds(const QDate &rowBegin, const QDate &rowEnd) const
{
    return rowBegin.isValid() && rowBegin >= begin && (!rowEnd.isValid() || rowEnd <= end);
}

LeaveWindow leaveWindow(data::TFormdata &module)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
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
    const QHash<int, LeaveSums> sums =
        leaveSums(module, [&window](Table &row) { return !window || inWindow(row, *window); });
    static const QStringList totals{"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"};
    Table &employees = *module.Table12;
    employees::EmployeeWalk walk(employees, false);
    inTransaction(module, [&] {
        for (employees.First(); !employees.Eof(); employees.Next()) {
            const LeaveSums own = sums.value(employees.FieldByName(kNommer).AsInteger());
            employees.Edit();
            for (int i = 0; i < totals.size(); ++i)
                employees.FieldByName(totals[i]).SetAsFloat(own[size_t(i)]);
            employees.Post();
        }
    });
}

int consolidateLeave(data::TFormdata &module, const LeaveWindow &window, const QString &reason)
{
    QList<int> numbers;
    {
        Table &employees = *module.Table12;
        employees::EmployeeWalk walk(employees, false);
        for (employees.First(); !employees.Eof(); employees.Next())
            numbers << employees.FieldByName(kNommer).AsInteger();
    }
    PayrollTable leave(module, QStringLiteral("LEAVE"));
    QHash<int, LeaveSums> sums;
    inTransaction(module, [&] {
        for (leave->First(); !leave->Eof();) {
            if (inWindow(*leave, window)) {
                add(sums[leave->FieldByName(kKlokNr).AsInteger()], rowValues(*leave));
                leave->Delete();  // the next row is current
            } else {
                leave->Next();
            }
        }
        for (int employee : numbers) {
            const LeaveSums own = sums.value(employee);
            leave->Append();
            leave->FieldByName(kKlokNr).SetAsInteger(employee);
            leave->FieldByName(QStringLiteral("BDatum")).SetValue(window.begin);
            leave->FieldByName(QStringLiteral("EDatum")).SetValue(window.end);
            for (int i = 0; i < kLeaveFields.size(); ++i)
                leave->FieldByName(kLeaveFields[i]).SetAsFloat(own[size_t(i)]);
            leave->FieldByName(QStringLiteral("VerlofRede")).SetAsString(reason);
            leave->Post();
        }
    });
    refresh(module.Table34);
    return int(numbers.size());
}

void removeEmployeeRecords(data::TFormdata &module, int employee)
{
    inTransaction(module, [&] {
        for (const char *name : {"VORDER", "KURSUSSE", "LEAVE", "PLIGTE"}) {
            PayrollTable rows(module, QString::fromLatin1(name));
            for (rows->First(); !rows->Eof();) {
                if (rows->FieldByName(kKlokNr).AsInteger() == employee)
                    rows->Delete();
                else
                    rows->Next();
            }
        }
    });
    for (Table *shown : {module.Table32, module.Table33, module.Table34, module.Table35})
        refresh(shown);
}

}  // namespace kv::personnel
