#include "platform/os/TerminationSignals.h"

#include <QAbstractEventDispatcher>
#include <QList>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <memory>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace kv::os {

namespace {

// [0] is written by the handler, [1] read by the event loop.
int g_socketPair[2] = {-1, -1};
bool g_installed = false;

struct SavedAction {
    int signalNumber;
    struct sigaction action;
    bool handled;  // false for a signal that was ignored and left so
};
QList<SavedAction> g_saved;

extern "C" void onTerminationSignal(int signalNumber)
{
    // Only async-signal-safe calls here: one byte into the socket, errno kept.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_socketPair[0], &byte, 1);
    errno = savedErrno;
}

void closeSocketPair()
{
    for (int &fd : g_socketPair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

}  // namespace

QList<int> TerminationSignals::handledSignals()
{
    return {SIGTERM, SIGHUP, SIGINT};
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (g_installed)
        throw std::logic_error("Only one TerminationSignals may live at a time");
    // Non-blocking, so that a full socket can never stall the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_socketPair) != 0)
        throw std::runtime_error("Cannot create the socket pair for the termination signals");
    g_installed = true;
    m_notifier = new QSocketNotifier(g_socketPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);

    g_saved.clear();
    for (int signalNumber : handledSignals()) {
        SavedAction saved{signalNumber, {}, false};
        sigaction(signalNumber, nullptr, &saved.action);
        if (saved.action.sa_handler != SIG_IGN) {
            struct sigaction action = {};
            action.sa_handler = onTerminationSignal;
            sigemptyset(&action.sa_mask);
            // A second signal before the loop reads the first takes the
            // default action.
            action.sa_flags = SA_RESTART | SA_RESETHAND;
            sigaction(signalNumber, &action, nullptr);
            saved.handled = true;
        }
        g_saved.append(saved);
    }
}

TerminationSignals::~TerminationSignals()
{
    restoreActions();
    delete m_notifier;
    closeSocketPair();
    g_installed = false;
}

void TerminationSignals::restoreActions()
{
    for (const SavedAction &saved : std::as_const(g_saved)) {
        if (saved.handled)
            sigaction(saved.signalNumber, &saved.action, nullptr);
    }
    g_saved.clear();
}

void TerminationSignals::readSignals()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    int first = 0;
    while ((count = ::read(g_socketPair[1], bytes, sizeof bytes)) > 0) {
        if (!first)
            first = bytes[0];
    }
    if (!first || m_requested)
        return;
    m_requested = true;
    restoreActions();
    callWhenIdle(this, [this, first] { emit requested(first); });
}

void callWhenIdle(QObject *context, std::function<void()> call)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(context->thread());
    if (!dispatcher)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context,
                                   [connection, call = std::move(call)] {
                                       const std::function<void()> once = call;
                                       QObject::disconnect(*connection);
                                       once();
                                   });
}

}  // namespace kv::os
