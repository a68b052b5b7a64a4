// Two connections on one folder, as two copies of the program on one payroll.

#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace kv::store;

namespace {

TableLayout sheetLayout()
{
    TableLayout l(QStringLiteral("SHEET"));
    l.field("Klok", FieldType::Integer)
        .str("Naam", 20)
        .field("Bedrag", FieldType::Currency)
        .field("Balans", FieldType::Currency)
        .primaryKey({"Klok"});
    return l;
}

class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        sheet = openSheet();
        sheet->CreateTable();
        sheet->Open();
        for (int klok : {1, 2, 3}) {
            sheet->Append();
            (*sheet)["Klok"].SetAsInteger(klok);
            (*sheet)["Naam"].SetAsString(QStringLiteral("Werker %1").arg(klok));
            (*sheet)["Bedrag"].SetAsFloat(100.0 * klok);
            (*sheet)["Balans"].SetAsFloat(1000.0);
            sheet->Post();
        }
        other = Database::openFolder(folder);
    }
    void TearDown() override
    {
        sheet.reset();
        other.reset();
        Session::instance().closeAll();
    }

    std::unique_ptr<Table> openSheet()
    {
        auto t = std::make_unique<Table>("Sheet");
        t->SetDatabaseName(folder);
        t->SetTableName("SHEET");
        t->SetLayout(sheetLayout());
        t->SetIndexFieldNames("Klok");
        return t;
    }

    // What the other copy finds stored for one employee.
    double storedBalance(int klok)
    {
        return other->scalar("SELECT Balans FROM SHEET WHERE Klok=?", {klok}).toDouble();
    }
    QString storedName(int klok) { return other->scalar("SELECT Naam FROM SHEET WHERE Klok=?", {klok}).toString(); }
    // Puts the row of `klok` back as the set-up stored it and shows it.
    void restoreRow(int klok)
    {
        other->exec("DELETE FROM SHEET WHERE Klok=?", {klok});
        other->exec("INSERT INTO SHEET (Klok, Naam, Bedrag, Balans) VALUES (?, ?, ?, 1000)",
                    {klok, QStringLiteral("Werker %1").arg(klok), 100.0 * klok});
        sheet->Refresh();
        ASSERT_TRUE(sheet->FindKey({klok}));
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<Table> sheet;
    std::shared_ptr<Database> other;  // the other copy
};

TEST_F(SharedFolderTest, EditStartsFromTheRowAsStoredNow)
{
    ASSERT_TRUE(sheet->FindKey({2}));
    other->exec("UPDATE SHEET SET Balans=? WHERE Klok=2", {-201.0});
    EXPECT_DOUBLE_EQ((*sheet)["Balans"].AsFloat(), 1000.0);  // as shown before
    sheet->Edit();
    EXPECT_DOUBLE_EQ((*sheet)["Balans"].AsFloat(), -201.0);
    // A balance worked out in the edit builds on the other copy's value.
    (*sheet)["Balans"].SetAsFloat((*sheet)["Balans"].AsFloat() - (*sheet)["Bedrag"].AsFloat());
    sheet->Post();
    EXPECT_DOUBLE_EQ(storedBalance(2), -401.0);
}

// A handler that works a stored field out is no change by another copy.
TEST_F(SharedFolderTest, AStoredFieldWorkedOutOnReadIsNoConflict)
{
    sheet->OnCalcFields = [](DataSet &ds) { ds["Balans"].SetAsFloat(ds["Bedrag"].AsFloat() * 2); };
    sheet->Refresh();
    ASSERT_TRUE(sheet->FindKey({1}));
    sheet->Edit();
    (*sheet)["Bedrag"].SetAsFloat(150.0);
    sheet->Post();
    EXPECT_DOUBLE_EQ(other->scalar("SELECT Bedrag FROM SHEET WHERE Klok=1").toDouble(), 150.0);
}

