// The piecework payslips: the rows built from the posted bundles, the two
// layouts laid out for a two-employee payroll, and the command with what it
// puts back.

#include "PayslipFixture.h"

#include "payslips/Opsies.h"
#include "payslips/PieceworkSlips.h"
#include "platform/report/Preview.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;
using report::HAlign;
using report::PlacedItem;

namespace {

// The tolerance is far below 0.0001, the smallest step of a held tariff, so a result that is off
// by one step still fails.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// The quantity comes before the tariff here, while the PieceworkRow values in this document have
// the tariff before the quantity. Mixing up the two orders compiles without an error.
PieceworkLine line(int worker, double qty, double tariff, double adjQty, double adjTariff, double subTotal)
{
    return {worker, qty, tariff, adjQty, adjTariff, subTotal};
}

// Compares position and size in millimetres. The assertion leaves the helper when the item is
// missing, so the null pointer is not read and the test goes on with its next check.
void expectRect(const PlacedItem *item, double left, double top, double width, double height, const char *what)
{
    ASSERT_NE(item, nullptr) << what;
    EXPECT_TRUE(near(item->rect.left, left) && near(item->rect.top, top) && near(item->rect.width, width)
                && near(item->rect.height, height))
        << what << " at " << item->rect.left << "," << item->rect.top << " " << item->rect.width << "x"
        << item->rect.height;
}

// Keeps its own open tables for writing the piecework records. The data module's tables stay as
// they are, so a test can check that reading leaves them closed.
class PieceworkTest : public PayslipTest {
protected:
    PieceworkTest()
    {
        // The order of the names matters: the helpers below reach the tables by index, 0 for
        // PWMain, 1 for PWDetail and 2 for Activities.
        for (const char *name : {"PWMain", "PWDetail", "Activities"}) {
            auto table = std::make_unique<store::Table>(QString::fromLatin1(name));
            // Uses the pay sheets' database, so the records written here are the ones the code
            // under test reads.
            table->SetDatabaseName(fd().Table16->DatabaseName());
            table->SetTableName(QString::fromLatin1(name));
            table->Open();
            tables.push_back(std::move(table));
        }
    }

    void addBundle(int no, int period, bool posted, const QString &activity)
    {
        store::Table &t = *tables[0];
        t.Append();
        t.FieldByName(QStringLiteral("No")).SetAsInteger(no);
        t.FieldByName(QStringLiteral("Period")).SetAsInteger(period);
        t.FieldByName(QStringLiteral("Posted")).SetAsBoolean(posted);
        t.FieldByName(QStringLiteral("Activity")).SetAsString(activity);
        t.Post();
    }
    // Stores the values just as given and ties the line to its bundle by number. The subtotal is
    // not worked out, so a test has to pass one that suits its quantities.
    void addLine(int bundle, const PieceworkLine &l)
    {
        store::Table &t = *tables[1];
        t.Append();
        t.FieldByName(QStringLiteral("BundleNo")).SetAsInteger(bundle);
        t.FieldByName(QStringLiteral("WorkerNo")).SetAsInteger(l.worker);
        t.FieldByName(QStringLiteral("Qty")).SetAsFloat(l.qty);
        t.FieldByName(QStringLiteral("Tariff")).SetAsFloat(l.tariff);
        t.FieldByName(QStringLiteral("AdjQty")).SetAsFloat(l.adjQty);
        t.FieldByName(QStringLiteral("AdjTariff")).SetAsFloat(l.adjTariff);
        t.FieldByName(QStringLiteral("SubTot")).SetAsFloat(l.subTotal);
        t.Post();
    }
    // Appends without looking for an existing entry, which lets a test add the same activity
    // twice.
    void addActivity(const QString &activity, int account)
    {
        store::Table &t = *tables[2];
        t.Append();
        t.FieldByName(QStringLiteral("Activity")).SetAsString(activity);
        t.FieldByName(QStringLiteral("Account")).SetAsInteger(account);
        t.Post();
    }

