#pragma once
// Payroll folders under the program folder: which sub-folders are payrolls,
// and closing the open payroll's tables.

#include <QString>
#include <QStringList>

namespace kv::data {

// A payroll folder holds a database with the company and employee-detail
// tables.
bool isPayrollFolder(const QString &folder);
// The payroll folders directly under `programFolder`, by name: sub-folders
// without a dot in their name (as the original listed them) that are
// payroll folders.
QStringList payrollNames(const QString &programFolder);

// Closes every table and query of the data module and the payroll-name
// client dataset, and makes the program folder the current folder again.
void closePayrollData();

}  // namespace kv::data
