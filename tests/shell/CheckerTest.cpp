// The key-violation checker: a table made inconsistent is found, a rebuild
// keeps every row and leaves the copy beside it, a rebuild that cannot
// finish leaves the table as it was, a locked database and a folder without
// one are reported.

#include "OpenFixture.h"

#include "data/repair/TableRepair.h"
#include "platform/rtl/RtlErrors.h"
#include "shell/MainFChecker.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace kv;

namespace {

using shell::TMainFormChecker;

// Runs the checker form and the functions beneath it against a real payroll database. makeList
// adds a table, redeclareIndex spoils its index on disk, checkPayroll selects the payroll and runs
// the check, problemOf reads the verdict, and fix asks for the rebuild. The tests that need damage
// do it before they make a form, because redeclareIndex closes the databases of the shared
// session. The other two hold a lock from a second connection or point the form at an empty
// folder.
class CheckerTest : public test::OpenFixture {
protected:
    // The payroll's table "Lys" of 250 rows, names in mixed case, with an
    // index on the names.
    void makeList()
    {
        const QString folder = payroll.payrollFolder();
        exec(folder, "CREATE TABLE %1.Lys (Nr INTEGER, Naam TEXT)");
        exec(folder, "CREATE INDEX %1.\"Lys.Naam\" ON Lys (Naam)");
        // The recursion gives i from 0 to 249. Even rows get names of their own, NAAM0 to NAAM248;
        // odd ones use i % 100, so rows 1, 101 and 201 all become naam1. The mixed case upsets the
        // index order under NOCASE, and the repeats break a unique index.
        exec(folder, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 249) "
                     "INSERT INTO %1.Lys SELECT i, CASE i % 2 WHEN 1 THEN 'naam' || (i % 100) ELSE 'NAAM' || i END "
                     "FROM n");
    }

