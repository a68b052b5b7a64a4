// The lists of "Verslae slegs vir huidige periode": the heading row, the
// pay sheets each list selects, the laid-out pages of every layout for two
// employees, and the commands with what they put back.

#include "PayslipFixture.h"

#include "payslips/Opsies.h"
#include "payslips/SummaryReports.h"
#include "platform/report/Preview.h"

#include <QPushButton>
#include <QToolButton>

#include <cmath>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;
using report::BandKind;
using report::PlacedItem;

namespace {

// An item of a laid-out page: its name (or text), place on the sheet and text.
struct Expected {
    // Looked up as an item name first and as printed text second, so "Label14" and "SUMMARY -
    // EARNINGS" can stand in the same table.
    const char *key;
    // In the unit of the page size, from the top left corner of the sheet. In the earnings list
    // the last column starts at 268 and is 24 wide, so it ends at 292, which leaves the 5 mm
    // margin of a 297 wide sheet.
    double left, top, width, height;
    const char *text;
};

// The ASSERT inside returns from this helper only. A missing item therefore ends the checks of its
// own layout, while the caller's loop goes on with the next one.
void expectPlaced(const report::Page &page, const std::vector<Expected> &expected, const char *layout)
{
    for (const Expected &e : expected) {
        const QString key = QString::fromUtf8(e.key);
        // The detail rows repeat the same item names for each employee. The expected tables count
        // on getting the first one, which is employee 7's row.
        const PlacedItem *item = page.find(key) ? page.find(key) : page.findText(key);
        ASSERT_NE(item, nullptr) << layout << " " << e.key;
        EXPECT_EQ(item->text, QString::fromUtf8(e.text)) << layout << " " << e.key;
        // The places are sums of doubles, hence the small tolerance. All four sides are one
        // expectation, so a misplaced item gives one message with the place it really has.
        EXPECT_TRUE(std::fabs(item->rect.left - e.left) < 1e-6 && std::fabs(item->rect.top - e.top) < 1e-6
                    && std::fabs(item->rect.width - e.width) < 1e-6
                    && std::fabs(item->rect.height - e.height) < 1e-6)
            << layout << " " << e.key << " at " << item->rect.left << "," << item->rect.top << " "
            << item->rect.width << "x" << item->rect.height;
    }
}

class SummaryReportsTest : public PayslipTest {
protected:
    // Two paid employees of work group "A" and an unpaid one.
    void addTwoEmployees()
    {
        // Gives the pay sheet of employee 7, which the steps below look up and extend.
        addFullSheet();
        store::Table &staff = *fd().Table12;
        // The account type is printed by the Account13 list only, where it is expected as
        // "NAM-88".
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 7));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Tipe rekening")).SetAsString(QStringLiteral("NAM-88"));
        staff.Post();
        store::Table &sheets = *fd().Table16;
        ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 7));
        sheets.Edit();
        // Gives the balances list a second filled column, expected as "12.50".
        sheets.FieldByName(QStringLiteral("Bal2")).SetAsFloat(12.5);
        sheets.Post();
        addEmployee(8, {{"Tipe rekening", "NAM-99"}});
        // The amounts are chosen so that each total differs from employee 7's own figure. Earnings
        // are 4 x 25.5 = 102 and 2 x 10 = 20, so with the 500 of employee 7 the totals become
        // 602.00 and 622.00. The deduction of 1.25 leaves 120.75, which with 500 - 20 - 5 - 15 =
        // 460 makes the net total of 580.75.
        addSheet(8, {{"Naam", "Piet Pluk"}, {"Beskr1", "Wages"}, {"Hoev1", 4.0}, {"Tarief1", 25.5},
                     {"Beskr6", "Bonus"}, {"Hoev6", 2.0}, {"Tarief6", 10.0}, {"ABeskr2", "UIF"}, {"Bedrag2", 1.25},
                     {"Bal1", 50.0}, {"Bal8", 8.0}});
        // The unpaid sheet carries a deduction of 99, which would show up in the rows, the count
        // and the totals if a list took it in.
        addSheet(9, {{"Betaal", "Betaal nie"}, {"Bedrag3", 99.0}});
    }

    SummarySources sourcesFor(SummaryReport which)
    {
        std::array<QString, 20> descriptions;
        // Index 0 is account 1. The earnings list prints its first ten characters in Label3 and
        // the next ten in Label19, below it.
        descriptions[0] = QStringLiteral("Basic wage for the whole period");  // 31 characters
        // Index 11 is account 12, the second column of the deductions list, so it is expected
        // there in Label4.
        descriptions[11] = QStringLiteral("UIF");
        // Kept in the fixture because the sources below hold a plain pointer to it. A local data
        // set would be gone before the report is prepared. Each call replaces the row of the
        // previous one.
        headings = summaryHeadings(which, descriptions, QStringLiteral("A"), QStringLiteral("Z"));
        employees->Close();
        employees->Open();
        // The fixed moment makes the "Printed" line at the foot of the page predictable.
        SummarySources s{fd().Table16, fd().Tablemagt, employees.get(), headings.get(), QStringLiteral("TOETS"),
                         QDateTime(QDate(2025, 3, 28), QTime(9, 30))};
        return s;
    }

    // Prepares a list without the command and its preview: it sets the filter, lays out the pages
    // while the filter is on, and then takes the filter off again.
    report::Document prepared(SummaryReport which)
    {
        store::Table &sheets = *fd().Table16;
        // The filter text is made from the company record, so a test must write its ranges there
        // before it calls this.
        sheets.SetFilter(summaryFilter(which, *fd().Tablemagt));
        sheets.SetFiltered(true);
        report::Document doc = prepareSummaryReport(which, sourcesFor(which));
        // The table is shared by the whole test. A filter left on would hide sheets from the next
        // list or from a later lookup.
        sheets.SetFiltered(false);
        sheets.SetFilter(QString());
        return doc;
    }

    // Employee numbers in print order over all pages, as text. Only items in detail bands count,
    // so an item of the same name in a heading or total would not be taken for an employee.
    static QStringList numbers(const report::Document &doc)
    {
        QStringList list;
        for (const report::Page &page : doc.pages)
            for (const PlacedItem &item : page.items)
                if (item.name == "Nommer" && page.bands[std::size_t(item.band)].kind == BandKind::MasterData)
                    list << item.text;
        return list;
    }

    // Owns the heading row that the sources of the latest sourcesFor call point to, so it has to
    // outlive the preparing of the document.
    std::unique_ptr<store::ClientDataSet> headings;
};

}  // namespace

