// The clock form's exchange with the mobile clocking app (ClockExchange.h)
// over the company's exchange folder on the server, the mobile clock file
// with its positions, the notifications list and the second clock numbers
// made from mobile numbers.

#include "attendance/Unit5000A.h"

#include "attendance/ClockExchange.h"
#include "attendance/ClockFormSteps.h"
#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/Exchange.h"
#include "platform/ini/IniFile.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace kv::attendance {

namespace {

// "Mobile Download" fetches no more than "Mobile Import" reads.
constexpr qint64 kMaxMobileClockFileBytes = rtl::TextFileBounds{}.maxBytes;

// The server of the installation, or nothing after telling the clerk what
// is not set up.
std::optional<data::ExchangeServer> serverOrSay()
{
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    if (!server.isSetUp()) {
        ui::ShowMessage(data::exchangeNotSetUpMessage());
        return std::nullopt;
    }
    return server;
}

// The company's exchange folder, or nothing after telling the clerk.
std::optional<net::RemoteFolder> companyFolderOrSay()
{
    const QString company = data::uploadFolder(data::ProgramFolder);
    if (company.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Do Upload Setup first."));
        return std::nullopt;
    }
    const std::optional<data::ExchangeServer> server = serverOrSay();
    if (!server)
        return std::nullopt;
    return data::exchangeFolder(*server, company);
}

net::FtpSettings ftpSettings(const data::ExchangeServer &server)
{
    return fastentry::exchangeFtpSettings(server, data::ProgramFolder);
}

QString payrollFolderMade()
{
    const QString folder = data::payrollFolder();
    QDir().mkpath(folder);
    return folder;
}

QString countText(int count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// What the closing message says the take found and stored.
QString takeSummary(const AppDownloadResult &taken)
{
    if (!taken.found)
        return QStringLiteral("The server holds no attendance file of this payroll.");
    if (taken.takenBefore)
        return QStringLiteral("The attendance file on the server had been imported already: nothing was imported "
                              "again.");
    return countText(taken.punches, "1 punch", "%1 punches") + QStringLiteral(" and ")
           + countText(taken.notifications, "1 notification", "%1 notifications") + QStringLiteral(" were imported.");
}

}  // namespace

QWidget *TForm5000A::notificationsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    NotificationsGrid = new QTableWidget(0, 5);
    NotificationsGrid->setObjectName(QStringLiteral("NotificationsGrid"));
    NotificationsGrid->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Nr"), QStringLiteral("Name"),
                                                  QStringLiteral("Attendance"), QStringLiteral("Notes")});
    NotificationsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NotificationsGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(NotificationsGrid, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton12 = new QPushButton(QStringLiteral("Save Notificaions"));
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton13 = new QPushButton(QStringLiteral("Clear Notifications"));
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    buttons->addWidget(SpeedButton12);
    buttons->addWidget(SpeedButton13);
    buttons->addStretch();
    layout->addLayout(buttons);
    showNotifications();
    return page;
}

