#pragma once
// A real SMTP server for tests (Python's aiosmtpd, tests/support/smtp_server.py)
// on 127.0.0.1 and a free port, with a throw-away certificate authority made
// for it. It accepts the login of kUser with kPassword and refuses every
// other, requires TLS (STARTTLS or implicit), and stores every message it
// receives, parsed by Python's own MIME parser. Started by the constructor,
// which waits until the server listens; stopped by the destructor.

#include "support/TestServerProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kv::test {

class SmtpTestServer {
public:
    enum class Tls { StartTls, Implicit };

    static constexpr const char *kUser = "payroll@test.local";
    static constexpr const char *kPassword = "s3cret-Pass";
    static constexpr const char *kRefusedUser = "refused@test.local";

    struct Attachment {
        QString fileName;       // as a mail reader shows it: the RFC 2231 name where there is one
        QString plainFileName;  // the plain filename= parameter
        QStringList headerNames;
        QString contentType;
        QByteArray bytes;  // decoded
    };
    struct Received {
        QString mailFrom;
        QStringList rcptTos;  // the envelope's recipients
        QString to;           // the To header
        QString subject;      // decoded
        QStringList headerNames;  // of the message, in order
        QString body;         // the decoded plain-text part
        std::vector<Attachment> attachments;
        QByteArray raw;       // the message as received
    };

    // `certificateHost`: the name the server's certificate is made for;
    // "localhost" also covers 127.0.0.1, any other name does not.
    explicit SmtpTestServer(Tls tls = Tls::StartTls, const QString &certificateHost = QStringLiteral("localhost"));
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const;
    // The throw-away CA that signed the server's certificate.
    QString caFile() const;

    // The messages received so far, in order.
    std::vector<Received> messages() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestServerProcess> m_server;
};

}  // namespace kv::test
