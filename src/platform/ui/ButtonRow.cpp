#include "platform/ui/ButtonRow.h"

#include <QEvent>
#include <QPushButton>

namespace kv::ui {

namespace {

// Hidden by a call of hide() or setVisible(false), not merely not shown yet.
bool hiddenByForm(const QWidget *widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

}  // namespace

ButtonRow::ButtonRow(QWidget *parent) : QDialogButtonBox(parent) {}

ButtonRow::ButtonRow(std::initializer_list<Entry> buttons, QWidget *parent) : QDialogButtonBox(parent)
{
    for (const auto &[button, role] : buttons)
        add(button, role);
}

QPushButton *ButtonRow::add(QPushButton *button, ButtonRole role)
{
    keepingHidden([&] { addButton(button, role); }, button);
    return button;
}

void ButtonRow::keepingHidden(const std::function<void()> &relayout, QAbstractButton *extra)
{
    QList<QAbstractButton *> hidden;
    for (QAbstractButton *button : buttons())
        if (hiddenByForm(button))
            hidden << button;
    if (extra && hiddenByForm(extra) && !hidden.contains(extra))
        hidden << extra;
    relayout();
    for (QAbstractButton *button : hidden)
        button->hide();
}

bool ButtonRow::event(QEvent *event)
{
    // QDialogButtonBox makes its first accepting button the default when it
    // is shown and the form has none; the form alone decides here.
    if (event->type() == QEvent::Show)
        return QWidget::event(event);
    return QDialogButtonBox::event(event);
}

void ButtonRow::changeEvent(QEvent *event)
{
    // A change of style lays the buttons out again.
    if (event->type() == QEvent::StyleChange)
        keepingHidden([&] { QDialogButtonBox::changeEvent(event); });
    else
        QDialogButtonBox::changeEvent(event);
}

ButtonRow *okCancelRow(QPushButton *accept, QPushButton *cancel, QWidget *parent)
{
    return new ButtonRow({{accept, ButtonRow::AcceptRole}, {cancel, ButtonRow::RejectRole}}, parent);
}

}  // namespace kv::ui