TEST_F(SharedFolderTest, ARowDeletedBeforeEditIsReportedAndTheCursorRefreshes)
{
    ASSERT_TRUE(sheet->FindKey({2}));
    other->exec("DELETE FROM SHEET WHERE Klok=2");
    try {
        sheet->Edit();
        FAIL() << "the edit of a deleted row went ahead";
    } catch (const kv::RecordChangedError &e) {
        EXPECT_EQ(e.message(), "The record was deleted by another user.");
    }
    EXPECT_EQ(sheet->State(), DataSetState::Browse);
    EXPECT_EQ(sheet->RecordCount(), 2);
    EXPECT_NE((*sheet)["Klok"].AsInteger(), 2);
}

// The other copy writes between this copy's Edit and Post: nothing of this
// copy's edit is stored, the cursor shows the row as stored, and the
// message names what was typed.
TEST_F(SharedFolderTest, APostOverAnotherCopysChangeStoresNothingAndNamesWhatWasTyped)
{
    struct Case {
        const char *otherWrite;
        const char *expectedStart;
        int rowsAfter;
    };
    const Case cases[] = {
        {"UPDATE SHEET SET Balans=-201 WHERE Klok=2", "Another user changed the record while it was being edited", 3},
        {"UPDATE SHEET SET Naam='Ander' WHERE Klok=2", "Another user changed the record while it was being edited", 3},
        {"DELETE FROM SHEET WHERE Klok=2", "The record was deleted by another user.", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.otherWrite);
        restoreRow(2);
        sheet->Edit();
        (*sheet)["Bedrag"].SetAsFloat(250.0);
        other->exec(c.otherWrite);
        try {
            sheet->Post();
            ADD_FAILURE() << "the post went ahead";
        } catch (const kv::RecordChangedError &e) {
            EXPECT_TRUE(e.message().startsWith(c.expectedStart)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Bedrag = 250")) << e.message().toStdString();
        }
        EXPECT_EQ(sheet->State(), DataSetState::Browse);
        EXPECT_EQ(sheet->RecordCount(), c.rowsAfter);
        EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM SHEET WHERE Bedrag=250").toInt(), 0);
        if (c.rowsAfter == 3) {
            EXPECT_EQ((*sheet)["Klok"].AsInteger(), 2);  // shown as it is now
            EXPECT_EQ((*sheet)["Naam"].AsString(), storedName(2));
            EXPECT_DOUBLE_EQ((*sheet)["Balans"].AsFloat(), storedBalance(2));
        }
    }
}

TEST_F(SharedFolderTest, ADeleteOfARowThatChangedOrVanishedIsRefused)
{
    struct Case {
        const char *otherWrite;
        const char *expectedStart;  // null: the delete goes ahead
        int rowsAfter;
    };
    const Case cases[] = {
        {"UPDATE SHEET SET Balans=5 WHERE Klok=3", "Another user changed the record after it was shown", 3},
        {"DELETE FROM SHEET WHERE Klok=3", "The record was deleted by another user.", 2},
        {"UPDATE SHEET SET Balans=5 WHERE Klok=1", nullptr, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.otherWrite);
        restoreRow(3);
        other->exec(c.otherWrite);
        if (c.expectedStart) {
            try {
                sheet->Delete();
                ADD_FAILURE() << "the delete went ahead";
            } catch (const kv::RecordChangedError &e) {
                EXPECT_TRUE(e.message().startsWith(c.expectedStart)) << e.message().toStdString();
            }
        } else {
            sheet->Delete();
        }
        EXPECT_EQ(sheet->RecordCount(), c.rowsAfter);
        EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM SHEET").toInt(), c.rowsAfter);
    }
}

TEST_F(SharedFolderTest, AnotherCursorsWriteInsideOneTransactionIsSeenAtEdit)
{
    auto second = openSheet();
    second->Open();
    Transaction transaction(sheet->database());
    ASSERT_TRUE(sheet->FindKey({1}));
    ASSERT_TRUE(second->FindKey({1}));
    second->Edit();
    (*second)["Balans"].SetAsFloat(7.0);
    second->Post();
    sheet->Edit();
    EXPECT_DOUBLE_EQ((*sheet)["Balans"].AsFloat(), 7.0);
    (*sheet)["Naam"].SetAsString("Een");
    sheet->Post();
    transaction.commit();
    EXPECT_DOUBLE_EQ(storedBalance(1), 7.0);
    EXPECT_EQ(storedName(1), "Een");
}

// Three folders as two payrolls and the program folder they share, each
// payroll's connection with the program folder attached.
class TwoPayrollsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QTemporaryDir *d : {&a, &b, &program})
            ASSERT_TRUE(d->isValid());
        for (const QTemporaryDir *d : {&a, &b})
            Database::openFolder(d->path())->exec("CREATE TABLE LINES (Bedrag REAL)");
        Database::openFolder(program.path())->exec("CREATE TABLE EMP_Detail (Bedrag REAL)");
        payrollA = connect(a);
        payrollB = connect(b);
    }

    std::shared_ptr<Database> connect(const QTemporaryDir &payroll)
    {
        auto db = Database::openFolder(payroll.path());
        db->attachFolder(program.path(), "prog");
        sqlite3_busy_timeout(db->handle(), 300);  // a test that fails should not wait long
        return db;
    }

    QTemporaryDir a, b, program;
    std::shared_ptr<Database> payrollA, payrollB;
};

