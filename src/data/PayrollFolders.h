#pragma once
// Payroll folders under the program folder: which sub-folders are payrolls,
// which hold a payroll database that cannot be read, setting right what an
// interrupted restore or year end left, and closing the open payroll's
// tables.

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

// Sets right what restores, year ends and payroll copies that were killed or
// lost their power left under `programFolder` (their hidden working folders,
// and a payroll that was being swapped: see RestoreSwap.h); the work of a
// restore, year end or copy still running is left alone. Run at the start and before every
// list of payrolls. Returns a line for each folder that could not be set
// right (it is tried again next time); never throws.
QStringList recoverInterruptedWork(const QString &programFolder);

// Sets right the files that programs killed after or before a commit left
// beside the payroll's tables (store::settleStagedFiles): those of a
// committed transaction are put in place, the others removed. Run when the
// payroll is opened, and before it is backed up or copied. Returns a line
// for each file that could not be set right; never throws.
QStringList settlePayrollFiles(const QString &payrollFolder);
// The same before a backup or a copy, which would otherwise go without a
// file its tables belong with: raises KovaldiError naming the files that
// could not be set right, before anything is written.
void settlePayrollFilesOrRefuse(const QString &payrollFolder);

// The payroll folders directly under `programFolder`, by name: sub-folders
// without a dot in their name (as the original listed them) that are
// payroll folders or hold a database that cannot be read. Interrupted work
// is set right first (recoverInterruptedWork), so that a payroll caught in
// a swap is listed.
QList<PayrollFolderEntry> payrollFolders(const QString &programFolder);

// Closes every table and query of the data module and the payroll-name
// client dataset, and makes the program folder the current folder again.
void closePayrollData();

}  // namespace kv::data
