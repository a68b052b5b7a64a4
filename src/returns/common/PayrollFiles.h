#pragma once
// The files of the open payroll that the returns read and write beside its
// tables (VERWERK.INI, the fault list, the declaration and certificate
// files), named by their bare names.

#include <QString>

namespace kv::returns {

// The payroll's files by bare name.
QString payrollFile(const QString &name);

}  // namespace kv::returns
