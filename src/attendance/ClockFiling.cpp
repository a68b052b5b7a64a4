#include "attendance/ClockFiling.h"

#include "platform/store/Filter.h"

#include <algorithm>
#include <iterator>

namespace kv::attendance::filing {

using store::Table;

const std::array<const char *, 4> kPieceworkStatus{"BO5", "BI6", "OI7", "OO8"};

void cancelPending(std::initializer_list<store::DataSet *> sets)
{
    for (store::DataSet *ds : sets)
        if (ds->Active() && ds->State() != store::DataSetState::Browse)
            ds->Cancel();
}

void deleteEmployeeRows(Table &table, int number, const QDate &from)
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE \"No\" = ?").arg(table.qualifiedName());
    if (from.isValid())
        sql += QStringLiteral(" AND \"Datum\" >= ?");
    store::StatementLease remove = table.database().prepare(sql);
    remove.bind(1, number);
    if (from.isValid())
        remove.bind(2, from.toString(Qt::ISODate));
    remove.step();
    table.Refresh();
}

std::vector<Punch> readPunches(Table &punches, const QDate &from, const ClockPeriod &period)
{
    std::vector<Punch> out;
    store::ControlsOff quiet(punches);
    for (punches.First(); !punches.Eof(); punches.Next()) {
        const QDate date = punches.FieldByName(QStringLiteral("Datum")).AsDate();
        if (date < from || date < period.first || date > period.last)
            continue;
        out.push_back({date, punches.FieldByName(QStringLiteral("Tyd")).AsTime(),
                       punches.FieldByName(QStringLiteral("Magneetnr")).AsString(),
                       punches.FieldByName(QStringLiteral("Status")).AsString()});
    }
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

int countStatus(Table &detail, const char *status)
{
    store::KeepFilter only(detail, QStringLiteral("Status = ") + store::QuotedFilterText(QString::fromLatin1(status)));
    return detail.RecordCount();
}

}  // namespace kv::attendance::filing
