/*
 * Fills the week template and the period days, builds the register from them and carries its
 * totals to the pay sheets. The period takes its hours and times from the template, the register
 * is the product of pay sheets and period days, and the carry commands sum the register per
 * employee before they walk the pay sheets. Writes go through one transaction helper, which also
 * cleans up half-made edits. Bulk reads use statements of their own, so the form's cursor and its
 * filter do not limit them.
 */
#include "attendance/registers/RegisterWork.h"

#include "data/Money.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace kv::attendance::registers {

namespace {

using store::DataSet;
using store::Table;

// The order counts: calcWeekRow passes these by position as the first and second begin and end
// pair.
const QStringList kPlannedTimes{"Begin1", "Eind1", "Begin2", "Eind2"};
// The order matches the leave array of RegisterDay and the leave columns in the select of
// eachRegisterRow, so one index serves all three.
const QStringList kLeaveKinds{"BV", "OV", "SV", "MV"};

double number(DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsFloat();
}

QTime timeOf(DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsTime();
}

// Clearing matters as much as setting: a value left from an earlier calculation would otherwise
// remain in a field that now has none.
void setOrClear(DataSet &ds, const QString &field, const std::optional<double> &value)
{
    if (value)
        ds.FieldByName(field).SetAsFloat(*value);
    else
        ds.FieldByName(field).Clear();
}

// Called before a command opens its transaction, so a refused text leaves no writes to undo.
void requireHoursPerDay(const QString &text)
{
    const QString problem = hoursPerDayProblem(text);
    if (!problem.isEmpty())
        throw KovaldiError(problem);
}

// Runs `work` in one transaction of the payroll's connection. An error
// cancels the edit it left in `tables`, so that no later move of a cursor
// posts half of a command outside the transaction.
template <typename Work>
void inOneTransaction(Table &writes, std::initializer_list<DataSet *> tables, Work work)
{
    // Edits already pending are settled before the transaction starts, so they are not part of
    // what an error in the command undoes.
    for (DataSet *ds : tables)
        if (ds->Active())
            ds->CheckBrowseMode();
    store::Transaction transaction(writes.database());
    try {
        work();
    } catch (...) {
        // This runs while the transaction object still exists, so the edits are dropped before the
        // transaction ends. Tables that are closed or merely browsing are left alone.
        for (DataSet *ds : tables)
            if (ds->Active() && ds->State() != store::DataSetState::Browse)
                ds->Cancel();
        throw;
    }
    // Reached only when the work returned normally; the rethrow above skips it.
    transaction.commit();
}

// Walks every numbered pay sheet, whatever filter the table carries for its views,
// with its controls and its calculated fields off (the commands read and
// write stored fields only); ends on the first.
template <typename Work>
void eachSheet(Table &sheets, Work work)
{
    sheets.CheckBrowseMode();
    {
        // The inner block ends before the final move to the first row, so the filter, controls and
        // calculated fields are restored by then.
        store::KeepFilter keep(sheets);
        sheets.SetFiltered(false);
        store::ControlsOff off(sheets);
        store::NoCalcFields noCalc({&sheets});
        // The cursor stands on the sheet whose number is passed, so the work can edit the current
        // row without searching for it. It must post before it returns, because the walk then
        // moves on.
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            const store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
            if (!number.IsNull())
                work(number.AsInteger());
        }
    }
    sheets.First();
}

// A stored time as the engine writes it, "HH:mm:ss.zzz", read without Qt's
// format parser (which costs more than the rest of a register row); any
// other text goes through the engine's own reading.
QTime storedTime(const store::Statement &st, int column)
{
    // An empty column gives an invalid time, which pairHours counts as a pair without hours.
    if (st.columnIsNull(column))
        return QTime();
    const QString text = st.columnText(column);
    // Reads a fixed run of digits and reports failure at the first other character.
    const auto digits = [&text](int at, int count, int &value) {
        value = 0;
        for (int i = at; i < at + count; ++i) {
            if (!text[i].isDigit())
                return false;
            value = value * 10 + text[i].digitValue();
        }
        return true;
    };
    int hour = 0, minute = 0, second = 0, ms = 0;
    // The length is tested first, which keeps the indexing within the text. "07:30:00.000" passes
    // and gives 7, 30, 0 and 0; a text of another length or with an impossible hour falls through
    // to the general reading.
    if (text.size() == 12 && text[2] == QLatin1Char(':') && text[5] == QLatin1Char(':') && text[8] == QLatin1Char('.')
        && digits(0, 2, hour) && digits(3, 2, minute) && digits(6, 2, second) && digits(9, 3, ms)
        && QTime::isValid(hour, minute, second, ms))
        return QTime(hour, minute, second, ms);
    return store::fromStorage(st, column, store::FieldType::Time).toTime();
}

