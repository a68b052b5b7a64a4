#pragma once
// The one way the pay-sheet tools change many pay sheets: every pay sheet
// of the table, in its order and under its filter, is put into edit, set and
// stored, all in one transaction, so that an error (a record held by
// another user, a value the table refuses) leaves every pay sheet as it was.

#include <QString>

#include <functional>

namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::paysheet {

// Calls `change` on each pay sheet with a number, in edit; a pay sheet for
// which it returns true is stored, any other is left as it was. A pay sheet
// without number is passed over: the table's rules would not store it.
// `step`, when set, is called once per pay sheet. The table's controls are
// off during the walk, which ends on the first pay sheet. Returns the number
// of pay sheets stored.
int changeEveryPaySheet(store::Table &sheets, const std::function<bool(store::DataSet &)> &change,
                        const std::function<void()> &step = {});

// The pay sheet's employee number; 0 for a pay sheet without one.
int sheetNumber(store::DataSet &sheet);

// Brings the employee table to the employee of the pay sheet on which a
// walk stands: while the pay-sheet form is open the employee table follows
// the pay sheet (the walk's controls are off, so it is told here), and is
// searched by number otherwise. False when the employee has no record.
bool employeeOfSheet(store::Table &staff, int number);

// The field name of a slot: `Hoev`, 4 gives "Hoev4".
QString slotField(const char *base, int slot);

}  // namespace kv::paysheet
