#pragma once
// The built-in credentials as program-wide settings: section [Security] of
// the program's settings file (programSettingsPath()), each key holding a
// password hash, never the password itself. Nothing is compiled in: without
// `TechnicianPassword` the technician log-in is off; without
// `InitialPassword` the level-5 user that the user list re-creates gets a
// password that the clerk types.

#include <QString>

namespace kv::data {

// The user name of a log-in with the technician password.
inline constexpr char kTechnicianUserName[] = "Kovaldi Technician";

// The stored hashes; "" when the key is absent or holds no well-formed hash.
QString technicianPasswordHash();
QString initialPasswordHash();

// For installers and tests: stores the hash of `plain`; an empty `plain`
// removes the key (the setting is off).
void setTechnicianPassword(const QString &plain);
void setInitialPassword(const QString &plain);

}  // namespace kv::data
