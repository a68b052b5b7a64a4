#include "support/SmtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace kv::test {

namespace {

// Debian's interpreter holds python3-aiosmtpd; another python3 on the PATH
// (a version manager's) may not.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                : QStringLiteral("python3");
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

}  // namespace

SmtpTestServer::SmtpTestServer(Tls tls, const QString &certificateHost)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the SMTP server");
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("mail"));
    dir.mkpath(QStringLiteral("certs"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python(), {QStringLiteral(KOVALDI_SMTP_SERVER_SCRIPT), QStringLiteral("--mail"),
                               dir.filePath(QStringLiteral("mail")), QStringLiteral("--certs"),
                               dir.filePath(QStringLiteral("certs")), QStringLiteral("--tls"),
                               tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"),
                               QStringLiteral("--cert-host"), certificateHost});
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
    m_process.kill();
    m_process.waitForFinished(2000);
    throw std::runtime_error("the SMTP test server did not start: " + line.toStdString());
}

SmtpTestServer::~SmtpTestServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString SmtpTestServer::caFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("certs/ca.pem"));
}

std::vector<SmtpTestServer::Received> SmtpTestServer::messages() const
{
    const QDir mail(QDir(m_dir.path()).filePath(QStringLiteral("mail")));
    std::vector<Received> out;
    for (int n = 1; QFileInfo::exists(mail.filePath(QStringLiteral("%1.json").arg(n))); ++n) {
        const QJsonObject record = QJsonDocument::fromJson(readAll(mail.filePath(QStringLiteral("%1.json").arg(n)))).object();
        Received received;
        received.mailFrom = record[QStringLiteral("mail_from")].toString();
        for (const QJsonValue &to : record[QStringLiteral("rcpt_tos")].toArray())
            received.rcptTos << to.toString();
        received.to = record[QStringLiteral("to")].toString();
        received.subject = record[QStringLiteral("subject")].toString();
        received.body = record[QStringLiteral("body")].toString();
        for (const QJsonValue &value : record[QStringLiteral("attachments")].toArray()) {
            const QJsonObject a = value.toObject();
            received.attachments.push_back({a[QStringLiteral("filename")].toString(),
                                            a[QStringLiteral("content_type")].toString(),
                                            readAll(mail.filePath(a[QStringLiteral("file")].toString()))});
        }
        received.raw = readAll(mail.filePath(QStringLiteral("%1.eml").arg(n)));
        out.push_back(std::move(received));
    }
    return out;
}

}  // namespace kv::test
