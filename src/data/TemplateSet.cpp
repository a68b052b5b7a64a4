#include "data/TemplateSet.h"

#include "data/TableLayouts.h"
#include "data/TemplateContent.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::data {

using store::Session;
using store::Table;
using store::TableLayout;

QStringList programWideTableNames()
{
    return {QStringLiteral("EMP_Detail"), QStringLiteral("Recon_Detail"), QStringLiteral("Data")};
}

namespace {

const TableLayout &layoutOf(const QString &table)
{
    const TableLayout *l = findTableLayout(table);
    if (!l)
        throw KovaldiError(QStringLiteral("No layout is declared for table %1").arg(table));
    return *l;
}

// Creates the tables that are missing; returns those created. When none is
// missing nothing is written, so that a start or an open beside another
// copy's long run takes no write lock.
QStringList createMissing(const QString &folder, const QStringList &names)
{
    Session::Location loc = Session::instance().resolve(folder);
    QStringList missing;
    for (const QString &name : names)
        if (!loc.db->tableExists(loc.schema, name))
            missing << name;
    if (missing.isEmpty())
        return missing;
    store::Transaction tx(*loc.db);
    QStringList created;
    for (const QString &name : std::as_const(missing)) {
        if (loc.db->tableExists(loc.schema, name))
            continue;  // another copy created it meanwhile
        loc.db->createTable(loc.schema, layoutOf(name));
        created << name;
    }
    tx.commit();
    return created;
}

void insertDefaultRows(const QString &folder, const QStringList &tables)
{
    if (tables.isEmpty())
        return;
    Session::Location loc = Session::instance().resolve(folder);
    store::Transaction tx(*loc.db);
    for (const TemplateRow &row : templateDefaultRows()) {
        if (!tables.contains(row.table, Qt::CaseInsensitive))
            continue;
        Table t(row.table);
        t.SetDatabaseName(folder);
        t.SetTableName(row.table);
        t.SetLayout(layoutOf(row.table));
        t.Open();
        t.Append();
        for (auto it = row.values.begin(); it != row.values.end(); ++it)
            t.FieldByName(it.key()).SetValue(it.value());
        t.Post();
        t.Close();
    }
    tx.commit();
}

void writeMarkers(const QString &folder)
{
    for (const QString &marker : templateMarkerFiles()) {
        const QString path = QDir(folder).filePath(marker);
        if (!rtl::FindFileCaseInsensitive(folder, marker).isEmpty())
            continue;
        rtl::WriteTextFile(path, {QStringLiteral("Done")});
    }
}

const QString kTemplateSchema = QStringLiteral("prog");

void copyTable(store::Database &db, const QString &name)
{
    const TableLayout &layout = layoutOf(name);
    if (!db.tableExists(kTemplateSchema, name))
        throw DatabaseError(QStringLiteral("Template table %1 is missing from the program folder").arg(name));
    if (!db.tableExists(QStringLiteral("main"), name))
        db.createTable(QStringLiteral("main"), layout);
    QStringList cols;
    for (const store::FieldDef &f : layout.storedFields())
        cols << store::quoteIdent(f.name);
    const QString list = cols.join(QLatin1Char(','));
    db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                .arg(store::quoteIdent(name), list, store::quoteIdent(kTemplateSchema)));
}

void copyMarkerFiles(const QString &programFolder, const QString &payrollFolder)
{
    for (const QString &marker : templateMarkerFiles()) {
        const QString from = rtl::FindFileCaseInsensitive(programFolder, marker);
        if (from.isEmpty())
            continue;
        const QString to = QDir(payrollFolder).filePath(QFileInfo(from).fileName());
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw rtl::InOutError(QStringLiteral("Cannot copy %1 to %2").arg(from, to), to);
    }
}

}  // namespace

QStringList ensureTemplateSet(const QString &programFolder)
{
    QStringList created = createMissing(programFolder, templateTableNames() + programWideTableNames());
    insertDefaultRows(programFolder, created);
    writeMarkers(programFolder);
    return created;
}

QStringList ensurePayrollTables(const QString &payrollFolder)
{
    return createMissing(payrollFolder, templateTableNames());
}

void copyTemplateSet(const QString &programFolder, const QString &payrollFolder, const TableCopyProgress &progress)
{
    Session::instance().attach(payrollFolder, programFolder, kTemplateSchema);
    {
        std::shared_ptr<store::Database> db = Session::instance().database(payrollFolder);
        store::Transaction tx(*db);
        for (const QString &name : templateTableNames()) {
            if (progress)
                progress(name);
            copyTable(*db, name);
        }
        tx.commit();
    }
    copyMarkerFiles(programFolder, payrollFolder);
}

}  // namespace kv::data
