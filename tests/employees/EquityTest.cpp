/*
 * Checks the equity tables from counting through to the printed page. A person is added to a
 * tally, which picks a row by category, level or termination reason and a column by designation
 * and gender. Totals are added as a separate step, the finished tally is copied into two data
 * sets, and a report layout prints from those. The first tests feed the tally and the data sets by
 * hand and the layout fixture prepares real pages, while the last fixture runs the menu commands
 * over five stored employees. Expected counts are mostly written as sparse maps of "row,column" to
 * count, so a stray cell fails a comparison just as a missing one does.
 */
#include "employees/EquityReports.h"
#include "employees/EquityTallies.h"

#include "EmployeePaySheetTest.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"

#include <QMenu>

#include <map>

// Google Test finds this overload by argument type and uses it to print a QString in a failure
// message as quoted text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::employees {
namespace {

using report::BandKind;
using toolstest::EmployeeTablesTest;

// Category, level and reason default to empty, so a case needs to name just the one that its table
// reads.
EquityPerson person(bool permanent, const char *designation, const char *gender, const char *category = "",
                    const char *level = "", const char *reason = "")
{
    return {permanent, designation, gender, category, level, reason};
}

// The cells a tally holds other than 0, as "row,column" -> count.
std::map<QString, int> filled(const EquityTally &t)
{
    // The bounds take in the total rows and the total column, so once total() has run the map
    // holds those sums too. An empty map means that nobody was counted.
    std::map<QString, int> cells;
    for (int row = 1; row <= t.rows(); ++row)
        for (int column = 1; column <= kEquityColumns; ++column)
            if (t.at(row, column) != 0)
                cells[QStringLiteral("%1,%2").arg(row).arg(column)] = t.at(row, column);
    return cells;
}

// The row key is matched from its start and case-sensitively: "Legisxyz" lands in row 1, while
// "professionals" lands nowhere. Designation must match whole, or the person is dropped. Gender
// never drops anyone: whatever is not exactly "Manlik", even "manlik" or an empty text, goes to a
// female column. Non-permanent people skip the row key and go to a row of their own, 11 for
// categories and 8 for levels, and are left out of terminations.
TEST(EquityTally, EachPersonLandsInOneCellOrNone)
{
    using T = EquityTable;
    // Columns 1 to 3 are African, Coloured and Indian men, 4 to 6 the women of the same groups, 7
    // white women, 8 white men, and 9 and 10 foreign men and women. White women thus come before
    // white men, the reverse of the order in the other groups.
    const struct {
        const char *what;
        EquityTable table;
        EquityPerson person;
        int row, column;  // 0, 0: counted nowhere
    } cases[] = {
        {"professional", T::Categories, person(true, "African", "Manlik", "Professionals"), 2, 1},
        {"elementary", T::Categories, person(true, "Indian", "Vroulik", "Elementary occupations"), 9, 6},
        {"prefix only", T::Categories, person(true, "Coloured", "Manlik", "Legisxyz"), 1, 2},
        {"keys are case-sensitive", T::Categories, person(true, "African", "Manlik", "professionals"), 0, 0},
        {"category matching no key", T::Categories, person(true, "African", "Manlik", "Pilots"), 0, 0},
        {"non-permanent, any category", T::Categories, person(false, "African", "Manlik"), 11, 1},
        {"non-permanent level", T::Levels, person(false, "African", "Manlik"), 8, 1},
        {"non-permanent are no terminations", T::Terminations, person(false, "African", "Manlik", "", "", "Other"),
         0, 0},
        {"foreign national female", T::Categories, person(true, "Non designated", "Vroulik", "Clerks"), 4, 10},
        {"foreign national male", T::Categories, person(true, "Non designated", "Manlik", "Clerks"), 4, 9},
        {"white female", T::Categories, person(true, "White", "Vroulik", "Clerks"), 4, 7},
        {"white male", T::Categories, person(true, "White", "Manlik", "Clerks"), 4, 8},
        {"no gender counts as female", T::Categories, person(true, "Coloured", "", "Clerks"), 4, 5},
        {"gender compared whole", T::Categories, person(true, "African", "manlik", "Clerks"), 4, 4},
        {"empty designation", T::Categories, person(true, "", "Manlik", "Clerks"), 0, 0},
        {"designation compared whole", T::Categories, person(true, "african", "Manlik", "Clerks"), 0, 0},
        {"unskilled foreign national", T::Levels, person(true, "Non designated", "Manlik", "", "Unskilled"), 6, 9},
        {"Prof of the levels", T::Levels,
         person(true, "White", "Manlik", "", "Professionally qualified and experienced, mid managemid"), 3, 8},
        {"terminated for other reasons", T::Terminations,
         person(true, "Non designated", "Vroulik", "", "", "Other"), 6, 10},
        {"no employment period", T::Terminations, person(true, "African", "Manlik"), 0, 0},
    };
    for (const auto &c : cases) {
        // A new tally for each case keeps earlier people out. total() is not called, so a counted
        // person fills exactly one cell.
        EquityTally t(c.table);
        t.add(c.person);
        std::map<QString, int> expected;
        // Row 0 leaves the expected map empty, which states that no cell at all may be filled.
        if (c.row)
            expected[QStringLiteral("%1,%2").arg(c.row).arg(c.column)] = 1;
        EXPECT_EQ(filled(t), expected) << c.what;
    }
}

// Follows five people through the sums. The four who are counted land in 1,1 and 1,4 and 5,8 and
// 8,10. The fifth has no designation and must not reach any total either.
TEST(EquityTally, TotalsByRowPermanentAndGrand)
{
    EquityTally levels(EquityTable::Levels);
    levels.add(person(true, "African", "Manlik", "", "Top management"));
    levels.add(person(true, "African", "Vroulik", "", "Top management"));
    levels.add(person(true, "White", "Manlik", "", "Semi-skilled"));
    levels.add(person(false, "Non designated", "Vroulik"));
    levels.add(person(true, "", "Manlik", "", "Top management"));  // counted nowhere
    levels.total();
    EXPECT_EQ(levels.rows(), 9);
    EXPECT_EQ(levels.at(1, 11), 2);
    EXPECT_EQ(levels.at(5, 11), 1);
    // Row 7 sums the permanent rows 1 to 6. Column 1 has one person there, and the row total is 2
    // from row 1 plus 1 from row 5, which makes 3.
    EXPECT_EQ(levels.at(7, 1), 1);
    EXPECT_EQ(levels.at(7, 11), 3);
    EXPECT_EQ(levels.at(8, 11), 1);
    // The loop includes the total column, so the grand total row must be permanent plus
    // non-permanent there as well.
    for (int column = 1; column <= kEquityColumns; ++column)
        EXPECT_EQ(levels.at(9, column), levels.at(7, column) + levels.at(8, column)) << column;
    // The bound stops short of the total column, which would otherwise be added to itself. The
    // total rows have to add up across just as the ordinary ones do.
    for (int row = 1; row <= levels.rows(); ++row) {
        int sum = 0;
        for (int column = 1; column < kEquityTotalColumn; ++column)
            sum += levels.at(row, column);
        EXPECT_EQ(levels.at(row, kEquityTotalColumn), sum) << row;
    }
    // 3 permanent people and 1 non-permanent one.
    EXPECT_EQ(levels.at(9, 11), 4);

    // The termination table has no grand total row.
    EquityTally terminations(EquityTable::Terminations);
    // Two different reasons in the same column, so the 2 in row 7 can come about just by summing
    // over rows.
    terminations.add(person(true, "Indian", "Manlik", "", "", "Resignation"));
    terminations.add(person(true, "Indian", "Manlik", "", "", "Misconduct"));
    terminations.total();
    EXPECT_EQ(terminations.rows(), 7);
    EXPECT_EQ(terminations.at(7, 3), 2);
    EXPECT_EQ(terminations.at(7, 11), 2);

    // Totals add to their cells: right once after a reset.
    levels.reset();
    // reset() has to clear the totals along with the counts. If the old sums stayed, the next
    // total() would add to them.
    EXPECT_TRUE(filled(levels).empty());
    levels.add(person(true, "African", "Manlik", "", "Unskilled"));
    levels.total();
    // One person in 6,1 gives six cells: rows 6, 7 and 9, each in column 1 and in the total
    // column. Row 8 stays at 0 and so does not appear.
    EXPECT_EQ(filled(levels), (std::map<QString, int>{{"6,1", 1}, {"6,11", 1}, {"7,1", 1}, {"7,11", 1},
                                                      {"9,1", 1}, {"9,11", 1}}));
}

// A cell's field name is its row followed by its column with nothing between. Columns stop at 10
// and row totals live in the T fields of the other set, so the names stay distinct: "110" is row
// 1, column 10, and "111" is row 11, column 1.
TEST(EquityDataSets, OneHundredTwentyCellsAndTwelveTotals)
{
    store::ClientDataSet cells;
    store::ClientDataSet totals;
    createEquityDataSets(cells, totals);
    EXPECT_EQ(cells.Name(), QStringLiteral("CDS_OccupatCat"));
    EXPECT_EQ(totals.Name(), QStringLiteral("CDS_OccupatCatT"));
    const QStringList names = cells.FieldNames();
    ASSERT_EQ(names.size(), 120);
    EXPECT_EQ(names.first(), QStringLiteral("11"));
    // Fields run row by row, ten to a row, so index 9 ends row 1 and index 100 starts row 11.
    EXPECT_EQ(names.at(9), QStringLiteral("110"));
    EXPECT_EQ(names.at(10), QStringLiteral("21"));
    EXPECT_EQ(names.at(100), QStringLiteral("111"));  // row 11, column 1
    EXPECT_EQ(names.last(), QStringLiteral("1210"));
    EXPECT_EQ(cells.FieldByName(QStringLiteral("1210")).Size(), 20);
    EXPECT_EQ(totals.FieldNames().size(), 12);
    EXPECT_EQ(totals.FieldNames().last(), QStringLiteral("T12"));

    // A table fills its own rows only.
    EquityTally levels(EquityTable::Levels);
    levels.add(person(true, "African", "Manlik", "", "Senior management"));
    levels.total();
    fillEquityDataSets(levels, cells, totals);
    // The whole table is held in one record, with a field for each cell.
    EXPECT_EQ(cells.RecordCount(), 1);
    EXPECT_EQ(cells.FieldByName("21").AsString(), QStringLiteral("1"));
    EXPECT_EQ(cells.FieldByName("22").AsString(), QStringLiteral("0"));
    // A row that belongs to the table gets "0" where nobody was counted. The rows past its end, 10
    // to 12 for levels, stay null, so null tells an absent row from an empty one.
    EXPECT_EQ(cells.FieldByName("910").AsString(), QStringLiteral("0"));
    for (const char *empty : {"101", "1110", "121"})
        EXPECT_TRUE(cells.FieldByName(empty).IsNull()) << empty;
    EXPECT_EQ(totals.FieldByName("T2").AsString(), QStringLiteral("1"));
    EXPECT_EQ(totals.FieldByName("T9").AsString(), QStringLiteral("1"));
    EXPECT_TRUE(totals.FieldByName("T10").IsNull());

    // Nobody is added here: even so the seven rows of this table must read "0" and row 8 must stay
    // null.
    EquityTally terminations(EquityTable::Terminations);
    terminations.total();
    // A second pair of sets, because the first already holds values in rows 8 and 9 from the
    // levels table.
    store::ClientDataSet cells2;
    store::ClientDataSet totals2;
    createEquityDataSets(cells2, totals2);
    fillEquityDataSets(terminations, cells2, totals2);
    EXPECT_EQ(cells2.FieldByName("710").AsString(), QStringLiteral("0"));
    EXPECT_TRUE(cells2.FieldByName("81").IsNull());
    EXPECT_TRUE(totals2.FieldByName("T8").IsNull());
}

// The printed texts of the table band: headings first, then each row's
// label, ten counts and total.
class EquityLayout : public ::testing::Test {
protected:
    // Takes a tally to a prepared page through the same steps as a report: create the fields, fill
    // them, build the layout over the sets, prepare it. The tally must already be totalled. The
    // page is returned by value, so it outlives the local document and layout.
    report::Page page(EquityTable table, const EquityTally &tally)
    {
        createEquityDataSets(m_cells, m_totals);
        fillEquityDataSets(tally, m_cells, m_totals);
        const auto layout = equityReportLayout(table, m_cells, m_totals);
        const report::Document doc = report::Prepare(*layout);
        // The table has to fit on one page, since the callers look at the first page alone.
        EXPECT_EQ(doc.pageCount(), 1);
        return doc.pages.at(0);
    }

