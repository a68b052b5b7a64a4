/*
 * Turns the hours worked in the posted pay sheets of one period into leave rows. `accrueLeave`
 * takes the period's dates from the calendar, walks the posted sheets with a cursor of its own and
 * writes the rows inside one transaction. It does not look for rows of an earlier run;
 * `accruedRowsAlready` counts those, so a caller has to ask before writing.
 */
#include "leave/LeaveAccrual.h"

#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

namespace kv::leave {

using store::Table;

namespace {

struct PeriodDates {
    QDate begin;
    QDate end;
};

PeriodDates periodDates(data::TFormdata &module, int period)
{
    // Both users of this lookup make it before they open the leave file, so an unknown period
    // stops them early.
    Table &calendar = *module.Table6;
    store::OpenFor open(calendar);
    if (!calendar.Locate(QStringLiteral("Periodenr"), period))
        throw DataSetError(
            QStringLiteral("Period %1 is not in the period calendar: no leave was calculated.").arg(period));
    return {calendar.FieldByName(QStringLiteral("Begindatum")).AsDate(),
            calendar.FieldByName(QStringLiteral("Einddatum")).AsDate()};
}

// A cursor of its own over a table of the payroll.
class PayrollTable {
public:
    // Takes over the database, table name and layout of the component but not its cursor, so the
    // index, range and moves set here leave the component where it stands.
    PayrollTable(const Table &component, const QString &name) : m_t(name)
    {
        m_t.SetDatabaseName(component.DatabaseName());
        m_t.SetTableName(component.TableName());
        if (component.hasLayout())
            m_t.SetLayout(component.declaredLayout());
        m_t.Open();
    }
    Table &table() { return m_t; }

private:
    Table m_t;
};

bool inRange(const AccrualChoice &choice, int employee)
{
    return choice.firstEmployee <= employee && employee <= choice.lastEmployee;
}

// Matches the shape of a row from `accrueLeave`, which sets none of these fields.
bool takesNoLeave(Table &row)
{
    for (const char *field : {"BV", "OV", "SV", "MV", "ASV"})
        if (row.FieldByName(QString::fromLatin1(field)).AsFloat() != 0)
            return false;
    return row.FieldByName(QStringLiteral("VerlofRede")).AsString().isEmpty();
}

}  // namespace

int periodOfItem(const QString &item)
{
    // Longest cut first, so 123 is not read as 1. For "7 - 2024/03/01" the cut "7 -" is no number
    // and a shorter one gives 7.
    for (int length : {3, 2, 1}) {
        int number = 0;
        if (rtl::TryStrToInt(item.left(length), number))
            return number;
    }
    return 0;
}

int accruedRowsAlready(data::TFormdata &module, const AccrualChoice &choice)
{
    const PeriodDates dates = periodDates(module, choice.period);
    data::LeaveFile file(module);
    Table &leave = file.table();
    int rows = 0;
    // `Inkrement` is not compared, so a row counted here may have been earned at another rate. A
    // row that only overlaps the period does not count.
    for (leave.First(); !leave.Eof(); leave.Next())
        if (inRange(choice, leave.FieldByName(QStringLiteral("KlokNr")).AsInteger())
            && leave.FieldByName(QStringLiteral("BDatum")).AsDate() == dates.begin
            && leave.FieldByName(QStringLiteral("EDatum")).AsDate() == dates.end && takesNoLeave(leave))
            ++rows;
    return rows;
}

int accrueLeave(data::TFormdata &module, const AccrualChoice &choice)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(choice.hoursWorkedPerLeaveHour > 0))
        throw DataSetError(QStringLiteral("The hours worked for one hour of leave must be above 0."));
    const PeriodDates dates = periodDates(module, choice.period);
    // 170 hours worked at 17 per leave hour earn 10 hours; with 8 hours per day that is 1.25 days.
    // A day of 0 hours divides by 1 and leaves 10.
    const double perDay = choice.hoursPerDay && *choice.hoursPerDay != 0 ? *choice.hoursPerDay : 1;
    PayrollTable postedFile(*module.Table3, QStringLiteral("AccrualSheets"));
    Table &posted = postedFile.table();
    // The index comes before the range, whose bounds pair the period with the employee number.
    posted.SetIndexName(QStringLiteral("PerNumeries"));
    posted.SetRange({choice.period, choice.firstEmployee}, {choice.period, choice.lastEmployee});
    data::LeaveFile file(module);
    Table &leave = file.table();
    store::Transaction transaction(leave.database());
    int written = 0;
    try {
        for (posted.First(); !posted.Eof(); posted.Next()) {
            double earned = posted.FieldByName(QStringLiteral("UreGewerk")).AsFloat() / choice.hoursWorkedPerLeaveHour;
            if (choice.hoursPerDay)
                earned /= perDay;
            leave.Append();
            leave.FieldByName(QStringLiteral("KlokNr"))
                .SetAsInteger(posted.FieldByName(QStringLiteral("Nommer")).AsInteger());
            leave.FieldByName(QStringLiteral("BDatum")).SetValue(dates.begin);
            leave.FieldByName(QStringLiteral("EDatum")).SetValue(dates.end);
            leave.FieldByName(QStringLiteral("Inkrement")).SetAsFloat(earned);
            leave.Post();
            ++written;
        }
        transaction.commit();
    } catch (...) {
        // A failure between `Append` and `Post` leaves a half-filled row; it is dropped before the
        // exception goes on, and the commit is never reached.
        if (leave.State() == store::DataSetState::Insert)
            leave.Cancel();
        throw;
    }
    // The rows went in through the table of `file`, so an open `Table34` has to read them afresh.
    if (module.Table34->Active())
        module.Table34->Refresh();
    return written;
}

}  // namespace kv::leave
