#include "platform/os/Os.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>

namespace kv::os {
namespace {

// The volume's label when the path is the root of a labelled volume, else
// the last part of the path.
QString volumeName(const QString &rootPath)
{
    const QStorageInfo storage(rootPath);
    const QString label = storage.isValid() && storage.rootPath() == rootPath ? storage.name() : QString();
    return label.isEmpty() ? QFileInfo(rootPath).fileName() : label;
}

struct Mount {
    QString point;
    QString type;
    bool readOnly = false;
};

// A field of the mount table, whose blanks, tabs, line feeds and
// backslashes are written as octal escapes ("\040").
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QFile::decodeName(out);
}

// The mounts of the table in its order: "device mount-point type options
// dump pass" a line.
QList<Mount> readMountTable(const QString &mountTable)
{
    QString path = mountTable;
    if (path.isEmpty())
        path = QFileInfo::exists(QStringLiteral("/proc/self/mounts")) ? QStringLiteral("/proc/self/mounts")
                                                                       : QStringLiteral("/etc/mtab");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Mount> mounts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || fields[0].startsWith('#'))
            continue;
        const QList<QByteArray> options = fields[3].split(',');
        mounts.append({QDir::cleanPath(unescapeMountField(fields[1])), QString::fromLatin1(fields[2]),
                       options.contains("ro")});
    }
    return mounts;
}

// The URL for a local file that exists or for an address; empty otherwise.
QUrl desktopUrl(const QString &fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return {};
    const QFileInfo file(fileOrUrl);
    if (file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) {  // a one-letter scheme would be a drive letter
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return {};
        return url;
    }
    if (fileOrUrl.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl::fromUserInput(fileOrUrl);
    return {};
}

bool runAndWait(const QString &program, const QStringList &arguments, const QString &workingDir, int *exitCode)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return false;
    if (exitCode)
        *exitCode = process.exitCode();
    return true;
}

}  // namespace

QString ComputerName()
{
    const QString name = QSysInfo::machineHostName().trimmed();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

bool IsSystemMount(const QString &mountPoint, const QString &fileSystemType)
{
    static const char *const virtualTypes[] = {
        "proc",     "sysfs",    "tmpfs",     "devtmpfs", "devpts",     "ramfs",     "cgroup",
        "cgroup2",  "overlay",  "aufs",      "squashfs", "securityfs", "pstore",    "efivarfs",
        "bpf",      "debugfs",  "tracefs",   "configfs", "fusectl",    "hugetlbfs", "mqueue",
        "binfmt_misc", "autofs", "rpc_pipefs", "nsfs",   "selinuxfs",  "nfsd",      "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.lxcfs",
    };
    static const char *const systemFolders[] = {"/boot", "/efi", "/etc", "/usr", "/var", "/tmp",
                                                "/snap", "/proc", "/sys", "/dev", "/run"};
    const auto isType = [&](const char *type) {
        return fileSystemType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(std::begin(virtualTypes), std::end(virtualTypes), isType))
        return true;
    const QString path = QDir::cleanPath(mountPoint);
    if (path == QLatin1String("/"))
        return true;
    if (path.startsWith(QLatin1String("/run/media/")))
        return false;
    return std::any_of(std::begin(systemFolders), std::end(systemFolders), [&](const char *folder) {
        return path == QLatin1String(folder) || path.startsWith(QLatin1String(folder) + QLatin1Char('/'));
    });
}

QList<Volume> WritableVolumes(const QString &mountTable)
{
    // The last mount of a mount point is the one on top.
    QMap<QString, Mount> top;
    for (const Mount &mount : readMountTable(mountTable))
        top.insert(mount.point, mount);
    QList<Volume> volumes;
    for (const Mount &mount : std::as_const(top)) {
        if (mount.readOnly || IsSystemMount(mount.point, mount.type))
            continue;
        const QFileInfo folder(mount.point);
        if (!folder.isDir() || !folder.isWritable())
            continue;
        volumes.append({mount.point, volumeName(mount.point)});
    }
    return volumes;  // in the map's order: by root path
}

bool OpenWithDesktop(const QString &fileOrUrl)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QUrl url = desktopUrl(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingDir, bool wait,
                  int *exitCode)
{
    if (exitCode)
        *exitCode = -1;
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return false;
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
        return false;
    const QString path = info.absoluteFilePath();
    if (!wait)
        return QProcess::startDetached(path, arguments, workingDir);
    return runAndWait(path, arguments, workingDir, exitCode);
}

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

}  // namespace kv::os
