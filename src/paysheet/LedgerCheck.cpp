/*
 * Tests whether the ledger table SKULD2 can be written and rebuilds it if not. checkLedgerTable
 * closes the module's three tables, probes the ledger with a trial row, calls for a rebuild when
 * that fails, and opens the tables again. The rebuild copies the old table to SKULD3, recreates
 * SKULD2 from its layout and appends the saved rows, all in one transaction.
 */
#include "paysheet/LedgerCheck.h"

#include "data/TableLayouts.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/BatchMove.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <exception>

namespace kv::paysheet {

using store::Database;
using store::Table;
using store::TableLayout;

namespace {

const QString kLedger = QStringLiteral("SKULD2");
const QString kSavedLedger = QStringLiteral("SKULD3");

const TableLayout &ledgerLayout()
{
    const TableLayout *layout = data::findTableLayout(kLedger);
    // The lookup gives null for an unknown name; throwing here lets callers use the reference
    // unchecked.
    if (!layout)
        throw KovaldiError(QStringLiteral("No layout for table %1").arg(kLedger));
    return *layout;
}

void pointTable(Table &table, const QString &folder, const QString &name, const TableLayout &layout)
{
    table.SetDatabaseName(folder);
    table.SetTableName(name);
    table.SetLayout(layout);
}

// Keeps the damaged table whole as SKULD3, replacing an earlier copy.
// Returns false when there is no SKULD2 to keep.
bool saveDamagedLedger(Database &db, const QString &schema)
{
    // Tested before the drop below, so an earlier SKULD3 survives when there is nothing to replace
    // it with.
    if (!db.tableExists(schema, kLedger))
        return false;
    db.dropTable(schema, kSavedLedger);
    // CREATE TABLE AS takes over columns and rows but no keys or indexes, so rows that break the
    // ledger's key can still be saved. The names are quoted into the text because identifiers
    // cannot be bound as parameters.
    db.exec(QStringLiteral("CREATE TABLE %1.%2 AS SELECT * FROM %1.%3")
                .arg(store::quoteIdent(schema), store::quoteIdent(kSavedLedger), store::quoteIdent(kLedger)));
    return true;
}

// The ledger's fields that the saved table holds, in the ledger's order;
// a damaged table may lack some of them.
TableLayout savedFieldsLayout(Database &db, const QString &schema)
{
    // Names are matched without regard to case, but the ledger's spelling is kept. Saved columns
    // unknown to the ledger are left out of the copy.
    const QStringList columns = db.columnNames(schema, kSavedLedger);
    QStringList present;
    for (const store::FieldDef &f : ledgerLayout().storedFields())
        if (columns.contains(f.name, Qt::CaseInsensitive))
            present << f.name;
    return ledgerLayout().subset(present);
}

// Adds every saved row, by field name, to the fresh ledger table.
int copySavedRows(const QString &folder, Database &db, const QString &schema)
{
    Table saved(QStringLiteral("SavedLedger"));
    pointTable(saved, folder, kSavedLedger, savedFieldsLayout(db, schema));
    Table fresh(QStringLiteral("FreshLedger"));
    pointTable(fresh, folder, kLedger, ledgerLayout());
    // Matching by name matters because the saved layout may be shorter: if it lacks the second of
    // three fields, matching by position would shift the third into its place.
    return store::BatchMove(saved, fresh, store::BatchMode::Append, store::BatchMapping::ByName);
}

void closeLedgerTables(data::TFormdata &module)
{
    module.Table1->Close();
    module.Table18->Close();
    module.Table19->Close();
}

void openLedgerTables(data::TFormdata &module)
{
    module.Table1->Open();
    module.Table18->Open();
    module.Table19->Open();
}

}  // namespace

bool ledgerTableWritable(const QString &folder)
{
    // An empty row is posted and deleted again, so a successful probe leaves no row behind. Any
    // standard exception counts as not writable, whatever its cause.
    try {
        Table probe(QStringLiteral("LedgerProbe"));
        pointTable(probe, folder, kLedger, ledgerLayout());
        probe.Open();
        store::Transaction tx(probe.database());
        probe.Append();
        probe.Post();
        probe.Delete();
        tx.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

int rebuildLedgerTable(const QString &folder)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    Database &db = *location.db;
    store::Transaction tx(db);
    // The copy must come before the drop, as SKULD3 is then the only source of the rows. Without a
    // SKULD2 the new ledger starts empty and the result is 0.
    const bool saved = saveDamagedLedger(db, location.schema);
    db.dropTable(location.schema, kLedger);
    db.createTable(location.schema, ledgerLayout());
    const int copied = saved ? copySavedRows(folder, db, location.schema) : 0;
    tx.commit();
    return copied;
}

void checkLedgerTable(data::TFormdata &module)
{
    // The tables are closed first because the rebuild may drop and recreate the ledger under them.
    closeLedgerTables(module);
    const QString folder = module.Table19->DatabaseName();
    if (!ledgerTableWritable(folder)) {
        ui::ShowMessage(QStringLiteral("Foute op SKULD2.DB lêer gevind. Kovaldi gaan die fout outomaties probeer herstel"));
        {
            ui::WaitCursor wait;
            // The inner block ends the wait cursor before the next message opens. If the rebuild
            // throws, the success message is not shown.
            rebuildLedgerTable(folder);
        }
        ui::ShowMessage(QStringLiteral("Die fout is suksesvol herstel"));
    }
    openLedgerTables(module);
}

}  // namespace kv::paysheet
