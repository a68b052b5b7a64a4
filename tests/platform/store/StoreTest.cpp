/*
 * Runs the dataset layer against real SQLite files in temporary folders, and the in-memory dataset
 * without a file. The fixture gives each test a new folder holding empty STAFF and LINES tables,
 * helpers that open cursors on them and fill them, and a walk that turns what a cursor shows into
 * a list of numbers. Most tests seed four rows whose order differs by index, change an order,
 * range, filter, link or transaction, and compare the walk with the list worked out by hand.
 * Cursors on one folder share a connection held by the session, which is let go after each fixture
 * test, before the folder is removed.
 */
#include "platform/rtl/Errors.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/BatchMove.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Filter.h"
#include "platform/store/Query.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <iterator>
#include <limits>
#include <utility>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace kv::store;

namespace {

// The staff table the tests share. Nommer is the primary key, which the duplicate key tests rely
// on; Naam holds ten characters, which the cutting test relies on; Dubbel is calculated and has no
// column in the file. The two indexes put the seeded rows in different orders, so a walk shows
// which one is in force.
TableLayout staffLayout()
{
    TableLayout l(QStringLiteral("STAFF"));
    l.field("Nommer", FieldType::Smallint)
        .str("Naam", 10)
        .str("Werkspan", 20)
        .field("Tarief", FieldType::Currency)
        .field("Begin", FieldType::Date)
        .field("Nota", FieldType::Memo)
        .field("Foto", FieldType::Graphic)
        .calc("Dubbel", FieldType::Currency)
        .primaryKey({"Nommer"})
        .index("Numeries", {"Nommer"})
        .index("Alfabeties", {"Naam", "Nommer"});
    return l;
}

// The detail table. Its Nommer index lets several lines share a number, and Nr stands in front of
// Nommer, so the link field lies second here and first in STAFF. A link test below depends on that
// difference in position.
TableLayout lineLayout()
{
    TableLayout l(QStringLiteral("LINES"));
    l.field("Nr", FieldType::AutoInc).field("Nommer", FieldType::Smallint).field("Bedrag", FieldType::Float);
    l.index("Nommer", {"Nommer"});
    return l;
}

// GoogleTest builds a new object of this class for each test, so no rows, files or cursors carry
// over from one test to the next.
class StoreTest : public ::testing::Test {
protected:
    // Creates both tables through short-lived Table objects that are never opened. A failed ASSERT
    // stops the set-up, and GoogleTest then skips the test body, so no test runs without its
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        Table t;
        t.SetDatabaseName(folder);
        t.SetTableName("STAFF");
        t.SetLayout(staffLayout());
        t.CreateTable();
        Table l;
        l.SetDatabaseName(folder);
        l.SetTableName("LINES");
        l.SetLayout(lineLayout());
        l.CreateTable();
    }
    // The session keeps connections beyond the life of the tables that used them. They are let go
    // here, after the test's own cursors have gone and before the destructor of dir removes the
    // files.
    void TearDown() override { Session::instance().closeAll(); }

    // Each call gives a new, open cursor on the same stored rows, so two calls in one test see one
    // table through two cursors. The layout, the index and the calculation are set before Open, so
    // that the first record shown already has its order and its Dubbel.
    std::unique_ptr<Table> staff(const QString &index = "Numeries")
    {
        auto t = std::make_unique<Table>("Staff");
        t->SetDatabaseName(folder);
        t->SetTableName("STAFF");
        t->SetLayout(staffLayout());
        t->SetIndexName(index);
        // A null Tarief reads as 0.0, so Dubbel becomes 0 rather than null for a row without a
        // tariff.
        t->OnCalcFields = [](DataSet &ds) {
            ds["Dubbel"].SetAsFloat(ds["Tarief"].AsFloat() * 2);
        };
        t->Open();
        return t;
    }

    // The lines table in Nommer order, one line a number (Bedrag a tenth of
    // it), a detail of the master's staff on Nommer.
    std::unique_ptr<Table> lineTable(std::initializer_list<int> numbers, DataSource &master)
    {
        // The lines are posted while the table has no master. Once linked, it would show the
        // master's lines alone and fill Nommer in a new row from the master, so the link is made
        // last.
        auto t = std::make_unique<Table>("Lines");
        t->SetDatabaseName(folder);
        t->SetTableName("LINES");
        t->SetLayout(lineLayout());
        t->SetIndexFieldNames("Nommer");
        t->Open();
        for (int no : numbers) {
            t->Append();
            (*t)["Nommer"].SetAsInteger(no);
            (*t)["Bedrag"].SetAsFloat(no / 10.0);
            t->Post();
        }
        // The source is passed by address and belongs to the caller. The tests declare it before
        // the detail, so that the detail goes first, or unlink the detail before the source goes
        // out of scope.
        t->SetMasterFields("Nommer");
        t->SetMasterSource(&master);
        return t;
    }

    // The lines table of another folder, created there when asked.
    static void pointAtLines(Table &t, const QString &otherFolder, bool create = false)
    {
        // Leaves the opening to the caller. Without create, the table must already exist in that
        // folder by the time it is opened.
        t.SetDatabaseName(otherFolder);
        t.SetTableName("LINES");
        t.SetLayout(lineLayout());
        if (create)
            t.CreateTable();
    }

    // Goes through the normal Append, set and Post cycle, so the cursor's events run and its range
    // and filter apply. The cursor stands on the new row afterwards when that row is shown, and
    // some tests edit it straight away.
    static void add(Table &t, int no, const QString &name, const QString &team, double tariff,
                    QDate begin = QDate(2024, 3, 1))
    {
        t.Append();
        t["Nommer"].SetAsInteger(no);
        t["Naam"].SetAsString(name);
        t["Werkspan"].SetAsString(team);
        t["Tarief"].SetAsFloat(tariff);
        t["Begin"].SetValue(begin);
        t.Post();
    }

    // Entered as 30, 10, 20, 40, which is neither the order by number (10, 20, 30, 40) nor the one
    // by name (20, 10, 30, 40), so a walk in entry order would be noticed. Team A has two rows, B
    // and C one each; the quote in O'Neil and the tariff of 40.5 serve the filter tests.
    void seed(Table &t)
    {
        add(t, 30, "Cele", "A", 30.0, QDate(2023, 1, 10));
        add(t, 10, "Botha", "B", 10.0, QDate(2024, 6, 1));
        add(t, 20, "Adams", "A", 20.0, QDate(2022, 2, 2));
        add(t, 40, "O'Neil", "C", 40.5, QDate(2024, 1, 15));
    }

    // Walks under the current order, range and filter, and leaves the cursor at the end, so a test
    // that cares about the current row must position it again. An empty dataset is at Eof right
    // after First and gives an empty list.
    static QList<int> numbers(DataSet &ds)
    {
        QList<int> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds["Nommer"].AsInteger();
        return out;
    }

    // Removes the folder and its files when the fixture is destroyed. Its path, kept in folder, is
    // also the name under which the session finds the connection.
    QTemporaryDir dir;
    QString folder;
};

