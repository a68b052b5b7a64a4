#pragma once
// An employee's pay sheet and debt-ledger rows, and re-employment: the three
// pay-sheet commands of the employee form, and the small table helpers the
// other employee commands share.
//
// Entry points and the employee-form commands that call them (each works on
// the data module's current employee, `Table12`):
//   TFormIndiens::BitBtn9Click
//       ensurePaySheet(*Formdata, ShowPaySheetMessages)
//   TFormIndiens::Createanewpayfileforcurrentemployee1Click
//       ("&Create a new payfile for current employee", "&Create a payfile",
//        "&Create payfile")
//       createPayFileCommand(*Formdata)
//   TFormIndiens::Reappointcurrentemplyee1Click ("&Reappoint current employee", "&Reappoint")
//       reappointEmployee(*Formdata, ShowPaySheetMessages)
// The add wizard and the tax-certificate pay-sheet command use the data
// steps (ensurePaySheetAndLedger, appendPaySheet) without messages.
//
// Pay sheets are made from the employee record and the per-slot account
// table `PaySheetColumns`, which the employee form (or the pay-sheet form)
// fills when it becomes active; the indicator and clearing fields come from
// the chart of accounts by account number.

#include "data/EmployeeRows.h"
#include "platform/store/DataSetGuards.h"

#include <QSet>
#include <QString>

namespace kv::store {
class Table;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// ---- shared table helpers --------------------------------------------------

using store::OpenedTables;

// Employee numbers are 16-bit table keys; the program numbers from 1.
using data::kFirstEmployeeNumber;
using data::kLastEmployeeNumber;
inline bool isValidEmployeeNumber(int number)
{
    return data::isEmployeeNumber(number);
}

// Whether a row of the table holds `number` in `field`. Asks the table
// itself, so a filter or range of the cursor does not hide a row.
bool tableHoldsNumber(store::Table &table, const QString &field, int number);

// Every employee number on file (the table itself, whatever the cursor's filter).
QSet<int> takenEmployeeNumbers(store::Table &employees);

// Moves the cursor to the first row whose `field` is `number`: a key search
// when the cursor's order begins with the field, else a search from the top.
bool goToNumber(store::Table &table, const QString &field, int number);

// ---- pay sheets -------------------------------------------------------------

// The pay sheet's `Naam` holds 30 characters of the employee's surname and initials.
inline constexpr int kPaySheetNameLength = 30;
QString paySheetName(const QString &surnameAndInitials);

// Appends and posts a pay sheet for the current employee, without looking
// for an existing one (the table's key refuses a second one).
void appendPaySheet(data::TFormdata &module);

// Gives the current employee a debt-ledger row (`SKULD1`) on every account
// that has none for the employee, with a zero balance.
void addMissingLedgerRows(data::TFormdata &module);

enum class PaySheetOutcome { Created, AlreadyThere };

// The data steps of BitBtn9Click: a pay sheet for the current employee
// unless one exists, then the missing debt-ledger rows. No message.
PaySheetOutcome ensurePaySheetAndLedger(data::TFormdata &module);

// The message of BitBtn9Click for an outcome, in the interface's language.
void showPaySheetOutcome(PaySheetOutcome outcome);

// BitBtn9Click: ensurePaySheetAndLedger, then the outcome's message when
// `showMessages` is set.
PaySheetOutcome ensurePaySheet(data::TFormdata &module, bool showMessages);

// The direct command: a new pay sheet for the current employee. An employee
// who has one already is refused with the "already exists" message and
// nothing is written. Returns whether a pay sheet was made.
bool createPayFileCommand(data::TFormdata &module);

// Re-employment of the current employee after a Yes to its question: an
// inactive employee gets a new employment period from today and is made
// active again; then, for every employee, ensurePaySheet. One transaction;
// the pay-sheet message follows the commit. Returns false after No.
bool reappointEmployee(data::TFormdata &module, bool showMessages);

}  // namespace kv::employees
