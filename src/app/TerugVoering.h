#pragma once
// The feedback form: where users who need help are pointed to.

#include "platform/ui/Forms.h"

class QPlainTextEdit;
class QPushButton;

namespace kv::app {

class TTerugVoeringForm : public ui::Form {
    Q_OBJECT
public:
    explicit TTerugVoeringForm(QWidget *parent = nullptr);
    void BitBtn2Click();

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

}  // namespace kv::app
