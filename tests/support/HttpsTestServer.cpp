/*
 * Runs a Python HTTPS server as a child process on a temporary folder that holds both the served
 * files and the certificates. Tests put files under root(), fetch them through url() and check the
 * server against caFile().
 */
#include "support/HttpsTestServer.h"

#include <QDir>

#include <stdexcept>

namespace kv::test {

HttpsTestServer::HttpsTestServer(const QString &certificateHost)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the HTTPS server");
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("root"));
    dir.mkpath(QStringLiteral("certs"));
    m_server = std::make_unique<TestServerProcess>(
        supportScript("https_server.py"),
        QStringList{QStringLiteral("--root"), root(), QStringLiteral("--certs"), dir.filePath(QStringLiteral("certs")),
                    QStringLiteral("--cert-host"), certificateHost},
        QStringLiteral("HTTPS test server"));
}

// Members go in reverse order, so the process object is destroyed before the folder it works in.
HttpsTestServer::~HttpsTestServer() = default;

int HttpsTestServer::port() const
{
    return m_server->port();
}

QString HttpsTestServer::caFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("certs/ca.pem"));
}

QString HttpsTestServer::root() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("root"));
}

QString HttpsTestServer::url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(port()).arg(path);
}

}  // namespace kv::test