TEST_F(StoreTest, NavigatesInIndexOrderAndSwitchesIndex)
{
    auto t = staff();
    seed(*t);
    EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40}));
    t->First();
    EXPECT_TRUE(t->Bof());
    t->Prior();
    EXPECT_TRUE(t->Bof());
    // Moving past either end keeps the cursor on the last real row: RecNo stays 1 after Prior on
    // the first row, and 4, not 5, after Next on the last.
    EXPECT_EQ(t->RecNo(), 1);
    t->Last();
    EXPECT_TRUE(t->Eof());
    t->Next();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 4);
    // Switching the index reorders the open table: Adams 20, Botha 10, Cele 30, O'Neil 40.
    t->SetIndexName("Alfabeties");
    EXPECT_EQ(numbers(*t), (QList<int>{20, 10, 30, 40}));
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(StoreTest, FindKeyFindNearestAndLocate)
{
    auto t = staff();
    seed(*t);
    EXPECT_TRUE(t->FindKey({20}));
    EXPECT_EQ(t->FieldByName("Naam").AsString(), "Adams");
    EXPECT_FALSE(t->FindKey({25}));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 20);  // a failed FindKey does not move
    // FindNearest stops at the first key not below the one asked for, so 25 gives 30. With no such
    // key, as for 99, it ends on the last row.
    t->FindNearest({25});
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 30);
    t->FindNearest({99});
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 40);

    EXPECT_TRUE(t->Locate("Werkspan;Naam", {"A", "Cele"}));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 30);
    // The first option ignores case and the second accepts the start of a value, so "bot" finds
    // Botha. Without them the same text has to match the whole name in its own case, and the
    // search two lines below fails without moving the cursor.
    EXPECT_TRUE(t->Locate("Naam", "bot", {true, true}));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 10);
    EXPECT_FALSE(t->Locate("Naam", "bot"));
    EXPECT_EQ(t->Lookup("Nommer", {40}, "Naam").toString(), "O'Neil");
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 10);  // Lookup does not move
}

// On the leading fields of the order, Locate and Lookup search the sort
// keys; the answer must be the one a walk over the rows gives: the first
// match in the current order, only among the rows the filter leaves.
TEST_F(StoreTest, LocateOnTheOrderFieldsFindsTheFirstMatchAmongTheFilteredRows)
{
    auto t = staff();
    seed(*t);
    // Gives a second Adams, entered after the first. By name and then number the order is Adams
    // 20, Adams 25, Botha 10, Cele 30, O'Neil 40, so the first match on the name alone must be 20.
    add(*t, 25, "Adams", "B", 25.0);
    t->SetIndexName("Alfabeties");  // Naam, Nommer: two "Adams"
    EXPECT_TRUE(t->Locate("Naam", "Adams"));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 20);
    EXPECT_TRUE(t->Locate("Naam;Nommer", {"Adams", 25}));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 25);
    EXPECT_FALSE(t->Locate("Naam", "adams"));  // case counts unless asked otherwise
    EXPECT_TRUE(t->Locate("Naam", "adams", {true, false}));
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 20);

    t->SetIndexName("Numeries");
    t->SetFilter("Werkspan = 'A'");
    t->SetFiltered(true);
    // The filter leaves 20 and 30, so First puts the cursor on 20. The failed search for 10 must
    // leave it there.
    t->First();
    EXPECT_FALSE(t->Locate("Nommer", 10));  // filtered out
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 20);
    EXPECT_TRUE(t->Locate("Nommer", "30"));  // the value is taken as the field's type
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 30);
    EXPECT_TRUE(t->Lookup("Nommer", {10}, "Naam").isNull());
    EXPECT_EQ(t->Lookup("Nommer", {20}, "Naam").toString(), "Adams");
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 30);
}

// The guard closes only what it opened, once, and leaves open tables open.
TEST_F(StoreTest, OpenedTablesClosesOnlyWhatItOpened)
{
    auto open = staff();
    auto closed = staff();
    closed->Close();
    {
        // One table is open already and one is not. The guard opens the second and has to remember
        // which of the two it opened.
        OpenedTables tables{open.get(), closed.get()};
        EXPECT_TRUE(closed->Active());
        // After this the guard has nothing left to close. Its destructor must therefore leave the
        // table alone that is opened again below.
        tables.closeAll();
        EXPECT_FALSE(closed->Active());
        closed->Open();  // opened by someone else since: not the guard's any more
    }
    EXPECT_TRUE(open->Active());
    EXPECT_TRUE(closed->Active());
}

// A filter for a scope: the dataset is narrowed inside and has its own
// filter back afterwards, also when an error ends the scope.
TEST_F(StoreTest, KeepFilterNarrowsForTheScopeAndPutsTheFilterBack)
{
    auto t = staff();
    seed(*t);
    t->SetFilter("Nommer >= 20");
    t->SetFiltered(true);
    try {
        // The scope's filter replaces the one before and is not joined to it: 10 fails "Nommer >=
        // 20", yet it is the row shown inside.
        KeepFilter narrowed(*t, "Nommer = 10");
        EXPECT_EQ(numbers(*t), QList<int>{10});
        // Unwinding destroys the guard before the handler is entered, so the old filter is back by
        // the time the checks below run.
        throw kv::KovaldiError("report failed");
    } catch (const kv::KovaldiError &) {
    }
    EXPECT_EQ(t->Filter(), "Nommer >= 20");
    EXPECT_TRUE(t->Filtered());
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30, 40}));
}

TEST_F(StoreTest, SetRangeLimitsRowsAndCancelRangeRestores)
{
    auto t = staff();
    seed(*t);
    // Both ends belong to the range, and neither has to exist as a key: 15 is no row's number,
    // while 30 is one and is shown.
    t->SetRange({15}, {30});
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30}));
    add(*t, 50, "Dube", "A", 1.0);  // outside the range: posted but not shown
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30}));
    t->CancelRange();
    EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40, 50}));
}

// A named index and a list of fields replace each other, as in Delphi: the
// order follows the one set last, the other reads empty, and a range of the
// old order is dropped.
TEST_F(StoreTest, IndexNameAndIndexFieldNamesReplaceEachOtherAndDropTheRange)
{
    auto t = staff();
    seed(*t);
    t->SetRange({15}, {30});
    // Sorted by team and then number the rows are A 20, A 30, B 10, C 40. The range from 15 to 30
    // was a range of numbers and has no meaning in this order; all four rows are shown again.
    t->SetIndexFieldNames("Werkspan;Nommer");
    EXPECT_EQ(t->IndexName(), QString());
    EXPECT_EQ(t->IndexFieldNames(), "Werkspan;Nommer");
    EXPECT_EQ(t->indexFields(), (QStringList{"Werkspan", "Nommer"}));
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30, 10, 40}));

    // Narrows the table to team A, which is 20 and 30. The walk after the next switch shows four
    // rows, so this range has gone as well.
    t->SetRange({"A"}, {"A"});
    t->SetIndexName("Alfabeties");
    EXPECT_EQ(t->IndexFieldNames(), QString());
    EXPECT_EQ(t->IndexName(), "Alfabeties");
    EXPECT_EQ(numbers(*t), (QList<int>{20, 10, 30, 40}));

    // A closed table only remembers the order and takes it on opening.
    t->Close();
    t->SetIndexFieldNames("Naam");
    EXPECT_EQ(t->IndexName(), QString());
    t->Open();
    EXPECT_EQ(numbers(*t), (QList<int>{20, 10, 30, 40}));
    t->SetIndexName("Numeries");
    EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40}));
}

TEST_F(StoreTest, FilterExpressions)
{
    auto t = staff();
    seed(*t);
    // Each filter is paired with the numbers it must leave, in number order. The mixed-case one
    // shows that "not" binds tighter than "and": (not team A) and tariff above 10 leaves 40, since
    // 10 has a tariff of exactly 10. Applied to the whole expression, "not" would also let 10
    // through. A doubled quote stands for one quote, and dates are compared with ISO text.
    struct Case {
        const char *filter;
        QList<int> expected;
    } cases[] = {
        {"Werkspan = 'A'", {20, 30}},
        {"(Werkspan = 'A') and (Nommer <= 25)", {20}},
        {"Werkspan = 'A' OR Werkspan = 'C'", {20, 30, 40}},
        {"not (Werkspan = 'A')", {10, 40}},
        {"NOT Werkspan = 'A' AnD Tarief > 10", {40}},
        {"Naam = 'O''Neil'", {40}},
        {"Tarief >= 20.5", {30, 40}},
        {"Begin < '2024-01-01'", {20, 30}},
        {"Begin >= '2024-01-15' and Begin <= '2024-06-01'", {10, 40}},
        {"Nota IS NULL and [Naam] <> 'Cele'", {10, 20, 40}},
        {"Naam = ''", {}},
    };
    for (const Case &c : cases) {
        // Each filter is set while filtering is off and switched off again after its check, so
        // every case starts from the full table.
        t->SetFilter(c.filter);
        t->SetFiltered(true);
        EXPECT_EQ(numbers(*t), c.expected) << c.filter;
        t->SetFiltered(false);
    }
    // An incomplete comparison, an unknown field and an open bracket are refused when the filter
    // is set, even though filtering is off at that moment. All four rows remain visible
    // afterwards.
    EXPECT_THROW(t->SetFilter("Werkspan = "), kv::DataSetError);
    EXPECT_THROW(t->SetFilter("Onbekend = 1"), kv::DataSetError);
    EXPECT_THROW(t->SetFilter("(Nommer = 1"), kv::DataSetError);
    EXPECT_EQ(t->RecordCount(), 4);
}

