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
// server, so nothing the other program wrote is lost. A take that ends
// between the commit and the release (a kill, a server gone) leaves a
// claimed file that was applied already: the caller tells it by what it
// recorded in its commit, and only releases it.
//
// Copies of the program on one computer take into a local folder one at a
// time: the take holds a lock on that folder from before it looks at the
// server until the release (or until the object goes), so that a second
// copy waits and then finds what the first left, never the claim the first
// is applying. The system lets the lock go when its process ends, however
// it ends; a folder that cannot be locked (a share without locks) is taken
// without one.

#include "platform/net/Ftp.h"

#include <QString>

#include <functional>
#include <memory>

namespace kv::net {

class ServerClaim {
public:
    // `name` is checked as a bare file name (ServerNames.h).
    ServerClaim(FtpClient &ftp, RemoteFolder folder, const QString &name);
    ~ServerClaim();
    ServerClaim(const ServerClaim &) = delete;
    ServerClaim &operator=(const ServerClaim &) = delete;

    // The name the file is held under while it is claimed.
    static QString claimNameOf(const QString &name);

    // Waits for another copy's take into `localFolder`, removes the local
    // file of an earlier take, then claims the file and downloads it to
    // `localFolder` under `localName`, refusing a file of more than
    // `maxBytes` bytes. False when the server holds neither the file nor
    // an earlier claim of it (nothing is fetched).
    bool take(const QString &localFolder, const QString &localName, qint64 maxBytes);

    // Deletes the claimed file from the server; call it after the commit. A
    // claimed file that is gone already (another computer's take released
    // it) is no failure.
    void release();

private:
    class FolderLock;
    bool claimedFileIsThere();

    FtpClient &m_ftp;
    RemoteFolder m_folder;
    QString m_name;
    bool m_taken = false;
    std::unique_ptr<FolderLock> m_lock;
};

// What runs just before a claimed file is deleted, after the caller's
// commit: the tests stop or kill the process here. Empty by default.
void setBeforeReleaseHook(std::function<void()> hook);

}  // namespace kv::net
