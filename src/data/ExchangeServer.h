#pragma once
// The company's exchange folder on the maker's server, where the mobile app
// and the web site leave hours workbooks and the fast-entry form sends the
// employee name list. Nothing of it is built in:
//   "Kovaldi.ini" [Exchange] Host, Port (21), User, SiteFolder, PlainFtp
//   ("1": plain FTP, the password travelling open; otherwise FTPS with
//   explicit TLS), CAFile (certificate authorities trusted for the server in
//   place of the system's), ConnectTimeout (30) and StallTimeout (60), in
//   seconds;
//   the password in the secret store under exchangePasswordSecret();
//   "Upload.ini" [Upload] Folder: the company's own folder on the server.
// The folder is, from the login folder: "public_html", the site folder,
// "clientuploads", the company's folder.

#include <QString>
#include <QStringList>

namespace kv::data {

struct ExchangeServer {
    QString host;
    int port = 21;
    QString user;
    QString siteFolder;
    bool plainFtp = false;
    QString caFile;
    int connectTimeoutSeconds = 30;
    int stallTimeoutSeconds = 60;

    // Host, user and site folder are all given.
    bool isSetUp() const;
};

ExchangeServer readExchangeServer(const QString &programFolder);
// Throws kv::rtl::InOutError when the settings file cannot be written.
void writeExchangeServer(const QString &programFolder, const ExchangeServer &server);

// The name of the server password in the secret store.
QString exchangePasswordSecret(const QString &programFolder);

// "Upload.ini" [Upload] Folder of the program folder; empty when not set.
QString uploadFolder(const QString &programFolder);

// The folder names from the login folder to the company's exchange folder.
QStringList exchangeFolder(const ExchangeServer &server, const QString &companyFolder);

// The message of the cloud commands while the server is not set up.
QString exchangeNotSetUpMessage();

}  // namespace kv::data
