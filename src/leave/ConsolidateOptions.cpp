/*
 * Collects two dates and an employee range, then merges the matching leave rows. The inputs are
 * bound to fields of the company record in `Tablemagt`, so that shared record, not the form,
 * carries the choice to the code that reads it back. OK moves the box texts into the record, posts
 * it, reads the range from it, asks for confirmation and passes the employee numbers on to
 * `data::consolidateLeaveRows`. Leaving without `mrOk` cancels an edit that is still pending.
 */
#include "leave/ConsolidateOptions.h"

#include "data/Globals.h"
#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "leave/LeaveControls.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::leave {

using data::fd;

namespace {

const QString kDateHint = QStringLiteral("Gebruik regter muisknop");

// The employees of the pay sheets whose number lies in the company's range.
QList<int> employeesInRange()
{
    // Both bounds belong to the range: with `BKlok` 5 and `EKlok` 9, sheets 5 and 9 are taken too.
    // A first number above the last gives an empty list.
    store::Table &company = *fd().Tablemagt;
    const int first = company.FieldByName(QStringLiteral("BKlok")).AsInteger();
    const int last = company.FieldByName(QStringLiteral("EKlok")).AsInteger();
    store::Table &sheets = *fd().Table16;
    QList<int> numbers;
    if (sheets.IsEmpty())
        return numbers;
    // `Table16` is shared with bound controls, so its position is kept for the way back, and the
    // controls are switched off so that they do not follow each step of the walk.
    const store::Bookmark here = sheets.GetBookmark();
    sheets.DisableControls();
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int number = sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
        if (first <= number && number <= last)
            numbers << number;
    }
    if (sheets.BookmarkValid(here))
        sheets.GotoBookmark(here);
    sheets.EnableControls();
    return numbers;
}

}  // namespace

TFormConsolidateOptions::TFormConsolidateOptions(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormConsolidateOptions"));
    // Settles an older edit before the boxes are bound, so a later cancel can only drop what was
    // typed in this form.
    postCompany();
    store::DataSource *company = fd().DataSource1;
    DBEdit1 = dataEdit(this, QStringLiteral("DBEdit1"), company, QStringLiteral("BPerDatum"));
    DBEdit2 = dataEdit(this, QStringLiteral("DBEdit2"), company, QStringLiteral("EPerDatum"));
    for (ui::DBEdit *edit : {DBEdit1, DBEdit2})
        edit->setToolTip(kDateHint);
    DBLookupComboBox1 = employeeList(this, QStringLiteral("DBLookupComboBox1"), QStringLiteral("BKlok"));
    DBLookupComboBox2 = employeeList(this, QStringLiteral("DBLookupComboBox2"), QStringLiteral("EKlok"));
    BitBtn1 = namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn2 = namedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    SetCancelButton(BitBtn2);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Start Date"), DBEdit1);
    rows->addRow(QStringLiteral("End Date"), DBEdit2);
    rows->addRow(QStringLiteral("From Empolyee"), DBLookupComboBox1);
    rows->addRow(QStringLiteral("To Employee"), DBLookupComboBox2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
    setFixedSize(sizeHint());
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormConsolidateOptions::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormConsolidateOptions::BitBtn2Click);
}

TFormConsolidateOptions::~TFormConsolidateOptions()
{
    // Covers a form destroyed without passing through `done`. `cancelCompany` works on the data
    // module, hence the test that there still is one.
    if (ModalResult() != ui::mrOk && data::Formdata)
        cancelCompany();
}

void TFormConsolidateOptions::BitBtn1Click()
{
    // The text of a box must reach its field before the post, or the old date would be stored. A
    // refused text leaves the dialog open with nothing posted here.
    for (ui::DBEdit *edit : {DBEdit1, DBEdit2})
        if (!edit->UpdateRecord())
            return;
    postCompany();
    const data::LeaveRange range = data::companyLeaveRange(fd());
    if (!range.complete()) {
        ui::MessageDlg(QStringLiteral("Fill in the Start Date and the End Date first, the start not after the end."),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    // An answer other than Yes ends the dialog instead of returning to the boxes; no leave row has
    // been touched yet.
    if (ui::MessageDlg(QStringLiteral("Consolidate leave between dates ?"), ui::mtWarning, ui::mbYesNo) != ui::mrYes) {
        SetModalResult(ui::mrCancel);
        return;
    }
    const QString reason = data::mainWindow().Eng() ? QStringLiteral("Consolidated") : QStringLiteral("Gekonsolideer");
    data::consolidateLeaveRows(fd(), employeesInRange(), range, reason);
    // Set only after the merge has returned, so an exception from it never ends the dialog as a
    // success.
    SetModalResult(ui::mrOk);
}

void TFormConsolidateOptions::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

void TFormConsolidateOptions::done(int result)
{
    // Whatever was typed and not consolidated stays out of the company record.
    if (result != ui::mrOk)
        cancelCompany();
    ui::Form::done(result);
}

}  // namespace kv::leave