void TForm5000A::showNotifications()
{
    NotificationsGrid->setRowCount(int(m_notifications.size()));
    for (int row = 0; row < int(m_notifications.size()); ++row) {
        const Notification &n = m_notifications[size_t(row)];
        const QString cells[] = {rtl::DateToStr(n.date), QString::number(n.number), n.name, n.attendance, n.notes};
        for (int column = 0; column < 5; ++column)
            NotificationsGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void TForm5000A::SpeedButton12Click()
{
    if (m_notificationsUnread || !m_notificationsUnsaved)
        return;
    const QString path = QDir(payrollFolderMade()).filePath(kNotificationsFile);
    if (!m_notifications.empty() || QFile::exists(path))
        rtl::WriteTextFile(path, notificationLines(m_notifications));
    m_notificationsUnsaved = false;
}

void TForm5000A::SpeedButton13Click()
{
    m_notifications.clear();
    m_notificationsUnread = false;
    m_notificationsUnsaved = true;
    showNotifications();
}

void TForm5000A::MobileAppDownload1Click()
{
    const std::optional<net::RemoteFolder> folder = companyFolderOrSay();
    if (!folder)
        return;
    if (m_notificationsUnread) {
        ui::MessageDlg(QStringLiteral("%1 of this payroll could not be read, so no notification is added to it. Mend "
                                      "or remove it first.")
                           .arg(kNotificationsFile),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    SpeedButton12Click();  // the take adds its notes to the file as it stands
    AppDownloadResult taken;
    try {
        net::FtpClient ftp(ftpSettings(*serverOrSay()));
        taken = downloadAppAttendance(tables(), ftp, *folder, payrollFolderMade(), data::mainWindow().Stelsel());
    } catch (const PunchFileError &e) {
        ui::MessageDlg(e.message() + QStringLiteral("\nThe file stays on the server."), ui::mtError, ui::mbOK);
        return;
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Error Downloading.\n\n") + e.message()
                        + QStringLiteral("\nNothing was imported; the file stays on the server."));
        return;
    }
    if (taken.notificationList) {
        m_notifications = std::move(*taken.notificationList);
        m_notificationsUnsaved = !taken.notesFault.isEmpty();
    }
    fillNames(tables());
    showNotifications();
    if (!taken.notesFault.isEmpty())
        ui::MessageDlg(QStringLiteral("The punches and notifications were imported, but %1 could not take the new "
                                      "notifications (%2). They are on the Notifications tab: save them with \"Save "
                                      "Notificaions\" once the file can be written.")
                           .arg(kNotificationsFile, taken.notesFault),
                       ui::mtWarning, ui::mbOK);
    if (!taken.releaseFault.isEmpty()) {
        ui::MessageDlg(takeSummary(taken)
                           + QStringLiteral("\n\nThe attendance file could not be removed from the server (%1). The "
                                            "next \"Mobile App Download\" removes it without importing it again.")
                                 .arg(taken.releaseFault),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    ui::ShowMessage(QStringLiteral("Done\n\n") + takeSummary(taken)
                    + (taken.takenBefore ? QStringLiteral(" It is removed from the server now.") : QString()));
}

void TForm5000A::SpeedButton11Click()
{
    const std::optional<net::RemoteFolder> folder = companyFolderOrSay();
    if (!folder)
        return;
    UploadResult sent;
    try {
        net::FtpClient ftp(ftpSettings(*serverOrSay()));
        sent = uploadWorkerLists(tables(), ftp, *folder, data::ProgramFolder, payrollFolderMade(),
                                 data::mainWindow().Stelsel());
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Error Uploading.\n\n") + e.message());
        return;
    }
    QString text = QStringLiteral("Done");
    if (!sent.renamed.isEmpty())
        text += QStringLiteral("\n\nThe app reads names without commas; in these names a comma was sent as a "
                               "blank:\n")
                + sent.renamed.join(QLatin1Char('\n'));
    ui::ShowMessage(text);
}

void TForm5000A::BitBtn17Click()
{
    const std::optional<data::ExchangeServer> server = serverOrSay();
    if (!server)
        return;
    const QString folder = payrollFolderMade();
    const QString name = ini::IniFile(QDir(folder).filePath(QStringLiteral("RESET.INI")))
                             .ReadString(QStringLiteral("MOBILE_CLOCK"), QStringLiteral("FILENAME"),
                                         QStringLiteral("sss.txt"));
    try {
        net::FtpClient ftp(ftpSettings(*server));
        ftp.download({QStringLiteral("public_html"), server->siteFolder, QStringLiteral("files")},
                     net::requireBareFileName(name), folder, QString(), kMaxMobileClockFileBytes);
    } catch (const net::DownloadTooLarge &) {
        ui::MessageDlg(QStringLiteral("The mobile clock file \"%1\" on the server is larger than %2 MB, more than "
                                      "\"Mobile Import\" reads, so it was not downloaded.")
                           .arg(name)
                           .arg(kMaxMobileClockFileBytes >> 20),
                       ui::mtError, ui::mbOK);
        return;
    } catch (const KovaldiError &e) {
        ui::ShowMessage(QStringLiteral("Connection failed!\n\n") + e.message());
        return;
    }
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::BitBtn18Click()
{
    const QString path = ui::PromptForOpenFileName(QStringLiteral("Get Mobile ClockData file"),
                                                   QStringLiteral("*attlog.dat"), data::payrollFolder(),
                                                   QStringLiteral("*.dat"));
    if (path.isEmpty()) {
        fillNames(tables());
        return;
    }
    const PunchFile file = readMobileClockFile(path, Edit12->text(), Edit13->text());
    const int counter = nextBackupCounter(Edit3->text().toInt());
    takePunches(file, backupFileName(QDate::currentDate(), counter, QStringLiteral("Mobi_")));
    Edit3->setText(QString::number(counter));
    ui::ShowMessage(QStringLiteral("Done\n\n") + importSummary(file));
}

void TForm5000A::AutocreateMobilenumberasclocknumber1Click()
{
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (!askYes(QStringLiteral("Autocreate a clocknumber from mobile no. Are you sure - current second clocknumbers "
                               "will be replaced?"),
                ui::mtConfirmation))
        return;
    store::Table &company = tables().company;
    company.First();
    const QString taxTables = company.FieldByName(QStringLiteral("BelastingTabelle")).AsString();
    const int without = autocreateMobileClockNumbers(tables(), *data::fd().Table12, taxTables);
    if (without > 0)
        ui::ShowMessage(
            countText(without, "1 employee has no mobile number: the second clock number was left as it was.",
                      "%1 employees have no mobile number: their second clock numbers were left as they were."));
}

}  // namespace kv::attendance