// Reads every stored register row once, in employee and row order, through
// one statement past the form's cursor (which shows one employee's rows and
// works out every field of each row it reads). `work` gets the employee's
// number, the day and the reason.
template <typename Work>
void eachRegisterRow(Table &rows, Work work)
{
    using store::FieldType;
    store::OpenFor open(rows);
    // The column numbers used below follow the order of this list, so a column added in the middle
    // shifts them all. The second sort key keeps each employee's reasons in a fixed order.
    store::StatementLease select = rows.database().prepare(
        QStringLiteral(
            "SELECT \"No\", \"Datum\", \"Normale Ure\", \"Begin1\", \"Eind1\", \"Begin2\", \"Eind2\", "
            "\"Begin3\", \"Eind3\", \"BV\", \"OV\", \"SV\", \"MV\", \"Opmerking\" FROM %1 ORDER BY \"No\", rowid")
            .arg(rows.qualifiedName()));
    const store::Statement &st = select.statement();
    while (select.step()) {
        RegisterDay day;
        day.normalHours = st.columnIsNull(2) ? 0 : st.columnDouble(2);
        // The date counts only on a special overtime day.
        if (day.normalHours == -1)
            day.date = store::fromStorage(st, 1, FieldType::Date).toDate();
        // Begin and end columns alternate from column 3 on: the second pair, index 1, is read from
        // columns 5 and 6.
        for (int pair = 0; pair < 3; ++pair) {
            day.times.begin[size_t(pair)] = storedTime(st, 3 + 2 * pair);
            day.times.end[size_t(pair)] = storedTime(st, 4 + 2 * pair);
        }
        // The four leave kinds are columns 9 to 12, and an empty one counts as 0 hours.
        for (int kind = 0; kind < 4; ++kind)
            day.leave[size_t(kind)] = st.columnIsNull(9 + kind) ? 0 : st.columnDouble(9 + kind);
        work(int(st.columnInt(0)), day, store::fromStorage(st, 13, FieldType::String).toString());
    }
    select.reset();
}

// The numbers of every numbered pay sheet, whatever filter the table
// carries for its views.
std::vector<int> sheetNumbers(Table &sheets)
{
    store::OpenFor open(sheets);
    std::vector<int> numbers;
    store::StatementLease select = sheets.database().prepare(
        QStringLiteral("SELECT \"Nommer\" FROM %1 WHERE \"Nommer\" IS NOT NULL").arg(sheets.qualifiedName()));
    while (select.step())
        numbers.push_back(int(select.columnInt(0)));
    select.reset();
    return numbers;
}

// The form's cursor shows the rows as they now stand.
void showAgain(Table &rows)
{
    // Needed after writes that went past this cursor, through a statement or a second table
    // object, since it may still hold the old rows.
    if (rows.Active())
        rows.Refresh();
}

// One employee's totals, kept in hours; the division into days comes when they are written to the
// pay sheet.
struct LeaveSums {
    long double absent = 0;
    std::array<long double, 4> leave{};
    QString reasons;
};

}  // namespace

void startWeekTemplate(Table &week)
{
    // A template that holds any row is left as it is, so a changed one survives the next opening.
    if (!week.IsEmpty())
        return;
    inOneTransaction(week, {&week}, [&] {
        for (const QString &name : weekdayNames()) {
            week.Append();
            week.FieldByName(QStringLiteral("Dag")).SetAsString(name);
            week.Post();
        }
    });
    week.First();
}

void calcWeekRow(DataSet &week)
{
    week.FieldByName(QStringLiteral("Norm"))
        .SetAsFloat(weekNormal(week.FieldByName(QStringLiteral("Dag")).AsString(), timeOf(week, kPlannedTimes[0]),
                               timeOf(week, kPlannedTimes[1]), timeOf(week, kPlannedTimes[2]),
                               timeOf(week, kPlannedTimes[3])));
}

// Builds the same day as eachRegisterRow, but from the cursor's current row, so the form's
// calculated fields and the carried totals follow one set of rules.
DaySplit registerDay(DataSet &row, double hoursPerDay)
{
    RegisterDay day;
    day.date = row.FieldByName(QStringLiteral("Datum")).AsDate();
    day.normalHours = number(row, QStringLiteral("Normale Ure"));
    for (int pair = 0; pair < 3; ++pair) {
        day.times.begin[size_t(pair)] = timeOf(row, QStringLiteral("Begin%1").arg(pair + 1));
        day.times.end[size_t(pair)] = timeOf(row, QStringLiteral("Eind%1").arg(pair + 1));
    }
    for (int kind = 0; kind < 4; ++kind)
        day.leave[size_t(kind)] = number(row, kLeaveKinds[kind]);
    return splitDay(day, hoursPerDay);
}

