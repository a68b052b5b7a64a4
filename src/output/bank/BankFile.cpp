#include "output/bank/BankFile.h"

#include "data/Money.h"
#include "output/bank/Formatters.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kv::bank {

namespace {

std::function<void(const QString &)> &writeFault()
{
    static std::function<void(const QString &)> fault;
    return fault;
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw rtl::InOutError(QStringLiteral("The file \"%1\" could not be written: %2").arg(path, reason), path);
}

// A folder or file that nobody may write to by its permission bits is read
// only, also for a user whom the system would let write anyway.
bool readOnly(const QFileInfo &info)
{
    constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kWrite);
}

}  // namespace

QByteArray BankFile::bytes() const
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encoding == FileEncoding::Utf8 ? text.toUtf8() : rtl::toWindows1252(text);
}

qint64 netCents(double net, NetPay rule)
{
    return WrittenCents(rule == NetPay::RoundedToCents ? data::RoundToCents(net) : net);
}

QString bankFilePath(const QString &folder, const QString &typedName)
{
    return QDir::cleanPath(rtl::JoinPath(folder, typedName));
}

void replaceFileWith(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        fail(path, QStringLiteral("the folder does not exist"));
    if (readOnly(folder))
        fail(path, QStringLiteral("the folder is read-only"));
    if (target.isDir())
        fail(path, QStringLiteral("a folder has that name"));
    if (target.exists() && readOnly(target))
        fail(path, QStringLiteral("the file is read-only"));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    if (writeFault()) {
        try {
            writeFault()(path);
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit())
        fail(path, file.errorString());
}

void writeBankFile(const BankFile &file)
{
    if (!file.writable())
        fail(file.path, QStringLiteral("its checks listed problems"));
    replaceFileWith(file.path, file.bytes());
}

void setWriteFaultForTests(std::function<void(const QString &path)> fault)
{
    writeFault() = std::move(fault);
}

}  // namespace kv::bank
