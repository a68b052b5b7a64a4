// Detail levels under the master data: rows of a linked table under each
// printed record, their headers and footers with their own sums, a third
// level, page breaks inside a run and the headers that print again.

#include "ReportTestSupport.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/store/DataSource.h"

#include <gtest/gtest.h>

using namespace kv::report;
using namespace kv::report::test;
using kv::store::ClientDataSet;
using kv::store::DataSource;
using kv::store::FieldType;

namespace {

// Holds the separators fixed while a test runs, so that expected texts such as "10.00" come out
// the same whatever the regional settings of the machine. The member is built before the test body
// and destroyed after it, which covers each Prepare in between.
class DetailTest : public ::testing::Test {
protected:
    kv::rtl::RegionalOverride regional{regionalWith(QLatin1Char('.'), QLatin1Char(','))};
};

// A page of `height` mm without margins, for counting millimetres.
void smallPage(Report &report, double height)
{
    // With no margins, the top of a placed item is simply the sum of the band heights above it
    // plus its own offset in its band.
    report.page.paper = PaperSize::Custom;
    report.page.customWidth = 100;
    report.page.customHeight = height;
    report.page.margins = Margins::all(0);
}

std::vector<QStringList> transcripts(const Document &doc)
{
    std::vector<QStringList> pages;
    for (const Page &page : doc.pages)
        pages.push_back(transcript(page));
    return pages;
}

// Finds the nth band of that name, counted from 0 in the order of the page. The && lowers nth only
// when the name matches: with nth = 1 the first match fails the test and leaves 0, and the second
// is returned. The pointer goes into the page, so the document must outlive it.
const PlacedBand *bandNamed(const Page &page, const QString &name, int nth = 0)
{
    for (const PlacedBand &band : page.bands)
        if (band.name == name && nth-- == 0)
            return &band;
    // Fewer bands than asked for give null; the callers below read ->top straight away, so a
    // missing band would crash the test instead of failing it.
    return nullptr;
}

// The accounts of each employee (Nommer, Rekening, Beskrywing) in account
// order, and the history rows of each employee and account (Klok,
// Rekening, Periode, Hoev, Debiet, Krediet).
struct Accounts {
    std::unique_ptr<ClientDataSet> accounts = std::make_unique<ClientDataSet>("Accounts");
    std::unique_ptr<ClientDataSet> history = std::make_unique<ClientDataSet>("History");

    Accounts()
    {
        accounts->FieldDefs()
            .field("Nommer", FieldType::Integer)
            .field("Rekening", FieldType::Smallint)
            .field("Beskrywing", FieldType::String, 20);
        accounts->CreateDataSet();
        // The index does the sorting: the tests append rows in mixed order and still expect
        // account 13 before 14. Its first field is also the one that links the accounts to an
        // employee.
        accounts->SetIndexFieldNames("Nommer;Rekening");
        history->FieldDefs()
            .field("Klok", FieldType::Integer)
            .field("Rekening", FieldType::Smallint)
            .field("Periode", FieldType::Smallint)
            .field("Hoev", FieldType::Float)
            .field("Debiet", FieldType::Currency)
            .field("Krediet", FieldType::Currency);
        history->CreateDataSet();
        // The history has no field Nommer; its employee number is Klok. A link made with
        // "Nommer;Rekening" therefore has to pair up by position with the first two index fields,
        // so their order here must not change. Periode comes last and sorts the rows within one
        // account.
        history->SetIndexFieldNames("Klok;Rekening;Periode");
    }
    void account(int nommer, int rekening, const QString &beskrywing)
    {
        accounts->Append();
        (*accounts)["Nommer"].SetAsInteger(nommer);
        (*accounts)["Rekening"].SetAsInteger(rekening);
        (*accounts)["Beskrywing"].SetAsString(beskrywing);
        accounts->Post();
    }
    void row(int klok, int rekening, int periode, double hoev, double debiet, double krediet)
    {
        history->Append();
        (*history)["Klok"].SetAsInteger(klok);
        (*history)["Rekening"].SetAsInteger(rekening);
        (*history)["Periode"].SetAsInteger(periode);
        (*history)["Hoev"].SetAsFloat(hoev);
        (*history)["Debiet"].SetAsFloat(debiet);
        (*history)["Krediet"].SetAsFloat(krediet);
        history->Post();
    }
};

}  // namespace

