#pragma once
// The service access code of the installation and the small dialog that
// asks for it. The code unlocks the company dialog's raw-table grid, which a
// technician uses to mend a table by hand. It is a program-wide setting,
// [Security] `ServiceCode` of the program's settings file, kept as a
// password hash like the four-digit access code; nothing is compiled in, so
// without the key no typed text unlocks the grid.

#include "platform/ui/Forms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::setup {

// Seven characters, each a capital letter A to Z.
bool isServiceCode(const QString &code);

// Whether `typed` is the installation's service code, letter case included;
// false when none is set.
bool serviceCodeMatches(const QString &typed);

// Stores the hash of `code` (seven capital letters, else a KovaldiError); an
// empty code removes the setting.
void setServiceCode(const QString &code);

// The command that changes the code: at access level 5 asks for the new
// code (twice) and stores it; below level 5 "Access too low". Returns
// whether a new code was stored.
bool changeServiceCode();

// The same for the installation's four-digit access code (data/login), which
// guards the calendar's in-place editing, renumbering and the corrections of
// posted data.
bool changeAccessCode();

// "Password Dialog": "Enter password:", an edit that hides what is typed,
// "OK" (default, mrOk) and "Cancel" (mrCancel). The creator shows it
// modally, reads Password and frees it.
class TPasswordDlg1 : public ui::Form {
    Q_OBJECT
public:
    explicit TPasswordDlg1(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Password = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

}  // namespace kv::setup
