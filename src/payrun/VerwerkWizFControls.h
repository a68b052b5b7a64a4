#pragma once
// Two small controls of the processing wizard that Qt has no direct
// counterpart for: a radio group addressed by item number, and an up-down
// pair of buttons that steps the whole number in an edit.

#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QToolButton;

namespace kv::payrun {

// A group box of radio buttons, one per item. ItemIndex is -1 when none is
// chosen. Clicked is emitted when an item is clicked, not when it is set in
// code.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemCount() const { return int(m_buttons.size()); }
    QRadioButton *Item(int index) const { return m_buttons.at(index); }
    void SetItemCaption(int index, const QString &caption);

signals:
    void Clicked();

private:
    std::vector<QRadioButton *> m_buttons;
};

// Steps the whole number in its associate by one within [min, max]; a text
// that is no whole number starts from Position.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *associate, int min, int max, QWidget *parent = nullptr);

    int Position() const { return m_position; }
    void SetPosition(int position);
    void StepUp() { stepBy(1); }
    void StepDown() { stepBy(-1); }

private:
    void stepBy(int delta);

    QLineEdit *m_associate;
    int m_min, m_max;
    int m_position;
    QToolButton *m_up, *m_down;
};

}  // namespace kv::payrun
