#pragma once
// A test server written in Python (a script of this folder), run as a child
// process on 127.0.0.1. The constructor starts it and waits until it prints
// "LISTENING <port>"; stop() and the destructor end it.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

class TestServerProcess {
public:
    // `what` names the server in the error thrown when it does not start.
    TestServerProcess(const QString &script, const QStringList &arguments, const QString &what);
    ~TestServerProcess();
    TestServerProcess(const TestServerProcess &) = delete;
    TestServerProcess &operator=(const TestServerProcess &) = delete;

    int port() const { return m_port; }
    // Ends the server; the port then refuses connections.
    void stop();

private:
    QProcess m_process;
    int m_port = 0;
};

// The folder of the support scripts.
QString supportScript(const char *fileName);

}  // namespace kv::test
