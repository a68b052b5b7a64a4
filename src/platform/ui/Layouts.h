#pragma once
// Helpers that keep forms within the screen the program is made for
// (1024 x 768 and larger): the size a window may take, notes that wrap at a
// known width, and a scroll area for contents that may outgrow the screen.

#include <QScrollArea>
#include <QSize>

class QLabel;
class QWidget;

namespace kv::ui {

// The room a window manager takes around a window that is not maximised: a
// title bar and thin borders, together.
inline constexpr QSize kWindowFrame{2 * 4, 30 + 4};

// `wanted`, made smaller where needed so that the window, with its frame,
// fits the available area of its screen.
QSize sizeOnScreen(const QWidget &window, QSize wanted);

// Wraps the label's text at `width` pixels, keeps the label that wide and at
// least as high as its text then needs, so that a layout gives a note its
// whole room (a layout does not ask a wrapping label for its height).
void wrapAtWidth(QLabel &label, int width);

// A scroll area that asks for room for all of its contents and scrolls only
// when the window cannot give it that room. It is never narrower than its
// contents: only the height scrolls.
class ContentScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ContentScrollArea(QWidget *contents, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace kv::ui