    // The sets are shared by all calls within one test, so createEquityDataSets must cope with
    // sets that an earlier table has already set up and filled.
    store::ClientDataSet m_cells;
    store::ClientDataSet m_totals;
};

TEST_F(EquityLayout, TitlesHeadingsAndRowLabels)
{
    const QStringList heads{"Designated", "Non-designated", "Total", "Male", "Female", "White Male",
                            "Foreign Nationals", "A", "C", "I", "A", "C", "I", "W", "W", "Male", "Female"};
    // Title and heading are separate texts compared exactly: the first title has two spaces
    // between its words where its heading has one.
    const struct {
        EquityTable table;
        const char *title;
        const char *heading;
        QStringList rows;
    } cases[] = {
        {EquityTable::Categories, "Occupational  Categories", "Occupational Categories",
         {"Legislators, senior officials and managers", "Professionals", "Technicians and associate professionals",
          "Clerks", "Service and sales workers", "Skilled agricultural and fishery workers",
          "Craft and related trades workers", "Plant-, machine operators and assemblers", "Elementary occupations",
          "TOTAL PERMANENT", "Non - permanent employees", "GRAND TOTAL"}},
        {EquityTable::Levels, "Occupational Levels", "Occupational Levels",
         {"Top Management", "Senior Management", "Professionally qualified and experienced",
          "Skilled technical+academically qualified", "Semiskilled+discretionary decision making",
          "Unskilled and defined decision making", "TOTAL PERMANENT", "Non - permanent employees",
          "GRAND TOTAL"}},
        {EquityTable::Terminations, "Terminations", "Terminations",
         {"Resignation", "Non renewal of contract", "Dismissal - Operational requirements (retrenchment)",
          "Dismissal - misconduct", "Dismissal - incapacity", "Other", "TOTAL"}},
    };
    for (const auto &c : cases) {
        EquityTally tally(c.table);
        // The category, level and reason each select row 2 of their own table, so one person
        // serves all three cases. Coloured and "Vroulik" give column 5.
        tally.add(person(true, "Coloured", "Vroulik", "Professionals", "Senior management", "Non-renewal"));
        tally.total();
        const report::Page p = page(c.table, tally);
        EXPECT_EQ(p.orientation, report::Orientation::Landscape);
        EXPECT_EQ(p.texts(BandKind::ReportTitle), QStringList{QString::fromUtf8(c.title)});
        const QStringList texts = p.texts(BandKind::MasterData);
        // One heading, 17 column heads and 12 texts a row: 162 texts for the 12 category rows, 126
        // for levels and 102 for terminations. This must stop the test on a mismatch, as the
        // slices below are indexed without further checks.
        ASSERT_EQ(texts.size(), 1 + heads.size() + 12 * c.rows.size());
        EXPECT_EQ(texts.first(), QString::fromUtf8(c.heading));
        EXPECT_EQ(texts.mid(1, heads.size()), heads);
        for (int row = 0; row < c.rows.size(); ++row) {
            // Row 0 takes texts 18 to 29. Within the slice, index 0 is the label, 1 to 10 are the
            // columns of the same number and 11 is the row total.
            const QStringList line = texts.mid(1 + heads.size() + 12 * row, 12);
            EXPECT_EQ(line.first(), c.rows[row]);
            // The one person: row 2, column 5, its total and the permanent
            // and grand totals below.
            const bool counted = row == 1 || line.first().contains(QLatin1String("TOTAL"));
            EXPECT_EQ(line.at(5), counted ? "1" : "0") << c.title << " " << row;
            EXPECT_EQ(line.at(11), counted ? "1" : "0") << c.title << " " << row;
        }
    }
}

// The commands over a small mixed employee file.
class EquityReportsTest : public EmployeeTablesTest {
protected:
    // Each employee differs from the others in what a command may select on: 2 is active but lacks
    // the Equity flag, 3 has the flag but is inactive, 4 is active and terminated, and 5 is not
    // permanent. Changing one of them shifts the expected counts in several tests below.
    EquityReportsTest()
    {
        employees().SetIndexName(QStringLiteral("Numeries"));
        add(1, "Active Equity", {{"Permanent", true}, {"Designation", "African"}, {"Geslag", "Manlik"},
                                 {"Level", "Top management"}, {"Category", "Professionals"}, {"Equity", true},
                                 {"Recruited", true}, {"Trained", true}, {"Function", "Operational"}});
        add(2, "Active No Equity", {{"Permanent", true}, {"Designation", "White"}, {"Geslag", "Vroulik"},
                                    {"Level", "Unskilled"}, {"Category", "Elementary occupations"},
                                    {"Recruited", true}, {"Disabled", true}, {"Function", "Supportive"}});
        add(3, "Gone Equity", {{"Aktief", "Onaktief"}, {"Permanent", true}, {"Designation", "Indian"},
                               {"Geslag", "Vroulik"}, {"Level", "Semi-skilled"}, {"Equity", true},
                               {"Terminated", true}, {"Disabled", true}});
        // Each reason must be set right after its period is added, because setReason writes to the
        // period that is last at that moment. Adding both periods first would put both reasons on
        // the later one.
        addPeriod(3, QDate(2015, 1, 5), QDate(2018, 6, 30));
        setReason(3, "Misconduct");
        addPeriod(3, QDate(2019, 1, 1), QDate(2021, 2, 28));
        setReason(3, "Resignation");
        add(4, "Active Terminated", {{"Permanent", true}, {"Designation", "Non designated"}, {"Geslag", "Manlik"},
                                     {"Level", "Skilled technical"}, {"Equity", true}, {"Terminated", true}});
        addPeriod(4, QDate(2020, 1, 1), QDate(2024, 1, 31));
        setReason(4, "Operational requirement");
        add(5, "Casual", {{"Designation", "Coloured"}, {"Geslag", "Manlik"}, {"Equity", true}, {"Trained", true}});
        // The additions and setReason move the cursor, so it is put back to the first record
        // before a test starts.
        employees().First();
    }