TEST_F(TwoPayrollsTest, ALongRunOnOnePayrollLeavesAnotherPayrollsPostingFree)
{
    Transaction longRun(payrollA);
    payrollA->exec("INSERT INTO main.LINES VALUES (1)");
    {
        Transaction posting(payrollB);
        payrollB->exec("INSERT INTO main.LINES VALUES (2)");
        payrollB->exec("INSERT INTO prog.EMP_Detail VALUES (2)");
        posting.commit();
    }
    // The long run writes the program folder last, once the other is done.
    payrollA->exec("INSERT INTO prog.EMP_Detail VALUES (1)");
    longRun.commit();
    EXPECT_EQ(payrollB->scalar("SELECT COUNT(*) FROM prog.EMP_Detail").toInt(), 2);
}

TEST_F(TwoPayrollsTest, ABusyPayrollSaysAnotherCopyIsWritingAndKeepsWhatWasTyped)
{
    auto sameAsA = connect(a);
    Transaction other(sameAsA);
    sameAsA->exec("INSERT INTO main.LINES VALUES (9)");

    try {
        payrollA->exec("INSERT INTO main.LINES VALUES (1)");
        FAIL() << "a write went ahead beside another copy's";
    } catch (const kv::DatabaseError &e) {
        EXPECT_EQ(e.message(), busyMessage());
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
    }

    // A cursor's post: the edit stays open with what was typed.
    Session::instance().attach(a.path(), program.path(), "prog");
    sqlite3_busy_timeout(Session::instance().database(a.path())->handle(), 300);
    Table lines;
    lines.SetDatabaseName(a.path());
    lines.SetTableName("LINES");
    lines.Open();
    lines.Append();
    lines["Bedrag"].SetAsString("12.5");
    EXPECT_THROW(lines.Post(), kv::DatabaseError);
    EXPECT_EQ(lines.State(), DataSetState::Insert);
    EXPECT_EQ(lines["Bedrag"].AsString(), "12.5");
    other.rollback();
    lines.Post();
    EXPECT_EQ(lines.RecordCount(), 1);

    // So does an edit of a stored row.
    Transaction again(sameAsA);
    sameAsA->exec("INSERT INTO main.LINES VALUES (9)");
    lines.Edit();
    lines["Bedrag"].SetAsString("13");
    EXPECT_THROW(lines.Post(), kv::DatabaseError);
    EXPECT_EQ(lines.State(), DataSetState::Edit);
    EXPECT_EQ(lines["Bedrag"].AsString(), "13");
    again.rollback();
    lines.Post();
    EXPECT_EQ(sameAsA->scalar("SELECT Bedrag FROM main.LINES").toDouble(), 13.0);
    lines.Close();
    Session::instance().closeAll();
}

