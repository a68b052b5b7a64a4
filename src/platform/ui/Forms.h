#pragma once
// The base of every form. A form is a dialog created on demand, shown modally
// with ShowModal() and freed by its creator, with the modal-result protocol
// the program's forms rely on: setting a modal result closes a modal form and
// becomes ShowModal's return value.
//
// ShowModal runs through a process-wide hook. Without a hook it runs the
// dialog's own event loop; with one (tests) it shows the form, hands it to
// the hook, which drives it through its members, and returns the hook's
// result, or the result the form set itself when the hook returns mrNone.

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

namespace kv::ui {

enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

class Form;

using ModalHook = std::function<int(Form &)>;

// Installs the hook that ShowModal calls instead of running a modal loop;
// an empty hook restores the real modal loop. Returns the previous hook.
ModalHook setModalHook(ModalHook hook);
bool hasModalHook();

// Installs a hook for the lifetime of the object and restores the previous one.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook) : m_previous(setModalHook(std::move(hook))) {}
    ~ScopedModalHook() { setModalHook(std::move(m_previous)); }
    ScopedModalHook(const ScopedModalHook &) = delete;
    ScopedModalHook &operator=(const ScopedModalHook &) = delete;

private:
    ModalHook m_previous;
};

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shows the form modally and returns its modal result.
    int ShowModal();
    // Sets the modal result; a result other than mrNone closes a modal form.
    void SetModalResult(int result);
    int ModalResult() const { return m_modalResult; }
    bool isShowingModal() const { return m_showingModal; }

    // Non-modal showing; Close ends a modal form with mrCancel.
    void Show();
    void Hide();
    void Close();
    // The desktop asks the program to end (a logout, a closed terminal):
    // the form closes as its close box closes it. A form that keeps its
    // close box from closing it overrides this with the road by which the
    // clerk leaves it.
    virtual void CloseForDesktop() { close(); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    qint64 Tag() const { return m_tag; }
    void SetTag(qint64 tag) { m_tag = tag; }

    // The button that Escape presses (a cancel button). Without one Escape
    // does nothing, so a form is not closed by accident.
    void SetCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    QAbstractButton *CancelButton() const { return m_cancelButton; }

    void setVisible(bool visible) override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepEnterForDefaultButton();

    int m_modalResult = mrNone;
    qint64 m_tag = 0;
    bool m_showingModal = false;
    QPointer<QAbstractButton> m_cancelButton;
};

}  // namespace kv::ui
