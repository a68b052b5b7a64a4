/*
 * Brings the tables of payroll folders up to the declared layouts, one version tag after another.
 * runUpgradePass lists the folders without the tag's marker, settles the current folder's own
 * company table through a key in reset.ini, and hands each listed folder to runUpgradeStep. That
 * step adds columns, copies template tables through an attached schema and writes the markers
 * last. Each table commits by itself, so a step that throws keeps the tables already done and is
 * run again in full by the next pass.
 */
#include "data/upgrade/DataUpgrade.h"

#include "data/PayrollFolders.h"
#include "data/TableLayouts.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::data {

namespace {

using store::Database;
using store::FieldDef;
using store::quoteIdent;
using store::TableLayout;

// A write transaction that takes the write lock at its start, so that what
// it reads of the schema stays true until it commits. Rolls back unless
// committed.
store::Transaction writeTransaction(Database &db)
{
    // SQLite cannot begin a transaction inside another, and an outer one might already have read
    // an older schema. Callers therefore cannot group several conversions into one transaction.
    if (db.inTransaction())
        throw KovaldiError(QStringLiteral("A table conversion cannot run inside another transaction"));
    return store::Transaction(db, store::TransactionKind::Immediate);
}

// Letter case is ignored because the tags spell components unevenly ("Table_nuut",
// "table_firma_nuut"). The result refers into allLayouts() and is not a copy.
const TableLayout &componentLayout(const QString &component)
{
    for (const ComponentLayout &c : allLayouts().components) {
        if (c.component.compare(component, Qt::CaseInsensitive) == 0)
            return c.layout;
    }
    throw KovaldiError(QStringLiteral("No layout is declared for %1").arg(component));
}

const TableLayout &tableLayout(const QString &table)
{
    const TableLayout *layout = findTableLayout(table);
    if (!layout)
        throw KovaldiError(QStringLiteral("No layout is declared for table %1").arg(table));
    return *layout;
}

// The template folder's tables reached from the payroll's connection under
// an alias of their own for as long as the object lives (read only).
class TemplateAttachment {
public:
    TemplateAttachment(Database &db, const QString &templateFolder) : m_db(db)
    {
        // A template folder that the connection already reaches is used under its existing schema
        // name; m_attached then stays false and the destructor leaves that attachment alone.
        m_schema = db.schemaFor(templateFolder);
        if (!m_schema.isEmpty())
            return;
        m_schema = QStringLiteral("kv_template");
        db.attachFolder(templateFolder, m_schema);
        m_attached = true;
    }
    ~TemplateAttachment()
    {
        if (!m_attached)
            return;
        // An exception leaving a destructor would end the program, so a failed detach is
        // swallowed.
        try {
            m_db.detach(m_schema);
        } catch (...) {
        }
    }
    TemplateAttachment(const TemplateAttachment &) = delete;
    TemplateAttachment &operator=(const TemplateAttachment &) = delete;
    const QString &schema() const { return m_schema; }

private:
    Database &m_db;
    QString m_schema;
    bool m_attached = false;
};

// Copies the template's table into the payroll, replacing what it held.
void copyFromTemplate(Database &db, const QString &schema, const QString &templateSchema, const QString &table)
{
    // Tested before the transaction, so a template set without the table raises while the
    // payroll's table is still untouched.
    if (!db.tableExists(templateSchema, table))
        throw DatabaseError(QStringLiteral("The template set holds no table %1").arg(table));
    const TableLayout &layout = tableLayout(table);
    const QStringList templateColumns = db.columnNames(templateSchema, table);
    QStringList columns;
    // Takes the columns that layout and template share, in layout order. With layout A, B, C and
    // template B, A the list is A, B on both sides of the insert; the new table still has C, which
    // the insert does not fill.
    for (const FieldDef &f : layout.storedFields()) {
        if (templateColumns.contains(f.name, Qt::CaseInsensitive))
            columns << quoteIdent(f.name);
    }
    // Drop, create and insert share one transaction: if the insert fails, the payroll gets its
    // earlier table back.
    store::Transaction transaction = writeTransaction(db);
    db.dropTable(schema, table);
    db.createTable(schema, layout.renamed(table));
    if (!columns.isEmpty()) {
        const QString list = columns.join(QStringLiteral(", "));
        db.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4.%2")
                    .arg(quoteIdent(schema), quoteIdent(table), list, quoteIdent(templateSchema)));
    }
    transaction.commit();
}

