// AutoInc numbers: one more than the highest number the table holds, also
// when the number is counted on inside a transaction instead of read from
// the table for every row.

#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