    // Employees 7 (the full pay sheet) and 8 picked apples in period 3 on
    // two bundles; employee 7 also packed. Bundles of another period and an
    // unposted one must not count.
    void addTwoPickers()
    {
        addFullSheet();
        addEmployee(8, {{"ID nommer", "9002025009088"}, {"Posbenaming", "Picker"}});
        addSheet(8, {{"Naam", "Piet Pluk"}, {"Werkspan", "Boord"}});
        addActivity(QStringLiteral("Apples"), 4);
        addActivity(QStringLiteral("Packing"), 5);
        addBundle(1, 3, true, QStringLiteral("Apples"));
        // For employee 7 this is 10 at 2.00, and bundle 2 adds an adjusted 4 at 3.75. That makes
        // 20 + 15 = 35 for apples.
        addLine(1, line(7, 10, 2.00, 10, 2.00, 20.00));
        addLine(1, line(8, 8, 2.00, 8, 2.00, 16.00));
        addBundle(2, 3, true, QStringLiteral("Apples"));
        addLine(2, line(7, 5, 3.00, 4, 3.75, 15.00));
        addBundle(3, 3, true, QStringLiteral("Packing"));
        // 1.125 has three decimals on purpose, so the total shows whether amounts are rounded
        // before or after they are added.
        addLine(3, line(7, 1, 1.125, 1, 1.125, 1.125));
        addBundle(4, 2, true, QStringLiteral("Apples"));
        // The lines that must not count carry 100, far above the real amounts, so one that slips
        // in is plain to see in the totals.
        addLine(4, line(7, 100, 1, 100, 1, 100));
        addBundle(5, 3, false, QStringLiteral("Apples"));
        addLine(5, line(8, 100, 1, 100, 1, 100));
    }

    // Goes the same way as the command's data: posted bundles of period 3, the employees in the
    // order given, then the account of each activity.
    std::vector<PieceworkRow> rowsFromTables(const QList<int> &workers)
    {
        // The bundles are read through the data module's tables, which the test has not opened,
        // and the accounts through the fixture's own.
        return buildPieceworkRows(readPostedBundles(*fd().TablePWMain, *fd().TablePWDetail, 3), workers,
                                  readActivityAccounts(*tables[2]));
    }

    std::vector<std::unique_ptr<store::Table>> tables;
};

}  // namespace

