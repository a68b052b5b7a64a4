#pragma once
// How field values are kept in SQLite columns: text as UTF-8, integers and
// booleans as integers, money and floats as reals, dates and times as ISO
// text (so SQL compares them correctly), pictures and blobs as blobs.

#include "platform/store/Database.h"
#include "platform/store/Layout.h"

#include <QDate>
#include <QVariant>
#include <QVector>

namespace kv::store {

// "yyyy-MM-dd", as Qt writes an ISO date (an invalid date gives "").
QString isoDateText(const QDate &date);
QVariant toStorage(const FieldDef &def, const QVariant &value);
// Text longer than its field's size keeps its first characters, as a post
// stores it.
void cutTextToFieldSizes(const QList<FieldDef> &defs, QVector<QVariant> &buffer);
QVariant fromStorage(const Statement &st, int column, FieldType type);

}  // namespace kv::store
