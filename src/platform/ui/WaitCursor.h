#pragma once
// The hourglass for the whole screen while a scope runs: the application's
// override cursor is the wait cursor until the scope ends, however it ends.

#include <QApplication>

namespace kv::ui {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace kv::ui