void calcRegisterRow(DataSet &row, double hoursPerDay)
{
    const DaySplit day = registerDay(row, hoursPerDay);
    // The field names are irregular: "Oortyd 1" and "Oortyd 2" have a space, "Oortyd0" and
    // "Oortyd3" have none.
    setOrClear(row, QStringLiteral("UreGewerk"), day.worked);
    setOrClear(row, QStringLiteral("Oortyd0"), day.normal);
    setOrClear(row, QStringLiteral("Oortyd 1"), day.overtime);
    setOrClear(row, QStringLiteral("Oortyd 2"), day.doubleHours);
    setOrClear(row, QStringLiteral("Oortyd3"), day.doubleDays);
    setOrClear(row, QStringLiteral("ASV"), day.absent);
}

void setupPeriod(Table &period, Table &week, const QDate &begin, const QDate &end)
{
    store::OpenFor open(period);
    store::OpenFor weekOpen(week);
    period.CheckBrowseMode();
    week.CheckBrowseMode();
    // Only the controls are switched off. The template's calculated fields must stay on, because
    // `Norm` is read from each matching row below.
    store::ControlsOff off(period);
    store::ControlsOff weekOff(week);
    inOneTransaction(period, {&period, &week}, [&] {
        // Emptying the table is inside the transaction, so an error while the days are being added
        // brings the old days back.
        period.EmptyTable();
        QDate date = begin;
        // The test comes after the first row: a begin on the 3rd and an end on the 5th give three
        // rows, and an end before the begin still gives one.
        do {
            const QString name = weekdayName(date);
            period.Append();
            period.FieldByName(QStringLiteral("Datum")).SetValue(date);
            period.FieldByName(QStringLiteral("Dag")).SetAsString(name);
            // The whole template is walked for each date. If several rows carry the same name, the
            // last one's normal hours stand; with no such row the hours and times stay unset.
            for (week.First(); !week.Eof(); week.Next()) {
                if (week.FieldByName(QStringLiteral("Dag")).AsString() != name)
                    continue;
                period.FieldByName(QStringLiteral("Normale Ure")).SetAsFloat(number(week, QStringLiteral("Norm")));
                for (const QString &field : kPlannedTimes) {
                    const QTime time = timeOf(week, field);
                    // Midnight counts as not filled in, so the period's field stays empty instead
                    // of holding 00:00.
                    if (time.isValid() && time != QTime(0, 0))
                        period.FieldByName(field).SetValue(time);
                }
            }
            period.Post();
            date = date.addDays(1);
        } while (date <= end);
    });
    week.First();
    period.First();
}

void createRegister(Table &rows, Table &period, Table &sheets)
{
    store::OpenFor open(rows);
    store::OpenFor periodOpen(period);
    store::OpenFor sheetsOpen(sheets);
    period.CheckBrowseMode();
    store::ControlsOff off(rows);
    // Two statements over the stored columns: the period days' values are
    // stored as a post of the register's fields of the same types stores
    // them, and the rows are numbered on from the highest `Nr`, pay sheet
    // by pay sheet in number order and each pay sheet's days in date order,
    // as appending them one by one numbers them.
    const QString numbered =
        QStringLiteral("SELECT \"Nommer\" FROM %1 WHERE \"Nommer\" IS NOT NULL").arg(sheets.qualifiedName());
    // The deletion comes first, so the highest `Nr` is taken from the rows that remain. If that is
    // 40 and there are two pay sheets and three days, the lower sheet number gets 41 to 43 and the
    // other 44 to 46.
    inOneTransaction(sheets, {&rows, &period, &sheets}, [&] {
        store::Database &db = rows.database();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE \"No\" IN (%2)").arg(rows.qualifiedName(), numbered));
        db.exec(QStringLiteral("INSERT INTO %1 (\"Nr\", \"No\", \"Datum\", \"Normale Ure\", \"Begin1\", \"Eind1\", "
                               "\"Begin2\", \"Eind2\") "
                               "SELECT (SELECT COALESCE(MAX(\"Nr\"), 0) FROM %1) "
                               "+ ROW_NUMBER() OVER (ORDER BY s.\"Nommer\", p.\"Datum\"), s.\"Nommer\", p.\"Datum\", "
                               "p.\"Normale Ure\", p.\"Begin1\", p.\"Eind1\", p.\"Begin2\", p.\"Eind2\" "
                               "FROM (%2) AS s CROSS JOIN %3 AS p ORDER BY s.\"Nommer\", p.\"Datum\"")
                    .arg(rows.qualifiedName(), numbered, period.qualifiedName()));
    });
    // The statements wrote past the form's cursor, so it is refreshed, after the commit.
    showAgain(rows);
}