TEST_F(DetailTest, LinesPrintUnderTheirRecordWithTheirOwnHeaderFooterAndSums)
{
    auto pays = payList({
        {1, "Botha", "A", 100.0},
        {2, "Smit", "A", 200.0},   // no lines: no detail header or footer
        {3, "Nel", "B", 50.0},
        {4, "Dube", "B", 1000.0},  // left out by the filter, with its lines
        {5, "Zulu", "B", 7.0},     // hidden by its script, with its lines
    });
    // Rows of different employees are mixed on purpose, so a run is right only if the link picks
    // them out. The empty values must print as blanks and add nothing: employee 1 totals 10 + 0.1
    // = 10.10 debit and 2.5 + 0.2 = 2.70 credit over three rows.
    auto lines = ledgerLines({
        {3, "R3", 7.0, 1.0},
        {1, "R1", 10.0, QVariant()},
        {4, "R4", 99.0, 99.0},
        {1, "R2", QVariant(), 2.5},
        {5, "R5", 99.0, 99.0},
        {1, "R6", 0.1, 0.2},
    });
    DataSource paySource(pays.get());
    // From here on the lines follow the current record of pays through paySource, so both must
    // stay alive until Prepare is done.
    linkDetail(*lines, paySource, "Nommer");

    Report report("Ledger");
    Band &master = report.addMasterData(*pays, 8);
    master.filter = [](Context &c) { return c.value("Nommer").toInt() != 4; };
    // The script sets visible both ways for each record; setting it only to false could leave the
    // band hidden for the records that follow.
    master.beforePrint = [](Band &band, Context &c) { band.visible = c.value("Nommer").toInt() != 5; };
    master.addField({0, 0, 20, 8}, "Nommer");
    master.addField({20, 0, 60, 8}, "Naam");
    master.addText({80, 0, 20, 8}, "[Line#]");
    // The heights are those of the data, the header and the footer, in that order: 6, 5 and 7 mm.
    // The positions checked at the end of the test rest on them.
    Detail &detail = report.addDetail(*lines, 6, 5, 7);
    detail.header.addText({20, 0, 30, 5}, "Ref");
    detail.header.addExpression({80, 0, 20, 5}, countOf());  // nothing printed yet in this run
    detail.data.addField({20, 0, 30, 6}, "Verw").setName("Verw");
    detail.data.addField({50, 0, 30, 6}, "Debiet").setFormat("0.00");
    detail.data.addField({80, 0, 30, 6}, "Krediet").setFormat("0.00");
    // The line number belongs to the run: it goes 1, 2, 3 under Botha and starts at 1 again under
    // Nel, while the same text in the master band counts the master records printed.
    detail.data.addText({110, 0, 10, 6}, "[Line#]");
    // Naam is a field of the pay list and not of the lines, so the data set is named; the value
    // must be that of the record the run stands under.
    detail.data.addField({120, 0, 40, 6}, "Naam", pays.get());  // the record above
    detail.data.addExpression({160, 0, 20, 6}, [](Context &c) { return c.value("Verw").toString().toLower(); });
    detail.footer.addExpression({50, 0, 30, 7}, sumOf("Debiet")).setFormat("0.00");
    detail.footer.addExpression({80, 0, 30, 7}, sumOf("Krediet")).setFormat("0.00");
    detail.footer.addExpression({110, 0, 10, 7}, countOf());
    // The item gets a name of its own so that the search for "Verw" below finds the four data rows
    // and not the two footers as well.
    detail.footer.addField({120, 0, 40, 7}, "Verw").setName("LastVerw");  // the run's last row
    Band &summary = report.addBand(BandKind::Summary, 6);
    // Neither the filtered record nor the hidden one counts: 100 + 200 + 50 = 350 over 3 records,
    // without the 1000 of Dube and the 7 of Zulu.
    summary.addExpression({50, 0, 30, 6}, sumOf("Bedrag")).setFormat("0.00");
    summary.addExpression({110, 0, 10, 6}, countOf());

    const Document doc = Prepare(report);
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(transcript(page), QStringList({
                                    "MasterData: 1|Botha|1",
                                    "DetailHeader1: Ref|0",
                                    "DetailData1: R1|10.00||1|Botha|r1",
                                    "DetailData1: R2||2.50|2|Botha|r2",
                                    "DetailData1: R6|0.10|0.20|3|Botha|r6",
                                    "DetailFooter1: 10.10|2.70|3|R6",
                                    "MasterData: 2|Smit|2",
                                    "MasterData: 3|Nel|3",
                                    "DetailHeader1: Ref|0",
                                    "DetailData1: R3|7.00|1.00|1|Nel|r3",
                                    "DetailFooter1: 7.00|1.00|1|R3",
                                    "Summary: 350.00|3",
                                }));
    // Each band stacks under the one before it, from the top margin.
    const auto refs = named(page, "Verw");
    ASSERT_EQ(refs.size(), 4u);
    // Top margin 10, master band 8 and detail header 5 put the first row at 23 mm; the left edge
    // is the margin of 10 plus the item's 20.
    expectRect(refs[0], {30, 23, 30, 6});
    expectRect(refs[2], {30, 35, 30, 6});
    // Three rows of 6 mm from 23 end at 41, where the footer starts; its 7 mm bring Smit's band to
    // 48.
    EXPECT_DOUBLE_EQ(bandNamed(page, "DetailFooter1")->top, 41);
    EXPECT_DOUBLE_EQ(bandNamed(page, "MasterData", 1)->top, 48);
    // Smit has no run, so Nel's band follows at 48 + 8 = 56, and 8 more for the band and 5 for the
    // header give 69.
    expectRect(refs[3], {30, 69, 30, 6});
}

