#pragma once
// Fetching a small file over HTTPS through libcurl (the version and
// notification texts): https only, also after a redirect; the server's
// certificate and host name verified; TLS 1.2 at least. What arrives is data:
// nothing fetched here is ever run.
//
// Failures raise kv::KovaldiError with curl's text and the server's status
// line; a local file that cannot be written raises kv::rtl::InOutError.

#include "platform/net/Tls.h"

#include <QByteArray>
#include <QString>

namespace kv::net {

struct HttpsOptions {
    // A PEM file of certificate authorities trusted in place of the system's
    // roots; empty: the system's roots.
    QString caFile;
    TlsVersion minimumTls = kMinimumTls;
    int connectTimeoutSeconds = 30;  // 0 or less: 30
    int stallTimeoutSeconds = 60;    // less than one byte a second this long; 0 or less: 60
    // A larger reply is refused, so that a wrong address cannot fill memory.
    qint64 maxBytes = 1024 * 1024;
};

// The body of the reply to a GET of `url`; a status other than 2xx raises.
QByteArray httpsGet(const QString &url, const HttpsOptions &options = {});

// The body of the reply to a GET of `url`, written into `localFolder` under
// `localName` (a bare file name), replacing an earlier file only once the
// whole reply has arrived.
void httpsDownload(const QString &url, const QString &localFolder, const QString &localName,
                   const HttpsOptions &options = {});

}  // namespace kv::net
