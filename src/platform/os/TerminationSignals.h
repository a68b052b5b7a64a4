#pragma once
// The desktop's requests to end the program, which arrive as signals: a
// logout or shutdown (SIGTERM), a closed terminal (SIGHUP), Ctrl+C (SIGINT).
// The signal handler only writes the signal's number into a socket pair; the
// event loop reads it there and emits requested() the next time a running
// event loop is about to wait for events, never from inside a
// processEvents() call of work under way. After the first request the
// signals have their former actions again, so that a second one ends a
// program that cannot close gently. A signal ignored at the start (a program
// started with nohup) stays ignored.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kv::os {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one instance may live at a time (a second
    // one throws std::logic_error).
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts back the signals' former actions.
    ~TerminationSignals() override;

    // SIGTERM, SIGHUP and SIGINT.
    static QList<int> handledSignals();

signals:
    // Emitted once, for the first signal that arrived.
    void requested(int signalNumber);

private:
    void readSignals();
    void restoreActions();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};

// Runs `call` once, the next time the event loop of `context`'s thread is
// about to wait for events: at the top of an event loop, with no work of a
// slot under way at that loop's level. Nothing runs when `context` is gone
// first.
void callWhenIdle(QObject *context, std::function<void()> call);

}  // namespace kv::os
