#include "attendance/Register5000B.h"

#include "attendance/ClockFiling.h"
#include "data/Unitdata.h"
#include "platform/store/DataSource.h"
#include "platform/store/Database.h"
#include "platform/store/Filter.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace kv::attendance {

using namespace filing;
using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");

QString slotName(const char *base, int k)
{
    return QString::fromLatin1(base) + QString::number(k);
}

MomentSlots readMoments(store::DataSet &reg)
{
    MomentSlots day;
    for (int k = 0; k < 10; ++k) {
        const store::Field &in = reg.FieldByName(slotName("In", k));
        const store::Field &out = reg.FieldByName(slotName("Out", k));
        if (!in.IsNull())
            day.in[size_t(k)] = in.AsDateTime();
        if (!out.IsNull())
            day.out[size_t(k)] = out.AsDateTime();
    }
    return day;
}

// An employee's register as the filing works on it: the rows in the
// register's order, their slots beside them as stored.
struct EmployeeRegister {
    std::vector<qint64> ids;
    std::vector<QDate> dates;
    std::vector<QString> dagno;
    std::vector<MomentSlots> days, stored;
};

// The register's rows of one employee read, and the slots that changed
// written, by statements prepared once for the run. What the register
// cursor would post, column for column: a slot is written only when its
// moment changed.
class MomentRegister {
public:
    explicit MomentRegister(Table &reg) : m_reg(reg)
    {
        QStringList pairs;
        for (int k = 0; k < 10; ++k)
            pairs << QStringLiteral("\"In%1\", \"Out%1\"").arg(k);
        m_read = reg.database().prepareShared(
            QStringLiteral("SELECT rowid, \"Date\", \"Dagno\", %1 FROM %2 WHERE \"No\" = ? ORDER BY \"Date\", rowid")
                .arg(pairs.join(QStringLiteral(", ")), reg.qualifiedName()));
    }

    EmployeeRegister read(int number)
    {
        EmployeeRegister r;
        store::Statement &st = *m_read;
        st.reset();
        st.bind(1, number);
        std::vector<bool> undated;
        while (st.step()) {
            r.ids.push_back(st.columnInt(0));
            r.dates.push_back(st.columnIsNull(1) ? QDate() : storedDate(st.columnText(1)));
            undated.push_back(st.columnIsNull(1));
            const QString dagno = st.columnText(2);
            r.dagno.push_back(dagno.isEmpty() ? QString() : dagno);
            MomentSlots &day = r.days.emplace_back();
            for (size_t k = 0; k < 10; ++k) {
                const int in = 3 + 2 * int(k), out = in + 1;
                if (!st.columnIsNull(in))
                    day.in[k] = storedMoment(st.columnText(in));
                if (!st.columnIsNull(out))
                    day.out[k] = storedMoment(st.columnText(out));
            }
        }
        st.reset();
        inCursorOrder(r, undated);
        r.stored = r.days;
        return r;
    }

    void writeChanged(const EmployeeRegister &r)
    {
        for (size_t i = 0; i < r.days.size(); ++i) {
            if (r.days[i] == r.stored[i])
                continue;
            std::vector<const std::optional<QDateTime> *> changed;
            quint32 mask = 0;
            for (size_t k = 0; k < 20; ++k) {
                const std::optional<QDateTime> &now = slot(r.days[i], k), &was = slot(r.stored[i], k);
                if (now == was)
                    continue;
                mask |= 1u << k;
                changed.push_back(&now);
            }
            store::Statement &st = update(mask);
            st.reset();
            int param = 0;
            for (const std::optional<QDateTime> *moment : changed)
                st.bind(++param, *moment ? QVariant(momentText(**moment)) : QVariant());
            st.bind(++param, r.ids[i]);
            st.step();
            st.reset();
        }
    }

private:
    // Slot k: In0, Out0, In1 ... Out9.
    static const std::optional<QDateTime> &slot(const MomentSlots &day, size_t k)
    {
        return k % 2 == 0 ? day.in[k / 2] : day.out[k / 2];
    }

