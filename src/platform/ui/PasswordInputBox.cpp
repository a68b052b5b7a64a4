#include "platform/ui/PasswordInputBox.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::ui {

bool PasswordInputBox(const QString &caption, const QString &prompt, QString &value, QWidget *owner)
{
    Form box(owner);
    box.setObjectName(QStringLiteral("PasswordInputBox"));
    box.SetCaption(caption);
    box.setFixedWidth(250);
    const int inner = 250 - 16;

    auto *band = new QFrame(&box);  // the white band behind the prompt and the field
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);

    auto *label = new QLabel(prompt, &box);
    label->setGeometry(8, 8, inner, label->sizeHint().height());
    auto *edit = new QLineEdit(value, &box);
    edit->setObjectName(QStringLiteral("PasswordEdit"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(8, label->geometry().bottom() + 1 + 8, inner, edit->sizeHint().height());
    band->setGeometry(0, 0, 250, edit->geometry().bottom() + 1 + 8);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &box);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    const int buttonTop = edit->geometry().bottom() + 1 + 16;
    const QSize size = cancel->sizeHint();
    cancel->setGeometry(250 - 8 - size.width(), buttonTop, size.width(), size.height());
    ok->setGeometry(cancel->x() - 4 - size.width(), buttonTop, size.width(), size.height());
    box.setFixedHeight(buttonTop + size.height() + 8);
    box.SetCancelButton(cancel);
    QObject::connect(ok, &QPushButton::clicked, &box, [&box] { box.SetModalResult(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, &box, [&box] { box.SetModalResult(mrCancel); });

    if (box.ShowModal() != mrOk)
        return false;
    value = edit->text();
    return true;
}

}  // namespace kv::ui
