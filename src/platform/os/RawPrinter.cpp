#include "platform/os/RawPrinter.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>

namespace kv::os {
namespace {

const QString kSection = QStringLiteral("RawPrinters");
const QString kLpKey = QStringLiteral("LpProgram");
std::atomic<int> s_lpTimeout{60000};

[[noreturn]] void fail(const QString &message, const QString &path)
{
    throw rtl::InOutError(message, path);
}

QString lpMessage(QProcess &lp)
{
    QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    if (said.isEmpty())
        said = QString::fromLocal8Bit(lp.readAllStandardOutput()).trimmed();
    return said;
}

}  // namespace

QStringList RawPrinterTarget::lpArguments() const
{
    return {QStringLiteral("-d"), name, QStringLiteral("-o"), QStringLiteral("raw")};
}

RawPrinterTarget RawPrinterTargetFor(const QString &port, const QString &settingsPath)
{
    const ini::IniFile settings(settingsPath);
    RawPrinterTarget target;
    target.port = port;
    target.name = settings.ReadString(kSection, port, QString());
    if (port.trimmed().isEmpty() || target.name.isEmpty())
        fail(QStringLiteral("No printer is set up for %1: name a printer queue or device file for it "
                            "under [%2] in \"%3\"")
                 .arg(port, kSection, settings.fileName()),
             settings.fileName());
    target.kind = target.name.startsWith(QLatin1Char('/')) ? RawPrinterTarget::Kind::Device
                                                           : RawPrinterTarget::Kind::Queue;
    target.lpProgram = settings.ReadString(kSection, kLpKey, QStringLiteral("lp"));
    return target;
}

RawPrinter::RawPrinter(const QString &port, const QString &settingsPath)
    : RawPrinter(RawPrinterTargetFor(port, settingsPath))
{
}

RawPrinter::RawPrinter(const RawPrinterTarget &target) : m_target(target)
{
    if (m_target.kind == RawPrinterTarget::Kind::Device)
        openDevice();
}

RawPrinter::~RawPrinter() = default;

void RawPrinter::setLpTimeout(int milliseconds)
{
    s_lpTimeout = milliseconds;
}

void RawPrinter::openDevice()
{
    const QString &path = m_target.name;
    // A device that is not there is a printer that is not connected; the
    // job must not quietly become a file of that name.
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("The printer device \"%1\" for %2 does not exist").arg(path, m_target.port), path);
    m_device = std::make_unique<QFile>(path);
    if (!m_device->open(QIODevice::WriteOnly))
        fail(QStringLiteral("The printer device \"%1\" for %2 cannot be opened: %3")
                 .arg(path, m_target.port, m_device->errorString()),
             path);
}

void RawPrinter::Write(const QByteArray &bytes)
{
    if (m_closed)
        fail(QStringLiteral("The print job for %1 is closed already").arg(m_target.port), m_target.name);
    if (bytes.isEmpty())
        return;
    m_written = true;
    if (!m_device) {
        m_job += bytes;
        return;
    }
    if (m_device->write(bytes) != bytes.size() || !m_device->flush())
        fail(QStringLiteral("The printer device \"%1\" for %2 did not take the text: %3")
                 .arg(m_target.name, m_target.port, m_device->errorString()),
             m_target.name);
}

void RawPrinter::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_device) {
        m_device->close();
        m_device.reset();
        return;
    }
    if (m_written)
        sendToQueue();
    m_job.clear();
}

void RawPrinter::sendToQueue()
{
    const QString &lpProgram = m_target.lpProgram;
    QProcess lp;
    lp.setProgram(lpProgram);
    lp.setArguments(m_target.lpArguments());
    lp.start(QIODevice::ReadWrite);
    if (!lp.waitForStarted())
        fail(QStringLiteral("The print program \"%1\" could not be started for the printer queue \"%2\" (%3): %4")
                 .arg(lpProgram, m_target.name, m_target.port, lp.errorString()),
             lpProgram);
    lp.write(m_job);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(s_lpTimeout)) {
        lp.kill();
        lp.waitForFinished();
        fail(QStringLiteral("The printer queue \"%1\" (%2) did not take the print job in time")
                 .arg(m_target.name, m_target.port),
             lpProgram);
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString said = lpMessage(lp);
        fail(QStringLiteral("The printer queue \"%1\" (%2) did not take the print job%3")
                 .arg(m_target.name, m_target.port, said.isEmpty() ? QString() : QStringLiteral(": ") + said),
             lpProgram);
    }
}

}  // namespace kv::os