// Compares by name only and never alters a column that exists. If the table has "name" and CODE
// and the layout NAME, CODE, RATE, just RATE is added. New columns go to the end of the table, so
// their position can differ from the layout's, and existing rows read null in them.
QStringList addColumns(Database &db, const QString &schema, const QString &table, const TableLayout &layout)
{
    store::Transaction transaction = writeTransaction(db);
    if (!db.tableExists(schema, table))
        throw DatabaseError(QStringLiteral("The table %1 is missing from %2").arg(table, db.folder()));
    const QStringList present = db.columnNames(schema, table);
    QStringList added;
    for (const FieldDef &f : layout.storedFields()) {
        if (present.contains(f.name, Qt::CaseInsensitive))
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                    .arg(quoteIdent(schema), quoteIdent(table), quoteIdent(f.name), store::sqlColumnType(f.type)));
        added << f.name;
    }
    transaction.commit();
    return added;
}

void copyMarker(const QString &templateFolder, const QString &payrollFolder, const QString &marker)
{
    const QString target = QDir(payrollFolder).filePath(marker);
    const QString source = rtl::FindFileCaseInsensitive(templateFolder, marker);
    // Only the marker's presence counts: one the template set lacks is
    // written afresh.
    const QString temporary = target + QStringLiteral(".tmp");
    // QFile::copy refuses to overwrite, so a temporary file left by an interrupted run has to go
    // first.
    QFile::remove(temporary);
    if (source.isEmpty())
        rtl::WriteTextFile(temporary, {QStringLiteral("Done")});
    else if (!QFile::copy(source, temporary))
        throw rtl::InOutError(QStringLiteral("Cannot copy the marker %1 into %2").arg(marker, payrollFolder), target);
    // QFile::rename does not replace an existing file either. The marker is completed under the
    // temporary name, so a half-written one never stands under the name that the pass tests; if
    // the rename fails the marker is absent and the step is run again.
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        throw rtl::InOutError(QStringLiteral("Cannot write the marker %1").arg(target), target);
}

// Kept in upper case, because the folder's name is upper-cased before the lookup.
const QStringList kSystemFolders{"OPG",      "DATAFILES", "DLL",       "COSTINGMODULE", "KVONLINEREG",
                                 "SENDMAIL", "WEKEKLOK",  "HELPFILES", "EXCELEXPORT"};

}  // namespace

const QList<UpgradeTag> &upgradeTags()
{
    using Conversion = QPair<QString, QString>;
    const QStringList eti{"ETIReport", "ETIReport1", "ETIMaand", "ETI_split"};
    // Each entry gives the tag, conversions, replaced tables, added tables, markers and
    // own-company component. The tag is also the reset.ini key and part of the marker's name, so
    // changing one makes its step run again everywhere. The markers must include
    // upgradeMarker(tag), or the folder would be upgraded in every pass; where there are two, the
    // tested one stands last.
    static const QList<UpgradeTag> tags{
        {"2014",
         {Conversion("table_firma_nuut", "FIRMA"), Conversion("Table_nuut", "AANSTEL"),
          Conversion("table_bstaat_nuut", "BSTAAT"), Conversion("table_bstaat1_nuut", "BSTAAT1"),
          Conversion("table_period_nuut", "PERIODES"), Conversion("Table_rekening_nuut", "REKENING")},
         {},
         {},
         {"Ver2014.txt"},
         "table_firma_nuut"},
        {"2014n", {Conversion(QString(), "REKON")}, {"ETIReport"}, {}, {"Ver2014n.txt"}, {}},
        {"2015h", {}, eti, {}, {"Ver2015h.txt"}, {}},
        {"2015ii", {}, eti, {}, {"Ver2015i.txt", "Ver2015ii.txt"}, {}},
        {"2015r", {Conversion(QString(), "REKON")}, {"ETIReport1"}, {}, {"Ver2015r.txt"}, {}},
        {"2015u", {Conversion("Table_bstaat_nuwer", "BSTAAT")}, {}, {}, {"Ver2015u.txt"}, {}},
        {"2016g", {Conversion("Table_Aanstel3", "AANSTEL")}, {"Kodes"}, {}, {"Ver2016g.txt"}, {}},
        {"2016i", {}, {"Kodes"}, {}, {"Ver2016i.txt"}, {}},
        {"2019", {}, {}, {"UI19_Schedule"}, {"Ver2019.txt"}, {}},
        {"2019d", {Conversion("TableFirma3", "FIRMA")}, {}, {}, {"Ver2019d.txt"}, "TableFirma3"},
        {"2021d", {}, {}, {"NamKodes"}, {"Ver2021d.txt"}, {}},
        {"2025", {}, {}, {"Activities", "CostingAccounts", "PWDetail", "PWMain"}, {"Ver2025.txt"}, {}},
        {"2025c", {}, {}, {"NamKodes"}, {"Ver2025c.txt"}, {}},
        {"2025d", {}, {}, {"NamKodes"}, {"Ver2025d.txt"}, {}},
        // The record of the mobile app's files taken, which the clock form's
        // download keeps beside the punches it stores.
        {"2026AppTakes", {}, {}, {"AppTakes"}, {"Ver2026AppTakes.txt"}, {}},
    };
    return tags;
}

QString upgradeMarker(const QString &tag)
{
    return QStringLiteral("Ver%1.txt").arg(tag);
}

