#pragma once
// Settings files of the company setup forms and the checks their values
// pass before they are stored.

#include <QString>

namespace kv::setup {

// A file of the open payroll's folder (ProgramFolder / open payroll / name),
// such as "RESET.INI".
QString payrollSettingsFile(const QString &fileName);

// A setting that the pay run divides by or converts to a number (the
// overtime factor `DEELTAL`, the leave factor `VERLOFFAKTOR`, a levy
// percentage) is stored only when it is a decimal number above 0 in the
// regional format; its value is returned through `value`.
bool isPositiveNumber(const QString &text, double *value = nullptr);

// "The <what> must be a number greater than 0." shown as an error; the
// forms call it when they refuse such a setting.
void refusePositiveNumber(const QString &what);

}  // namespace kv::setup
