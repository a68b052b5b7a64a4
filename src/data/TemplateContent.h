#pragma once
// What the template table set holds: which tables a new payroll is made
// from, in the order they are copied, and the rows the template holds when
// the program creates it in a fresh program folder.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kv::data {

struct TemplateRow {
    QString table;       // table name as in the layouts
    QVariantMap values;  // field name -> value; fields not named stay NULL
};

// Tables of the template set, in copy order (names as in the layouts).
QStringList templateTableNames();
// Upgrade marker files of the template set ("Ver2014.txt" ...), in order.
QStringList templateMarkerFiles();
// Default rows, in insertion order.
QList<TemplateRow> templateDefaultRows();

}  // namespace kv::data
