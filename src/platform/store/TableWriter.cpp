#include "platform/store/TableWriter.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Field.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <algorithm>

namespace kv::store {

// ---------------------------------------------------------------- TableInserter

namespace {

// The AutoInc columns of the table's registered layout that `layout` does
// not declare and the table holds.
QStringList undeclaredAutoIncs(Database &db, const QString &schema, const QString &table, const TableLayout &layout)
{
    QStringList out;
    const TableLayout *own = Table::knownLayout(table);
    if (!own)
        return out;
    for (const FieldDef &f : own->fieldDefs())
        if (f.type == FieldType::AutoInc && !layout.findField(f.name))
            out << f.name;
    if (out.isEmpty())
        return out;
    const QStringList columns = db.columnNames(schema, table);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const QString &c) { return !columns.contains(c, Qt::CaseInsensitive); }),
              out.end());
    return out;
}

}  // namespace

TableInserter::TableInserter(Database &db, const QString &schema, const QString &table, const TableLayout &layout)
    : m_db(db), m_schema(schema), m_table(table), m_defs(layout.fieldDefs()),
      m_undeclared(undeclaredAutoIncs(db, schema, table, layout))
{
    QStringList cols, marks;
    m_fieldKeys.resize(size_t(m_defs.size()));
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].type == FieldType::AutoInc)
            m_fieldKeys[size_t(i)] = Database::autoIncKey(schema, table, m_defs[i].name);
    for (const QString &c : m_undeclared)
        m_undeclaredKeys.push_back(Database::autoIncKey(schema, table, c));
    for (int i = 0; i < m_defs.size(); ++i) {
        if (m_defs[i].calculated)
            continue;
        m_stored.push_back(i);
        cols << quoteIdent(m_defs[i].name);
        marks << QStringLiteral("?");
    }
    for (const QString &c : m_undeclared) {
        cols << quoteIdent(c);
        marks << QStringLiteral("?");
    }
    const QString name = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(table);
    m_statement = m_db.prepareShared(
        cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(name, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
}

qint64 TableInserter::insert(QVector<QVariant> &buffer)
{
    std::vector<int> numbered;  // the fields this insert numbers
    for (int i : m_stored)
        if (m_defs[i].type == FieldType::AutoInc && buffer[i].isNull())
            numbered.push_back(i);
    if (numbered.empty() && m_undeclared.isEmpty())
        return store(buffer, {});
    try {
        // Outside a transaction the number and the row go in one level of
        // their own: the lock under which the number is read is held until
        // the row is stored.
        return m_db.inTransaction() ? numberAndStore(buffer, numbered)
                                    : m_db.writeAlone([&] { return numberAndStore(buffer, numbered); });
    } catch (...) {
        // A row that is not stored keeps no number: a retry numbers it anew.
        for (int i : numbered)
            buffer[i] = QVariant();
        throw;
    }
}

qint64 TableInserter::numberAndStore(QVector<QVariant> &buffer, const std::vector<int> &numbered)
{
    for (int i : numbered)
        buffer[i] = int(m_db.nextAutoInc(m_fieldKeys[size_t(i)]));
    std::vector<qint64> undeclared;
    for (const Database::AutoIncKey &key : m_undeclaredKeys)
        undeclared.push_back(m_db.nextAutoInc(key));
    return store(buffer, undeclared);
}

qint64 TableInserter::store(const QVector<QVariant> &buffer, const std::vector<qint64> &undeclared)
{
    Statement &st = *m_statement;
    st.reset();
    int param = 0;
    const QVariant *values = buffer.constData();
    for (int i : m_stored)
        st.bind(++param, toStorage(m_defs[i], values[i]));
    for (qint64 number : undeclared)
        st.bind(++param, number);
    st.step();
    st.reset();
    for (int i : m_stored)
        if (m_defs[i].type == FieldType::AutoInc && !values[i].isNull())
            m_db.autoIncUsed(m_fieldKeys[size_t(i)], values[i].toLongLong());
    for (size_t c = 0; c < m_undeclaredKeys.size(); ++c)
        m_db.autoIncUsed(m_undeclaredKeys[c], undeclared[c]);
    return m_db.lastInsertRowId();
}

// ---------------------------------------------------------------- TableWriter

namespace {

TableLayout writerLayout(const Table &component)
{
    if (component.hasLayout())
        return component.declaredLayout();
    if (const TableLayout *known = Table::knownLayout(component.TableName()))
        return *known;
    throw DataSetError(QStringLiteral("%1: No layout for table %2").arg(component.Name(), component.TableName()));
}

void refuseEvents(const Table &c)
{
    if (c.BeforeInsert || c.AfterInsert || c.OnNewRecord || c.BeforePost || c.AfterPost)
        throw DataSetError(QStringLiteral("%1: Its rows have rules of their cursor; write them through it")
                               .arg(c.Name()));
}

}  // namespace

TableWriter::TableWriter(Table &component) : m_component(component), m_layout(writerLayout(component))
{
    refuseEvents(component);
    Database &db = component.database();
    m_buffer = QVector<QVariant>(m_layout.fieldDefs().size());
    m_inserter = std::make_unique<TableInserter>(db, component.schema(), component.TableName(), m_layout);
}

TableWriter::~TableWriter() = default;

int TableWriter::fieldIndex(const QString &name) const
{
    const int i = m_layout.indexOf(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(m_component.Name(), name));
    return i;
}

void TableWriter::set(int field, const QVariant &value)
{
    m_buffer[field] = storableValue(m_layout.fieldDefs()[field], value, m_component);
}

void TableWriter::append()
{
    cutTextToFieldSizes(m_layout.fieldDefs(), m_buffer);
    m_inserter->insert(m_buffer);
    m_buffer.fill(QVariant());
}

void TableWriter::finish()
{
    if (m_component.Active())
        m_component.Refresh();
}

}  // namespace kv::store
