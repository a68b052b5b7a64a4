#pragma once
// The rules that the data module attaches to its tables' events, so that
// they hold for every form: defaults of new rows, rows posted without their
// key cancelled silently, the access-level guard on deleting a pay sheet,
// the balance follow-up when a pay sheet's deduction changes, the filter of
// the per-employee history view, the two cascades (an employee's notes, a
// contract type's languages) and the company record's tax-table default.
// installTableRules attaches these and the calculated fields
// (PaySheetCalc.h) to the components of the data module.
//
// The handlers reach the other tables they touch through the data module
// (Formdata), as every form does.

#include <QDate>
#include <QString>

#include <functional>

namespace kv::store {
class DataSet;
}

namespace kv::data {

class TFormdata;

void installTableRules(TFormdata &module);

// ---- values that other forms set for the rules ---------------------------

// The per-employee detail report's periods, `first` to `last` (both
// included): the history view `Table24` shows only rows of these periods
// from now on (refetched when open). Until the report sets them the view
// shows period 0 only.
void setHistoryViewPeriods(TFormdata &module, int first, int last);

// The piecework form while it exists, with its hours-per-day text (empty
// when the payroll's settings have none); read by the piecework lines.
struct PieceworkFormState {
    bool open = false;
    QString hoursPerDay;
};
extern PieceworkFormState PieceworkForm;

// The employee form's update step (copying the employee's name, language
// and number to the pay sheet), run after every post of an employee. The
// employee form sets it while it exists and clears it when it goes.
extern std::function<void()> EmployeeFormUpdate;

// Shows an error message box with an OK button. The data module cannot
// show dialogs itself; the application points this at its dialog service.
// Unset, a rule that needs a message raises it as an error instead, which
// the application's error handler shows.
extern std::function<void(const QString &message)> ShowRuleError;

// The date on which the employee's age is worked out: today, unless a test
// has fixed it (an invalid date goes back to the clock).
QDate rulesToday();
void setRulesToday(const QDate &date);

// ---- the rules, by the handler names of the data module -------------------

// Pay sheets (BSTAAT, `Table16`).
void Table16NewRecord(store::DataSet &ds);
void Table16BeforeEdit(store::DataSet &ds);
void Table16BeforePost(store::DataSet &ds);
void Table16BeforeDelete(store::DataSet &ds);
// The balance field paid off by deduction slot 1 to 10: Bal9, Bal10, Bal1 .. Bal8.
QString balanceOfDeductionSlot(int slot);
// Goes to the first pay sheet and, when it has no employee number, deletes
// it whatever the user's access level (and without copying its clock-card
// number to an employee): the pay-sheet form clears such a sheet each time
// it is shown, also for a clerk at level 1. Returns whether it deleted one.
bool removeEmptyFirstPaySheet(store::DataSet &paySheets);

// Employees (AANSTEL, `Table12`).
void Table12NewRecord(store::DataSet &ds);
// An edit notes the date employed as it was; a post that changes it to
// another date gives that date to the employee's last service record
// (`Ontslag`), the one the ETI date refresh copies the date from. A date
// after that record's dismissal date, or before the dismissal date of the
// record before it, is refused with a message. An emptied date and an
// employee without service records leave the records alone.
void Table12AfterEdit(store::DataSet &ds);
void Table12BeforePost(store::DataSet &ds);
void Table12AfterPost(store::DataSet &ds);
void Table12BeforeDelete(store::DataSet &ds);

// Period calendar (PERIODES, `Table6`), company record (FIRMA, `Tablemagt`),
// day codes (BSure, `TableBSUre`).
void Table6NewRecord(store::DataSet &ds);
void Table6BeforePost(store::DataSet &ds);
void TablemagtBeforePost(store::DataSet &ds);
void TableBSUreNewRecord(store::DataSet &ds);

// Contract types (DKTipes, `Table30`) and their languages (DKTAAL, `Table54`).
void Table30AfterPost(store::DataSet &ds);
void Table54BeforeEdit(store::DataSet &ds);

// The per-employee history view (Trsaksie, `Table24`), over the periods
// `first` to `last` (see setHistoryViewPeriods).
void Table24FilterRecord(store::DataSet &ds, bool &accept, int first, int last);

}  // namespace kv::data