TEST(PieceworkRows, LinesMergeIntoOneRowPerEmployeeAndActivity)
{
    struct Case {
        const char *what;
        std::vector<PieceworkBundle> bundles;
        // The adjusted tariff in these rows is the subtotal divided by the adjusted quantity. Two
        // bundles with 20 + 15 = 35 over 10 + 4 = 14 give 2.50, and 2 over 3 gives 0.6667. When
        // the quantities are 2 and -2 there is nothing to divide by, and the row holds 0 but keeps
        // its subtotal of 8.
        std::vector<PieceworkRow> rows;
    };
    // Only "Pick" has an account. The other activities, "pick" in small letters included, must end
    // up with no account instead of 0.
    const QHash<QString, int> accounts{{QStringLiteral("Pick"), 4}};
    const QString pick = QStringLiteral("Pick");
    // In the rounding case the means are 0.00015, 0.00035 and 0.00025. They become 0.0002, 0.0004
    // and 0.0002, so the last digit is even each time. Rounding halves up would give 0.0003 for
    // the third.
    const std::vector<Case> cases = {
        {"two bundles of one activity",
         {{pick, {line(7, 10, 2.00, 10, 2.00, 20.00)}}, {pick, {line(7, 5, 3.00, 4, 3.75, 15.00)}}},
         {{7, pick, 2.50, 15, 2.50, 14, 35.00, 4}}},
        {"the tariff is a running mean, not the mean of all lines",
         {{pick, {line(7, 1, 1, 1, 1, 1), line(7, 1, 2, 1, 2, 2), line(7, 1, 3, 1, 3, 3)}}},
         {{7, pick, 2.25, 3, 2.0, 3, 6, 4}}},
        {"a mean halfway between two units goes to the even one",
         {{pick, {line(7, 1, 0.0001, 0, 0, 0), line(7, 1, 0.0002, 0, 0, 0)}},
          {QStringLiteral("B"), {line(7, 1, 0.0003, 0, 0, 0), line(7, 1, 0.0004, 0, 0, 0)}},
          {QStringLiteral("C"), {line(7, 1, 0.0001, 0, 0, 0), line(7, 1, 0.0004, 0, 0, 0)}}},
         {{7, pick, 0.0002, 2, 0, 0, 0, 4},
          {7, QStringLiteral("B"), 0.0004, 2, 0, 0, 0, std::nullopt},
          {7, QStringLiteral("C"), 0.0002, 2, 0, 0, 0, std::nullopt}}},
        {"the adjusted tariff is held with four decimals",
         {{pick, {line(7, 1, 1, 1, 1, 1), line(7, 2, 1, 2, 1, 1)}}},
         {{7, pick, 1, 3, 0.6667, 3, 2, 4}}},
        {"adjusted quantities that sum to nothing give an adjusted tariff of 0",
         {{pick, {line(7, 1, 2, 2, 2, 4), line(7, 1, 2, -2, 2, 4)}}},
         {{7, pick, 2, 2, 0, 0, 8, 4}}},
        {"activities that differ in letter case stay apart, in the order first met",
         {{QStringLiteral("pick"), {line(7, 1, 1, 1, 1, 1)}}, {pick, {line(7, 2, 2, 2, 2, 4)}},
          {QStringLiteral("pick"), {line(7, 1, 3, 1, 3, 3)}}},
         {{7, QStringLiteral("pick"), 2, 2, 2, 2, 4, std::nullopt}, {7, pick, 2, 2, 2, 2, 4, 4}}},
        {"employees follow the given order and other workers are left out",
         {{pick, {line(9, 1, 1, 1, 1, 1), line(8, 2, 2, 2, 2, 4), line(7, 3, 3, 3, 3, 9)}}},
         {{8, pick, 2, 2, 2, 2, 4, 4}, {7, pick, 3, 3, 3, 3, 9, 4}}},
    };
    for (const Case &c : cases) {
        // The employees are passed as 8 before 7 in all the cases. Where 8 has no lines, no row
        // appears for him, and worker 9 is not asked for.
        const std::vector<PieceworkRow> rows = buildPieceworkRows(c.bundles, {8, 7}, accounts);
        // Stops the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const PieceworkRow &got = rows[i];
            const PieceworkRow &want = c.rows[i];
            EXPECT_EQ(got.worker, want.worker) << c.what;
            EXPECT_EQ(got.activity, want.activity) << c.what;
            EXPECT_TRUE(near(got.tariff, want.tariff)) << c.what << " tariff " << got.tariff;
            EXPECT_TRUE(near(got.qty, want.qty)) << c.what << " qty " << got.qty;
            EXPECT_TRUE(near(got.adjTariff, want.adjTariff)) << c.what << " adjusted tariff " << got.adjTariff;
            EXPECT_TRUE(near(got.adjQty, want.adjQty)) << c.what << " adjusted qty " << got.adjQty;
            EXPECT_TRUE(near(got.subTotal, want.subTotal)) << c.what << " subtotal " << got.subTotal;
            // The account is optional, so this also tells a missing account from an existing one.
            EXPECT_EQ(got.account, want.account) << c.what;
        }
    }
}

