#include "attendance/ClockRegister.h"

#include "attendance/ClockFiling.h"

#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace kv::attendance {

using store::DataSet;
using store::Table;
using namespace filing;

namespace {

const QString kNommer = QStringLiteral("Nommer");

store::Field &field(DataSet &ds, const char *name)
{
    return ds.FieldByName(QString::fromLatin1(name));
}

QString slotName(const char *base, int k)
{
    return QString::fromLatin1(base) + QString::number(k);
}

DaySlots readSlots(DataSet &reg)
{
    DaySlots day;
    for (int k = 0; k < 10; ++k) {
        const store::Field &in = reg.FieldByName(slotNames().in[size_t(k)]);
        const store::Field &out = reg.FieldByName(slotNames().out[size_t(k)]);
        if (!in.IsNull())
            day.in[size_t(k)] = in.AsTime();
        if (!out.IsNull())
            day.out[size_t(k)] = out.AsTime();
    }
    return day;
}

void writeSlot(store::Field &f, const Slot &slot)
{
    if (slot)
        f.SetValue(*slot);
    else
        f.Clear();
}

void writeSlots(DataSet &reg, const DaySlots &day)
{
    for (int k = 0; k < 10; ++k) {
        writeSlot(reg.FieldByName(slotNames().in[size_t(k)]), day.in[size_t(k)]);
        writeSlot(reg.FieldByName(slotNames().out[size_t(k)]), day.out[size_t(k)]);
    }
}

// Deletes the rows of `table` given by their ids, some hundreds to a
// statement, and fetches the cursor's rows once afterwards. (The cursor's
// own Delete finds each row in its list and closes the gap, which grows with
// the square of the punches when thousands go.)
void deleteRows(Table &table, const std::vector<store::Bookmark> &ids)
{
    constexpr size_t kChunk = 500;
    for (size_t at = 0; at < ids.size(); at += kChunk) {
        const size_t count = std::min(kChunk, ids.size() - at);
        QVariantList values;
        values.reserve(qsizetype(count));
        for (size_t i = at; i < at + count; ++i)
            values << ids[i];
        QStringList marks(qsizetype(count), QStringLiteral("?"));
        table.database().exec(QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)")
                                  .arg(table.qualifiedName(), marks.join(QLatin1Char(','))),
                              values);
    }
    if (!ids.empty())
        table.Refresh();
}

struct DayRow {
    QDate date;
    QString day;
    double nhrs = 0;
    bool holiday = false;
};

std::vector<DayRow> readDayTable(Table &days)
{
    std::vector<DayRow> rows;
    store::OpenFor open(days);
    for (days.First(); !days.Eof(); days.Next())
        rows.push_back({field(days, "Date").AsDate(), field(days, "Day").AsString(), field(days, "Nhrs").AsFloat(),
                        field(days, "Holiday").AsBoolean()});
    return rows;
}

void clearHours(DataSet &sheet)
{
    for (const QString &name : registerHourFields())
        sheet.FieldByName(name).Clear();
}

// Empties pay sheets' register hours, their clock detail and their
// register, and builds one register row per day of the period: the rows
// appended without the register's cursor, which fetches its rows once at
// the end, as does the clock detail's.
class RegisterReset {
public:
    RegisterReset(ClockTables &t, const ClockPeriod &period, const std::vector<DayRow> &dayRows)
        : m_t(t), m_nommer(t.sheets.FieldByName(kNommer)), m_writer(t.reg),
          m_no(m_writer.fieldIndex(QStringLiteral("No"))), m_date(m_writer.fieldIndex(QStringLiteral("Date"))),
          m_dow(m_writer.fieldIndex(QStringLiteral("DOW"))), m_dagno(m_writer.fieldIndex(QStringLiteral("Dagno"))),
          m_nhrs(m_writer.fieldIndex(QStringLiteral("NHrs"))), m_holiday(m_writer.fieldIndex(QStringLiteral("Holiday")))
    {
        for (const QString &name : registerHourFields())
            m_hours.push_back(&t.sheets.FieldByName(name));
        // A date the day table lacks takes the values of the last date
        // before it that the table has.
        const DayRow *found = nullptr;
        for (QDate d = period.first; d <= period.last; d = d.addDays(1)) {
            const auto match = std::find_if(dayRows.begin(), dayRows.end(),
                                            [&](const DayRow &r) { return r.date == d; });
            if (match != dayRows.end())
                found = &*match;
            m_days.push_back({d, registerWeekdayName(d), found ? found->day.left(5) : QString(), found});
        }
    }

