#pragma once
// "Select Periods": the first and last pay period of the equity report and
// the earning accounts 1 to 10 whose credits it adds up. The dialog has no
// rules of its own: its data-aware controls edit the export form's choices
// (BeginPer, EindPer, Acc1 .. Acc10 of CDS_Datum) in place. "Export" ends it
// with mrOk, "Cancel" and the close box with mrCancel.
//
//   TFormSelectPeriods dialog(form.DS_Datums, *fd.DataSource6, &form);
//   if (dialog.ShowModal() == ui::mrOk) ...

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QPushButton;

namespace kv::store {
class DataSource;
}
namespace kv::ui {
class DBCheckBox;
class DBLookupComboBox;
}  // namespace kv::ui

namespace kv::reports {

class TFormSelectPeriods : public ui::Form {
    Q_OBJECT
public:
    // `choices` shows the export form's CDS_Datum, `periods` the calendar.
    TFormSelectPeriods(store::DataSource &choices, store::DataSource &periods, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;                           // "Choose the accounts to add up"
    QLabel *Label2 = nullptr;                           // "From Period:"
    QLabel *Label3 = nullptr;                           // "To Period:"
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // BeginPer
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // EindPer
    std::array<ui::DBCheckBox *, 10> DBCheckBoxes{};    // DBCheckBox1 .. DBCheckBox10: Acc1 .. Acc10
    QPushButton *BitBtn1 = nullptr;                     // "Export"
    QPushButton *BitBtn2 = nullptr;                     // "Cancel"
};

}  // namespace kv::reports
