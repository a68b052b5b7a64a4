/*
 * Adds up leave rows per employee, writes the sums into the employee records and can replace the
 * rows of a period by one. Summing by employee runs as a single SQL query, and both
 * recalcLeaveTotals and consolidateLeaveRows start from its result. The recalculation then walks
 * the employee table through its cursor, whereas the consolidation writes SQL directly; each works
 * in one transaction and refreshes the shown leave table afterwards. The six values keep one fixed
 * order through field lists, arrays and SQL columns, and the date rule exists both in SQL and in
 * LeaveRange::holds, which must agree.
 */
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
    // The transaction is declared outside the try, so it is still open while the handler cancels
    // edits and ends when the rethrown error leaves the function.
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

// The employee numbers of the pay sheets in their current order and filter;
// the cursor goes back where it stood.
QList<int> paySheetNumbers(Table &sheets)
{
    QList<int> numbers;
    // An empty table has no record to bookmark or return to.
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
    // The link and the current employee are noted in the initialisers, before the body lifts the
    // link and the cursor can move.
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
        // The destructor may run while another exception is unwinding, and a second one escaping
        // here would end the program. Enabling the controls stands after the try so that it
        // happens either way.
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

// The leave file's table in SQL, and the date rule as a condition: an empty
// date, of the row or of the range, is the earliest date.
struct LeaveSql {
    std::shared_ptr<store::Database> db;
    QString table;
};

// Resolves the leave table's database name to a connection and schema, so the SQL works on the
// same table that Table34 shows. The shared pointer keeps the database alive as long as the result
// is held.
LeaveSql leaveSql(TFormdata &module)
{
    const store::Session::Location loc = store::Session::instance().resolve(module.Table34->DatabaseName());
    return {loc.db, store::quoteIdent(loc.schema) + QLatin1Char('.') + store::quoteIdent(module.Table34->TableName())};
}

// ISO dates sort as text in date order, and the first ten characters drop any time part. A row
// must lie wholly inside: for 1 to 31 March, leave from 28 February to 3 March is left out. An
// empty end of the range is not open-ended; it admits only rows whose end date is empty or no
// later than the earliest date. The placeholders take begin, then end.
const QString kInRange = QStringLiteral("COALESCE(NULLIF(substr(BDatum, 1, 10), ''), '1899-12-30') >= ? AND "
                                        "COALESCE(NULLIF(substr(EDatum, 1, 10), ''), '1899-12-30') <= ?");

QVariantList rangeValues(const LeaveRange &range)
{
    return {orEarliest(range.begin).toString(Qt::ISODate), orEarliest(range.end).toString(Qt::ISODate)};
}

// An empty date is stored as null; the earliest date serves for comparing and is not written.
QVariant storedDate(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

void refresh(Table *shown)
{
    if (shown && shown->Active())
        shown->Refresh();
}

}  // namespace

// Opens a Table of its own on the leave file, so moving through it leaves Table34's cursor where
// it is.
LeaveFile::LeaveFile(TFormdata &module) : m_table(std::make_unique<Table>(QStringLiteral("LeaveFile")))
{
    m_table->SetDatabaseName(module.Table34->DatabaseName());
    m_table->SetTableName(module.Table34->TableName());
    m_table->Open();
}

// Defined here, where Table is a complete type, as its deletion through the smart pointer
// requires.
LeaveFile::~LeaveFile() = default;

bool LeaveRange::holds(const QDate &rowBegin, const QDate &rowEnd) const
{
    return orEarliest(rowBegin) >= orEarliest(begin) && orEarliest(rowEnd) <= orEarliest(end);
}

LeaveRange companyLeaveRange(TFormdata &module)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    // Dates still being typed are posted first, so the range returned is the one the user sees.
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

// Walks the rows the table currently offers and does not return the cursor to its old place.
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
    const LeaveSql leave = leaveSql(module);
    // TOTAL gives 0 for a group of nothing but nulls, where SUM would give null. Column 0 is the
    // employee, so value i stands in column i + 1, and the SELECT list must keep the array's
    // order. Employees without matching rows are missing from the result.
    store::StatementLease sums = leave.db->prepare(
        QStringLiteral(
            "SELECT KlokNr, TOTAL(Inkrement), TOTAL(BV), TOTAL(OV), TOTAL(SV), TOTAL(MV), TOTAL(ASV) FROM %1%2 "
            "GROUP BY KlokNr")
            .arg(leave.table, range ? QStringLiteral(" WHERE ") + kInRange : QString()));
    if (range)
        sums.bindAll(rangeValues(*range));
    QHash<int, LeaveSums> all;
    while (sums.step()) {
        LeaveSums &own = all[static_cast<int>(sums.columnInt(0))];
        for (std::size_t i = 0; i < own.size(); ++i)
            own[i] = sums.columnDouble(static_cast<int>(i) + 1);
    }
    return all;
}

