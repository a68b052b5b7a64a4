#pragma once
// What the two clock forms' commands share on the tables, inside this
// library: one transaction per command, the walk over the pay sheets with
// their register and clock detail following, the punches of the period
// found by clock number, the clock-detail rows appended in one pass and
// the piecework counts.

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
#include <initializer_list>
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
// detail table of the pay sheet and fetches its cursor's rows again. One
// prepared statement: the cursor's own Delete per row would make the next
// append find the highest row number afresh by a scan of the whole table,
// for every pay sheet.
void deleteEmployeeRows(store::Table &table, int number, const QDate &from = QDate());
// The same without fetching the cursor's rows: for a walk over the pay
// sheets that fetches them once at its end.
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

}  // namespace kv::attendance::filing
