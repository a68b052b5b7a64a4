/*
 * Keeps a four-digit access code in the program settings, writing only its hash, and checks typed
 * codes against what is stored there.
 */
#include "data/login/AccessCode.h"

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("Security");
const QString kKey = QStringLiteral("AccessCode");

}  // namespace

bool isFourDigitCode(const QString &code)
{
    if (code.size() != 4)
        return false;
    // QChar::isDigit would also accept digits of other scripts; this range takes ASCII 0 to 9
    // only.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool accessCodeMatches(const QString &typed)
{
    const QString stored = ini::IniFile(programSettingsPath()).ReadString(kSection, kKey, QString());
    return verifyPassword(typed, stored);
}

void setAccessCode(const QString &code)
{
    ini::IniFile file(programSettingsPath());
    // Empty removes the code; tested first, because the four-digit check below would throw on it.
    if (code.isEmpty()) {
        file.DeleteKey(kSection, kKey);
        return;
    }
    if (!isFourDigitCode(code))
        throw KovaldiError(QStringLiteral("The access code must be four digits"));
    file.WriteString(kSection, kKey, hashPassword(code));
}


}  // namespace kv::data
