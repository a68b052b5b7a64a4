#pragma once
// The debt-ledger table check and rebuild.
//
// The ledger's lines live in the payroll's table SKULD2. When that table is
// damaged, the first write to it fails. The check proves it writable with a
// throw-away row and, when that fails, rebuilds it: the damaged table is
// kept whole as SKULD3 (replacing the copy of an earlier rebuild), and a
// fresh, empty SKULD2 is made from the table's layout and filled with the
// saved rows. The rebuild runs in one transaction: the new table replaces
// the old one only once every row is copied, so a failure leaves SKULD2 and
// SKULD3 as they were, and no row is ever copied onto rows that are still
// there.

#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::paysheet {

// `TFormbstaat.Button6Click`: run by the button "Herbou skuld2.db", by the
// form's show handler on every showing, and by the posting command
// (`Possluitperiodeaf1Click`) before it posts. Closes the data module's
// accounts, balances and ledger tables (`Table1`, `Table18`, `Table19`),
// checks the ledger table in `Table19`'s folder and rebuilds it when the
// test write fails, with the messages "Foute op SKULD2.DB lêer gevind. ..."
// before and "Die fout is suksesvol herstel" after, and opens the three
// tables again. An error of the rebuild itself reaches the caller, with the
// ledger as it was and the three tables closed.
void checkLedgerTable(data::TFormdata &module);

// Whether SKULD2 in the folder can be opened and take a new row, posted
// and deleted again. The test row is written in a transaction of its own
// that is rolled back when any step fails, so it never stays behind.
bool ledgerTableWritable(const QString &folder);

// The rebuild of SKULD2 in the folder, in one transaction; throws on error.
// A folder without SKULD2 gets an empty one and keeps its SKULD3.
// Returns the number of rows copied.
int rebuildLedgerTable(const QString &folder);

}  // namespace kv::paysheet
