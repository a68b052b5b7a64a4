#pragma once
// The CSV files that the fast-entry form writes of its pages, in the open
// payroll's folder, for the desktop's spreadsheet program: Windows-1252
// text, lines ended by CR LF, a title line, a heading line and one line per
// listed pay sheet. Values are separated by commas; a value holding a
// comma, a double quote or a line break is quoted with its quotes doubled,
// so a name such as "Botha, J" or a number written "8,5" stays in its
// column.

#include <QString>
#include <QStringList>

namespace kv::store {
class Field;
}

namespace kv::fastentry {

// A field's value in an export: nothing for an empty field, a number in
// general number text with the regional decimal separator (8.5, 12, 0.25),
// a date in the regional short date, any other value as its text.
QString exportText(const store::Field &field);

// The values as one line of the file.
QString exportLine(const QStringList &values);

}  // namespace kv::fastentry
