#include "data/open/AutoBackup.h"

#include <QDir>

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("AUTOBACKUP");
const QString kStelsel = QStringLiteral("STELSEL");
const QString kTeller = QStringLiteral("TELLER");

}  // namespace

AutoBackupSettings::AutoBackupSettings(const QString &programFolder)
    : m_ini(QDir(programFolder).filePath(QStringLiteral("Autobackup.ini")))
{
}

QString AutoBackupSettings::Stelsel() const
{
    return m_ini.ReadString(kSection, kStelsel, QStringLiteral("TEST"));
}

void AutoBackupSettings::SetStelsel(const QString &name)
{
    m_ini.WriteString(kSection, kStelsel, name);
}

int AutoBackupSettings::Teller() const
{
    return m_ini.ReadInteger(kSection, kTeller, 9);
}

void AutoBackupSettings::SetTeller(int number)
{
    m_ini.WriteInteger(kSection, kTeller, number);
}

int nextAutoBackupNumber(int teller)
{
    const int next = teller + 1;
    return next == 100 ? 1 : next;
}

QString autoBackupArchivePath(const QString &programFolder, const QString &stelsel, int number)
{
    return QDir(programFolder).filePath(QStringLiteral("%1_autobk_%2.zip").arg(stelsel).arg(number));
}

}  // namespace kv::data