    // The current pay sheet's.
    void resetSheet()
    {
        m_t.sheets.Edit();
        for (store::Field *hours : m_hours)
            hours->Clear();
        m_t.sheets.Post();
        const int number = m_nommer.AsInteger();
        removeEmployeeRows(m_t.detail, number);
        removeEmployeeRows(m_t.reg, number);
        for (const PlannedDay &day : m_days) {
            m_writer.set(m_no, number);
            m_writer.set(m_date, day.date);
            m_writer.set(m_dow, day.dow);
            if (day.row) {
                m_writer.set(m_dagno, day.dagno);
                m_writer.set(m_nhrs, day.row->nhrs);
                m_writer.set(m_holiday, day.row->holiday);
            }
            m_writer.append();
        }
    }

    // The cursors of the register and the clock detail show the current
    // pay sheet's rows again.
    void finish()
    {
        m_t.reg.FollowMaster();
        m_writer.finish();
        m_t.detail.FollowMaster();
        if (m_t.detail.Active())
            m_t.detail.Refresh();
    }

private:
    struct PlannedDay {
        QDate date;
        QString dow, dagno;
        const DayRow *row;
    };

    ClockTables &m_t;
    const store::Field &m_nommer;
    std::vector<store::Field *> m_hours;
    std::vector<PlannedDay> m_days;
    store::TableWriter m_writer;
    int m_no, m_date, m_dow, m_dagno, m_nhrs, m_holiday;
};

void resetSheets(ClockTables &t, const ClockPeriod &period, Scope scope, const Step &step)
{
    requirePeriod(period);
    const std::vector<DayRow> dayRows = readDayTable(t.days);
    inOneTransaction(t, [&] {
        RegisterReset reset(t, period, dayRows);
        eachSheet(
            t, scope, step, [&] { reset.resetSheet(); }, false);
        reset.finish();
    });
}

}  // namespace

ClockTables ClockTables::of(data::TFormdata &fd)
{
    return {*fd.Table16,    *fd.TableRegister, *fd.Tableklokdetail, *fd.TableBSUre,
            *fd.Tablekdata, *fd.Table27,       *fd.Tablemagt,       *fd.Table6};
}

ClockPeriod takeCurrentPeriod(ClockTables &t)
{
    store::OpenFor company(t.company), calendar(t.calendar);
    t.company.First();
    if (t.company.IsEmpty())
        return {};
    const QVariant current = field(t.company, "Periode").Value();
    if (current.isNull() || !t.calendar.Locate(QStringLiteral("Periodenr"), current))
        return {};
    ClockPeriod period{field(t.calendar, "Begindatum").AsDate(), field(t.calendar, "Einddatum").AsDate()};
    if (!period.known())
        return {};
    t.company.Edit();
    field(t.company, "BPerDatum").SetValue(period.first);
    field(t.company, "EPerDatum").SetValue(period.last);
    t.company.Post();
    return period;
}

void setWorkgroupFilter(store::Table &sheets, bool on, const QString &group)
{
    if (on) {
        sheets.SetFilter(QStringLiteral("(Werkspan = ") + store::QuotedFilterText(group.left(20)) + QLatin1Char(')'));
        sheets.SetFiltered(true);
    } else {
        sheets.SetFiltered(false);
        sheets.SetFilter(QString());
    }
}

