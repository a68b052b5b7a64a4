/*
 * Checks the operating system helpers against real files, processes and a made-up mount table. The
 * volume tests first settle which mounts belong to the system, then feed WritableVolumes() a table
 * whose mount points are real folders. The StartProgram tests run a shell script that records its
 * working folder and arguments in a file, which is read back and compared. The desktop test
 * collects the URLs handed over instead of opening them. main() sets up the Qt application before
 * the tests run.
 */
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

#include <memory>

using namespace kv::os;

namespace {

using kv::test::UrlRecorder;

TEST(Os, ComputerNameIsNeverEmpty)
{
    EXPECT_FALSE(ComputerName().isEmpty());
}

TEST(Os, ExecutableFolderHoldsThisTest)
{
    // Relies on the test binary being named os_tests; renaming the build target means changing
    // this too.
    EXPECT_TRUE(QFileInfo(QDir(ExecutableFolder()).filePath(QStringLiteral("os_tests"))).isExecutable());
}

TEST(Os, SystemMountsAreNoPlaceForBackups)
{
    // Either the place or the type can make a mount a system one: /data is refused as squashfs but
    // accepted as cifs, and the type is compared without regard to case. Places match by whole
    // path parts, so /devices is not taken for /dev. Under /run only what lies below /run/media is
    // accepted, neither /run/media itself nor /run/mediax/a.
    const struct {
        const char *point;
        const char *type;
        bool system;
    } cases[] = {
        {"/", "ext4", true},
        {"/boot/efi", "vfat", true},
        {"/usr", "ext4", true},
        {"/var/lib/docker", "ext4", true},
        {"/run/user/1000", "ext4", true},
        {"/run/media", "ext4", true},
        {"/run/mediax/a", "ext4", true},
        {"/tmp", "ext4", true},
        {"/mnt/data", "overlay", true},
        {"/data", "squashfs", true},
        {"/media/anna/USB", "TMPFS", true},
        {"/run/media/anna/KINGSTON", "exfat", false},
        {"/media/anna/USB DISK", "vfat", false},
        {"/mnt", "ext4", false},
        {"/srv/backup", "ext4", false},
        {"/home/anna/Disk", "ntfs3", false},
        {"/data", "cifs", false},
        {"/devices", "ext4", false},
        {"/user", "nfs4", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSystemMount(c.point, c.type), c.system) << c.point << " " << c.type;
}

// The mount points of the table lie in a folder of the test's own, which
// must not be a system folder itself (as /tmp is).
std::unique_ptr<QTemporaryDir> mountFolder()
{
    // The type ext4 is not a system type in itself, so this asks about the place alone. A parent
    // where no folder can be created is passed over as well.
    for (const QString &parent : {QDir::currentPath(), QDir::homePath()}) {
        if (IsSystemMount(parent, QStringLiteral("ext4")))
            continue;
        auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral(".os-test-mounts-XXXXXX")));
        if (folder->isValid())
            return folder;
    }
    return nullptr;
}