TEST_F(PieceworkTest, OnlyThePostedBundlesOfThePeriodCountAndTheLastActivityEntryGivesTheAccount)
{
    addTwoPickers();
    // "Packing" already has account 5 from addTwoPickers(), and the row must show 6.
    addActivity(QStringLiteral("Packing"), 6);  // a second entry of the same name
    const std::vector<PieceworkRow> rows = rowsFromTables({7, 8});
    ASSERT_EQ(rows.size(), 3u);
    // Tariff (2 + 3) / 2 = 2.5, quantity 10 + 5 = 15, adjusted quantity 10 + 4 = 14 and adjusted
    // tariff 35 / 14 = 2.5.
    EXPECT_EQ(rows[0], (PieceworkRow{7, QStringLiteral("Apples"), 2.5, 15, 2.5, 14, 35, 4}));
    EXPECT_EQ(rows[1], (PieceworkRow{7, QStringLiteral("Packing"), 1.125, 1, 1.125, 1, 1.125, 6}));
    // Just the line from bundle 1. The 100 in bundle 5 belongs to the same employee but is not
    // posted.
    EXPECT_EQ(rows[2], (PieceworkRow{8, QStringLiteral("Apples"), 2, 8, 2, 8, 16, 4}));
    // The data module's tables are neither opened nor filtered by the reading.
    EXPECT_FALSE(fd().TablePWMain->Active());
    EXPECT_TRUE(fd().TablePWMain->Filter().isEmpty());
}

TEST_F(PieceworkTest, PieceworkSlipPutsEachEmployeeOnASheetOfTheirOwn)
{
    addTwoPickers();
    addSheet(9, {});  // no piecework: no slip
    const auto rows = pieceworkRowSet(rowsFromTables({7, 8, 9}));
    const report::Document doc =
        preparePieceworkSlips(PieceworkLayout::Slip, *rows, sources(), allBalances());
    EXPECT_EQ(doc.title, "FR_PieceworkSlip");
    // Employees 7 and 8 get a page each; asking for employee 9 adds none.
    ASSERT_EQ(doc.pageCount(), 2);
    const report::Page &first = doc.pages[0];
    // 210 by 148 mm is an A5 sheet lying on its side.
    EXPECT_EQ(first.width, 210);
    EXPECT_EQ(first.height, 148);

    // The header at the top margin, the rows under its 26 mm, the footer under them.
    const double rows0 = 10 + 26;
    expectRect(first.findText(QStringLiteral("PIECEWORK")), 10, 10, 40, 8, "PIECEWORK");
    expectRect(first.find(QStringLiteral("FirmaNaam")), 50, 10, 150, 8, "FirmaNaam");
    expectRect(first.find(QStringLiteral("Naam")), 30, 19, 80, 6, "Naam");
    expectRect(first.find(QStringLiteral("Posbenaming")), 137, 19, 63, 6, "Posbenaming");
    expectRect(first.find(QStringLiteral("ID nommer")), 123, 26, 34, 5, "ID nommer");
    expectRect(first.findText(QStringLiteral("KV ACC")), 44, 31, 15, 5, "KV ACC");
    expectRect(first.findText(QStringLiteral("SUBTOTAL")), 159, 31, 41, 5, "SUBTOTAL");
    EXPECT_EQ(first.find(QStringLiteral("Naam"))->text, "Jan Smit");
    EXPECT_EQ(first.find(QStringLiteral("Posbenaming"))->text, "Packer");
    EXPECT_EQ(first.find(QStringLiteral("ID nommer"))->text, "8001015009087");
    EXPECT_EQ(first.findText(QStringLiteral("TARIFF"))->style.frame, unsigned(report::FrameLeft));

    // find() gives one item, so the activity rows are gathered by hand to check both of them and
    // their order.
    std::vector<const PlacedItem *> activities;
    for (const PlacedItem &item : first.items)
        if (item.name == "Activity")
            activities.push_back(&item);
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities[0]->text, "Apples");
    EXPECT_DOUBLE_EQ(activities[0]->rect.top, rows0);
    EXPECT_EQ(activities[1]->text, "Packing");
    // A row with one line of text is 6 mm high, so the second starts at 42 mm.
    EXPECT_DOUBLE_EQ(activities[1]->rect.top, rows0 + 6);
    // These checks read the "Apples" row, which is printed first. Its tariff has two decimals and
    // its quantity none.
    EXPECT_EQ(first.find(QStringLiteral("Tariff"))->text, "2.50");
    EXPECT_EQ(first.find(QStringLiteral("Qty"))->text, "15");
    EXPECT_EQ(first.find(QStringLiteral("AdjQty"))->text, "14");
    EXPECT_EQ(first.find(QStringLiteral("SubTotal"))->text, "35.00");
    EXPECT_EQ(first.find(QStringLiteral("KVAccount"))->text, "4");

    // The total covers employee 7's rows only: 35 + 1.125 as held, printed
    // with two decimals.
    const PlacedItem *total = first.find(QStringLiteral("SumSubTotal"));
    // Two rows of 6 mm put the total at 36 + 12 = 48 mm. More rows would push it and the footer
    // down.
    expectRect(total, 159, rows0 + 12, 41, 6, "total");
    // 36.125 lies exactly halfway and is printed rounded up, unlike the held tariffs, where a half
    // goes to the even digit.
    EXPECT_EQ(total->text, "36.13");
    EXPECT_EQ(total->style.frame, unsigned(report::FrameTop));
    EXPECT_EQ(first.find(QStringLiteral("Werkspan"))->text, "A");
    EXPECT_NE(first.findText(QStringLiteral("28/03/2025")), nullptr);
    // The footer hangs on the end of the rows, not on the page: 48 + 17 = 65 mm.
    expectRect(first.find(QStringLiteral("Poskode")), 173, rows0 + 12 + 17, 26, 5, "Poskode");

    const report::Page &second = doc.pages[1];
    EXPECT_EQ(second.find(QStringLiteral("Naam"))->text, "Piet Pluk");
    EXPECT_EQ(second.find(QStringLiteral("Posbenaming"))->text, "Picker");
    // The sum starts afresh for the second employee; carried over, it would be 52.13.
    EXPECT_EQ(second.find(QStringLiteral("SumSubTotal"))->text, "16.00");
    EXPECT_EQ(second.find(QStringLiteral("Werkspan"))->text, "Boord");
}

