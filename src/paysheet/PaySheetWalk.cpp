/*
 * Holds the shared walk that changes pay sheets, with small helpers for number, slot field and
 * employee. The walk opens one transaction, lets the callback decide between Post and Cancel on
 * each numbered pay sheet, and commits after the last.
 */
#include "paysheet/PaySheetWalk.h"

#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

namespace kv::paysheet {

int sheetNumber(store::DataSet &sheet)
{
    const store::Field &number = sheet.FieldByName(QStringLiteral("Nommer"));
    return number.IsNull() ? 0 : number.AsInteger();
}

QString slotField(const char *base, int slot)
{
    return QString::fromLatin1(base) + QString::number(slot);
}

// Locate's result is not looked at: the closing comparison of numbers decides for both ways of
// searching.
bool employeeOfSheet(store::Table &staff, int number)
{
    if (!staff.Active())
        return false;
    if (staff.MasterSource())
        staff.FollowMaster();
    else
        staff.Locate(QStringLiteral("Nommer"), number);
    return !staff.IsEmpty() && staff.FieldByName(QStringLiteral("Nommer")).AsInteger() == number;
}

int changeEveryPaySheet(store::Table &sheets, const std::function<bool(store::DataSet &)> &change,
                        const std::function<void()> &step)
{
    store::ControlsOff quiet(sheets);
    sheets.CheckBrowseMode();
    store::Transaction transaction(sheets.database());
    int stored = 0;
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            // Runs before the number test, so pay sheets that are passed over count as steps too.
            if (step)
                step();
            if (sheets.FieldByName(QStringLiteral("Nommer")).IsNull())
                continue;
            sheets.Edit();
            if (change(sheets)) {
                sheets.Post();
                ++stored;
            } else {
                sheets.Cancel();
            }
        }
    } catch (...) {
        // The callback or Post may throw in mid-edit; that edit is dropped before the error goes
        // on.
        if (sheets.State() == store::DataSetState::Edit)
            sheets.Cancel();
        throw;
    }
    transaction.commit();
    sheets.First();
    return stored;
}

}  // namespace kv::paysheet
