#include "shell/PasswordMask.h"

#include "data/login/UserRules.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace kv::shell {

using namespace data;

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

}  // namespace kv::shell
