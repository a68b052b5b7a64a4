/*
 * Prepares the FTP connection and the local folder for the exchange, and decides which names from
 * the upload log may be fetched. A log line is cut by uploadNameOfLogLine, and its result must
 * pass isHoursWorkbookName before it is used as a file name.
 */
#include "fastentry/Exchange.h"

#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/secrets/SecretStore.h"

#include <QDir>

namespace kv::fastentry {

net::FtpSettings exchangeFtpSettings(const data::ExchangeServer &server, const QString &programFolder)
{
    net::FtpSettings settings;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    // The server record carries no password to copy; it is looked up on each call under a key made
    // from the program folder.
    settings.password = secrets::readSecret(data::exchangePasswordSecret(programFolder));
    settings.security = server.plainFtp ? net::FtpSecurity::Plain : net::FtpSecurity::ExplicitTls;
    settings.caFile = server.caFile;
    settings.connectTimeoutSeconds = server.connectTimeoutSeconds;
    settings.stallTimeoutSeconds = server.stallTimeoutSeconds;
    return settings;
}

QString exchangeDownloadFolder(const QString &programFolder)
{
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Downloads"));
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw rtl::InOutError(QStringLiteral("Cannot create the download folder %1").arg(folder), folder);
    return folder;
}

QString uploadNameOfLogLine(const QString &line)
{
    // Blanks are not trimmed: "a.xlsx ,x" gives "a.xlsx " with its blank, which the ending check
    // then refuses.
    return line.section(QLatin1Char(','), 0, 0);
}

bool isHoursWorkbookName(const QString &name)
{
    if (!net::isBareFileName(name))
        return false;
    const QString lower = name.toLower();
    // The size test refuses a name that is nothing but an ending, such as ".xls"; "A.XLS" passes
    // because the lower-case copy is compared.
    for (const char *extension : {".xlsx", ".xls", ".csv"})
        if (lower.endsWith(QLatin1String(extension)) && lower.size() > int(qstrlen(extension)))
            return true;
    return false;
}

QString refusedUploadNameMessage(const QString &name)
{
    return QStringLiteral("\"%1\" in the upload log is not the name of an hours workbook (a plain file name "
                          "ending in .xlsx, .xls or .csv). Nothing was fetched.")
        .arg(name);
}

}  // namespace kv::fastentry
