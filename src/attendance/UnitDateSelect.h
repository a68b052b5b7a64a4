#pragma once
// "Select Date": the first day whose register rows Summarize works out.
// Only "Summarize" goes on; "Cancel" and the window's close box both cancel.
//
//   TFormDateSelect dialog(clockForm.bd, this);
//   if (dialog.ShowModal() == ui::mrOk) ... dialog.SelectedDate() ...

#include "platform/ui/Forms.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPushButton;

namespace kv::attendance {

class TFormDateSelect : public ui::Form {
    Q_OBJECT
public:
    TFormDateSelect(const QDate &periodStart, QWidget *parent = nullptr);

    void BitBtn9Click();  // "Summarize"
    void BitBtn6Click();  // "Cancel"
    QDate SelectedDate() const { return m_selected; }
    bool CancelDate() const { return m_cancelled; }

    QLabel *Label64 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn9 = nullptr;

private:
    QDate m_selected;
    bool m_cancelled = true;
};

}  // namespace kv::attendance
