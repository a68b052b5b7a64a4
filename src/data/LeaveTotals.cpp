#include "data/LeaveTotals.h"

#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QSet>

namespace kv::data {

using store::Table;

namespace {

const QString kKlokNr = QStringLiteral("KlokNr");
const QString kNommer = QStringLiteral("Nommer");

// The earliest date stands for an empty one.
QDate orEarliest(const QDate &date)
{
    static const QDate earliest(1899, 12, 30);
    return date.isValid() ? date : earliest;
}

bool editing(const Table &t)
{
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

// Runs `work` in one transaction of the payroll's database; an edit that an
// error left open is cancelled before the rollback.
template <typename Work>
int inTransaction(Table &anyTable, std::initializer_list<Table *> written, Work work)
{
    store::Transaction transaction(anyTable.database());
    try {
        const int count = work();
        transaction.commit();
        return count;
    } catch (...) {
        for (Table *t : written)
            if (editing(*t))
                t->Cancel();
        throw;
    }
}

// A cursor of its own over the payroll's leave file, in entry order.
class LeaveFile {
public:
    explicit LeaveFile(TFormdata &module) : m_t(QStringLiteral("LeaveFile"))
    {
        m_t.SetDatabaseName(module.Table34->DatabaseName());
        m_t.SetTableName(module.Table34->TableName());
        m_t.Open();
    }
    Table &table() { return m_t; }

private:
    Table m_t;
};

// The employee numbers of the pay sheets in their current order and filter;
// the cursor goes back where it stood.
QList<int> paySheetNumbers(Table &sheets)
{
    QList<int> numbers;
    if (sheets.IsEmpty())
        return numbers;
    const store::Bookmark here = sheets.GetBookmark();
    sheets.DisableControls();
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        numbers << sheets.FieldByName(kNommer).AsInteger();
    if (sheets.BookmarkValid(here))
        sheets.GotoBookmark(here);
    sheets.EnableControls();
    return numbers;
}

// The employee table may follow the pay sheet, its cursor then holding one
// record: for the life of the scope the link is lifted, so that any
// employee can be found, and the controls are still. The link, or else the
// employee the cursor stood on, comes back at the end.
class EmployeesUnlinked {
public:
    explicit EmployeesUnlinked(Table &staff)
        : m_staff(staff), m_master(staff.MasterSource()),
          m_current(staff.IsEmpty() ? QVariant() : staff.FieldByName(kNommer).Value())
    {
        m_staff.DisableControls();
        if (m_master)
            m_staff.SetMasterSource(nullptr);
    }
    ~EmployeesUnlinked()
    {
        try {
            if (m_master)
                m_staff.SetMasterSource(m_master);  // the master fields stayed
            else if (m_current.isValid())
                m_staff.Locate(kNommer, m_current);
        } catch (...) {
            // Nothing to tell while an error is on its way out.
        }
        m_staff.EnableControls();
    }
    EmployeesUnlinked(const EmployeesUnlinked &) = delete;
    EmployeesUnlinked &operator=(const EmployeesUnlinked &) = delete;

private:
    Table &m_staff;
    store::DataSource *m_master;
    QVariant m_current;
};

void refresh(Table *shown)
{
    if (shown && shown->Active())
        shown->Refresh();
}

}  // namespace

bool LeaveRange::holds(const QDate &rowBegin, const QDate &rowEnd) const
{
    return orEarliest(rowBegin) >= orEarliest(begin) && orEarliest(rowEnd) <= orEarliest(end);
}

LeaveRange companyLeaveRange(TFormdata &module)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    if (editing(company))
        company.Post();
    company.First();
    return {company.FieldByName(QStringLiteral("BPerDatum")).AsDate(),
            company.FieldByName(QStringLiteral("EPerDatum")).AsDate()};
}

LeaveSums leaveRowValues(Table &row)
{
    LeaveSums values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = row.FieldByName(QLatin1String(kLeaveRowFields[i])).AsFloat();
    return values;
}

void addLeaveValues(LeaveSums &sums, const LeaveSums &values)
{
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] += values[i];
}

