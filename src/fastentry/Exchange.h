#pragma once
// The fast-entry form's side of the company's exchange folder (settings in
// data/ExchangeServer.h): the FTP connection's settings with the password
// from the secret store, the local folder that downloads go into, and the
// check of the names that the upload log gives.
//
// The upload log "LogFile.txt" names one workbook per line, before the
// line's first comma. Such a name comes from outside: it is used only when
// it is a bare file name (no separator, no "..", no control character)
// ending in ".xlsx", ".xls" or ".csv"; the file goes into the download
// folder and is read only by the workbook reader, never opened otherwise.

#include "data/ExchangeServer.h"
#include "platform/net/Ftp.h"

#include <QString>

namespace kv::fastentry {

// The connection to `server`, with its password from the secret store.
net::FtpSettings exchangeFtpSettings(const data::ExchangeServer &server, const QString &programFolder);

// "<program folder>/Downloads", created when missing; throws
// kv::rtl::InOutError when it cannot be made.
QString exchangeDownloadFolder(const QString &programFolder);

inline const QString kUploadLog = QStringLiteral("LogFile.txt");

// The text of a log line before its first comma (the whole line without one).
QString uploadNameOfLogLine(const QString &line);

// True for a name the import may fetch and read.
bool isHoursWorkbookName(const QString &name);

// Why a name from the log is refused.
QString refusedUploadNameMessage(const QString &name);

}  // namespace kv::fastentry
