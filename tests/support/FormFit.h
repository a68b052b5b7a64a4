#pragma once
// Checks that a shown window fits the screen the program is made for
// (1024 x 768) and that nothing inside it is cut off: every control lies
// inside its parent, and the text of every label, button, group-box title,
// read-only edit and grid header fits its control, measured with the
// control's own font. Controls hidden on purpose are skipped; the pages of
// a notebook or wizard that are not showing are brought up one by one and
// checked as well; what a scroll area scrolls may be larger than its view.

#include <QSize>
#include <QStringList>

class QWidget;

namespace kv::test {

// The screen the program is made for.
inline constexpr QSize kDesignScreen{1024, 768};

// One line per fault found in `window` (shown), naming the control by its
// chain of object or class names; empty when everything fits.
QStringList fitProblems(QWidget &window);

}  // namespace kv::test
