/*
 * Fetches the upload log into the list when the window is first shown, then on a click fetches the
 * chosen workbook and hands it to the register import. Both fetches first call connectionSetUp,
 * which also refreshes UploadFolder. ImportRegisterWorkbook relies on the local path in
 * m_downloaded, so it runs only after DownloadSelectedUpload has returned true. A failed step
 * shows a message and leaves the window open for another try.
 */
#include "fastentry/ImportEmployeeWorkHoursUnit.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/Exchange.h"
#include "fastentry/RegisterImport.h"
#include "platform/net/Ftp.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::fastentry {

namespace {

const QString kConnectionProblem = QStringLiteral("Problem connecting with server.");

void showConnectionProblem(const KovaldiError &error)
{
    // The first line is the same whatever failed; the error's own message below it gives the
    // cause.
    ui::ShowMessage(kConnectionProblem + QStringLiteral("\n\n") + error.message());
}

}  // namespace

TFormImport::TFormImport(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormImport"));
    SetCaption(QStringLiteral("FormImport"));
    Button1 = new QPushButton(QStringLiteral("Import"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->addWidget(ListBox1, 1);
    resize(320, 420);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormImport::Button1Click);
}

void TFormImport::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. m_shown guards against a later show by the program, which would add the log's
    // lines to the list a second time.
    if (!event->spontaneous() && !m_shown) {
        // Set before the load, because a message box shown during it runs its own event loop and
        // another show event could arrive meanwhile.
        m_shown = true;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TFormImport::FormShow()
{
    LoadUploadLog();
}

// The company's folder and the server must both be set up.
bool TFormImport::connectionSetUp()
{
    // Kept in the member because the fetches use it after this check. The folder is tested before
    // the server, so the clerk sees one message at a time.
    UploadFolder = data::uploadFolder(data::ProgramFolder);
    if (UploadFolder.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please do the Upload Setup in Company information first."));
        return false;
    }
    if (!data::readExchangeServer(data::ProgramFolder).isSetUp()) {
        ui::ShowMessage(data::exchangeNotSetUpMessage());
        return false;
    }
    return true;
}

void TFormImport::LoadUploadLog()
{
    if (!connectionSetUp())
        return;
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    QStringList lines;
    try {
        const QString folder = exchangeDownloadFolder(data::ProgramFolder);
        net::FtpClient ftp(exchangeFtpSettings(server, data::ProgramFolder));
        ftp.download(data::exchangeFolder(server, UploadFolder), kUploadLog, folder);
        // The log is read from its local copy inside the same try block, so a failed read is
        // reported like a failed transfer and adds nothing to the list.
        lines = rtl::ReadTextFile(net::localPathFor(folder, kUploadLog));
    } catch (const KovaldiError &e) {
        showConnectionProblem(e);
        return;
    }
    // Lines go in whole, with whatever follows the comma; the file name is cut out only when a
    // workbook is chosen.
    ListBox1->addItems(lines);
}

bool TFormImport::DownloadSelectedUpload()
{
    // Cleared first, so a click without a selection does not leave the name of an earlier choice
    // behind.
    FileName.clear();
    QListWidgetItem *item = ListBox1->currentItem();
    // In a Qt list the current item need not be selected, so both are tested. A blank log line
    // counts as no choice.
    if (!item || !item->isSelected() || item->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Pleas select a file."));
        return false;
    }
    FileName = uploadNameOfLogLine(item->text());
    // Must come before the download, because from there on the name becomes part of a server
    // request and a local path.
    if (!isHoursWorkbookName(FileName)) {
        ui::MessageDlg(refusedUploadNameMessage(FileName), ui::mtError, ui::mbOK);
        return false;
    }
    // The setup is read again here, so a change made since the window opened takes effect.
    if (!connectionSetUp())
        return false;
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    try {
        const QString folder = exchangeDownloadFolder(data::ProgramFolder);
        net::FtpClient ftp(exchangeFtpSettings(server, data::ProgramFolder));
        ftp.download(data::exchangeFolder(server, UploadFolder), FileName, folder);
        // Reached only when the download did not throw; after a failure the function returns false
        // and an older path is not imported.
        m_downloaded = net::localPathFor(folder, FileName);
    } catch (const KovaldiError &e) {
        showConnectionProblem(e);
        return false;
    }
    return true;
}

// A workbook that does not pair with the listed pay sheets is refused whole
// and the window stays open; a completed import closes it.
void TFormImport::ImportRegisterWorkbook()
{
    // Only a refused sheet is handled here. Any other error passes on to whoever called
    // Button1Click, and the window is not closed.
    try {
        importRegisterFile(*data::Formdata->Table16, m_downloaded);
    } catch (const RegisterSheetError &e) {
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        return;
    }
    SetModalResult(ui::mrOk);
}

void TFormImport::Button1Click()
{
    if (DownloadSelectedUpload())
        ImportRegisterWorkbook();
}

}  // namespace kv::fastentry
