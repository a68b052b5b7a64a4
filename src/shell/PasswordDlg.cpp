/*
 * Checks a typed password against the technician hash first and then against the user table row by
 * row; the first match sets the main window's user name and the global access level. The
 * constructor opens the user table and the destructor closes it, so the table must already point
 * at the wanted payroll when the dialog is created. The outcome is left in Tag, with the modal
 * result beside it.
 */
#include "shell/PasswordDlg.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "shell/PasswordMask.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::shell {

using namespace data;

QString invalidPasswordMessage()
{
    return mainWindow().Eng() ? QStringLiteral("Invalid password") : QStringLiteral("Ongeldige wagwoord");
}

QString initialPasswordHint()
{
    return QStringLiteral("A user still has the initial password - change it in the user list");
}

bool initialPasswordInUse()
{
    // Compares the stored texts and hashes nothing. The scan moves the table's cursor and leaves
    // it on the row found, so a caller must position the table again, as OKBtnClick does with
    // First.
    const QString initial = initialPasswordHash();
    store::Table *users = Formdata ? Formdata->Tablewagwd : nullptr;
    if (initial.isEmpty() || !users || !users->Active())
        return false;
    for (users->First(); !users->Eof(); users->Next())
        if (users->FieldByName(QStringLiteral("Wagwoord")).AsString() == initial)
            return true;
    return false;
}

TPasswordDlg::TPasswordDlg(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    Label1 = new QLabel(this);
    Wagwoord = new QLineEdit(this);
    Wagwoord->setObjectName(QStringLiteral("Wagwoord"));
    makePasswordEdit(*Wagwoord);
    Label1->setBuddy(Wagwoord);
    Label2 = new QLabel(this);
    Label2->setWordWrap(true);
    Label2->hide();
    OKBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    SetCancelButton(CancelBtn);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Wagwoord, 0, 1);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(ui::okCancelRow(OKBtn, CancelBtn), 2, 0, 1, 2);

    ui::connectGuarded(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    ui::connectGuarded(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
    ui::guarded(this, [this] { FormCreate(); });
}

TPasswordDlg::~TPasswordDlg()
{
    FormDestroy();
}

void TPasswordDlg::FormCreate()
{
    // The captions are English whatever the English flag says.
    SetCaption(QStringLiteral("Security"));
    Label1->setText(QStringLiteral("Password:"));
    Label2->setText(initialPasswordHint());
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(QStringLiteral("Cancel"));
    if (!Formdata)
        throw KovaldiError(QStringLiteral("The data module does not exist"));
    Formdata->Tablewagwd->Open();
}

void TPasswordDlg::FormDestroy()
{
    // Tolerates a missing data module, which FormCreate refuses to work without.
    if (Formdata)
        Formdata->Tablewagwd->Close();
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TPasswordDlg::FormShow()
{
    Wagwoord->setFocus();
    // Decided at each show rather than at creation, so the hint follows what the table holds at
    // that moment.
    Label2->setVisible(initialPasswordInUse());
}

void TPasswordDlg::OKBtnClick()
{
    const QString typed = Wagwoord->text();
    if (verifyPassword(typed, technicianPasswordHash())) {
        logIn(QString::fromLatin1(kTechnicianUserName), 5);
        return;
    }
    store::Table &users = *Formdata->Tablewagwd;
    // No user name is asked, so table order decides between equal passwords: with two rows sharing
    // one, the later row's level is never given.
    for (users.First(); !users.Eof(); users.Next()) {
        if (verifyPassword(typed, users.FieldByName(QStringLiteral("Wagwoord")).AsString())) {
            logIn(users.FieldByName(QStringLiteral("Gebruiker")).AsString(),
                  users.FieldByName(QStringLiteral("Toegang")).AsInteger());
            return;
        }
    }
    // A refusal sets no modal result, so the dialog stays open for another try. Tag keeps 2 until
    // a later try logs in, so giving up after a wrong password still reads as refused and not as
    // 0.
    SetTag(2);
    ui::MessageDlg(invalidPasswordMessage(), ui::mtError, ui::mbOK);
    Wagwoord->clear();
    Wagwoord->setFocus();
}

void TPasswordDlg::logIn(const QString &userName, int level)
{
    // The one place where a log-in takes effect, for the technician and for table users alike.
    mainWindow().SetGebruiker(userName);
    mainWindow().Repaint();
    UserLevel = level;
    SetTag(1);
    SetModalResult(ui::mrOk);
}

void TPasswordDlg::CancelBtnClick()
{
    SetTag(2);
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::shell
