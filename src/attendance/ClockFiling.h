#pragma once
// What the two clock forms' commands share on the tables, inside this
// library: one transaction per command, the walk over the pay sheets with
// their register and clock detail following, the punches read in the punch
// grid's order and found by clock number, the clock-detail rows appended in
// one pass, the piecework counts, the pay-sheet fields looked up once and
// an employee's register rows read and written by prepared statements.

#include "attendance/ClockRegister.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace kv::attendance::filing {

// Cancels an edit or insert left by an error, so that the rollback finds
// no cursor in the middle of a change.
void cancelPending(std::initializer_list<store::DataSet *> sets);

// Runs `work` in one transaction of the payroll's connection (which holds
// the shared punches too).
template <typename Work>
void inOneTransaction(ClockTables &t, Work &&work)
{
    for (store::Table *table : {&t.sheets, &t.reg, &t.detail, &t.punches, &t.days, &t.weekly})
        if (table->Active())
            table->CheckBrowseMode();
    // The calculated fields follow each read and post, not each assignment.
    store::NoCalcOnEdit quiet({&t.sheets, &t.reg, &t.detail, &t.punches, &t.days, &t.weekly});
    store::Transaction transaction(t.sheets.database());
    try {
        work();
    } catch (...) {
        cancelPending({&t.sheets, &t.reg, &t.detail, &t.punches, &t.days, &t.weekly});
        throw;
    }
    transaction.commit();
}

// Calls `visit` on each pay sheet in scope with its register and clock
// detail following it.
template <typename Visit>
void eachSheet(ClockTables &t, Scope scope, const Step &step, Visit &&visit, bool withDetails = true)
{
    const auto follow = [&] {
        if (!withDetails)
            return;
        t.reg.FollowMaster();
        t.detail.FollowMaster();
    };
    if (scope == Scope::Current) {
        if (!t.sheets.IsEmpty()) {
            follow();
            visit();
        }
        return;
    }
    store::ControlsOff quiet(t.sheets);
    for (t.sheets.First(); !t.sheets.Eof(); t.sheets.Next()) {
        follow();
        visit();
        if (step)
            step();
    }
    t.sheets.First();
    t.reg.FollowMaster();
    t.detail.FollowMaster();
}

// Deletes the rows of employee `number` (from `from` on when given) from a
// detail table of the pay sheet by one prepared statement, without fetching
// the cursor's rows: a walk over the pay sheets fetches them once at its
// end. (The cursor's own Delete per row would make the next append find the
// highest row number afresh by a scan of the whole table, for every pay
// sheet.)
void removeEmployeeRows(store::Table &table, int number, const QDate &from = QDate());

struct Punch {
    QDate date;
    QTime time;
    QString clock;
    QString status;
};

// The punch codes counted into Hoev5 to Hoev8.
extern const std::array<const char *, 4> kPieceworkStatus;

// The punches the punch cursor shows, in its order, with their row ids.
struct PunchRows {
    std::vector<store::Bookmark> ids;
    std::vector<Punch> punches;
};
// Read by one query when the cursor shows the whole table in date and time
// order, as the clock forms keep it (a stored date or time that is not the
// engine's text is read as the cursor reads it); through the cursor when it
// is filtered or ordered otherwise. Either way the cursor ends on its last
// punch, as a walk through it does.
PunchRows punchesInOrder(store::Table &punches);

// The punches dated from `from` and inside the period, in the cursor's order.
std::vector<Punch> readPunches(store::Table &punches, const QDate &from, const ClockPeriod &period);

// A stored date and a stored time of day (not null) as a cursor reads
// them; the text the engine writes ("yyyy-MM-dd", "HH:mm:ss.zzz") without
// Qt's parser.
QDate storedDate(const QString &text);
QTime storedTime(const QString &text);

// The positions of the punches by clock number.
using ClockIndex = QHash<QString, std::vector<int>>;
ClockIndex indexByClock(const std::vector<Punch> &punches);
// The positions of the punches of a pay sheet, in the punch table's order.
std::vector<int> punchesOf(const ClockIndex &byClock, const QString &first, const QString &second);

// The clock-detail rows of a run, appended past the cursor, which fetches
// its rows once at the end.
class DetailRows {
public:
    explicit DetailRows(store::Table &detail);
    void append(int number, const Punch &punch);
    void finish() { m_writer.finish(); }

private:
    store::TableWriter m_writer;
    int m_no, m_datum, m_tyd, m_clockno, m_status;
};