// A filter over stored fields judges each row on those fields alone: no
// row has its calculated fields worked out to be judged, only the record
// the cursor then stands on. One over a calculated field works them out.
TEST_F(StoreTest, AFilterWorksOutCalculatedFieldsOnlyWhenItReadsThem)
{
    auto t = staff();
    seed(*t);
    int calculations = 0;
    // Takes the place of the handler that staff() installed, so it has to work out Dubbel itself
    // as well as count.
    t->OnCalcFields = [&](DataSet &ds) {
        ++calculations;
        ds["Dubbel"].SetAsFloat(ds["Tarief"].AsFloat() * 2);
    };
    t->SetFilter("(Werkspan = 'A') and (Tarief > 25)");
    t->SetFiltered(true);
    // Of the team A rows, 20 has a tariff of 20 and 30 one of 30, so 30 alone passes. The single
    // calculation is for that row, on which the cursor now stands.
    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(numbers(*t), (QList<int>{30}));
    EXPECT_DOUBLE_EQ((*t)["Dubbel"].AsFloat(), 60);

    t->SetFiltered(false);
    calculations = 0;
    t->SetFilter("Dubbel > 50");
    t->SetFiltered(true);
    // Each of the four rows needs its Dubbel to be judged: 20, 40, 60 and 81 in number order, of
    // which 60 and 81 pass. The check is a lower bound because the record the cursor lands on may
    // be worked out once more.
    EXPECT_GE(calculations, 4);
    EXPECT_EQ(numbers(*t), (QList<int>{30, 40}));
}

TEST_F(StoreTest, QuotedTextCannotEscapeTheFilter)
{
    auto t = staff();
    seed(*t);
    // Placed between plain quotes, this text would end the literal after the x and add a second
    // condition on Nommer. Quoted properly it is one long name that no row has, so the result is
    // empty.
    const QString hostile = "x' or Nommer > '0";
    t->SetFilter("Naam = " + QuotedFilterText(hostile));
    t->SetFiltered(true);
    EXPECT_TRUE(t->IsEmpty());
    t->SetFilter("Naam = " + QuotedFilterText("O'Neil"));
    EXPECT_EQ(numbers(*t), (QList<int>{40}));
}

TEST_F(StoreTest, OnFilterRecordAndCaseInsensitiveFilter)
{
    auto t = staff();
    seed(*t);
    // The callback reads a calculated field, so Dubbel must be worked out before each row is
    // judged. Its values are 20, 40, 60 and 81 in number order, and 10 is the row that drops out.
    t->SetOnFilterRecord([](DataSet &ds, bool &accept) { accept = ds["Dubbel"].AsFloat() > 30; });
    t->SetFiltered(true);
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30, 40}));
    t->SetOnFilterRecord(nullptr);
    // The single option makes the comparison ignore case. Filtering is still on from above, so the
    // text set on the next line takes effect at once.
    t->SetFilterOptions({true});
    t->SetFilter("Naam = 'ADAMS'");
    EXPECT_EQ(numbers(*t), (QList<int>{20}));
}

TEST_F(StoreTest, EventsRunAndAbortCancelsSilently)
{
    auto t = staff();
    QStringList log;
    // Runs within Append, before the caller sets any field, so it can supply defaults. The value Z
    // is there as soon as Append returns.
    t->OnNewRecord = [&](DataSet &ds) {
        log << "new";
        ds["Werkspan"].SetAsString("Z");
    };
    t->BeforePost = [&](DataSet &ds) {
        log << "beforepost";
        if (ds["Nommer"].IsNull())
            kv::Abort();
    };
    t->AfterPost = [&](DataSet &) { log << "afterpost"; };
    t->BeforeDelete = [&](DataSet &ds) {
        if (ds["Nommer"].AsInteger() == 10)
            kv::Abort();
    };
    t->Append();
    EXPECT_EQ(t->FieldByName("Werkspan").AsString(), "Z");
    // The abort leaves the record in Insert with what was entered, so the user could complete it.
    // It has to be cancelled before the table is used further.
    EXPECT_THROW(t->Post(), kv::AbortError);
    EXPECT_EQ(t->State(), DataSetState::Insert);
    t->Cancel();
    EXPECT_TRUE(t->IsEmpty());
    add(*t, 10, "Botha", "B", 10);
    // The first "new" and "beforepost" come from the aborted record, which has no "afterpost". The
    // other three come from the row that was stored.
    EXPECT_EQ(log, (QStringList{"new", "beforepost", "new", "beforepost", "afterpost"}));
    EXPECT_THROW(t->Delete(), kv::AbortError);
    EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(StoreTest, CalculatedFieldsFollowEveryReadAndEdit)
{
    auto t = staff();
    seed(*t);
    ASSERT_TRUE(t->FindKey({40}));
    EXPECT_DOUBLE_EQ(t->FieldByName("Dubbel").AsFloat(), 81.0);
    t->Edit();
    // Dubbel follows the edit buffer at once, 1.25 giving 2.5 before any post. Cancel brings back
    // the tariff of 40.5 and with it 81.
    t->FieldByName("Tarief").SetAsFloat(1.25);
    EXPECT_DOUBLE_EQ(t->FieldByName("Dubbel").AsFloat(), 2.5);
    t->Cancel();
    EXPECT_DOUBLE_EQ(t->FieldByName("Dubbel").AsFloat(), 81.0);
    // Nothing stores a calculated field.
    Query q;
    q.SetDatabaseName(folder);
    // The query is given no layout, so it shows the columns that the file really has.
    q.SetSQL("SELECT * FROM STAFF");
    q.Open();
    EXPECT_EQ(q.FindField("Dubbel"), nullptr);
}

TEST_F(StoreTest, StringsAreCutNullIsKeptApartFromZero)
{
    auto t = staff();
    t->Append();
    t->FieldByName("Nommer").SetAsInteger(0);
    // Sixteen letters go into a field of ten, and the first ten are kept without an error. The
    // empty text set on the next line reads back as null, while the 0 in Nommer stays a value.
    t->FieldByName("Naam").SetAsString("Abcdefghijklmnop");
    t->FieldByName("Werkspan").SetAsString("");
    t->Post();
    // Closing and opening reads the row from the store again, so the checks below judge what was
    // saved and not what the edit buffer held.
    t->Close();
    t->Open();
    EXPECT_EQ(t->FieldByName("Naam").AsString(), "Abcdefghij");
    EXPECT_FALSE(t->FieldByName("Nommer").IsNull());
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 0);
    EXPECT_TRUE(t->FieldByName("Tarief").IsNull());
    EXPECT_EQ(t->FieldByName("Tarief").AsFloat(), 0.0);
    EXPECT_TRUE(t->FieldByName("Werkspan").IsNull());
    EXPECT_THROW(t->FieldByName("Naam").SetAsString("x"), kv::DataSetError);  // not in edit mode
    t->Edit();
    EXPECT_THROW(t->FieldByName("Tarief").SetAsString("abc"), kv::KovaldiError);
}