    // An active employee with every equity flag off but those given (a new
    // record starts with some of them on).
    void add(int number, const char *name, const QVariantMap &values)
    {
        // Defaults go in first and the given values last, since insert replaces an existing key.
        // That is how employee 3 becomes "Onaktief" and how employee 5, given no Permanent value,
        // ends up non-permanent.
        QVariantMap all{{"Aktief", "Aktief"}};
        for (const char *flag : {"Permanent", "Disabled", "Equity", "Recruited", "Promoted", "Terminated", "Trained"})
            all.insert(QString::fromLatin1(flag), false);
        for (auto it = values.begin(); it != values.end(); ++it)
            all.insert(it.key(), it.value());
        addEmployee(number, QString::fromUtf8(name), all);
    }

    // The employee must be selected first, because periods() is not told whose periods to show.
    // The employee cursor stays on that person afterwards.
    void setReason(int number, const char *reason)
    {
        goToEmployee(number);
        periods().Last();
        periods().Edit();
        periods().FieldByName("EquityReason").SetAsString(QString::fromUtf8(reason));
        periods().Post();
    }

    // Runs the command as the menu would select it and returns its filled cells, totals included.
    // The submenu is passed for short captions such as "All"; the longer ones are found with it
    // left empty.
    std::map<QString, int> counted(const char *caption, const char *submenu = "")
    {
        return filled(countEquity(fd(), equityCommand(QString::fromUtf8(caption), QString::fromUtf8(submenu))));
    }
};

TEST_F(EquityReportsTest, EachCommandCountsItsSelection)
{
    using M = std::map<QString, int>;
    // Cells with the row and permanent/grand totals that follow from them.
    const auto levels = [](std::initializer_list<std::pair<int, int>> cells, int nonPermanentColumn = 0) {
        // Each permanent cell raises six counts: itself, its row total, and rows 7 and 9 in both
        // its column and column 11. The cell 1,1 gives 1,1 and 1,11 and 7,1 and 7,11 and 9,1 and
        // 9,11. Shared totals build up through the increments, so three cells make 7,11 equal 3.
        M m;
        for (auto [row, column] : cells) {
            for (const QString &key : {QStringLiteral("%1,%2").arg(row).arg(column), QStringLiteral("%1,11").arg(row),
                                       QStringLiteral("7,%1").arg(column), QStringLiteral("7,11"),
                                       QStringLiteral("9,%1").arg(column), QStringLiteral("9,11")})
                ++m[key];
        }
        // A non-permanent person adds to rows 8 and 9 but not to row 7. Column 0 means there is
        // none.
        if (nonPermanentColumn)
            for (const QString &key : {QStringLiteral("8,%1").arg(nonPermanentColumn), QStringLiteral("8,11"),
                                       QStringLiteral("9,%1").arg(nonPermanentColumn), QStringLiteral("9,11")})
                ++m[key];
        return m;
    };
    // Active ones by status, whatever their flag: 1, 2, 4 and the casual 5.
    EXPECT_EQ(counted("Occupational Levels including disabilities"), levels({{1, 1}, {6, 7}, {4, 9}}, 2));
    // Employees 2 and 3 are both disabled, but 3 is inactive and drops out.
    EXPECT_EQ(counted("Occupational Levels with disabilities only"), levels({{6, 7}}));
    // The others by the flag, whatever the status: 2 is recruited but not included.
    EXPECT_EQ(counted("Recruited including disabilities"), levels({{1, 1}}));
    // Of the two recruited, 1 is not disabled and 2 is not flagged for equity, so nobody remains.
    EXPECT_TRUE(counted("Recruited with disabilities only").empty());
    // Employee 3 is counted although inactive, because the Equity flag decides here.
    EXPECT_EQ(counted("Terminated including disabilities"), levels({{5, 6}, {4, 9}}));
    EXPECT_EQ(counted("Terminated with disabilities only"), levels({{5, 6}}));
    EXPECT_EQ(counted("Operational"), levels({{1, 1}}));
    // Employee 2 is counted although the Equity flag is off, so this command does not follow the
    // flag that kept the same person out of the recruited ones.
    EXPECT_EQ(counted("Supportive"), levels({{6, 7}}));
    // The trained employees are 1 and 5; the latter is not permanent and so shows up in column 2
    // of row 8.
    EXPECT_EQ(counted("Levels - All"), levels({{1, 1}}, 2));
    EXPECT_TRUE(counted("Promoted including disabilities").empty());

    // The last employment period gives the reason: 3 resigned after an
    // earlier misconduct.
    EXPECT_EQ(counted("All", "Termination"),
              (M{{"1,6", 1}, {"1,11", 1}, {"3,9", 1}, {"3,11", 1}, {"7,6", 1}, {"7,9", 1}, {"7,11", 2}}));
    EXPECT_EQ(counted("Disabilities only", "Termination"), (M{{"1,6", 1}, {"1,11", 1}, {"7,6", 1}, {"7,11", 1}}));
    // Employee 4 is active but has no category, and so is missing here even from the totals: 2
    // permanent and 1 non-permanent make 3, where the levels table reached 4.
    EXPECT_EQ(counted("Occupational Categories including disabilities"),
              (M{{"2,1", 1}, {"2,11", 1}, {"9,7", 1}, {"9,11", 1}, {"10,1", 1}, {"10,7", 1}, {"10,11", 2},
                 {"11,2", 1}, {"11,11", 1}, {"12,1", 1}, {"12,2", 1}, {"12,7", 1}, {"12,11", 3}}));

    // With only the active employees shown, the terminated one who left is not seen.
    employees().SetFilter(QStringLiteral("(Aktief = 'Aktief')"));
    employees().SetFiltered(true);
    EXPECT_EQ(counted("Terminated including disabilities"), levels({{4, 9}}));
}

// Clears the Equity flag, then runs the commands that select on it and expects empty tallies.
// Counting walks the employee records, so it also has to restore the record that was current
// before.
TEST_F(EquityReportsTest, NoOneIncludedGivesZerosAndTheCursorStays)
{
    // Employee 2 is left out because its flag is already off.
    for (int n : {1, 3, 4, 5}) {
        goToEmployee(n);
        employees().Edit();
        employees().FieldByName("Equity").SetAsBoolean(false);
        employees().Post();
    }
    // A record in the middle is chosen on purpose: a count that ended on the first or last
    // employee would be noticed.
    goToEmployee(4);
    for (const EquityCommand &command : equityCommands()) {
        // Commands that do not select on the flag can still count people, so they are passed over.
        if (command.selection.flags.contains(QStringLiteral("Equity"))) {
            EXPECT_TRUE(filled(countEquity(fd(), command)).empty()) << command.caption.toStdString();
        }
    }
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 4);
}

