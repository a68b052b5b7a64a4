#pragma once
// Start-up of the program: the program folder, the data module and the
// template set, and the whole start-up sequence with the splash form.

#include <QString>
#include <QStringList>

namespace kv::app {

// Records the program folder, creates the data module and makes sure the
// template tables exist there, then sets right what an interrupted restore
// or year end left (a warning for what it cannot). Returns the tables it had
// to create.
QStringList startUp(const QString &workingFolder);
void shutDown();

// The program's main block: splash form, main window, data module, message
// loop. Returns the exit code.
int runProgram(int &argc, char **argv);

}  // namespace kv::app