// Dates are kept as the text Qt gives an ISO date, for every year it writes
// and for the years it leaves empty; a stored date reads back as written.
TEST_F(StoreTest, DatesAreStoredAsQtWritesAnIsoDate)
{
    const QDate dates[] = {QDate(1, 1, 1),     QDate(999, 12, 31), QDate(2024, 2, 29), QDate(2025, 3, 1),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 6, 7),    QDate()};
    for (const QDate &date : dates)
        EXPECT_EQ(isoDateText(date), date.toString(Qt::ISODate)) << date.toString(Qt::TextDate).toStdString();
    auto t = staff();
    t->Open();
    // Takes three of the dates that have a text through the file and back. The year doubles as the
    // key; 9999 still fits a Smallint.
    for (const QDate &date : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31)}) {
        t->Append();
        t->FieldByName("Nommer").SetAsInteger(date.year());
        t->FieldByName("Begin").SetValue(date);
        t->Post();
        t->Refresh();
        // The row is looked up by its key after the refresh, so the check does not depend on where
        // Refresh leaves the cursor.
        ASSERT_TRUE(t->Locate("Nommer", date.year()));
        EXPECT_EQ(t->FieldByName("Begin").AsDate(), date);
    }
}

TEST(FieldValues, FloatMoneyAndCurrencyRefuseWhatTheCurrencyTypeCannotHoldAndNameTheField)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const FieldType type : {FieldType::Float, FieldType::Money, FieldType::Currency}) {
        // An in-memory dataset needs no folder, which is why these tests do without the fixture.
        // The name given here is the table name expected in the messages.
        ClientDataSet cds("Amounts");
        cds.FieldDefs().field("Bedrag", type).calc("Dubbel", type);
        cds.OnCalcFields = [](DataSet &ds) { ds["Dubbel"].SetAsFloat(ds["Bedrag"].AsFloat() * 1e6); };
        cds.CreateDataSet();
        cds.Append();
        cds["Bedrag"] = 12.5;
        SCOPED_TRACE(fieldTypeName(type).toStdString());
        // Doubles of this size lie 0.125 apart. The limit of 922337203685477.5807 falls between
        // two of them: .625 is the first one above it and must be refused, and .5 is the last one
        // below it and is accepted further down. Text is converted and held to the same range.
        const QVariant refused[] = {nan, inf, -inf, 1e15, -1e15, 922337203685477.625, -922337203685477.625,
                                    QStringLiteral("1e300"), QStringLiteral(" -1e16 ")};
        for (const QVariant &value : refused) {
            SCOPED_TRACE(value.toString().toStdString());
            try {
                cds["Bedrag"].SetValue(value);
                ADD_FAILURE() << "taken";
            } catch (const kv::rtl::ConversionError &e) {
                EXPECT_TRUE(e.message().contains("for field 'Bedrag' of table Amounts")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("922337203685477.5807")) << e.message().toStdString();
            }
            // The range is checked before the field changes, so 12.5 has to survive each refused
            // value.
            EXPECT_EQ(cds["Bedrag"].AsFloat(), 12.5);  // the value before stays
        }
        // The edges of the currency type, as doubles hold them, are taken.
        for (const QVariant &value : {QVariant(922337203685477.5), QVariant(-922337203685477.5),
                                      QVariant(QStringLiteral("-922337203685477")), QVariant(0.0001)}) {
            EXPECT_NO_THROW(cds["Bedrag"].SetValue(value)) << value.toString().toStdString();
            EXPECT_EQ(cds["Bedrag"].AsFloat(), value.toDouble());
        }
        // A calculated field may hold more: it is worked out, not typed or stored.
        cds["Bedrag"] = 1e12;
        cds.Post();
        // 1e12 times 1e6 is 1e18, far above the currency maximum of about 9.2e14, and the
        // calculated field still holds it.
        EXPECT_EQ(cds["Dubbel"].AsFloat(), 1e18);
    }
}

// A currency field holds the four-decimal currency value of what it is
// given, through a post of the cursor and through a writer alike; Float and
// Money fields, and a calculated currency field, keep their doubles. A value
// out of range names the field and the table.
TEST(FieldValues, ACurrencyFieldStoresFourDecimalsAndFloatAndMoneyFieldsTheirDoubles)
{
    QTemporaryDir dir;
    TableLayout layout("AMOUNTS");
    layout.field("Bedrag", FieldType::Currency)
        .field("Hoev", FieldType::Float)
        .field("Totaal", FieldType::Money)
        .calc("Dubbel", FieldType::Currency);
    Table t("Table7");
    t.SetDatabaseName(dir.path());
    t.SetTableName("AMOUNTS");
    t.SetLayout(layout);
    t.CreateTable();
    // The factor gives Dubbel more than four decimals, so a calculated field that was rounded like
    // a stored currency would show.
    t.OnCalcFields = [](DataSet &ds) { ds["Dubbel"].SetAsFloat(ds["Hoev"].AsFloat() * 1.00001); };
    t.Open();
    const struct {
        QVariant given;
        double currency;
    } cases[] = {
        {780.80000000000007, 780.8},  {0.12345, 0.1235},  // the double lies above the tie
        {2.00005, 2.0},                                    // below it
        {0.03125, 0.0312},                                 // an exact tie, to the even unit
        {-1.23456, -1.2346},          {QStringLiteral(" 12.34567 "), 12.3457},
        {1e12 + 0.85, 1000000000000.85},
    };
    {
        // Each case is written twice, first by the cursor and then by the writer, so that both
        // ways in can be compared for the same value.
        TableWriter writer(t);
        for (const auto &c : cases) {
            t.Append();
            for (const char *field : {"Bedrag", "Hoev", "Totaal"})
                t[field].SetValue(c.given);
            EXPECT_EQ(t["Bedrag"].AsFloat(), c.currency) << "as set: " << c.given.toString().toStdString();
            t.Post();
            for (const char *field : {"Bedrag", "Hoev", "Totaal"})
                writer.set(writer.fieldIndex(field), c.given);
            writer.append();
        }
        writer.finish();
    }
    auto db = Database::openFolder(dir.path());
    // Reads the columns with plain SQL, so the stored doubles are compared without the field
    // classes in between. Ordering by rowid gives the rows as they were entered.
    StatementLease st = db->prepare("SELECT Bedrag, Hoev, Totaal FROM AMOUNTS ORDER BY rowid");
    // Rows come in pairs, so row / 2 is the case: rows 0 and 1 belong to the first, rows 2 and 3
    // to the second.
    for (int row = 0; row < 2 * int(std::size(cases)); ++row) {
        const auto &c = cases[row / 2];
        SCOPED_TRACE(c.given.toString().toStdString());
        ASSERT_TRUE(st.step());
        // Going through text lets one line handle the numbers and the padded text alike: "
        // 12.34567 " is trimmed and becomes 12.34567.
        const double given = c.given.toString().trimmed().toDouble();
        EXPECT_EQ(st.columnDouble(0), c.currency);
        EXPECT_EQ(st.columnDouble(1), given);
        EXPECT_EQ(st.columnDouble(2), given);
    }
    st.reset();
    t.First();
    // An exact comparison: the first row's Hoev kept its double and the product was not rounded to
    // four decimals, which would have given 780.8078.
    EXPECT_EQ(t["Dubbel"].AsFloat(), 780.80000000000007 * 1.00001);

    // Out of range: the cursor's field and the writer name the table.
    const QString refused = QStringLiteral("'1E20' is not a valid value for field 'Hoev' of table AMOUNTS. The "
                                           "allowed range is %1")
                                .arg(kv::rtl::CurrencyRangeText());
    t.Edit();
    try {
        // The message must name the table AMOUNTS and not the component, which is called Table7.
        // The writer further down has to give the very same text.
        t["Hoev"].SetAsFloat(1e20);
        ADD_FAILURE() << "taken";
    } catch (const kv::rtl::ConversionError &e) {
        EXPECT_EQ(e.message(), refused);
    }
    t.Cancel();
    TableWriter writer(t);
    try {
        writer.set(writer.fieldIndex("Hoev"), 1e20);
        ADD_FAILURE() << "taken";
    } catch (const kv::rtl::ConversionError &e) {
        EXPECT_EQ(e.message(), refused);
    }
    t.Close();
    // This test has no fixture and therefore no TearDown. The session is closed by hand before dir
    // removes the folder.
    Session::instance().closeAll();
}