QString unknownPeriodMessage()
{
    return QStringLiteral("The current pay period is not in the pay-period calendar. Add it there (or choose "
                          "another current period) before the clock data is trimmed, reset or processed.");
}

void requirePeriod(const ClockPeriod &period)
{
    if (!period.known())
        throw KovaldiError(unknownPeriodMessage());
}

// ---------------------------------------------------------------- day table

void dateDayTable(Table &days, const QDate &periodStart, bool fridays)
{
    store::OpenFor open(days);
    store::Transaction transaction(days.database());
    QDate d = firstMonday(periodStart);
    for (days.First(); !days.Eof(); days.Next(), d = d.addDays(1)) {
        days.Edit();
        field(days, "Date").SetValue(d);
        if (d.dayOfWeek() == Qt::Sunday)
            field(days, "Holiday").SetAsBoolean(!fridays);
        else if (fridays && d.dayOfWeek() == Qt::Friday)
            field(days, "Holiday").SetAsBoolean(true);
        days.Post();
    }
    transaction.commit();
    days.First();
}

void fillNormalHours(Table &days, double hours)
{
    store::Transaction transaction(days.database());
    for (days.First(); !days.Eof(); days.Next()) {
        if (!isWorkdayCode(field(days, "Day").AsString()))
            continue;
        days.Edit();
        field(days, "Nhrs").SetAsFloat(hours);
        days.Post();
    }
    transaction.commit();
    days.First();
}

std::vector<PeriodDay> dayTableHours(Table &days)
{
    std::vector<PeriodDay> out;
    for (const DayRow &row : readDayTable(days))
        out.push_back({row.date, row.nhrs});
    return out;
}

// ---------------------------------------------------------------- resets

const QStringList &registerHourFields()
{
    static const QStringList fields = [] {
        QStringList out;
        for (int week = 1; week <= 5; ++week)
            for (int weekday = 0; weekday < 7; ++weekday)
                out << QString::number(week) + weekdayLetters(weekday);
        for (int week = 1; week <= 5; ++week)
            for (const char *part : {"tot", "N", "O1", "O2"})
                out << QStringLiteral("W%1").arg(week) + QString::fromLatin1(part);
        return out;
    }();
    return fields;
}

void resetCurrentWorker(ClockTables &t, const ClockPeriod &period)
{
    requirePeriod(period);
    if (t.sheets.IsEmpty())
        return;
    resetSheets(t, period, Scope::Current, {});
}

void resetAllRegisters(ClockTables &t, const ClockPeriod &period, const Step &step)
{
    resetSheets(t, period, Scope::All, step);
}

void resetRegisterWeeks(ClockTables &t, const Step &step)
{
    inOneTransaction(t, [&] {
        eachSheet(t, Scope::All, step, [&] {
            t.sheets.Edit();
            clearHours(t.sheets);
            t.sheets.Post();
        });
    });
}

int trimPunches(ClockTables &t, const ClockPeriod &period, const Step &step)
{
    requirePeriod(period);
    std::vector<store::Bookmark> doomed;
    store::ControlsOff quiet(t.punches);
    for (t.punches.First(); !t.punches.Eof(); t.punches.Next()) {
        if (step)
            step();
        const QDate date = field(t.punches, "Datum").AsDate();
        if (date < period.first || date > period.last)
            doomed.push_back(t.punches.GetBookmark());
    }
    inOneTransaction(t, [&] { deleteRows(t.punches, doomed); });
    t.punches.First();
    return int(doomed.size());
}

void resetAllClockData(ClockTables &t)
{
    inOneTransaction(t, [&] {
        for (Table *table : {&t.punches, &t.reg, &t.detail}) {
            store::OpenFor open(*table);
            table->database().exec(QStringLiteral("DELETE FROM %1").arg(table->qualifiedName()));
        }
    });
    for (Table *table : {&t.punches, &t.reg, &t.detail})
        if (table->Active())
            table->Refresh();
}

