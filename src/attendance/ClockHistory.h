#pragma once
// The clock form's views of the punches: the clock-number and date filters
// of the Clock Data tab and the clock history "Klok_geskiedenis.csv".
//
// The filters are expression texts that the table engine parses into a
// predicate with the typed values bound in it (platform/store/Filter.h):
// nothing typed reaches SQL. The clock number is text, so its range
// compares texts: "1" to "9999" lets 10000 through and keeps 0101 out.
//
// The history is written in Windows-1252 with CR LF: the two heading lines,
// then one line per punch (date, time, clock number, name, status), each
// field quoted, with an apostrophe before a text that begins with "=", "+",
// "-" or "@" so that the spreadsheet takes no field for a formula.

#include <QString>
#include <QStringList>

namespace kv::store {
class Table;
}

namespace kv::attendance {

inline const QString kClockHistoryFile = QStringLiteral("Klok_geskiedenis.csv");

QString clockNumberFilter(const QString &from, const QString &to);
QString clockNumberAndDateFilter(const QString &from, const QString &to, const QString &date);

// The lines of the history: every punch of the table from the first, under
// its filter; leaves the table on its first punch.
QStringList clockHistoryLines(store::Table &punches);
// Writes them to the file in `payrollFolder` and returns its path; throws
// rtl::InOutError.
QString writeClockHistory(store::Table &punches, const QString &payrollFolder);

}  // namespace kv::attendance
