#pragma once
// Access checks of the main window's commands, and the message of a command
// whose form is not part of the program yet.

#include "platform/ui/NotBuilt.h"

#include <QString>

#include <initializer_list>

namespace kv::app {

// How a command refuses a user whose level it does not allow.
enum class Refusal {
    Error,        // "Te lae wagwoord" in an error dialog
    Information,  // the same text in an information dialog
    Silent,       // nothing is shown
};

// True when the logged-in user's level is one of `levels`; otherwise shows
// the refusal and returns false.
bool accessAllowed(std::initializer_list<int> levels, Refusal refusal);

// The commands whose form is not part of the program yet say so with the
// program's one message.
using ui::notBuiltYet;

}  // namespace kv::app
