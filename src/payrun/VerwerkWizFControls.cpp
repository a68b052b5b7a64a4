#include "payrun/VerwerkWizFControls.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::payrun {

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent) : QGroupBox(caption, parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const QString &item : items) {
        auto *button = new QRadioButton(item, this);
        m_buttons.push_back(button);
        layout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &RadioGroup::Clicked);
    }
}

int RadioGroup::ItemIndex() const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= ItemCount()) {
        // A radio button cannot be unchecked while its group is exclusive.
        for (QRadioButton *button : m_buttons) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    } else {
        m_buttons[index]->setChecked(true);
    }
}

void RadioGroup::SetItemCaption(int index, const QString &caption)
{
    m_buttons.at(index)->setText(caption);
}

UpDown::UpDown(QLineEdit *associate, int min, int max, QWidget *parent)
    : QWidget(parent), m_associate(associate), m_min(min), m_max(max), m_position(min),
      m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
}

void UpDown::stepBy(int delta)
{
    bool ok = false;
    const int shown = m_associate->text().trimmed().toInt(&ok);
    SetPosition((ok ? shown : m_position) + delta);
    m_associate->setText(QString::number(m_position));
}

}  // namespace kv::payrun