void clearAttendance(ClockTables &t, const QDate &from, const QDate &to)
{
    inOneTransaction(t, [&] {
        eachSheet(t, Scope::All, {}, [&] {
            for (t.reg.First(); !t.reg.Eof(); t.reg.Next()) {
                const QDate date = field(t.reg, "Date").AsDate();
                if (date < from || date > to)
                    continue;
                t.reg.Edit();
                writeSlots(t.reg, DaySlots{});
                t.reg.Post();
            }
        });
    });
}

// ---------------------------------------------------------------- punches

int removePunchDoubles(ClockTables &t, double minutes, const Step &step)
{
    PunchRows rows = punchesInOrder(t.punches);
    std::vector<PunchKey> keys;
    keys.reserve(rows.punches.size());
    for (Punch &punch : rows.punches) {
        keys.push_back({std::move(punch.clock), wallMoment(punch.date, wholeSecond(punch.time))});
        if (step)
            step();
    }
    std::vector<store::Bookmark> doomed;
    for (int i : doubleClockings(keys, minutes))
        doomed.push_back(rows.ids[size_t(i)]);
    inOneTransaction(t, [&] { deleteRows(t.punches, doomed); });
    t.punches.First();
    return int(doomed.size());
}

void removeRegisterDoubles(ClockTables &t)
{
    inOneTransaction(t, [&] {
        eachSheet(t, Scope::All, {}, [&] {
            for (t.reg.First(); !t.reg.Eof(); t.reg.Next()) {
                DaySlots day = readSlots(t.reg);
                const DaySlots stored = day;
                clearRepeatedTimes(day);
                if (day == stored)
                    continue;
                t.reg.Edit();
                writeSlots(t.reg, day);
                t.reg.Post();
            }
        });
    });
}

void setStatusesBySlots(ClockTables &t, const TimeSlots &windows, const Step &step)
{
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        for (t.punches.First(); !t.punches.Eof(); t.punches.Next()) {
            if (step)
                step();
            store::Field &status = field(t.punches, "Status");
            const QString now = statusBySlots(windows, field(t.punches, "Tyd").AsTime(), status.AsString());
            if (now == status.AsString())
                continue;
            t.punches.Edit();
            field(t.punches, "Status").SetAsString(now);
            t.punches.Post();
        }
    });
    t.punches.First();
}

namespace {

QString nameFilter(const QString &name)
{
    return QStringLiteral("(Naam = ") + store::QuotedFilterText(name) + QLatin1Char(')');
}

// Swaps IN and OUT from the current punch to the end of the cursor.
void swapFromHere(Table &punches)
{
    for (; !punches.Eof(); punches.Next()) {
        const QString swapped = swappedStatus(field(punches, "Status").AsString());
        if (swapped == field(punches, "Status").AsString())
            continue;
        punches.Edit();
        field(punches, "Status").SetAsString(swapped);
        punches.Post();
    }
}

}  // namespace

void enterStatusesChronologically(ClockTables &t)
{
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        eachSheet(t, Scope::All, {}, [&] {
            store::KeepFilter byName(t.punches, nameFilter(field(t.sheets, "Naam").AsString()));
            bool in = true;
            for (t.punches.First(); !t.punches.Eof(); t.punches.Next(), in = !in) {
                t.punches.Edit();
                field(t.punches, "Status").SetAsString(in ? QStringLiteral("IN") : QStringLiteral("OUT"));
                t.punches.Post();
            }
        });
    });
    t.punches.SetFiltered(false);
    t.punches.SetFilter(QString());
    t.punches.First();
}

void changeCurrentStatus(ClockTables &t)
{
    if (t.punches.IsEmpty())
        return;
    const QString swapped = swappedStatus(field(t.punches, "Status").AsString());
    t.punches.Edit();
    field(t.punches, "Status").SetAsString(swapped);
    t.punches.Post();
}

