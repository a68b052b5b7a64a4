#pragma once
// The tax codes of the pay sheet's slots and the ETI date refresh.
//
// Each earning and deduction slot of a pay sheet carries a tax-certificate
// source code (`Kode01` .. `Kode20`). In the codes view the code button of
// a slot (`SpeedButton1` .. `SpeedButton34`) makes that slot the one the
// code list fills (the pay-sheet form's `CurrentCodeSlot`); a double click
// in the list of `Kodes` writes the chosen code, domestic (`Kode`) or
// foreign (`BuiteKode`), into it.
//
// The ETI date refresh runs each time the pay-sheet form is shown: every
// employee's engagement date is taken from the last row of the employee's
// appointment and dismissal history, and the employee's ETI mark is stored
// as the certificate and the reconciliation file read it ("Y" or "N"; the
// "X" the employee form once offered for an ETI employee is his "Y").
// A date typed on the employee reaches that row when it is posted (the
// employee table's rules, data/TableRules.h), so the refresh finds it there;
// a row without a date, or no row, leaves the employee's date as it is.

#include <QString>

class QWidget;

namespace kv::store {
class DataSet;
class Table;
}

namespace kv::paysheet {

// The pay-sheet field of a code slot: "Kode01" .. "Kode20"; "" for any other.
QString codeFieldOfSlot(int slot);

// The code slot of a code button by its name ("SpeedButton29" -> 15); 0 for
// a name that is no code button. The buttons' click handlers
// (`SpeedButton1Click` ..) set `CurrentCodeSlot` to it.
int codeSlotOfButton(const QString &buttonName);

// `TFormbstaat.DBGrid1DblClick`, without bringing the pay-sheet panel back
// (the form's `TerugButtonClick` does that): puts the pay sheet into edit
// unless it is already being edited, writes the current code row's
// `BuiteKode` (when `foreign`, the "Buitelandse kodes" choice) or `Kode`
// into the field of `slot` (nothing for a slot outside 1..20) and posts the
// pay sheet, pending edits with it. Without a pay sheet or a code row
// nothing happens.
void writeChosenCode(store::DataSet &paySheets, int slot, store::DataSet &codes, bool foreign);

// One half of `TFormbstaat.BPButtonClick` (earnings, then deductions):
// shows the description panel and the column group `shown`, hides `hidden`,
// and widens the description panel up to the left side of `shown`.
void showSlotColumns(QWidget &descriptions, QWidget &shown, QWidget &hidden);

// `TFormbstaat.Button1Click`, run by the form's show handler: walks the pay
// sheets from the first; for each one with an employee record, copies the
// `Indiensdatum` of the employee's last `Ontslag` row (when it has one) into
// `Datum indiens`, stores an `ETI` of "X" (or "x", "y") as "Y" and "n" as
// "N" (a "Y" or "N" is kept) and posts the employee, all in one
// transaction; an employee that holds both already is not stored again, and
// when one query finds that none would change the walk is left out. The
// walk runs with the controls of both tables off: the employee is found by
// its number and the history rows are read once. The employees (`Table12`)
// follow the pay sheets again afterwards, as they do while the pay-sheet
// form is open. Leaves the pay sheets at their end.
void refreshEtiDates(store::Table &paySheets, store::Table &employees, const store::Table &history);

}  // namespace kv::paysheet
