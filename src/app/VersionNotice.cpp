#include "app/VersionNotice.h"

#include "platform/ini/IniFile.h"
#include "platform/net/Download.h"
#include "platform/rtl/Errors.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::app {

namespace {

const QString kSection = QStringLiteral("Updates");
const QString kVersionFile = QStringLiteral("kovaldiweergawe.txt");
const QString kNewNotification = QStringLiteral("notifications1.txt");
const QString kNotification = QStringLiteral("notifications.txt");

QString settingsPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Kovaldi.ini"));
}

QString notifIni(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("notif.ini"));
}

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString firstLine(const QString &path)
{
    const QString text = readAll(path);
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

bool fetch(net::DownloadSource source, const QString &address, const QString &folder, const QString &name)
{
    source.address = address;
    try {
        net::downloadFile(source, folder, name);
        return true;
    } catch (const KovaldiError &) {
        return false;
    }
}

}  // namespace

VersionLine splitVersionLine(const QString &line)
{
    // As the positions of the first "^" and "*" cut it, counting from 1, 0
    // for one that is missing.
    const qsizetype caret = line.indexOf(QLatin1Char('^')) + 1;
    const qsizetype star = line.indexOf(QLatin1Char('*')) + 1;
    VersionLine out;
    out.version = line.left(qMax<qsizetype>(caret - 1, 0));
    const qsizetype labelLength = star - caret - 1;
    out.label = labelLength > 0 ? line.mid(caret, labelLength) : QString();
    out.message = line.mid(star);
    return out;
}

int compareVersions(const QString &version, const QString &running)
{
    return QString::compare(version, running, Qt::CaseSensitive);
}

QString collapseBlankPairs(const QString &text)
{
    return QString(text).replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString updatesPasswordSecret()
{
    return QStringLiteral("updates-account");
}

bool fetchVersionAndNotification(const QString &programFolder, bool &notificationFetched)
{
    notificationFetched = false;
    const ini::IniFile settings(settingsPath(programFolder));
    const QString versionAddress = settings.ReadString(kSection, QStringLiteral("VersionAddress"), {}).trimmed();
    const QString notificationAddress =
        settings.ReadString(kSection, QStringLiteral("NotificationAddress"), {}).trimmed();
    if (versionAddress.isEmpty() && notificationAddress.isEmpty())
        return false;
    net::DownloadSource source;
    source.user = settings.ReadString(kSection, QStringLiteral("User"), {}).trimmed();
    if (!source.user.isEmpty())
        source.password = secrets::readSecret(updatesPasswordSecret());
    source.caFile = settings.ReadString(kSection, QStringLiteral("CAFile"), {}).trimmed();
    if (!versionAddress.isEmpty() && !fetch(source, versionAddress, programFolder, kVersionFile))
        ui::ShowMessage(QStringLiteral("Connection failed!"));
    if (!notificationAddress.isEmpty())
        notificationFetched = fetch(source, notificationAddress, programFolder, kNewNotification);
    return true;
}

NotificationState acceptNotification(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString fresh = folder.filePath(kNewNotification);
    const QString current = folder.filePath(kNotification);
    NotificationState state;
    const bool haveFresh = QFileInfo::exists(fresh);
    const bool haveCurrent = QFileInfo::exists(current);
    if (haveFresh && haveCurrent && firstLine(fresh) == firstLine(current)) {
        state.show = true;
        QFile::remove(fresh);
    } else if (haveFresh) {
        state.show = true;
        state.blink = true;
        QFile::remove(current);
        QFile::rename(fresh, current);
        setNotificationRead(programFolder, false);
    } else if (haveCurrent) {
        state.show = true;
    }
    if (QFileInfo::exists(current))
        state.text = collapseBlankPairs(readAll(current));
    return state;
}

bool notificationRead(const QString &programFolder)
{
    return ini::IniFile(notifIni(programFolder)).ReadString(QStringLiteral("Notifications"), QStringLiteral("Read"),
                                                           QStringLiteral("No")) != QLatin1String("No");
}

void setNotificationRead(const QString &programFolder, bool read)
{
    ini::IniFile(notifIni(programFolder))
        .WriteString(QStringLiteral("Notifications"), QStringLiteral("Read"),
                     read ? QStringLiteral("Yes") : QStringLiteral("No"));
}

}  // namespace kv::app
