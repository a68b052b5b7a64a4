#pragma once
// Rows put into and read back from any table of a payroll folder through
// cursors of their own, for fixtures that set up and check tables directly.

#include "platform/store/Table.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace kv::test {

// Appends a row with `values` through the cursor.
inline void addRow(store::Table &table, const QVariantMap &values)
{
    table.Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        table.FieldByName(it.key()).SetValue(it.value());
    table.Post();
}

// A row in a table of the folder, through a cursor of its own.
inline void putRow(const QString &folder, const QString &table, const QVariantMap &values)
{
    store::Table t;
    t.SetDatabaseName(folder);
    t.SetTableName(table);
    t.Open();
    addRow(t, values);
}

// Every row of a table of the folder whose `field` is `number` (every row
// when `field` is empty), in entry order.
inline std::vector<QVariantMap> rowsOf(const QString &folder, const QString &table, const QString &field = QString(),
                                       int number = 0)
{
    store::Table t;
    t.SetDatabaseName(folder);
    t.SetTableName(table);
    t.Open();
    std::vector<QVariantMap> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!field.isEmpty() && t.FieldByName(field).AsInteger() != number)
            continue;
        QVariantMap row;
        for (const QString &name : t.FieldNames())
            row.insert(name, t.FieldByName(name).Value());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kv::test
