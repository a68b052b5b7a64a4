#pragma once
// A real FTP server for tests (pyftpdlib, tests/support/ftp_server.py) on
// 127.0.0.1 and a free port. It serves root() to kUser with kPassword and
// refuses every other login. With Tls::Explicit it is an FTPS server that
// requires "AUTH TLS" and encrypted data connections, with a certificate
// signed by a throw-away CA made for it; with Tls::None it is plain FTP only.
// Started by the constructor, which waits until the server listens; stopped
// by stop() or the destructor.

#include "support/TestServerProcess.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kv::test {

class FtpTestServer {
public:
    enum class Tls { Explicit, None };
    enum class Break { Abort, Stall };

    static constexpr const char *kUser = "kovaldi";
    static constexpr const char *kPassword = "ftp-S3cret";

    // `certificateHost`: the name the server's certificate is made for;
    // "localhost" also covers 127.0.0.1, any other name does not.
    explicit FtpTestServer(Tls tls = Tls::Explicit, const QString &certificateHost = QStringLiteral("localhost"));
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const;
    QString caFile() const;
    // The folder the server serves as the login folder.
    QString root() const;
    // The path in root() of a server path such as "in/hours.xlsx".
    QString pathOf(const QString &serverPath) const;

    // From now on the listing (NLST) of `folder` ("" for the login folder)
    // answers `names`, whatever the folder holds.
    void scriptListing(const QString &folder, const QStringList &names);
    // From now on a download of `serverPath` sends its first `bytes` bytes and
    // then ends with "426" (Abort) or sends nothing more (Stall).
    void breakDownload(const QString &serverPath, Break how, int bytes);

    void stop();

private:
    void writeRules() const;

    QTemporaryDir m_dir;
    QJsonObject m_rules;
    std::unique_ptr<TestServerProcess> m_server;
};

}  // namespace kv::test
