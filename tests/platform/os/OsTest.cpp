#include "platform/os/Os.h"

#include "support/UrlRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kv::os;

namespace {

using kv::test::UrlRecorder;

TEST(Os, ComputerNameIsNeverEmpty)
{
    EXPECT_FALSE(ComputerName().isEmpty());
}

TEST(Os, ExecutableFolderHoldsThisTest)
{
    EXPECT_TRUE(QFileInfo(QDir(ExecutableFolder()).filePath(QStringLiteral("os_tests"))).isExecutable());
}

TEST(Os, RemovableMountPoints)
{
    const std::pair<const char *, bool> cases[] = {
        {"/media/anna/USB DISK", true}, {"/run/media/anna/KINGSTON", true}, {"/mnt", true}, {"/mnt/backup", true},
        {"/media", true},                {"/", false},                       {"/home", false}, {"/mediaserver", false},
        {"/run/user/1000", false},       {"/mntx/a", false},                 {"/boot/efi", false},
    };
    for (const auto &[root, expected] : cases)
        EXPECT_EQ(IsRemovableMountPoint(root), expected) << root;
}

TEST(Os, RemovableVolumesAreSortedAndQualify)
{
    QList<Volume> volumes;
    EXPECT_NO_THROW(volumes = RemovableVolumes());
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        EXPECT_TRUE(IsRemovableMountPoint(volumes[i].rootPath));
        EXPECT_FALSE(volumes[i].displayName.isEmpty());
        if (i > 0) {
            EXPECT_LT(volumes[i - 1].rootPath, volumes[i].rootPath);
        }
    }
}

class StartProgramTest : public ::testing::Test {
protected:
    // A program that writes its working folder and then each argument, each
    // ended by a NUL byte, into the file named by its first argument; it
    // exits with 7 so that the exit code is seen to come through.
    QString script()
    {
        const QString file = m_dir.filePath(QStringLiteral("record args.sh"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n"
                  "out=\"$1\"; shift\n"
                  "{ printf '%s\\0' \"$(pwd -P)\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n"
                  "exit 7\n");
        out.close();
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return file;
    }

    static QStringList recorded(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {QStringLiteral("<nothing recorded>")};
        QStringList parts = QString::fromUtf8(in.readAll()).split(QChar(0));
        parts.removeLast();  // after the last NUL
        return parts;
    }

    static QStringList awkwardArguments()
    {
        return {QStringLiteral("two words"), QStringLiteral("it's"), QStringLiteral("\"quoted\""),
                QStringLiteral("a;b && c | d"), QStringLiteral("$HOME `id` $(id)"), QStringLiteral("*"),
                QString(), QStringLiteral("tab\there\nnew line"), QStringLiteral("back\\slash"),
                QStringLiteral("L\u00f6n")};
    }

    QTemporaryDir m_dir;
};

TEST_F(StartProgramTest, WaitingPassesArgumentsIntactAndReturnsTheExitCode)
{
    int exitCode = -2;
    EXPECT_TRUE(StartProgram(QStringLiteral("/bin/echo"), awkwardArguments(), {}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);

    QDir().mkpath(m_dir.filePath(QStringLiteral("work dir")));
    const QString workDir = m_dir.filePath(QStringLiteral("work dir"));
    const QString output = m_dir.filePath(QStringLiteral("args.out"));
    EXPECT_TRUE(StartProgram(script(), QStringList{output} + awkwardArguments(), workDir, true, &exitCode));
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(recorded(output), QStringList{QFileInfo(workDir).canonicalFilePath()} + awkwardArguments());
}

TEST_F(StartProgramTest, DetachedProgramGetsItsArgumentsToo)
{
    const QString output = m_dir.filePath(QStringLiteral("detached.out"));
    ASSERT_TRUE(StartProgram(script(), QStringList{output} + awkwardArguments(), m_dir.path()));
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(output) && timer.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_EQ(recorded(output), QStringList{QFileInfo(m_dir.path()).canonicalFilePath()} + awkwardArguments());
}

TEST_F(StartProgramTest, ProgramsThatCannotRunGiveFalse)
{
    const QString plain = m_dir.filePath(QStringLiteral("not executable.sh"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();

    const QString missing = m_dir.filePath(QStringLiteral("no such program"));
    for (const QString &program : {missing, plain, m_dir.path(), QString(), QStringLiteral("echo")}) {
        for (bool wait : {false, true}) {
            int exitCode = 5;
            EXPECT_FALSE(StartProgram(program, {}, {}, wait, &exitCode)) << program.toStdString() << wait;
            EXPECT_EQ(exitCode, -1);
        }
    }
    EXPECT_FALSE(StartProgram(QStringLiteral("/bin/echo"), {}, m_dir.filePath(QStringLiteral("no folder")), true));
}

TEST(Os, OpenWithDesktopHandsTheDesktopAFileUrlOrTheAddress)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Report 1.xlsx"));
    QFile(file).open(QIODevice::WriteOnly);

    const UrlRecorder desktop({QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("http")});

    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("Report 1.xlsx")));  // relative to the current folder
    QDir::setCurrent(before);
    EXPECT_TRUE(OpenWithDesktop(file));
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("https://example.com/a?b=c")));
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("www.example.com")));
    EXPECT_FALSE(OpenWithDesktop(dir.filePath(QStringLiteral("missing.xlsx"))));
    EXPECT_FALSE(OpenWithDesktop(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.xlsx"))).toString()));
    EXPECT_FALSE(OpenWithDesktop(QString()));

    const QList<QUrl> expected{QUrl::fromLocalFile(file), QUrl::fromLocalFile(file),
                               QUrl(QStringLiteral("https://example.com/a?b=c")),
                               QUrl(QStringLiteral("http://www.example.com"))};
    EXPECT_EQ(desktop.opened, expected);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
