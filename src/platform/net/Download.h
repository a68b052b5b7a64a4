#pragma once
// Fetching one small file from an address that names its place and how to
// reach it: "https://host[:port]/path" over HTTPS, or
// "ftps://host[:port]/folder/.../file" over FTP with explicit TLS ("AUTH
// TLS" on the plain port, passive mode). Either way the server's
// certificate and host name are verified, TLS 1.2 at least, with time-outs
// and a size limit; the file arrives under a temporary name and replaces an
// earlier copy only once complete. Plain "http://" and "ftp://" addresses,
// and every other kind, are refused before anything is sent. What arrives
// is data: nothing fetched here is ever run.

#include <QString>

namespace kv::net {

struct DownloadSource {
    QString address;
    // For an ftps address: the account; empty logs in as "anonymous".
    QString user;
    QString password;
    // A PEM file of certificate authorities trusted in place of the system's
    // roots; empty: the system's roots.
    QString caFile;
    qint64 maxBytes = 256 * 1024;
    int connectTimeoutSeconds = 15;
    int stallTimeoutSeconds = 30;
};

// True for an address this unit fetches from (https or ftps).
bool isSecureDownloadAddress(const QString &address);

// Fetches the file into `localFolder` under `localName` (a bare file name).
// Raises kv::KovaldiError on a refused address and on every failure of the
// transfer; the earlier local file is then as it was.
void downloadFile(const DownloadSource &source, const QString &localFolder, const QString &localName);

}  // namespace kv::net