TEST_F(PieceworkTest, MoneyColumnsUseTheRegionalDecimalSeparator)
{
    addTwoPickers();
    // A named object, so that it is still alive when the slips are prepared below.
    const rtl::RegionalOverride comma({QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd/MM/yyyy")});
    const auto rows = pieceworkRowSet(rowsFromTables({8}));
    // The amounts become text in this step, so the separator in force now is the one that is
    // printed.
    const report::Document doc = preparePieceworkSlips(PieceworkLayout::Slip, *rows, sources(), allBalances());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("Tariff"))->text, "2,00");
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("SumSubTotal"))->text, "16,00");
}

TEST_F(PieceworkTest, PayslipWithPieceworkIsThePayslipAboveTheRows)
{
    addTwoPickers();
    addSheet(9, {});
    const auto rows = pieceworkRowSet(rowsFromTables({7, 8, 9}));
    // Starts from the full set of choices and then switches off all but the first balance, so the
    // page shows whether the choices reach this layout.
    PayslipChoices choices = allBalances();
    choices.balances.fill(false);
    choices.balances[0] = true;
    choices.options.hideLeave = true;
    const report::Document doc = preparePieceworkSlips(PieceworkLayout::WithPayslip, *rows, sources(), choices);
    EXPECT_EQ(doc.title, "FR_PayslipWithPiecework");
    // Employee 9 has no piecework but still gets the payslip, with an empty table.
    ASSERT_EQ(doc.pageCount(), 3);
    const report::Page &page = doc.pages[0];
    // Twice as high as the 148 mm slip and one more: an upright A4 page.
    EXPECT_EQ(page.height, 297);

    // The A5 payslip's items 5 mm higher, the company block and the
    // employment date left out.
    expectRect(page.findText(QStringLiteral("PAYSHEET")), 10, 10, 40, 8, "PAYSHEET");
    // The sums are written out as the top margin of 10 mm plus the distance within the payslip,
    // here 28 mm.
    expectRect(page.find(QStringLiteral("Beskr1")), 10, 10 + 28, 42, 5, "Beskr1");
    EXPECT_EQ(page.find(QStringLiteral("Beskr1"))->text, "Wages");
    expectRect(page.find(QStringLiteral("IdentityLabel")), 102, 26, 21, 5, "identity label");
    EXPECT_EQ(page.find(QStringLiteral("IdentityLabel"))->text, "ID No:");
    expectRect(page.find(QStringLiteral("IdentityValue")), 123, 26, 34, 5, "identity value");
    EXPECT_EQ(page.find(QStringLiteral("IdentityValue"))->text, "8001015009087");
    expectRect(page.findText(QStringLiteral("Hours Worked :")), 59, 95, 38, 5, "Hours Worked");
    expectRect(page.findText(QStringLiteral("Avg Tariff :")), 59, 100, 38, 5, "Avg Tariff");
    EXPECT_EQ(page.find(QStringLiteral("EmploymentCaption")), nullptr);
    // The rows start at 10 + 114, two rows take 12 mm and the total 7, so the footer begins at 143
    // mm.
    EXPECT_EQ(page.findText(QStringLiteral("UIF Number:"))->rect.top, 10 + 114 + 12 + 7);
    // The header rules: only balance 1 prints, the leave is hidden.
    EXPECT_EQ(page.find(QStringLiteral("Balance1"))->text, "111.00");
    EXPECT_EQ(page.find(QStringLiteral("Balance2")), nullptr);
    EXPECT_EQ(page.find(QStringLiteral("LeaveCaption")), nullptr);

    // The column headings are 5 mm high and end at 124 mm, just where the first row begins.
    expectRect(page.findText(QStringLiteral("KV Acc")), 45, 10 + 109, 14, 5, "KV Acc");
    expectRect(page.find(QStringLiteral("Activity")), 10, 10 + 114, 35, 6, "first row");
    EXPECT_EQ(page.find(QStringLiteral("SumSubTotal"))->text, "36.13");
    // One millimetre higher than the total on the separate slip, and the footer position above
    // counts on it.
    EXPECT_EQ(page.find(QStringLiteral("SumSubTotal"))->rect.height, 7);
    EXPECT_EQ(page.findText(QStringLiteral("Tel:"))->style.frame, unsigned(report::FrameTop));

    const report::Page &empty = doc.pages[2];
    EXPECT_EQ(empty.find(QStringLiteral("Nommer"))->text, "9");
    EXPECT_EQ(empty.find(QStringLiteral("Activity")), nullptr);
    // A sum over no rows prints as zero, so the total line stays on the page.
    EXPECT_EQ(empty.find(QStringLiteral("SumSubTotal"))->text, "0.00");
}