TEST(FieldValues, DisplayTextFollowsTheFieldsDisplayFormat)
{
    ClientDataSet cds("Shown");
    cds.FieldDefs()
        .field("Bedrag", FieldType::Currency)
        .field("Ouderdom", FieldType::Float)
        .field("Dae", FieldType::Smallint)
        .field("Hoev", FieldType::Float)
        .display({"Bedrag"}, "#0.00")
        .display({"Ouderdom"}, "#0.0")
        .display({"Dae"}, "0.0");
    cds.CreateDataSet();
    cds.Append();
    struct Case {
        const char *field;
        QVariant value;
        const char *shown;
        const char *plain;
    };
    // Each value is paired with its shown and its plain text. Halves are shown rounded away from
    // zero, -17.125 as -17.13, unlike the stored currency, where an exact tie goes to the even
    // unit. A value that rounds to zero loses its minus sign, null is shown as nothing rather than
    // 0.00, and Hoev, having no format, shows its plain text.
    const Case cases[] = {
        {"Bedrag", 1234.5, "1234.50", "1234.5"},      {"Bedrag", 0.0, "0.00", "0"},
        {"Bedrag", -0.004, "0.00", "-0.004"},         {"Bedrag", -17.125, "-17.13", "-17.125"},
        {"Bedrag", QVariant(), "", ""},               {"Ouderdom", 41.6837782340862, "41.7", "41.6837782340862"},
        {"Ouderdom", 65.0, "65.0", "65"},             {"Dae", 3, "3.0", "3"},
        {"Hoev", 2.5, "2.5", "2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        cds[c.field].SetValue(c.value);
        EXPECT_EQ(cds[c.field].DisplayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(cds[c.field].AsString(), QString::fromUtf8(c.plain));
    }
}

TEST(Layouts, DisplayFormatsNameNumberFieldsOfTheLayout)
{
    TableLayout l("SHOWN");
    l.field("Bedrag", FieldType::Currency).str("Naam", 10).display({"Bedrag"}, "#0.00");
    EXPECT_EQ(l.findField("Bedrag")->displayFormat, "#0.00");
    EXPECT_EQ(l.subset({"Bedrag"}).findField("Bedrag")->displayFormat, "#0.00");  // a subset keeps it
    EXPECT_TRUE(l.validate().isEmpty());
    // Declaring a format for a wrong field raises no error. validate() collects such mistakes and
    // returns one line for each, in the order they were declared.
    l.display({"Naam"}, "#0.00").display({"Geen"}, "#0.0");
    EXPECT_EQ(l.validate(), (QStringList{"SHOWN: display format on field Naam, which is no number",
                                         "SHOWN: display format for unknown field Geen"}));
}

TEST_F(StoreTest, MemoBlobAndAutoInc)
{
    auto t = staff();
    add(*t, 1, "A", "A", 1);
    t->Edit();
    // Longer than 5000 characters and with a carriage return and line feed inside: a memo must be
    // neither cut nor have its line ends changed.
    const QString memo = QString("line one\r\nline two ") + QString(5000, QChar('x'));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. The 11 bytes are the ten written here and the literal's closing zero.
    const QByteArray blob("\x00\x01\xff binary", 11);
    t->FieldByName("Nota").SetAsString(memo);
    t->FieldByName("Foto").SetValue(blob);
    t->Post();
    t->Refresh();
    EXPECT_EQ(t->FieldByName("Nota").AsString(), memo);
    EXPECT_EQ(t->FieldByName("Foto").AsBytes(), blob);

    Table lines;
    lines.SetDatabaseName(folder);
    lines.SetTableName("LINES");
    lines.SetLayout(lineLayout());
    lines.Open();
    for (int i = 0; i < 3; ++i) {
        lines.Append();
        lines["Nommer"].SetAsInteger(1);
        lines.Post();
        // The number the database gave is in the record straight after Post, without a refresh.
        // The table starts empty, so the numbers are 1, 2 and 3.
        EXPECT_EQ(lines["Nr"].AsInteger(), i + 1);
    }
}

TEST_F(StoreTest, BookmarksSurviveDeletesOfOtherRows)
{
    auto t = staff();
    seed(*t);
    ASSERT_TRUE(t->FindKey({30}));
    // A bookmark stands for the row and not for its position: 30 is third now and second once 10
    // is deleted, and the bookmark still leads to Cele.
    const Bookmark mark = t->GetBookmark();
    ASSERT_TRUE(t->FindKey({10}));
    t->Delete();
    ASSERT_TRUE(t->FindKey({40}));
    t->Delete();
    EXPECT_EQ(t->RecordCount(), 2);
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName("Naam").AsString(), "Cele");
    // Now the marked row itself goes. The bookmark becomes invalid, and going to it is an error
    // rather than a move to a neighbour.
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(mark));
    EXPECT_THROW(t->GotoBookmark(mark), kv::DataSetError);
}

// The shown bookmarks are the rows a walk visits, in its order, under the
// cursor's order, range and filter, and leave the current row where it is.
TEST_F(StoreTest, ShownBookmarksAreTheRowsAWalkVisits)
{
    auto t = staff();
    seed(*t);
    // Moves the cursor to the end, so the tests take the current row's number or the shown
    // bookmarks before or after it on purpose.
    const auto walked = [&t] {
        std::vector<Bookmark> marks;
        for (t->First(); !t->Eof(); t->Next())
            marks.push_back(t->GetBookmark());
        return marks;
    };
    t->SetIndexName("Alfabeties");
    const std::vector<Bookmark> all = walked();
    EXPECT_EQ(all.size(), 4u);
    ASSERT_TRUE(t->Locate("Nommer", 30));
    EXPECT_EQ(t->ShownBookmarks(), all);
    EXPECT_EQ(t->FieldByName("Nommer").AsInteger(), 30);

    t->SetIndexName("Numeries");
    t->SetRange({15}, {40});
    t->SetFilter("Werkspan = 'A'");
    t->SetFiltered(true);
    // Taken before walked() moves the cursor. The range leaves 20, 30 and 40, and the filter then
    // drops 40, which is in team C.
    const std::vector<Bookmark> shown = t->ShownBookmarks();
    EXPECT_EQ(shown, walked());
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30}));
}

TEST_F(StoreTest, EditingAKeyMovesTheRowInPlace)
{
    auto t = staff();
    seed(*t);
    ASSERT_TRUE(t->FindKey({10}));
    t->Edit();
    // Turning 10 into 35 moves Botha from the first place to the third, between 30 and 40. The
    // cursor goes along with the row, so its name and RecNo can be checked without searching.
    t->FieldByName("Nommer").SetAsInteger(35);
    t->Post();
    EXPECT_EQ(t->FieldByName("Naam").AsString(), "Botha");
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(numbers(*t), (QList<int>{20, 30, 35, 40}));
    // A cursor opened afterwards sorts the stored rows for itself and must agree with the one that
    // moved its row in place.
    auto other = staff();
    EXPECT_EQ(numbers(*other), (QList<int>{20, 30, 35, 40}));
}