TEST_F(DetailTest, AThirdLevelPrintsUnderEachRowOfTheSecondWithItsOwnTotals)
{
    auto pays = payList({{1, "Botha", "A", 0.0}, {2, "Smit", "A", 0.0}});
    Accounts data;
    data.account(1, 14, "Store");
    data.account(2, 13, "Loan");
    data.account(1, 13, "Loan");
    data.row(1, 13, 1, 9, 9, 9);  // before the periods asked for
    data.row(1, 13, 3, 2, 0, 40);
    data.row(1, 13, 2, 1, 100, 0);
    data.row(1, 14, 5, 9, 9, 9);  // after them: account 14 prints without rows
    data.row(2, 13, 2, 3, 5, 0);
    data.row(2, 14, 2, 9, 9, 9);  // employee 2 has no account 14
    data.row(3, 13, 2, 9, 9, 9);  // nor is there an employee 3
    DataSource paySource(pays.get());
    DataSource accountSource(data.accounts.get());
    linkDetail(*data.accounts, paySource, "Nommer");
    // The links form a chain: the accounts follow the employee and the history follows the
    // account. Both fields are needed, since account 13 exists for both employees and Rekening
    // alone would mix their rows.
    linkDetail(*data.history, accountSource, "Nommer;Rekening");

    Report report("Detailed");
    Band &master = report.addMasterData(*pays, 6);
    master.addField({0, 0, 20, 6}, "Nommer");
    master.addField({20, 0, 60, 6}, "Naam");
    // A header height of 0 means no header band at all: the expected lines hold no DetailHeader1
    // or DetailHeader2.
    Detail &accounts = report.addDetail(*data.accounts, 6, 0, 6);
    accounts.data.addText({0, 0, 20, 6}, "Account :");
    accounts.data.addField({20, 0, 10, 6}, "Rekening");
    accounts.data.addField({30, 0, 50, 6}, "Beskrywing");
    accounts.footer.addExpression({0, 0, 20, 6}, countOf());
    Detail &history = accounts.addDetail(*data.history, 5, 0, 5);
    // Rows the filter drops count for nothing, neither in the line numbers nor in the sums. When
    // it drops all rows of an account, as with period 5 of account 14, the run is empty and its
    // footer is left out too.
    history.data.filter = [](Context &c) { return c.value("Periode").toInt() >= 2 && c.value("Periode").toInt() <= 3; };
    history.data.addField({0, 0, 10, 5}, "Periode");
    history.data.addField({10, 0, 10, 5}, "Hoev");
    history.data.addField({20, 0, 30, 5}, "Debiet").setFormat("#,##0.00");
    history.data.addField({50, 0, 30, 5}, "Krediet").setFormat("#,##0.00");
    history.data.addText({80, 0, 10, 5}, "[Line#]");
    history.footer.addText({0, 0, 10, 5}, "Total :");
    // The sums begin again with each account. Botha's account 13 has 1 + 2 = 3 in Hoev, 100 + 0 in
    // Debiet and 0 + 40 in Krediet; Smit's starts from zero and ends at 3, 5 and 0.
    history.footer.addExpression({10, 0, 10, 5}, sumOf("Hoev"));
    history.footer.addExpression({20, 0, 30, 5}, sumOf("Debiet")).setFormat("#,##0.00");
    history.footer.addExpression({50, 0, 30, 5}, sumOf("Krediet")).setFormat("#,##0.00");

    // The rows of a level print between the row above them and that level's footer, so
    // DetailFooter1 with its count of accounts comes after the last account's history.
    EXPECT_EQ(transcript(Prepare(report).pages[0]), QStringList({
                                                        "MasterData: 1|Botha",
                                                        "DetailData1: Account :|13|Loan",
                                                        "DetailData2: 2|1|100.00|0.00|1",
                                                        "DetailData2: 3|2|0.00|40.00|2",
                                                        "DetailFooter2: Total :|3|100.00|40.00",
                                                        "DetailData1: Account :|14|Store",
                                                        "DetailFooter1: 2",
                                                        "MasterData: 2|Smit",
                                                        "DetailData1: Account :|13|Loan",
                                                        "DetailData2: 2|3|5.00|0.00|1",
                                                        "DetailFooter2: Total :|3|5.00|0.00",
                                                        "DetailFooter1: 1",
                                                    }));
}