TEST_F(PieceworkTest, ALongActivityWrapsAndMakesItsRowTaller)
{
    addFullSheet();
    const QString longName = QStringLiteral("Harvesting export grade apples in the upper orchard blocks");
    // The rows are given directly and not read from tables, as only the wrapping matters here.
    // Neither has an account.
    std::vector<PieceworkRow> rows = {{7, longName, 1, 1, 1, 1, 1, std::nullopt},
                                      {7, QStringLiteral("Short"), 1, 1, 1, 1, 1, std::nullopt}};
    const auto set = pieceworkRowSet(rows);
    // The page is copied out of the temporary document. The pointers gathered below point into
    // this copy and stay valid to the end of the test.
    const report::Page page =
        preparePieceworkSlips(PieceworkLayout::WithPayslip, *set, sources(), allBalances()).pages.at(0);
    std::vector<const PlacedItem *> activity;
    // The first "Tariff" item belongs to the long row, the one that has to stretch.
    const PlacedItem *firstRule = nullptr;
    for (const PlacedItem &item : page.items) {
        if (item.name == "Activity")
            activity.push_back(&item);
        if (item.name == "Tariff" && !firstRule)
            firstRule = &item;
    }
    ASSERT_EQ(activity.size(), 2u);
    EXPECT_TRUE(activity[0]->style.wordWrap);
    // One line of text takes 6 mm, so a height above 6.5 means that the text really wrapped.
    EXPECT_GT(activity[0]->rect.height, 6.5);
    // The neighbouring cell grows along with the text, so cells in one row end at the same height.
    EXPECT_DOUBLE_EQ(firstRule->rect.height, activity[0]->rect.height);
    // The next row starts where the tall one ends, and by the check below it is back at 6 mm.
    EXPECT_DOUBLE_EQ(activity[1]->rect.top, activity[0]->rect.top + activity[0]->rect.height);
    EXPECT_DOUBLE_EQ(activity[1]->rect.height, 6);
}

