#pragma once
// "EarningAccounts.ini" [Verdienste] in the program folder, shared by every
// payroll: keys "1" to "10" mark the earning slots whose quantities count
// as hours worked, key "11" the piecework hours; "1"/"0", a missing key
// false.

#include <QString>

#include <array>

namespace kv::data {

inline constexpr int kHoursWorkedChoices = 11;
using HoursWorkedChoice = std::array<bool, kHoursWorkedChoices>;

HoursWorkedChoice readHoursWorkedChoice(const QString &programFolder);
// Throws kv::rtl::InOutError when the file cannot be written.
void writeHoursWorkedChoice(const QString &programFolder, const HoursWorkedChoice &choice);

}  // namespace kv::data
