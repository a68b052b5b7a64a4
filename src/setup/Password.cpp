/*
 * Checks, stores and replaces the service code, replaces the access code by the same dialogue, and
 * builds the password dialog. Both change commands run through askNewCode, which hands back a code
 * only after the level, form and repeat checks, and then pass it to their own setter. The service
 * code reaches the settings file as a hash, and a typed code is checked against that hash. The
 * password dialog checks nothing itself: it reports which button closed it.
 */
#include "setup/Password.h"

#include "data/Globals.h"
#include "data/login/AccessCode.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace kv::setup {

namespace {

const QString kSection = QStringLiteral("Security");
const QString kKey = QStringLiteral("ServiceCode");
const QString kCaption = QStringLiteral("Service code");
const QString kNotSevenCapitals = QStringLiteral("The service code must be seven capital letters");

}  // namespace

// Letters outside A to Z are refused even when they are capitals: "ABCDEFG" passes, while
// "ABCDEFg", "ABCDEF" and "ABCDEFÉ" fail.
bool isServiceCode(const QString &code)
{
    if (code.size() != 7)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}

bool serviceCodeMatches(const QString &typed)
{
    // The setting is read afresh on each call, so a changed code counts from the next check
    // without a restart.
    const QString stored = ini::IniFile(data::programSettingsPath()).ReadString(kSection, kKey, QString());
    return data::verifyPassword(typed, stored);
}

void setServiceCode(const QString &code)
{
    ini::IniFile file(data::programSettingsPath());
    // The empty code must be handled before the form check, which would refuse it for its length.
    if (code.isEmpty()) {
        file.DeleteKey(kSection, kKey);
        return;
    }
    // Throwing before the write leaves the stored hash as it was.
    if (!isServiceCode(code))
        throw KovaldiError(kNotSevenCapitals);
    file.WriteString(kSection, kKey, data::hashPassword(code));
}

namespace {

// At access level 5 asks for a new code twice; the code when it is valid and
// typed the same both times, else nothing (with the reason said).
std::optional<QString> askNewCode(const QString &caption, const QString &prompt, bool (*valid)(const QString &),
                                  const QString &invalid, const QString &what)
{
    // The level is tested before the first prompt, so a user below or above 5 is never asked for a
    // code.
    if (data::UserLevel != 5) {
        ui::MessageDlg(QStringLiteral("Access too low"), ui::mtWarning, ui::mbOK);
        return std::nullopt;
    }
    QString code;
    if (!ui::InputQuery(caption, prompt, code))
        return std::nullopt;
    // The form is checked before the repeat is asked for, so a malformed code is refused at once.
    // Cancelling either prompt ends without a message.
    if (!valid(code)) {
        ui::MessageDlg(invalid, ui::mtError, ui::mbOK);
        return std::nullopt;
    }
    QString again;
    if (!ui::InputQuery(caption, QStringLiteral("Type the new %1 again:").arg(what), again))
        return std::nullopt;
    if (again != code) {
        ui::MessageDlg(QStringLiteral("The two codes differ; the %1 is not changed").arg(what), ui::mtError,
                       ui::mbOK);
        return std::nullopt;
    }
    return code;
}

}  // namespace

bool changeServiceCode()
{
    const std::optional<QString> code =
        askNewCode(kCaption, QStringLiteral("New service code (seven capital letters):"), isServiceCode,
                   kNotSevenCapitals, QStringLiteral("service code"));
    if (!code)
        return false;
    // An empty entry fails isServiceCode in askNewCode, so this command can replace the code but
    // never remove it.
    setServiceCode(*code);
    return true;
}

bool changeAccessCode()
{
    const std::optional<QString> code =
        askNewCode(QStringLiteral("Access code"), QStringLiteral("New four-digit access code:"),
                   data::isFourDigitCode, QStringLiteral("The access code must be four digits"),
                   QStringLiteral("access code"));
    if (!code)
        return false;
    data::setAccessCode(*code);
    return true;
}

TPasswordDlg1::TPasswordDlg1(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("PasswordDlg1"));
    SetCaption(QStringLiteral("Password Dialog"));
    Label1 = new QLabel(QStringLiteral("Enter password:"), this);
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Password);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetCancelButton(CancelBtn);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Password, 1, 0);
    grid->addWidget(ui::okCancelRow(OKBtn, CancelBtn), 2, 0);

    // The buttons only set the modal result; the typed text stays in Password for the creator to
    // read after closing.
    connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
}

}  // namespace kv::setup
