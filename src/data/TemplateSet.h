#pragma once
// The template table set in the program folder, from which every payroll is
// made, and the tables shared by all payrolls that lie beside it.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace kv::data {

// Tables of the program folder that are not templates but shared by all
// payrolls (each row of the declaration tables carries the payroll's name;
// the clock punches "Data" belong to the whole installation).
QStringList programWideTableNames();

// Creates in the program folder every template and shared table that is
// missing, with the default rows of the template, and the upgrade marker
// files. Tables that exist are left as they are, but for an empty list of
// certificate source codes, which a template made by an earlier version
// held: it gets the template's list. Returns the tables created.
QStringList ensureTemplateSet(const QString &programFolder);

// Creates, empty, every table of the template set that the payroll folder
// lacks. Returns the tables created.
QStringList ensurePayrollTables(const QString &payrollFolder);

// Gives a payroll whose list of certificate source codes (`Kodes`) is
// empty, as every payroll made by an earlier version was, the list of its
// country. The accounts keep their codes. True when the list was filled;
// a payroll whose list holds a row is not written to.
bool ensureSourceCodes(const QString &payrollFolder);

// Called with each table's name before it is copied.
using TableCopyProgress = std::function<void(const QString &table)>;

// Fills a new, empty payroll folder from the template set of the program
// folder: every template table (in the template set's order) in one
// transaction, then the upgrade marker files. `company`, when given (field
// name -> value), is the new payroll's company record in place of the
// template's: the creation wizard's, so that what a clerk types for one
// payroll never reaches the template or the next payroll. In the same
// transaction the payroll is fitted to the country of its company record:
// the statutory fields of accounts 1 to 12 and the list of source codes
// become the country's (TemplateContent.h). A country without the skills
// levy gets a levy percentage of 0 in the payroll's "skills.ini", written
// after the commit. The creation wizard and every other maker of a payroll
// use this one copy. A template table missing from the program folder, or any other failure,
// throws; the payroll's database then holds none of the copied rows.
void copyTemplateSet(const QString &programFolder, const QString &payrollFolder, const TableCopyProgress &progress = {},
                     const QVariantMap &company = {});

}  // namespace kv::data
