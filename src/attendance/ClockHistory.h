#pragma once
// The clock history of the second clock form, written as a CSV file that a
// spreadsheet opens without taking a name for a formula.

#include <QString>
#include <QStringList>

namespace kv::store {
class Table;
}

namespace kv::attendance {

// A field of the clock history: between double quotes (those inside
// doubled), an apostrophe before a leading "=", "+", "-" or "@".
QString historyField(const QString &text);
// "Clock Data History", the heading, then Datum, Tyd, Magneetnr, Naam and
// Status of each punch in the cursor's order (under its filter).
QStringList clockHistoryLines(store::Table &punches);
// Writes "Klok_geskiedenis.csv" (Windows-1252, CR LF) into the folder and
// returns its path. Throws InOutError when it cannot be written.
QString writeClockHistory(store::Table &punches, const QString &folder);

}  // namespace kv::attendance
