#pragma once
// Commands of the pay-sheet form whose work is not part of this version
// stay on the form and say so when they are used.

#include <QString>

namespace kv::paysheet {

// Tells the user, in an information box, that `command` is not built yet.
void notBuiltYet(const QString &command);

}  // namespace kv::paysheet
