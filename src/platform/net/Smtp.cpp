#include "platform/net/Smtp.h"

#include "platform/net/CurlSupport.h"
#include "platform/rtl/Errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace kv::net {

namespace {

using CurlHandle = curl::Handle;
using CurlList = curl::List;
using curl::set;

struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using CurlMime = std::unique_ptr<curl_mime, MimeDeleter>;

// A control character: C0, DEL, C1, and the Unicode line and paragraph
// separators, which some readers take for line ends.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

// An address goes into the envelope and a header as it is: one that holds a
// control character is refused, never mended.
void refuseControlCharacters(const QString &text, const QString &what)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw KovaldiError(QStringLiteral("The %1 \"%2\" holds a line break.").arg(what, text.simplified()));
    for (const char32_t c : text.toUcs4())
        if (isControl(c))
            throw KovaldiError(QStringLiteral("The %1 \"%2\" holds a control character.").arg(what, text.simplified()));
}

void checkAddress(const QString &address)
{
    refuseControlCharacters(address, QStringLiteral("mail address"));
    if (address.contains(QLatin1Char('<')) || address.contains(QLatin1Char('>')) || address.contains(QLatin1Char(' '))
        || !address.contains(QLatin1Char('@')))
        throw KovaldiError(QStringLiteral("\"%1\" is not a mail address.").arg(address));
}

// A text that goes into a header (the subject, an attachment's name) with
// each control character turned into a blank, so that nothing in it can end
// its header line or begin another header.
QString headerValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (isControl(c))
            out += QLatin1Char(' ');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

bool printableAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// RFC 2047: a header text beyond ASCII travels as UTF-8 in base64 words,
// each on a line of its own that stays within 76 characters ("Subject: "
// included), never splitting a character between two words.
QByteArray encodedWords(const QString &text)
{
    const QString value = headerValue(text);
    if (printableAscii(value))
        return value.toLatin1();
    constexpr qsizetype kBytesPerWord = 39;  // 52 base64 characters, 64 with "=?UTF-8?B?" and "?="
    QList<QByteArray> words;
    QByteArray word;
    for (const char32_t c : value.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        if (word.size() + bytes.size() > kBytesPerWord) {
            words << word;
            word.clear();
        }
        word += bytes;
    }
    words << word;
    QByteArray out;
    for (const QByteArray &w : words)
        out += (out.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + w.toBase64() + "?=");
    return out;
}

// A file name character that may stand in a quoted parameter as it is.
bool plainNameCharacter(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\');
}

// The name for readers that know no RFC 2231: accents dropped ("Müller" as
// "Muller"), anything else beyond plain ASCII as "_".
QString asciiFallback(const QString &name)
{
    QString out;
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (plainNameCharacter(c))
            out += c;
        else if (c.category() != QChar::Mark_NonSpacing && !c.isLowSurrogate())
            out += QLatin1Char('_');
    }
    return out;
}

// The attachment's Content-Disposition: the name quoted when it is plain
// ASCII; otherwise an ASCII stand-in, then the name itself as UTF-8 in the
// percent form of RFC 2231 on a line of its own.
QByteArray dispositionOf(const QString &fileName)
{
    const QString name = headerValue(fileName);
    const QString fallback = asciiFallback(name);
    QByteArray header = "Content-Disposition: attachment; filename=\"" + fallback.toLatin1() + "\"";
    if (fallback != name)
        header += ";\r\n filename*=UTF-8''" + name.toUtf8().toPercentEncoding("!#$&+^`|");
    return header;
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
    curl::append(headers, dateHeader());
    curl::append(headers, "From: <" + message.from.toUtf8() + ">");
    curl::append(headers, "To: " + recipients.join(QStringLiteral(", ")).toUtf8());
    curl::append(headers, "Subject: " + encodedWords(message.subject));
    curl::append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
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
        // curl would write the file's name into the headers as it stands;
        // the part carries its own Content-Disposition instead.
        check(curl_mime_filename(part, nullptr), "attachment name");
        CurlList disposition;
        curl::append(disposition, dispositionOf(file.fileName()));
        check(curl_mime_headers(part, disposition.get(), 1), "attachment name");
        disposition.release();
        const QString type = types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
        check(curl_mime_type(part, type.toLatin1().constData()), "attachment type");
        check(curl_mime_encoder(part, "base64"), "attachment encoding");
    }
    return mime;
}

QByteArray urlOf(const SmtpServer &server)
{
    const QString host = curl::urlHost(server.host);
    const QString scheme = server.mode == TlsMode::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port).toUtf8();
}

void setConnection(CURL *curl, const SmtpServer &server, const QByteArray &url, const QByteArray &user,
                   const QByteArray &password, const QByteArray &caFile, curl::StallWatch &watch)
{
    set(curl, CURLOPT_URL, url.constData());
    set(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl::verifyPeer(curl, server.minimumTls, caFile);
    if (!user.isEmpty()) {
        set(curl, CURLOPT_USERNAME, user.constData());
        set(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl::setTimeouts(curl, server.connectTimeoutSeconds, watch);
}

[[noreturn]] void raiseSendError(const SmtpServer &server, CURLcode code, const char *errorText,
                                 const curl::Transcript &transcript, const curl::StallWatch &watch)
{
    const QString text = curl::failureText(code, errorText, watch);
    QString message = QStringLiteral("Sending mail through %1:%2 failed: %3").arg(server.host).arg(server.port).arg(text);
    if (!transcript.lastReply.isEmpty())
        message += QStringLiteral("\nThe server said: %1").arg(transcript.lastReply);
    throw KovaldiError(message);
}

}  // namespace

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
    if (server.host.trimmed().isEmpty())
        throw KovaldiError(QStringLiteral("No mail server is set."));
    refuseControlCharacters(server.host, QStringLiteral("server name"));
    checkAddress(message.from);
    const QStringList recipients = splitRecipients(message.recipients);
    if (recipients.isEmpty())
        throw KovaldiError(QStringLiteral("The mail has no recipient."));
    for (const QString &address : recipients)
        checkAddress(address);

    SendResult result;
    effectiveMinimumTls(server.minimumTls, &result.tlsRaised);

    CurlHandle curl = curl::newHandle();
    const QByteArray url = urlOf(server);
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(server.caFile);
    curl::StallWatch watch{server.stallTimeoutSeconds};
    setConnection(curl.get(), server, url, user, password, caFile, watch);

    const QByteArray from = "<" + message.from.toUtf8() + ">";
    set(curl.get(), CURLOPT_MAIL_FROM, from.constData());
    CurlList envelope;
    for (const QString &address : recipients)
        curl::append(envelope, "<" + address.toUtf8() + ">");
    set(curl.get(), CURLOPT_MAIL_RCPT, envelope.get());

    CurlList headers = headersOf(message, recipients);
    set(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    CurlMime mime = mimeOf(curl.get(), message);
    set(curl.get(), CURLOPT_MIMEPOST, mime.get());

    curl::Transcript transcript;
    char errorText[CURL_ERROR_SIZE] = {};
    set(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    curl::record(curl.get(), transcript);

    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK)
        raiseSendError(server, code, errorText, transcript, watch);
    return result;
}

}  // namespace kv::net