void changeFollowingStatuses(ClockTables &t)
{
    if (t.punches.IsEmpty())
        return;
    const store::Bookmark here = t.punches.GetBookmark();
    const QString name = field(t.punches, "Naam").AsString();
    {
        store::ControlsOff quiet(t.punches);
        store::KeepFilter byName(t.punches, nameFilter(name));
        inOneTransaction(t, [&] {
            t.punches.GotoBookmark(here);
            swapFromHere(t.punches);
        });
    }
    t.punches.SetFiltered(false);
    t.punches.SetFilter(QString());
    t.punches.GotoBookmark(here);
}

void allocateClockNumbers(ClockTables &t, const Step &step)
{
    inOneTransaction(t, [&] {
        eachSheet(t, Scope::All, step, [&] {
            t.sheets.Edit();
            field(t.sheets, "Magneetnr").SetAsString(field(t.sheets, "Nommer").AsString());
            t.sheets.Post();
        });
    });
}

void fillNames(ClockTables &t)
{
    // The first pay sheet in the table's order for each number: by Magneetnr
    // before Alfanommer within one pay sheet.
    QHash<QString, QString> names;
    std::vector<std::pair<QString, QString>> order;
    eachSheet(t, Scope::All, {}, [&] {
        order.emplace_back(field(t.sheets, "Magneetnr").AsString(), field(t.sheets, "Naam").AsString());
        order.emplace_back(field(t.sheets, "Alfanommer").AsString(), field(t.sheets, "Naam").AsString());
    });
    for (const auto &[number, name] : order)
        if (!names.contains(number))
            names.insert(number, name);
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        for (t.punches.First(); !t.punches.Eof(); t.punches.Next()) {
            const auto it = names.constFind(field(t.punches, "Magneetnr").AsString());
            if (it == names.constEnd())
                continue;
            t.punches.Edit();
            field(t.punches, "Naam").SetAsString(*it);
            t.punches.Post();
        }
    });
    t.punches.First();
}

void appendPunches(ClockTables &t, const std::vector<PunchRow> &punches, const Step &inTransaction)
{
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        for (const PunchRow &p : punches) {
            t.punches.Append();
            field(t.punches, "Datum").SetValue(p.date);
            field(t.punches, "Tyd").SetValue(p.time);
            field(t.punches, "Magneetnr").SetAsString(p.clockNumber);
            if (!p.name.isEmpty())
                field(t.punches, "Naam").SetAsString(p.name);
            if (!p.status.isEmpty())
                field(t.punches, "Status").SetAsString(p.status);
            if (p.latitude)
                field(t.punches, "Lat").SetAsFloat(*p.latitude);
            if (p.longitude)
                field(t.punches, "Lon").SetAsFloat(*p.longitude);
            if (p.distance)
                field(t.punches, "Distance").SetAsFloat(*p.distance);
            t.punches.Post();
        }
        if (inTransaction)
            inTransaction();
    });
    t.punches.First();
}

// ---------------------------------------------------------------- Reset and Process