    // The cursor orders the rows by the value of Date (an empty one first)
    // and then by row id; SQL by its text. They differ only for a date
    // stored in another shape.
    static void inCursorOrder(EmployeeRegister &r, const std::vector<bool> &undated)
    {
        const auto before = [&](size_t a, size_t b) {
            if (undated[a] != undated[b])
                return bool(undated[a]);
            if (r.dates[a] != r.dates[b])
                return r.dates[a] < r.dates[b];
            return r.ids[a] < r.ids[b];
        };
        std::vector<size_t> order(r.ids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (std::is_sorted(order.begin(), order.end(), before))
            return;
        std::sort(order.begin(), order.end(), before);
        EmployeeRegister sorted;
        for (size_t i : order) {
            sorted.ids.push_back(r.ids[i]);
            sorted.dates.push_back(r.dates[i]);
            sorted.dagno.push_back(r.dagno[i]);
            sorted.days.push_back(r.days[i]);
        }
        r = std::move(sorted);
    }

    store::Statement &update(quint32 mask)
    {
        std::shared_ptr<store::Statement> &st = m_updates[mask];
        if (!st) {
            QStringList sets;
            for (int k = 0; k < 20; ++k)
                if (mask & (1u << k))
                    sets << QStringLiteral("\"%1%2\" = ?")
                                .arg(k % 2 == 0 ? QStringLiteral("In") : QStringLiteral("Out"))
                                .arg(k / 2);
            st = m_reg.database().prepareShared(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                    .arg(m_reg.qualifiedName(), sets.join(QStringLiteral(", "))));
        }
        return *st;
    }

    Table &m_reg;
    std::shared_ptr<store::Statement> m_read;
    QHash<quint32, std::shared_ptr<store::Statement>> m_updates;
};

// Clears what an earlier run filed from `from` on: the slots of those days
// and the OUTs of those days that closed a pair of an earlier day.
void unfileFrom(EmployeeRegister &r, const QDate &from)
{
    for (size_t i = 0; i < r.days.size(); ++i) {
        if (r.dates[i] >= from) {
            r.days[i] = MomentSlots{};
            continue;
        }
        for (std::optional<QDateTime> &out : r.days[i].out)
            if (out && out->date() >= from)
                out.reset();
    }
}

// The pay sheet's fields that a run reads and writes, looked up once.
class SheetFields {
public:
    SheetFields(Table &sheets, const MomentFiling &filing)
        : m_sheets(sheets), m_foldWeekSix(filing.foldWeekSix), m_nommer(sheets.FieldByName(kNommer)),
          m_clock(sheets.FieldByName(QStringLiteral("Magneetnr"))),
          m_second(sheets.FieldByName(QStringLiteral("Alfanommer")))
    {
        for (size_t i = 0; i < m_piecework.size(); ++i)
            if (filing.piecework[i])
                m_piecework[i] = &sheets.FieldByName(slotName("Hoev", int(i) + 5));
    }
    int number() const { return m_nommer.AsInteger(); }
    QString clock() const { return m_clock.AsString(); }
    QString secondClock() const { return m_second.AsString(); }
    // The day field of a register row's day code; none for a code without one.
    store::Field *dayField(const QString &dagno)
    {
        const auto known = m_days.constFind(dagno);
        if (known != m_days.constEnd())
            return *known;
        const QString name = registerDayField(dagno, m_foldWeekSix);
        store::Field *field = name.isEmpty() ? nullptr : &m_sheets.FieldByName(name);
        m_days.insert(dagno, field);
        return field;
    }
    // Hoev5 to Hoev8 where the piecework count is asked for.
    store::Field *piecework(size_t i) const { return m_piecework[i]; }

private:
    Table &m_sheets;
    bool m_foldWeekSix;
    const store::Field &m_nommer, &m_clock, &m_second;
    std::array<store::Field *, 4> m_piecework{};
    QHash<QString, store::Field *> m_days;
};

struct FilingRun {
    ClockTables &t;
    const MomentFiling &filing;
    const std::vector<Punch> &punches;
    const ClockIndex &byClock;
    DetailRows &detailRows;
    MomentRegister &reg;
    SheetFields &sheet;
};

void fileSheet(FilingRun &run)
{
    const MomentFiling &filing = run.filing;
    const int number = run.sheet.number();
    EmployeeRegister r = run.reg.read(number);
    if (filing.refile) {
        unfileFrom(r, filing.from);
        removeEmployeeRows(run.t.detail, number, filing.from);
    }
    // The piecework counts: the rows filed before, and those filed now.
    std::array<int, 4> counts{};
    for (size_t i = 0; i < counts.size(); ++i)
        if (filing.piecework[i])
            counts[i] = countStatus(run.t.detail, number, kPieceworkStatus[i]);
    QHash<QDate, size_t> rowOfDate;
    rowOfDate.reserve(qsizetype(r.dates.size()));
    for (size_t i = r.dates.size(); i-- > 0;)
        rowOfDate.insert(r.dates[i], i);
    for (int p : punchesOf(run.byClock, run.sheet.clock(), run.sheet.secondClock())) {
        const Punch &punch = run.punches[size_t(p)];
        const auto row = rowOfDate.constFind(punch.date);
        if (row == rowOfDate.constEnd())
            continue;
        run.detailRows.append(number, punch);
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += filing.piecework[i] && punch.status == QLatin1String(kPieceworkStatus[i]) ? 1 : 0;
        fileMoment(r.days, *row, punch.status, wallMoment(punch.date, punch.time));
    }
    run.reg.writeChanged(r);
    run.t.sheets.Edit();
    for (size_t i = 0; i < r.days.size(); ++i)
        if (store::Field *target = run.sheet.dayField(r.dagno[i]))
            target->SetAsFloat(clockedHours(r.days[i]));
    for (size_t i = 0; i < counts.size(); ++i)
        if (store::Field *quantity = run.sheet.piecework(i))
            quantity->SetAsFloat(counts[i]);
    run.t.sheets.Post();
}

}  // namespace

