/*
 * Runs a cursor over one SQLite table, optionally as the detail of a master row. Opening resolves
 * the database, picks a layout, prepares the statements and sets the order; fetchRows then brings
 * only rowids and sort keys, while readRow fills a whole buffer for one rowid. Changes of order,
 * range or link on an open table end in a refetch and a Scrolled notice. fetchRows filters on
 * m_lastMasterValues, so new master values must be stored there before the refetch. Writes raise a
 * counter from the database, by which rowMayHaveChanged judges whether a buffer can still be
 * relied on.
 */
#include "platform/store/Table.h"

#include "platform/rtl/Errors.h"
#include "platform/store/DataSource.h"
#include "platform/store/StorageValues.h"
#include "platform/store/TableWriter.h"

namespace kv::store {

static Table::LayoutProvider &layoutProvider()
{
    // Built on first use, so a provider can be set during static initialization without depending
    // on the order of source files.
    static Table::LayoutProvider provider;
    return provider;
}

void Table::setLayoutProvider(LayoutProvider provider)
{
    layoutProvider() = std::move(provider);
}

// Null means either that no provider is set or that the provider does not know the table; callers
// treat both alike.
const TableLayout *Table::knownLayout(const QString &table)
{
    return layoutProvider() ? layoutProvider()(table) : nullptr;
}

Table::Table(const QString &name) : DataSet(name) {}

Table::~Table()
{
    // The connected lambdas hold a bare this and were given no context object, so Qt would not cut
    // them when the table goes.
    disconnectMaster();
    if (m_location.db)
        m_location.db->unregisterDataSet(this);
}

void Table::SetDatabaseName(const QString &folder)
{
    if (Active())
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_folder = folder;
    // With the location forgotten, the next database() call resolves the new folder. A location
    // given through setLocation stays in force.
    if (!m_ownLocation)
        m_location = {};
}

void Table::SetTableName(const QString &table)
{
    if (Active())
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_tableName = table;
}

void Table::SetLayout(const TableLayout &layout)
{
    if (Active())
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_declared = layout;
}

void Table::setLocation(const Session::Location &location)
{
    m_location = location;
    m_ownLocation = true;
}

void Table::resolveLocation()
{
    // A location of its own is never looked up by folder; the table only registers with it.
    if (m_ownLocation) {
        m_location.db->registerDataSet(this);
        return;
    }
    if (m_folder.isEmpty())
        throw DataSetError(QStringLiteral("%1: No database name set").arg(Name()));
    // An earlier database() call or opening may have registered this table already, so it leaves
    // the old database before joining the new one.
    if (m_location.db)
        m_location.db->unregisterDataSet(this);
    // The counter belongs to the database and table it was fetched for; noteWrite or openStorage
    // fetches it again.
    m_writes.reset();
    m_location = Session::instance().resolve(m_folder);
    m_location.db->registerDataSet(this);
}

// Resolves the folder on first need, which lets Exists, CreateTable and the like work on a table
// that was never opened.
Database &Table::database() const
{
    if (!m_location.db) {
        auto *self = const_cast<Table *>(this);
        self->resolveLocation();
    }
    return *m_location.db;
}

QString Table::qualifiedName() const
{
    // Called for its side effect: the schema is filled in only once the location is resolved.
    database();
    return quoteIdent(m_location.schema) + QLatin1Char('.') + quoteIdent(m_tableName);
}

// The last resort when no layout is declared or registered: each column is taken as text of up to
// 255 characters, whatever it holds.
TableLayout Table::layoutFromColumns() const
{
    TableLayout l(m_tableName);
    for (const QString &c : database().columnNames(m_location.schema, m_tableName))
        l.field(c, FieldType::String, 255);
    return l;
}

bool Table::Exists()
{
    return database().tableExists(m_location.schema, m_tableName);
}

void Table::CreateTable()
{
    const TableLayout *l = hasLayout() ? &m_declared : knownLayout(m_tableName);
    if (!l)
        throw DataSetError(QStringLiteral("%1: No layout for table %2").arg(Name(), m_tableName));
    // The layout may be registered under another name, so it is copied under this table's name.
    // Case is ignored, as SQLite does for table names.
    const TableLayout named = l->name().compare(m_tableName, Qt::CaseInsensitive) == 0 ? *l : l->renamed(m_tableName);
    database().createTable(m_location.schema, named);
}

void Table::DeleteTable()
{
    if (Active())
        Close();
    database().dropTable(m_location.schema, m_tableName);
}

void Table::EmptyTable()
{
    const bool wasActive = Active();
    if (wasActive)
        CheckBrowseMode();
    // Counted so that other cursors on this connection, whose rows have just vanished, do not take
    // their buffers for current.
    noteWrite();
    database().exec(QStringLiteral("DELETE FROM %1").arg(qualifiedName()));
    if (wasActive) {
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

// ---------------------------------------------------------------- order

QStringList Table::indexFields() const
{
    // Explicit field names win over a named index, and that over the primary index. With none of
    // them the list is empty and the table has no sort key.
    if (!m_indexFieldNames.isEmpty())
        return m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!m_indexName.isEmpty()) {
        if (const IndexDef *i = layout().findIndex(m_indexName))
            return i->fields;
        // The declared layout may hold just the fields in use and lack the index, so the
        // registered layout of the same table is asked next.
        const TableLayout *full = knownLayout(m_tableName);
        if (const IndexDef *i = full ? full->findIndex(m_indexName) : nullptr)
            return i->fields;
        throw DataSetError(QStringLiteral("%1: Index '%2' not found").arg(Name(), m_indexName));
    }
    for (const IndexDef &i : layout().indexes())
        if (i.name.isEmpty())
            return i.fields;  // the primary index orders a table without an index name
    return {};
}

void Table::applyOrder()
{
    std::vector<int> fields;
    bool ci = false;
    for (const QString &n : indexFields()) {
        // Sort keys are handled as positions in the layout, so an index field that the layout
        // lacks is an error here and not a key left out.
        const int i = layout().indexOf(n.trimmed());
        if (i < 0)
            throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(Name(), n.trimmed()));
        fields.push_back(i);
    }
    if (!m_indexName.isEmpty())
        if (const IndexDef *i = layout().findIndex(m_indexName))
            ci = i->caseInsensitive;
    setOrder(fields, ci);
}

// As in Delphi, a table is ordered by a named index or by a list of fields,
// never both: setting one clears the other.
void Table::SetIndexName(const QString &indexName) { changeOrder(indexName, QString()); }

void Table::SetIndexFieldNames(const QString &fieldNames) { changeOrder(QString(), fieldNames); }

// An open table drops its range and reads its rows in the new order.
void Table::changeOrder(const QString &indexName, const QString &fieldNames)
{
    m_indexName = indexName;
    m_indexFieldNames = fieldNames;
    // On a closed table the names are only kept; openStorage applies them later.
    if (!Active())
        return;
    CheckBrowseMode();
    // The range values were given for the leading fields of the old order and mean nothing in the
    // new one. applyOrder must come before the refetch, because fetchRows selects its key columns
    // from orderFields().
    clearRangeValues();
    applyOrder();
    refetch(true);
    notify(DataEvent::Scrolled);
}

bool Table::FindKey(const QVariantList &values)
{
    CheckBrowseMode();
    // Values beyond the fields of the order are ignored, and fewer are allowed. With the order
    // CustNo;Date, a single value 7 is compared with CustNo alone.
    QVariantList key;
    for (int i = 0; i < values.size() && i < int(orderFields().size()); ++i)
        key << Fields(orderFields()[i]).coerce(values[i]);
    if (key.isEmpty())
        throw DataSetError(QStringLiteral("%1: No index for FindKey").arg(Name()));
    // lowerBound gives a place even when nothing matches, so the row there is compared over the
    // fields given. On a miss the method returns before moveTo.
    const int pos = lowerBound(key);
    if (pos >= RecordCount() || compareKey(rows()[pos].key, key, int(key.size())) != 0)
        return false;
    moveTo(pos);
    return true;
}

void Table::FindNearest(const QVariantList &values)
{
    CheckBrowseMode();
    QVariantList key;
    for (int i = 0; i < values.size() && i < int(orderFields().size()); ++i)
        key << Fields(orderFields()[i]).coerce(values[i]);
    if (IsEmpty())
        return;
    int pos = lowerBound(key);
    // A key beyond the last row settles on the last row. With keys 10, 20 and 30, searching 25
    // lands on 30, and searching 35 gives position 3, which is pulled back to 2.
    if (pos >= RecordCount())
        pos = RecordCount() - 1;
    moveTo(pos);
}

void Table::SetRange(const QVariantList &start, const QVariantList &end)
{
    checkActive();
    CheckBrowseMode();
    setRangeValues(start, end);
    refetch(false);
    notify(DataEvent::Scrolled);
}

void Table::CancelRange()
{
    if (!hasRange())
        return;
    // The values are dropped on a closed table too; only an open one has rows to read again.
    clearRangeValues();
    if (Active()) {
        CheckBrowseMode();
        refetch(true);
        notify(DataEvent::Scrolled);
    }
}

// ---------------------------------------------------------------- master/detail

void Table::SetMasterSource(DataSource *source)
{
    // The old source is cut off before the pointer changes, or its notifications would go on
    // driving this table. A null source is allowed and ends the link.
    disconnectMaster();
    m_masterSource = source;
    connectMaster();
    if (Active()) {
        CheckBrowseMode();
        // Stored before the refetch, which filters by these values. It also lets FollowMaster
        // ignore a later notice that brings the same ones.
        m_lastMasterValues = masterValues();
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

void Table::SetMasterFields(const QString &fieldNames)
{
    m_masterFields = fieldNames;
    if (Active() && m_masterSource) {
        CheckBrowseMode();
        m_lastMasterValues = masterValues();
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

void Table::SetDetailFields(const QString &fieldNames)
{
    // Nothing is fetched here. detailFieldIndexes notices the changed names and works out the
    // positions again when it is next asked.
    m_detailFields = fieldNames;
}

void Table::connectMaster()
{
    if (!m_masterSource)
        return;
    m_masterConnection = QObject::connect(m_masterSource, &DataSource::dataChanged, [this] { FollowMaster(); });
    // The source is not owned and may die first. Clearing the pointer makes masterValues and
    // fetchRows see a table without a master instead of following freed memory.
    m_masterDestroyed = QObject::connect(m_masterSource, &QObject::destroyed, [this] {
        m_masterSource = nullptr;
        QObject::disconnect(m_masterConnection);
        QObject::disconnect(m_masterDestroyed);
    });
}

void Table::disconnectMaster()
{
    QObject::disconnect(m_masterConnection);
    QObject::disconnect(m_masterDestroyed);
}

QVariantList Table::masterValues() const
{
    QVariantList out;
    DataSet *master = m_masterSource ? m_masterSource->dataSet() : nullptr;
    // An empty list stands for "no master row". fetchRows and belongsToLink recognize it by its
    // size, which then differs from the number of detail fields.
    if (!master || !master->Active() || master->IsEmpty())
        return out;
    LinkPlan &plan = m_link;
    // Field positions are looked up by name again only if the master dataset, its set of fields or
    // the names have changed since the last call.
    if (plan.master != master || plan.masterFieldsSerial != master->fieldsSerial()
        || plan.masterNames != m_masterFields) {
        // Collected aside and moved in afterwards, so a name that FieldByName rejects with an
        // exception leaves the plan as it was.
        std::vector<int> columns;
        for (const QString &n : m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            columns.push_back(master->FieldByName(n.trimmed()).Index());
        plan.masterColumns = std::move(columns);
        plan.master = master;
        plan.masterFieldsSerial = master->fieldsSerial();
        plan.masterNames = m_masterFields;
    }
    out.reserve(qsizetype(plan.masterColumns.size()));
    for (int column : plan.masterColumns)
        out << master->valueAt(column);
    return out;
}

const std::vector<int> &Table::detailFieldIndexes() const
{
    LinkPlan &plan = m_link;
    // The detail fields can come from the index, so the plan depends on the order's names as well
    // as on the link's. The returned reference holds only until the plan is next rebuilt.
    if (plan.fieldsSerial == fieldsSerial() && plan.masterFields == m_masterFields
        && plan.detailFields == m_detailFields && plan.indexName == m_indexName
        && plan.indexFieldNames == m_indexFieldNames)
        return plan.detail;
    std::vector<int> out;
    const int count = int(m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
    const QStringList names =
        m_detailFields.isEmpty() ? indexFields() : m_detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Master and detail fields pair up by place. With one master field and the order CustNo;Date,
    // only CustNo is linked and Date just sorts.
    for (int i = 0; i < count && i < names.size(); ++i) {
        const int f = layout().indexOf(names[i].trimmed());
        if (f < 0)
            throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(Name(), names[i].trimmed()));
        out.push_back(f);
    }
    // Fewer detail fields than master fields would link on part of the key and show rows of other
    // masters, so it is refused.
    if (int(out.size()) != count)
        throw DataSetError(QStringLiteral("%1: Master fields do not match the index").arg(Name()));
    plan.detail = std::move(out);
    plan.masterFields = m_masterFields;
    plan.fieldsSerial = fieldsSerial();
    plan.detailFields = m_detailFields;
    plan.indexName = m_indexName;
    plan.indexFieldNames = m_indexFieldNames;
    // The kept statement names the old detail fields, so it must be written again.
    plan.sql.clear();
    return plan.detail;
}

void Table::FollowMaster()
{
    if (!Active())
        return;
    const QVariantList values = masterValues();
    // A master's notice that leaves the link values alone, such as a post to another field, costs
    // no fetch and does not disturb the detail's current row.
    if (values == m_lastMasterValues)
        return;
    CheckBrowseMode();
    m_lastMasterValues = values;
    refetch(false);
    notify(DataEvent::Scrolled);
}

bool Table::belongsToLink(const QVector<QVariant> &buffer) const
{
    // Mirrors the filter of fetchRows for a single buffer: without a link each row belongs, and
    // without a master row none does. The two must stay in step.
    if (!m_masterSource || m_masterFields.isEmpty())
        return true;
    const std::vector<int> &fields = detailFieldIndexes();
    if (m_lastMasterValues.size() != int(fields.size()))
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef &def = layout().fieldDefs()[fields[i]];
        // The master's value is first brought to the detail field's type, as fetchRows does before
        // binding it, so both sides compare as the same type.
        if (compareValues(buffer[fields[i]], coerceToType(def, m_lastMasterValues[int(i)]), def.type, false) != 0)
            return false;
    }
    return true;
}

void Table::initNewRecord(QVector<QVariant> &buffer)
{
    if (!m_masterSource || m_masterFields.isEmpty())
        return;
    const std::vector<int> &fields = detailFieldIndexes();
    // Read from the master as it stands now. With no current master row the list is empty and the
    // loop leaves the new record's link fields untouched.
    const QVariantList values = masterValues();
    for (size_t i = 0; i < fields.size() && i < size_t(values.size()); ++i)
        buffer[fields[i]] = coerceToType(layout().fieldDefs()[fields[i]], values[int(i)]);
}

// ---------------------------------------------------------------- storage

void Table::openStorage()
{
    resolveLocation();
    if (!Exists())
        throw DatabaseError(QStringLiteral("Table does not exist: %1 in %2").arg(m_tableName, m_folder));
    if (hasLayout())
        setLayout(m_declared);
    else if (const TableLayout *l = knownLayout(m_tableName))
        setLayout(*l);
    else
        setLayout(layoutFromColumns());
    // Calculated fields are not in the SELECT, so result columns and field positions drift apart.
    // For fields A, B (calculated) and C the map becomes 0, -1, 1.
    m_columns.assign(layout().fieldDefs().size(), -1);
    QStringList cols;
    int c = 0;
    for (int i = 0; i < layout().fieldDefs().size(); ++i) {
        const FieldDef &f = layout().fieldDefs()[i];
        if (f.calculated)
            continue;
        m_columns[i] = c++;
        cols << quoteIdent(f.name);
    }
    // If all fields are calculated, the NULL keeps the statement valid, and stepping it still
    // tells whether the row exists.
    m_select = database().prepareShared(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
            .arg(cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QLatin1Char(',')), qualifiedName()));
    // Statements left from an earlier opening may have been written for another layout.
    m_updates.clear();
    m_selectFields.reset();
    m_selectFieldsOf.clear();
    m_inserter = std::make_unique<TableInserter>(database(), m_location.schema, m_tableName, layout());
    m_writes = database().writeCounter(m_location.schema, m_tableName);
    // Needs the layout set above, since fields are found in it by name. The master values follow,
    // ready for the first fetch.
    applyOrder();
    m_lastMasterValues = masterValues();
}

void Table::closeStorage()
{
    // The statements are let go before the table leaves the database's register. The location
    // itself is kept, so database() still works on the closed table.
    m_inserter.reset();
    m_updates.clear();
    m_select.reset();
    m_selectFields.reset();
    m_selectFieldsOf.clear();
    if (m_location.db)
        m_location.db->unregisterDataSet(this);
}

// The rows (and sort keys) of the table, those of the master row's link
// values only when the table is a detail; `conditions` the link's, in SQL.
static QString rowsSql(const TableLayout &layout, const std::vector<int> &order, const QString &table,
                       const QStringList &conditions)
{
    // For the order CustNo;Date and a link on CustNo, the text is, quoting aside: SELECT
    // rowid,CustNo,Date FROM t WHERE CustNo=? ORDER BY rowid. fetchRows relies on the rowid coming
    // first and the keys following in the order's sequence.
    QStringList keyCols;
    for (int f : order)
        keyCols << quoteIdent(layout.fieldDefs()[f].name);
    QString sql = QStringLiteral("SELECT rowid%1 FROM %2")
                      .arg(keyCols.isEmpty() ? QString() : QLatin1Char(',') + keyCols.join(QLatin1Char(',')), table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY rowid");
}

// The fetch of a detail's rows when no link value is empty: its text is
// kept with the link's plan for the order it was written for.
QString Table::linkedRowsSql(const std::vector<int> &detailFields) const
{
    LinkPlan &plan = m_link;
    // detailFieldIndexes clears the text when the link changes, but the key columns are in it too,
    // so the order is compared here as well.
    if (!plan.sql.isEmpty() && plan.order == orderFields())
        return plan.sql;
    QStringList conds;
    for (int f : detailFields)
        conds << quoteIdent(layout().fieldDefs()[f].name) + QStringLiteral("=?");
    plan.order = orderFields();
    plan.sql = rowsSql(layout(), orderFields(), qualifiedName(), conds);
    return plan.sql;
}

std::vector<DataSet::Row> Table::fetchRows()
{
    QString sql;
    QVariantList params;
    if (m_masterSource && !m_masterFields.isEmpty()) {
        const std::vector<int> &fields = detailFieldIndexes();
        if (m_lastMasterValues.size() != int(fields.size()))
            return {};  // no master record: no detail rows
        QStringList conds;
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef &def = layout().fieldDefs()[fields[i]];
            const QVariant v = coerceToType(def, m_lastMasterValues[int(i)]);
            // In SQL nothing equals NULL, not even through a bound parameter, so an empty link
            // value needs IS NULL and binds nothing.
            if (!v.isNull())
                params << toStorage(def, v);
            // An empty condition marks a field that takes a parameter; it is written out below
            // only when some other link value is null. Link values 7 and null end as A=? AND B IS
            // NULL with one parameter.
            conds << (v.isNull() ? quoteIdent(def.name) + QStringLiteral(" IS NULL") : QString());
        }
        // An empty link value matches rows whose field is empty.
        if (params.size() == qsizetype(fields.size())) {
            // As many parameters as fields means that no link value was null, so the statement's
            // text does not depend on the values and can be reused.
            sql = linkedRowsSql(fields);
        } else {
            for (size_t i = 0; i < fields.size(); ++i)
                if (conds[qsizetype(i)].isEmpty())
                    conds[qsizetype(i)] = quoteIdent(layout().fieldDefs()[fields[i]].name) + QStringLiteral("=?");
            sql = rowsSql(layout(), orderFields(), qualifiedName(), conds);
        }
    } else {
        sql = rowsSql(layout(), orderFields(), qualifiedName(), {});
    }
    StatementLease st = database().prepare(sql);
    st.bindAll(params);
    std::vector<Row> rows;
    while (st.step()) {
        Row r{st.columnInt(0), {}};
        r.key.reserve(int(orderFields().size()));
        // Result column 0 is the rowid, so key k is in column k + 1.
        for (size_t k = 0; k < orderFields().size(); ++k)
            r.key << fromStorage(st, int(k) + 1, layout().fieldDefs()[orderFields()[k]].type);
        rows.push_back(std::move(r));
    }
    st.reset();
    return rows;
}

void Table::readRow(qint64 id, QVector<QVariant> &buffer)
{
    if (!rereadRow(id, buffer))
        throw DataSetError(QStringLiteral("%1: Record not found (it may have been deleted)").arg(Name()));
}

bool Table::rereadRow(qint64 id, QVector<QVariant> &buffer)
{
    // Prepared by openStorage and released by closeStorage, so this works only on an open table.
    // Each way out resets it, because a statement left in mid-step keeps its read of the database
    // open.
    Statement &st = *m_select;
    st.reset();
    st.bind(1, id);
    if (!st.step()) {
        st.reset();
        return false;
    }
    const auto &defs = layout().fieldDefs();
    QVariant *values = buffer.data();  // shared with the record as read: copied once, not checked per field
    // Calculated fields have no column and keep whatever the buffer held.
    for (int i = 0; i < defs.size(); ++i)
        if (m_columns[i] >= 0)
            values[i] = fromStorage(st, m_columns[i], defs[i].type);
    st.reset();
    return true;
}

void Table::readFields(qint64 id, const std::vector<int> &fields, QVector<QVariant> &buffer)
{
    // Only the last list of fields is kept, which suits a caller asking for the same few fields
    // row after row; alternating between two lists prepares anew each time.
    if (!m_selectFields || m_selectFieldsOf != fields) {
        QStringList cols;
        for (int f : fields)
            cols << quoteIdent(layout().fieldDefs()[f].name);
        m_selectFields = database().prepareShared(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                .arg(cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QLatin1Char(',')), qualifiedName()));
        m_selectFieldsOf = fields;
    }
    Statement &st = *m_selectFields;
    st.reset();
    st.bind(1, id);
    if (!st.step()) {
        st.reset();
        throw DataSetError(QStringLiteral("%1: Record not found (it may have been deleted)").arg(Name()));
    }
    const auto &defs = layout().fieldDefs();
    // Result columns follow the given list and not m_columns: for fields 4 and 1, column 0 goes to
    // buffer[4] and column 1 to buffer[1]. The list must not name calculated fields, as they have
    // no column.
    for (size_t i = 0; i < fields.size(); ++i)
        buffer[fields[i]] = fromStorage(st, int(i), defs[fields[i]].type);
    st.reset();
}

// ---------------------------------------------------------------- shared rows

// A row read inside the transaction that is still open cannot have been
// written by another connection since: the transaction's lock on the file
// keeps their commits out until it ends. What this connection wrote to the
// table through another cursor is counted.
bool Table::rowMayHaveChanged() const
{
    if (m_ownLocation)
        return false;  // a private database: no other writer
    // Any doubt counts as changed. A row captured in transaction 5 at count 12 is current while
    // both still hold; a write through another cursor makes the count 13 and the row must be read
    // again.
    return m_readTransaction == 0 || m_readTransaction != database().transactionId() || !m_writes
           || *m_writes != m_writesSeen;
}

void Table::rowCaptured()
{
    // Both marks are taken together. Taken after this cursor's own post, they include its own
    // writes, which then do not look like someone else's.
    m_readTransaction = database().transactionId();
    m_writesSeen = m_writes ? *m_writes : 0;
}

void Table::noteWrite()
{
    if (!m_writes)
        m_writes = database().writeCounter(m_location.schema, m_tableName);
    // The callers count before running their statement, so a write that fails is counted too. That
    // costs at most a needless reread, while a missed count would leave a stale row in use.
    ++*m_writes;
}

DataSet::RowCheck Table::writeIfUnchanged(qint64 id, const QVector<QVariant> &expected,
                                          const std::function<void()> &write)
{
    Database &db = database();
    // A level of its own, not a Transaction: a failure here (another copy
    // holding the lock, a key violation) undoes only this level, and the
    // cursors keep their edits, so that nothing typed is lost.
    return db.writeAlone([&] {
        // The write lock first: nobody can write the row between the check
        // and the write. The touch changes nothing, so a refusal commits it.
        StatementLease touch =
            db.prepare(QStringLiteral("UPDATE %1 SET rowid=rowid WHERE rowid=?").arg(qualifiedName()));
        touch.bind(1, id);
        touch.step();
        touch.reset();
        // Sized beforehand because rereadRow writes through a raw pointer and never grows the
        // buffer.
        QVector<QVariant> stored(expected.size());
        RowCheck check = RowCheck::Unchanged;
        // No row touched means that the rowid no longer exists.
        if (db.changes() == 0 || !rereadRow(id, stored))
            check = RowCheck::Gone;
        // Compares the stored fields until the first difference and skips calculated ones. A row
        // already found to be gone is not compared, since nothing was read into the buffer.
        for (int i = 0; check == RowCheck::Unchanged && i < int(m_columns.size()); ++i)
            if (m_columns[i] >= 0 && stored[i] != expected[i])
                check = RowCheck::Changed;
        // Runs under the lock taken by the touch. In the other cases nothing is written and the
        // caller learns why from the result.
        if (check == RowCheck::Unchanged)
            write();
        return check;
    });
}

qint64 Table::insertRow(QVector<QVariant> &buffer)
{
    noteWrite();
    return m_inserter->insert(buffer);
}

void Table::updateRow(qint64 id, const QVector<QVariant> &buffer, const std::vector<bool> &changed)
{
    const auto &defs = layout().fieldDefs();
    // One character per field serves as the key of the statement: with A and C changed out of A, B
    // and C it is 101, which stands for SET A=?,C=? and the rowid as third parameter.
    QByteArray columns(defs.size(), '0');
    bool any = false;
    for (int i = 0; i < defs.size(); ++i) {
        if (!changed[i] || m_columns[i] < 0)
            continue;
        // A changed number may lie beyond the one remembered for the next insert, so that one is
        // dropped.
        if (defs[i].type == FieldType::AutoInc)
            database().forgetAutoInc(m_location.schema, m_tableName);
        columns[i] = '1';
        any = true;
    }
    // With only calculated fields changed there is nothing to store, and the write is not counted.
    if (!any)
        return;
    if (m_updates.size() >= 64 && !m_updates.contains(columns))
        m_updates.clear();  // a long-open table edited many ways keeps only the recent ones
    // A reference into the hash: nothing may be added to m_updates or removed from it while this
    // is in use.
    std::shared_ptr<Statement> &update = m_updates[columns];
    if (!update) {
        QStringList sets;
        for (int i = 0; i < defs.size(); ++i)
            if (columns[i] == '1')
                sets << quoteIdent(defs[i].name) + QStringLiteral("=?");
        update = database().prepareShared(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(qualifiedName(), sets.join(QLatin1Char(','))));
    }
    Statement &st = *update;
    st.reset();
    int param = 0;
    // Walks the fields in the same sequence as the SET list was built, which is what matches each
    // value to its parameter. The rowid comes last.
    for (int i = 0; i < defs.size(); ++i)
        if (columns[i] == '1')
            st.bind(++param, toStorage(defs[i], buffer[i]));
    st.bind(++param, id);
    noteWrite();
    st.step();
    st.reset();
}

void Table::deleteRow(qint64 id)
{
    // The remembered number may rest on the row that is about to go.
    database().forgetAutoInc(m_location.schema, m_tableName);
    StatementLease st = database().prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(qualifiedName()));
    st.bind(1, id);
    noteWrite();
    st.step();
    st.reset();
}

}  // namespace kv::store
