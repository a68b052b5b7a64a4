// Termination signals reach the event loop as requests, and only when the
// loop waits for events.

#include "platform/os/TerminationSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

using kv::os::TerminationSignals;

namespace {

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

// Lets events run for a while without ever waiting for them, as work under
// way does.
void runEventsWithoutWaiting()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

QList<int> requestsUntilTheLoopWaits(TerminationSignals &termination, QList<int> &requested)
{
    QEventLoop loop;
    QObject::connect(&termination, &TerminationSignals::requested, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return requested;
}

TEST(TerminationSignals, EachSignalIsRequestedOnceTheLoopWaitsAndNotDuringWork)
{
    for (int number : TerminationSignals::handledSignals()) {
        SCOPED_TRACE(number);
        ASSERT_EQ(currentHandler(number), SIG_DFL);
        {
            TerminationSignals termination;
            QList<int> requested;
            QObject::connect(&termination, &TerminationSignals::requested, [&](int n) { requested << n; });

            ASSERT_EQ(raise(number), 0);
            runEventsWithoutWaiting();
            EXPECT_TRUE(requested.isEmpty());
            // The request gives the signal its former action back: a second
            // one would end the program at once.
            EXPECT_EQ(currentHandler(number), SIG_DFL);

            EXPECT_EQ(requestsUntilTheLoopWaits(termination, requested), QList<int>{number});
            runEventsWithoutWaiting();
            EXPECT_EQ(requested, QList<int>{number});
        }
        EXPECT_EQ(currentHandler(number), SIG_DFL);
    }
}

TEST(TerminationSignals, HandlersLastAsLongAsTheObjectAndIgnoredSignalsStayIgnored)
{
    signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals termination;
        EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_THROW(TerminationSignals second, std::logic_error);
        EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);  // the refused one changed nothing

        QList<int> requested;
        QObject::connect(&termination, &TerminationSignals::requested, [&](int n) { requested << n; });
        ASSERT_EQ(raise(SIGHUP), 0);
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(requested.isEmpty());
    }
    EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    signal(SIGHUP, SIG_DFL);
}

}  // namespace
