// The clock form's "Import Clock Data": the fingerprint clock's log and its
// variants, the backups, the vendor files and the coin clock (PunchFiles.h,
// ClockDriver.h). Each file is read whole first and its punches appended in
// one transaction with its backup copy, so that a bad line or a failure
// leaves the punches as they were; the clerk is told how many punches were
// taken and, where a stop rule ended them, at which line and why.

#include "attendance/ClockFormSteps.h"
#include "attendance/Unit5000A.h"
#include "attendance/UnitImportFormatForm5000A.h"

#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace kv::attendance {

namespace {

const QString kLogTitle = QStringLiteral("Get 5000A Datafile");
const QString kLogFilter = QStringLiteral("*attlog.dat");
const QString kCsvFilter = QStringLiteral("CSVFiles|*.csv");
const QString kTextFilter = QStringLiteral("Text Files|*.txt");

// Only the generic CSV and a ZKTeco log read to its end take the names of
// the pay sheets: a Horus H1 file keeps the names it brings, and the other
// layouts and a ZKTeco log ended by a short line keep their punches unnamed
// until "Fill Names".
bool vendorImportFillsNames(VendorFile format, const PunchFile &file)
{
    return format == VendorFile::Csv || (format == VendorFile::ZKTeco800 && file.stopLine == 0);
}

void showDone(const PunchFile &file)
{
    ui::ShowMessage(QStringLiteral("Done\n\n") + importSummary(file));
}

}  // namespace

void TForm5000A::createImportMenu()
{
    using F = TForm5000A;
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    QMenu *m = PopupMenu4;
    menuItem(m, QStringLiteral("5000A : Download from flashdrive"), &F::N5000ADownloadfromflashdrive1Click);
    menuItem(m, QStringLiteral("5000A : Download 2"), &F::N5000ADownload21Click);
    menuItem(m, QStringLiteral("5000A : Download 3"), &F::N5000ADownload31Click);
    menuItem(m, QStringLiteral("5000A : Download 4"), &F::N5000ADownload41Click);
    m->addSeparator();
    menuItem(m, QStringLiteral("Mobile App Download"), &F::MobileAppDownload1Click);
    menuItem(m, QStringLiteral("Mobile Download"), &F::BitBtn17Click);
    menuItem(m, QStringLiteral("Mobile Import"), &F::BitBtn18Click);
    m->addSeparator();
    menuItem(m, QStringLiteral("Import ZKTeco800"), &F::ImportZKTeco8001Click);
    menuItem(m, QStringLiteral("Import Horus H1"), &F::ImportHorusH11Click);
    m->addSeparator();
    menuItem(m, QStringLiteral("Load clockdata from harddisk, that is any data previously downloaded from flashdrive"),
             &F::BitBtn11Click);
    menuItem(m, QStringLiteral("CSV Import"), &F::Button4Click);
    menuItem(m, QStringLiteral("Import FA7000"), &F::Button5Click);
    menuItem(m, QStringLiteral("Import FA7000 Update"), &F::Button6Click);
    menuItem(m, QStringLiteral("Download Coin system"), &F::Button2Click);
}

void TForm5000A::BitBtn19Click()
{
    PopupMenu4->popup(QCursor::pos());
}

void TForm5000A::takePunches(const PunchFile &file, const QString &backupName)
{
    takePunchFile(tables(), file, backupName);
    fillNames(tables());
}

void TForm5000A::downloadLog(ClockLog variant, const QString &title)
{
    const std::optional<PunchFile> file = takeClockLog(tables(), variant, title, kLogFilter, Edit3);
    fillNames(tables());
    if (file)
        showDone(*file);
}

void TForm5000A::BitBtn1Click()
{
    downloadLog(ClockLog::Download, kLogTitle);
}

void TForm5000A::N5000ADownloadfromflashdrive1Click()
{
    downloadLog(ClockLog::Download, kLogTitle);
}

void TForm5000A::N5000ADownload21Click()
{
    downloadLog(ClockLog::Download2, kLogTitle);
}

void TForm5000A::N5000ADownload31Click()
{
    downloadLog(ClockLog::Download3, kLogTitle);
}

void TForm5000A::N5000ADownload41Click()
{
    downloadLog(ClockLog::Download4, kLogTitle);
}

void TForm5000A::BitBtn11Click()
{
    downloadLog(ClockLog::Backup, QStringLiteral("Get Backup Datafile"));
}

void TForm5000A::importVendorFile(VendorFile format, const QString &filter)
{
    if (!askYes(QStringLiteral("Import clock data to Kovaldi - are you sure?"), ui::mtWarning))
        return;
    const QString path = ui::PromptForOpenFileName(QString(), filter);
    if (path.isEmpty())
        return;
    const PunchFile file = readVendorFile(path, format);
    takePunchFile(tables(), file);
    if (vendorImportFillsNames(format, file))
        fillNames(tables());
    showDone(file);
}

void TForm5000A::ImportHorusH11Click()
{
    importVendorFile(VendorFile::HorusH1, kCsvFilter);
}

void TForm5000A::ImportCSVFileFormat1Click()
{
    TFormImportFormatForm5000A box(this);
    box.ShowModal();
}

void TForm5000A::ImportZKTeco8001Click()
{
    importVendorFile(VendorFile::ZKTeco800, kLogFilter);
}

void TForm5000A::Button4Click()
{
    importVendorFile(VendorFile::Csv, kCsvFilter);
}

void TForm5000A::Button5Click()
{
    importVendorFile(VendorFile::FA7000, kTextFilter);
}

void TForm5000A::Button6Click()
{
    importVendorFile(VendorFile::FA7000Update, kTextFilter);
}

void TForm5000A::Button2Click()
{
    const PunchFile file = takeCoinRecords(tables());
    fillNames(tables());
    showDone(file);
}

}  // namespace kv::attendance
