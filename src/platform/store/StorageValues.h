#pragma once
// How field values are kept in SQLite columns: text as UTF-8, integers and
// booleans as integers, money and floats as reals, dates and times as ISO
// text (so SQL compares them correctly), pictures and blobs as blobs.

#include "platform/store/Database.h"
#include "platform/store/Layout.h"

#include <QVariant>

namespace kv::store {

QVariant toStorage(const FieldDef &def, const QVariant &value);
QVariant fromStorage(const Statement &st, int column, FieldType type);

}  // namespace kv::store
