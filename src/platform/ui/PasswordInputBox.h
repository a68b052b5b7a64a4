#pragma once
// The small box that asks for a password or an access code: the typed text
// shows as "*". On "OK" `value` receives the text and the result is true;
// otherwise `value` stays as it was. The box is a Form (object name
// "PasswordInputBox", edit "PasswordEdit", buttons "OK" and "Cancel"), so
// the modal hook drives it.

#include <QString>

class QWidget;

namespace kv::ui {

bool PasswordInputBox(const QString &caption, const QString &prompt, QString &value, QWidget *owner = nullptr);

}  // namespace kv::ui
