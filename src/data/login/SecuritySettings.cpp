#include "data/login/SecuritySettings.h"

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("Security");
const QString kTechnicianKey = QStringLiteral("TechnicianPassword");
const QString kInitialKey = QStringLiteral("InitialPassword");

QString storedHash(const QString &key)
{
    const QString value = ini::IniFile(programSettingsPath()).ReadString(kSection, key, QString());
    return isPasswordHash(value) ? value : QString();
}

void storePassword(const QString &key, const QString &plain)
{
    ini::IniFile file(programSettingsPath());
    if (plain.isEmpty())
        file.DeleteKey(kSection, key);
    else
        file.WriteString(kSection, key, hashPassword(plain));
}

}  // namespace

QString technicianPasswordHash()
{
    return storedHash(kTechnicianKey);
}

QString initialPasswordHash()
{
    return storedHash(kInitialKey);
}

void setTechnicianPassword(const QString &plain)
{
    storePassword(kTechnicianKey, plain);
}

void setInitialPassword(const QString &plain)
{
    storePassword(kInitialKey, plain);
}

}  // namespace kv::data
