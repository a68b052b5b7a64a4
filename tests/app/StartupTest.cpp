// The built program, started headless in an empty folder, makes the
// template set there.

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

using namespace kv;

TEST(Startup, ProgramStartedInAnEmptyFolderCreatesTheTemplateTables)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KOVALDI_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The marker files are written after the tables' transaction commits.
    const QString lastMarker = QDir(folder.path()).filePath(data::templateMarkerFiles().last());
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(lastMarker) && timer.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(50);
    const bool started = QFile::exists(lastMarker);
    const QByteArray errors = program.readAllStandardError();
    program.kill();
    program.waitForFinished(5000);
    // A killed program leaves its single-instance marker beside the program file.
    QFile::remove(QFileInfo(QStringLiteral(KOVALDI_EXECUTABLE)).dir().filePath(os::ComputerName() + "_Open.kv"));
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