bool rowInRange(Table &row, const std::optional<LeaveRange> &range)
{
    return !range
           || range->holds(row.FieldByName(QStringLiteral("BDatum")).AsDate(),
                           row.FieldByName(QStringLiteral("EDatum")).AsDate());
}

LeaveSums sumLeaveRows(Table &rows, const std::optional<LeaveRange> &range)
{
    store::OpenFor open(rows);
    LeaveSums sums{};
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rowInRange(rows, range))
            addLeaveValues(sums, leaveRowValues(rows));
    return sums;
}

QHash<int, LeaveSums> leaveSumsByEmployee(TFormdata &module, const std::optional<LeaveRange> &range)
{
    LeaveFile file(module);
    Table &leave = file.table();
    store::Field &employee = leave.FieldByName(kKlokNr);
    QHash<int, LeaveSums> sums;
    for (leave.First(); !leave.Eof(); leave.Next()) {
        LeaveSums &own = sums[employee.AsInteger()];
        if (rowInRange(leave, range))
            addLeaveValues(own, leaveRowValues(leave));
    }
    return sums;
}

void setLeaveTotals(Table &employee, const LeaveSums &sums)
{
    for (std::size_t i = 0; i < sums.size(); ++i)
        employee.FieldByName(QLatin1String(kLeaveTotalFields[i])).SetAsFloat(static_cast<double>(sums[i]));
}

int recalcLeaveTotals(TFormdata &module, const std::optional<LeaveRange> &range)
{
    const QHash<int, LeaveSums> sums = leaveSumsByEmployee(module, range);
    store::OpenFor openSheets(*module.Table16), openStaff(*module.Table12);
    const QList<int> numbers = paySheetNumbers(*module.Table16);
    Table &staff = *module.Table12;
    const int written = [&] {
        EmployeesUnlinked unlinked(staff);
        return inTransaction(staff, {&staff}, [&] {
            int count = 0;
            for (int number : numbers) {
                if (!staff.Locate(kNommer, number))
                    continue;
                staff.Edit();
                setLeaveTotals(staff, sums.value(number));
                staff.Post();
                ++count;
            }
            return count;
        });
    }();
    refresh(module.Table34);
    return written;
}

int consolidateLeaveRows(TFormdata &module, const QList<int> &employees, const LeaveRange &range, const QString &reason)
{
    const QSet<int> chosen(employees.begin(), employees.end());
    LeaveFile file(module);
    Table &leave = file.table();
    QHash<int, LeaveSums> sums;
    const int written = inTransaction(leave, {&leave}, [&] {
        store::Field &employee = leave.FieldByName(kKlokNr);
        for (leave.First(); !leave.Eof();) {
            const int number = employee.AsInteger();
            if (chosen.contains(number) && rowInRange(leave, range)) {
                addLeaveValues(sums[number], leaveRowValues(leave));
                leave.Delete();  // the next row is current
            } else {
                leave.Next();
            }
        }
        for (int number : employees) {
            const LeaveSums own = sums.value(number);
            leave.Append();
            leave.FieldByName(kKlokNr).SetAsInteger(number);
            leave.FieldByName(QStringLiteral("BDatum")).SetValue(range.begin);
            leave.FieldByName(QStringLiteral("EDatum")).SetValue(range.end);
            for (std::size_t i = 0; i < own.size(); ++i)
                leave.FieldByName(QLatin1String(kLeaveRowFields[i])).SetAsFloat(static_cast<double>(own[i]));
            leave.FieldByName(QStringLiteral("VerlofRede")).SetAsString(reason);
            leave.Post();
        }
        return static_cast<int>(employees.size());
    });
    refresh(module.Table34);
    return written;
}

}  // namespace kv::data
