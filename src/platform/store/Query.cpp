#include "platform/store/Query.h"

#include "platform/rtl/Errors.h"
#include "platform/store/StorageValues.h"

#include <QRegularExpression>

namespace kv::store {

Query::Query(const QString &name) : DataSet(name)
{
    SetReadOnly(true);
}

void Query::SetParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toLower(), value);
}

std::shared_ptr<Database> Query::database()
{
    if (m_folder.isEmpty())
        throw DataSetError(QStringLiteral("%1: No database name set").arg(Name()));
    return Session::instance().resolve(m_folder).db;
}

// Parameters are written ":name"; SQLite binds them by name, never by text.
void Query::bindParams(Statement &st)
{
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    int index = 0;
    QStringList seen;
    auto it = param.globalMatch(m_sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).toLower();
        if (seen.contains(name))
            continue;
        seen << name;
        ++index;
        if (!m_params.contains(name))
            throw DataSetError(QStringLiteral("%1: Parameter '%2' has no value").arg(Name(), name));
        const QVariant v = m_params.value(name);
        st.bind(index, v);
    }
}

void Query::ExecSQL()
{
    auto db = database();
    Statement st(db->handle(), m_sql);
    bindParams(st);
    while (st.step()) {
    }
    m_rowsAffected = db->changes();
}

void Query::openStorage()
{
    auto db = database();
    Statement st(db->handle(), m_sql);
    bindParams(st);
    TableLayout layout(Name());
    const int n = st.columnCount();
    m_resultColumn.clear();
    if (!m_declared.isEmpty()) {
        layout = m_declared;
        for (const FieldDef &f : m_declared.fieldDefs()) {
            int col = -1;
            for (int c = 0; c < n; ++c)
                if (st.columnName(c).compare(f.name, Qt::CaseInsensitive) == 0)
                    col = c;
            m_resultColumn.push_back(f.calculated ? -1 : col);
        }
    } else {
        for (int c = 0; c < n; ++c) {
            const QString decl = st.columnDeclType(c).toUpper();
            FieldType t = decl.contains(QLatin1String("INT"))    ? FieldType::Integer
                          : decl.contains(QLatin1String("REAL")) ? FieldType::Float
                          : decl.contains(QLatin1String("BLOB")) ? FieldType::Blob
                                                                 : FieldType::String;
            layout.field(st.columnName(c), t, t == FieldType::String ? 255 : 0);
            m_resultColumn.push_back(c);
        }
    }
    setLayout(layout);
    m_data.clear();
    const auto &defs = layout.fieldDefs();
    while (st.step()) {
        QVector<QVariant> row(defs.size());
        for (int i = 0; i < defs.size(); ++i) {
            const int c = m_resultColumn[i];
            if (c < 0)
                continue;
            row[i] = m_declared.isEmpty() && defs[i].type == FieldType::String && !st.columnIsNull(c)
                         ? st.column(c)
                         : fromStorage(st, c, defs[i].type);
        }
        m_data.push_back(std::move(row));
    }
}

std::vector<DataSet::Row> Query::fetchRows()
{
    std::vector<Row> rows;
    rows.reserve(m_data.size());
    for (size_t i = 0; i < m_data.size(); ++i)
        rows.push_back(Row{qint64(i), {}});
    return rows;
}

void Query::readRow(qint64 id, QVector<QVariant> &buffer)
{
    const QVector<QVariant> &row = m_data[size_t(id)];
    for (int i = 0; i < row.size(); ++i)
        if (!layout().fieldDefs()[i].calculated)
            buffer[i] = row[i];
}

qint64 Query::insertRow(QVector<QVariant> &)
{
    throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
}

void Query::updateRow(qint64, const QVector<QVariant> &, const std::vector<bool> &)
{
    throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
}

void Query::deleteRow(qint64)
{
    throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
}

}  // namespace kv::store
