#pragma once
// "Import Format": the box that shows the layout of the clock form's CSV
// import, with an example line and what each of its values is.

#include "platform/ui/Forms.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace kv::attendance {

class TFormImportFormatForm5000A : public ui::Form {
    Q_OBJECT
public:
    explicit TFormImportFormatForm5000A(QWidget *parent = nullptr);

    // The lines of the box, in order.
    static const QStringList &formatLines();

    void Button1Click();  // "Close"

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
};

}  // namespace kv::attendance