void setLeaveTotals(Table &employee, const LeaveSums &sums)
{
    for (std::size_t i = 0; i < sums.size(); ++i)
        employee.FieldByName(QLatin1String(kLeaveTotalFields[i])).SetAsFloat(static_cast<double>(sums[i]));
}

// The sums are narrowed to double before comparing, just as setLeaveTotals stores them; otherwise
// the extra precision could make an unchanged total look different. A null total does not match
// even a sum of 0, so it gets written.
bool holdsLeaveTotals(Table &employee, const LeaveSums &sums)
{
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const store::Field &total = employee.FieldByName(QLatin1String(kLeaveTotalFields[i]));
        if (total.IsNull() || total.AsFloat() != static_cast<double>(sums[i]))
            return false;
    }
    return true;
}

int recalcLeaveTotals(TFormdata &module, const std::optional<LeaveRange> &range)
{
    const QHash<int, LeaveSums> sums = leaveSumsByEmployee(module, range);
    store::OpenFor openSheets(*module.Table16), openStaff(*module.Table12);
    // Follows the pay sheets' filter: employees whose sheet is filtered out keep their present
    // totals.
    const QList<int> numbers = paySheetNumbers(*module.Table16);
    Table &staff = *module.Table12;
    // The inner scope ends before the refresh below, so the link to the pay sheet and the
    // calculated fields are restored by then.
    const int written = [&] {
        EmployeesUnlinked unlinked(staff);
        // The walk reads and writes stored fields only: the employee's
        // calculated fields are not worked out on every row.
        store::NoCalcFields noCalc({&staff});
        return inTransaction(staff, {&staff}, [&] {
            const QSet<int> withSheet(numbers.begin(), numbers.end());
            store::Field &number = staff.FieldByName(kNommer);
            int count = 0;
            for (staff.First(); !staff.Eof(); staff.Next()) {
                if (!withSheet.contains(number.AsInteger()))
                    continue;
                // Counted before the comparison, so the result includes employees whose totals
                // were already right and needed no write.
                ++count;
                // An employee without leave rows gets zeros, which clears totals left from
                // earlier.
                const LeaveSums own = sums.value(number.AsInteger());
                if (holdsLeaveTotals(staff, own))
                    continue;
                staff.Edit();
                setLeaveTotals(staff, own);
                staff.Post();
            }
            return count;
        });
    }();
    refresh(module.Table34);
    return written;
}

int consolidateLeaveRows(TFormdata &module, const QList<int> &employees, const LeaveRange &range, const QString &reason)
{
    // Summed before the deletes below, which remove the very rows the sums come from.
    const QHash<int, LeaveSums> sums = leaveSumsByEmployee(module, range);
    const LeaveSql leave = leaveSql(module);
    store::Transaction transaction(*leave.db);
    store::StatementLease merged =
        leave.db->prepare(QStringLiteral("DELETE FROM %1 WHERE KlokNr = ? AND %2").arg(leave.table, kInRange));
    store::StatementLease added = leave.db->prepare(
        QStringLiteral("INSERT INTO %1 (KlokNr, BDatum, EDatum, Inkrement, BV, OV, SV, MV, ASV, VerlofRede) VALUES (?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(leave.table));
    const QVariantList dates = rangeValues(range);
    // Two rows with BV 3 and 2 become one with BV 5 spanning the range; an employee without rows
    // gets one of zeros. As the new row itself falls inside the range, a number listed twice has
    // it deleted and inserted again with the same values, not doubled.
    for (int number : employees) {
        // A statement that has been stepped must be reset before it takes new values.
        merged.reset();
        merged.bindAll({number, dates[0], dates[1]});
        merged.step();
        const LeaveSums own = sums.value(number);
        QVariantList row{number, storedDate(range.begin), storedDate(range.end)};
        for (long double sum : own)
            row << static_cast<double>(sum);
        // The reason is cut to 50 characters.
        row << reason.left(50);
        added.reset();
        added.bindAll(row);
        added.step();
    }
    transaction.commit();
    refresh(module.Table34);
    return static_cast<int>(employees.size());
}

}  // namespace kv::data
