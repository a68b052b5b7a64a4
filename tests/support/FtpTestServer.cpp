/*
 * Runs a Python FTP server as a child process inside a temporary folder and steers it through a
 * rules file. The constructor lays out the folder, writes the first rules and starts the script
 * with both paths. Later scripting calls change the rules kept in m_rules and write the whole set
 * out again, so earlier rules stay in force beside new ones.
 */
#include "support/FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <stdexcept>

namespace kv::test {

FtpTestServer::FtpTestServer(Tls tls, const QString &certificateHost)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the FTP server");
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("root"));
    dir.mkpath(QStringLiteral("certs"));
    // The rules file has to exist before the process starts, because its path goes on the command
    // line; at this point it holds an empty object.
    writeRules();
    m_server = std::make_unique<TestServerProcess>(
        supportScript("ftp_server.py"),
        QStringList{QStringLiteral("--root"), root(), QStringLiteral("--certs"), dir.filePath(QStringLiteral("certs")),
                    QStringLiteral("--rules"), dir.filePath(QStringLiteral("rules.json")), QStringLiteral("--tls"),
                    tls == Tls::Explicit ? QStringLiteral("explicit") : QStringLiteral("none"),
                    QStringLiteral("--cert-host"), certificateHost},
        QStringLiteral("FTP test server"));
}

FtpTestServer::~FtpTestServer() = default;

int FtpTestServer::port() const
{
    return m_server->port();
}

QString FtpTestServer::caFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("certs/ca.pem"));
}

QString FtpTestServer::root() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("root"));
}

QString FtpTestServer::pathOf(const QString &serverPath) const
{
    // Keep serverPath relative: QDir::filePath returns an absolute path unchanged, which would
    // point outside root().
    return QDir(root()).filePath(serverPath);
}

void FtpTestServer::scriptListing(const QString &folder, const QStringList &names)
{
    // toObject() gives a copy, empty on the first call, so the changed copy has to be put back
    // into m_rules.
    QJsonObject listings = m_rules[QStringLiteral("listings")].toObject();
    listings[folder.isEmpty() ? QStringLiteral(".") : folder] = QJsonArray::fromStringList(names);
    m_rules[QStringLiteral("listings")] = listings;
    writeRules();
}

void FtpTestServer::breakDownload(const QString &serverPath, Break how, int bytes)
{
    QJsonObject breaks = m_rules[QStringLiteral("breaks")].toObject();
    // Breaking "in/hours.xlsx" with Abort after 10 bytes stores ["abort", 10] under that path; a
    // second call for the path replaces it.
    breaks[serverPath] = QJsonArray{how == Break::Abort ? QStringLiteral("abort") : QStringLiteral("stall"), bytes};
    m_rules[QStringLiteral("breaks")] = breaks;
    writeRules();
}

void FtpTestServer::stop()
{
    m_server->stop();
}

// Written beside and renamed, so that the server never reads half a file.
void FtpTestServer::writeRules() const
{
    const QDir dir(m_dir.path());
    QFile file(dir.filePath(QStringLiteral("rules.json.new")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_rules).toJson()) < 0)
        throw std::runtime_error("cannot write the FTP server's rules");
    // Closing flushes the buffered bytes, which must happen before the rename puts the file in
    // place.
    file.close();
    // std::rename replaces an existing rules.json, whereas QFile::rename refuses when the target
    // exists.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("rules.json"))).constData())
        != 0)
        throw std::runtime_error("cannot replace the FTP server's rules");
}

}  // namespace kv::test
