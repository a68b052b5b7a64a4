#pragma once
// The progress form shown while a payroll is restored from its backup
// list: the archive's current file, the payroll, a bar and a memo. Its
// creator shows it without modality, updates it and frees it; the user
// cannot close it.

#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"

class QLabel;
class QPlainTextEdit;

namespace kv::shell {

class TBackupProgressForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBackupProgressForm(QWidget *parent = nullptr);

    QLabel *Label1;        // "Filename :"
    QLabel *LeerLabel;     // the current file
    QLabel *Label2;        // "Payroll :"
    QLabel *StelselLabel;  // the payroll (or archive) name
    ui::ProgressBar *Progress;
    QPlainTextEdit *Memo1;

    // Lets the window repaint now; user input waits until the work is done.
    void Repaint();
};

}  // namespace kv::shell
