#pragma once
// Start-up of the program: the program folder, the data module and the
// template set.

#include <QString>

namespace kv::app {

// Records the program folder, creates the data module and makes sure the
// template tables exist there. Returns the tables it had to create.
QStringList startUp(const QString &workingFolder);
void shutDown();

}  // namespace kv::app
