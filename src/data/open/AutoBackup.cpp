#include "data/open/AutoBackup.h"

#include <QDir>

#include <limits>

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("AUTOBACKUP");
const QString kStelsel = QStringLiteral("STELSEL");
const QString kTeller = QStringLiteral("TELLER");
constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 99;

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
    // A number too large for an int is still a counter out of range, not a
    // missing one.
    bool isNumber = false;
    const qlonglong number = m_ini.ReadString(kSection, kTeller, QString()).trimmed().toLongLong(&isNumber);
    if (isNumber && (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()))
        return 0;
    return m_ini.ReadInteger(kSection, kTeller, 9);
}

void AutoBackupSettings::SetTeller(int number)
{
    m_ini.WriteInteger(kSection, kTeller, number);
}

int nextAutoBackupNumber(int teller)
{
    // Compared before adding, so that no counter read from the file can
    // overflow.
    if (teller < kFirstNumber || teller >= kLastNumber)
        return kFirstNumber;
    return teller + 1;
}

QString autoBackupArchivePath(const QString &programFolder, const QString &stelsel, int number)
{
    return QDir(programFolder).filePath(QStringLiteral("%1_autobk_%2.zip").arg(stelsel).arg(number));
}

}  // namespace kv::data
