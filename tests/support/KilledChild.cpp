/*
 * Runs the current test a second time as a child process and kills or suspends it at a chosen
 * point. The parent passes the case and its values through environment variables, and the child
 * reports back by printing a marker line that the parent looks for in the merged output.
 * killAtPoint ends the child there, while StoppedChild waits for it to be suspended and can later
 * resume it. startChild only launches it and leaves the rest to the caller.
 */
#include "support/KilledChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace kv::test {

namespace {

const char kCaseVariable[] = "KOVALDI_KILLED_CHILD_CASE";
// The case variable begins with this prefix too, so a value named "CASE" would overwrite the case
// in launchChild.
const char kValuePrefix[] = "KOVALDI_KILLED_CHILD_";
const char kAtThePoint[] = "KOVALDI-KILLED-CHILD-AT-THE-POINT";

}  // namespace

QString childCase()
{
    return qEnvironmentVariable(kCaseVariable);
}

QString childValue(const QString &name)
{
    return qEnvironmentVariable((QLatin1String(kValuePrefix) + name).toLocal8Bit().constData());
}

void waitToBeKilled()
{
    // The leading newline puts the marker on a line of its own, even after unfinished output.
    std::printf("\n%s\n", kAtThePoint);
    // Standard output is a pipe here and so is buffered; without the flush the parent would not
    // see the marker while the child waits.
    std::fflush(stdout);
    // pause() returns after a handled signal, hence the loop.
    for (;;)
        ::pause();
}

namespace {

// Starts the current test again as a child for the case, with the values.
bool launchChild(QProcess &child, const QString &childCase, const QMap<QString, QString> &values, int timeoutMs)
{
    // This is null outside a running test, so children can be launched only from within one.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCaseVariable), childCase);
    for (auto value = values.begin(); value != values.end(); ++value)
        environment.insert(QLatin1String(kValuePrefix) + value.key(), value.value());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    return child.waitForStarted(timeoutMs);
}

// Reads what the child writes until it says it stands at the point.
bool readToThePoint(QProcess &child, QByteArray &output, const QDeadlineTimer &deadline)
{
    while (!output.contains(kAtThePoint) && child.state() == QProcess::Running && !deadline.hasExpired()) {
        // Waits at least 1 ms, because a deadline that never expires reports -1, which Qt would
        // take as a wait without limit.
        child.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        // The output is gathered and searched whole, so a marker split over two reads is still
        // found.
        output += child.readAll();
    }
    return output.contains(kAtThePoint);
}

// Whether the process is stopped by a signal ("T" in its status).
bool isStopped(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    // The line looks like "1234 (name) T 1 ...". The name may itself contain brackets, so the last
    // one counts, and the state letter stands two characters after it.
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.mid(end + 2, 1) == "T";
}

}  // namespace

std::unique_ptr<QProcess> startChild(const QString &childCase, const QMap<QString, QString> &values)
{
    auto child = std::make_unique<QProcess>();
    launchChild(*child, childCase, values, 30000);
    return child;
}

KilledChild killAtPoint(const QString &childCase, const QMap<QString, QString> &values, int timeoutMs)
{
    QProcess child;
    KilledChild result;
    if (!launchChild(child, childCase, values, timeoutMs)) {
        result.output = child.errorString();
        return result;
    }
    QByteArray output;
    result.reachedPoint = readToThePoint(child, output, QDeadlineTimer(timeoutMs));
    // A child that missed the point is killed as well, so a timeout leaves no process behind.
    if (child.state() == QProcess::Running)
        ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(timeoutMs);
    output += child.readAll();
    result.output = QString::fromLocal8Bit(output);
    return result;
}

void stopAtPoint()
{
    std::printf("\n%s\n", kAtThePoint);
    std::fflush(stdout);
    ::raise(SIGSTOP);
}

StoppedChild::StoppedChild(const QString &childCase, const QMap<QString, QString> &values, int timeoutMs)
    : m_child(std::make_unique<QProcess>()), m_timeoutMs(timeoutMs)
{
    if (!launchChild(*m_child, childCase, values, timeoutMs)) {
        m_output = m_child->errorString().toLocal8Bit();
        return;
    }
    const QDeadlineTimer deadline(timeoutMs);
    if (!readToThePoint(*m_child, m_output, deadline))
        return;
    // The marker is printed before SIGSTOP is raised, so seeing it does not yet mean the child
    // stands still; the process state is polled until it does.
    while (!isStopped(m_child->processId()) && m_child->state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(1);
    m_stopped = isStopped(m_child->processId());
}

StoppedChild::~StoppedChild()
{
    // SIGKILL also ends a suspended process, so no SIGCONT is needed first.
    if (m_child->state() == QProcess::Running) {
        ::kill(pid_t(m_child->processId()), SIGKILL);
        m_child->waitForFinished(m_timeoutMs);
    }
}

int StoppedChild::goOn()
{
    if (m_child->state() != QProcess::Running)
        return -1;
    ::kill(pid_t(m_child->processId()), SIGCONT);
    const bool ended = m_child->waitForFinished(m_timeoutMs);
    m_output += m_child->readAll();
    // A crash or a timeout gives -1, so an exit code counts only after a normal end.
    return ended && m_child->exitStatus() == QProcess::NormalExit ? m_child->exitCode() : -1;
}

}  // namespace kv::test
