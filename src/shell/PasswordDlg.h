#pragma once
// The log-in dialog: asks for a password only. The technician password of
// the settings logs in at level 5; otherwise the first row of the payroll's
// user table (Formdata->Tablewagwd) with that password sets the user's name
// and access level. Callers create it, show it modally, read Tag (1 logged
// in, 2 refused or cancelled, 0 closed before any attempt) and free it.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace kv::shell {

class TPasswordDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;

    void OKBtnClick();
    void CancelBtnClick();

    QLabel *Label1 = nullptr;
    QLineEdit *Wagwoord = nullptr;
    QLabel *Label2 = nullptr;  // shown while a user still has the initial password
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void logIn(const QString &userName, int level);
};

// "Invalid password" or "Ongeldige wagwoord", by the main window's English flag.
QString invalidPasswordMessage();
// The text of Label2.
QString initialPasswordHint();
// Whether a row of `Tablewagwd` holds the initial-password setting's hash
// (false when the setting is absent).
bool initialPasswordInUse();

}  // namespace kv::shell