TEST_F(StoreTest, MasterDetailFollowsTheMasterAndCanBeChangedAtRunTime)
{
    auto master = staff();
    seed(*master);
    DataSource src(master.get());
    auto detail = lineTable({10, 10, 20, 30}, src);
    Table &lines = *detail;
    master->First();
    EXPECT_EQ(lines.RecordCount(), 2);
    master->Next();
    EXPECT_EQ(lines.RecordCount(), 1);
    // A new detail row takes the master's key.
    lines.Append();
    EXPECT_EQ(lines["Nommer"].AsInteger(), 20);
    lines.Post();
    EXPECT_EQ(lines.RecordCount(), 2);
    // The last member of staff is 40, who has no lines.
    master->Last();
    EXPECT_TRUE(lines.IsEmpty());
    lines.SetMasterSource(nullptr);
    // Without a master the table shows everything: the four lines from the start and the one added
    // for 20.
    EXPECT_EQ(lines.RecordCount(), 5);
}

TEST_F(StoreTest, ADetailFollowsAMasterWithItsControlsOffOnlyWhenAsked)
{
    auto master = staff();
    seed(*master);
    DataSource src(master.get());
    auto detail = lineTable({10, 10, 20}, src);
    Table &lines = *detail;
    master->First();
    ASSERT_EQ(lines.RecordCount(), 2);

    // With its controls off the master does not notify the detail, which keeps showing the two
    // lines of 10 while the master stands on 20.
    master->DisableControls();
    master->Next();
    EXPECT_EQ(lines.RecordCount(), 2);  // the master told nobody
    lines.FollowMaster();
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 20);
    master->Next();
    lines.FollowMaster();
    EXPECT_TRUE(lines.IsEmpty());
    // The master goes back to 10 while the detail still shows the empty result for 30. The two
    // lines come back when the controls are turned on.
    master->First();
    master->EnableControls();  // the move catches up when the controls come back
    EXPECT_EQ(lines.RecordCount(), 2);
    lines.SetMasterSource(nullptr);
}

// Counts the reads of a table's rows that a detail makes when it follows
// its master (its SELECT of the rowids of one master row).
class FetchCount {
public:
    // The table must be open, since its connection is the one watched. SQLite keeps one trace hook
    // per connection, so a second counter on the same connection would take the place of the
    // first.
    FetchCount(Table &table, const char *name) : m_db(table.database().handle()), m_name(QLatin1String(name))
    {
        // Hands SQLite the address of this object, which is why the class cannot be copied and has
        // to stay where it is.
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &FetchCount::traced, this);
    }
    // Takes the hook away, so SQLite does not call into an object that has gone. The counter must
    // go before its connection is closed.
    ~FetchCount() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    FetchCount(const FetchCount &) = delete;
    FetchCount &operator=(const FetchCount &) = delete;
    // Returns the count and sets it back to zero, so each check sees the reads made since the one
    // before.
    int take() { return std::exchange(m_count, 0); }

private:
    static int traced(unsigned, void *self, void *, void *sql)
    {
        auto *counter = static_cast<FetchCount *>(self);
        const QString text = QString::fromUtf8(static_cast<const char *>(sql));
        // For this kind of event the last argument is the SQL text. Its opening words and the
        // table name single out the reads of row ids; with the quotes in "\"LINES\"" the name
        // matches as a quoted identifier and not as part of another word.
        if (text.startsWith(QLatin1String("SELECT rowid")) && text.contains(counter->m_name, Qt::CaseInsensitive))
            ++counter->m_count;
        return 0;
    }
    sqlite3 *m_db;
    QString m_name;
    int m_count = 0;
};

TEST_F(StoreTest, ADetailFetchesItsRowsOnlyWhenTheMastersLinkValueChanges)
{
    auto master = staff();
    seed(*master);
    DataSource src(master.get());
    auto detail = lineTable({10, 10, 20}, src);
    Table &lines = *detail;
    FetchCount fetches(lines, "\"LINES\"");
    master->First();
    ASSERT_EQ(lines.RecordCount(), 2);
    // Throws away the reads made while the master was being placed, so the counts below start from
    // zero.
    fetches.take();

    // A post, a refresh and a move back to the same row leave the link as it was.
    master->Edit();
    (*master)["Naam"].SetAsString("Bhengu");
    master->Post();
    master->Refresh();
    master->Next();
    master->Prior();
    // Next goes to 20 and Prior back to 10, one read each. The post of a name and the refresh
    // leave Nommer at 10 and add none.
    EXPECT_EQ(fetches.take(), 2);  // the move away and back
    EXPECT_EQ(lines.RecordCount(), 2);
    master->Edit();
    (*master)["Naam"].SetAsString("Botha");
    master->Post();
    EXPECT_EQ(fetches.take(), 0);

    // A changed link value brings the detail's rows for it.
    master->Edit();
    (*master)["Nommer"].SetAsInteger(15);
    EXPECT_EQ(fetches.take(), 0);  // not before the post
    master->Post();
    EXPECT_EQ(fetches.take(), 1);
    // The lines are looked up by the new number, 15, and the two lines of 10 no longer belong to
    // this row.
    EXPECT_TRUE(lines.IsEmpty());
    master->Next();  // 20
    EXPECT_EQ(fetches.take(), 1);
    EXPECT_EQ(lines.RecordCount(), 1);
    lines.SetMasterSource(nullptr);
}

// The link is worked out again when its fields, its master or the master's
// fields change: the detail follows the link as it is now.
TEST_F(StoreTest, ADetailFollowsTheLinkAsItIsNowWhenItsFieldsOrItsMasterChange)
{
    auto master = staff();
    seed(*master);
    DataSource staffSource(master.get());
    auto detail = lineTable({10, 20, 20, 30}, staffSource);
    Table &lines = *detail;
    master->First();  // 10, tariff 10.00
    master->Next();   // 20, tariff 20.00
    ASSERT_EQ(lines.RecordCount(), 2);

    // Linked by the tariff instead: 30's tariff, made 20.00, brings the
    // lines of 20; linked by the number again, those of 30.
    master->Next();
    // Here the tariff is 30.00, so the link finds the one line of 30 although the field now has
    // another name and type.
    lines.SetMasterFields("Tarief");
    EXPECT_EQ(lines.RecordCount(), 1);
    master->Edit();
    (*master)["Tarief"].SetAsCurrency(20);
    master->Post();
    EXPECT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 20);
    lines.SetMasterFields("Nommer");
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 30);

    // A master whose link field lies at another position (the lines'
    // Nommer follows their Nr).
    auto other = std::make_unique<Table>("OtherLines");
    other->SetDatabaseName(folder);
    other->SetTableName("LINES");
    other->SetLayout(lineLayout());
    other->SetIndexFieldNames("Nommer");
    other->Open();
    other->First();  // a line of 10
    // Declared after the detail, so it is destroyed first. The detail is linked back to
    // staffSource below, before that happens.
    DataSource otherSource(other.get());
    lines.SetMasterSource(&otherSource);
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 10);
    other->Last();  // the line of 30
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 30);

    // The master closed and opened with the same link: followed as before.
    lines.SetMasterSource(&staffSource);
    master->Close();
    // By name the first row is Adams, number 20, so after reopening the detail must show the two
    // lines of 20 and not those of the row the master stood on before.
    master->SetIndexName("Alfabeties");
    master->Open();
    master->First();  // Adams, 20
    EXPECT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines["Nommer"].AsInteger(), 20);
    lines.SetMasterSource(nullptr);
}

TEST_F(StoreTest, CalculatedFieldsThatReadADetailSeeTheDetailOfTheNewRow)
{
    auto master = staff();
    seed(*master);
    DataSource src(master.get());
    auto detail = lineTable({10, 10, 20}, src);
    Table &lines = *detail;
    // Reads the detail while the master's record is being worked out, so the detail has to follow
    // the master first. In the other order each row would show the count of the row before; the
    // right counts are 2, 1 and 0.
    master->OnCalcFields = [&](DataSet &ds) { ds["Dubbel"].SetAsFloat(lines.RecordCount()); };
    master->First();
    EXPECT_EQ(master->FieldByName("Dubbel").AsFloat(), 2.0);
    master->Next();
    EXPECT_EQ(master->FieldByName("Dubbel").AsFloat(), 1.0);
    master->Next();
    EXPECT_EQ(master->FieldByName("Dubbel").AsFloat(), 0.0);
    lines.SetMasterSource(nullptr);
}

