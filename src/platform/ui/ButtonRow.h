#pragma once
// A form's row of closing buttons (OK and Cancel, Accept and Close ...): a
// QDialogButtonBox that lays the buttons out in the order the desktop's
// guidelines give their roles (on GNOME the cancelling button before the
// accepting one, on KDE and Windows after it). The buttons stay the form's:
// their captions, object names and handlers are the form's own, and the form
// keeps pointing at them.
//
// Two things differ from a plain QDialogButtonBox, so that a form behaves as
// it did with a row it laid out itself:
// - no button becomes the default by being shown: Enter presses only a
//   button the form made default (see Form);
// - a button the form hid stays hidden when the row lays its buttons out
//   again (a plain box shows every button it lays out).

#include <QDialogButtonBox>

#include <functional>
#include <initializer_list>
#include <utility>

class QPushButton;

namespace kv::ui {

class ButtonRow : public QDialogButtonBox {
    Q_OBJECT
public:
    using Entry = std::pair<QPushButton *, ButtonRole>;

    explicit ButtonRow(QWidget *parent = nullptr);
    ButtonRow(std::initializer_list<Entry> buttons, QWidget *parent);

    // Adds the button under its own caption and object name; returns it.
    QPushButton *add(QPushButton *button, ButtonRole role);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Runs a step that lays the buttons out again and hides again those the
    // form had hidden (and `extra`, when it was hidden).
    void keepingHidden(const std::function<void()> &relayout, QAbstractButton *extra = nullptr);
};

// The usual row: a button that accepts (OK, Accept, Save ...) and one that
// cancels or closes.
ButtonRow *okCancelRow(QPushButton *accept, QPushButton *cancel, QWidget *parent = nullptr);

}  // namespace kv::ui