// Needs no payroll, because the heading row is built from its arguments alone.
TEST(SummaryHeadings, DescriptionsSplitAtTenCharacters)
{
    struct Case {
        const char *description;
        const char *first;
        const char *second;
    };
    // The lengths lie around the split. Exactly ten characters leave the second line empty, and
    // the eleventh is the first to move down. In the 26 character text the second line takes
    // characters 11 to 20 and keeps its trailing space.
    const Case cases[] = {
        {"Overtime at one and a half", "Overtime a", "t one and "},  // 26: characters 21 on are left out
        {"Wages", "Wages", ""},
        {"Tenletters", "Tenletters", ""},
        {"Elevenchars", "Elevenchar", "s"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        std::array<QString, 20> descriptions;
        // Both accounts get the text because the earnings take their columns from account 1 on and
        // the deductions from account 11 on. The third column of either list is then Label5, with
        // Label21 for its second line.
        descriptions[2] = QString::fromUtf8(c.description);   // account 3
        descriptions[12] = QString::fromUtf8(c.description);  // account 13
        for (SummaryReport which : {SummaryReport::Earnings, SummaryReport::Deductions}) {
            // The quote in the group name must come through unchanged, since this row is for
            // printing and not for a filter.
            const auto row = summaryHeadings(which, descriptions, QStringLiteral("A'x"), QStringLiteral("Z"));
            EXPECT_EQ(row->FieldByName(QStringLiteral("Label5")).AsString(), c.first) << c.description;
            EXPECT_EQ(row->FieldByName(QStringLiteral("Label21")).AsString(), c.second) << c.description;
            // The first account has no description here, so its heading must be empty and not
            // borrow a neighbour's.
            EXPECT_EQ(row->FieldByName(QStringLiteral("Label3")).AsString(), "");
            EXPECT_EQ(row->FieldByName(QStringLiteral("Label14")).AsString(), "A'x");
            EXPECT_EQ(row->FieldByName(QStringLiteral("Label18")).AsString(), "Z");
        }
    }
}

TEST_F(SummaryReportsTest, RangeListsShowThePaidPaySheetsOfTheRanges)
{
    // The quote in this group name tests that the filter text can carry one. "Packers" is a near
    // neighbour that must not match it.
    addSheet(1, {{"Werkspan", "Packer's shed"}});
    addSheet(2, {{"Werkspan", "Packers"}});
    addSheet(3, {{"Werkspan", ""}});
    addSheet(4, {{"Werkspan", "Packer's shed"}, {"Betaal", "Betaal nie"}});
    addSheet(5, {{"Werkspan", "Z"}});
    addSheet(60, {{"Werkspan", "Packer's shed"}});
    struct Case {
        const char *from;
        const char *to;
        int first;
        int last;
        QStringList shown;
    };
    // The first case takes one group only and drops the unpaid sheet 4. In the second, "Z" itself
    // belongs to the range, the number limit of 50 drops 60, and the empty group of sheet 3 falls
    // below "A". Two empty ends select the empty group and not everything. The last case shows
    // that an empty start lets that group in again, within numbers 2 to 3.
    const std::vector<Case> cases = {
        {"Packer's shed", "Packer's shed", 1, 999, {"1", "60"}},
        {"A", "Z", 1, 50, {"1", "2", "5"}},
        {"", "", 1, 999, {"3"}},
        {"", "Z", 2, 3, {"2", "3"}},
    };
    for (const Case &c : cases) {
        // Must come before prepared(), which reads the ranges from the company record.
        setCompany({{"BWspan", c.from}, {"EWspan", c.to}, {"BKlok", c.first}, {"EKlok", c.last}});
        // Account13 is left out because its list does not go by these ranges.
        for (SummaryReport which : {SummaryReport::Earnings, SummaryReport::Deductions, SummaryReport::Quantities1,
                                    SummaryReport::Quantities2, SummaryReport::Balances})
            EXPECT_EQ(numbers(prepared(which)), c.shown) << layoutName(which).toStdString() << " " << c.from;
    }
}

// The list selects on a deduction that is not zero, so a negative amount counts too. The total is
// 4.5 - 2 + 15 = 17.50.
TEST_F(SummaryReportsTest, AccountThirteenListsTheDeductionsInSlotThree)
{
    addFullSheet();                                           // slot 3: 15
    addSheet(2, {{"Bedrag2", 10.0}});                         // slot 2 only
    addSheet(3, {{"Bedrag3", 4.5}, {"Werkspan", "Elsewhere"}});  // outside no range: the list has none
    addSheet(4, {{"Bedrag3", 7.0}, {"Betaal", "Betaal nie"}});
    addSheet(5, {{"Bedrag3", -2.0}});
    const report::Document doc = prepared(SummaryReport::Account13);
    // Sheet 7 was entered first but comes last, since the list runs by employee number.
    EXPECT_EQ(numbers(doc), (QStringList{"3", "5", "7"}));
    const report::Page &page = doc.pages.back();
    EXPECT_EQ(page.find(QStringLiteral("Count"))->text, "3");
    EXPECT_EQ(page.find(QStringLiteral("SumBedrag3"))->text, "17.50");
}

// The totals stand right below the rows, so their place depends on the number of employees. Two
// earnings rows of 5 from 37 put the totals at 47, two quantity rows of 6 from 42 put them at 54,
// and two balance rows of 7 from 37 put them at 51. Account13 has employee 7 only, so its count
// stands at 38 + 7 = 45.
TEST_F(SummaryReportsTest, EveryLayoutPlacesItsItemsForTwoEmployees)
{
    addTwoEmployees();
    struct Case {
        SummaryReport which;
        double width, height;
        std::vector<Expected> items;
    };
    // The summaries have 5 mm side margins, the others 10 mm.
    const std::vector<Case> cases = {
        {SummaryReport::Earnings, 297, 210,
         {{"SUMMARY - EARNINGS", 5, 10, 80, 7, "SUMMARY - EARNINGS"},
          {"Label14", 130, 10, 50, 7, "A"},
          {"BPerDatum", 45, 17, 30, 7, "01/03/2025"},
          {"TOETS", 152, 17, 140, 7, "TOETS"},
          {"Label3", 63, 26, 20, 5, "Basic wage"},
          {"Label19", 63, 31, 20, 5, " for the w"},
          {"Page : 1", 268, 26, 24, 5, "Page : 1"},
          {"Cash Portion", 268, 31, 24, 5, "Cash Portion"},
          {"Nommer", 5, 37, 9, 5, "7"},
          {"Naam", 14, 37, 49, 5, "Jan Smit"},
          {"Bedr1", 63, 37, 20, 5, "500.00"},
          {"Bedr2", 83, 37, 19, 5, "0.00"},  // a field by itself: its display form
          {"TotVerd", 244, 37, 24, 5, "500.00"},
          {"Kontver", 268, 37, 24, 5, "500.00"},
          {"Totals : ", 5, 47, 58, 5, "Totals : "},
          {"SumBedr1", 63, 47, 20, 5, "602.00"},
          {"SumBedr6", 157, 47, 17, 5, "20.00"},
          {"SumTotVerd", 244, 47, 24, 5, "622.00"},
          {"Printed : 28/03/2025, 09:30:00", 192, 195, 100, 5, "Printed : 28/03/2025, 09:30:00"}}},
        {SummaryReport::Deductions, 297, 210,
         {{"SUMMARY - DEDUCTIONS", 5, 10, 80, 7, "SUMMARY - DEDUCTIONS"},
          {"Label4", 107, 26, 19, 5, "UIF"},
          {"Kontver", 63, 37, 24, 5, "500.00"},
          {"Bedrag1", 87, 37, 20, 5, "20.00"},
          {"Bedrag2", 107, 37, 19, 5, "5.00"},
          {"Nett-Rounded", 268, 31, 24, 5, "Nett-Rounded"},
          {"SumBedrag2", 107, 47, 19, 5, "6.25"},
          {"SumNKleing", 268, 47, 24, 5, "580.75"}}},
        {SummaryReport::Quantities1, 210, 297,
         {{"Quantities", 10, 10, 40, 8, "Quantities"},
          {"Period:", 68, 10, 22, 8, "Period:"},
          {"FirmaNaam", 10, 18, 100, 6, "Kovaldi Toets"},
          {"BWspan", 126, 18, 30, 6, "A"},
          {"TOETS", 10, 24, 190, 6, "TOETS"},
          {"Beskr1", 95, 31, 21, 10, "Wages"},
          {"Number", 10, 35, 17, 6, "Number"},
          {"Nommer", 10, 42, 17, 6, "7"},
          {"Naam", 27, 42, 68, 6, "Jan Smit"},
          {"Hoev1", 95, 42, 21, 6, "10"},  // general number format, the layout's own
          {"SumHoev1", 95, 54, 21, 6, "14"},
          {"Page: 1", 10, 282, 40, 5, "Page: 1"},
          {"Printed: 28/03/2025, 09:30:00", 110, 282, 90, 5, "Printed: 28/03/2025, 09:30:00"}}},
        {SummaryReport::Quantities2, 210, 297,
         {{"Period:", 108, 10, 22, 8, "Period:"},
          {"EPerDatum", 167, 10, 32, 8, "31/03/2025"},
          {"Naam", 27, 42, 66, 6, "Jan Smit"},
          {"Hoev6", 93, 42, 21, 6, ""},
          {"Hoev10", 177, 42, 23, 6, ""},
          {"SumHoev6", 93, 54, 21, 6, "2"}}},
        {SummaryReport::Balances, 297, 210,
         {{"Balance Totals", 10, 10, 277, 8, "Balance Totals"},
          {"TOETS", 147, 18, 140, 6, "TOETS"},
          {"Page: 1", 227, 25, 60, 6, "Page: 1"},
          {"ABeskr3", 71, 31, 27, 6, "Loan"},
          {"Bal1", 71, 37, 27, 7, "333.00"},
          {"Bal2", 98, 37, 27, 7, "12.50"},
          {"SumBal1", 71, 51, 27, 7, "383.00"},
          {"SumBal8", 260, 51, 27, 7, "8.00"}}},
        {SummaryReport::Account13, 210, 297,
         {{"Name List - Account13", 10, 10, 190, 8, "Name List - Account13"},
          {"Periode", 28, 24, 12, 6, "3"},
          {"CONTRIBUTION", 111, 31, 35, 7, "CONTRIBUTION"},
          {"Tipe rekening", 70, 38, 41, 7, "NAM-88"},
          {"Bedrag3", 111, 38, 35, 7, "15.00"},
          {"Bedr1", 146, 38, 29, 7, "500.00"},
          {"TotVerd", 175, 38, 25, 7, "500.00"},
          {"Count", 55, 45, 15, 7, "1"}}},
    };
    for (const Case &c : cases) {
        const report::Document doc = prepared(c.which);
        const std::string name = layoutName(c.which).toStdString();
        // Fatal, because the checks below look at the first page only and take it to hold the
        // totals as well.
        ASSERT_EQ(doc.pageCount(), 1) << name;
        EXPECT_EQ(doc.title, layoutName(c.which));
        EXPECT_EQ(doc.pages[0].width, c.width) << name;
        EXPECT_EQ(doc.pages[0].height, c.height) << name;
        expectPlaced(doc.pages[0], c.items, name.c_str());
    }
}

TEST_F(SummaryReportsTest, SummaryCommandShowsTheOptionsAndPutsEverythingBack)
{
    addTwoEmployees();
    fd().Table16->SetFilter(QStringLiteral("Nommer > 0"));  // a filter of the form's own is kept
    int optionsShown = 0;
    // Holds copies of the documents, so they can be examined after the preview forms have gone.
    std::vector<report::Document> previews;
    QString filterDuringPreview;
    // Runs while the command is waiting on its preview, which is the only moment when the
    // command's own filter can be seen.
    m_payroll.onModal([&](ui::Form &form) {
        auto *preview = qobject_cast<report::TPreviewForm *>(&form);
        if (!preview) {
            // A form other than the preview is reported and cancelled, so the command can still
            // return and the test can end.
            ADD_FAILURE() << "unexpected form";
            return int(ui::mrCancel);
        }
        previews.push_back(preview->document());
        filterDuringPreview = fd().Table16->Filter();
        preview->closeButton->click();
        return int(ui::mrNone);
    });
    SummaryCommand command;
    command.options = &CDS_BSOpsies;
    // Takes the place of the options dialog: it opens the options data set and writes the ranges
    // to the company record, as a user's choice would.
    command.showOptions = [&] {
        ++optionsShown;
        CDS_BSOpsies.FieldDefs().field(QStringLiteral("Een"), store::FieldType::Boolean);
        CDS_BSOpsies.CreateDataSet();
        // The group ends at "B" here, and both the heading and the filter are expected to show it.
        // This proves that the command reads the ranges after the options and not before.
        setCompany({{"BWspan", "A"}, {"EWspan", "B"}});
    };
    command.payrollName = QStringLiteral("TOETS");
    printSummaryReport(SummaryReport::Earnings, command);
    EXPECT_EQ(optionsShown, 1);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].pages[0].find(QStringLiteral("Label18"))->text, "B");
    EXPECT_TRUE(filterDuringPreview.contains(QLatin1String("( Werkspan <= 'B' )")));
    // The command closes the data set that the callback opened.
    EXPECT_FALSE(CDS_BSOpsies.Active());
    EXPECT_FALSE(fd().Table16->Filtered());
    // Both parts of the filter state matter: the form's own text returns, and it stays switched
    // off as before.
    EXPECT_EQ(fd().Table16->Filter(), "Nommer > 0");

    // The quantities need no options, and their filter goes too.
    printSummaryReport(SummaryReport::Quantities1, command);
    // Still one, so the callback was not called a second time.
    EXPECT_EQ(optionsShown, 1);
    ASSERT_EQ(previews.size(), 2u);
    // The range of "A" to "B" is still in the company record and covers both paid employees.
    // Employee 9 is unpaid and stays out.
    EXPECT_EQ(numbers(previews[1]), (QStringList{"7", "8"}));
    EXPECT_FALSE(fd().Table16->Filtered());
}

TEST_F(SummaryReportsTest, APreviewThatFailsStillPutsTheFilterBack)
{
    addTwoEmployees();
    // The error arises inside the modal preview, after the command has set its filter, so the
    // filter can only be put back while the exception passes through.
    m_payroll.onModal([](ui::Form &) -> int { throw KovaldiError(QStringLiteral("the preview failed")); });
    SummaryCommand command;
    command.options = &CDS_BSOpsies;
    // One list that selects by the ranges and one that selects by its own account.
    for (SummaryReport which : {SummaryReport::Deductions, SummaryReport::Account13}) {
        EXPECT_THROW(printSummaryReport(which, command), KovaldiError);
        EXPECT_FALSE(fd().Table16->Filtered());
        // Empty is the earlier state here, as this test sets no filter of its own.
        EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    }
}
