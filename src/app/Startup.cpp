#include "app/Startup.h"

#include "app/DesktopClose.h"
#include "app/Laai.h"
#include "app/Main.h"
#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/Startup.h"
#include "data/TableRules.h"
#include "payrun/Lening.h"
#include "platform/os/Os.h"
#include "platform/os/TerminationSignals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>

namespace kv::app {

QStringList startUp(const QString &workingFolder)
{
    data::ShowRuleError = [](const QString &message) { ui::MessageDlg(message, ui::mtError, ui::mbOK); };
    const QStringList created = data::startDataModule(workingFolder);
    // What a killed restore or year end left is set right before any
    // payroll is listed or opened.
    for (const QString &problem : data::recoverInterruptedWork(data::ProgramFolder))
        ui::MessageDlg(problem, ui::mtWarning, ui::mbOK);
    return created;
}

void shutDown()
{
    payrun::releaseLedgerDialog();
    data::stopDataModule();
}

int runProgram(int &argc, char **argv)
{
    // 1. The working folder at launch is the program folder.
    const QString workingFolder = QDir::currentPath();
    ui::Application app(argc, argv);
    // From here on a logout or a closed terminal closes the program as the
    // main window's close does.
    os::TerminationSignals terminationSignals;
    DesktopClose desktopClose;
    QObject::connect(&terminationSignals, &os::TerminationSignals::requested, &desktopClose, &DesktopClose::request);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool english = !arguments.isEmpty() && arguments.first().toUpper() == QLatin1String("/ENG");

    // 2. The splash form.
    TLaai splash(english);
    splash.show();
    splash.repaint();
    // 3. The application's title.
    QApplication::setApplicationName(QStringLiteral("Kovaldi"));
    ui::setApplicationTitle(QStringLiteral("Kovaldi"));
    // 4. The main window and the data module.
    TMainForm mainForm(StartOptions{arguments, os::ExecutableFolder()});
    if (!mainForm.startAllowed())
        return 0;
    desktopClose.setMainWindow(&mainForm);
    MainForm = &mainForm;
    bool ready = ui::guarded(nullptr, [&] { startUp(workingFolder); });
    splash.StepSplashGauge();
    // 5 and 6. The forms that live for the whole run: the debt ledger; the
    // others come with their areas.
    splash.StepSplashGauge();
    if (ready)
        ready = ui::guarded(nullptr, [] { payrun::ledgerDialog(); });
    splash.StepSplashGauge();
    splash.StepSplashGauge();
    // 7. The message loop.
    splash.hide();
    int rc = 1;
    if (ready) {
        mainForm.show();
        rc = app.exec();
    }
    MainForm = nullptr;
    shutDown();
    return rc;
}

}  // namespace kv::app