TEST_F(PieceworkTest, CommandShowsEveryOptionGroupAndPutsEverythingBack)
{
    addTwoPickers();
    // An unpaid sheet that the command has to leave out.
    addSheet(12, {{"Betaal", "Betaal nie"}});
    bool typeGroupVisible = false;
    std::vector<report::Document> previews;
    QString filterDuringPreview;
    // Capturing by reference works because the command runs its forms before it returns, while
    // these locals still exist.
    m_payroll.onModal([&](ui::Form &form) {
        if (auto *dialog = qobject_cast<TBSOpsies *>(&form)) {
            // For this command the group must stay available, whereas the A5 payslip command hides
            // it.
            typeGroupVisible = !dialog->PaySheetTypeGroup->isHidden();  // not hidden by the command
            dialog->AcceptButton->click();
            return int(ui::mrNone);
        }
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
            previews.push_back(preview->document());
            // Has to be read now, as the filter is empty again once the command is done.
            filterDuringPreview = fd().Table16->Filter();
            preview->closeButton->click();
            return int(ui::mrNone);
        }
        ADD_FAILURE() << "unexpected form";
        return int(ui::mrCancel);
    });
    A5PieceworkPayslipClick(parts());
    EXPECT_TRUE(typeGroupVisible);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "FR_PieceworkSlip");
    // One slip each for employees 7 and 8, in one document.
    ASSERT_EQ(previews[0].pageCount(), 2);
    EXPECT_EQ(previews[0].pages[1].find(QStringLiteral("Nommer"))->text, "8");
    EXPECT_TRUE(filterDuringPreview.contains(QLatin1String("( Betaal = 'Betaal' )")));
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    EXPECT_FALSE(CDS_BSOpsies.Active());
}

TEST_F(PieceworkTest, APreviewThatFailsStillPutsTheFilterBack)
{
    addTwoPickers();
    // The options dialog is accepted as usual, so the filter and the selection are in place when
    // the next form fails.
    m_payroll.onModal([&](ui::Form &form) {
        if (auto *dialog = qobject_cast<TBSOpsies *>(&form)) {
            dialog->AcceptButton->click();
            return int(ui::mrNone);
        }
        // Thrown from inside the modal call, so it passes through the command just as an error in
        // the preview itself would.
        throw KovaldiError(QStringLiteral("the preview failed"));
    });
    // The error must not be swallowed, and the clean-up has to be done by the time it arrives
    // here. The command for the other layout is used this time.
    EXPECT_THROW(PayslipWithPieceworkClick(parts()), KovaldiError);
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    EXPECT_FALSE(CDS_BSOpsies.Active());
}
