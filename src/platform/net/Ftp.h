#pragma once
// File transfer with an FTP server through libcurl: passive mode, binary
// transfers, IPv4. By default the connection is FTPS with explicit TLS
// ("AUTH TLS" on the plain port, then the login and every data connection
// encrypted), the server's certificate and host name verified, TLS 1.2 at
// least; a server that does not offer TLS is refused, never used in the clear.
// Plain FTP is used only when the connection's settings say so.
//
// A remote folder is given as its folder names from the login folder; each
// level is entered with one change of directory. Every name that reaches the
// server or a local file is a bare file name (ServerNames.h), checked before
// anything is sent or written.
//
// Every failure raises kv::KovaldiError with curl's text and, where the
// server refused something, the server's own reply; a local file that cannot
// be read or written raises kv::rtl::InOutError naming it. The password never
// appears in a message.

#include "platform/net/Tls.h"
#include "platform/rtl/Errors.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kv::net {

enum class FtpSecurity {
    ExplicitTls,  // FTPS: "AUTH TLS", then everything encrypted (the default)
    Plain,        // plain FTP: the password and the files travel unencrypted
};

// The connection settings; the caller fills them. The password is read from
// the secret store (platform/secrets), never from a settings file.
struct FtpSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    FtpSecurity security = FtpSecurity::ExplicitTls;
    TlsVersion minimumTls = kMinimumTls;
    // A PEM file of certificate authorities trusted for this server in place
    // of the system's roots; empty: the system's roots.
    QString caFile;
    // Seconds allowed for connecting, the TLS handshake and the login; 0 or
    // less: 30.
    int connectTimeoutSeconds = 30;
    // A transfer is given up when less than one byte a second moves for this
    // long, and a command when the server has not answered it in this time;
    // 0 or less: 60.
    int stallTimeoutSeconds = 60;
};

// True when these settings send the password (and the files) unencrypted.
bool passwordTravelsOpen(const FtpSettings &settings);

// The warning a settings form shows beside the choice of plain FTP.
QString plainFtpWarning();

// A download refused because the file is larger than the caller's bound.
class DownloadTooLarge : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

// Folder names from the login folder, outermost first; empty: the login folder.
using RemoteFolder = QStringList;

// One connection to the server, opened by the first operation, kept for the
// ones after it and closed by the destructor. Not for use by two threads.
class FtpClient {
public:
    explicit FtpClient(FtpSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    const FtpSettings &settings() const;

    // The names in `folder` (NLST), as the server sends them, in its order.
    // They are not checked: check a name with isBareFileName before using it
    // for a local file (download does).
    QStringList listNames(const RemoteFolder &folder);

    // Fetches `name` in `folder` into `localFolder` under `localName` (or
    // `name` when that is empty). The bytes go into a temporary file beside
    // the target, which replaces an earlier file of that name only when the
    // whole file has arrived and the server has confirmed the transfer; a
    // transfer that fails leaves no new file and the earlier one as it was.
    // A file of more than `maxBytes` bytes (when that is not negative) is
    // refused with DownloadTooLarge as soon as the limit is passed.
    void download(const RemoteFolder &folder, const QString &name, const QString &localFolder,
                  const QString &localName = QString(), qint64 maxBytes = -1);

    // Sends the file at `localPath` to `folder` under `name`, replacing a
    // server file of that name.
    void upload(const QString &localPath, const RemoteFolder &folder, const QString &name);

    // Renames the server file `from` in `folder` to `to`.
    void rename(const RemoteFolder &folder, const QString &from, const QString &to);

    // Deletes the server file `name` in `folder`.
    void remove(const RemoteFolder &folder, const QString &name);

    // Creates the folder `name` inside `parent`.
    void makeFolder(const RemoteFolder &parent, const QString &name);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace kv::net
