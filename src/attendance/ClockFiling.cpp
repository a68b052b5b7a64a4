#include "attendance/ClockFiling.h"

#include "platform/store/Filter.h"
#include "platform/store/StorageValues.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kv::attendance::filing {

using store::Table;

const std::array<const char *, 4> kPieceworkStatus{"BO5", "BI6", "OI7", "OO8"};

void cancelPending(std::initializer_list<store::DataSet *> sets)
{
    for (store::DataSet *ds : sets)
        if (ds->Active() && ds->State() != store::DataSetState::Browse)
            ds->Cancel();
}

void removeEmployeeRows(Table &table, int number, const QDate &from)
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE \"No\" = ?").arg(table.qualifiedName());
    if (from.isValid())
        sql += QStringLiteral(" AND \"Datum\" >= ?");
    store::StatementLease remove = table.database().prepare(sql);
    remove.bind(1, number);
    if (from.isValid())
        remove.bind(2, from.toString(Qt::ISODate));
    remove.step();
}

namespace {

// The value of `count` ASCII digits from `at`, or -1.
int digitsAt(const QString &text, qsizetype at, qsizetype count)
{
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A valid date written as the engine writes it ("yyyy-MM-dd") at `at`.
std::optional<QDate> engineDate(const QString &text, qsizetype at)
{
    if (text.size() < at + 10 || text.at(at + 4) != u'-' || text.at(at + 7) != u'-')
        return std::nullopt;
    const int y = digitsAt(text, at, 4), m = digitsAt(text, at + 5, 2), d = digitsAt(text, at + 8, 2);
    if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

// A valid time of day written as the engine writes it ("HH:mm:ss.zzz") at `at`.
std::optional<QTime> engineTime(const QString &text, qsizetype at)
{
    if (text.size() < at + 12 || text.at(at + 2) != u':' || text.at(at + 5) != u':' || text.at(at + 8) != u'.')
        return std::nullopt;
    const int h = digitsAt(text, at, 2), m = digitsAt(text, at + 3, 2), s = digitsAt(text, at + 6, 2),
              ms = digitsAt(text, at + 9, 3);
    if (h < 0 || m < 0 || s < 0 || ms < 0 || !QTime::isValid(h, m, s, ms))
        return std::nullopt;
    return QTime(h, m, s, ms);
}

// Text as a cursor reads it: empty text is no value.
QString storedText(const store::Statement &st, int column)
{
    QString text = st.columnText(column);
    return text.isEmpty() ? QString() : text;
}

// A punch's place in the cursor's order: by date, then time (an empty value
// first, as the cursor sorts them), then row id.
struct OrderKey {
    bool hasDate, hasTime;
    QDate date;
    QTime time;
    qint64 id;
    bool operator<(const OrderKey &o) const
    {
        if (hasDate != o.hasDate)
            return !hasDate;
        if (hasDate && date != o.date)
            return date < o.date;
        if (hasTime != o.hasTime)
            return !hasTime;
        if (hasTime && time != o.time)
            return time < o.time;
        return id < o.id;
    }
};

bool inDateTimeOrder(const Table &punches)
{
    const QStringList order = punches.indexFields();
    return order.size() == 2 && order[0].trimmed().compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0
           && order[1].trimmed().compare(QLatin1String("Tyd"), Qt::CaseInsensitive) == 0;
}

// The cursor shows every row of the table in date and time order, and the
// fields read are stored as the punch table's layout has them.
bool showsWholeTable(const Table &punches)
{
    if (!punches.Active() || punches.Filtered() || punches.MasterSource() || !inDateTimeOrder(punches))
        return false;
    using store::FieldType;
    const std::pair<const char *, FieldType> fields[] = {{"Datum", FieldType::Date},
                                                         {"Tyd", FieldType::Time},
                                                         {"Magneetnr", FieldType::String},
                                                         {"Status", FieldType::String}};
    for (const auto &[name, type] : fields) {
        const store::FieldDef *def = punches.layout().findField(QString::fromLatin1(name));
        if (!def || def->type != type || def->calculated)
            return false;
    }
    return true;
}

PunchRows queriedPunches(Table &punches)
{
    store::StatementLease st =
        punches.database().prepare(QStringLiteral("SELECT rowid, \"Datum\", \"Tyd\", \"Magneetnr\", \"Status\" FROM %1 "
                                                  "ORDER BY \"Datum\", \"Tyd\", rowid")
                                       .arg(punches.qualifiedName()));
    std::vector<OrderKey> keys;
    PunchRows rows;
    while (st.step()) {
        OrderKey key{!st.columnIsNull(1), !st.columnIsNull(2), {}, {}, st.columnInt(0)};
        if (key.hasDate)
            key.date = storedDate(st.columnText(1));
        if (key.hasTime)
            key.time = storedTime(st.columnText(2));
        rows.punches.push_back({key.date, key.time, storedText(st, 3), storedText(st, 4)});
        keys.push_back(key);
    }
    st.reset();
    rows.ids.reserve(keys.size());
    for (const OrderKey &key : keys)
        rows.ids.push_back(key.id);
    // SQL orders the text; the cursor the values. They differ only for a
    // value stored in another shape.
    if (std::is_sorted(keys.begin(), keys.end()))
        return rows;
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    PunchRows sorted;
    sorted.ids.reserve(order.size());
    sorted.punches.reserve(order.size());
    for (size_t i : order) {
        sorted.ids.push_back(keys[i].id);
        sorted.punches.push_back(std::move(rows.punches[i]));
    }
    return sorted;
}

PunchRows walkedPunches(Table &punches)
{
    PunchRows rows;
    store::ControlsOff quiet(punches);
    const store::Field &datum = punches.FieldByName(QStringLiteral("Datum"));
    const store::Field &tyd = punches.FieldByName(QStringLiteral("Tyd"));
    const store::Field &clock = punches.FieldByName(QStringLiteral("Magneetnr"));
    const store::Field &status = punches.FieldByName(QStringLiteral("Status"));
    for (punches.First(); !punches.Eof(); punches.Next()) {
        rows.ids.push_back(punches.GetBookmark());
        rows.punches.push_back({datum.AsDate(), tyd.AsTime(), clock.AsString(), status.AsString()});
    }
    return rows;
}

}  // namespace

QDate storedDate(const QString &text)
{
    if (const std::optional<QDate> date = engineDate(text, 0))
        return *date;
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QTime storedTime(const QString &text)
{
    if (text.size() == 12)
        if (const std::optional<QTime> time = engineTime(text, 0))
            return *time;
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    return t.isValid() ? t : QTime::fromString(text, Qt::ISODate);
}

PunchRows punchesInOrder(Table &punches)
{
    if (!showsWholeTable(punches))
        return walkedPunches(punches);
    punches.CheckBrowseMode();
    PunchRows rows = queriedPunches(punches);
    punches.Last();
    return rows;
}

std::vector<Punch> readPunches(Table &punches, const QDate &from, const ClockPeriod &period)
{
    PunchRows rows = punchesInOrder(punches);
    std::vector<Punch> out;
    for (Punch &punch : rows.punches)
        if (punch.date >= from && punch.date >= period.first && punch.date <= period.last)
            out.push_back(std::move(punch));
    return out;
}

ClockIndex indexByClock(const std::vector<Punch> &punches)
{
    ClockIndex byClock;
    for (size_t i = 0; i < punches.size(); ++i)
        byClock[punches[i].clock].push_back(int(i));
    return byClock;
}

std::vector<int> punchesOf(const ClockIndex &byClock, const QString &first, const QString &second)
{
    static const std::vector<int> none;
    const auto list = [&](const QString &number) -> const std::vector<int> & {
        const auto it = byClock.constFind(number);
        return it == byClock.constEnd() ? none : *it;
    };
    if (first == second)
        return list(first);
    std::vector<int> out;
    const std::vector<int> &a = list(first), &b = list(second);
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

DetailRows::DetailRows(Table &detail)
    : m_writer(detail), m_no(m_writer.fieldIndex(QStringLiteral("No"))),
      m_datum(m_writer.fieldIndex(QStringLiteral("Datum"))), m_tyd(m_writer.fieldIndex(QStringLiteral("Tyd"))),
      m_clockno(m_writer.fieldIndex(QStringLiteral("Clockno"))), m_status(m_writer.fieldIndex(QStringLiteral("Status")))
{
}

void DetailRows::append(int number, const Punch &punch)
{
    m_writer.set(m_no, number);
    m_writer.set(m_datum, punch.date);
    m_writer.set(m_tyd, punch.time);
    m_writer.set(m_clockno, punch.clock);
    m_writer.set(m_status, punch.status);
    m_writer.append();
}

int countStatus(Table &detail, int number, const char *status)
{
    store::StatementLease count = detail.database().prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"No\" = ? AND \"Status\" = ?").arg(detail.qualifiedName()));
    count.bind(1, number);
    count.bind(2, QString::fromLatin1(status));
    count.step();
    const int n = int(count.columnInt(0));
    count.reset();
    return n;
}

void noteLongShifts(FilingReport &report, int number, const QString &name, const std::vector<LongShift> &shifts,
                    const QDate &from)
{
    for (const LongShift &shift : shifts)
        if (shift.last >= from)
            report.longShifts.push_back({number, name, shift});
}

QDateTime wallMoment(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return time.toString(QStringLiteral("HH:mm:ss.zzz"));
    char text[12];
    const auto digits = [&text](int at, int count, int value) {
        for (int i = at + count - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    digits(0, 2, time.hour());
    text[2] = ':';
    digits(3, 2, time.minute());
    text[5] = ':';
    digits(6, 2, time.second());
    text[8] = '.';
    digits(9, 3, time.msec());
    return QString::fromLatin1(text, 12);
}

QString momentText(const QDateTime &moment)
{
    const QDate date = moment.date();
    if (!moment.isValid() || date.year() < 1 || date.year() > 9999)
        return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return store::isoDateText(date) + QLatin1Char('T') + timeText(moment.time());
}

QDateTime storedMoment(const QString &text)
{
    if (text.size() == 23 && text.at(10) == u'T')
        if (const std::optional<QDate> date = engineDate(text, 0))
            if (const std::optional<QTime> time = engineTime(text, 11))
                return wallMoment(*date, *time);
    QDateTime read = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!read.isValid())
        read = QDateTime::fromString(text, Qt::ISODate);
    return read.isValid() ? wallMoment(read.date(), read.time()) : QDateTime();
}

SheetFields::SheetFields(Table &sheets, const std::array<bool, 4> &piecework,
                         std::function<QString(const QString &)> dayFieldName)
    : m_sheets(sheets), m_dayFieldName(std::move(dayFieldName)), m_nommer(sheets.FieldByName(QStringLiteral("Nommer"))),
      m_clock(sheets.FieldByName(QStringLiteral("Magneetnr"))),
      m_second(sheets.FieldByName(QStringLiteral("Alfanommer"))), m_naam(sheets.FieldByName(QStringLiteral("Naam")))
{
    for (size_t i = 0; i < m_piecework.size(); ++i)
        if (piecework[i])
            m_piecework[i] = &sheets.FieldByName(QStringLiteral("Hoev%1").arg(i + 5));
}

store::Field *SheetFields::dayField(const QString &dagno)
{
    const auto known = m_days.constFind(dagno);
    if (known != m_days.constEnd())
        return *known;
    const QString name = m_dayFieldName(dagno);
    store::Field *field = name.isEmpty() ? nullptr : &m_sheets.FieldByName(name);
    m_days.insert(dagno, field);
    return field;
}

const SlotNames &slotNames()
{
    static const SlotNames names = [] {
        SlotNames n;
        for (size_t k = 0; k < 10; ++k) {
            n.in[k] = QStringLiteral("In") + QString::number(k);
            n.out[k] = QStringLiteral("Out") + QString::number(k);
        }
        return n;
    }();
    return names;
}

RegisterRows::RegisterRows(Table &reg) : m_reg(reg)
{
    QStringList pairs;
    for (size_t k = 0; k < 10; ++k)
        pairs << store::quoteIdent(slotNames().in[k]) + QStringLiteral(", ") + store::quoteIdent(slotNames().out[k]);
    m_select = reg.database().prepareShared(
        QStringLiteral("SELECT rowid, \"Date\", \"Dagno\", %1 FROM %2 WHERE \"No\" = ? ORDER BY \"Date\", rowid")
            .arg(pairs.join(QStringLiteral(", ")), reg.qualifiedName()));
}

store::Statement &RegisterRows::select(int number)
{
    m_select->reset();
    m_select->bind(1, number);
    return *m_select;
}

store::Statement &RegisterRows::update(quint32 mask)
{
    std::shared_ptr<store::Statement> &st = m_updates[mask];
    if (!st) {
        QStringList sets;
        for (size_t k = 0; k < 20; ++k)
            if (mask & (1u << k))
                sets << store::quoteIdent(k % 2 == 0 ? slotNames().in[k / 2] : slotNames().out[k / 2])
                            + QStringLiteral(" = ?");
        st = m_reg.database().prepareShared(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                .arg(m_reg.qualifiedName(), sets.join(QStringLiteral(", "))));
    }
    st->reset();
    return *st;
}

std::vector<size_t> RegisterRows::cursorOrder(const std::vector<bool> &undated, const std::vector<QDate> &dates,
                                              const std::vector<qint64> &ids)
{
    const auto before = [&](size_t a, size_t b) {
        if (undated[a] != undated[b])
            return bool(undated[a]);
        if (dates[a] != dates[b])
            return dates[a] < dates[b];
        return ids[a] < ids[b];
    };
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (std::is_sorted(order.begin(), order.end(), before))
        return {};
    std::sort(order.begin(), order.end(), before);
    return order;
}

}  // namespace kv::attendance::filing
