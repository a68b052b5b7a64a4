#pragma once
// The pay sheets made ready for a new period, once the period has been
// posted: each slot by its reset rule (data/ResetRules.h), the period's leave
// increment renewed, the pay status taken from the employee's state, the
// registrations handed back to the personnel record, the leave, absence and
// remark fields cleared and the employee's carried piecework hours cleared.

namespace kv::store {
class Table;
}
namespace kv::ui {
class ProgressBar;
}

namespace kv::payrun {

// The pay-sheet and personnel tables the reset works on. The personnel table
// is expected to follow the pay sheet (the pay-sheet form links it by
// `Nommer`); the reset finds the pay sheet's employee in it either way.
struct ResetTables {
    store::Table &paySheets;  // BSTAAT
    store::Table &employees;  // AANSTEL
};

// Resets the current pay sheet and its personnel record, stores both (the
// personnel record only when it changes) and steps the progress bar (when
// given) once. `timeCard` is the setting
// "Klokkaart word gebruik": earning slots 1 to 3 then keep their quantities.
// A pay sheet whose employee has no personnel record is reset as if that
// record were empty: "Betaal nie", no leave increment, rule 6 gives 0.
// The pay-sheet cursor stays where it was. Errors go to the caller.
void ResetPaySheetForNewPeriod(const ResetTables &tables, bool timeCard, ui::ProgressBar *progress);

// Resets every pay sheet (a filter is switched off) in employee-number order
// in one transaction, with the progress bar set to the number of pay sheets.
// The walk works out no calculated field and tells no control or detail of
// each row: the tables' controls catch up once at its end, and the
// personnel table, found by number meanwhile, follows its master again.
// When any pay sheet fails (also when a table rule cancels a store silently)
// nothing of the reset stays and an error naming the pay sheet is raised.
void resetAllPaySheets(const ResetTables &tables, bool timeCard, ui::ProgressBar *progress);

}  // namespace kv::payrun
