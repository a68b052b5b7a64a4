#include "data/login/PasswordMask.h"

#include "data/login/UserRules.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

namespace kv::data {

namespace {

class HashSignStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for every password edit, owned by the application so that it
// outlives the widgets that use it.
QStyle *hashSignStyle()
{
    static QPointer<HashSignStyle> style;
    if (!style) {
        style = new HashSignStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void makePasswordEdit(QLineEdit &edit)
{
    edit.setStyle(hashSignStyle());
    edit.setEchoMode(QLineEdit::Password);
    edit.setMaxLength(kMaxPasswordLength);
}

bool PasswordInputBox(const QString &caption, const QString &prompt, QString &value, QWidget *owner)
{
    ui::Form box(owner);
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
    QObject::connect(ok, &QPushButton::clicked, &box, [&box] { box.SetModalResult(ui::mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, &box, [&box] { box.SetModalResult(ui::mrCancel); });

    if (box.ShowModal() != ui::mrOk)
        return false;
    value = edit->text();
    return true;
}

}  // namespace kv::data
