#pragma once
// Fills a new payroll folder from the template set of the program folder,
// table by table, so that a form can show which table is being copied.

#include <QString>

#include <functional>

namespace kv::data {

// Called with each table's name before it is copied.
using TableCopyProgress = std::function<void(const QString &table)>;

// Copies every template table (in the template set's order) from the program
// folder's database into the payroll folder's, in one transaction, then the
// upgrade marker files. A failure throws; the payroll's database then holds
// none of the copied rows.
void copyTemplateTables(const QString &programFolder, const QString &payrollFolder,
                        const TableCopyProgress &progress);

}  // namespace kv::data
