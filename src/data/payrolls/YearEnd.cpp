#include "data/payrolls/YearEnd.h"

#include "data/TemplateContent.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace kv::data {

namespace {

const QString kBuildPrefix = QStringLiteral(".yearend-");
const QString kOld = QStringLiteral("oldyear");
const QString kTemplate = QStringLiteral("template");
const QString kSpecialCharacters = QStringLiteral("., /\\-\";:");
constexpr int kLongestName = 8;

// One row of the list of what the new year takes.
struct Item {
    enum Kind { Table, File, EtiCounter } kind;
    QString name;
    bool fromTemplate = false;
    bool conditional = false;  // skipped unless it exists in the old payroll
    QString condition{};       // another table whose presence decides; empty: the item itself
};

Item table(const char *name) { return {Item::Table, QString::fromLatin1(name)}; }
Item templateTable(const char *name) { return {Item::Table, QString::fromLatin1(name), true}; }
Item tableIfThere(const char *name, const char *condition = "")
{
    return {Item::Table, QString::fromLatin1(name), false, true, QString::fromLatin1(condition)};
}
Item fileIfThere(const QString &name) { return {Item::File, name, false, true}; }

// The list in the order the copies are made.
std::vector<Item> carriedItems()
{
    std::vector<Item> items{tableIfThere("ETI_split"), tableIfThere("ETImaand", "ETIReport"),
                            tableIfThere("ETIReport1", "ETIReport"), tableIfThere("ETIReport", "ETIReport")};
    for (const char *name : {"Klokdetail", "Register", "Name", "NDetail", "Dae", "skofte", "Opsies"})
        items.push_back(tableIfThere(name));
    for (const QString &marker : templateMarkerFiles())
        items.push_back(fileIfThere(marker));
    for (const char *name : {"Name1", "NDetail1", "Dae1", "Name2", "NDetail2", "Dae2", "Name3", "NDetail3", "Dae3",
                             "Name4", "NDetail4", "Dae4"})
        items.push_back(tableIfThere(name));
    items.push_back(fileIfThere(QStringLiteral("BGroep.txt")));
    for (const char *name : {"Tyddata", "Tydweek", "Tydrep"})
        items.push_back(tableIfThere(name));
    for (const char *name : {"Verwerk.ini", "Reset.ini", "Begindag.ini", "PaySlipSettings.ini", "PieceWorkSetup.ini",
                             "EmployerID.ini", "ETIini.ini"})
        items.push_back(fileIfThere(QString::fromLatin1(name)));
    items.push_back({Item::EtiCounter, QStringLiteral("ETIini.ini")});
    for (const char *name : {"LabourCosting.ini", "skills.ini"})
        items.push_back(fileIfThere(QString::fromLatin1(name)));
    items.push_back(tableIfThere("UI19_schedule"));
    for (const char *name :
         {"fingerprints", "REKON", "SKEPPER", "KODES", "TAX", "TAX1", "TAX2", "TAX3", "TAX4", "KOEVERT", "POSBESK",
          "WAGWOORD", "TOEGANG", "BSTAAT"})
        items.push_back(table(name));
    items.push_back(templateTable("BSTAAT1"));
    for (const char *name : {"REKENING", "AANSTEL", "AANSTEL1", "POSNAAM", "GRAD", "DEPT", "BANK", "WSPAN", "DKTIPES",
                             "DKONTR"})
        items.push_back(table(name));
    items.push_back(templateTable("PERIODES"));
    for (const char *name : {"FIRMA", "BOODSK", "AKTIWIT", "VRAELYS", "PLIGTE", "VORDER", "KURSUSSE", "LEAVE",
                             "WAARSKU", "AANPRYS", "PERSOPM", "JOERNAAL"})
        items.push_back(table(name));
    items.push_back(templateTable("TRSAKSIE"));
    for (const char *name : {"EIENSLYS", "EIENSKAP", "PROJEKTE", "REPDET1", "REPDET2", "PROJLYS", "SKULD1"})
        items.push_back(table(name));
    items.push_back(templateTable("SKULD2"));
    for (const char *name : {"KLEING", "BSURE", "ATAktiw", "ATProjek"})
        items.push_back(table(name));
    items.push_back(templateTable("MToedeel"));
    for (const char *name : {"ToeDet", "DKTaal", "DKPara", "PligVer", "Briewe", "PosDet", "BuiteBondel", "Ure",
                             "UreOpstel", "Bydraes", "RegInlees", "RegPeriode", "RegWeek", "Ontslag", "Register1",
                             "Klokdetail1", "Activities", "CostingAccounts", "PWDetail", "PWMain"})
        items.push_back(table(name));
    return items;
}

QString schemaTable(const QString &schema, const QString &name)
{
    return store::quoteIdent(schema) + QLatin1Char('.') + store::quoteIdent(name);
}

// The table's own name as the schema spells it, or "" when it has none.
QString spelled(store::Database &db, const QString &schema, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                                    "NOCASE")
                         .arg(store::quoteIdent(schema)),
                     {name})
        .toString();
}

