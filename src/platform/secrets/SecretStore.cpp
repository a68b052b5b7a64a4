#include "platform/secrets/SecretStore.h"

#include "platform/rtl/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <libsecret/secret.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::secrets {

namespace {

QString s_folder;  // set by setSecretFolder

const SecretSchema *schema()
{
    static const SecretSchema s = {"org.kovaldi.Secret",
                                   SECRET_SCHEMA_NONE,
                                   {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

bool fileStoreForced()
{
    return !s_folder.isEmpty() || !qEnvironmentVariableIsEmpty("KOVALDI_SECRETS_DIR");
}

// Asks the session bus whether the Secret Service runs, without starting
// it and without waiting longer than a second.
bool askSessionBus()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))
            return false;
    }
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000,
        nullptr, &error);
    gboolean running = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &running);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(bus);
    return running;
}

bool serviceRunning()
{
    if (fileStoreForced())
        return false;
    static const bool running = askSessionBus();
    return running;
}

QString fileOf(const QString &name)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(secretFolder()).filePath(QString::fromLatin1(hash));
}

[[noreturn]] void raiseErrno(const QString &what, const QString &path)
{
    throw KovaldiError(QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}

void makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw KovaldiError(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        raiseErrno(QStringLiteral("Cannot protect the folder"), folder);
}

// Written to a new file of mode 0600 and renamed over the old one, so that
// the secret is never readable by others, not even for a moment.
void writeFile(const QString &path, const QByteArray &bytes)
{
    makePrivateFolder(QFileInfo(path).absolutePath());
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        raiseErrno(QStringLiteral("Cannot write the secret file"), path);
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
                         && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temp.constData());
        raiseErrno(QStringLiteral("Cannot write the secret file"), path);
    }
}

bool readFile(const QString &path, QString &value)
{
    QFile file(path);
    if (!file.exists())
        return false;
    // A copy that others could read is made private before it is used.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaldiError(QStringLiteral("Cannot read the secret file \"%1\".").arg(path));
    value = QString::fromUtf8(file.readAll());
    return true;
}

void removeFile(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw KovaldiError(QStringLiteral("Cannot remove the secret file \"%1\".").arg(path));
}

// ---- the secret service

bool storeInService(const QString &name, const QString &value)
{
    GError *error = nullptr;
    const QByteArray key = name.toUtf8();
    const QByteArray label = QStringLiteral("Kovaldi: %1").arg(name).toUtf8();
    gboolean ok;
    if (value.isEmpty()) {
        secret_password_clear_sync(schema(), nullptr, &error, "name", key.constData(), nullptr);
        ok = error == nullptr;
    } else {
        const QByteArray secret = value.toUtf8();
        ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                        nullptr, &error, "name", key.constData(), nullptr);
    }
    g_clear_error(&error);
    return ok;
}

bool readFromService(const QString &name, QString &value)
{
    GError *error = nullptr;
    const QByteArray key = name.toUtf8();
    gchar *secret = secret_password_lookup_sync(schema(), nullptr, &error, "name", key.constData(), nullptr);
    g_clear_error(&error);
    if (!secret)
        return false;
    value = QString::fromUtf8(secret);
    secret_password_free(secret);
    return true;
}

}  // namespace

void setSecretFolder(const QString &folder)
{
    s_folder = folder;
}

QString secretFolder()
{
    if (!s_folder.isEmpty())
        return s_folder;
    const QString fromEnvironment = qEnvironmentVariable("KOVALDI_SECRETS_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kovaldi/secrets"));
}

void storeSecret(const QString &name, const QString &value)
{
    const QString path = fileOf(name);
    if (serviceRunning() && storeInService(name, value)) {
        removeFile(path);  // no older copy stays behind in the file store
        return;
    }
    if (value.isEmpty())
        removeFile(path);
    else
        writeFile(path, value.toUtf8());
}

QString readSecret(const QString &name, bool *found)
{
    QString value;
    const bool got = (serviceRunning() && readFromService(name, value)) || readFile(fileOf(name), value);
    if (found)
        *found = got;
    return got ? value : QString();
}

}  // namespace kv::secrets
