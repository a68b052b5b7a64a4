#include "support/KilledChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace kv::test {

namespace {

const char kCaseVariable[] = "KOVALDI_KILLED_CHILD_CASE";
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
    std::printf("\n%s\n", kAtThePoint);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

std::unique_ptr<QProcess> startChild(const QString &childCase, const QMap<QString, QString> &values)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCaseVariable), childCase);
    for (auto value = values.begin(); value != values.end(); ++value)
        environment.insert(QLatin1String(kValuePrefix) + value.key(), value.value());
    auto child = std::make_unique<QProcess>();
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    return child;
}

KilledChild killAtPoint(const QString &childCase, const QMap<QString, QString> &values, int timeoutMs)
{
    const std::unique_ptr<QProcess> started = startChild(childCase, values);
    QProcess &child = *started;
    KilledChild result;
    if (!child.waitForStarted(timeoutMs)) {
        result.output = child.errorString();
        return result;
    }
    QByteArray output;
    const QDeadlineTimer deadline(timeoutMs);
    while (!output.contains(kAtThePoint) && child.state() == QProcess::Running && !deadline.hasExpired()) {
        child.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += child.readAll();
    }
    result.reachedPoint = output.contains(kAtThePoint);
    if (child.state() == QProcess::Running)
        ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(timeoutMs);
    output += child.readAll();
    result.output = QString::fromLocal8Bit(output);
    return result;
}

}  // namespace kv::test