TEST_F(StoreTest, EmptyTableAndTransactions)
{
    auto t = staff();
    seed(*t);
    {
        // The added and the deleted row are both undone when tx leaves its scope. The walk after
        // it uses the same cursor without reopening, so the cursor must take up the rollback.
        Transaction tx(t->database());
        add(*t, 60, "Ngubane", "B", 60);
        ASSERT_TRUE(t->FindKey({10}));
        t->Delete();
        // not committed: rolled back when it goes out of scope
    }
    EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40}));
    {
        Transaction tx(t->database());
        add(*t, 60, "Ngubane", "B", 60);
        tx.commit();
    }
    EXPECT_EQ(t->RecordCount(), 5);
    t->EmptyTable();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Eof());
}

TEST_F(StoreTest, UniqueKeyViolationIsAnErrorAndLeavesTheRecordInInsert)
{
    auto t = staff();
    seed(*t);
    t->Append();
    t->FieldByName("Nommer").SetAsInteger(20);
    // Nommer is the primary key and 20 is taken, so the database refuses the row. The record stays
    // in Insert, open to correction or Cancel, and the count stays at 4.
    EXPECT_THROW(t->Post(), kv::DatabaseError);
    EXPECT_EQ(t->State(), DataSetState::Insert);
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(StoreTest, BatchMoveByPositionAndByName)
{
    auto t = staff();
    seed(*t);
    TableLayout copyLayout("COPY");
    // These names do not occur in STAFF, so the fields can be paired by position alone: Nommer to
    // No, Naam to Wie, Werkspan to Span. STAFF's remaining fields have no partner here. Botha has
    // exactly the five letters that Wie holds.
    copyLayout.field("No", FieldType::Smallint).str("Wie", 5).field("Span", FieldType::String, 20);
    Table dest;
    dest.SetDatabaseName(folder);
    dest.SetTableName("COPY");
    dest.SetLayout(copyLayout);
    dest.CreateTable();
    bool eventRan = false;
    // The handler is in place before the move and must not be called, since BatchMove stores the
    // rows without running the destination's events.
    dest.BeforePost = [&](DataSet &) { eventRan = true; };
    EXPECT_EQ(BatchMove(*t, dest, BatchMode::Copy, BatchMapping::ByPosition), 4);
    EXPECT_FALSE(eventRan);
    dest.Open();
    dest.First();
    EXPECT_EQ(dest["No"].AsInteger(), 10);
    EXPECT_EQ(dest["Wie"].AsString(), "Botha");
    EXPECT_EQ(dest["Span"].AsString(), "B");

    ClientDataSet byName;
    // Naam and Tarief are found by name although they lie at other positions in STAFF. Other has
    // no source and stays null.
    byName.FieldDefs().field("Naam", FieldType::String, 10).field("Tarief", FieldType::Float).field("Other", FieldType::Integer);
    byName.CreateDataSet();
    EXPECT_EQ(BatchMove(*t, byName, BatchMode::Append, BatchMapping::ByName), 4);
    byName.First();
    EXPECT_EQ(byName["Naam"].AsString(), "Botha");
    EXPECT_DOUBLE_EQ(byName["Tarief"].AsFloat(), 10.0);
    EXPECT_TRUE(byName["Other"].IsNull());
}

TEST_F(StoreTest, QuickCheckReportsADamagedFile)
{
    // The cursor is a temporary and is gone by the end of this line, so no open table is in the
    // way of the damage done below.
    seed(*staff());
    const QString file = QDir(folder).filePath("kovaldi.sqlite");
    const auto garble = [&](qint64 offset, qint64 length) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.seek(offset));
        out.write(QByteArray(length, '\xA5'));
    };
    auto db = Session::instance().database(folder);
    EXPECT_TRUE(db->quickCheck("main").isEmpty());
    // SQLite numbers its pages from 1, so page n starts at byte (n - 1) * pageSize. With 4096-byte
    // pages, page 3 starts at byte 8192.
    const qint64 root = db->scalar("SELECT rootpage FROM main.sqlite_master WHERE name='STAFF'").toLongLong();
    const qint64 pageSize = db->scalar("PRAGMA main.page_size").toLongLong();
    // Makes the next request for the folder open the file anew, so the check reads the damaged
    // page from disk and not from an old connection's cache.
    Session::instance().closeAll();

    // A table's page overwritten: the file opens, the check finds it.
    garble((root - 1) * pageSize, pageSize);
    db = Session::instance().database(folder);
    EXPECT_FALSE(db->quickCheck("main").isEmpty());

    // The header overwritten under an open connection: too damaged to check.
    garble(0, 100);
    // A file too damaged to check is reported as a finding in the list, in the same way as other
    // damage. A wrong schema name is the caller's mistake and is thrown instead.
    EXPECT_EQ(db->quickCheck("main"), QStringList{"file is not a database"});
    EXPECT_THROW(db->quickCheck("nergens"), kv::DatabaseError);  // no such schema: not damage
}

TEST_F(StoreTest, SeveralFoldersAndOneTransactionOverAnAttachedFolder)
{
    QTemporaryDir other;
    Table shared;
    pointAtLines(shared, other.path(), true);

    // Joins the second folder to the connection of the first under the name prog. Tables opened on
    // that folder afterwards go through this connection, though they still name their own folder.
    Session::instance().attach(folder, other.path(), "prog");
    auto t = staff();
    Table s2;
    s2.SetDatabaseName(other.path());
    s2.SetTableName("LINES");
    s2.SetLayout(lineLayout());
    s2.Open();
    // A transaction belongs to one connection, so sharing it is what lets a single one cover both
    // folders.
    EXPECT_EQ(&s2.database(), &t->database());  // one connection
    {
        Transaction tx(t->database());
        add(*t, 1, "A", "A", 1);
        s2.Append();
        s2["Nommer"].SetAsInteger(1);
        s2.Post();
    }
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(s2.IsEmpty());
    {
        Transaction tx(t->database());
        add(*t, 1, "A", "A", 1);
        s2.Append();
        s2["Nommer"].SetAsInteger(1);
        s2.Post();
        tx.commit();
    }
    // The session is closed so that the table below opens the second folder by itself. That shows
    // the committed line went into that folder's own file.
    Session::instance().closeAll();
    Table check;
    check.SetDatabaseName(other.path());
    check.SetTableName("LINES");
    check.SetLayout(lineLayout());
    check.Open();
    EXPECT_EQ(check.RecordCount(), 1);
}

// Payrolls opened one after the other each attach the shared folder; their
// connections stay in the session. The shared folder's tables are reached
// through the connection that attached it last, and only there, however
// many connections the session holds and in whatever order.
TEST_F(StoreTest, AFolderAttachedAgainIsReachedOnlyThroughTheLastConnectionThatAttachedIt)
{
    QTemporaryDir shared, second, third;
    Table create;
    pointAtLines(create, shared.path(), true);
    // The first and the third folder come round twice, so the shared folder must also return to a
    // connection that had it before and lost it.
    const QString payrolls[] = {folder, second.path(), third.path(), folder, third.path()};
    for (const QString &payroll : payrolls) {
        SCOPED_TRACE(payroll.toStdString());
        Session::instance().attach(payroll, shared.path(), "prog");
        const auto db = Session::instance().database(payroll);
        for (const QString &other : payrolls) {
            // Compares paths rather than positions because of the repeats: the same folder met
            // again in the list is not another connection.
            if (other != payroll) {
                EXPECT_TRUE(Session::instance().database(other)->schemaFor(shared.path()).isEmpty());
            }
        }
        Table lines;
        pointAtLines(lines, shared.path());
        lines.Open();
        ASSERT_EQ(&lines.database(), db.get());
        {
            // The transaction is begun on the payroll's connection and the row posted through the
            // table. It can be undone here because both use that connection.
            Transaction tx(*db);
            lines.Append();
            lines["Nommer"].SetAsInteger(1);
            lines.Post();
        }  // rolled back with the payroll's transaction
        EXPECT_TRUE(lines.IsEmpty());
        // The next round takes the shared folder away from this connection, and a folder is not
        // detached while a cursor is open on it.
        lines.Close();
    }
}