namespace {

using TimeRegister = EmployeeRegister<QTime>;

// Clears what an earlier run filed from `from` on: the slots of those days
// and the closing time it carried into the day before.
void unfileFrom(TimeRegister &r, const QDate &from)
{
    for (size_t i = 0; i < r.days.size(); ++i) {
        if (r.dates[i] < from)
            continue;
        if (i > 0 && r.dates[i - 1] < from)
            for (Slot &out : r.days[i - 1].out)
                if (out == carryOverClosingTime())
                    out.reset();
        r.days[i] = DaySlots{};
    }
}

void fileInto(TimeRegister &r, size_t i, const Punch &punch)
{
    DaySlots &day = r.days[i];
    if (punch.status == QLatin1String("OUT") && !day.in[0] && i > 0 && closeOpenPair(r.days[i - 1]))
        day.in[0] = QTime(0, 0);
    if (punch.status == QLatin1String("IN"))
        fileIn(day, punch.time);
    else if (punch.status == QLatin1String("OUT"))
        fileOut(day, punch.time);
}

struct ProcessRun {
    ClockTables &t;
    const ProcessOptions &options;
    QDate from;
    const std::vector<Punch> &punches;
    const ClockIndex &byClock;
    DetailRows &detailRows;
    RegisterRows &reg;
    SheetFields &sheet;
    FilingReport &report;
};

void processSheet(ProcessRun &run)
{
    const ProcessOptions &options = run.options;
    const int number = run.sheet.number();
    TimeRegister r = run.reg.read<QTime>(number);
    const std::array<int, 4> counts = refileEmployeePunches(
        run.t.detail, number, run.from, r.dates, options.piecework, run.punches,
        punchesOf(run.byClock, run.sheet.clock(), run.sheet.secondClock()), run.detailRows, run.report,
        [&] { unfileFrom(r, run.from); }, [&](size_t row, const Punch &punch) { fileInto(r, row, punch); });
    noteLongShifts(run.report, number, run.sheet.name(), longShifts(r.dates, r.days), run.from);
    // The day's clocked hours go to the pay sheet before repeated times are
    // cleared, as the register's passes have it.
    std::vector<std::pair<store::Field *, double>> dayHours;
    for (size_t i = 0; i < r.days.size(); ++i) {
        if (store::Field *target = run.sheet.dayField(r.dagno[i]))
            dayHours.emplace_back(target, clockedHours(r.days[i]));
        clearRepeatedTimes(r.days[i]);
    }
    run.reg.writeChanged(r);
    run.t.sheets.Edit();
    for (const auto &[target, hours] : dayHours)
        target->SetAsFloat(hours);
    for (size_t i = 0; i < counts.size(); ++i)
        if (store::Field *quantity = run.sheet.piecework(i))
            quantity->SetAsFloat(counts[i]);
    run.t.sheets.Post();
}

}  // namespace

FilingReport processPunches(ClockTables &t, const ClockPeriod &period, const ProcessOptions &options, const Step &step)
{
    requirePeriod(period);
    const QDate from = std::max(options.from.isValid() ? options.from : period.first, period.first);
    const std::vector<Punch> punches = readPunches(t.punches, from, period);
    const ClockIndex byClock = indexByClock(punches);
    FilingReport report;
    report.from = from;
    report.last = period.last;
    report.inPeriod = int(punches.size());
    store::ControlsOff quietDetail(t.detail), quietRegister(t.reg);
    inOneTransaction(t, [&] {
        DetailRows detailRows(t.detail);
        RegisterRows reg(t.reg);
        SheetFields sheet(t.sheets, options.piecework, dayField);
        ProcessRun run{t, options, from, punches, byClock, detailRows, reg, sheet, report};
        // The register and the clock detail are read and written by row;
        // their cursors fetch the rows once, at the end.
        eachSheet(
            t, Scope::All, step, [&] { processSheet(run); }, false);
        detailRows.finish();
        t.reg.Refresh();
    });
    return report;
}

// ---------------------------------------------------------------- hours