// A statement read only to its first row keeps its read lock until it is
// reset: the lease resets it when it goes, so a look at one row (a mark,
// a setting) leaves the program folder free for another copy's posting.
TEST_F(TwoPayrollsTest, AStatementLeftAtItsFirstRowHoldsNoLockOnceItsLeaseIsGone)
{
    payrollA->exec("INSERT INTO prog.EMP_Detail VALUES (1)");
    payrollA->exec("INSERT INTO prog.EMP_Detail VALUES (2)");
    {
        StatementLease first = payrollA->prepare("SELECT Bedrag FROM prog.EMP_Detail");
        ASSERT_TRUE(first.step());
    }
    payrollB->exec("INSERT INTO prog.EMP_Detail VALUES (3)");
    EXPECT_EQ(payrollB->scalar("SELECT COUNT(*) FROM prog.EMP_Detail").toInt(), 3);
}

// Work that must find the tables as it read them until it commits (a table
// conversion) takes the write locks at its start: no other copy writes the
// payroll or the attached program folder in between. Only an outermost
// transaction can promise that.
TEST_F(TwoPayrollsTest, AnImmediateTransactionHoldsTheWriteLocksFromItsStart)
{
    auto sameAsA = connect(a);
    {
        Transaction conversion(payrollA, TransactionKind::Immediate);
        EXPECT_THROW(sameAsA->exec("INSERT INTO main.LINES VALUES (2)"), kv::DatabaseError);
        EXPECT_THROW(payrollB->exec("INSERT INTO prog.EMP_Detail VALUES (2)"), kv::DatabaseError);
        EXPECT_THROW(Transaction nested(payrollA, TransactionKind::Immediate), kv::DatabaseError);
        EXPECT_EQ(payrollA->transactionDepth(), 1);
        {
            Transaction step(payrollA);  // a savepoint, as ever
            payrollA->exec("INSERT INTO main.LINES VALUES (1)");
            step.commit();
        }
        conversion.commit();
    }
    sameAsA->exec("INSERT INTO main.LINES VALUES (2)");
    EXPECT_EQ(sameAsA->scalar("SELECT COUNT(*) FROM main.LINES").toInt(), 2);
    {
        Transaction rolledBack(payrollA, TransactionKind::Immediate);
        payrollA->exec("INSERT INTO main.LINES VALUES (3)");
    }
    EXPECT_EQ(sameAsA->scalar("SELECT COUNT(*) FROM main.LINES").toInt(), 2);
}

// A raw connection for a look at a file or a copy into one: closed, with
// its locks, when it goes out of scope; one that cannot open says why.
TEST(SqliteHandle, ClosesWithItsLocksWhenItGoesAndSaysWhyItDidNotOpen)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("copy.sqlite"));
    auto reader = Database::openFolder(folder.path());
    reader->exec("ATTACH DATABASE ? AS copy", {file});
    {
        SqliteHandle copy(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(copy.isOpen()) << copy.errorText().toStdString();
        ASSERT_EQ(sqlite3_exec(copy.get(), "CREATE TABLE T (A); BEGIN EXCLUSIVE; INSERT INTO T VALUES (1)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(reader->handle(), 100);
        EXPECT_THROW(reader->scalar("SELECT COUNT(*) FROM copy.T"), kv::DatabaseError);
    }  // closed: its open transaction is rolled back and its lock let go
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM copy.T").toInt(), 0);

    const QString missing = QDir(folder.path()).filePath(QStringLiteral("none.sqlite"));
    const SqliteHandle none(missing, SQLITE_OPEN_READONLY);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.openCode(), SQLITE_CANTOPEN);
    EXPECT_EQ(none.errorText(), QStringLiteral("unable to open database file"));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(FolderUse, AnExclusiveClaimFailsWhileAnyConnectionHasTheFolderOpen)
{
    QTemporaryDir folder;
    {
        auto db = Database::openFolder(folder.path());
        const FolderUse claim(folder.path(), FolderUse::Exclusive);
        EXPECT_FALSE(claim.held());
        EXPECT_TRUE(claim.inUse());
    }
    const FolderUse claim(folder.path(), FolderUse::Exclusive);
    EXPECT_TRUE(claim.held());
}

}  // namespace
