#include "piecework/UnitHaskveldPieceWorkImport.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/Exchange.h"
#include "paysheet/PaySheetImports.h"
#include "platform/net/Ftp.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::piecework {

namespace {

const QString kUploadFolderFile = QStringLiteral("UploadFolder.txt");
// The largest list or piecework file the import reads.
constexpr qint64 kMaxFileBytes = qint64(4) << 20;

rtl::TextFileBounds fileBounds()
{
    rtl::TextFileBounds bounds;
    bounds.maxBytes = kMaxFileBytes;
    bounds.maxLineLength = 4096;
    return bounds;
}

QStringList readLines(const QString &path)
{
    QStringList lines;
    rtl::ReadTextLines(
        path, [&](const QString &line, int) { lines << line; }, fileBounds());
    return lines;
}

int currentPeriod()
{
    store::Table &company = *data::fd().Tablemagt;
    if (!company.Active())
        company.Open();
    company.First();
    return company.FieldByName(QStringLiteral("Periode")).AsInteger();
}

net::RemoteFolder serverFolder()
{
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    if (!server.isSetUp())
        throw KovaldiError(data::exchangeNotSetUpMessage());
    return data::exchangeFolder(server, haskveldUploadFolder(data::ProgramFolder));
}

// Where the payroll folder keeps its copy of the server's file `name`.
QString localCopy(const QString &name)
{
    return net::localPathFor(data::payrollFolder(), name);
}

// Fetches `name` from the company's folder into the payroll folder; returns
// the copy's path. The file arrives under a temporary name and replaces an
// earlier copy only once it is whole, so a failed download leaves the
// earlier copy as it was.
QString fetch(const QString &name)
{
    const QString folder = data::payrollFolder();
    QDir().mkpath(folder);
    const net::RemoteFolder remote = serverFolder();
    net::FtpClient ftp(fastentry::exchangeFtpSettings(data::readExchangeServer(data::ProgramFolder),
                                                      data::ProgramFolder));
    ftp.download(remote, name, folder, QString(), kMaxFileBytes);
    return localCopy(name);
}

}  // namespace

QString haskveldUploadFolder(const QString &programFolder)
{
    const QString path = net::localPathFor(programFolder, kUploadFolderFile);
    QString first;
    rtl::ReadTextLines(
        path, [&](const QString &line, int number) { first = number == 1 ? line : first; }, fileBounds());
    if (!net::isBareFileName(first))
        throw KovaldiError(QStringLiteral("The first line of %1 does not name a folder: \"%2\".")
                               .arg(QDir::toNativeSeparators(path), first));
    return first;
}

QString haskveldFileListName(const QString &payroll, int period)
{
    return QStringLiteral("%1_%2_HaskveldLogFile.txt").arg(payroll).arg(period);
}

TFormHaskveldPiecework::TFormHaskveldPiecework(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormHaskveldPiecework"));
    SetCaption(QStringLiteral("Import"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Button1 = new QPushButton(QStringLiteral("Import"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(360, 420);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormHaskveldPiecework::Button1Click);
}

void TFormHaskveldPiecework::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TFormHaskveldPiecework::FormShow()
{
    const QString path = QDir::toNativeSeparators(net::localPathFor(data::ProgramFolder, kUploadFolderFile));
    if (!QFile::exists(path)) {
        ui::ShowMessage(QStringLiteral("File ") + path + QStringLiteral(" not found. Contact support if File ") + path
                        + QStringLiteral("does not exists."));
        return;
    }
    LoadHaskveldFileList();
}

void TFormHaskveldPiecework::LoadHaskveldFileList()
{
    QString local;
    try {
        const QString name = net::requireBareFileName(haskveldFileListName(data::mainWindow().Stelsel(),
                                                                           currentPeriod()));
        local = localCopy(name);
        fetch(name);
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Problem connecting with server. Please check internet connection.\n\n")
                        + e.message());
        // The list of the last download that arrived whole, when there was one.
        if (local.isEmpty() || !QFile::exists(local))
            return;
    }
    try {
        ListBox1->addItems(readLines(local));
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Something went wrong, please try again.\n\n") + e.message());
    }
}

QString TFormHaskveldPiecework::DownloadHaskveldPieceworkFile()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Pleas select a file."));
        return {};
    }
    const QString name = item->text().section(QLatin1Char(','), 0, 0);
    if (!net::isBareFileName(name)) {
        ui::MessageDlg(QStringLiteral("The list names the file \"%1\", which is not a plain file name; it is not "
                                      "imported.")
                           .arg(name),
                       ui::mtError, ui::mbOK);
        return {};
    }
    try {
        return fetch(name);
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Problem connecting with server.\n\n") + e.message());
        return {};
    }
}

bool TFormHaskveldPiecework::ImportHaskveldPieceworkFile(const QString &path)
{
    QStringList lines;
    try {
        lines = readLines(path);
    } catch (const rtl::FileReadError &e) {
        ui::MessageDlg(e.message() + QStringLiteral("\nNothing was imported."), ui::mtError, ui::mbOK);
        return false;
    }
    const paysheet::ImportReport report = paysheet::importPointPiecework(*data::fd().Table16, lines);
    ui::ShowMessage(paysheet::importMessage(QStringLiteral("Done"), report));
    return true;
}

void TFormHaskveldPiecework::Button1Click()
{
    const QString path = DownloadHaskveldPieceworkFile();
    if (path.isEmpty())
        return;
    if (ImportHaskveldPieceworkFile(path))
        SetModalResult(ui::mrOk);
}

}  // namespace kv::piecework
