/*
 * Runs a Python SMTP server as a child process and turns the files it stores into structures a
 * test can compare. Each message is a numbered JSON record with a matching .eml file, and
 * attachments lie in files named by the record. messages() reads the folder anew on each call, so
 * it keeps no state between calls and a test may call it repeatedly while mail arrives.
 */
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace kv::test {

namespace {

// Throws instead of returning nothing, so a missing file is not mistaken for an empty attachment.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// A missing or non-array value gives an empty list, and an element that is not a string becomes an
// empty one.
QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &value : array.toArray())
        out << value.toString();
    return out;
}

}  // namespace

SmtpTestServer::SmtpTestServer(Tls tls, const QString &certificateHost)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the SMTP server");
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("mail"));
    dir.mkpath(QStringLiteral("certs"));
    m_server = std::make_unique<TestServerProcess>(
        supportScript("smtp_server.py"),
        QStringList{QStringLiteral("--mail"), dir.filePath(QStringLiteral("mail")), QStringLiteral("--certs"),
                    dir.filePath(QStringLiteral("certs")), QStringLiteral("--tls"),
                    tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"),
                    QStringLiteral("--cert-host"), certificateHost},
        QStringLiteral("SMTP test server"));
}

// The process object is destroyed first and the mail folder after it, as the reverse of their
// declaration.
SmtpTestServer::~SmtpTestServer() = default;

int SmtpTestServer::port() const
{
    return m_server->port();
}

QString SmtpTestServer::caFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("certs/ca.pem"));
}

std::vector<SmtpTestServer::Received> SmtpTestServer::messages() const
{
    const QDir mail(QDir(m_dir.path()).filePath(QStringLiteral("mail")));
    std::vector<Received> out;
    // Numbering starts at 1 and the first gap ends the loop: with 1.json, 2.json and 4.json, two
    // messages come back.
    for (int n = 1; QFileInfo::exists(mail.filePath(QStringLiteral("%1.json").arg(n))); ++n) {
        // Invalid JSON gives an empty object and thus empty fields, without an exception.
        const QJsonObject record = QJsonDocument::fromJson(readAll(mail.filePath(QStringLiteral("%1.json").arg(n)))).object();
        Received received;
        received.mailFrom = record[QStringLiteral("mail_from")].toString();
        received.rcptTos = strings(record[QStringLiteral("rcpt_tos")]);
        received.to = record[QStringLiteral("to")].toString();
        received.subject = record[QStringLiteral("subject")].toString();
        received.body = record[QStringLiteral("body")].toString();
        received.headerNames = strings(record[QStringLiteral("header_names")]);
        for (const QJsonValue &value : record[QStringLiteral("attachments")].toArray()) {
            const QJsonObject a = value.toObject();
            // The values are listed in the order of Attachment's fields; reordering that struct
            // means reordering them here, since several share a type and would still compile.
            received.attachments.push_back({a[QStringLiteral("filename")].toString(),
                                            a[QStringLiteral("plain_filename")].toString(),
                                            strings(a[QStringLiteral("header_names")]),
                                            a[QStringLiteral("content_type")].toString(),
                                            readAll(mail.filePath(a[QStringLiteral("file")].toString()))});
        }
        // The .eml file must be there once its .json is, or the whole call throws.
        received.raw = readAll(mail.filePath(QStringLiteral("%1.eml").arg(n)));
        out.push_back(std::move(received));
    }
    return out;
}

}  // namespace kv::test
