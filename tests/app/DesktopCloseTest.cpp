// A termination signal closes the program the way its main window's close
// does, after the modal form or the work under way has ended.

#include "support/TestPayroll.h"

#include "app/DesktopClose.h"
#include "app/Main.h"
#include "data/Globals.h"
#include "platform/os/Os.h"
#include "platform/os/TerminationSignals.h"
#include "platform/store/Table.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

using namespace kv;

namespace {

class DesktopCloseTest : public ::testing::Test {
protected:
    QString markerFile() const { return QDir(markerDir.path()).filePath(os::ComputerName() + "_Open.kv"); }

    test::TestPayroll payroll;
    QTemporaryDir markerDir;
};

TEST_F(DesktopCloseTest, SignalClosesTheMainWindowOnceTheFormOrWorkUnderWayHasEnded)
{
    // What the clerk is doing when the signal comes; the modal result, or -1.
    struct Case {
        const char *what;
        std::function<int(app::TMainForm &)> run;
        int modalResult;
    } cases[] = {
        {"a modal form is open",
         [](app::TMainForm &form) {
             ui::Form modal(&form);
             QTimer::singleShot(0, [] { raise(SIGTERM); });
             return modal.ShowModal();
         },
         int(ui::mrCancel)},
        {"work under way lets events run",
         [](app::TMainForm &) {
             raise(SIGTERM);
             for (int i = 0; i < 20; ++i) {
                 QCoreApplication::processEvents();
                 QThread::msleep(5);
             }
             return -1;
         },
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app::TMainForm form(app::StartOptions{{}, markerDir.path()});
        ASSERT_TRUE(QFile::exists(markerFile()));
        form.show();
        store::Table *firma = payroll.formdata().Tablemagt;
        firma->Open();
        os::TerminationSignals termination;
        app::DesktopClose closer;
        closer.setMainWindow(&form);
        QObject::connect(&termination, &os::TerminationSignals::requested, &closer, &app::DesktopClose::request);

        int modalResult = -2;
        bool windowOpen = false, markerThere = false, tableOpen = false;
        QTimer::singleShot(0, [&] {
            modalResult = c.run(form);
            // The caller of the form, or the work, goes on to its end first.
            windowOpen = form.isVisible();
            markerThere = QFile::exists(markerFile());
            tableOpen = firma->Active();
        });
        QTimer safetyNet;  // should the close never come
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, qApp, &QCoreApplication::quit);
        safetyNet.start(10000);
        QApplication::exec();

        EXPECT_TRUE(safetyNet.isActive()) << "the program did not close";
        EXPECT_EQ(modalResult, c.modalResult);
        EXPECT_TRUE(windowOpen);
        EXPECT_TRUE(markerThere);
        EXPECT_TRUE(tableOpen);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(QFile::exists(markerFile()));
        EXPECT_FALSE(firma->Active());
    }
}

// The user list has no close box and its OK asks for a log-in again: the
// desktop's close takes OK's road, and the log-in, which nobody answers, is
// closed in turn, so that the payroll closes as after a refused log-in.
TEST_F(DesktopCloseTest, TheUserListAndTheLogInItAsksCloseWithThePayroll)
{
    data::UserLevel = 5;
    app::TMainForm form(app::StartOptions{{}, markerDir.path()});
    form.show();
    store::Table *firma = payroll.formdata().Tablemagt;
    firma->Open();
    os::TerminationSignals termination;
    app::DesktopClose closer;
    closer.setMainWindow(&form);
    QObject::connect(&termination, &os::TerminationSignals::requested, &closer, &app::DesktopClose::request);

    bool listShown = false, tableOpenAfter = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            listShown = QApplication::activeModalWidget() != nullptr;
            raise(SIGTERM);
        });
        form.Wagwoorde1Click();
        tableOpenAfter = firma->Active();
    });
    QTimer safetyNet;  // should the close never come; a window that refuses to close would refuse quit()
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    safetyNet.start(10000);
    QApplication::exec();

    EXPECT_TRUE(safetyNet.isActive()) << "the program did not close";
    EXPECT_TRUE(listShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QDialog *>(w) && w->isVisible()) << w->metaObject()->className();
    EXPECT_FALSE(tableOpenAfter);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QFile::exists(markerFile()));
    EXPECT_EQ(payroll.dialogs().problems(), QString());
}

}  // namespace
