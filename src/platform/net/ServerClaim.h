#pragma once
// A file that another program leaves on the server for this one to take
// once (the mobile app's quantities, the clock reader's punches). Taking it
// must neither lose what that program writes while the file is applied nor
// apply the same lines twice:
//
//   1. claim: the server file is renamed to its claim name (the name with
//      ".claimed" added), so that what the other program writes from now on
//      goes into a new file of the old name; a claimed file left by an
//      earlier take that did not finish is taken again first, and the new
//      file waits for the next take;
//   2. the claimed file is downloaded and applied by the caller, who commits
//      its writes;
//   3. release: only then is the claimed file deleted from the server.
//
// A take that fails before the release leaves the claimed file on the
// server, so nothing the other program wrote is lost.

#include "platform/net/Ftp.h"

#include <QString>

namespace kv::net {

class ServerClaim {
public:
    // `name` is checked as a bare file name (ServerNames.h).
    ServerClaim(FtpClient &ftp, RemoteFolder folder, const QString &name);

    // The name the file is held under while it is claimed.
    static QString claimNameOf(const QString &name);

    // Claims the file and downloads it to `localFolder` under `localName`,
    // refusing a file of more than `maxBytes` bytes. False when the server
    // holds neither the file nor an earlier claim of it (nothing is fetched).
    bool take(const QString &localFolder, const QString &localName, qint64 maxBytes);

    // Deletes the claimed file from the server; call it after the commit.
    void release();

private:
    FtpClient &m_ftp;
    RemoteFolder m_folder;
    QString m_name;
    bool m_taken = false;
};

}  // namespace kv::net