TEST_F(DetailTest, ARowThatDoesNotFitBeginsANewPageUnderTheRepeatedHeaders)
{
    // Page header 10 and column header 5 on top, page footer 5 at the
    // bottom of 60 mm: rows go between 15 and 55 mm.
    struct Case {
        bool reprint;
        std::vector<QStringList> pages;
    };
    // On page 1 Botha ends at 25 mm, the detail header at 30 and L2 at 50; L3 would end at 60,
    // past the limit of 55. Without the repeated header, page 2 holds L3 to L5 from 15 to 45 and
    // the footer to 51.
    const Case cases[] = {
        {false,
         {
             {"PageHeader: Page 1", "ColumnHeader: Ref|Debit", "MasterData: Botha", "DetailHeader1: Lines|0|0.00",
              "DetailData1: L1|10.00", "DetailData1: L2|20.00", "PageFooter: end"},
             {"PageHeader: Page 2", "ColumnHeader: Ref|Debit", "DetailData1: L3|30.00", "DetailData1: L4|40.00",
              "DetailData1: L5|50.00", "DetailFooter1: 150.00", "PageFooter: end"},
         }},
        // The header prints again with the run's count and sum so far; the
        // footer that no longer fits under the last row gets it too.
        {true,
         {
             {"PageHeader: Page 1", "ColumnHeader: Ref|Debit", "MasterData: Botha", "DetailHeader1: Lines|0|0.00",
              "DetailData1: L1|10.00", "DetailData1: L2|20.00", "PageFooter: end"},
             {"PageHeader: Page 2", "ColumnHeader: Ref|Debit", "DetailHeader1: Lines|2|30.00",
              "DetailData1: L3|30.00", "DetailData1: L4|40.00", "DetailData1: L5|50.00", "PageFooter: end"},
             {"PageHeader: Page 3", "ColumnHeader: Ref|Debit", "DetailHeader1: Lines|5|150.00",
              "DetailFooter1: 150.00", "PageFooter: end"},
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reprint);
        // Data sets and report are made anew for each case, so nothing left over from the first
        // Prepare can affect the second.
        auto pays = payList({{1, "Botha", "A", 0.0}});
        auto lines = ledgerLines({{1, "L1", 10.0, 0.0}, {1, "L2", 20.0, 0.0}, {1, "L3", 30.0, 0.0},
                                  {1, "L4", 40.0, 0.0}, {1, "L5", 50.0, 0.0}});
        DataSource paySource(pays.get());
        linkDetail(*lines, paySource, "Nommer");
        Report report("Long run");
        smallPage(report, 60);
        report.addBand(BandKind::PageHeader, 10).addText({0, 0, 50, 10}, "Page [Page#]");
        Band &columns = report.addBand(BandKind::ColumnHeader, 5);
        columns.addText({0, 0, 50, 5}, "Ref");
        columns.addText({50, 0, 50, 5}, "Debit");
        report.addBand(BandKind::PageFooter, 5).addText({0, 0, 50, 5}, "end");
        report.addMasterData(*pays, 10).addField({0, 0, 50, 10}, "Naam");
        // The footer height of 6 decides the third page. With the header repeated, the rows of
        // page 2 run from 20 to 50 mm and the footer would end at 56, 1 mm too far; at 5 mm it
        // would still fit and the second case would have two pages.
        Detail &detail = report.addDetail(*lines, 10, 5, 6);
        detail.header.reprintOnNewPage = c.reprint;
        detail.header.addText({0, 0, 20, 5}, "Lines");
        detail.header.addExpression({20, 0, 10, 5}, countOf());
        detail.header.addExpression({30, 0, 20, 5}, sumOf("Debiet")).setFormat("0.00");
        detail.data.addField({0, 0, 50, 10}, "Verw");
        detail.data.addField({50, 0, 50, 10}, "Debiet").setFormat("0.00");
        detail.footer.addExpression({50, 0, 50, 6}, sumOf("Debiet")).setFormat("0.00");

        const Document doc = Prepare(report);
        EXPECT_EQ(transcripts(doc), c.pages);
        // This has to stop the test, because pages[1] is read next.
        ASSERT_GE(doc.pageCount(), 2);
        const Page &second = doc.pages[1];
        // The column header keeps its place right under the 10 mm page header in both cases.
        expectRect(second.findText("Ref"), {0, 10, 50, 5});
        // The repeated header pushes the first row down by its own 5 mm, from 15 to 20.
        expectRect(second.findText("L3"), {0, c.reprint ? 20.0 : 15.0, 50, 10});
        if (c.reprint)
            expectRect(second.findText("Lines"), {0, 15, 20, 5});
    }
}

TEST_F(DetailTest, ARecordKeepsTheStartOfItsRowsOnItsPage)
{
    // 60 mm without headers: Botha and its run take 0-50 mm, which leaves
    // room for Smit's band but not for its detail header and first row.
    struct Case {
        bool smitHasLines;
        int pages;
        double smitTop;
    };
    // Botha's band 10, header 5, three rows of 10 and footer 5 add up to 50 mm. Smit's band alone
    // ends at exactly 60 and may stay, as a page can be filled to its edge. With a line it needs
    // 10 + 5 + 10 = 25 mm, so the band moves along to the top of page 2.
    const Case cases[] = {
        {true, 2, 0},
        {false, 1, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.smitHasLines);
        auto pays = payList({{1, "Botha", "A", 0.0}, {2, "Smit", "A", 0.0}});
        std::vector<LedgerLine> rows{{1, "L1", 1.0, 0.0}, {1, "L2", 2.0, 0.0}, {1, "L3", 3.0, 0.0}};
        if (c.smitHasLines)
            rows.push_back({2, "S1", 4.0, 0.0});
        auto lines = ledgerLines(rows);
        DataSource paySource(pays.get());
        linkDetail(*lines, paySource, "Nommer");
        Report report("Keep");
        smallPage(report, 60);
        report.addMasterData(*pays, 10).addField({0, 0, 50, 10}, "Naam");
        Detail &detail = report.addDetail(*lines, 10, 5, 5);
        detail.header.addText({0, 0, 50, 5}, "Lines");
        detail.data.addField({0, 0, 50, 10}, "Verw");
        detail.footer.addText({0, 0, 50, 5}, "end");

        const Document doc = Prepare(report);
        ASSERT_EQ(doc.pageCount(), c.pages);
        // The last page is the second one if Smit moved and the only one if not, so the same
        // lookup serves both cases.
        const PlacedItem *smit = doc.pages.back().findText("Smit");
        ASSERT_NE(smit, nullptr);
        EXPECT_DOUBLE_EQ(smit->rect.top, c.smitTop);
    }
}

TEST_F(DetailTest, AGroupHeaderCanPrintAgainOnTheNextPageOfItsGroup)
{
    auto pays = payList(numberedPays(20));
    auto report = listReport(*pays);
    Group &group = report->addGroup("Werkspan", 10, 10);
    group.header.reprintOnNewPage = true;
    group.header.addField({0, 2, 20, 6}, "Werkspan");
    group.header.addExpression({20, 2, 20, 6}, countOf());
    group.footer.addText({0, 2, 20, 6}, "end");
    // Page 1 holds the group header and 14 rows under the title.
    const Document doc = Prepare(*report);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList second = transcript(doc.pages[1]);
    ASSERT_GE(second.size(), 3);
    // The count in the repeated header is the number of rows already printed in the group, 14, and
    // the next row is number 15: the group goes on and does not start over.
    EXPECT_EQ(second[1], "GroupHeader1: A|14");
    EXPECT_EQ(second[2], "MasterData: 15|Name 15|150.00");
    // The field sits 2 mm down in its band, so the header starts at 20 mm: the top margin of 10
    // and 10 mm for the band above it, second[0].
    expectRect(doc.pages[1].findText("A"), {10, 22, 20, 6});
    // A page break does not end the group, so its footer prints once, after row 20.
    EXPECT_EQ(second.filter("GroupFooter1").size(), 1);
}

TEST_F(DetailTest, TheDataSetsArePutBackAndFollowTheirMasterAgain)
{
    auto pays = payList({{1, "Botha", "A", 0.0}, {2, "Smit", "A", 0.0}});
    auto lines = ledgerLines({{1, "L1", 1.0, 0.0}, {1, "L2", 2.0, 0.0}, {2, "S1", 3.0, 0.0}});
    Accounts data;
    data.account(1, 13, "Loan");
    DataSource paySource(pays.get());
    linkDetail(*lines, paySource, "Nommer");
    linkDetail(*data.accounts, paySource, "Nommer");
    // Closed only after it has been filled and linked. The second report has to open it by itself,
    // and its row must still be there.
    data.accounts->Close();

    Report report("Back");
    report.addMasterData(*pays, 6).addField({0, 0, 50, 6}, "Naam");
    report.addDetail(*lines, 6).data.addField({0, 0, 50, 6}, "Verw");
    ASSERT_EQ(transcript(Prepare(report).pages[0]),
              QStringList({"MasterData: Botha", "DetailData1: L1", "DetailData1: L2", "MasterData: Smit",
                           "DetailData1: S1"}));
    // Prepare must undo the disabling of controls on the detail as well as on the master; a data
    // set left disabled would no longer tell its listeners of changes.
    EXPECT_FALSE(pays->ControlsDisabled());
    EXPECT_FALSE(lines->ControlsDisabled());
    // Moving the master by hand is the real check: the lines must narrow to Botha's two rows, not
    // show all three.
    pays->First();
    EXPECT_EQ(lines->RecordCount(), 2);  // following through the link again

    Report closed("Closed");
    closed.addMasterData(*pays, 6).addField({0, 0, 50, 6}, "Naam");
    closed.addDetail(*data.accounts, 6).data.addField({0, 0, 50, 6}, "Beskrywing");
    // Smit has no account, so nothing prints under that record.
    EXPECT_EQ(transcript(Prepare(closed).pages[0]),
              QStringList({"MasterData: Botha", "DetailData1: Loan", "MasterData: Smit"}));
    // A data set that was closed before Prepare must be closed again after it.
    EXPECT_FALSE(data.accounts->Active());
}

TEST_F(DetailTest, ADetailThatCannotBeLaidOutRaisesAnErrorNamingTheFault)
{
    auto pays = payList({{1, "Botha", "A", 0.0}});
    auto others = payList({{1, "Other", "A", 0.0}});
    auto lines = ledgerLines({{1, "L1", 1.0, 0.0}});
    Accounts data;
    data.account(1, 13, "Loan");
    DataSource paySource(pays.get());
    DataSource otherSource(others.get());

    struct Case {
        const char *expected;
        // The lambdas share the data sets by reference and each leaves its links behind for the
        // next. A case therefore sets the links it depends on itself, and a new one must do the
        // same.
        std::function<void(Report &)> build;
    };
    const Case cases[] = {
        {"the detail data \"Lines\" is not linked to the data set \"Pays\" above it",
         [&](Report &r) {
             lines->SetMasterSource(nullptr);
             r.addMasterData(*pays, 6);
             r.addDetail(*lines, 6);
         }},
        {"the detail data \"Lines\" is not linked to the data set \"Pays\" above it",
         [&](Report &r) {
             // The other list has the same fields and even the same Nommer, so a check by field
             // names or values would let it pass; what counts is which data set the link leads to.
             linkDetail(*lines, otherSource, "Nommer");
             r.addMasterData(*pays, 6);
             r.addDetail(*lines, 6);
         }},
        {"the detail data \"Accounts\" is not linked to the data set \"Lines\" above it",
         [&](Report &r) {
             linkDetail(*lines, paySource, "Nommer");
             linkDetail(*data.accounts, paySource, "Nommer");  // to the master, not to the level above
             r.addMasterData(*pays, 6);
             r.addDetail(*lines, 6).addDetail(*data.accounts, 6);
         }},
        {"the detail data \"Lines\" has no field \"Nope\"",
         [&](Report &r) {
             linkDetail(*lines, paySource, "Nommer");
             r.addMasterData(*pays, 6);
             // The field name is hidden inside a function, so the fault comes up only when that
             // function runs. The line L1 is there so that a row gets that far, with Prepare
             // already under way.
             r.addDetail(*lines, 6).data.addExpression({0, 0, 10, 6}, [](Context &c) { return c.value("Nope"); });
         }},
        // A 5 mm header that prints again leaves 35 of the 40 mm for the row.
        {"the band \"DetailData1\" (38 mm) does not fit on a page under the headers that print again (35 mm free)",
         [&](Report &r) {
             linkDetail(*lines, paySource, "Nommer");
             smallPage(r, 40);
             r.addMasterData(*pays, 10);
             // A row of 38 mm would fit on an empty page of 40. Only the repeated header makes it
             // impossible, and without this error no new page would ever have room for the row.
             Detail &d = r.addDetail(*lines, 38, 5);
             d.header.reprintOnNewPage = true;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        Report report("Broken");
        c.build(report);
        expectLayoutError(report, QString::fromUtf8(c.expected));
        // The data sets have to be released on the way out of a failure too, or the next case and
        // any later user would find them disabled.
        EXPECT_FALSE(pays->ControlsDisabled());
        EXPECT_FALSE(lines->ControlsDisabled());
    }
}

TEST_F(DetailTest, ADetailDeclarationMistakeIsRefusedWhenMade)
{
    // Empty data sets are enough, since the mistakes are caught by addDetail itself and Prepare is
    // not called.
    auto pays = payList({});
    auto lines = ledgerLines({});
    Accounts data;
    Report report("Twice");
    EXPECT_THROW(report.addDetail(*lines, 5), ReportError);  // before the master data
    report.addMasterData(*pays, 5);
    Detail &detail = report.addDetail(*lines, 5);
    // A level takes one detail only, even when the second data set is a different one; a further
    // level has to hang under the detail already there. The same holds one level down.
    EXPECT_THROW(report.addDetail(*data.accounts, 5), ReportError);
    detail.addDetail(*data.accounts, 5);
    EXPECT_THROW(detail.addDetail(*data.history, 5), ReportError);
    // The number in a band's name is its level, counted from 1 under the master data. The refused
    // calls must not have replaced a detail or used up a number.
    EXPECT_EQ(report.detail()->detail()->data.name, "DetailData2");
    EXPECT_EQ(report.detail()->detail()->level, 2);
}
