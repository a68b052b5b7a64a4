#include "platform/net/ServerClaim.h"

#include "platform/net/ServerNames.h"

#include <utility>

namespace kv::net {

ServerClaim::ServerClaim(FtpClient &ftp, RemoteFolder folder, const QString &name)
    : m_ftp(ftp), m_folder(std::move(folder)), m_name(requireBareFileName(name))
{
}

QString ServerClaim::claimNameOf(const QString &name)
{
    return name + QStringLiteral(".claimed");
}

bool ServerClaim::take(const QString &localFolder, const QString &localName, qint64 maxBytes)
{
    const QString claimed = claimNameOf(m_name);
    const QStringList names = m_ftp.listNames(m_folder);
    if (!names.contains(claimed)) {
        if (!names.contains(m_name))
            return false;
        m_ftp.rename(m_folder, m_name, claimed);
    }
    m_ftp.download(m_folder, claimed, localFolder, localName, maxBytes);
    m_taken = true;
    return true;
}

void ServerClaim::release()
{
    if (!m_taken)
        return;
    m_ftp.remove(m_folder, claimNameOf(m_name));
    m_taken = false;
}

}  // namespace kv::net