// The clock-detail rows of employee `number` with the status, as the
// detail's filter "Status = '...'" counts them.
int countStatus(store::Table &detail, int number, const char *status);

// A slot of the second clock form's register: its full date and time as the
// register stores it ("yyyy-MM-ddTHH:mm:ss.zzz") and as it is read back.
// The date and time are held in a value of no time zone (UTC), so that
// building and comparing moments asks nothing of the system's zone.
QDateTime wallMoment(const QDate &date, const QTime &time);
QString momentText(const QDateTime &moment);
QDateTime storedMoment(const QString &text);
// A slot of the clock form's register: its time of day as stored ("HH:mm:ss.zzz").
QString timeText(const QTime &time);

// The pay sheet's fields that a run over the pay sheets reads and writes,
// looked up once.
class SheetFields {
public:
    // `dayFieldName` names the day field of a register row's day code (none
    // for a code without one); `piecework` the counts asked for.
    SheetFields(store::Table &sheets, const std::array<bool, 4> &piecework,
                std::function<QString(const QString &)> dayFieldName);
    int number() const { return m_nommer.AsInteger(); }
    QString clock() const { return m_clock.AsString(); }
    QString secondClock() const { return m_second.AsString(); }
    QString name() const { return m_naam.AsString(); }
    store::Field *dayField(const QString &dagno);
    // Hoev5 to Hoev8 where the piecework count is asked for.
    store::Field *piecework(size_t i) const { return m_piecework[i]; }

private:
    store::Table &m_sheets;
    std::function<QString(const QString &)> m_dayFieldName;
    const store::Field &m_nommer, &m_clock, &m_second, &m_naam;
    std::array<store::Field *, 4> m_piecework{};
    QHash<QString, store::Field *> m_days;
};

// ---- a register's rows without its cursor ---------------------------------------

// The names of a register's slot fields, In0 ... In9 and Out0 ... Out9.
struct SlotNames {
    std::array<QString, 10> in, out;
};
const SlotNames &slotNames();

// An employee's register rows in the register cursor's order, the slots as
// stored beside the slots the filing works on.
template <typename Time>
struct EmployeeRegister {
    std::vector<qint64> ids;
    std::vector<QDate> dates;
    std::vector<QString> dagno;
    std::vector<Pairs<Time>> days, stored;
};

// The statements of a run over a register, prepared once: an employee's
// rows read, and the slots that changed written by row id, each set of
// changed slots by an update of its own, as a post of the cursor writes
// only the fields that changed.
class RegisterRows {
public:
    explicit RegisterRows(store::Table &reg);

    template <typename Time>
    EmployeeRegister<Time> read(int number)
    {
        EmployeeRegister<Time> r;
        std::vector<bool> undated;
        store::Statement &st = select(number);
        while (st.step()) {
            r.ids.push_back(st.columnInt(0));
            undated.push_back(st.columnIsNull(1));
            r.dates.push_back(undated.back() ? QDate() : storedDate(st.columnText(1)));
            r.dagno.push_back(st.columnText(2));
            if (r.dagno.back().isEmpty())
                r.dagno.back() = QString();
            Pairs<Time> &day = r.days.emplace_back();
            for (size_t k = 0; k < 20; ++k)
                if (!st.columnIsNull(3 + int(k)))
                    readSlot(st.columnText(3 + int(k)), slot(day, k));
        }
        st.reset();
        const std::vector<size_t> order = cursorOrder(undated, r.dates, r.ids);
        if (!order.empty()) {
            EmployeeRegister<Time> sorted;
            for (size_t i : order) {
                sorted.ids.push_back(r.ids[i]);
                sorted.dates.push_back(r.dates[i]);
                sorted.dagno.push_back(r.dagno[i]);
                sorted.days.push_back(r.days[i]);
            }
            r = std::move(sorted);
        }
        r.stored = r.days;
        return r;
    }

