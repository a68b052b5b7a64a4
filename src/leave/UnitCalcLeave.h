#pragma once
// `TFormCalcLeave` ("Calc Leave"): the leave earned by the hours worked in
// a posted period, for a range of employees, written as leave rows
// (LeaveAccrual.h). The choices are checked before anything is written,
// and a period that holds such rows for the range already is asked about.

#include "platform/ui/Forms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv::leave {

class TFormCalcLeave : public ui::Form {
    Q_OBJECT
public:
    explicit TFormCalcLeave(QWidget *parent = nullptr);

    void CheckBox1Click();
    void CheckBox2Click();
    void SpeedButton1Click();  // "Cancel"
    void SpeedButton2Click();  // "Calc Leave"

    QComboBox *ComboBox1 = nullptr;    // "Period:"
    QComboBox *StartWorker = nullptr;  // "Start Worker:"
    QComboBox *EndWorker = nullptr;    // "End Worker:"
    QCheckBox *CheckBox1 = nullptr;    // "One hour leave for every"
    QLineEdit *HoursEdit = nullptr;    // N, "17"
    QWidget *ConvertPanel = nullptr;
    QCheckBox *CheckBox2 = nullptr;        // "Convert HOURS leave to DAYS leave"
    QLineEdit *HoursPerDayEdit = nullptr;  // "Hours per day--->", "9"
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

private:
    void fillLists();
};

}  // namespace kv::leave
