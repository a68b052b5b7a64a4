#pragma once
// The log-in that guards a step on a payroll other than the open one: the
// data module's user table is pointed at that payroll and the log-in dialog
// is shown.

#include <QString>

namespace kv::shell {

// Points Tablewagwd at `payrollFolder` and shows the log-in dialog; true when
// a user of that payroll logged in. A successful log-in sets the user's name
// and access level as every log-in does.
bool logInToPayroll(const QString &payrollFolder);

}  // namespace kv::shell