TEST_F(EquityReportsTest, TheMenuShowsEachReportAndTheNextStartsFromZero)
{
    QMenu menu;
    QWidget owner;
    addEquityCommands(&menu, &owner);
    QStringList captions;
    QAction *categories = nullptr;
    QAction *terminations = nullptr;
    for (QAction *a : menu.actions()) {
        captions << a->text();
        if (a->menu())
            for (QAction *item : a->menu()->actions()) {
                // Texts are compared whole, so "Levels - All" is not mistaken for "All".
                if (item->text() == QLatin1String("Occupational Categories including disabilities"))
                    categories = item;
                if (item->text() == QLatin1String("All"))
                    terminations = item;
            }
    }
    EXPECT_EQ(captions, QStringList({"EEA2", "Workforce movement", "Termination", "Skills training", "Operational",
                                     "Supportive"}));
    // Both actions are triggered through their pointers below, so a missing one has to end the
    // test here.
    ASSERT_TRUE(categories && terminations);

    // Declared before the handler, which captures it by reference. The documents are stored by
    // value so that they can be examined after the preview form is gone.
    std::vector<report::Document> shown;
    // Stands in for the user at each modal form: it keeps the document and answers with mrOk. The
    // cast is unchecked, so the triggered commands must open nothing modal but a preview.
    m_payroll.onModal([&](ui::Form &form) {
        shown.push_back(static_cast<report::TPreviewForm &>(form).document());
        return int(ui::mrOk);
    });
    // The same report runs twice before a different one. Counts carried over from the first run
    // would make the second grand total 6 instead of 3.
    categories->trigger();
    categories->trigger();
    terminations->trigger();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].pages.at(0).texts(BandKind::MasterData), shown[1].pages.at(0).texts(BandKind::MasterData));
    // T12 is the grand total of the categories table: employees 1, 2 and 5.
    const report::PlacedItem *grand = shown[1].pages.at(0).find(QStringLiteral("T12"));
    ASSERT_TRUE(grand);
    EXPECT_EQ(grand->text, QStringLiteral("3"));
    EXPECT_EQ(shown[2].pages.at(0).texts(BandKind::ReportTitle), QStringList{"Terminations"});
    // T7 is the total row of the shorter terminations table: employees 3 and 4.
    const report::PlacedItem *total = shown[2].pages.at(0).find(QStringLiteral("T7"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->text, QStringLiteral("2"));
    EXPECT_TRUE(m_payroll.dialogs().problems().isEmpty());
}

}  // namespace
}  // namespace kv::employees
