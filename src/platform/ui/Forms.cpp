#include "platform/ui/Forms.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kv::ui {

namespace {

ModalHook &modalHook()
{
    static ModalHook hook;
    return hook;
}

}  // namespace

ModalHook setModalHook(ModalHook hook)
{
    ModalHook previous = std::move(modalHook());
    modalHook() = std::move(hook);
    return previous;
}

bool hasModalHook()
{
    return bool(modalHook());
}

Form::Form(QWidget *parent) : QDialog(parent) {}

Form::~Form() = default;

int Form::ShowModal()
{
    m_modalResult = mrNone;
    m_showingModal = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_showingModal};

    if (ModalHook hook = modalHook()) {
        show();
        int result = mrNone;
        try {
            result = hook(*this);
        } catch (...) {
            hide();
            throw;
        }
        if (result != mrNone)
            m_modalResult = result;
        if (isVisible())
            hide();
        return m_modalResult;
    }
    exec();
    return m_modalResult;
}

void Form::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone && m_showingModal)
        done(result);
}

void Form::done(int result)
{
    // QDialog::Rejected (0) comes from closing the window: a cancel.
    m_modalResult = result == QDialog::Rejected ? int(mrCancel) : result;
    QDialog::done(m_modalResult);
}

void Form::Show()
{
    show();
    raise();
    activateWindow();
}

void Form::Hide()
{
    hide();
}

void Form::Close()
{
    if (m_showingModal)
        SetModalResult(mrCancel);
    else
        close();
}

void Form::setVisible(bool visible)
{
    if (visible)
        keepEnterForDefaultButton();
    QDialog::setVisible(visible);
}

void Form::keepEnterForDefaultButton()
{
    // A dialog makes its first push button the default, so Enter in an edit
    // would press it. Only a button marked default reacts to Enter here.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (!button->isDefault())
            button->setAutoDefault(false);
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible())
            m_cancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kv::ui
