#pragma once
// Password edits of the log-in and the user list: what is typed is shown as
// one "#" per character, and at most kMaxPasswordLength characters are taken;
// and the small box that asks for a password or an access code.

#include <QString>

class QLineEdit;
class QWidget;

namespace kv::data {

void makePasswordEdit(QLineEdit &edit);

// A small dialog asking for a password: the typed text shows as "*". On
// "OK" `value` receives the text and the result is true; otherwise `value`
// stays as it was. The dialog is a Form (object name "PasswordInputBox",
// edit "PasswordEdit", buttons "OK" and "Cancel"), so the modal hook drives it.
bool PasswordInputBox(const QString &caption, const QString &prompt, QString &value, QWidget *owner = nullptr);

}  // namespace kv::data
