#pragma once
// `TFormConsolidateOptions`: the dates and the employee range of a leave
// consolidation, edited in place in the company record (`BPerDatum`,
// `EPerDatum`, `BKlok`, `EKlok`). OK merges, for every pay sheet in the
// range, the employee's leave rows inside the dates into one row of their
// sums; Cancel, or closing the window, drops what was typed.

#include "platform/ui/Forms.h"

class QPushButton;

namespace kv::ui {
class DBEdit;
class DBLookupComboBox;
}  // namespace kv::ui

namespace kv::leave {

class TFormConsolidateOptions : public ui::Form {
    Q_OBJECT
public:
    explicit TFormConsolidateOptions(QWidget *parent = nullptr);
    ~TFormConsolidateOptions() override;

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel

    ui::DBEdit *DBEdit1 = nullptr;                      // "Start Date": BPerDatum
    ui::DBEdit *DBEdit2 = nullptr;                      // "End Date": EPerDatum
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // "From Empolyee": BKlok
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // "To Employee": EKlok
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void done(int result) override;
};

}  // namespace kv::leave
