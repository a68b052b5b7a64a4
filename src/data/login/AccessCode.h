#pragma once
// The four-digit access code of the installation: it guards editing the
// pay-period calendar in place and the renumbering of employees. It is a
// program-wide setting, [Security] `AccessCode` of the program's settings
// file, kept as a password hash; nothing is compiled in, so without the key
// no typed code matches and the guarded commands stay closed.

#include <QString>

namespace kv::data {

// Four characters, each a digit 0 to 9.
bool isFourDigitCode(const QString &code);

// Whether `typed` is the installation's access code; false when none is set.
bool accessCodeMatches(const QString &typed);

// Stores the hash of `code` (four digits, else a KovaldiError); an empty
// code removes the setting.
void setAccessCode(const QString &code);

}  // namespace kv::data
