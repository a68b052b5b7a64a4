#pragma once
// Sending mail over SMTP through libcurl: one connection per message, TLS
// always (STARTTLS on a plain connection, or TLS from the first byte), the
// server's certificate and host name verified, TLS 1.2 at least, login with
// user name and password, and a MIME message with a plain-text body and any
// number of attached files (base64).
//
// No header value can end its line early: an address that holds a control
// character is refused; in the subject and an attachment's name every
// control character becomes a blank. A subject beyond ASCII goes out in
// RFC 2047 encoded words, an attachment's name beyond plain ASCII in the
// RFC 2231 form beside an ASCII stand-in.
//
// Errors raise kv::KovaldiError carrying curl's text and the server's last
// reply; the caller catches and reports.

#include "platform/net/Tls.h"

#include <QString>
#include <QStringList>

namespace kv::net {

enum class TlsMode {
    StartTls,  // plain connection that switches to TLS before the login
    Implicit,  // TLS from the first byte ("smtps", usually port 465)
};

struct SmtpServer {
    QString host;
    int port = 587;
    TlsMode mode = TlsMode::StartTls;
    TlsVersion minimumTls = kMinimumTls;
    QString user;
    QString password;
    // A PEM file of certificate authorities trusted for this server in place
    // of the system's roots (a company's own CA); empty: the system's roots.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // The transfer is given up when less than one byte a second moves for
    // this long, so that a silent server cannot hang the program.
    int stallTimeoutSeconds = 60;
};

struct MailMessage {
    QString from;        // an address
    QString recipients;  // one address or several separated by commas
    QString subject;
    QString body;              // plain text
    QStringList attachments;   // paths of files, attached in this order
};

struct SendResult {
    bool tlsRaised = false;  // the server's minimum TLS setting was raised to 1.2
};

// The addresses of a comma-separated list, trimmed, empty entries dropped.
QStringList splitRecipients(const QString &recipients);

// A port given as text: a whole number from 0 to 65535, else an error.
int parsePort(const QString &text);

// Sends one message; raises KovaldiError on any failure (no recipient, a
// missing attachment, connection, TLS, login, or a refusal by the server).
SendResult sendMail(const SmtpServer &server, const MailMessage &message);

}  // namespace kv::net
