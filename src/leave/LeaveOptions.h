#pragma once
// `TFormLeaveOptions`: the summarised leave report between the company's
// report dates (edited in place, `BPerDatum` and `EPerDatum`), for one work
// group or for all, or over every date. OK recalculates the totals over the
// dates and shows the report; the report dates that "Print for all Dates"
// widens come back however the report ends.

#include "platform/ui/Forms.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kv::ui {
class DBEdit;
}

namespace kv::leave {

class TFormLeaveOptions : public ui::Form {
    Q_OBJECT
public:
    explicit TFormLeaveOptions(QWidget *parent = nullptr);

    void BitBtn1Click();  // OK

    ui::DBEdit *StartDate = nullptr;     // "Start Date": BPerDatum
    ui::DBEdit *EndDate = nullptr;       // "End Date": EPerDatum
    QComboBox *Workgroup = nullptr;      // "Workgroup"
    QCheckBox *AllWorkgroups = nullptr;  // "Print all Workgroups"
    QCheckBox *AllDates = nullptr;       // "Print for all Dates"
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

// The work groups of `WSPAN`, in its order.
QStringList workgroupNames();

}  // namespace kv::leave
