// Rows appended past a cursor: stored exactly as a post of the cursor
// stores them, the cursor brought up to date when the writing is done, and
// refused for a cursor whose rows have events or a master.

#include "platform/rtl/Errors.h"
#include "platform/store/DataSource.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kv::store;

namespace {

// Every table and cursor here is built on this one layout, so posts and writer are held to the
// same field rules. Naam holds six characters, Nr is numbered by the store and set by no test, and
// the index Klok sorts by Klok first and then Naam.
TableLayout bookLayout(const QString &name)
{
    TableLayout l(name);
    l.field("Nr", FieldType::AutoInc)
        .field("Klok", FieldType::Smallint)
        .str("Naam", 6)
        .field("Bedrag", FieldType::Currency)
        .field("Datum", FieldType::Date)
        .field("Klaar", FieldType::Boolean)
        .calc("Dubbel", FieldType::Currency)
        .index("Klok", {"Klok", "Naam"});
    return l;
}

class Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Two empty tables of one layout: the comparison fills one through posts and the other
        // through the writer. Each test starts with new tables, so Nr counts from 1 again.
        for (const char *name : {"POSTED", "WRITTEN"}) {
            Table t;
            t.SetDatabaseName(m_dir.path());
            t.SetTableName(name);
            t.SetLayout(bookLayout(name));
            t.CreateTable();
        }
    }
    // Runs after the test body's cursors are gone and before m_dir removes its folder, so the
    // databases are closed by the time their files are deleted.
    void TearDown() override { Session::instance().closeAll(); }

    std::unique_ptr<Table> table(const QString &name)
    {
        auto t = std::make_unique<Table>(name);
        t->SetDatabaseName(m_dir.path());
        t->SetTableName(name);
        t->SetLayout(bookLayout(name));
        t->SetIndexName("Klok");
        return t;
    }
    // Reads the rows with plain SQL instead of through a cursor, so neither a cursor's buffer nor
    // its formatting can hide a difference. typeof tells a number from text holding the same
    // digits, quote tells NULL from an empty string, and rowid order keeps the result independent
    // of the index. Any other null becomes an empty cell between the bars.
    QStringList stored(const QString &table)
    {
        Statement &st = Session::instance().database(m_dir.path())->prepare(
            QStringLiteral("SELECT typeof(Nr), Nr, Klok, quote(Naam), Bedrag, Datum, typeof(Klaar), Klaar FROM %1 "
                           "ORDER BY rowid").arg(table));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << st.column(i).toString();
            rows << cells.join('|');
        }
        // The statement is only borrowed by reference and lives on after this call, so it is
        // rewound for its next use.
        st.reset();
        return rows;
    }

    QTemporaryDir m_dir;
};

struct Row {
    QVariant klok, naam, bedrag, datum, klaar;
};

// Values as callers hand them: text for numbers, text longer than its
// field, empty text, a date as text, no value at all.
const Row kRows[] = {
    {3, "Ntombi", 12.5, QDate(2025, 3, 31), true},
    {"2", "Johannes", "7.25", "2025-02-28", false},
    {1, "", 0.0, QVariant(), QVariant()},
    {QVariant(), QVariant(), -3.0, QDate(2024, 12, 1), "True"},
};

TEST_F(Writer, StoresEveryValueAsAPostOfTheCursorDoes)
{
    auto posted = table("POSTED");
    posted->Open();
    auto written = table("WRITTEN");
    TableWriter writer(*written);
    // Looked up once and reused for every row. The lower-case "naam" must find the field Naam,
    // while a name the layout lacks throws, as the last check of this test shows.
    const int klok = writer.fieldIndex("Klok"), naam = writer.fieldIndex("naam"), bedrag = writer.fieldIndex("Bedrag"),
              datum = writer.fieldIndex("Datum"), klaar = writer.fieldIndex("Klaar");
    for (const Row &row : kRows) {
        posted->Append();
        posted->FieldByName("Klok").SetValue(row.klok);
        posted->FieldByName("Naam").SetValue(row.naam);
        posted->FieldByName("Bedrag").SetValue(row.bedrag);
        posted->FieldByName("Datum").SetValue(row.datum);
        posted->FieldByName("Klaar").SetValue(row.klaar);
        posted->Post();
        writer.set(klok, row.klok);
        writer.set(naam, row.naam);
        writer.set(bedrag, row.bedrag);
        writer.set(datum, row.datum);
        writer.set(klaar, row.klaar);
        writer.append();
    }
    writer.finish();
    // The written cursor was never opened: the writer needs only its settings, and finishing must
    // not open it as a side effect.
    EXPECT_FALSE(written->Active());
    EXPECT_EQ(stored("WRITTEN"), stored("POSTED"));
    // Comparing the two tables alone would pass if both went wrong in the same way, so two rows
    // are also spelled out. In the second, the text "2" is stored as an integer, "Johannes" is cut
    // to "Johann", and false becomes the integer 0.
    EXPECT_EQ(stored("WRITTEN").value(0), "integer|1|3|'Ntombi'|12.5|2025-03-31|integer|1");
    EXPECT_EQ(stored("WRITTEN").value(1), "integer|2|2|'Johann'|7.25|2025-02-28|integer|0");
    EXPECT_THROW(writer.fieldIndex("Dubbels"), kv::DataSetError);
}