TEST(Os, WritableVolumesComeFromTheMountTable)
{
    const std::unique_ptr<QTemporaryDir> root = mountFolder();
    if (!root)
        GTEST_SKIP() << "no folder outside the system's own folders";
    const QString base = root->path();
    // "gone" appears in the table below but is left out here on purpose, to have a mount point
    // that does not exist.
    for (const char *folder : {"usb", "net share", "cdrom", "ram", "over", "disk"})
        ASSERT_TRUE(QDir(base).mkpath(QLatin1String(folder)));
    // A mount table separates its fields by spaces, so a space inside a path is written as \040.
    // The test's own folder may have one in its path.
    const QString escaped = QString(base).replace(QLatin1Char(' '), QLatin1String("\\040"));
    QStringList lines{
        "/dev/sda1 / ext4 rw,relatime 0 0",
        "proc /proc proc rw,nosuid 0 0",
        "/dev/sda2 /boot/efi vfat rw 0 0",
        "/dev/sdb1 %1/usb vfat rw,nosuid,nodev 0 0",
        "server:/backups %1/net\\040share nfs4 rw,relatime 0 0",
        "/dev/sr0 %1/cdrom iso9660 ro,nosuid 0 0",
        "tmpfs %1/ram tmpfs rw 0 0",
        "/dev/sdc1 %1/over ext4 rw 0 0",
        "/dev/sdd1 %1/over ext4 ro 0 0",
        "/dev/sde1 %1/gone ext4 rw 0 0",
        "/dev/sdf1 %1/disk ext4 rw 0 0",
    };
    QFile table(QDir(base).filePath("mounts"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // replace() changes the string in place, hence the copy of the const line.
    for (const QString &line : lines)
        table.write(QString(line).replace(QLatin1String("%1"), escaped).toUtf8() + '\n');
    table.close();

    QStringList roots;
    for (const Volume &volume : WritableVolumes(table.fileName())) {
        roots << volume.rootPath;
        EXPECT_FALSE(volume.displayName.isEmpty());
    }

    // Three mounts remain: usb, disk and the share, whose \040 is read back as a space. The
    // read-only cdrom, the tmpfs and the missing folder drop out, and so does "over", where the
    // later read-only mount covers the earlier writable one. The result is sorted, not in table
    // order, where usb comes first.
    EXPECT_EQ(roots, (QStringList{base + "/disk", base + "/net share", base + "/usb"}));
    // A table that cannot be read gives an empty list, not an error.
    EXPECT_TRUE(WritableVolumes(QDir(base).filePath("no such table")).isEmpty());
}

// Gives the StartProgram tests a temporary folder, a recording script and a list of difficult
// arguments. GoogleTest builds a new fixture for each test, so no recording carries over to the
// next.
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
        // The shift drops the output path, so it is not among the recorded arguments. Writing to a
        // .part file and renaming it means that whoever waits for the output file finds it
        // complete. pwd -P prints the folder with symbolic links resolved.
        out.write("#!/bin/sh\n"
                  "out=\"$1\"; shift\n"
                  "{ printf '%s\\0' \"$(pwd -P)\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n"
                  "exit 7\n");
        out.close();
        // Without the execute permission StartProgram() would refuse the script.
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return file;
    }

    static QStringList recorded(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {QStringLiteral("<nothing recorded>")};
        QStringList parts = QString::fromUtf8(in.readAll()).split(QChar(0));
        // Each entry ends with a NUL, so the split yields one empty part too many. An empty
        // argument in the middle is kept, as it must be.
        parts.removeLast();  // after the last NUL
        return parts;
    }

    static QStringList awkwardArguments()
    {
        // Each entry has something a shell or a careless join would change: spaces, quotes,
        // operators, expansions, a wildcard, an empty string, control characters, a backslash or a
        // letter beyond ASCII.
        return {QStringLiteral("two words"), QStringLiteral("it's"), QStringLiteral("\"quoted\""),
                QStringLiteral("a;b && c | d"), QStringLiteral("$HOME `id` $(id)"), QStringLiteral("*"),
                QString(), QStringLiteral("tab\there\nnew line"), QStringLiteral("back\\slash"),
                QStringLiteral("L\u00f6n")};
    }

    QTemporaryDir m_dir;
};

TEST_F(StartProgramTest, WaitingPassesArgumentsIntactAndReturnsTheExitCode)
{
    // Neither result expected below is -2, so the check shows that the exit code was really
    // written.
    int exitCode = -2;
    EXPECT_TRUE(StartProgram(QStringLiteral("/bin/echo"), awkwardArguments(), {}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);

    QDir().mkpath(m_dir.filePath(QStringLiteral("work dir")));
    const QString workDir = m_dir.filePath(QStringLiteral("work dir"));
    const QString output = m_dir.filePath(QStringLiteral("args.out"));
    EXPECT_TRUE(StartProgram(script(), QStringList{output} + awkwardArguments(), workDir, true, &exitCode));
    EXPECT_EQ(exitCode, 7);
    // The canonical path matches what pwd -P prints, even when the temporary folder is reached
    // through a symbolic link.
    EXPECT_EQ(recorded(output), QStringList{QFileInfo(workDir).canonicalFilePath()} + awkwardArguments());
}

TEST_F(StartProgramTest, DetachedProgramGetsItsArgumentsToo)
{
    const QString output = m_dir.filePath(QStringLiteral("detached.out"));
    ASSERT_TRUE(StartProgram(script(), QStringList{output} + awkwardArguments(), m_dir.path()));
    QElapsedTimer timer;
    timer.start();
    // Nothing waits for the detached program, so the test polls for its file for up to five
    // seconds. If it never appears, recorded() returns its placeholder and the comparison fails.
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
    // The bare "echo" fails because a program is not looked up in PATH; a folder and an empty name
    // are refused as well.
    for (const QString &program : {missing, plain, m_dir.path(), QString(), QStringLiteral("echo")}) {
        for (bool wait : {false, true}) {
            // Starts at 5 to show that a failed start overwrites it with -1, whether waiting or
            // not.
            int exitCode = 5;
            EXPECT_FALSE(StartProgram(program, {}, {}, wait, &exitCode)) << program.toStdString() << wait;
            EXPECT_EQ(exitCode, -1);
        }
    }
    // The program itself is fine here; a working folder that does not exist is enough to fail.
    EXPECT_FALSE(StartProgram(QStringLiteral("/bin/echo"), {}, m_dir.filePath(QStringLiteral("no folder")), true));
}

TEST(Os, OpenWithDesktopHandsTheDesktopAFileUrlOrTheAddress)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Report 1.xlsx"));
    // The file has to exist, since a missing one is refused, as the later checks show.
    QFile(file).open(QIODevice::WriteOnly);

    const UrlRecorder desktop({QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("http")});

    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("Report 1.xlsx")));  // relative to the current folder
    // The current folder belongs to the whole process, and this one is deleted when the test ends,
    // so it is put back at once.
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
    // Qt reads this variable when the application object is built, so it must be set before then.
    // A value already in the environment wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
