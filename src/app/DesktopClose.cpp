#include "app/DesktopClose.h"

#include "platform/os/TerminationSignals.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QThread>

namespace kv::app {

DesktopClose::DesktopClose(QObject *parent) : QObject(parent) {}

void DesktopClose::request()
{
    if (m_closing)
        return;
    m_closing = true;
    step();
}

void DesktopClose::step()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (++m_modalCloses > MaxModalCloses)
            return;
        // The next step is due before the close: a close that asks a
        // question (a message, a log-in) waits in a loop of its own, and the
        // step closes that question in turn.
        os::callWhenIdle(this, [this] { step(); });
        if (auto *form = qobject_cast<ui::Form *>(modal))
            form->CloseForDesktop();
        else
            modal->close();
        return;
    }
    // A nested loop with no modal window (a wait of its own) is work under
    // way: the main window waits until it has ended.
    if (QThread::currentThread()->loopLevel() > 1) {
        os::callWhenIdle(this, [this] { step(); });
        return;
    }
    if (m_mainWindow)
        m_mainWindow->close();
    QCoreApplication::quit();
}

}  // namespace kv::app
