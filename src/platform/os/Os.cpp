#include "platform/os/Os.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>

namespace kv::os {
namespace {

QString volumeName(const QStorageInfo &storage)
{
    const QString label = storage.name();
    return label.isEmpty() ? QFileInfo(storage.rootPath()).fileName() : label;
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

bool IsRemovableMountPoint(const QString &rootPath)
{
    static const QStringList folders{QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
    const QString path = QDir::cleanPath(rootPath);
    return std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
        return path == folder || path.startsWith(folder + QLatin1Char('/'));
    });
}

QList<Volume> RemovableVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady() || storage.isReadOnly())
            continue;
        if (!IsRemovableMountPoint(storage.rootPath()) || !QFileInfo(storage.rootPath()).isWritable())
            continue;
        volumes.append({storage.rootPath(), volumeName(storage)});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume &a, const Volume &b) { return a.rootPath < b.rootPath; });
    return volumes;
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
