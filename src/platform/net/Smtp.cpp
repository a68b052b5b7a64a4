#include "platform/net/Smtp.h"

#include "platform/rtl/Errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kv::net {

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw KovaldiError(QStringLiteral("The mail library could not be initialised."));
    });
}

struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, ListDeleter>;
using CurlMime = std::unique_ptr<curl_mime, MimeDeleter>;

void append(CurlList &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw KovaldiError(QStringLiteral("Out of memory while building a mail."));
    (void)list.release();
    list.reset(grown);
}

// Text that goes into a header line must not end the line early.
void refuseLineBreaks(const QString &text, const QString &what)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw KovaldiError(QStringLiteral("The %1 \"%2\" holds a line break.").arg(what, text.simplified()));
}

void checkAddress(const QString &address)
{
    refuseLineBreaks(address, QStringLiteral("mail address"));
    if (address.contains(QLatin1Char('<')) || address.contains(QLatin1Char('>')) || address.contains(QLatin1Char(' '))
        || !address.contains(QLatin1Char('@')))
        throw KovaldiError(QStringLiteral("\"%1\" is not a mail address.").arg(address));
}

// RFC 2047: text beyond ASCII travels as UTF-8 in base64 words.
QByteArray headerText(const QString &text)
{
    const QString flat = QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (QChar c : flat)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return flat.toLatin1();
    return "=?UTF-8?B?" + flat.toUtf8().toBase64() + "?=";
}

QByteArray numericZone()
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return QStringLiteral("%1%2%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray dateHeader()
{
    return "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
           + numericZone();
}

QByteArray domainOf(const QString &address)
{
    const int at = address.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QByteArray("localhost") : address.mid(at + 1).toLatin1();
}

CurlList headersOf(const MailMessage &message, const QStringList &recipients)
{
    CurlList headers;
    append(headers, dateHeader());
    append(headers, "From: <" + message.from.toUtf8() + ">");
    append(headers, "To: " + recipients.join(QStringLiteral(", ")).toUtf8());
    append(headers, "Subject: " + headerText(message.subject));
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
                        + domainOf(message.from) + ">");
    return headers;
}

void check(CURLcode code, const char *what)
{
    if (code != CURLE_OK)
        throw KovaldiError(QStringLiteral("Building the mail failed (%1): %2")
                               .arg(QString::fromLatin1(what), QString::fromUtf8(curl_easy_strerror(code))));
}

CurlMime mimeOf(CURL *curl, const MailMessage &message)
{
    CurlMime mime(curl_mime_init(curl));
    curl_mimepart *body = curl_mime_addpart(mime.get());
    const QByteArray text = message.body.toUtf8();
    check(curl_mime_data(body, text.constData(), size_t(text.size())), "body");
    check(curl_mime_type(body, "text/plain; charset=UTF-8"), "body type");
    check(curl_mime_encoder(body, "quoted-printable"), "body encoding");

    const QMimeDatabase types;
    for (const QString &path : message.attachments) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            throw KovaldiError(QStringLiteral("The attachment \"%1\" cannot be read.").arg(path));
        curl_mimepart *part = curl_mime_addpart(mime.get());
        check(curl_mime_filedata(part, QFile::encodeName(file.absoluteFilePath()).constData()), "attachment");
        check(curl_mime_filename(part, file.fileName().toUtf8().constData()), "attachment name");
        const QString type = types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
        check(curl_mime_type(part, type.toLatin1().constData()), "attachment type");
        check(curl_mime_encoder(part, "base64"), "attachment encoding");
    }
    return mime;
}

// The server's replies, kept so that an error can quote the last one.
struct Transcript {
    QString lastReply;
};

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            static_cast<Transcript *>(user)->lastReply = line;
    }
    return 0;
}

long curlTlsVersion(TlsVersion version)
{
    switch (effectiveMinimumTls(version)) {
    case TlsVersion::Tls1_3:
        return CURL_SSLVERSION_TLSv1_3;
    default:
        return CURL_SSLVERSION_TLSv1_2;
    }
}

QByteArray urlOf(const SmtpServer &server)
{
    const QString host = server.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(server.host) : server.host;
    const QString scheme = server.mode == TlsMode::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port).toUtf8();
}

