#include "platform/net/Https.h"

#include "platform/net/CurlSupport.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace kv::net {

namespace {

using curl::set;

struct Body {
    QByteArray bytes;
    qint64 limit = 0;
    bool tooLarge = false;
};

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<Body *>(user);
    const size_t length = size * count;
    if (body->bytes.size() + qint64(length) > body->limit) {
        body->tooLarge = true;
        return 0;
    }
    body->bytes.append(data, qsizetype(length));
    return length;
}

QByteArray checkedUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        throw KovaldiError(QStringLiteral("\"%1\" is not an https address.").arg(url));
    return parsed.toEncoded();
}

}  // namespace

QByteArray httpsGet(const QString &url, const HttpsOptions &options)
{
    const QByteArray target = checkedUrl(url);
    const QByteArray caFile = QFile::encodeName(options.caFile);
    curl::Handle handle = curl::newHandle();
    CURL *h = handle.get();
    set(h, CURLOPT_URL, target.constData());
    set(h, CURLOPT_PROTOCOLS_STR, "https");
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(h, CURLOPT_FOLLOWLOCATION, 1L);
    set(h, CURLOPT_MAXREDIRS, 5L);
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_FAILONERROR, 1L);
    curl::verifyPeer(h, options.minimumTls, caFile);
    curl::StallWatch watch{options.stallTimeoutSeconds};
    curl::setTimeouts(h, options.connectTimeoutSeconds, watch);
    set(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));

    Body body{{}, options.maxBytes};
    set(h, CURLOPT_WRITEFUNCTION, &collect);
    set(h, CURLOPT_WRITEDATA, static_cast<void *>(&body));
    curl::Transcript transcript;
    char errorText[CURL_ERROR_SIZE] = {};
    set(h, CURLOPT_ERRORBUFFER, errorText);
    curl::record(h, transcript);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return body.bytes;
    QString message = QStringLiteral("Fetching %1 failed: ").arg(url);
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        message += QStringLiteral("the reply is larger than %1 bytes.").arg(options.maxBytes);
    else
        message += curl::failureText(code, errorText, watch);
    if (!transcript.statusLine.isEmpty() && code == CURLE_HTTP_RETURNED_ERROR)
        message += QStringLiteral("\nThe server said: %1").arg(transcript.statusLine);
    throw KovaldiError(message);
}

void httpsDownload(const QString &url, const QString &localFolder, const QString &localName,
                   const HttpsOptions &options)
{
    const QString target = localPathFor(localFolder, localName);
    const QByteArray bytes = httpsGet(url, options);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::InOutError(QStringLiteral("Cannot write the file %1: %2").arg(target, file.errorString()), target);
}

}  // namespace kv::net