void carryQuantities(Table &rows, Table &sheets, const QString &hoursPerDay)
{
    requireHoursPerDay(hoursPerDay);
    const double u = hoursPerDayOf(hoursPerDay);
    rows.CheckBrowseMode();
    inOneTransaction(sheets, {&sheets}, [&] {
        QHash<int, RegisterSums> sums;
        // Rows of employees without a pay sheet are summed too, but their totals are not written
        // anywhere.
        eachRegisterRow(rows, [&](int employee, const RegisterDay &day, const QString &) {
            sums[employee].add(splitDay(day, u));
        });
        eachSheet(sheets, [&](int employee) {
            // An employee without register rows gets a sum of zeros, so quantities from an earlier
            // carry are overwritten with 0.
            const RegisterSums sum = sums.value(employee);
            sheets.Edit();
            // Rounding is applied to the total, not to each day: three days of 20 minutes give
            // 1.00, where rounding each day to 0.33 would give 0.99.
            const auto put = [&](const char *field, long double value) {
                sheets.FieldByName(QString::fromLatin1(field)).SetAsFloat(data::RoundToCents(double(value)));
            };
            put("Hoev1", sum.normal);
            put("Hoev2", sum.overtime);
            put("Hoev3", sum.doubleHours);
            put("Hoev5", sum.doubleDays);
            put("UreGewerk", sum.worked);
            sheets.Post();
        });
    });
}

void carryLeave(Table &rows, Table &sheets, const QString &hoursPerDay, bool inDays)
{
    requireHoursPerDay(hoursPerDay);
    const double u = hoursPerDayOf(hoursPerDay);
    rows.CheckBrowseMode();
    // The check above has refused anything not above 0, so the division is sound. With 9 hours per
    // day, 18 hours of leave are carried as 2 days.
    const double divisor = inDays ? u : 1;
    inOneTransaction(sheets, {&sheets}, [&] {
        QHash<int, LeaveSums> sums;
        eachRegisterRow(rows, [&](int employee, const RegisterDay &day, const QString &reason) {
            LeaveSums &sum = sums[employee];
            sum.absent += splitDay(day, u).absent.value_or(0);
            for (size_t kind = 0; kind < 4; ++kind)
                sum.leave[kind] += day.leave[kind];
            // The slash is added for an empty reason too: three rows of which only the second says
            // "Siek" give "//Siek/".
            sum.reasons += QLatin1Char('/') + reason;
        });
        eachSheet(sheets, [&](int employee) {
            // A sheet without register rows gets zeros and an empty remark, replacing what an
            // earlier carry left there.
            const LeaveSums sum = sums.value(employee);
            sheets.Edit();
            sheets.FieldByName(QStringLiteral("Afwesig")).SetAsFloat(double(sum.absent / divisor));
            for (size_t kind = 0; kind < 4; ++kind)
                sheets.FieldByName(kLeaveKinds[int(kind)]).SetAsFloat(double(sum.leave[kind] / divisor));
            sheets.FieldByName(QStringLiteral("Opmerking")).SetAsString(sum.reasons);
            sheets.Post();
        });
    });
}

void resetLeave(Table &rows, Table &sheets)
{
    store::OpenFor open(rows);
    // An edit pending in the form's cursor is settled before the same rows are changed through
    // another cursor.
    rows.CheckBrowseMode();
    QSet<int> numbers;
    for (const int employee : sheetNumbers(sheets))
        numbers.insert(employee);
    // A second table object on the same stored table walks all employees' rows, while the form's
    // cursor keeps its own selection.
    Table all(QStringLiteral("RegisterRows"));
    all.SetDatabaseName(rows.DatabaseName());
    all.SetTableName(rows.TableName());
    store::OpenFor allOpen(all);
    inOneTransaction(rows, {&all}, [&] {
        for (all.First(); !all.Eof(); all.Next()) {
            // Rows whose number has no pay sheet keep their leave and reason.
            if (!numbers.contains(all.FieldByName(QStringLiteral("No")).AsInteger()))
                continue;
            all.Edit();
            for (const QString &kind : kLeaveKinds)
                all.FieldByName(kind).Clear();
            all.FieldByName(QStringLiteral("Opmerking")).Clear();
            all.Post();
        }
    });
    showAgain(rows);
}

}  // namespace kv::attendance::registers
