#pragma once
// "Clear Attendance": empties the IN/OUT times of every employee's register
// rows from the From date to the To date, both included, in one transaction.

#include "platform/ui/Forms.h"

class QDateEdit;
class QPushButton;

namespace kv::attendance {

struct ClockTables;

class TFormClearAttendance : public ui::Form {
    Q_OBJECT
public:
    TFormClearAttendance(ClockTables &tables, QWidget *parent = nullptr);

    void ClearClick();  // "Clear"

    QDateEdit *DateTimePicker1 = nullptr;  // "From Date :"
    QDateEdit *DateTimePicker2 = nullptr;  // "To Date :"
    QPushButton *CancelButton = nullptr;
    QPushButton *ClearButton = nullptr;

private:
    ClockTables &m_tables;
};

}  // namespace kv::attendance
