// The piecework form's "Download Data" and "Upload Data" (MobileExchange.h).
#include "piecework/MobileExchange.h"
#include "piecework/UnitPiecework.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/Exchange.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

#include <optional>

namespace kv::piecework {

namespace {

// The company's exchange folder on the server, or empty after telling the
// clerk what is not set up.
std::optional<net::RemoteFolder> exchangeFolderOrSay()
{
    // The upload folder is looked up before the server settings, so when neither is entered the
    // clerk is told about the folder alone.
    const QString company = data::uploadFolder(data::ProgramFolder);
    if (company.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Enter the Upload Folder first in Company Information."), ui::mtWarning,
                       ui::mbOK);
        return std::nullopt;
    }
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    if (!server.isSetUp()) {
        ui::ShowMessage(data::exchangeNotSetUpMessage());
        return std::nullopt;
    }
    return data::exchangeFolder(server, company);
}

net::FtpSettings ftpSettings()
{
    // Reads the server settings again instead of taking them from exchangeFolderOrSay, which hands
    // back just the folder.
    return fastentry::exchangeFtpSettings(data::readExchangeServer(data::ProgramFolder), data::ProgramFolder);
}

// mkpath also makes missing parent folders and does nothing to a folder that is already there, so
// this may run before every exchange.
QString payrollFolderMade()
{
    const QString folder = data::payrollFolder();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

// The upload. An empty folder ends it quietly, as exchangeFolderOrSay has already spoken to the
// clerk. "Done" is reached only when uploadExchange returned without throwing.
void TFormPiecework::SpeedButton2Click()
{
    const std::optional<net::RemoteFolder> folder = exchangeFolderOrSay();
    if (!folder)
        return;
    try {
        // Made inside the try, so a KovaldiError from the settings or the client gets the same
        // message as one from the transfer.
        net::FtpClient ftp(ftpSettings());
        uploadExchange(*data::Formdata, ftp, *folder, data::ProgramFolder, payrollFolderMade(),
                       data::mainWindow().Stelsel());
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Error Uploading.\n\n") + e.message());
        return;
    }
    ui::ShowMessage(QStringLiteral("Done"));
}

// The download. When it succeeds, this handler shows no message of its own.
void TFormPiecework::SpeedButton1Click()
{
    const std::optional<net::RemoteFolder> folder = exchangeFolderOrSay();
    if (!folder)
        return;
    try {
        net::FtpClient ftp(ftpSettings());
        downloadExchange(*data::Formdata, ftp, *folder, payrollFolderMade(), data::mainWindow().Stelsel());
    } catch (const ExchangeFileError &e) {
        // Handlers are tried in order; with this one first, an ExchangeFileError shows its own
        // message alone, without the advice to try again.
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Error Downloading please try again\n\n") + e.message());
    }
}

}  // namespace kv::piecework
