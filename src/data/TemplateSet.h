#pragma once
// The template table set in the program folder, from which every payroll is
// made, and the tables shared by all payrolls that lie beside it.

#include <QString>
#include <QStringList>

namespace kv::data {

// Tables of the program folder that are not templates but shared by all
// payrolls (each row carries the payroll's name).
QStringList programWideTableNames();

// Creates in the program folder every template and shared table that is
// missing, with the default rows of the template, and the upgrade marker
// files. Tables that exist are left as they are. Returns the tables created.
QStringList ensureTemplateSet(const QString &programFolder);

// Creates, empty, every table of the template set that the payroll folder
// lacks. Returns the tables created.
QStringList ensurePayrollTables(const QString &payrollFolder);

// Fills a new, empty payroll folder with a copy of every template table and
// the marker files, in one transaction.
void copyTemplateSet(const QString &programFolder, const QString &payrollFolder);

}  // namespace kv::data
