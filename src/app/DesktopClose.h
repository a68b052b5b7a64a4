#pragma once
// Closing the program when the desktop asks (a logout, a closed terminal,
// Ctrl+C): the way a clerk would close it. Each modal form or message that
// is open is closed as its close box closes it (a form without a close box
// the way the clerk leaves it, ui::Form::CloseForDesktop), so that the code
// that showed it goes on as after a cancel; a question that the closing
// asks is closed in turn, which gives it the answer of its close box, the
// cancel. Once only the main message loop
// runs, the main window is closed through its own close (the payroll's
// tables closed, the single-instance marker removed) and the loop ends.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kv::app {

class DesktopClose : public QObject {
    Q_OBJECT
public:
    explicit DesktopClose(QObject *parent = nullptr);

    // The window closed last; until it is set only the message loop ends.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    // Starts closing; called from the event loop when it waits for events.
    void request();

    // A modal form that stays open through this many attempts is left
    // open: a second signal from the desktop then ends the program.
    static constexpr int MaxModalCloses = 20;

private:
    void step();

    QPointer<QWidget> m_mainWindow;
    int m_modalCloses = 0;
    bool m_closing = false;
};

}  // namespace kv::app
