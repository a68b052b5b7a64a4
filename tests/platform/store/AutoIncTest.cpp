// AutoInc numbers: one more than the highest number the table holds, also
// when the number is counted on inside a transaction instead of read from
// the table for every row, and when two copies of the program append to one
// table at the same time.

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace kv::store;

namespace {

TableLayout linesLayout()
{
    TableLayout l(QStringLiteral("LINES"));
    l.field("Nr", FieldType::AutoInc).field("Nommer", FieldType::Smallint);
    l.index("Nommer", {"Nommer"});
    return l;
}

class AutoInc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Table t;
        t.SetDatabaseName(m_dir.path());
        t.SetTableName("LINES");
        t.SetLayout(linesLayout());
        t.CreateTable();
    }
    void TearDown() override { Session::instance().closeAll(); }

    std::unique_ptr<Table> lines()
    {
        auto t = std::make_unique<Table>("Lines");
        t->SetDatabaseName(m_dir.path());
        t->SetTableName("LINES");
        t->SetLayout(linesLayout());
        t->Open();
        return t;
    }
    // Appends a row (with its own number when given) and returns its number.
    static int add(Table &t, int nommer, QVariant number = {})
    {
        t.Append();
        t["Nommer"].SetAsInteger(nommer);
        if (!number.isNull())
            t["Nr"].SetValue(number);
        t.Post();
        return t["Nr"].AsInteger();
    }
    Database &db() { return *Session::instance().database(m_dir.path()); }

    QTemporaryDir m_dir;
};

TEST_F(AutoInc, InsideATransactionNumbersFollowEveryWriterOfTheTable)
{
    auto first = lines();
    auto second = lines();
    add(*first, 1);
    Transaction tx(first->database());
    EXPECT_EQ(add(*first, 2), 2);
    EXPECT_EQ(add(*second, 3), 3);   // another cursor on the table counts on
    EXPECT_EQ(add(*first, 4, 10), 10);
    EXPECT_EQ(add(*second, 5), 11);  // past a number a writer gave itself
    EXPECT_EQ(add(*first, 6, 7), 7);
    EXPECT_EQ(add(*first, 7), 12);   // a lower given number changes nothing

    second->Refresh();
    ASSERT_TRUE(second->Locate("Nommer", 7));
    second->Delete();                // the highest row goes: its number is free again
    EXPECT_EQ(add(*first, 8), 12);

    {
        Transaction savepoint(first->database());
        EXPECT_EQ(add(*first, 9), 13);
        EXPECT_EQ(add(*first, 10), 14);
    }                                // rolled back: the numbers are given again
    EXPECT_EQ(add(*second, 11), 13);

    first->Refresh();
    ASSERT_TRUE(first->Locate("Nommer", 11));
    first->Edit();
    first->FieldByName("Nr").SetAsInteger(40);
    first->Post();                   // a number changed by hand
    EXPECT_EQ(add(*second, 12), 41);

    first->EmptyTable();
    EXPECT_EQ(add(*second, 13), 1);
    tx.commit();
}

TEST_F(AutoInc, RowsOfAnotherConnectionCountOutsideATransactionAndInTheNextOne)
{
    auto t = lines();
    const auto other = Database::openFolder(m_dir.path());
    const auto otherRow = [&](int number) {
        other->exec(QStringLiteral("INSERT INTO LINES (Nr, Nommer) VALUES (?, 0)"), {number});
    };
    EXPECT_EQ(add(*t, 1), 1);
    otherRow(5);
    EXPECT_EQ(add(*t, 2), 6);
    {
        Transaction tx(t->database());
        EXPECT_EQ(add(*t, 3), 7);
        tx.commit();
    }
    otherRow(20);
    Transaction tx(t->database());
    EXPECT_EQ(add(*t, 4), 21);
    tx.commit();
}

// ---------------------------------------------------------------- two copies

// A row that another copy's lock keeps out is reported, not lost, and keeps
// no number: stored again once the lock is gone, it takes the number after
// the other copy's row, through the writer and through a cursor alike.
TEST_F(AutoInc, ARowTheOtherCopysLockKeepsOutIsReportedAndNumberedAnewWhenStored)
{
    auto t = lines();
    TableWriter writer(*t);
    sqlite3_busy_timeout(t->database().handle(), 200);  // a test that fails should not wait long
    const auto other = Database::openFolder(m_dir.path());
    const auto expectBusy = [](const std::function<void()> &store) {
        try {
            store();
            ADD_FAILURE() << "a row was stored beside another copy's write";
        } catch (const kv::DatabaseError &e) {
            EXPECT_EQ(e.message(), busyMessage());
        }
    };
    int expected = 0;
    for (const bool cursor : {false, true}) {
        SCOPED_TRACE(cursor ? "cursor" : "writer");
        other->begin();
        other->exec(QStringLiteral("INSERT INTO LINES (Nr, Nommer) VALUES (?, 0)"), {++expected});
        if (cursor) {
            t->Append();
            (*t)["Nommer"].SetAsInteger(7);
            expectBusy([&] { t->Post(); });
            EXPECT_EQ(t->State(), DataSetState::Insert);  // what was typed is kept
            EXPECT_TRUE((*t)["Nr"].IsNull());
        } else {
            writer.set(writer.fieldIndex("Nommer"), 7);
            expectBusy([&] { writer.append(); });
        }
        other->commit();
        if (cursor) {
            t->Post();
            EXPECT_EQ((*t)["Nr"].AsInteger(), expected + 1);
        } else {
            writer.append();
        }
        ++expected;
    }
    const auto column = [&](const char *name) {
        return db().scalar(QStringLiteral("SELECT group_concat(%1) FROM (SELECT %1 FROM LINES ORDER BY rowid)")
                               .arg(QLatin1String(name)))
            .toString()
            .toStdString();
    };
    EXPECT_EQ(column("Nr"), "1,2,3,4");
    EXPECT_EQ(column("Nommer"), "0,7,0,7");
}

