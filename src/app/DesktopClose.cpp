#include "app/DesktopClose.h"

#include "platform/os/TerminationSignals.h"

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
        modal->close();
        os::callWhenIdle(this, [this] { step(); });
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
