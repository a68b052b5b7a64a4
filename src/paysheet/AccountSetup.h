#pragma once
// The pay-sheet form as the account setup sees it. A double click on a
// slot's description opens the account setup of the setup area, which works
// on the chart and carries the account into the pay sheets; of the open
// form it needs only what this header gives, so the setup area includes
// this header and never the form's. The creator of the form hands it the
// opener (TFormbstaat::OpenAccountSetup).

#include <QString>

#include <functional>

class QWidget;

namespace kv::ui {
class ProgressBar;
}

namespace kv::paysheet {

class PaySheetSlots {
public:
    // The form, the parent of the account form.
    virtual QWidget *slotsWidget() = 0;
    // The bar that the carry into the pay sheets steps.
    virtual ui::ProgressBar *carryProgress() = 0;
    // Shows the slot of `account` (1 to 20) as the account now is: an
    // earning slot its unit and its "not paid in money" box, a deduction
    // slot that box.
    virtual void showSlot(int account, const QString &unit, bool paidInMoney) = 0;

protected:
    ~PaySheetSlots() = default;
};

// Opens the account setup of `account` (1 to 20) over the form.
using AccountSetupOpener = std::function<void(int account, PaySheetSlots &form)>;

}  // namespace kv::paysheet
