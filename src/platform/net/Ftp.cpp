#include "platform/net/Ftp.h"

#include "platform/net/CurlSupport.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace kv::net {

namespace {

using curl::set;

// A listing larger than this is not a folder of this program's exchange files.
constexpr qsizetype kMaxListingBytes = 16 * 1024 * 1024;

// Letters, digits, dots, hyphens and underscores: a host name or an IPv4
// address, and nothing that could change the meaning of the URL around it.
void checkHost(const QString &host)
{
    bool ok = !host.isEmpty();
    for (QChar c : host)
        ok = ok && c.unicode() < 0x80
             && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'));
    if (!ok)
        throw KovaldiError(host.isEmpty() ? QStringLiteral("No FTP server is set.")
                                          : QStringLiteral("\"%1\" is not a server name.").arg(host));
}

QByteArray pathPart(const QString &name)
{
    return QUrl::toPercentEncoding(requireBareFileName(name));
}

// "ftp://host:port/a/b/": libcurl enters each level with its own CWD.
QByteArray folderUrl(const FtpSettings &settings, const RemoteFolder &folder)
{
    checkHost(settings.host);
    QByteArray url = QStringLiteral("ftp://%1:%2/").arg(curl::urlHost(settings.host)).arg(settings.port).toUtf8();
    for (const QString &level : folder)
        url += pathPart(level) + '/';
    return url;
}

QByteArray fileUrl(const FtpSettings &settings, const RemoteFolder &folder, const QString &name)
{
    return folderUrl(settings, folder) + pathPart(name);
}

QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *bytes = static_cast<QByteArray *>(user);
    const size_t length = size * count;
    if (bytes->size() + qsizetype(length) > kMaxListingBytes)
        return 0;
    bytes->append(data, qsizetype(length));
    return length;
}

struct FileSink {
    QSaveFile *file = nullptr;
    qint64 maxBytes = -1;
    bool failed = false;
    bool tooLarge = false;
};

size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<FileSink *>(user);
    const size_t length = size * count;
    if (sink->maxBytes >= 0 && sink->file->pos() + qint64(length) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    if (sink->file->write(data, qint64(length)) != qint64(length)) {
        sink->failed = true;
        return 0;
    }
    return length;
}

size_t readFromFile(char *buffer, size_t size, size_t count, void *user)
{
    const qint64 read = static_cast<QFile *>(user)->read(buffer, qint64(size * count));
    return read < 0 ? size_t(CURL_READFUNC_ABORT) : size_t(read);
}

QStringList namesOfListing(const QByteArray &listing)
{
    QStringList names;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            names << QString::fromUtf8(line);
    }
    return names;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw rtl::InOutError(QStringLiteral("Cannot write the file %1: %2").arg(path, reason), path);
}

}  // namespace

bool passwordTravelsOpen(const FtpSettings &settings)
{
    return settings.security == FtpSecurity::Plain;
}

QString plainFtpWarning()
{
    return QStringLiteral(
        "Without TLS the password and every file travel over the network unencrypted: anyone on the way can read "
        "them.");
}

// The multi handle keeps the control connection between operations; each
// operation resets the easy handle's options and sets them again from the
// settings.
struct FtpClient::Connection {
    FtpSettings settings;
    curl::Handle handle = curl::newHandle();
    curl::Multi multi = curl::newMulti();  // destroyed first: closes the connection
    curl::Transcript transcript;
    curl::StallWatch watch{settings.stallTimeoutSeconds};
    char errorText[CURL_ERROR_SIZE] = {};
    QByteArray user, password, caFile, url;
    curl::List commands;

    explicit Connection(FtpSettings s)
        : settings(std::move(s)), user(settings.user.toUtf8()), password(settings.password.toUtf8()),
          caFile(QFile::encodeName(settings.caFile))
    {
    }

    CURL *get() const { return handle.get(); }

