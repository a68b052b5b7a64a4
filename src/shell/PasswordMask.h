#pragma once
// Password edits of the log-in and the user list: what is typed is shown as
// one "#" per character, and at most kMaxPasswordLength characters are taken.

class QLineEdit;

namespace kv::shell {

void makePasswordEdit(QLineEdit &edit);

}  // namespace kv::shell
