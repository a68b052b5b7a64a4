// The processing reports of the wizard's last page, read from their laid-out
// pages, and the period totals file they write on the way.

#include "ReportsFixture.h"

#include "payrun/EmpDetail.h"
#include "payrun/ProcessReports.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kv::payrun::test {
namespace {

// Gives a set of choices with nothing ticked, so a test can switch on just the reports it looks
// at.
ReportChoices none()
{
    ReportChoices c;
    // These four start ticked in a fresh ReportChoices, as the first case of the next test shows.
    // A report that becomes ticked by default must be cleared here too, or it would show up among
    // the previews of the other tests.
    c.coinAnalysis = c.periodSummary = c.payrollSummary = c.cashList = false;
    return c;
}

// Recording starts in the constructor, before any test body runs, so each preview that printing
// opens is stored in previews and closed at once.
class ProcessReports : public ReportsTest {
protected:
    ProcessReports() { recordPreviews(); }

    void print(const ReportChoices &choices) { printProcessingReports(choices); }

    // Reads the totals file as hex. A file that cannot be opened reads as "<missing>", which keeps
    // it apart from an empty file, whose hex is an empty string.
    QByteArray empDetailHex() const
    {
        QFile file(empDetailPath(folder()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : QByteArray("<missing>");
    }

    // The first page of the preview at this position, counted from 0 in the order shown. Both
    // lookups use at(), so a report that was not shown ends the test with an exception. The
    // reference points into previews and is stale once that vector is cleared or grows.
    const report::Page &page(int report) const { return previews.at(std::size_t(report)).pages.at(0); }

    void addBank(const QString &name)
    {
        store::Table &banks = *fd().Table7;
        // The fixture's constructor does not open the bank table, so the first bank added opens it
        // and later ones find it open.
        if (!banks.Active())
            banks.Open();
        banks.Append();
        banks.FieldByName("Bank").SetAsString(name);
        banks.Post();
    }
};

TEST_F(ProcessReports, TheChosenReportsShowOneAfterAnotherAndAnEmptyRangeStillWritesTheTotals)
{
    addBank("ABSA");
    ReportChoices everything;
    // These come on top of the four that start ticked, so all eight boxes are on. CASH PAYMENT
    // LIST is then expected twice, once with the net and once without.
    everything.eWalletList = everything.chequeList = everything.cashListWithoutNet = everything.transferList = true;
    ReportChoices noPayrollSummary;
    noPayrollSummary.payrollSummary = false;
    struct Case {
        const char *what;
        ReportChoices choices;
        QStringList titles;
    };
    const Case cases[] = {
        {"the boxes as the page starts", ReportChoices{},
         {"WAGES COIN ANALYSIS", "PAY PERIOD SUMMARY", "Payroll Summary", "CASH PAYMENT LIST"}},
        {"every list", everything,
         {"WAGES COIN ANALYSIS", "PAY PERIOD SUMMARY", "Payroll Summary", "eWALLET PAYMENTS", "CHEQUE PAYMENT LIST",
          "CASH PAYMENT LIST", "CASH PAYMENT LIST", "LIST OF BANK TRANSFERS"}},
        {"the payroll summary unchecked", noPayrollSummary,
         {"WAGES COIN ANALYSIS", "PAY PERIOD SUMMARY", "CASH PAYMENT LIST"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Printing leaves the pay-sheet table unfiltered, so each round sets the filter again.
        // Without that, the check on Filtered() below would prove nothing after the first round.
        filterToRange();
        // The recorder only appends, so the previews of the round before have to go before the
        // titles are compared.
        previews.clear();
        print(c.choices);
        EXPECT_EQ(previewTitles(), c.titles);
        EXPECT_FALSE(sheets().Filtered());
        // 48 hex digits are 24 bytes: three totals of eight bytes, all zero because there are no
        // pay sheets. The period summary is ticked in each of the cases, so the file is expected
        // each time.
        EXPECT_EQ(empDetailHex(), QByteArray(48, '0'));
        for (const report::Document &d : previews) {
            // Not every report has a People item, so the count is checked only where one is found.
            if (const report::PlacedItem *people = d.pages.at(0).find("People")) {
                EXPECT_EQ(people->text, "0") << d.title.toStdString();
            }
        }
    }
}

// Prints the summary twice with a changed pay sheet in between. The second file must again be 24
// bytes long, which shows that it replaces the first and is not added to it.
TEST_F(ProcessReports, EmpDetailHoldsTheTotalsOfTheLastRunOnly)
{
    addBalancedSheets();
    print(none());  // without the summary nothing is written
    EXPECT_EQ(empDetailHex(), "<missing>");

    ReportChoices summary = none();
    summary.periodSummary = true;
    print(summary);
    // SDL 85.0037 rounded to 85.00, UIF 2 x 120.00, PAYE 1 000.00.
    EXPECT_EQ(empDetailHex(), "50f80c0000000000"
                              "009f240000000000"
                              "8096980000000000");

    // Asserted, because the edit that follows would otherwise change whatever record happens to be
    // current.
    ASSERT_TRUE(sheets().Locate("Nommer", 1));
    sheets().Edit();
    // PAYE of sheet 1 goes from 400 to 500. With the 600 of sheet 3 the total becomes 1100, while
    // SDL and UIF stay as they were.
    sheets().FieldByName("Bedrag1").SetAsFloat(500);
    sheets().Post();
    print(summary);
    EXPECT_EQ(empDetailHex(), "50f80c0000000000"
                              "009f240000000000"
                              "c0d8a70000000000");  // PAYE 1 100.00
}

TEST_F(ProcessReports, ThePayPeriodSummaryLaysOutTheAccountsAndThePaymentTotals)
{
    // The credit of 1.0 is a leftover that the run must replace: the line of this account is
    // expected to read 12,000.37, not 12,001.37.
    setAccount(1, {{"Beskrywing", "Salaris"}, {"Krediet", 1.0}});
    // Account 23 has an amount but no pay-sheet slot. The 20 lines expected below leave no room
    // for it.
    setAccount(23, {{"Beskrywing", "Mediese krediet"}, {"Debiet", 77.0}});
    addBalancedSheets();
    ReportChoices summary = none();
    summary.periodSummary = true;
    print(summary);

    ASSERT_EQ(previewTitles(), QStringList{"PAY PERIOD SUMMARY"});
    ASSERT_EQ(previews[0].pageCount(), 1);
    const report::Page &p = page(0);
    const report::PlacedItem &title = itemWithText(p, "PAY PERIOD SUMMARY");
    EXPECT_TRUE(title.style.font.bold);
    EXPECT_EQ(title.style.hAlign, report::HAlign::Center);
    EXPECT_EQ(pageTexts(p).mid(0, 3), (QStringList{"PAY PERIOD SUMMARY", "Kovaldi Toets (Edms) Bpk", "TOETS"}));
    EXPECT_EQ(lineOf(p, itemWithText(p, "Date: From:")), (QStringList{"Date: From:", "01/03/2025", "To:", "31/03/2025"}));
    EXPECT_EQ(lineOf(p, itemWithText(p, "Account")), (QStringList{"Account", "Credit", "Debit"}));

    // The accounts with a pay-sheet slot, one line each, 5 mm apart.
    const std::vector<QStringList> lines = dataLines(p);
    // Asserted before the indexing below. Index 0 is account 1, so index 10 is account 11, the
    // first deduction.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], (QStringList{"Salaris", "12,000.37", "0.00"}));
    EXPECT_EQ(lines[10], (QStringList{"Belasting/Tax", "0.00", "1,000.00"}));
    EXPECT_EQ(lines[11], (QStringList{"WVF/UIF", "0.00", "120.00"}));
    std::vector<double> tops;
    for (const report::PlacedBand &band : p.bands)
        if (band.kind == report::BandKind::MasterData)
            tops.push_back(band.top);
    EXPECT_DOUBLE_EQ(tops[1] - tops[0], 5);
    // 20 lines have 19 gaps, and 19 x 5 = 95, so the spacing holds down to the last line and not
    // just between the first two.
    EXPECT_DOUBLE_EQ(tops[19] - tops[0], 95);

    // Amounts stand right-aligned under their column titles.
    const report::PlacedItem &debit = itemWithText(p, "Debit");
    const report::PlacedItem &deductions = itemNamed(p, "Total Deductions");
    EXPECT_DOUBLE_EQ(deductions.rect.left, debit.rect.left);
    EXPECT_DOUBLE_EQ(deductions.rect.right(), debit.rect.right());
    EXPECT_EQ(deductions.style.hAlign, report::HAlign::Right);
    EXPECT_DOUBLE_EQ(itemWithText(p, "1,000.00").rect.left, debit.rect.left);
    EXPECT_DOUBLE_EQ(itemWithText(p, "12,000.37").rect.left, itemWithText(p, "Credit").rect.left);
    // The totals must start below the account lines; the UIF line, found by its 120.00, serves as
    // the mark.
    EXPECT_GT(deductions.rect.top, p.bands[std::size_t(itemWithText(p, "120.00").band)].top);

    // The figures check one another: 1,220.00 deductions + 3,065.00 cash + 1,485.00 cheque +
    // 6,230.00 bank + 0.37 rounded off = 12,000.37 earnings. The bank figure is 4,250.00 for the
    // transfer and 1,980.00 for the ProCard. UIF payable is twice the 120.00 deducted. The UIF and
    // SDL amounts are padded to 12 characters and have no thousands separator, so their leading
    // spaces count in the comparison.
    const std::pair<const char *, QStringList> totals[] = {
        {"Total Deductions", {"1,220.00"}},
        {"Cash pay outs", {"3,065.00"}},
        {"Payment by Cheque", {"1,485.00"}},
        {"Bank transfers", {"6,230.00"}},
        {"Rounded off", {"a Minus amount means that it has been rounded up", "0.37"}},
        {"Total cash earnings", {"12,000.37"}},
        {"Total gross earnings", {"12,000.37"}},
        {"Nr of uif contributors", {"3"}},
        {"Uif payable amount", {"      240.00"}},
        {"Uif leviable amount", {"    10000.37"}},
        {"Nr of contributors", {"2"}},
        {"SDL payable amount", {"       85.00"}},
        {"SDL leviable amount", {"     8500.37"}},
    };
    // lineOf also returns the label itself, as the leftmost text, hence the label in front of the
    // expected values.
    for (const auto &[label, values] : totals)
        EXPECT_EQ(lineOf(p, itemWithText(p, label)), QStringList{label} + values) << label;
    const QStringList footer = lineOf(p, *p.findText("Page 1"));
    ASSERT_EQ(footer.size(), 2);
    // The rest of this text depends on when the test runs, so only its beginning is compared.
    EXPECT_TRUE(footer[0].startsWith("Printed : ")) << footer[0].toStdString();
}

// The company's range starts and ends at O'Brien. The other groups are near misses: one letter
// more, no apostrophe, and the part before the apostrophe. A quote that is not handled in the
// selection would drop sheets or let one of these in.
TEST_F(ProcessReports, AWorkGroupWithAnApostropheSelectsExactlyItsOwnPaySheets)
{
    setCompany({{"BWspan", "O'Brien"}, {"EWspan", "O'Brien"}});
    addSheet({1, "Kontantuitbetaling", 100, 0, 0, 0, {{"Werkspan", "O'Brien"}}});
    addSheet({2, "Kontantuitbetaling", 200, 0, 0, 0, {{"Werkspan", "O'Briens"}}});
    addSheet({3, "Kontantuitbetaling", 300, 0, 0, 0, {{"Werkspan", "OBrien"}}});
    // No period summary is printed in this test, so the transfers are given their Bedrag here.
    addSheet({4, "Bankoorplasing", 400, 0, 0, 0, {{"Werkspan", "O'Brien"}, {"Bedrag", 400.0}}});
    addSheet({5, "Bankoorplasing", 500, 0, 0, 0, {{"Werkspan", "O"}, {"Bedrag", 500.0}}});
    filterToRange();
    ReportChoices choices = none();
    choices.payrollSummary = choices.transferList = true;
    print(choices);

    ASSERT_EQ(previewTitles(), (QStringList{"Payroll Summary", "LIST OF BANK TRANSFERS"}));
    EXPECT_EQ(dataLines(page(0)), (std::vector<QStringList>{{"1", "Employee 1", "Kontantuitbetaling", "100.00"},
                                                            {"4", "Employee 4", "Bankoorplasing", "400.00"}}));
    // 100 + 400: only sheets 1 and 4 belong to the group.
    EXPECT_EQ(lineOf(page(0), itemWithText(page(0), "Total:")), (QStringList{"Total:", "500.00"}));
    EXPECT_EQ(dataLines(page(1)), (std::vector<QStringList>{{"4", "Employee 4", "", "", "", "", "400.00"}}));
    EXPECT_FALSE(sheets().Filtered());
    // All five pay sheets are visible again, so the selection made for the reports has not
    // outlived the printing.
    EXPECT_EQ(sheets().RecordCount(), 5);
}

TEST_F(ProcessReports, ThePaymentListsShowTheirPaySheetsWithTotalAndCount)
{
    addBalancedSheets();
    addSheet({5, "eWallet", 250});
    // The balanced sheets set rounding down to the Rand, so 1,000.49 is listed as 1,000.00 and the
    // cash total is 3,065.00 + 1,000.00 = 4,065.00.
    addSheet({6, "Kontantuitbetaling", 1000.49});
    ReportChoices lists = none();
    // With the period summary ticked as well, its preview takes position 0 and the lists start at
    // 1, which is what the report numbers in the cases count on.
    lists.periodSummary = lists.eWalletList = lists.chequeList = lists.cashList = lists.cashListWithoutNet = true;
    print(lists);
    ASSERT_EQ(previews.size(), 5u);

    struct Case {
        int report;
        const char *title;
        bool payrollName;
        const char *toLabel;
        QStringList columns;
        std::vector<QStringList> lines;
        const char *totalLabel;  // nullptr: no total
        const char *total;
        const char *people;
    };
    // The labels differ between the reports in small ways, such as "To:" against "To: " and "Total
    // payouts :" against "Total Payouts :". They are looked up by their exact text, so the
    // spelling and the spaces have to stay.
    const Case cases[] = {
        {1, "eWALLET PAYMENTS", true, "To:", {"Nr", "Name", "Workgroup", "Amount", "Ref Nr", "Date", "Signature"},
         {{"5", "Employee 5", "A", "250.00"}}, "Total payouts :", "250.00", "1"},
        {2, "CHEQUE PAYMENT LIST", true, "To:", {"Nr", "Name", "Workgroup", "Amount", "Ref Nr", "Date", "Signature"},
         {{"2", "Employee 2", "A", "1,485.00"}}, "Total Payouts :", "1,485.00", "1"},
        {3, "CASH PAYMENT LIST", false, "To: ", {"Nr", "Name", "Workgroup", "Net", "Signature"},
         {{"1", "Employee 1", "A", "3,065.00"}, {"6", "Employee 6", "A", "1,000.00"}}, "Total:", "4,065.00", "2"},
        {4, "CASH PAYMENT LIST", false, "To: ", {"Nr", "Name", "Workgroup", "Signature"},
         {{"1", "Employee 1", "A"}, {"6", "Employee 6", "A"}}, nullptr, nullptr, "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const report::Page &p = page(c.report);
        EXPECT_EQ(previews[std::size_t(c.report)].title, c.title);
        EXPECT_EQ(p.findText("TOETS") != nullptr, c.payrollName);
        EXPECT_EQ(lineOf(p, itemWithText(p, "Date: From:")),
                  (QStringList{"Date: From:", "01/03/2025", c.toLabel, "31/03/2025"}));
        EXPECT_EQ(lineOf(p, itemWithText(p, "Nr")), c.columns);
        EXPECT_EQ(dataLines(p), c.lines);
        if (c.totalLabel) {
            EXPECT_EQ(lineOf(p, itemWithText(p, c.totalLabel)), (QStringList{c.totalLabel, c.total}));
        }
        EXPECT_EQ(lineOf(p, itemWithText(p, "Total number of people")),
                  (QStringList{"Total number of people", c.people}));
    }

    const QStringList cashTexts = pageTexts(page(3));
    const qsizetype first = cashTexts.indexOf(
        "Employees must sign against their name in recognition of the correctness and receipt of the amount in CASH");
    // indexOf gives -1 when the sentence is absent, and the offset below would then point at
    // unrelated texts.
    ASSERT_GE(first, 0);
    // pageTexts runs down the page, so first + 5 skips the four texts that stand between the two
    // sentences.
    EXPECT_EQ(cashTexts.mid(first + 5, 2), (QStringList{"This document must be kept safe as proof of receipt of cash.",
                                                        "Total number of people"}));
    EXPECT_TRUE(pageTexts(page(4)).contains(
        "Employees must sign against their name in recognition of payment in cash."));
}

// The bank is taken from the employee's record, not from the pay sheet. ABSA and FNB each get a
// list, and a transfer to a bank the table lacks goes to a last list whose Bank item is empty.
TEST_F(ProcessReports, EachBankOfTheBankTableGetsTheTransfersIntoItAndTheOthersAListOfTheirOwn)
{
    addBank("ABSA");
    addBank("FNB");
    addBalancedSheets();
    fd().Table12->Locate("Nommer", 3);
    fd().Table12->Edit();
    fd().Table12->FieldByName("Bank").SetAsString("ABSA");
    fd().Table12->FieldByName("Taknommer").SetAsString("632005");
    fd().Table12->FieldByName("Bankrekeningnr").SetAsString("4077123");
    fd().Table12->FieldByName("Tipe rekening").SetAsString("Savings");
    fd().Table12->Post();
    // Written in lower case with a trailing space, this must still match FNB. The printed line
    // keeps the employee's own spelling.
    addSheet({7, "Bankoorplasing", 800}, {{"Bank", "fnb "}});
    addSheet({8, "Bankoorplasing", 900}, {{"Bank", "Capitec"}});
    ReportChoices transfers = none();
    transfers.periodSummary = transfers.transferList = true;
    print(transfers);

    ASSERT_EQ(previewTitles(), (QStringList{"PAY PERIOD SUMMARY", "LIST OF BANK TRANSFERS", "LIST OF BANK TRANSFERS",
                                            "LIST OF BANK TRANSFERS"}));
    const report::Page &absa = page(1);
    EXPECT_EQ(absa.orientation, report::Orientation::Landscape);
    EXPECT_EQ(itemNamed(absa, "Bank").text, "ABSA");
    EXPECT_EQ(lineOf(absa, itemWithText(absa, "Nr")),
              (QStringList{"Nr", "Name", "Bank", "Branch Nr", "Bank Account Nr", "Type of Account", "Amount"}));
    // The amount is the net of sheet 3: 5,000 - 600 - 50 - 100 = 4,250.
    EXPECT_EQ(dataLines(absa),
              (std::vector<QStringList>{{"3", "Employee 3", "ABSA", "632005", "4077123", "Savings", "4,250.00"}}));
    EXPECT_EQ(lineOf(absa, itemWithText(absa, "Total amount ")), (QStringList{"Total amount ", "4,250.00"}));
    EXPECT_EQ(itemNamed(absa, "People").text, "1");

    EXPECT_EQ(itemNamed(page(2), "Bank").text, "FNB");
    EXPECT_EQ(dataLines(page(2)), (std::vector<QStringList>{{"7", "Employee 7", "fnb ", "", "", "", "800.00"}}));
    EXPECT_EQ(itemNamed(page(3), "Bank").text, "");
    // Only sheet 8 is here. The ProCard of sheet 4 counts as a bank payment in the period summary
    // but appears on none of the transfer lists.
    EXPECT_EQ(dataLines(page(3)), (std::vector<QStringList>{{"8", "Employee 8", "Capitec", "", "", "", "900.00"}}));
}

TEST_F(ProcessReports, TheCoinAnalysisAsksTheBankForTheNotesAndCoinsOfTheCashEnvelopes)
{
    // Kleingeld_grootste names the largest note to ask for, so the split of the amount begins at
    // R200.
    setCompany({{"Kleingeld_grootste", "R200"}, {"Bankier", "ABSA"}, {"Bankadres1", "Hoofstraat 1"},
                {"Telefoon", "011 555 1234"}, {"Fax", "011 555 4321"}, {"Adreslyn1", "Posbus 12"}});
    addSheet({1, "Kontantuitbetaling", 1388.85});
    // Paid through the bank, so it must add nothing: the amount asked for stays at 1,388.85.
    addSheet({2, "Bankoorplasing", 5000});
    filterToRange();
    ReportChoices coins = none();
    coins.coinAnalysis = true;
    print(coins);

    ASSERT_EQ(previewTitles(), QStringList{"WAGES COIN ANALYSIS"});
    const report::Page &p = page(0);
    EXPECT_EQ(pageTexts(p).mid(0, 4), (QStringList{"WAGES COIN ANALYSIS", "TOETS", "Kovaldi Toets (Edms) Bpk",
                                                   "Posbus 12"}));
    EXPECT_EQ(lineOf(p, itemWithText(p, "Telephone :")), (QStringList{"Telephone :", "011 555 1234"}));
    EXPECT_EQ(lineOf(p, itemWithText(p, "Fax :")), (QStringList{"Fax :", "011 555 4321"}));
    EXPECT_NE(p.findText("Bank Manager ABSA"), nullptr);
    EXPECT_EQ(lineOf(p, itemWithText(p, "Workgroup")), (QStringList{"Workgroup", "A", "Z"}));
    EXPECT_EQ(lineOf(p, itemWithText(p, "Subject : Wage check number :___________________________ Amount :")),
              (QStringList{"Subject : Wage check number :___________________________ Amount :", "1,388.85"}));
    // 1 388.85 = 6 x R200, then one of each down to 5c.
    const std::pair<const char *, const char *> lines[] = {
        {"R200____________________", "1,200.00"}, {"R100____________________", "100.00"},
        {"R50_____________________", "50.00"},    {"R5______________________", "5.00"},
        {"50c_____________________", "0.50"},     {"5c______________________", "0.05"},
        {"2c______________________", "0.00"},     {"1c______________________", "0.00"},
        {"Total____________________", "1,388.85"},
    };
    for (const auto &[label, amount] : lines)
        EXPECT_EQ(lineOf(p, itemWithText(p, label)), (QStringList{label, amount})) << label;
    const report::PlacedItem &r200 = itemWithText(p, "R200____________________");
    const report::PlacedItem &r100 = itemWithText(p, "R100____________________");
    EXPECT_DOUBLE_EQ(r100.rect.top - r200.rect.top, 6);
    EXPECT_GT(itemWithText(p, "Thank You").rect.top, itemWithText(p, "Total____________________").rect.top);
    EXPECT_GT(itemWithText(p, "Sincerely").rect.top, itemWithText(p, "Thank You").rect.top);
    const QStringList texts = pageTexts(p);
    // pageTexts sorts by position, so the last text is the lowest one on the page.
    EXPECT_TRUE(texts.last().startsWith("Printed on : ")) << texts.last().toStdString();
}

}  // namespace
}  // namespace kv::payrun::test
