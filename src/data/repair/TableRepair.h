#pragma once
// Finding the tables of a payroll's database into which no row can be
// written any more, and rebuilding one of them.
//
// A table is tested with SQLite's integrity check of that table and its
// indexes, and with a test row written and rolled back (which fails on a
// table another computer holds locked, or on a damaged index). A rebuild
// first writes a consistent copy of the whole database beside it as
// "Rebuild.sqlite", then, in one transaction, moves the table aside, creates
// it afresh from its own declaration, copies every row back, drops the old
// table and creates its indexes anew: it ends with all the rows or, when it
// fails, with the table as it was.

#include <QList>
#include <QString>

namespace kv::data {

struct TableCheckResult {
    QString table;
    QString problem;  // empty when the table passed
};

// The database file of `folder`; raises kv::rtl::InOutError when the folder
// holds none (no database is ever created by a check or a rebuild).
QString requirePayrollDatabase(const QString &folder);

// Tests every table of the folder's database, by name, ignoring letter
// case. Once the database turns out locked by another connection, the
// remaining tables are reported locked without waiting again.
QList<TableCheckResult> checkTables(const QString &folder);

// "Rebuild.sqlite" in `folder`.
QString rebuildCopyPath(const QString &folder);

// Rebuilds `table` of the folder's database as described above; returns the
// number of rows it holds afterwards. Raises (leaving the table as it was)
// when the copy, the rows or a unique index cannot be written.
qint64 rebuildTable(const QString &folder, const QString &table);

}  // namespace kv::data
