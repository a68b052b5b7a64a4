#include "platform/net/CurlSupport.h"

#include <QElapsedTimer>

#include <mutex>

namespace kv::net {

TlsVersion effectiveMinimumTls(TlsVersion requested, bool *raised)
{
    const bool tooOld = requested < kMinimumTls;
    if (raised)
        *raised = tooOld;
    return tooOld ? kMinimumTls : requested;
}

namespace curl {

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw KovaldiError(QStringLiteral("The network library could not be initialised."));
    });
}

Handle newHandle()
{
    initOnce();
    Handle handle(curl_easy_init());
    if (!handle)
        throw KovaldiError(QStringLiteral("The network library could not start a connection."));
    return handle;
}

Multi newMulti()
{
    initOnce();
    Multi multi(curl_multi_init());
    if (!multi)
        throw KovaldiError(QStringLiteral("The network library could not start a connection."));
    return multi;
}

namespace {

[[noreturn]] void raiseMultiError(CURLMcode code)
{
    throw KovaldiError(
        QStringLiteral("The network library failed: %1").arg(QString::fromUtf8(curl_multi_strerror(code))));
}

CURLcode resultOf(CURLM *multi, CURL *easy)
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result;
    return CURLE_OK;
}

}  // namespace

CURLcode performPolled(CURLM *multi, CURL *easy)
{
    CURLMcode code = curl_multi_add_handle(multi, easy);
    if (code != CURLM_OK)
        raiseMultiError(code);
    int running = 1;
    while (code == CURLM_OK && running > 0) {
        code = curl_multi_perform(multi, &running);
        if (code == CURLM_OK && running > 0)
            code = curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    const CURLcode result = resultOf(multi, easy);
    curl_multi_remove_handle(multi, easy);
    if (code != CURLM_OK)
        raiseMultiError(code);
    return result;
}

void append(List &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw KovaldiError(QStringLiteral("Out of memory while preparing a connection."));
    (void)list.release();
    list.reset(grown);
}

void raiseSetupError(CURLcode code)
{
    throw KovaldiError(
        QStringLiteral("The connection could not be set up: %1").arg(QString::fromUtf8(curl_easy_strerror(code))));
}

long tlsVersionOption(TlsVersion requested)
{
    switch (effectiveMinimumTls(requested)) {
    case TlsVersion::Tls1_3:
        return CURL_SSLVERSION_TLSv1_3;
    default:
        return CURL_SSLVERSION_TLSv1_2;
    }
}

void verifyPeer(CURL *handle, TlsVersion minimumTls, const QByteArray &caFile)
{
    set(handle, CURLOPT_SSLVERSION, tlsVersionOption(minimumTls));
    set(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    set(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        set(handle, CURLOPT_CAINFO, caFile.constData());
}

namespace {

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

}  // namespace

StallWatch::StallWatch(int stallSeconds) : m_seconds(stallSeconds > 0 ? stallSeconds : 60) {}

void StallWatch::attach(CURL *handle)
{
    m_moved = 0;
    m_lastMoveMs = nowMs();
    m_stalled = false;
    set(handle, CURLOPT_NOPROGRESS, 0L);
    set(handle, CURLOPT_XFERINFOFUNCTION, &StallWatch::onProgress);
    set(handle, CURLOPT_XFERINFODATA, static_cast<void *>(this));
}

int StallWatch::onProgress(void *self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto *watch = static_cast<StallWatch *>(self);
    const curl_off_t moved = downloaded + uploaded;
    const qint64 now = nowMs();
    if (moved != watch->m_moved) {
        watch->m_moved = moved;
        watch->m_lastMoveMs = now;
        return 0;
    }
    if (moved > 0 && now - watch->m_lastMoveMs >= watch->m_seconds * 1000) {
        watch->m_stalled = true;
        return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

void setTimeouts(CURL *handle, int connectSeconds, StallWatch &watch)
{
    set(handle, CURLOPT_CONNECTTIMEOUT, long(connectSeconds > 0 ? connectSeconds : 30));
    set(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(handle, CURLOPT_LOW_SPEED_TIME, watch.seconds());
    watch.attach(handle);
}

QString urlHost(const QString &host)
{
    return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
}

namespace {

bool isErrorReply(const QString &line)
{
    return line.size() >= 3 && (line[0] == QLatin1Char('4') || line[0] == QLatin1Char('5')) && line[1].isDigit()
           && line[2].isDigit();
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *transcript = static_cast<Transcript *>(user);
    const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (line.isEmpty())
        return 0;
    transcript->lastReply = line;
    if (isErrorReply(line))
        transcript->lastErrorReply = line;
    if (line.startsWith(QLatin1String("HTTP/")))
        transcript->statusLine = line;
    return 0;
}

}  // namespace

void record(CURL *handle, Transcript &transcript)
{
    set(handle, CURLOPT_DEBUGFUNCTION, &onDebug);
    set(handle, CURLOPT_DEBUGDATA, static_cast<void *>(&transcript));
    set(handle, CURLOPT_VERBOSE, 1L);  // feeds onDebug only; nothing is printed
}

bool timedOut(CURLcode code, const StallWatch &watch)
{
    return code == CURLE_OPERATION_TIMEDOUT || watch.stalled();
}

QString failureText(CURLcode code, const char *errorBuffer, const StallWatch &watch)
{
    if (watch.stalled())
        return QStringLiteral("nothing moved for %1 seconds.").arg(watch.seconds());
    const QString text = QString::fromUtf8(errorBuffer).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

}  // namespace curl
}  // namespace kv::net
