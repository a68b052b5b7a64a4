#include "support/TestServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <stdexcept>

namespace kv::test {

namespace {

// Debian's interpreter holds the server packages (python3-aiosmtpd,
// python3-pyftpdlib); another python3 on the PATH (a version manager's) may not.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                : QStringLiteral("python3");
}

}  // namespace

QString supportScript(const char *fileName)
{
    return QDir(QStringLiteral(KOVALDI_TEST_SUPPORT_DIR)).filePath(QString::fromLatin1(fileName));
}

TestServerProcess::TestServerProcess(const QString &script, const QStringList &arguments, const QString &what)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The scripts import each other; no byte-code cache in the source tree.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    // A folder that outlives the server: the test's current folder may be a
    // payroll folder that is removed while the server runs.
    m_process.setWorkingDirectory(QStringLiteral(KOVALDI_TEST_SUPPORT_DIR));
    m_process.start(python(), QStringList{script} + arguments);
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    while (clock.elapsed() < 10000 && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        line += m_process.readAll();
        if (line.startsWith("LISTENING ") && line.endsWith('\n')) {
            m_port = line.mid(10).trimmed().toInt();
            return;
        }
    }
    stop();
    throw std::runtime_error("the " + what.toStdString() + " did not start: " + line.toStdString());
}

TestServerProcess::~TestServerProcess()
{
    stop();
}

void TestServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

}  // namespace kv::test