// Creates the table in the new database as the source declares it, with its
// indexes, and copies every row.
void copyTable(store::Database &db, const QString &schema, const QString &name)
{
    store::StatementLease ddl = db.prepare(
        QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                       "ORDER BY type = 'index', rowid")
            .arg(store::quoteIdent(schema)));
    ddl.bind(1, name);
    QStringList statements;
    while (ddl.step())
        statements << ddl.columnText(0);
    for (const QString &sql : statements)
        db.exec(sql);
    db.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2").arg(store::quoteIdent(name), schemaTable(schema, name)));
}

class Builder {
public:
    Builder(const YearEndRun &run, const QString &newFolder, QStringList &missing, const YearEndStep &step)
        : m_run(run), m_old(QDir(run.programFolder).filePath(run.oldName)), m_new(newFolder), m_missing(missing),
          m_step(step), m_db(store::Database::openFolder(newFolder))
    {
        m_db->attachFolder(m_old, kOld);
        m_db->attachFolder(run.programFolder, kTemplate);
    }

    void build()
    {
        // Deferred: it locks the new database for writing and the attached
        // old payroll and template set only for reading, so that the open
        // payroll's own connection and other computers go on working in them
        // (an immediate one would lock every attached database for writing).
        store::Transaction transaction(m_db);
        for (const Item &item : carriedItems())
            carry(item);
        tell(QStringLiteral("new year"));
        restart();
        transaction.commit();
    }

    ~Builder()
    {
        try {
            m_db->detach(kOld);
            m_db->detach(kTemplate);
        } catch (...) {
            // The connection closes with the builder either way.
        }
    }
    Builder(const Builder &) = delete;
    Builder &operator=(const Builder &) = delete;

private:
    void tell(const QString &item)
    {
        if (m_step)
            m_step(item);
    }

    void carry(const Item &item)
    {
        switch (item.kind) {
        case Item::Table: return carryTable(item);
        case Item::File: return carryFile(item);
        case Item::EtiCounter: return restartEtiCounter(item.name);
        }
    }

    void carryTable(const Item &item)
    {
        const QString condition = item.condition.isEmpty() ? item.name : item.condition;
        if (item.conditional && spelled(*m_db, kOld, condition).isEmpty())
            return;
        tell(item.name);
        const QString &schema = item.fromTemplate ? kTemplate : kOld;
        const QString name = spelled(*m_db, schema, item.name);
        if (name.isEmpty()) {
            const QString &folder = item.fromTemplate ? m_run.programFolder : m_old;
            m_missing << QDir(folder).filePath(item.name + QStringLiteral(".DB"));
            return;
        }
        copyTable(*m_db, schema, name);
        m_copied << name;
    }

    void carryFile(const Item &item)
    {
        const QString from = rtl::FindFileCaseInsensitive(m_old, item.name);
        if (from.isEmpty())
            return;
        tell(item.name);
        const QString to = QDir(m_new).filePath(QFileInfo(from).fileName());
        if (!QFile::copy(from, to))
            throw rtl::InOutError(QStringLiteral("Cannot copy %1 to %2").arg(from, to), to);
    }

