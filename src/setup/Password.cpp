#include "setup/Password.h"

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::setup {

namespace {

const QString kSection = QStringLiteral("Security");
const QString kKey = QStringLiteral("ServiceCode");
const QString kCaption = QStringLiteral("Service code");
const QString kNotSevenCapitals = QStringLiteral("The service code must be seven capital letters");

}  // namespace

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
    const QString stored = ini::IniFile(data::programSettingsPath()).ReadString(kSection, kKey, QString());
    return data::verifyPassword(typed, stored);
}

void setServiceCode(const QString &code)
{
    ini::IniFile file(data::programSettingsPath());
    if (code.isEmpty()) {
        file.DeleteKey(kSection, kKey);
        return;
    }
    if (!isServiceCode(code))
        throw KovaldiError(kNotSevenCapitals);
    file.WriteString(kSection, kKey, data::hashPassword(code));
}

bool changeServiceCode()
{
    if (data::UserLevel != 5) {
        ui::MessageDlg(QStringLiteral("Access too low"), ui::mtWarning, ui::mbOK);
        return false;
    }
    QString code;
    if (!ui::InputQuery(kCaption, QStringLiteral("New service code (seven capital letters):"), code))
        return false;
    if (!isServiceCode(code)) {
        ui::MessageDlg(kNotSevenCapitals, ui::mtError, ui::mbOK);
        return false;
    }
    QString again;
    if (!ui::InputQuery(kCaption, QStringLiteral("Type the new service code again:"), again))
        return false;
    if (again != code) {
        ui::MessageDlg(QStringLiteral("The two codes differ; the service code is not changed"), ui::mtError,
                       ui::mbOK);
        return false;
    }
    setServiceCode(code);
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

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Password, 1, 0);
    grid->addLayout(buttons, 2, 0);

    connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
}

}  // namespace kv::setup
