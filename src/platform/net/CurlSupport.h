#pragma once
// What the connections over libcurl share (internal to this folder): the one
// global initialisation, owning handles, options that raise when refused, the
// TLS floor as curl's option value and the server's replies kept so that an
// error can quote them.

#include "platform/net/Tls.h"
#include "platform/rtl/Errors.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace kv::net::curl {

void initOnce();

struct HandleDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
using Handle = std::unique_ptr<CURL, HandleDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
// Keeps the connections of the transfers run through it (performPolled)
// open for the next ones until it is destroyed.
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

// A new easy handle; raises when libcurl cannot make one.
Handle newHandle();

Multi newMulti();

// Runs the transfer of `easy` to its end through `multi`, waking at least
// every 50 ms: the easy interface of libcurl 7.88 at times sleeps a whole
// second before it opens an FTP data connection.
CURLcode performPolled(CURLM *multi, CURL *easy);

void append(List &list, const QByteArray &line);

[[noreturn]] void raiseSetupError(CURLcode code);

template <typename T>
void set(CURL *handle, CURLoption option, T value)
{
    const CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK)
        raiseSetupError(code);
}

// CURLOPT_SSLVERSION for a requested minimum, never below the floor.
long tlsVersionOption(TlsVersion requested);

// TLS of at least `minimumTls` (never below the floor), the peer's
// certificate and host name verified, against `caFile` (a PEM file of
// authorities) when it is not empty, else the system's roots. `caFile` must
// outlive the transfer.
void verifyPeer(CURL *handle, TlsVersion minimumTls, const QByteArray &caFile);

// Ends a transfer once no byte has moved for the stall time after bytes
// began to move. curl's own low-speed check (which covers a transfer that
// never starts) averages over several seconds, so a transfer that stops
// after a burst would otherwise run on for that much longer.
class StallWatch {
public:
    // 0 or less: 60 seconds.
    explicit StallWatch(int stallSeconds = 60);
    long seconds() const { return m_seconds; }
    // True once the watch has ended the transfer.
    bool stalled() const { return m_stalled; }
    // Starts watching the next transfer of `handle` afresh.
    void attach(CURL *handle);

private:
    static int onProgress(void *self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded);

    long m_seconds;
    curl_off_t m_moved = 0;
    qint64 m_lastMoveMs = 0;
    bool m_stalled = false;
};

// Seconds allowed for connecting with the TLS handshake (0 or less: 30), and
// the stall watch with curl's low-speed check below one byte a second for
// the watch's time. `watch` must outlive the transfer.
void setTimeouts(CURL *handle, int connectSeconds, StallWatch &watch);

// The host as it stands in a URL (an IPv6 address in brackets).
QString urlHost(const QString &host);

// The lines the server sent on the control connection (or the header lines
// of a web reply), as far as an error message needs them.
struct Transcript {
    QString lastReply;       // the last line received
    QString lastErrorReply;  // the last line with a 4xx or 5xx code
    QString statusLine;      // the last "HTTP/..." status line
};

// Feeds `transcript` from curl's debug callback; prints nothing.
void record(CURL *handle, Transcript &transcript);

// True when the transfer ended for a time-out (curl's or the stall watch's).
bool timedOut(CURLcode code, const StallWatch &watch);

// curl's own text for a failure: the error buffer, else the code's text;
// for a transfer the stall watch ended, how long nothing moved.
QString failureText(CURLcode code, const char *errorBuffer, const StallWatch &watch);

}  // namespace kv::net::curl
