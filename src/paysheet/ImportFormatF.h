#pragma once
// "Formats": the box that shows the layout of the earnings and deductions
// import files, with an example of each, line by line.

#include "platform/ui/Forms.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace kv::paysheet {

class TFormImportFormat : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TFormImportFormat(QWidget *parent = nullptr);

    // The lines of the box, in order.
    static const QStringList &formatLines();

    void Button1Click();  // "Okay": closes the box

    QPlainTextEdit *Memo5 = nullptr;
    QPushButton *Button1 = nullptr;
};

}  // namespace kv::paysheet