TEST_F(Writer, AnOpenCursorShowsTheRowsInItsOrderWhenTheWritingIsDone)
{
    auto cursor = table("WRITTEN");
    cursor->Open();
    cursor->Append();
    cursor->FieldByName("Klok").SetAsInteger(5);
    cursor->Post();
    TableWriter writer(*cursor);
    for (int klok : {9, 2, 7}) {
        writer.set(writer.fieldIndex("Klok"), klok);
        writer.append();
    }
    EXPECT_EQ(cursor->RecordCount(), 1);  // not yet told
    writer.finish();
    QList<int> order, numbers;
    for (cursor->First(); !cursor->Eof(); cursor->Next()) {
        order << cursor->FieldByName("Klok").AsInteger();
        numbers << cursor->FieldByName("Nr").AsInteger();
    }
    // The posted row has Nr 1 and the written ones, Klok 9, 2 and 7, get Nr 2, 3 and 4. Sorted on
    // Klok that reads 2, 5, 7, 9, hence the numbers 3, 1, 4, 2.
    EXPECT_EQ(order, (QList<int>{2, 5, 7, 9}));
    EXPECT_EQ(numbers, (QList<int>{3, 1, 4, 2}));
}

TEST_F(Writer, RefusesACursorWhoseRowsHaveEvents)
{
    // Each pass takes a new cursor with a single handler, so every one of the five must be enough
    // by itself for the constructor to throw.
    for (int kind = 0; kind < 5; ++kind) {
        auto t = table("WRITTEN");
        switch (kind) {
        case 0: t->BeforeInsert = [](DataSet &) {}; break;
        case 1: t->AfterInsert = [](DataSet &) {}; break;
        case 2: t->OnNewRecord = [](DataSet &) {}; break;
        case 3: t->BeforePost = [](DataSet &) {}; break;
        case 4: t->AfterPost = [](DataSet &) {}; break;
        }
        EXPECT_THROW(TableWriter{*t}, kv::DataSetError) << kind;
    }
    auto calculated = table("WRITTEN");
    // A handler for calculated fields is no reason to refuse: the writer is still constructed.
    calculated->OnCalcFields = [](DataSet &) {};
    EXPECT_NO_THROW(TableWriter{*calculated});
}

// A detail cursor's link gives the written row nothing: the row keeps the
// link fields it was given, and the open detail shows it only when it
// belongs to the master's current row.
TEST_F(Writer, ADetailsRowsKeepTheLinkFieldsTheyAreGiven)
{
    auto master = table("POSTED");
    master->Open();
    master->Append();
    master->FieldByName("Klok").SetAsInteger(8);
    master->Post();
    // Declared after the master and before the detail, so at the end of the test the detail goes
    // first, then the source it points to, then the master.
    DataSource source;
    source.SetDataSet(master.get());
    auto detail = table("WRITTEN");
    detail->SetMasterSource(&source);
    detail->SetMasterFields("Klok");
    detail->Open();
    TableWriter writer(*detail);
    for (int klok : {3, 8, 8}) {
        writer.set(writer.fieldIndex("Klok"), klok);
        writer.append();
    }
    writer.finish();
    // The master stands on Klok 8, so the open detail shows the two rows with 8. The row with 3 is
    // stored all the same, with its 3 not replaced by the master's value.
    EXPECT_EQ(detail->RecordCount(), 2);
    EXPECT_EQ(stored("WRITTEN"), QStringList({"integer|1|3|NULL|||null|", "integer|2|8|NULL|||null|",
                                              "integer|3|8|NULL|||null|"}));
}

// A cursor that leaves out its table's AutoInc field, known from the
// table's registered layout, still stores the table's numbers: through its
// own posts and through a writer alike.
TEST_F(Writer, TheTableNumbersRowsOfACursorThatLeavesItsNumberOut)
{
    const TableLayout full = bookLayout("POSTED");
    // The lambda keeps its own copy of the layout and returns a pointer into that copy, which is
    // good only while the provider stays registered. For WRITTEN it returns null, which the last
    // part of the test relies on.
    Table::setLayoutProvider([full](const QString &table) -> const TableLayout * {
        return table.compare("POSTED", Qt::CaseInsensitive) == 0 ? &full : nullptr;
    });
    // The provider is static and would otherwise reach the tests that follow. Clearing it in a
    // destructor also covers leaving the test through an exception.
    struct NoProvider {
        ~NoProvider() { Table::setLayoutProvider({}); }
    } noProvider;
    auto cursor = table("POSTED");
    // With Nr left out, the cursor's own fields no longer say that the table has a number to fill;
    // only the registered layout does.
    cursor->SetLayout(full.subset({"Klok", "Naam"}));
    cursor->Open();
    for (int klok : {4, 5}) {
        cursor->Append();
        cursor->FieldByName("Klok").SetAsInteger(klok);
        cursor->Post();
    }
    {
        TableWriter writer(*cursor);
        writer.set(writer.fieldIndex("Klok"), 6);
        writer.append();
        writer.finish();
    }
    // Without a registered layout the cursor's own fields are all it has.
    auto unknown = table("WRITTEN");
    unknown->SetLayout(bookLayout("WRITTEN").subset({"Klok", "Naam"}));
    unknown->Open();
    unknown->Append();
    unknown->FieldByName("Klok").SetAsInteger(7);
    unknown->Post();
    EXPECT_EQ(stored("POSTED"), QStringList({"integer|1|4|NULL|||null|", "integer|2|5|NULL|||null|",
                                             "integer|3|6|NULL|||null|"}));
    // No provider answers for WRITTEN, so Nr stays null: typeof gives "null" and the value itself
    // an empty cell, then comes Klok 7.
    EXPECT_EQ(stored("WRITTEN"), QStringList({"null||7|NULL|||null|"}));
}

}  // namespace
