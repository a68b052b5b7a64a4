#pragma once
// Payroll folders under the program folder: which sub-folders are payrolls,
// which hold a payroll database that cannot be read, and closing the open
// payroll's tables.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::data {

// What a folder's database says of it. A payroll folder holds a database
// with the company and employee-detail tables; a database that cannot be
// read is reported with its problem in words ("Damaged database: file is
// not a database"), so that the payroll is not taken for no payroll at all.
struct PayrollFolderCheck {
    bool payroll = false;
    QString problem;  // empty unless the database could not be read
};
PayrollFolderCheck checkPayrollFolder(const QString &folder);
bool isPayrollFolder(const QString &folder);

// The words for a database error's SQLite code: "Damaged database: ..."
// for a damaged file, "Cannot be read: ..." for any other failure.
QString databaseProblemText(int sqliteCode);

// One row of the payroll list: a payroll folder, or a folder whose database
// cannot be read, with its problem.
struct PayrollFolderEntry {
    QString name;
    QString problem;
};

// The payroll folders directly under `programFolder`, by name: sub-folders
// without a dot in their name (as the original listed them) that are
// payroll folders or hold a database that cannot be read.
QList<PayrollFolderEntry> payrollFolders(const QString &programFolder);

// Closes every table and query of the data module and the payroll-name
// client dataset, and makes the program folder the current folder again.
void closePayrollData();

}  // namespace kv::data
