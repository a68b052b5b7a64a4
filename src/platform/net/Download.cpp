#include "platform/net/Download.h"

#include "platform/net/Ftp.h"
#include "platform/net/Https.h"
#include "platform/rtl/Errors.h"

#include <QUrl>

namespace kv::net {

namespace {

QString schemeOf(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.scheme().toLower() : QString();
}

void downloadFtps(const DownloadSource &source, const QString &localFolder, const QString &localName)
{
    const QUrl url(source.address, QUrl::StrictMode);
    QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        throw KovaldiError(QStringLiteral("The address %1 names no file.").arg(source.address));
    const QString name = parts.takeLast();
    FtpSettings settings;
    settings.host = url.host();
    settings.port = url.port(21);
    settings.user = source.user.isEmpty() ? QStringLiteral("anonymous") : source.user;
    settings.password = source.user.isEmpty() ? QStringLiteral("anonymous@") : source.password;
    settings.security = FtpSecurity::ExplicitTls;
    settings.caFile = source.caFile;
    settings.connectTimeoutSeconds = source.connectTimeoutSeconds;
    settings.stallTimeoutSeconds = source.stallTimeoutSeconds;
    FtpClient client(settings);
    client.download(parts, name, localFolder, localName, source.maxBytes);
}

}  // namespace

bool isSecureDownloadAddress(const QString &address)
{
    const QString scheme = schemeOf(address);
    return scheme == QLatin1String("https") || scheme == QLatin1String("ftps");
}

void downloadFile(const DownloadSource &source, const QString &localFolder, const QString &localName)
{
    const QString scheme = schemeOf(source.address);
    if (scheme == QLatin1String("ftps")) {
        downloadFtps(source, localFolder, localName);
        return;
    }
    if (scheme != QLatin1String("https"))
        throw KovaldiError(QStringLiteral("The address \"%1\" is refused: only https:// and ftps:// addresses are "
                                          "fetched, never plain http:// or ftp://.")
                               .arg(source.address));
    HttpsOptions options;
    options.caFile = source.caFile;
    options.maxBytes = source.maxBytes;
    options.connectTimeoutSeconds = source.connectTimeoutSeconds;
    options.stallTimeoutSeconds = source.stallTimeoutSeconds;
    httpsDownload(source.address, localFolder, localName, options);
}

}  // namespace kv::net
