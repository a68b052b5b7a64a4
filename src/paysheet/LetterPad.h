#pragma once
// The notepad page on which the pay-sheet form's letters are written: a
// spiral-bound sheet of 735 by 358 pixels, drawn unstretched from its top
// left corner, whose two lower corners are turned up. Pressing a mouse
// button in the left corner asks for the previous letter, in the right one
// for the next; over either corner the cursor is the pointing hand. The
// heading and the text of the letter lie on the sheet without borders.

#include <QImage>
#include <QWidget>

class QLabel;

namespace kv::ui {
class DBEdit;
class DBMemo;
}  // namespace kv::ui

namespace kv::paysheet {

class LetterPad : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSheetSize{735, 358};
    // The turned-up corners, in the sheet's coordinates (a point on the
    // right or bottom edge lies outside).
    static constexpr QRect kPreviousCorner{0, 335, 25, 25};
    static constexpr QRect kNextCorner{710, 335, 25, 25};

    explicit LetterPad(QWidget *parent = nullptr);

    // The picture of the sheet, the same every time.
    static QImage sheet();

    QLabel *Label = nullptr;             // "INSAKE:"
    kv::ui::DBEdit *Heading = nullptr;   // `Opskrif`
    kv::ui::DBMemo *Text = nullptr;      // `Brief`

signals:
    void previousPressed();
    void nextPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_sheet;
};

}  // namespace kv::paysheet
