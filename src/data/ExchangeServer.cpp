/*
 * Keeps the connection settings of the exchange server in an INI section and derives from them the
 * server folder, the name of the password secret and the message shown before set-up. Reading and
 * writing use the same keys and must be changed together; the password passes through neither. The
 * company's own folder comes from a second INI file and is handed to exchangeFolder by the caller.
 */
#include "data/ExchangeServer.h"

#include "platform/ini/IniFile.h"

#include <QDir>

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("Exchange");

ini::IniFile settingsFile(const QString &programFolder)
{
    return ini::IniFile(QDir(programFolder).filePath(QStringLiteral("Kovaldi.ini")));
}

}  // namespace

bool ExchangeServer::isSetUp() const
{
    // Blanks alone do not count as a host or site folder, but they would as a user, which is kept
    // exactly as entered.
    return !host.trimmed().isEmpty() && !user.isEmpty() && !siteFolder.trimmed().isEmpty();
}

ExchangeServer readExchangeServer(const QString &programFolder)
{
    const ini::IniFile file = settingsFile(programFolder);
    ExchangeServer s;
    s.host = file.ReadString(kSection, QStringLiteral("Host"), QString()).trimmed();
    // The fallbacks for absent keys repeat the struct's member defaults; change both together, or
    // a new ExchangeServer and one read from an empty file will differ.
    s.port = file.ReadInteger(kSection, QStringLiteral("Port"), 21);
    s.user = file.ReadString(kSection, QStringLiteral("User"), QString());
    s.siteFolder = file.ReadString(kSection, QStringLiteral("SiteFolder"), QString()).trimmed();
    s.plainFtp = file.ReadBool(kSection, QStringLiteral("PlainFtp"), false);
    s.caFile = file.ReadString(kSection, QStringLiteral("CAFile"), QString());
    s.connectTimeoutSeconds = file.ReadInteger(kSection, QStringLiteral("ConnectTimeout"), 30);
    s.stallTimeoutSeconds = file.ReadInteger(kSection, QStringLiteral("StallTimeout"), 60);
    return s;
}

void writeExchangeServer(const QString &programFolder, const ExchangeServer &server)
{
    ini::IniFile file = settingsFile(programFolder);
    file.WriteString(kSection, QStringLiteral("Host"), server.host.trimmed());
    file.WriteInteger(kSection, QStringLiteral("Port"), server.port);
    file.WriteString(kSection, QStringLiteral("User"), server.user);
    file.WriteString(kSection, QStringLiteral("SiteFolder"), server.siteFolder.trimmed());
    file.WriteBool(kSection, QStringLiteral("PlainFtp"), server.plainFtp);
    file.WriteString(kSection, QStringLiteral("CAFile"), server.caFile);
    file.WriteInteger(kSection, QStringLiteral("ConnectTimeout"), server.connectTimeoutSeconds);
    file.WriteInteger(kSection, QStringLiteral("StallTimeout"), server.stallTimeoutSeconds);
}

QString exchangePasswordSecret(const QString &programFolder)
{
    // The settings path is part of the name, so each program folder has a password of its own. A
    // changed text here would no longer find a password stored under the old name.
    return QDir(programFolder).filePath(QStringLiteral("Kovaldi.ini")) + QStringLiteral(" [Exchange] Password");
}

QString uploadFolder(const QString &programFolder)
{
    return ini::IniFile(QDir(programFolder).filePath(QStringLiteral("Upload.ini")))
        .ReadString(QStringLiteral("Upload"), QStringLiteral("Folder"), QString());
}

QStringList exchangeFolder(const ExchangeServer &server, const QString &companyFolder)
{
    // One element per folder level, from the outermost inwards, not a joined path.
    return {QStringLiteral("public_html"), server.siteFolder, QStringLiteral("clientuploads"), companyFolder};
}

QString exchangeNotSetUpMessage()
{
    return QStringLiteral(
        "The exchange server is not set up yet. Enter its host, user, password and site folder under "
        "\"Upload Setup\" in Company information first.");
}

}  // namespace kv::data
