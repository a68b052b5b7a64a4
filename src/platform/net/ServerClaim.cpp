#include "platform/net/ServerClaim.h"

#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv::net {

namespace {

std::function<void()> &beforeRelease()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void setBeforeReleaseHook(std::function<void()> hook)
{
    beforeRelease() = std::move(hook);
}

// An exclusive lock on the folder itself (flock on the folder's own file
// descriptor), so that no lock file is left in it. flock() locks do not
// meet SQLite's record locks on the files inside.
class ServerClaim::FolderLock {
public:
    explicit FolderLock(const QString &folder)
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            throw rtl::InOutError(QStringLiteral("Cannot open folder \"%1\": %2")
                                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno))),
                                  folder);
        int locked = 0;
        do
            locked = ::flock(m_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // Any other failure: a file system that keeps no locks.
    }
    ~FolderLock() { ::close(m_fd); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
};

ServerClaim::ServerClaim(FtpClient &ftp, RemoteFolder folder, const QString &name)
    : m_ftp(ftp), m_folder(std::move(folder)), m_name(requireBareFileName(name))
{
}

ServerClaim::~ServerClaim() = default;

QString ServerClaim::claimNameOf(const QString &name)
{
    return name + QStringLiteral(".claimed");
}

bool ServerClaim::take(const QString &localFolder, const QString &localName, qint64 maxBytes)
{
    const QString local = localPathFor(localFolder, localName);
    m_lock = std::make_unique<FolderLock>(localFolder);
    QFile::remove(local);
    const QString claimed = claimNameOf(m_name);
    const QStringList names = m_ftp.listNames(m_folder);
    if (!names.contains(claimed)) {
        if (!names.contains(m_name)) {
            m_lock.reset();
            return false;
        }
        m_ftp.rename(m_folder, m_name, claimed);
    }
    m_ftp.download(m_folder, claimed, localFolder, localName, maxBytes);
    m_taken = true;
    return true;
}

bool ServerClaim::claimedFileIsThere()
{
    try {
        return m_ftp.listNames(m_folder).contains(claimNameOf(m_name));
    } catch (const KovaldiError &) {
        return true;  // not known: the failed delete says more
    }
}

void ServerClaim::release()
{
    if (!m_taken)
        return;
    if (beforeRelease())
        beforeRelease()();
    try {
        m_ftp.remove(m_folder, claimNameOf(m_name));
    } catch (const KovaldiError &) {
        if (claimedFileIsThere())
            throw;
    }
    m_taken = false;
    m_lock.reset();
}

}  // namespace kv::net
