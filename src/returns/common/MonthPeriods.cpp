#include "returns/common/MonthPeriods.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

namespace kv::returns {

namespace {

store::Database &payrollDatabase()
{
    return data::Formdata->Table12->database();
}

std::optional<int> optionalInt(const store::StatementLease &rows, int column)
{
    return rows.columnIsNull(column) ? std::nullopt : std::optional<int>(int(rows.columnInt(column)));
}

QDate dateColumn(const store::StatementLease &rows, int column)
{
    return store::fromStorage(rows.statement(), column, store::FieldType::Date).toDate();
}

bool clear(std::optional<int> &bound)
{
    if (!bound)
        return false;
    bound.reset();
    return true;
}

bool clearUnknown(std::optional<int> &bound, const PeriodCalendar &periods)
{
    // An empty bound reads as 0: it stays only when a period 0 exists.
    return !periods.contains(bound.value_or(0)) && clear(bound);
}

}  // namespace

bool cleanMonthPeriods(std::vector<MonthPeriods> &rows, const PeriodCalendar &periods)
{
    bool changed = false;
    for (MonthPeriods &row : rows) {
        changed |= clearUnknown(row.start, periods);
        changed |= clearUnknown(row.end, periods);
    }
    for (MonthPeriods &row : rows) {
        if (!row.start)
            changed |= clear(row.end);
        if (!row.end)
            changed |= clear(row.start);
    }
    int previousEnd = -9999;
    bool broken = false;
    for (MonthPeriods &row : rows) {
        if (!broken) {
            const int start = row.start.value_or(0);
            const int end = row.end.value_or(0);
            broken = end < start || previousEnd >= start;
            previousEnd = end;
        }
        if (broken) {
            changed |= clear(row.start);
            changed |= clear(row.end);
        }
    }
    return changed;
}

PeriodCalendar readPeriodCalendar(int *lastPeriod)
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Periodenr, Begindatum, Einddatum FROM PERIODES WHERE Periodenr IS NOT NULL "
                       "ORDER BY Periodenr"));
    PeriodCalendar periods;
    int last = 0;
    while (rows.step()) {
        last = int(rows.columnInt(0));
        periods.insert(last, {dateColumn(rows, 1), dateColumn(rows, 2)});
    }
    if (lastPeriod)
        *lastPeriod = last;
    return periods;
}

std::vector<MonthPeriods> readMonthPeriods()
{
    store::StatementLease rows =
        payrollDatabase().prepare(QStringLiteral("SELECT Month, StartPer, EndPer FROM Rekon ORDER BY rowid"));
    std::vector<MonthPeriods> months;
    while (rows.step())
        months.push_back({rows.columnText(0), optionalInt(rows, 1), optionalInt(rows, 2)});
    return months;
}

bool CheckMonthPeriods(store::Table &rekon)
{
    store::OpenFor open(rekon);
    rekon.CheckBrowseMode();
    std::vector<MonthPeriods> rows;
    for (rekon.First(); !rekon.Eof(); rekon.Next()) {
        auto bound = [&rekon](const char *field) {
            store::Field &value = rekon.FieldByName(QString::fromLatin1(field));
            return value.IsNull() ? std::nullopt : std::optional<int>(value.AsInteger());
        };
        rows.push_back({rekon.FieldByName(QStringLiteral("Month")).AsString(), bound("StartPer"), bound("EndPer")});
    }
    std::vector<MonthPeriods> cleaned = rows;
    if (!cleanMonthPeriods(cleaned, readPeriodCalendar()))
        return false;
    store::Transaction transaction(rekon.database());
    size_t index = 0;
    for (rekon.First(); !rekon.Eof() && index < cleaned.size(); rekon.Next(), ++index) {
        const MonthPeriods &was = rows[index];
        const MonthPeriods &now = cleaned[index];
        if (was.start == now.start && was.end == now.end)
            continue;
        rekon.Edit();
        if (!now.start)
            rekon.FieldByName(QStringLiteral("StartPer")).Clear();
        if (!now.end)
            rekon.FieldByName(QStringLiteral("EndPer")).Clear();
        rekon.Post();
    }
    transaction.commit();
    rekon.First();
    return true;
}

}  // namespace kv::returns
