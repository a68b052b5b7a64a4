#include "attendance/UnitClearAttendance.h"

#include "attendance/ClockRegister.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::attendance {

TFormClearAttendance::TFormClearAttendance(ClockTables &tables, QWidget *parent) : ui::Form(parent), m_tables(tables)
{
    setObjectName(QStringLiteral("FormClearAttendance"));
    SetCaption(QStringLiteral("Clear Attendance"));
    auto *layout = new QVBoxLayout(this);
    auto *dates = new QFormLayout;
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate());
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *picker : {DateTimePicker1, DateTimePicker2})
        picker->setCalendarPopup(true);
    dates->addRow(QStringLiteral("From Date :"), DateTimePicker1);
    dates->addRow(QStringLiteral("To Date :"), DateTimePicker2);
    layout->addLayout(dates);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    ClearButton = new QPushButton(QStringLiteral("Clear"));
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    layout->addWidget(ui::okCancelRow(ClearButton, CancelButton));
    SetCancelButton(CancelButton);
    ui::connectGuarded(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
    ui::connectGuarded(ClearButton, &QPushButton::clicked, this, &TFormClearAttendance::ClearClick);
}

void TFormClearAttendance::ClearClick()
{
    clearAttendance(m_tables, DateTimePicker1->date(), DateTimePicker2->date());
    ui::ShowMessage(QStringLiteral("Done"));
    SetModalResult(ui::mrOk);
}

}  // namespace kv::attendance
