#pragma once
// Labour costing handed to the sibling farm product: each employee's
// costing amount of the current period written into the worker rows of its
// database file, "FarmDataFiles.db" in its data folder. The file is not
// ours: it is opened read-write without being created, its tables and
// columns are checked before anything is read, and every update is bound
// and runs in one transaction, so that a failure leaves it as it was.

#include <QString>

#include <vector>

namespace kv::store {
class Table;
}

namespace kv::piecework {

inline constexpr const char *kFarmDatabaseName = "FarmDataFiles.db";

struct CostingAmount {
    int employee = 0;  // the pay sheet's `Nommer`
    double amount = 0;
};

// The `CostingAmount` of every pay sheet of the table, in its order.
std::vector<CostingAmount> readCostingAmounts(store::Table &sheets);

// The folder by which the farm product knows this payroll: the payroll's
// folder with a trailing "/".
QString payrollKey(const QString &payrollFolder);

// Whether a `Payroll_Folder` of the farm product names the payroll folder
// `key`: compared as paths, "\" and "/" alike and a trailing separator
// or none, letter case counting.
bool samePayrollFolder(const QString &stored, const QString &key);

struct FarmExport {
    QString message;  // what the clerk is told: "Done" or why nothing was written
    int updated = 0;  // worker rows written
};

// Writes the amounts into the worker rows of the payroll whose
// `Payroll_Folder` names `key` (samePayrollFolder; the last such row of
// `Payrolls`), matched by `PayrollNo`; every matching row gets its
// employee's amount.
FarmExport exportToFarm(const QString &farmFolder, const QString &key, const std::vector<CostingAmount> &amounts);

}  // namespace kv::piecework
