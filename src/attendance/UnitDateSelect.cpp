#include "attendance/UnitDateSelect.h"

#include "platform/ui/ButtonRow.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::attendance {

TFormDateSelect::TFormDateSelect(const QDate &periodStart, QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormDateSelect"));
    SetCaption(QStringLiteral("Select Date"));
    auto *layout = new QVBoxLayout(this);
    Label64 = new QLabel(QStringLiteral("Summarize data from selected date"));
    DateTimePicker1 = new QDateEdit(periodStart);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    BitBtn6 = new QPushButton(QStringLiteral("Cancel"));
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn9 = new QPushButton(QStringLiteral("Summarize"));
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    BitBtn9->setDefault(true);
    layout->addWidget(Label64);
    layout->addWidget(DateTimePicker1);
    layout->addWidget(ui::okCancelRow(BitBtn9, BitBtn6));
    SetCancelButton(BitBtn6);
    ui::connectGuarded(BitBtn9, &QPushButton::clicked, this, &TFormDateSelect::BitBtn9Click);
    ui::connectGuarded(BitBtn6, &QPushButton::clicked, this, &TFormDateSelect::BitBtn6Click);
}

void TFormDateSelect::BitBtn9Click()
{
    m_cancelled = false;
    m_selected = DateTimePicker1->date();
    SetModalResult(ui::mrOk);
}

void TFormDateSelect::BitBtn6Click()
{
    m_cancelled = true;
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::attendance