// Expects a path without a trailing slash, since the name tested is what follows the last one. The
// dot rule also keeps out the hidden ".yearend-*" folders of a year end.
bool isUpgradablePayrollFolder(const QString &folder)
{
    const QString name = QFileInfo(folder).fileName();
    if (name.startsWith(QLatin1Char('.')) || kSystemFolders.contains(name.toUpper()))
        return false;
    return isPayrollFolder(folder);
}

QStringList foldersLackingMarker(const QString &currentFolder, const QString &tag)
{
    const QDir dir(currentFolder);
    QStringList out;
    // QDir::Hidden brings in folders that carry a hidden attribute; names beginning with a dot are
    // dropped again by the test below.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString folder = dir.filePath(name);
        if (isUpgradablePayrollFolder(folder) && rtl::FindFileCaseInsensitive(folder, upgradeMarker(tag)).isEmpty())
            out << folder;
    }
    return out;
}

QStringList addMissingColumns(const QString &folder, const QString &table, const TableLayout &layout)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    return addColumns(*location.db, location.schema, table, layout);
}

void runUpgradeStep(const UpgradeTag &tag, const QString &templateFolder, const QString &payrollFolder)
{
    const store::Session::Location location = store::Session::instance().resolve(payrollFolder);
    Database &db = *location.db;
    for (const auto &[component, table] : tag.conversions)
        addColumns(db, location.schema, table, component.isEmpty() ? tableLayout(table) : componentLayout(component));
    // The template set is attached only for tags that copy or add tables, and let go again before
    // the markers are written.
    if (!tag.replacedTables.isEmpty() || !tag.addedTables.isEmpty()) {
        const TemplateAttachment templates(db, templateFolder);
        for (const QString &table : tag.replacedTables)
            copyFromTemplate(db, location.schema, templates.schema(), table);
        for (const QString &table : tag.addedTables) {
            // NamKodes is listed under 2021d, 2025c and 2025d: the first of them to find it
            // missing copies it, and the later ones keep its rows and add only missing columns.
            if (db.tableExists(location.schema, table))
                addColumns(db, location.schema, table, tableLayout(table));
            else
                copyFromTemplate(db, location.schema, templates.schema(), table);
        }
    }
    // Reached only when every table above has been committed; an exception before this leaves the
    // folder without this tag's marker.
    for (const QString &marker : tag.markers)
        copyMarker(templateFolder, payrollFolder, marker);
}

QStringList runUpgradePass(const QString &currentFolder, const UpgradeProgress &progress)
{
    QStringList steps;
    const QString resetIni = QDir(currentFolder).filePath(QStringLiteral("reset.ini"));
    for (const UpgradeTag &tag : upgradeTags()) {
        const QStringList folders = foldersLackingMarker(currentFolder, tag.tag);
        ini::IniFile reset(resetIni);
        // A missing file or key reads as 0, meaning not yet done. The conversion comes before the
        // write of 1, so one that throws is tried again by the next pass. This happens even when
        // no folder needs the tag.
        if (reset.ReadInteger(QStringLiteral("UPGRADE"), tag.tag, 0) == 0) {
            if (!tag.ownCompanyConversion.isEmpty())
                addMissingColumns(currentFolder, QStringLiteral("FIRMA"), componentLayout(tag.ownCompanyConversion));
            reset.WriteInteger(QStringLiteral("UPGRADE"), tag.tag, 1);
        }
        if (folders.isEmpty())
            continue;
        if (progress.tagStarted)
            progress.tagStarted(tag.tag, folders);
        for (int i = 0; i < folders.size(); ++i) {
            if (progress.folderStarted)
                progress.folderStarted(folders[i], i + 1);
            // An exception here ends the whole pass: later folders and tags are not run,
            // tagFinished is not called and the steps gathered so far are not returned.
            runUpgradeStep(tag, currentFolder, folders[i]);
            // No payroll is open during the pass: its database is let go
            // until the clerk opens it.
            store::Session::instance().close(folders[i]);
            steps << QFileInfo(folders[i]).fileName() + QLatin1Char(' ') + tag.tag;
        }
        if (progress.tagFinished)
            progress.tagFinished();
    }
    return steps;
}

void keepFirstCompanyRow(const QString &currentFolder)
{
    const store::Session::Location location = store::Session::instance().resolve(currentFolder);
    if (!location.db->tableExists(location.schema, QStringLiteral("FIRMA")))
        return;
    // Of rowids 3, 5 and 9, only 3 stays. An empty table makes min(rowid) null and nothing is
    // deleted; a missing table is passed over without an error.
    location.db->exec(QStringLiteral("DELETE FROM %1.\"FIRMA\" WHERE rowid <> (SELECT min(rowid) FROM %1.\"FIRMA\")")
                          .arg(quoteIdent(location.schema)));
}

}  // namespace kv::data