    // The ETI differences files are numbered from 1 again in the new year.
    void restartEtiCounter(const QString &file)
    {
        tell(QStringLiteral("ETI counter"));
        QString path = rtl::FindFileCaseInsensitive(m_new, file);
        if (path.isEmpty())
            path = QDir(m_new).filePath(file);
        ini::IniFile(path).WriteString(QStringLiteral("ETI"), QStringLiteral("FileNr"), QStringLiteral("1"));
    }

    QString copied(const char *name) const
    {
        for (const QString &table : m_copied)
            if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return table;
        return {};
    }

    void empty(const char *name)
    {
        if (const QString table = copied(name); !table.isEmpty())
            m_db->exec(QStringLiteral("DELETE FROM main.%1").arg(store::quoteIdent(table)));
    }

    // Empties what the new year starts without, gives the calendar its one
    // period, sets the company on period 1 and carries the debt-ledger lines.
    void restart()
    {
        for (const char *name : {"PWMain", "PWDetail", "BSTAAT1", "PERIODES", "TRSAKSIE", "MToedeel"})
            empty(name);
        if (const QString calendar = copied("PERIODES"); !calendar.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO main.%1 (Periodenr, Opdateer, Begindatum, Einddatum) "
                                      "VALUES (1, 'NEE', ?, ?)")
                           .arg(store::quoteIdent(calendar)),
                       {m_run.firstBegin.toString(Qt::ISODate), m_run.firstEnd.toString(Qt::ISODate)});
        if (const QString company = copied("FIRMA"); !company.isEmpty())
            m_db->exec(QStringLiteral("UPDATE main.%1 SET Periode = 1 WHERE rowid = (SELECT MIN(rowid) FROM main.%1)")
                           .arg(store::quoteIdent(company)));
        const QString ledger = copied("SKULD2");
        const QString oldLedger = spelled(*m_db, kOld, QStringLiteral("SKULD2"));
        if (!ledger.isEmpty() && !oldLedger.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2")
                           .arg(store::quoteIdent(ledger), schemaTable(kOld, oldLedger)));
    }

    const YearEndRun &m_run;
    QString m_old, m_new;
    QStringList &m_missing;
    const YearEndStep &m_step;
    std::shared_ptr<store::Database> m_db;
    QStringList m_copied;
};

}  // namespace

QString yearEndNameProblem(const QString &name, bool english)
{
    if (name.isEmpty())
        return english ? QStringLiteral("The company name for the new year is not completed. ")
                       : QStringLiteral("Vul eers die naam van die firma in vir die volgende jaar. ");
    if (name.size() > kLongestName)
        return QStringLiteral("The company name is too long - 8 characters max.");
    for (const QChar c : name)
        if (kSpecialCharacters.contains(c))
            return QStringLiteral("The company name is incorrect. Do not include special characters.");
    return {};
}

bool yearEndNameTaken(const QString &programFolder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0)))
        return true;
    const QStringList entries = QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                              | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void runYearEnd(const YearEndRun &run, QStringList &missing, const YearEndStep &step)
{
    if (yearEndNameTaken(run.programFolder, run.newName))
        throw KovaldiError(kYearEndNameInvalid);
    WorkFolder building(run.programFolder, kBuildPrefix, QStringLiteral("a folder for the new year"));
    // Held to the end: the removal of folders that a killed year end left
    // behind leaves this one alone.
    const store::FolderUse running(building.path(), store::FolderUse::Shared);
    {
        Builder builder(run, building.path(), missing, step);
        builder.build();
    }
    const QString target = QDir(run.programFolder).filePath(run.newName);
    if (yearEndNameTaken(run.programFolder, run.newName) || !QDir().rename(building.path(), target))
        throw KovaldiError(kYearEndNameInvalid);
    building.keep();
}

QStringList removeLeftYearEndFolders(const QString &programFolder)
{
    return removeLeftWorkFolders(programFolder, kBuildPrefix);
}

}  // namespace kv::data