    template <typename Time>
    void writeChanged(const EmployeeRegister<Time> &r)
    {
        for (size_t i = 0; i < r.days.size(); ++i) {
            if (r.days[i] == r.stored[i])
                continue;
            quint32 mask = 0;
            for (size_t k = 0; k < 20; ++k)
                if (slot(r.days[i], k) != slot(r.stored[i], k))
                    mask |= 1u << k;
            store::Statement &st = update(mask);
            int param = 0;
            for (size_t k = 0; k < 20; ++k)
                if (mask & (1u << k)) {
                    const std::optional<Time> &now = slot(r.days[i], k);
                    st.bind(++param, now ? QVariant(slotText(*now)) : QVariant());
                }
            st.bind(++param, r.ids[i]);
            st.step();
            st.reset();
        }
    }

private:
    // Slot k: In0, Out0, In1 ... Out9, as the columns are read.
    template <typename Time>
    static std::optional<Time> &slot(Pairs<Time> &day, size_t k)
    {
        return k % 2 == 0 ? day.in[k / 2] : day.out[k / 2];
    }
    template <typename Time>
    static const std::optional<Time> &slot(const Pairs<Time> &day, size_t k)
    {
        return k % 2 == 0 ? day.in[k / 2] : day.out[k / 2];
    }
    static void readSlot(const QString &text, std::optional<QTime> &slot) { slot = storedTime(text); }
    static void readSlot(const QString &text, std::optional<QDateTime> &slot) { slot = storedMoment(text); }
    static QString slotText(const QTime &time) { return timeText(time); }
    static QString slotText(const QDateTime &moment) { return momentText(moment); }
    // The rows' positions in the cursor's order (by the value of Date, an
    // empty one first, then by row id) when SQL's order of the text differs
    // from it, as for a date stored in another shape; else none.
    static std::vector<size_t> cursorOrder(const std::vector<bool> &undated, const std::vector<QDate> &dates,
                                           const std::vector<qint64> &ids);
    store::Statement &select(int number);
    store::Statement &update(quint32 mask);

    store::Table &m_reg;
    std::shared_ptr<store::Statement> m_select;
    QHash<quint32, std::shared_ptr<store::Statement>> m_updates;
};

// Files an employee's punches from `from` on afresh, so that a second run
// files each punch once, as the first did: `unfile()` first clears what an
// earlier run filed into the register from that date, and the employee's
// clock detail from that date goes. Then each punch of a date with a
// register row is appended to the clock detail and filed into that row by
// `file(row, punch)`; a punch of a date without a row leaves no trace.
// Returns the piecework counts asked for (the clock detail left from before
// `from` and the punches filed now) and adds to `report` what was filed.
template <typename Unfile, typename File>
std::array<int, 4> refileEmployeePunches(store::Table &detail, int number, const QDate &from,
                                         const std::vector<QDate> &dates, const std::array<bool, 4> &piecework,
                                         const std::vector<Punch> &punches, const std::vector<int> &mine,
                                         DetailRows &detailRows, FilingReport &report, Unfile &&unfile, File &&file)
{
    unfile();
    removeEmployeeRows(detail, number, from);
    std::array<int, 4> counts{};
    for (size_t i = 0; i < counts.size(); ++i)
        if (piecework[i])
            counts[i] = countStatus(detail, number, kPieceworkStatus[i]);
    // The first row of a date takes its punches.
    QHash<QDate, size_t> rowOfDate;
    rowOfDate.reserve(qsizetype(dates.size()));
    for (size_t i = dates.size(); i-- > 0;)
        rowOfDate.insert(dates[i], i);
    std::vector<bool> dayFiled(dates.size(), false);
    int filed = 0, days = 0;
    for (int p : mine) {
        const Punch &punch = punches[size_t(p)];
        const bool inOrOut = punch.status == QLatin1String("IN") || punch.status == QLatin1String("OUT");
        report.inOrOut += inOrOut ? 1 : 0;
        const auto row = rowOfDate.constFind(punch.date);
        if (row == rowOfDate.constEnd())
            continue;
        detailRows.append(number, punch);
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += piecework[i] && punch.status == QLatin1String(kPieceworkStatus[i]) ? 1 : 0;
        file(*row, punch);
        if (inOrOut) {
            ++filed;
            days += dayFiled[*row] ? 0 : 1;
            dayFiled[*row] = true;
        }
    }
    report.matched += int(mine.size());
    report.filed += filed;
    report.days += days;
    report.employees += filed > 0 ? 1 : 0;
    return counts;
}

// Adds to `report` the employee's shifts too long for a day's work that end
// on or after `from`: a run from a date shows only the shifts it filed.
void noteLongShifts(FilingReport &report, int number, const QString &name, const std::vector<LongShift> &shifts,
                    const QDate &from);

}  // namespace kv::attendance::filing
