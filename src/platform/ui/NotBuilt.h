#pragma once
// Commands whose work is not part of this version stay on their forms and
// say so when they are used, all with the one message.

#include <QString>

namespace kv::ui {

// Tells the user, in an information box, that `command` is not built yet:
// "\"<command>\" is not built yet in this version of Kovaldi."
void notBuiltYet(const QString &command);

}  // namespace kv::ui