// How a copy appends its rows.
enum class Appends {
    Alone,          // each row on its own, outside a transaction
    InTransaction,  // a few rows a transaction that reads the table first, as posting does
};

// One copy of the program: a process of its own with its own connection,
// appending `rows` rows of `nommer` to LINES, through the table writer or
// through a cursor. It starts when the pipe `go` is closed and exits with 0
// when every row was stored; a row whose store failed is counted, and its
// error said on the standard error. A transaction that the other copy's
// lock refuses is undone whole and tried again.
pid_t startCopy(const QString &folder, const int (&go)[2], int nommer, int rows, Appends appends, bool cursor)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    ::close(go[1]);
    char start = 0;
    if (::read(go[0], &start, 1) < 0)
        std::perror("copy");  // starts all the same
    int failed = 0;
    try {
        Table t(QStringLiteral("Lines"));
        t.SetDatabaseName(folder);
        t.SetTableName("LINES");
        t.SetLayout(linesLayout());
        if (cursor)
            t.Open();
        TableWriter writer(t);
        const auto append = [&] {
            if (cursor) {
                t.Append();
                t["Nommer"].SetAsInteger(nommer);
                t.Post();
            } else {
                writer.set(writer.fieldIndex("Nommer"), nommer);
                writer.append();
            }
        };
        constexpr int kPerTransaction = 5;
        for (int done = 0; done < rows;) {
            const int batch = appends == Appends::Alone ? 1 : std::min(kPerTransaction, rows - done);
            try {
                if (appends == Appends::Alone) {
                    append();
                } else {
                    Transaction transaction(t.database());
                    t.database().scalar(QStringLiteral("SELECT COUNT(*) FROM LINES"));
                    for (int i = 0; i < batch; ++i)
                        append();
                    transaction.commit();
                }
                done += batch;
            } catch (const kv::DatabaseError &e) {
                if (appends == Appends::InTransaction && (e.code() & 0xff) == SQLITE_BUSY) {
                    if (cursor && t.State() == DataSetState::Insert)
                        t.Cancel();
                    QThread::usleep(500);
                    continue;  // undone whole: the same rows again
                }
                std::fprintf(stderr, "copy %d: %s\n", nommer, e.what());
                failed += batch;
                done += batch;
            }
        }
        t.Close();
        Session::instance().closeAll();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "copy %d: %s\n", nommer, e.what());
        failed = 1;
    }
    ::_exit(failed == 0 ? 0 : 1);
}

// Both copies start together and append at once; every row is stored and
// no number is given twice.
TEST_F(AutoInc, TwoCopiesAppendingAtOnceNeverGiveOneNumberTwice)
{
    constexpr int kRows = 120;
    const struct {
        const char *name;
        Appends appends;
        bool firstByCursor, secondByCursor;
    } cases[] = {
        {"rows alone, through the writer", Appends::Alone, false, false},
        {"rows alone, through a cursor and the writer", Appends::Alone, true, false},
        {"rows in transactions", Appends::InTransaction, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM LINES");
        Session::instance().closeAll();  // the copies open their own connections
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t first = startCopy(m_dir.path(), go, 1, kRows, c.appends, c.firstByCursor);
        const pid_t second = startCopy(m_dir.path(), go, 2, kRows, c.appends, c.secondByCursor);
        ::close(go[0]);
        ::close(go[1]);  // both start
        for (const pid_t copy : {first, second}) {
            int status = 0;
            ASSERT_EQ(::waitpid(copy, &status, 0), copy);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy could not store every row";
        }
        const auto count = [&](const char *what) {
            return db().scalar(QStringLiteral("SELECT %1 FROM LINES").arg(QLatin1String(what))).toInt();
        };
        EXPECT_EQ(count("COUNT(*)"), 2 * kRows);
        EXPECT_EQ(count("COUNT(DISTINCT Nr)"), 2 * kRows);
        EXPECT_EQ(count("MAX(Nr)"), 2 * kRows);
        EXPECT_EQ(count("SUM(Nommer = 2)"), kRows);
    }
}

}  // namespace
