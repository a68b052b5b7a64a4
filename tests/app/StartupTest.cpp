// The built program, started headless in an empty folder, makes the
// template set there, and closes as its main window does when the desktop
// asks it to end.

#include "data/TableLayouts.h"
#include "data/TemplateContent.h"
#include "data/TemplateSet.h"
#include "platform/os/Os.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace kv;

namespace {

// The single-instance marker beside the program file.
QString instanceMarker()
{
    return QFileInfo(QStringLiteral(KOVALDI_EXECUTABLE)).dir().filePath(os::ComputerName() + "_Open.kv");
}

// Starts the program headless in `folder` and waits until it has made the
// template set there; false when it did not get that far.
bool startInFolder(QProcess &program, const QString &folder)
{
    program.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KOVALDI_EXECUTABLE), {});
    if (!program.waitForStarted(10000))
        return false;
    // The marker files are written after the tables' transaction commits.
    const QString lastMarker = QDir(folder).filePath(data::templateMarkerFiles().last());
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(lastMarker) && timer.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(50);
    return QFile::exists(lastMarker);
}

}  // namespace

TEST(Startup, ProgramStartedInAnEmptyFolderCreatesTheTemplateTables)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess program;
    const bool started = startInFolder(program, folder.path());
    const QByteArray errors = program.readAllStandardError();
    program.kill();
    program.waitForFinished(5000);
    // A killed program leaves its single-instance marker beside the program file.
    QFile::remove(instanceMarker());
    ASSERT_TRUE(started) << errors.toStdString();

    auto db = store::Database::openFolder(folder.path());
    for (const QString &name : data::templateTableNames() + data::programWideTableNames()) {
        ASSERT_TRUE(db->tableExists("main", name)) << name.toStdString();
        QStringList expected;
        for (const store::FieldDef &f : data::findTableLayout(name)->storedFields())
            expected << f.name;
        EXPECT_EQ(db->columnNames("main", name), expected) << name.toStdString();
    }
}

TEST(Startup, DesktopSignalsCloseTheProgramAndRemoveItsMarker)
{
    struct Case {
        const char *what;
        int signalNumber;
    } cases[] = {{"a logout", SIGTERM}, {"a closed terminal", SIGHUP}, {"Ctrl+C", SIGINT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(instanceMarker());  // one left by a program that was killed
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess program;  // killed by its destructor should a check below end the test
        ASSERT_TRUE(startInFolder(program, folder.path())) << program.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(instanceMarker()));

        ASSERT_EQ(::kill(pid_t(program.processId()), c.signalNumber), 0);
        const bool ended = program.waitForFinished(20000);
        const QByteArray errors = program.readAllStandardError();
        ASSERT_TRUE(ended) << errors.toStdString();

        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(instanceMarker()));
        EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("kovaldi.sqlite-journal")));
    }
}
