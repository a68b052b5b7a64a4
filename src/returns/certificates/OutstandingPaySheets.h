#pragma once
// The pay sheets of the certificate run: every employee whose employment
// reaches into the tax period gets a fresh pay sheet, so that former
// employees get certificates too. The pay sheets of every employee on file
// are removed (the data module's guarded delete) and one without amounts is
// made for each employee whose last employment period has no dismissal date
// or one after the first day of the tax period (an employee without any
// period counts as employed). Pay sheets whose number has no employee stay.
//
// The slots' reset rules, descriptions and codes are read from the chart of
// accounts first, so that no row lacks them however the program was used
// before. All of it is one transaction: a refused delete leaves the pay
// sheets as they were. Refused, changing nothing, while the pay-sheet form
// is open (it cancels every new pay sheet), and in any payroll but the copy
// "Duplicate Payroll" makes for a return: in the payroll the clerk works in
// it would wipe the amounts of the period at hand.

#include <QDate>

#include <functional>

namespace kv::returns {

struct PaySheetRebuild {
    int removed = 0;
    int created = 0;
};

// Why the rebuild may not run in the open payroll: empty in the copy made
// for a return.
QString outstandingRebuildRefused();

// The employees of the employee table (unlinked from the pay sheet for the
// purpose and linked again afterwards, as it was found). `step` is called
// once per employee in each of the two walks.
PaySheetRebuild rebuildOutstandingPaySheets(const QDate &firstDay, const std::function<void()> &step);

// The number of employee records the two walks step through.
int outstandingPaySheetSteps();

}  // namespace kv::returns
