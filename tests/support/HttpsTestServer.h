#pragma once
// A small HTTPS server for tests (Python's http.server,
// tests/support/https_server.py) on 127.0.0.1 and a free port, serving the
// files of root() with a certificate signed by a throw-away CA made for it.
// Started by the constructor, which waits until the server listens; stopped
// by the destructor.

#include "support/TestServerProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kv::test {

class HttpsTestServer {
public:
    // `certificateHost`: the name the server's certificate is made for;
    // "localhost" also covers 127.0.0.1, any other name does not.
    explicit HttpsTestServer(const QString &certificateHost = QStringLiteral("localhost"));
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer &) = delete;
    HttpsTestServer &operator=(const HttpsTestServer &) = delete;

    int port() const;
    QString caFile() const;
    // The folder whose files the server serves.
    QString root() const;
    // "https://127.0.0.1:<port>/<path>".
    QString url(const QString &path) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestServerProcess> m_server;
};

}  // namespace kv::test
