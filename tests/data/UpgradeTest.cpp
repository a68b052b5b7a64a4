// The data upgrade: payroll folders in the oldest layouts brought to what a
// fresh payroll with the same data holds, tag by tag over the folders; a
// rerun changing nothing; the template set untouched; the folder rule, the
// keys of the current folder and a table missing from a payroll.

#include "data/TemplateSet.h"
#include "data/upgrade/DataUpgrade.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "support/OldLayouts.h"
#include "support/TestPayroll.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kv;

namespace {

using store::quoteIdent;

void exec(const QString &folder, const QString &sql)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    location.db->exec(sql.arg(quoteIdent(location.schema)));
}

QStringList tables(const QString &folder)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    store::StatementLease st = location.db->prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY upper(name)")
            .arg(quoteIdent(location.schema)));
    QStringList names;
    while (st.step())
        names << st.columnText(0).toUpper();
    st.reset();
    return names;
}

QStringList sortedColumns(const QString &folder, const QString &table)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    QStringList columns = location.db->columnNames(location.schema, table);
    columns.sort(Qt::CaseInsensitive);
    return columns;
}

// The table's rows in rowid order, each field named, the fields in name order.
QStringList rows(const QString &folder, const QString &table)
{
    const store::Session::Location location = store::Session::instance().resolve(folder);
    const QStringList columns = sortedColumns(folder, table);
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QStringLiteral("quote(%1)").arg(quoteIdent(c));
    store::StatementLease st = location.db->prepare(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY rowid")
                                                    .arg(quoted.join(", "), quoteIdent(location.schema), quoteIdent(table)));
    QStringList out;
    while (st.step()) {
        QStringList fields;
        for (int i = 0; i < columns.size(); ++i)
            fields << columns[i] + '=' + st.columnText(i);
        out << fields.join(' ');
    }
    st.reset();
    return out;
}

// Every table of the folder with its columns and rows.
QStringList dump(const QString &folder)
{
    QStringList out;
    for (const QString &table : tables(folder))
        out << table + ": " + sortedColumns(folder, table).join(',') + " | " + rows(folder, table).join(" / ");
    return out;
}

QStringList markers(const QString &folder)
{
    return QDir(folder).entryList({"Ver*.txt"}, QDir::Files, QDir::Name);
}

class UpgradeTest : public ::testing::Test {
protected:
    QString program() const { return m_program.path(); }

    // A payroll with the data a clerk would have typed.
    QString payrollWithData(const QString &name)
    {
        const QString folder = m_program.addPayroll(name);
        exec(folder, "DELETE FROM %1.FIRMA");
        exec(folder, "INSERT INTO %1.FIRMA (FirmaNaam, Complex) VALUES ('Oud Bpk', 'Complex of 25 characters.')");
        for (int i = 1; i <= 3; ++i)
            exec(folder, QStringLiteral("INSERT INTO %1.AANSTEL (Nommer, ResSuburb) VALUES (%2, '%3')")
                             .arg("%1", QString::number(i), QString(34, QChar('a' + i))));
        exec(folder, "INSERT INTO %1.BSTAAT (Nommer) VALUES (1)");
        exec(folder, "INSERT INTO %1.PERIODES (Periodenr, Opdateer) VALUES (7, 'JA')");
        exec(folder, "INSERT INTO %1.REKON (Month, StartPer) VALUES ('Maart', 1)");
        return folder;
    }

    // The same payroll as an installation of 2013 left it, holding its own
    // source codes.
    static void makeOld(const QString &folder)
    {
        test::makeOldLayouts(folder);
        exec(folder, "INSERT INTO %1.KODES DEFAULT VALUES");
    }

    test::TestProgramFolder m_program;
};

TEST_F(UpgradeTest, OldPayrollsReachWhatAFreshPayrollHoldsTagByTag)
{
    const QString fresh = payrollWithData("NUUT");
    // A new payroll counts its earnings for ETI from the start; an older one
    // keeps its chart as the clerk left it, the ETI column added empty for
    // "ETI Account Setup" to fill.
    exec(fresh, "UPDATE %1.REKENING SET ETI = NULL");
    const QString a = payrollWithData("A");
    const QString b = payrollWithData("B");
    makeOld(a);
    makeOld(b);
    const QStringList templates = dump(program());
    const QStringList freshBefore = dump(fresh);

    const QStringList steps = data::runUpgradePass(program());

    QStringList expected;
    for (const data::UpgradeTag &tag : data::upgradeTags())
        expected << "A " + tag.tag << "B " + tag.tag;
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(dump(a), freshBefore);
    EXPECT_EQ(dump(b), freshBefore);
    EXPECT_EQ(dump(fresh), freshBefore);
    EXPECT_EQ(dump(program()), templates);
    EXPECT_EQ(markers(a), markers(fresh));
    EXPECT_TRUE(markers(a).contains("Ver2015i.txt"));
    const ini::IniFile reset(QDir(program()).filePath("reset.ini"));
    for (const data::UpgradeTag &tag : data::upgradeTags())
        EXPECT_EQ(reset.ReadInteger("UPGRADE", tag.tag, 0), 1) << tag.tag.toStdString();

    // A rerun over tables already converted (the markers lost) keeps what
    // the clerk typed into the added fields and the kept tables.
    exec(a, "UPDATE %1.AANSTEL SET ETI = 'J', CountryCode = 'ZA'");
    exec(a, "INSERT INTO %1.NamKodes DEFAULT VALUES");
    const QStringList typed = dump(a);
    for (const QString &marker : markers(a))
        QFile::remove(QDir(a).filePath(marker));
    EXPECT_EQ(data::runUpgradePass(program()).size(), data::upgradeTags().size());
    EXPECT_EQ(dump(a), typed);
    EXPECT_TRUE(data::runUpgradePass(program()).isEmpty());
}

