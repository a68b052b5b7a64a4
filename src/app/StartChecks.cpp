// The main window's start checks, run when it is first shown: the version
// and notification downloads, the upgrade of old payroll folders, the
// version notice, and the blinking notification on the title panel.

#include "app/Main.h"
#include "app/VersionNotice.h"
#include "data/Globals.h"
#include "data/upgrade/DataUpgrade.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "shell/UpgradeStatus.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kv::app {

void TMainForm::FormShow()
{
    RunKVReg();
    Label10->setText(QStringLiteral("CHECKING FOR DATA COMPATIBILITY AND UPGRADE IF REQUIRED..."));
    // A payroll that cannot be upgraded has been reported; the commands stay
    // disabled until the next start finds it whole.
    if (!upgradePayrolls())
        return;
    ui::guarded(this, [] { data::keepFirstCompanyRow(data::ProgramFolder); });
    // The program file and the working folder always lie on one file system
    // here, so backups and repairs are always offered.
    BitBtn5->setEnabled(true);
    BitBtn6->setEnabled(true);
    // With no update address set nothing is fetched, so the status line
    // promises no check.
    Label10->setText(m_updatesConfigured ? QStringLiteral("CHECKING FOR NEW UPDATES PLEASE WAIT...") : QString());
    ui::guarded(this, [this] { versionCheck(); });
    BitBtn3->setEnabled(true);
    BitBtn9->setEnabled(true);
    DownloadNotifications();
}

void TMainForm::RunKVReg()
{
    bool fetched = false;
    ui::guarded(this, [&] { m_updatesConfigured = fetchVersionAndNotification(data::ProgramFolder, fetched); });
    Downloaded = fetched;
}

bool TMainForm::upgradePayrolls()
{
    shell::TFormUpgradeStatus status(this);
    data::UpgradeProgress progress;
    progress.tagStarted = [&status](const QString &, const QStringList &folders) { status.startTag(int(folders.size())); };
    progress.folderStarted = [&status](const QString &folder, int) { status.showFolder(folder); };
    progress.tagFinished = [&status] { status.finishTag(); };
    return ui::guarded(this, [&] { data::runUpgradePass(data::ProgramFolder, progress); });
}

void TMainForm::versionCheck()
{
    if (!m_updatesConfigured)
        return;
    // A version file that cannot be read leaves the status line as it is.
    QFile file(QDir(data::ProgramFolder).filePath(QStringLiteral("kovaldiweergawe.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const VersionLine version = splitVersionLine(line);
    const int order = compareVersions(version.version, Label17->text());
    if (order > 0) {
        ui::ShowMessage(QStringLiteral("A new update for KOVALDI is available. Please close KOVALDI before running the "
                                       "UPDATE."));
        Label10->setText(QStringLiteral("PLEASE CLOSE KOVALDI AND UPDATE TO ") + version.version + QStringLiteral(" : ") +
                         version.label);
    } else if (order == 0) {
        Label10->setText(QStringLiteral("YOU ARE CURRENTLY WORKING ON THE LATEST VERSION OF KOVALDI"));
    }
    if (version.message == QLatin1String(" ")) {
        Edit1->hide();
        Edit2->hide();
        Label5->hide();
    } else {
        Edit1->setText(version.message);
        Edit2->setText(version.message);
        Edit1->show();
        Label5->show();
    }
}

void TMainForm::DownloadNotifications()
{
    if (!Downloaded)
        return;
    const NotificationState state = acceptNotification(data::ProgramFolder);
    if (state.blink || !notificationRead(data::ProgramFolder))
        Timer1->start();
    StaticText2->setVisible(state.show);
    Memo1->setPlainText(state.text);
}

void TMainForm::Timer1Timer()
{
    Image4->setVisible(!Image4->isVisible());
}

void TMainForm::StaticText2Click()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        Image4->hide();
    }
    setNotificationRead(data::ProgramFolder, true);
    Memo1->setVisible(!Memo1->isVisible());
}

}  // namespace kv::app
