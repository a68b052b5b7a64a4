#pragma once
// Storing new rows of a table: the INSERT of a layout's stored fields,
// prepared once and shared by every row (a cursor's posts go through it),
// and a writer that appends rows without a cursor.

#include "platform/store/Database.h"
#include "platform/store/Layout.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace kv::store {

class Table;

// The INSERT of one table for the stored fields of a buffer laid out as
// `layout` (calculated fields are left out). The table gives its AutoInc
// numbers whatever fields a cursor declares: an AutoInc column of the
// table's registered layout that `layout` leaves out is numbered too.
class TableInserter {
public:
    TableInserter(Database &db, const QString &schema, const QString &table, const TableLayout &layout);

    // Stores the buffer as a new row and returns its row id. An AutoInc
    // field left empty gets the table's next number, written into the
    // buffer; the number is taken under the write lock (Database::
    // nextAutoInc), outside a transaction in a level of its own with the
    // insert. When the row cannot be stored the error propagates and the
    // buffer's AutoInc fields are empty again.
    qint64 insert(QVector<QVariant> &buffer);

private:
    qint64 numberAndStore(QVector<QVariant> &buffer, const std::vector<int> &numbered);
    qint64 store(const QVector<QVariant> &buffer, const std::vector<qint64> &undeclared);

    Database &m_db;
    QString m_schema;
    QString m_table;
    QList<FieldDef> m_defs;
    std::vector<int> m_stored;    // buffer index of each column of the statement
    QStringList m_undeclared;     // AutoInc columns after them that the buffer lacks
    // The counters' keys of the AutoInc fields (by buffer index) and of
    // the undeclared columns, made once.
    std::vector<Database::AutoIncKey> m_fieldKeys;
    std::vector<Database::AutoIncKey> m_undeclaredKeys;
    std::shared_ptr<Statement> m_statement;
};

// Appends rows to the table of a cursor component without the cursor: no
// row list is kept, so a row costs the same however many rows the table
// already holds. Values take the conversions of the component's fields,
// text is cut to its field's size and AutoInc fields get their numbers, as
// a post of the cursor stores them. No dataset event runs, so a component
// with insert or post events is refused: its rows go through the cursor.
// A master link gives a row nothing; the writer sets the link fields.
class TableWriter {
public:
    explicit TableWriter(Table &component);  // open or closed
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    const TableLayout &layout() const { return m_layout; }
    // The index of a field of the component's layout; throws DataSetError
    // when there is none.
    int fieldIndex(const QString &name) const;
    // Sets a field of the row being built, as a post of the cursor would
    // store it (storableValue: the field's type, the currency range, four
    // decimals for currency).
    void set(int field, const QVariant &value);
    // Stores the row being built and starts an empty one.
    void append();
    // The writing is done: the component, when open, fetches its rows again.
    void finish();

private:
    Table &m_component;
    TableLayout m_layout;
    QVector<QVariant> m_buffer;
    std::unique_ptr<TableInserter> m_inserter;
};

}  // namespace kv::store