template <typename T>
void set(CURL *curl, CURLoption option, T value)
{
    const CURLcode code = curl_easy_setopt(curl, option, value);
    if (code != CURLE_OK)
        throw KovaldiError(QStringLiteral("The mail connection could not be set up: %1")
                               .arg(QString::fromUtf8(curl_easy_strerror(code))));
}

void setConnection(CURL *curl, const SmtpServer &server, const QByteArray &url, const QByteArray &user,
                   const QByteArray &password, const QByteArray &caFile)
{
    set(curl, CURLOPT_URL, url.constData());
    set(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    set(curl, CURLOPT_SSLVERSION, curlTlsVersion(server.minimumTls));
    set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        set(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        set(curl, CURLOPT_USERNAME, user.constData());
        set(curl, CURLOPT_PASSWORD, password.constData());
    }
    set(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    set(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(curl, CURLOPT_LOW_SPEED_TIME, long(server.stallTimeoutSeconds));
}

[[noreturn]] void raiseSendError(const SmtpServer &server, CURLcode code, const char *errorText,
                                 const Transcript &transcript)
{
    QString text = QString::fromUtf8(errorText).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    QString message = QStringLiteral("Sending mail through %1:%2 failed: %3").arg(server.host).arg(server.port).arg(text);
    if (!transcript.lastReply.isEmpty())
        message += QStringLiteral("\nThe server said: %1").arg(transcript.lastReply);
    throw KovaldiError(message);
}

}  // namespace

TlsVersion effectiveMinimumTls(TlsVersion requested, bool *raised)
{
    const bool tooOld = requested < kMinimumTls;
    if (raised)
        *raised = tooOld;
    return tooOld ? kMinimumTls : requested;
}

QStringList splitRecipients(const QString &recipients)
{
    QStringList out;
    for (const QString &part : recipients.split(QLatin1Char(','))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

int parsePort(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int port = trimmed.toInt(&ok);
    bool digits = !trimmed.isEmpty();
    for (QChar c : trimmed)
        digits = digits && c.isDigit() && c.unicode() < 0x80;
    if (!ok || !digits || port < 0 || port > 65535)
        throw KovaldiError(QStringLiteral("\"%1\" is not a valid port number.").arg(text));
    return port;
}

SendResult sendMail(const SmtpServer &server, const MailMessage &message)
{
    initCurlOnce();
    if (server.host.trimmed().isEmpty())
        throw KovaldiError(QStringLiteral("No mail server is set."));
    refuseLineBreaks(server.host, QStringLiteral("server name"));
    checkAddress(message.from);
    const QStringList recipients = splitRecipients(message.recipients);
    if (recipients.isEmpty())
        throw KovaldiError(QStringLiteral("The mail has no recipient."));
    for (const QString &address : recipients)
        checkAddress(address);

    SendResult result;
    effectiveMinimumTls(server.minimumTls, &result.tlsRaised);

    CurlHandle curl(curl_easy_init());
    if (!curl)
        throw KovaldiError(QStringLiteral("The mail library could not start a connection."));
    const QByteArray url = urlOf(server);
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(server.caFile);
    setConnection(curl.get(), server, url, user, password, caFile);

    const QByteArray from = "<" + message.from.toUtf8() + ">";
    set(curl.get(), CURLOPT_MAIL_FROM, from.constData());
    CurlList envelope;
    for (const QString &address : recipients)
        append(envelope, "<" + address.toUtf8() + ">");
    set(curl.get(), CURLOPT_MAIL_RCPT, envelope.get());

    CurlList headers = headersOf(message, recipients);
    set(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    CurlMime mime = mimeOf(curl.get(), message);
    set(curl.get(), CURLOPT_MIMEPOST, mime.get());

    Transcript transcript;
    char errorText[CURL_ERROR_SIZE] = {};
    set(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    set(curl.get(), CURLOPT_DEBUGFUNCTION, &onDebug);
    set(curl.get(), CURLOPT_DEBUGDATA, static_cast<void *>(&transcript));
    set(curl.get(), CURLOPT_VERBOSE, 1L);  // feeds onDebug only; nothing is printed

    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK)
        raiseSendError(server, code, errorText, transcript);
    return result;
}

}  // namespace kv::net
