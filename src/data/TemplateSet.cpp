/*
 * Creates the template tables in the program folder, fills them with default rows and copies them
 * into new payrolls. The ensure functions resolve a folder to its database, look for what is
 * missing and open a transaction only when there is something to write. The copy attaches the
 * program folder to the payroll's database as a second schema, so rows move with plain SQL inside
 * one transaction. The country is read from the company record, so that record has to be in place
 * before the accounts and source codes are fitted to it.
 */
#include "data/TemplateSet.h"

#include "data/TableLayouts.h"
#include "data/TemplateContent.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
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

// Throws for an undeclared table instead of returning null, so callers use the reference without a
// check.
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
        // Lists just the tables this call made, because ensureTemplateSet adds default rows to
        // those alone; a table another copy made in the meantime gets no second set from here.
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
        // Tables that existed before are skipped, so their rows are neither doubled nor brought
        // back after a deletion.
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
        // The search ignores letter case, so a marker stored as "VER2014.TXT" counts as
        // "Ver2014.txt" and gets no twin on a case-sensitive file system.
        if (!rtl::FindFileCaseInsensitive(folder, marker).isEmpty())
            continue;
        rtl::WriteTextFile(path, {QStringLiteral("Done")});
    }
}

// copyTemplateSet attaches the program folder under this name and copyTable reads from it, so both
// have to use the same constant.
const QString kTemplateSchema = QStringLiteral("prog");
const QString kSourceCodes = QStringLiteral("Kodes");

// Appends the rows to their tables in `schema`, each value stored as its
// field stores it.
void insertRows(store::Database &db, const QString &schema, const QList<TemplateRow> &rows)
{
    for (const TemplateRow &row : rows) {
        const TableLayout &layout = layoutOf(row.table);
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (auto it = row.values.begin(); it != row.values.end(); ++it) {
            const store::FieldDef *field = layout.findField(it.key());
            if (!field)
                throw KovaldiError(QStringLiteral("Table %1 has no field %2").arg(row.table, it.key()));
            // Columns, marks and values grow together, one entry per named field, so the nth "?"
            // belongs to the nth column. The column takes the layout's spelling of the name, not
            // the row's.
            columns << store::quoteIdent(field->name);
            marks << QStringLiteral("?");
            values << store::toStorage(*field, it.value());
        }
        db.exec(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                    .arg(store::quoteIdent(schema), store::quoteIdent(row.table), columns.join(QLatin1Char(',')),
                         marks.join(QLatin1Char(','))),
                values);
    }
}

// Reads the first company row by rowid. A NULL there becomes empty text, which taxCountryOf takes
// as South Africa.
TaxCountry countryOf(store::Database &db, const QString &schema)
{
    return taxCountryOf(db.scalar(QStringLiteral("SELECT BelastingTabelle FROM %1.\"FIRMA\" ORDER BY rowid LIMIT 1")
                                      .arg(store::quoteIdent(schema)))
                            .toString());
}

bool holdsRows(store::Database &db, const QString &schema, const QString &table)
{
    return db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2)")
                    .arg(store::quoteIdent(schema), store::quoteIdent(table)))
        .toBool();
}

// Deletes before inserting, so running it again leaves one list, not two. Callers hold a
// transaction around it, so the emptied list is not committed by itself.
void replaceSourceCodes(store::Database &db, const QString &schema, TaxCountry country)
{
    db.exec(QStringLiteral("DELETE FROM %1.%2").arg(store::quoteIdent(schema), store::quoteIdent(kSourceCodes)));
    insertRows(db, schema, sourceCodeRows(country));
}

// The statutory fields of the chart's accounts 1 to 12 and the list of
// source codes become those of the company record's country. Accounts the
// chart lacks stay missing.
TaxCountry fitToCountry(store::Database &db, const QString &schema)
{
    const TaxCountry country = countryOf(db, schema);
    const TableLayout &chart = layoutOf(QStringLiteral("REKENING"));
    for (int account = 1; account <= kLastStatutoryAccount; ++account) {
        const QVariantMap fields = statutoryAccountFields(country, account);
        QStringList assignments;
        QVariantList values;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // A field the country leaves empty is still assigned, as NULL. That clears the South
            // African value copied from the template, such as the name of account 12 where there
            // is no social-security contribution.
            assignments << store::quoteIdent(it.key()) + QStringLiteral(" = ?");
            values << store::toStorage(*chart.findField(it.key()), it.value());
        }
        // Bound last, because the "?" of the WHERE clause follows those of the SET list.
        values << account;
        db.exec(QStringLiteral("UPDATE %1.\"REKENING\" SET %2 WHERE \"No\" = ?")
                    .arg(store::quoteIdent(schema), assignments.join(QStringLiteral(", "))),
                values);
    }
    replaceSourceCodes(db, schema, country);
    return country;
}

