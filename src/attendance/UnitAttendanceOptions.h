#pragma once
// The range of employees of the clock form's "Detail" report: "From" and
// "to" pick pay sheets by number and name and are stored in the company
// record (BKlok, EKlok), where the other employee lists read them too.
//
//   TFormAttendanceOptions options(fd);
//   options.ShowModal();  // the range is posted when the dialog closes

#include "platform/ui/Forms.h"

class QLabel;
class QPushButton;

namespace kv::data {
class TFormdata;
}
namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::attendance {

class TFormAttendanceOptions : public ui::Form {
    Q_OBJECT
public:
    explicit TFormAttendanceOptions(data::TFormdata &fd, QWidget *parent = nullptr);
    ~TFormAttendanceOptions() override;

    void FormCreate();
    void BitBtn1Click();  // "OK"
    void FormClose();
    void done(int result) override;

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    data::TFormdata &m_fd;
    bool m_closed = false;
};

}  // namespace kv::attendance