    void prepare(QByteArray target)
    {
        CURL *h = get();
        curl_easy_reset(h);
        url = std::move(target);
        transcript = {};
        errorText[0] = '\0';
        commands.reset();
        set(h, CURLOPT_URL, url.constData());
        set(h, CURLOPT_PROTOCOLS_STR, "ftp");
        set(h, CURLOPT_NOSIGNAL, 1L);
        set(h, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        set(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
        set(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);  // data connections go to the control connection's host
        set(h, CURLOPT_TRANSFERTEXT, 0L);
        setSecurity();
        if (!user.isEmpty()) {
            set(h, CURLOPT_USERNAME, user.constData());
            set(h, CURLOPT_PASSWORD, password.constData());
        }
        curl::setTimeouts(h, settings.connectTimeoutSeconds, watch);
        set(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, watch.seconds());
        set(h, CURLOPT_ERRORBUFFER, errorText);
        curl::record(h, transcript);
    }

    void setSecurity()
    {
        CURL *h = get();
        if (settings.security == FtpSecurity::Plain) {
            set(h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
            return;
        }
        set(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        set(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl::verifyPeer(h, settings.minimumTls, caFile);
    }

    // Commands sent in the folder of the URL once it has been entered.
    void sendInFolder(const QList<QByteArray> &lines)
    {
        for (const QByteArray &line : lines)
            curl::append(commands, line);
        set(get(), CURLOPT_NOBODY, 1L);
        set(get(), CURLOPT_POSTQUOTE, commands.get());
    }

    CURLcode run() { return curl::performPolled(multi.get(), get()); }

    [[noreturn]] void raise(CURLcode code, const QString &what) const
    {
        QString message = QStringLiteral("%1 on the FTP server %2:%3 failed: %4")
                              .arg(what, settings.host, QString::number(settings.port),
                                   curl::failureText(code, errorText, watch));
        if (curl::timedOut(code, watch))
            message += QStringLiteral("\nThe server did not answer in time.");
        if (code == CURLE_USE_SSL_FAILED)
            message += QStringLiteral("\nThe server does not offer TLS; nothing was sent to it unencrypted.");
        if (!transcript.lastErrorReply.isEmpty())
            message += QStringLiteral("\nThe server said: %1").arg(transcript.lastErrorReply);
        throw KovaldiError(message);
    }

    // Runs the prepared operation; `what` names it in an error.
    void perform(const QString &what)
    {
        const CURLcode code = run();
        if (code != CURLE_OK)
            raise(code, what);
    }
};

FtpClient::FtpClient(FtpSettings settings) : m_connection(std::make_unique<Connection>(std::move(settings))) {}

FtpClient::~FtpClient() = default;

const FtpSettings &FtpClient::settings() const
{
    return m_connection->settings;
}

QStringList FtpClient::listNames(const RemoteFolder &folder)
{
    Connection &c = *m_connection;
    c.prepare(folderUrl(c.settings, folder));
    QByteArray listing;
    set(c.get(), CURLOPT_DIRLISTONLY, 1L);
    set(c.get(), CURLOPT_WRITEFUNCTION, &collect);
    set(c.get(), CURLOPT_WRITEDATA, static_cast<void *>(&listing));
    c.perform(folder.isEmpty() ? QStringLiteral("Listing the login folder")
                               : QStringLiteral("Listing the folder %1").arg(quoted(folder.join(QLatin1Char('/')))));
    return namesOfListing(listing);
}

void FtpClient::download(const RemoteFolder &folder, const QString &name, const QString &localFolder,
                         const QString &localName, qint64 maxBytes)
{
    Connection &c = *m_connection;
    const QByteArray url = fileUrl(c.settings, folder, name);
    const QString target = localPathFor(localFolder, localName.isEmpty() ? name : localName);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(target, file.errorString());
    c.prepare(url);
    FileSink sink{&file, maxBytes};
    set(c.get(), CURLOPT_WRITEFUNCTION, &writeToFile);
    set(c.get(), CURLOPT_WRITEDATA, static_cast<void *>(&sink));
    const CURLcode code = c.run();
    if (code != CURLE_OK) {
        file.cancelWriting();
        if (sink.failed)
            cannotWrite(target, file.errorString());
        if (sink.tooLarge)
            throw DownloadTooLarge(
                QStringLiteral("Downloading %1: the file is larger than %2 bytes.").arg(quoted(name)).arg(maxBytes));
        c.raise(code, QStringLiteral("Downloading %1").arg(quoted(name)));
    }
    if (!file.commit())
        cannotWrite(target, file.errorString());
}

void FtpClient::upload(const QString &localPath, const RemoteFolder &folder, const QString &name)
{
    Connection &c = *m_connection;
    const QByteArray url = fileUrl(c.settings, folder, name);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::InOutError(QStringLiteral("Cannot read the file %1: %2").arg(localPath, file.errorString()),
                              localPath);
    c.prepare(url);
    set(c.get(), CURLOPT_UPLOAD, 1L);
    set(c.get(), CURLOPT_READFUNCTION, &readFromFile);
    set(c.get(), CURLOPT_READDATA, static_cast<void *>(&file));
    set(c.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    c.perform(QStringLiteral("Uploading %1").arg(quoted(name)));
}

void FtpClient::rename(const RemoteFolder &folder, const QString &from, const QString &to)
{
    Connection &c = *m_connection;
    c.prepare(folderUrl(c.settings, folder));
    c.sendInFolder({"RNFR " + requireBareFileName(from).toUtf8(), "RNTO " + requireBareFileName(to).toUtf8()});
    c.perform(QStringLiteral("Renaming %1 to %2").arg(quoted(from), quoted(to)));
}

void FtpClient::remove(const RemoteFolder &folder, const QString &name)
{
    Connection &c = *m_connection;
    c.prepare(folderUrl(c.settings, folder));
    c.sendInFolder({"DELE " + requireBareFileName(name).toUtf8()});
    c.perform(QStringLiteral("Deleting %1").arg(quoted(name)));
}

void FtpClient::makeFolder(const RemoteFolder &parent, const QString &name)
{
    Connection &c = *m_connection;
    c.prepare(folderUrl(c.settings, parent));
    c.sendInFolder({"MKD " + requireBareFileName(name).toUtf8()});
    c.perform(QStringLiteral("Creating the folder %1").arg(quoted(name)));
}

}  // namespace kv::net