TEST_F(UpgradeTest, OnlyPayrollFoldersAreUpgraded)
{
    const auto make = [this](const QString &name) { return m_program.addPayroll(name); };
    struct Case {
        QString name;
        std::function<void(const QString &)> spoil;  // what makes it no payroll; empty: none
        bool listed;
    } cases[] = {
        {"GEWOON", {}, true},
        {QString("L").repeated(60), {}, true},  // a path over fifty characters, carried whole
        {"DataFiles", {}, false},
        {"excelexport", {}, false},
        {".versteek", {}, false},
        {"SONDERFIRMA", [](const QString &f) { exec(f, "DROP TABLE %1.FIRMA"); }, false},
    };
    for (const Case &c : cases) {
        const QString folder = make(c.name);
        if (c.spoil)
            c.spoil(folder);
        QFile::remove(QDir(folder).filePath("Ver2025.txt"));
    }
    QDir().mkpath(QDir(program()).filePath("LEEG"));

    QStringList listed;
    for (const QString &folder : data::foldersLackingMarker(program(), "2025"))
        listed << QFileInfo(folder).fileName();

    QStringList expected;
    for (const Case &c : cases) {
        if (c.listed)
            expected << c.name;
    }
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(data::foldersLackingMarker(program(), "2014").isEmpty());
}

TEST_F(UpgradeTest, TheCurrentFoldersCompanyTableIsConvertedOnceByItsKeys)
{
    // The program folder's own company row, in the layout before 2014.
    const auto makeOldCompany = [this] {
        for (const char *column : {"SIC", "SEZ", "Surname", "Position", "Fax", "Package", "Diplomatic"})
            exec(program(), QStringLiteral("ALTER TABLE %1.FIRMA DROP COLUMN %2").arg("%1", column));
    };
    exec(program(), "UPDATE %1.FIRMA SET FirmaNaam = 'Sjabloon'");
    makeOldCompany();
    const QString resetIni = QDir(program()).filePath("reset.ini");
    ini::IniFile(resetIni).WriteInteger("UPGRADE", "2014", 1);
    ini::IniFile(resetIni).WriteInteger("UPGRADE", "2019d", 1);

    data::runUpgradePass(program());

    EXPECT_FALSE(sortedColumns(program(), "FIRMA").contains("SIC"));
    for (const data::UpgradeTag &tag : data::upgradeTags())
        EXPECT_EQ(ini::IniFile(resetIni).ReadInteger("UPGRADE", tag.tag, 0), 1) << tag.tag.toStdString();

    // Without the file both actions run, and the row stays.
    QFile::remove(resetIni);
    data::runUpgradePass(program());
    const QStringList columns = sortedColumns(program(), "FIRMA");
    EXPECT_TRUE(columns.contains("SIC") && columns.contains("Diplomatic"));
    EXPECT_EQ(rows(program(), "FIRMA").size(), 1);
    EXPECT_TRUE(rows(program(), "FIRMA").first().contains("FirmaNaam='Sjabloon'"));

    exec(program(), "INSERT INTO %1.FIRMA (FirmaNaam) VALUES ('Twee')");
    exec(program(), "INSERT INTO %1.FIRMA (FirmaNaam) VALUES ('Drie')");
    data::keepFirstCompanyRow(program());
    ASSERT_EQ(rows(program(), "FIRMA").size(), 1);
    EXPECT_TRUE(rows(program(), "FIRMA").first().contains("FirmaNaam='Sjabloon'"));
}

TEST_F(UpgradeTest, ATableMissingFromAPayrollStopsThePassWithoutAMarker)
{
    const QString folder = payrollWithData("STUK");
    makeOld(folder);
    exec(folder, "DROP TABLE %1.BSTAAT");

    EXPECT_THROW(data::runUpgradePass(program()), DatabaseError);

    EXPECT_TRUE(markers(folder).isEmpty());
    EXPECT_EQ(data::foldersLackingMarker(program(), "2014"), QStringList{folder});
}

TEST_F(UpgradeTest, AStepWaitsForAnotherComputerConvertingTheSameTable)
{
    const QString folder = payrollWithData("GEDEEL");
    makeOld(folder);
    // Another computer's pass holds the write lock, having just added the
    // company table's new columns, and commits a moment later.
    sqlite3 *other = nullptr;
    const QString file = QDir(folder).filePath(store::databaseFileName());
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; ALTER TABLE FIRMA ADD COLUMN SIC TEXT; "
                                  "ALTER TABLE FIRMA ADD COLUMN SEZ TEXT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    std::thread commitLater([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });

    EXPECT_NO_THROW(data::runUpgradeStep(data::upgradeTags().first(), program(), folder));

    commitLater.join();
    sqlite3_close(other);
    const QStringList columns = sortedColumns(folder, "FIRMA");
    EXPECT_EQ(columns.count("SIC"), 1);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("Ver2014.txt")));
}

}  // namespace
