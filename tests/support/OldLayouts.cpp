/*
 * Takes a current payroll database back to its older form by removing things only. Seven tables
 * lose the columns that their old component layout does not know, then the tables the upgrade adds
 * are dropped and the marker files deleted. Columns that only the old layout has are not added.
 */
#include "support/OldLayouts.h"

#include "data/TableLayouts.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>

namespace kv::test {

namespace {

const store::TableLayout &component(const char *name)
{
    for (const data::ComponentLayout &c : data::allLayouts().components) {
        if (c.component == QLatin1String(name))
            return c.layout;
    }
    // A misspelt or renamed component stops the setup here; the comparison is case-sensitive.
    throw KovaldiError(QStringLiteral("No component layout %1").arg(QLatin1String(name)));
}

}  // namespace

QStringList tablesBroughtInByUpgrade()
{
    return {"ETIReport",  "ETIReport1",      "ETIMaand", "ETI_split", "UI19_Schedule", "NamKodes",
            "Activities", "CostingAccounts", "PWDetail", "PWMain",    "AppTakes"};
}

void makeOldLayouts(const QString &payrollFolder)
{
    const store::Session::Location location = store::Session::instance().resolve(payrollFolder);
    store::Database &db = *location.db;
    // Quoted for the SQL built below; columnNames and dropTable take the plain schema name.
    const QString schema = store::quoteIdent(location.schema);
    const std::pair<const char *, const char *> oldest[] = {
        {"table_firma_oud", "FIRMA"},   {"Table_oud", "AANSTEL"},         {"Table_bstaat_oud", "BSTAAT"},
        {"table_bstaat1_oud", "BSTAAT1"}, {"table_period_oud", "PERIODES"}, {"Table_rekening_oud", "REKENING"},
        {"TableR_oud", "REKON"},
    };
    for (const auto &[name, table] : oldest) {
        const store::TableLayout &old = component(name);
        for (const QString &column : db.columnNames(location.schema, QString::fromLatin1(table))) {
            // A negative index means the old layout lacks this column. If it knows A and B and the
            // table has A, B and C, only C is dropped.
            if (old.indexOf(column) < 0)
                db.exec(QStringLiteral("ALTER TABLE %1.%2 DROP COLUMN %3")
                            .arg(schema, QString::fromLatin1(table), store::quoteIdent(column)));
        }
    }
    for (const QString &table : tablesBroughtInByUpgrade())
        db.dropTable(location.schema, table);
    const QDir folder(payrollFolder);
    for (const QString &marker : folder.entryList({QStringLiteral("Ver*.txt")}, QDir::Files))
        QFile::remove(folder.filePath(marker));
}

}  // namespace kv::test
