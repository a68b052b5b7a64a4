#pragma once
// The employee name list that the exchange and the mobile app read to pair
// hours with employees: "<payroll>_NameList.csv" in the payroll's folder,
// Windows-1252 text with CR LF line ends:
//   NameList,<payroll>
//   Number,Name,Workgroup
//   <Nommer>,<Naam>,<Werkspan>       one line per listed pay sheet, in order
// A pay sheet without an employee number cannot be paired with hours: it is
// left out, and the clerk is told which.
// Fields are neither quoted nor escaped, so a comma or a line break in a
// name or work group would shift the fields of its line; such rows are
// listed to the clerk first, who cancels or lets each become a blank.
//
// Each upload adds a line to "NameListLogFile.txt" in the program folder:
//   <payroll>_NameList.csv, <date in the short date format>, <hh:mm:ss>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::fastentry {

struct NameListRow {
    int number = 0;
    QString name;
    QString workgroup;
};

QString nameListFileName(const QString &payroll);
inline const QString kNameListLog = QStringLiteral("NameListLogFile.txt");

// "7 Worker, A / Span 1" (number, name, work group; a line break shown as a
// blank) for each row whose name or work group holds a comma or a line
// break, in the rows' order.
QStringList rowsTheListCannotHold(const QList<NameListRow> &rows);

// The file's lines; commas and line breaks in names and work groups become blanks.
QStringList nameListLines(const QString &payroll, const QList<NameListRow> &rows);

// What the clerk is told of the pay sheets left out for want of an
// employee number, by their names; empty when there are none.
QString leftOutNote(const QStringList &namesWithoutNumber);

// The log line of an upload made at `when`.
QString nameListLogLine(const QString &payroll, const QDateTime &when);

}  // namespace kv::fastentry
