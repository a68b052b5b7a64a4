// Files written on a full disk are refused naming the full disk and the
// file, with nothing left beside it: a file staged beside a transaction and
// a text file. The disk is a small tmpfs mounted in a mount namespace of a
// child process of its own (the system takes it down with the child); where
// none can be mounted (no privilege for it) the test is skipped.

#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/StagedFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

constexpr int kCannotMount = 77;

// Writes until the disk refuses.
void fill(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("fill"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const QByteArray block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);
}

QString refusal(const std::function<void()> &write)
{
    try {
        write();
    } catch (const kv::rtl::InOutError &e) {
        return e.message();
    }
    return QStringLiteral("written");
}

// In the child: mounts the disk over `folder`, fills it and tries both
// files; one line each to `out`, then what lies in the folder.
int onAFullDisk(const QString &folder, int out)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        dprintf(out, "cannot mount a small disk: %s\n", std::strerror(errno));
        return kCannotMount;
    }
    fill(folder);
    const QString staged = refusal([&] {
        kv::store::StagedFiles files;
        files.stageLines(QDir(folder).filePath(QStringLiteral("IRP5.26F")),
                         QStringList(2000, QStringLiteral("a line of the file")));
    });
    const QString text = refusal([&] {
        kv::rtl::WriteTextFile(QDir(folder).filePath(QStringLiteral("FOUTE.TXT")),
                               QStringList(2000, QStringLiteral("a fault of the file")));
    });
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dprintf(out, "%s\n%s\n%s\n", staged.toLocal8Bit().constData(), text.toLocal8Bit().constData(),
            left.join(QLatin1Char(',')).toLocal8Bit().constData());
    return 0;
}

TEST(FullDisk, AFileIsRefusedNamingTheFullDiskAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipe[0]);
        ::_exit(onAFullDisk(folder.path(), pipe[1]));
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << said.toStdString();
    if (WEXITSTATUS(status) == kCannotMount)
        GTEST_SKIP() << said.toStdString();
    ASSERT_EQ(WEXITSTATUS(status), 0) << said.toStdString();

    const QStringList lines = QString::fromLocal8Bit(said).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << said.toStdString();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("IRP5.26F"));
    EXPECT_EQ(lines[0], QStringLiteral("Cannot write file \"%1\": the disk is full").arg(file));
    const QString faults = QDir(folder.path()).filePath(QStringLiteral("FOUTE.TXT"));
    EXPECT_EQ(lines[1], QStringLiteral("Cannot write file \"%1\": the disk is full").arg(faults));
    EXPECT_EQ(lines[2], QStringLiteral("fill"));
}

}  // namespace