namespace {

// A register row as stored, read for the day hours and the pay-sheet
// summary without the cursor: one query per pay sheet, in the register's
// order.
struct StoredDay {
    qint64 row = 0;
    QDate date;
    QString dagno;
    RegisterDay figures;
    bool holiday = false;
    double ure = 0;  // the clocked hours, as the register's calculated field has them
};

// Milliseconds of a stored slot: a time of day ("HH:mm:ss.zzz") from
// midnight, a full date and time ("yyyy-MM-ddTHH:mm:ss.zzz", the second
// clock form's register) from the start of the calendar; -1 for none.
qint64 storedMsecs(const QString &text)
{
    const auto digits = [&](int at, int count) {
        int v = 0;
        for (int i = at; i < at + count && i < text.size(); ++i)
            v = v * 10 + text.at(i).digitValue();
        return v;
    };
    qint64 days = 0;
    int at = 0;
    if (text.size() >= 19 && text.at(10) == QLatin1Char('T')) {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        if (!date.isValid())
            return -1;
        days = date.toJulianDay();
        at = 11;
    }
    if (text.size() < at + 8)
        return -1;
    const int ms = text.size() >= at + 12 ? digits(at + 9, 3) : 0;
    return days * 86400000 + ((digits(at, 2) * 60 + digits(at + 3, 2)) * 60 + digits(at + 6, 2)) * 1000 + ms;
}

std::vector<StoredDay> storedRegister(Table &reg, int number)
{
    QStringList pairs;
    for (int k = 0; k <= 9; ++k)
        pairs << QStringLiteral("\"In%1\", \"Out%1\"").arg(k);
    store::StatementLease query = reg.database().prepare(
        QStringLiteral("SELECT rowid, \"Date\", \"Dagno\", \"WHrs\", \"OT1\", \"OT2\", \"HHrs\", \"NHrs\", "
                       "\"Holiday\", %1 FROM %2 WHERE \"No\" = ? ORDER BY \"Date\", rowid")
            .arg(pairs.join(QStringLiteral(", ")), reg.qualifiedName()));
    query.bind(1, number);
    std::vector<StoredDay> days;
    while (query.step()) {
        StoredDay day;
        day.row = query.columnInt(0);
        day.date = QDate::fromString(query.columnText(1), Qt::ISODate);
        day.dagno = query.columnText(2);
        day.figures = {query.columnDouble(3), query.columnDouble(4), query.columnDouble(5), query.columnDouble(6),
                       query.columnDouble(7)};
        day.holiday = query.columnInt(8) != 0;
        long double hours = 0;
        for (int k = 0; k <= 9; ++k) {
            if (query.columnIsNull(9 + 2 * k) || query.columnIsNull(10 + 2 * k))
                continue;
            const qint64 in = storedMsecs(query.columnText(9 + 2 * k)), out = storedMsecs(query.columnText(10 + 2 * k));
            if (in >= 0 && out >= 0)
                hours += static_cast<long double>(out - in) / 3600000;
        }
        day.ure = double(hours);
        days.push_back(std::move(day));
    }
    return days;
}

// The four figures of the register rows given, written by row id in one
// prepared statement.
void writeDayFigures(Table &reg, const std::vector<std::pair<qint64, DayFigures>> &rows)
{
    if (rows.empty())
        return;
    store::StatementLease update = reg.database().prepare(
        QStringLiteral("UPDATE %1 SET \"WHrs\" = ?, \"OT1\" = ?, \"OT2\" = ?, \"HHrs\" = ? WHERE rowid = ?")
            .arg(reg.qualifiedName()));
    for (const auto &[row, day] : rows) {
        update.reset();
        update.bindAll({day.WHrs, day.OT1, day.OT2, day.HHrs, row});
        update.step();
    }
}

}  // namespace

void CalcRegisterDayHours(ClockTables &t, Scope scope, const DaySplitSettings &settings,
                          const std::optional<QDate> &from, const Step &step)
{
    inOneTransaction(t, [&] {
        eachSheet(
            t, scope, step,
            [&] {
                std::vector<std::pair<qint64, DayFigures>> rows;
                for (const StoredDay &day : storedRegister(t.reg, t.sheets.FieldByName(kNommer).AsInteger())) {
                    if (from && day.date < *from)
                        continue;
                    rows.emplace_back(day.row, splitDayHours(settings, day.ure, day.figures.NHrs, day.holiday));
                }
                writeDayFigures(t.reg, rows);
            },
            false);
        t.reg.Refresh();
    });
}

