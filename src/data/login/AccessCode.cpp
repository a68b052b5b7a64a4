#include "data/login/AccessCode.h"

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/Dialogs.h"

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("Security");
const QString kKey = QStringLiteral("AccessCode");

}  // namespace

bool isFourDigitCode(const QString &code)
{
    if (code.size() != 4)
        return false;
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
    if (code.isEmpty()) {
        file.DeleteKey(kSection, kKey);
        return;
    }
    if (!isFourDigitCode(code))
        throw KovaldiError(QStringLiteral("The access code must be four digits"));
    file.WriteString(kSection, kKey, hashPassword(code));
}

bool changeAccessCode()
{
    if (UserLevel != 5) {
        ui::MessageDlg(QStringLiteral("Access too low"), ui::mtWarning, ui::mbOK);
        return false;
    }
    QString code;
    if (!ui::InputQuery(QStringLiteral("Access code"), QStringLiteral("New four-digit access code:"), code))
        return false;
    if (!isFourDigitCode(code)) {
        ui::MessageDlg(QStringLiteral("The access code must be four digits"), ui::mtError, ui::mbOK);
        return false;
    }
    QString again;
    if (!ui::InputQuery(QStringLiteral("Access code"), QStringLiteral("Type the new access code again:"), again))
        return false;
    if (again != code) {
        ui::MessageDlg(QStringLiteral("The two codes differ; the access code is not changed"), ui::mtError,
                       ui::mbOK);
        return false;
    }
    setAccessCode(code);
    return true;
}

}  // namespace kv::data