    // Rewrites the index's declaration behind SQLite's back, as a damaged
    // file would leave it: its entries no longer match what it declares.
    void redeclareIndex(const char *sql)
    {
        // The update below does not raise the schema version, so a connection left open could go
        // on with the declaration it had already read.
        store::Session::instance().closeAll();
        sqlite3 *db = nullptr;
        const QString file = QDir(payroll.payrollFolder()).filePath(store::databaseFileName());
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // Only the declaring text changes; the index's stored entries keep the order they had.
        // Quotes are doubled because the declaration is itself placed inside an SQL string.
        const QString update =
            QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '%1' WHERE name = 'Lys.Naam';")
                .arg(QString::fromLatin1(sql).replace("'", "''"));
        EXPECT_EQ(sqlite3_exec(db, update.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // An empty string means the table is listed without a problem. No row, or more than one, gives
    // the marker, so a missing table cannot pass as a sound one.
    static QString problemOf(const TMainFormChecker &form, const QString &table)
    {
        const QList<QTreeWidgetItem *> rows = form.Errors->findItems(table, Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.first()->text(1) : QStringLiteral("<not listed>");
    }

    static qint64 count(const QString &folder, const QString &sql)
    {
        const store::Session::Location location = store::Session::instance().resolve(folder);
        return location.db->scalar(sql.arg(store::quoteIdent(location.schema))).toLongLong();
    }

    void checkPayroll(TMainFormChecker &form)
    {
        const QList<QTreeWidgetItem *> rows = form.StelList->findItems("TOETS", Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        form.StelList->setCurrentItem(rows.first());
        form.CheckButton->click();
    }

    void fix(TMainFormChecker &form, const QString &table)
    {
        const QList<QTreeWidgetItem *> rows = form.Errors->findItems(table, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        form.Errors->setCurrentItem(rows.first());
        form.Button1->click();
    }
};

TEST_F(CheckerTest, AnInconsistentTableIsFoundAndTheRebuildKeepsEveryRow)
{
    makeList();
    setCompanies(payroll.payrollFolder(), {"Toets Bpk"});
    // The entries were sorted byte by byte, where NAAM98 comes before naam1. Under NOCASE naam1
    // belongs before NAAM98, so the stored order contradicts the declaration.
    redeclareIndex("CREATE INDEX \"Lys.Naam\" ON Lys (Naam COLLATE NOCASE)");
    TMainFormChecker form;
    ASSERT_EQ(column(form.StelList, 1), QStringList{"Toets Bpk"});

    checkPayroll(form);

    EXPECT_EQ(form.PathEdit->text(), payroll.payrollFolder() + '/');
    EXPECT_EQ(problemOf(form, "Lys"), "Error");
    EXPECT_EQ(problemOf(form, "FIRMA"), "");
    EXPECT_EQ(problemOf(form, "AANSTEL"), "");

    fix(form, "Lys");

    EXPECT_TRUE(payroll.dialogs().problems().isEmpty()) << payroll.dialogs().problems().toStdString();
    EXPECT_EQ(count(payroll.payrollFolder(), "SELECT count(*) FROM %1.Lys"), 250);
    EXPECT_EQ(count(payroll.payrollFolder(), "SELECT count(DISTINCT Nr) FROM %1.Lys"), 250);
    form.CheckButton->click();
    EXPECT_EQ(problemOf(form, "Lys"), "");
    EXPECT_EQ(problemOf(form, "Lys_kovaldi_rebuild"), "<not listed>");
    // The copy taken first holds the table as it was.
    const QString copy = data::rebuildCopyPath(payroll.payrollFolder());
    sqlite3 *db = nullptr;
    // Opened outside the session and without the create flag: a missing copy fails here instead of
    // becoming a new empty file.
    ASSERT_EQ(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM Lys", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 250);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(CheckerTest, ARebuildThatCannotFinishLeavesTheTableAsItWas)
{
    makeList();
    // A unique index over names that repeat: the rows cannot all go back.
    redeclareIndex("CREATE UNIQUE INDEX \"Lys.Naam\" ON Lys (Naam)");
    TMainFormChecker form;
    checkPayroll(form);
    ASSERT_EQ(problemOf(form, "Lys"), "Error");

    fix(form, "Lys");

    // The one message must carry SQLite's reason: naam1 stands in three rows, so the second to go
    // in breaks the UNIQUE index.
    ASSERT_EQ(payroll.dialogs().texts().size(), 1);
    EXPECT_TRUE(payroll.dialogs().texts().first().contains("UNIQUE")) << payroll.dialogs().texts().first().toStdString();
    EXPECT_EQ(count(payroll.payrollFolder(), "SELECT count(*) FROM %1.Lys"), 250);
    // Nothing of the abandoned rebuild may stay in the schema. QString::arg leaves %% as it is,
    // and in LIKE two wildcards match what one does.
    EXPECT_EQ(count(payroll.payrollFolder(),
                    "SELECT count(*) FROM %1.sqlite_master WHERE name LIKE 'Lys%%' AND name <> 'Lys' AND name <> 'Lys.Naam'"),
              0);
    EXPECT_EQ(problemOf(form, "Lys"), "Error");
}

TEST_F(CheckerTest, ALockedDatabaseIsReportedTableByTable)
{
    const QString file = QDir(payroll.payrollFolder()).filePath(store::databaseFileName());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM BANK;", nullptr, nullptr, nullptr), SQLITE_OK);
    const QList<data::TableCheckResult> locked = data::checkTables(payroll.payrollFolder());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Guards the loop below, which would pass on an empty list.
    ASSERT_GT(locked.size(), 50);
    for (const data::TableCheckResult &result : locked)
        EXPECT_TRUE(result.problem.contains("locked")) << result.table.toStdString() << ": " << result.problem.toStdString();
    // With the lock gone the same call finds no problem, so the earlier answers came from the lock
    // and not from the tables.
    for (const data::TableCheckResult &result : data::checkTables(payroll.payrollFolder()))
        EXPECT_EQ(result.problem, "") << result.table.toStdString();
}

TEST_F(CheckerTest, ATypedFolderWithoutADatabaseIsReportedAndGetsNone)
{
    QTemporaryDir empty;
    TMainFormChecker form;
    form.PathEdit->setText(empty.path());

    form.CheckButton->click();

    ASSERT_EQ(payroll.dialogs().texts().size(), 1);
    EXPECT_TRUE(payroll.dialogs().texts().first().contains("holds no payroll database"));
    EXPECT_EQ(form.Errors->topLevelItemCount(), 0);
    // SQLite's default open mode creates a missing file, so the folder is searched, hidden files
    // included, to show that nothing was made.
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_THROW(data::rebuildTable(empty.path(), "FIRMA"), rtl::InOutError);
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