void SummarizeRegisterToPaySheets(ClockTables &t, Scope scope, int holidaySlot, const Step &step)
{
    const bool separate = holidaySlot >= 3 && holidaySlot <= 10;
    inOneTransaction(t, [&] {
        eachSheet(
            t, scope, step,
            [&] {
                SheetSums sums;
                QList<std::pair<QString, double>> dayTotals;
                for (const StoredDay &day : storedRegister(t.reg, t.sheets.FieldByName(kNommer).AsInteger())) {
                    const QString target = dayField(day.dagno);
                    if (!target.isEmpty())
                        dayTotals.append({target, day.figures.total()});
                    sums.add(day.figures, separate);
                }
                t.sheets.Edit();
                for (const auto &[name, total] : dayTotals)
                    t.sheets.FieldByName(name).SetAsFloat(total);
                field(t.sheets, "Hoev1").SetAsFloat(sums.hoev1());
                field(t.sheets, "Hoev2").SetAsFloat(sums.hoev2());
                field(t.sheets, "Hoev3").SetAsFloat(sums.hoev3());
                if (separate)
                    t.sheets.FieldByName(slotName("Hoev", holidaySlot)).SetAsFloat(sums.holidaySlot());
                field(t.sheets, "UreGewerk").SetAsFloat(sums.ureGewerk());
                t.sheets.Post();
            },
            false);
    });
}

void ApplyFullHoursBeforeOvertime(ClockTables &t, double fullHours, FullHoursPasses passes)
{
    const auto pass = [&](const std::function<bool(SlotHours)> &takes) {
        eachSheet(t, Scope::All, {}, [&] {
            const SlotHours hours{field(t.sheets, "Hoev1").AsFloat(), field(t.sheets, "Hoev2").AsFloat()};
            if (!takes(hours))
                return;
            const SlotHours split = fullHoursSplit(hours, fullHours);
            t.sheets.Edit();
            field(t.sheets, "Hoev1").SetAsFloat(split.normal);
            field(t.sheets, "Hoev2").SetAsFloat(split.overtime);
            t.sheets.Post();
        });
    };
    inOneTransaction(t, [&] {
        if (passes != FullHoursPasses::Second)
            pass([&](SlotHours h) { return firstPassTakes(h, fullHours); });
        if (passes != FullHoursPasses::First)
            pass(secondPassTakes);
    });
}

// ---------------------------------------------------------------- weekly print

WeeklyHeading fillWeeklyHours(ClockTables &t, const QDate &periodStart, int week)
{
    WeeklyHeading heading;
    int start = 0;
    for (const DayRow &row : readDayTable(t.days)) {
        if (row.date != periodStart)
            continue;
        start = std::max(0, weekdayOfCode(row.day));
        for (int k = 0; k < 7; ++k)
            heading.days << dayHeading(start + k);
        const QDate first = periodStart.addDays(7 * (week - 1));
        heading.first = rtl::DateToStr(first);
        heading.last = rtl::DateToStr(first.addDays(6));
        break;
    }
    static const std::array<const char *, 7> columns{"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    inOneTransaction(t, [&] {
        store::OpenFor open(t.weekly);
        t.weekly.EmptyTable();
        eachSheet(t, Scope::All, {}, [&] {
            t.weekly.Append();
            field(t.weekly, "No").SetValue(field(t.sheets, "Nommer").Value());
            field(t.weekly, "Naam").SetAsString(field(t.sheets, "Naam").AsString());
            field(t.weekly, "Magneetnr").SetAsString(field(t.sheets, "Magneetnr").AsString());
            for (int k = 0; k < 7; ++k) {
                const WeekDay day = printedDay(week, start, k);
                const QString name = QString::number(day.week) + weekdayLetters(day.weekday);
                field(t.weekly, columns[size_t(k)]).SetAsFloat(t.sheets.FieldByName(name).AsFloat());
            }
            field(t.weekly, "NUre").SetAsFloat(field(t.sheets, "Hoev1").AsFloat());
            field(t.weekly, "Otr1").SetAsFloat(field(t.sheets, "Hoev2").AsFloat());
            field(t.weekly, "Otr2").SetAsFloat(field(t.sheets, "Hoev3").AsFloat());
            t.weekly.Post();
        });
    });
    return heading;
}

}  // namespace kv::attendance