// ---------------------------------------------------------------- rules

bool fileMoment(std::vector<MomentSlots> &days, size_t i, const QString &status, const QDateTime &at)
{
    MomentSlots &day = days[i];
    if (status == QLatin1String("IN"))
        return fileIn(day, at);
    if (status != QLatin1String("OUT"))
        return false;
    if (!day.in[0] && i > 0) {
        MomentSlots &before = days[i - 1];
        for (size_t k = 0; k < before.in.size(); ++k)
            if (before.in[k] && !before.out[k]) {
                before.out[k] = at;
                return true;
            }
    }
    return fileOut(day, at);
}

QDate selectionStart(const QDate &firstPunch, const QDate &from, const ClockPeriod &period)
{
    if (firstPunch.isValid() && firstPunch < period.first && from.isValid())
        return std::max(from, period.first);
    return period.first;
}

QString registerDayField(const QString &dagno, bool foldWeekSix)
{
    if (!foldWeekSix && dagno.startsWith(QLatin1Char('6')))
        return QString();
    return dayField(dagno);
}

QString clockRangeFilter(const QString &from, const QString &to)
{
    return QStringLiteral("(Magneetnr >= ") + store::QuotedFilterText(from) + QStringLiteral(") and (Magneetnr <= ")
           + store::QuotedFilterText(to) + QLatin1Char(')');
}

// ---------------------------------------------------------------- the register

void register2CalcFields(store::DataSet &reg)
{
    reg.FieldByName(QStringLiteral("Ure")).SetAsFloat(clockedHours(readMoments(reg)));
}

std::unique_ptr<Table> openRegister2(const QString &payrollFolder, store::DataSource *sheets)
{
    auto reg = std::make_unique<Table>(QStringLiteral("Tableregister"));
    reg->SetDatabaseName(payrollFolder);
    reg->SetTableName(QStringLiteral("register2"));
    // A payroll made before this form was used has no register of it yet.
    if (!reg->Exists())
        reg->CreateTable();
    reg->SetIndexFieldNames(QStringLiteral("No;Date"));
    reg->SetMasterFields(kNommer);
    reg->SetMasterSource(sheets);
    reg->OnCalcFields = register2CalcFields;
    reg->Open();
    return reg;
}

ClockTables tablesWithRegister(data::TFormdata &fd, Table &reg)
{
    return {*fd.Table16,    reg,         *fd.Tableklokdetail, *fd.TableBSUre,
            *fd.Tablekdata, *fd.Table27, *fd.Tablemagt,       *fd.Table6};
}

// ---------------------------------------------------------------- processing

void fileMoments(ClockTables &t, const ClockPeriod &period, const MomentFiling &filing, const Step &step)
{
    requirePeriod(period);
    MomentFiling f = filing;
    f.from = std::max(filing.from.isValid() ? filing.from : period.first, period.first);
    const std::vector<Punch> punches = readPunches(t.punches, f.from, period);
    const ClockIndex byClock = indexByClock(punches);
    store::ControlsOff quietDetail(t.detail), quietRegister(t.reg);
    inOneTransaction(t, [&] {
        DetailRows detailRows(t.detail);
        MomentRegister reg(t.reg);
        SheetFields sheet(t.sheets, f);
        FilingRun run{t, f, punches, byClock, detailRows, reg, sheet};
        // The register and the clock detail are read and written by row;
        // their cursors fetch the rows once, at the end.
        eachSheet(
            t, Scope::All, step, [&] { fileSheet(run); }, false);
        detailRows.finish();
        t.reg.Refresh();
    });
}

QDate firstPunchDate(ClockTables &t)
{
    store::OpenFor open(t.punches);
    t.punches.First();
    return t.punches.Eof() ? QDate() : t.punches.FieldByName(QStringLiteral("Datum")).AsDate();
}

int deletePunchesTo(ClockTables &t, const QDate &last)
{
    int deleted = 0;
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        for (t.punches.First(); !t.punches.Eof() && t.punches.FieldByName(QStringLiteral("Datum")).AsDate() <= last;
             ++deleted)
            t.punches.Delete();
    });
    t.punches.First();
    return deleted;
}

}  // namespace kv::attendance