TEST_F(StoreTest, QueryBindsParametersAndIsReadOnly)
{
    auto t = staff();
    seed(*t);
    Query q;
    q.SetDatabaseName(folder);
    // Parameters are written with a colon here and set by name without it. Each value is bound,
    // not pasted into the text.
    q.SetSQL("SELECT Nommer, Naam FROM STAFF WHERE Werkspan = :span AND Nommer <= :top ORDER BY Nommer");
    q.SetParam("span", "A");
    q.SetParam("top", 100);
    q.Open();
    EXPECT_EQ(numbers(q), (QList<int>{20, 30}));
    EXPECT_THROW(q.Edit(), kv::DataSetError);
    q.Close();
    // A changed parameter counts from the next Open. The whole text is compared as one team name,
    // so the quote and the OR in it have no effect and no row matches.
    q.SetParam("span", "A' OR 1=1 --");
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
}

TEST_F(StoreTest, ClientDataSetOrdersAndFilters)
{
    ClientDataSet cds("Names");
    cds.FieldDefs().field("StelselNaam", FieldType::String, 50);
    cds.CreateDataSet();
    for (const char *n : {"Plaas2025", "Admin2024", "Myn2025"}) {
        cds.Append();
        cds["StelselNaam"].SetAsString(n);
        cds.Post();
    }
    // The order is set after the rows are in, so it must sort what is already there: Plaas2025 was
    // entered first, and Admin2024 has to come first. The filter from 'M' then leaves Myn2025 and
    // Plaas2025.
    cds.SetIndexFieldNames("StelselNaam");
    cds.First();
    EXPECT_EQ(cds["StelselNaam"].AsString(), "Admin2024");
    cds.SetFilter("StelselNaam >= 'M'");
    cds.SetFiltered(true);
    EXPECT_EQ(cds.RecordCount(), 2);
    cds.EmptyDataSet();
    EXPECT_TRUE(cds.IsEmpty());
}

}  // namespace

namespace {

TEST_F(StoreTest, NestedTransactionsAreSavepointsThatRollBackAlone)
{
    auto t = staff();
    seed(*t);
    Database &db = t->database();
    {
        Transaction outer(db);
        add(*t, 50, "Buiten", "A", 1);
        {
            Transaction middle(db);
            add(*t, 60, "Middel", "A", 1);
            {
                Transaction inner(db);
                add(*t, 70, "Binne", "A", 1);
                // The outer, middle and inner transactions are open at this point. Row 70 was
                // added within the inner one and goes with it.
                EXPECT_EQ(db.transactionDepth(), 3);
            }  // rolled back alone
            EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40, 50, 60}));
            // Hands row 60 over to the outer transaction. It is not final until outer commits.
            middle.commit();
        }
        {
            Transaction dropped(db);
            ASSERT_TRUE(t->FindKey({10}));
            t->Delete();
            // Ends the savepoint before its scope does and brings back row 10. The rows 50 and 60
            // of the enclosing transaction are left as they are.
            dropped.rollback();
        }
        EXPECT_EQ(numbers(*t), (QList<int>{10, 20, 30, 40, 50, 60}));
        outer.commit();
        EXPECT_THROW(outer.commit(), kv::DatabaseError);  // once only
    }
    EXPECT_FALSE(db.inTransaction());
    // Letting the connection go and opening the folder again shows what reached the file, not
    // merely what the old connection saw.
    Session::instance().closeAll();
    EXPECT_EQ(numbers(*staff()), (QList<int>{10, 20, 30, 40, 50, 60}));
}

TEST_F(StoreTest, ATransactionKeepsItsDatabaseWhenTheSessionLetsGo)
{
    auto db = Session::instance().database(folder);
    Transaction tx(*db);
    db->exec("INSERT INTO STAFF (Nommer) VALUES (1)");
    // Watches the connection without keeping it alive. Once the local pointer is dropped and the
    // session is closed, the transaction is what still holds it.
    std::weak_ptr<Database> weak = db;
    db.reset();
    Session::instance().closeAll();
    EXPECT_FALSE(weak.expired());
    tx.commit();
    // Read through a new connection, so the count of 1 shows that the commit reached the file
    // after the session had let go.
    EXPECT_EQ(Session::instance().database(folder)->scalar("SELECT COUNT(*) FROM STAFF").toInt(), 1);
}

// A statement held across a detach stays usable; a cursor on the detached
// folder keeps the detach from happening.
TEST_F(StoreTest, DetachingAFolderWithAnOpenCursorIsRefusedAndHeldStatementsSurvive)
{
    QTemporaryDir other;
    Table shared;
    pointAtLines(shared, other.path(), true);
    Session::instance().attach(folder, other.path(), "prog");
    auto db = Session::instance().database(folder);
    Table lines;
    pointAtLines(lines, other.path());
    lines.Open();
    lines.Append();
    lines["Nommer"].SetAsInteger(1);
    lines.Post();

    // Prepared before the detach and left unused until after it. It reads the main schema, which
    // the detach does not touch.
    StatementLease held = db->prepare("SELECT COUNT(*) FROM main.STAFF");
    try {
        // Must fail with an error that names the open table, and leave the folder attached so that
        // the cursor goes on working.
        db->detach("prog");
        FAIL() << "detached under an open cursor";
    } catch (const kv::DataSetError &e) {
        EXPECT_TRUE(e.message().contains("the table LINES is open")) << e.message().toStdString();
    }
    lines.Next();  // the cursor still reads its folder
    EXPECT_EQ(lines["Nommer"].AsInteger(), 1);
    lines.Close();
    db->detach("prog");
    EXPECT_TRUE(db->schemaFor(other.path()).isEmpty());
    ASSERT_TRUE(held.step());
    // STAFF was never filled in this test, so the count is 0. The point is that the statement can
    // still be run.
    EXPECT_EQ(held.columnInt(0), 0);
    held.reset();
}

TEST_F(StoreTest, ErrorTextsLeaveTheStatementOutAndNameADamagedFile)
{
    auto t = staff();
    seed(*t);
    t->Append();
    t->FieldByName("Nommer").SetAsInteger(20);
    try {
        t->Post();
        FAIL() << "a duplicate key was stored";
    } catch (const kv::DatabaseError &e) {
        EXPECT_EQ(e.message(), "Key violation: another record already has this key (STAFF.Nommer)");
        // The statement is kept apart from the message, so a log can have it while the user sees a
        // plain sentence with the table and field.
        EXPECT_TRUE(e.sql().startsWith("INSERT INTO")) << e.sql().toStdString();
    }
    t->Cancel();
    try {
        t->database().exec("SELECT nothing FROM STAFF");
        FAIL();
    } catch (const kv::DatabaseError &e) {
        EXPECT_FALSE(e.message().contains("SELECT")) << e.message().toStdString();
    }
    // Closes the cursor before the session is closed and the file overwritten, so the damage below
    // is met by a new connection.
    t.reset();
    const QString file = QDir(folder).filePath("kovaldi.sqlite");
    Session::instance().closeAll();
    {
        // The braces close the file, and so write out its buffer, before the database is opened
        // again.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.write(QByteArray(100, '\xA5'));
    }
    try {
        // Opening and reading stand together in the try block, since SQLite may notice a bad
        // header at either step. Whichever it is, the message must give the file's path and call
        // it damaged.
        Session::instance().database(folder)->scalar("SELECT COUNT(*) FROM STAFF");
        FAIL() << "a damaged file was read";
    } catch (const kv::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("damaged")) << e.message().toStdString();
    }
}

}  // namespace