// Fills the list of source codes when it is empty. Nothing is written, so
// no write lock taken, while the list holds a row (or the table is missing).
bool fillEmptySourceCodes(const QString &folder, const std::optional<TaxCountry> &country)
{
    Session::Location loc = Session::instance().resolve(folder);
    store::Database &db = *loc.db;
    // The table test comes first, since the row query needs an existing table.
    if (!db.tableExists(loc.schema, kSourceCodes) || holdsRows(db, loc.schema, kSourceCodes))
        return false;
    store::Transaction tx(db);
    if (holdsRows(db, loc.schema, kSourceCodes))
        return false;  // another copy filled it meanwhile
    // Tests whether a country was passed, not which one: SouthAfrica is the enum's zero value but
    // still counts as given. Without one, the company record decides.
    replaceSourceCodes(db, loc.schema, country ? *country : countryOf(db, loc.schema));
    tx.commit();
    return true;
}

// A payroll of a country without the skills levy starts with a levy
// percentage of 0 (the pay run's and the SDL setup's [SkillSPer] PER).
void writeSkillsSettings(const QString &payrollFolder, TaxCountry country)
{
    if (statutoryFigures(country).skillsLevy)
        return;
    ini::IniFile(QDir(payrollFolder).filePath(QStringLiteral("skills.ini")))
        .WriteString(QStringLiteral("SkillSPer"), QStringLiteral("PER"), QStringLiteral("0"));
}

void copyTable(store::Database &db, const QString &name)
{
    const TableLayout &layout = layoutOf(name);
    if (!db.tableExists(kTemplateSchema, name))
        throw DatabaseError(QStringLiteral("Template table %1 is missing from the program folder").arg(name));
    // A table already there is kept and the rows are added to it, which is why the payroll folder
    // has to be new and empty.
    if (!db.tableExists(QStringLiteral("main"), name))
        db.createTable(QStringLiteral("main"), layout);
    QStringList cols;
    // Naming the columns on both sides pairs them by name, so the two tables may hold them in a
    // different order.
    for (const store::FieldDef &f : layout.storedFields())
        cols << store::quoteIdent(f.name);
    const QString list = cols.join(QLatin1Char(','));
    db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                .arg(store::quoteIdent(name), list, store::quoteIdent(kTemplateSchema)));
}

// Replaces the whole row instead of updating it: a field that `company` does not name ends up NULL
// and keeps nothing from the template.
void replaceCompanyRecord(store::Database &db, const QVariantMap &company)
{
    db.exec(QStringLiteral("DELETE FROM main.\"FIRMA\""));
    insertRows(db, QStringLiteral("main"), {TemplateRow{QStringLiteral("FIRMA"), company}});
}

void copyMarkerFiles(const QString &programFolder, const QString &payrollFolder)
{
    for (const QString &marker : templateMarkerFiles()) {
        const QString from = rtl::FindFileCaseInsensitive(programFolder, marker);
        if (from.isEmpty())
            continue;
        const QString to = QDir(payrollFolder).filePath(QFileInfo(from).fileName());
        // QFile::copy refuses to overwrite, so an older marker has to go first.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw rtl::InOutError(QStringLiteral("Cannot copy %1 to %2").arg(from, to), to);
    }
}

}  // namespace

QStringList ensureTemplateSet(const QString &programFolder)
{
    QStringList created = createMissing(programFolder, templateTableNames() + programWideTableNames());
    // Passing the created tables alone means that a start with nothing missing inserts no default
    // rows.
    insertDefaultRows(programFolder, created);
    // The template keeps the South African list, whatever country the
    // wizard last left in its company record.
    fillEmptySourceCodes(programFolder, TaxCountry::SouthAfrica);
    writeMarkers(programFolder);
    return created;
}

QStringList ensurePayrollTables(const QString &payrollFolder)
{
    return createMissing(payrollFolder, templateTableNames());
}

bool ensureSourceCodes(const QString &payrollFolder)
{
    return fillEmptySourceCodes(payrollFolder, std::nullopt);
}

void copyTemplateSet(const QString &programFolder, const QString &payrollFolder, const TableCopyProgress &progress,
                     const QVariantMap &company)
{
    Session::instance().attach(payrollFolder, programFolder, kTemplateSchema);
    TaxCountry country = TaxCountry::SouthAfrica;
    {
        std::shared_ptr<store::Database> db = Session::instance().database(payrollFolder);
        store::Transaction tx(*db);
        for (const QString &name : templateTableNames()) {
            // Runs inside the open transaction, so an exception from the callback ends the copy
            // before the commit.
            if (progress)
                progress(name);
            copyTable(*db, name);
        }
        if (!company.isEmpty())
            replaceCompanyRecord(*db, company);
        // Has to follow the replacement of the company record; before it, the template's country
        // would be applied to the new payroll.
        country = fitToCountry(*db, QStringLiteral("main"));
        tx.commit();
    }
    // Files cannot be rolled back with the transaction, so they are written only once the commit
    // has succeeded.
    writeSkillsSettings(payrollFolder, country);
    copyMarkerFiles(programFolder, payrollFolder);
}

}  // namespace kv::data
