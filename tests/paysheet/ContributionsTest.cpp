/*
 * Follows employer and employee contributions from a single amount on a pay sheet to the printed
 * page. Every test starts with empty staff, pay-sheet and pair tables and a company record whose
 * ranges decide which sheets count. addPaySheet fills the tables, accountAmount reads one account
 * from the current sheet, and contributionRows gathers the rows for a pair of accounts.
 * contributionReport lays such rows out, report::Prepare turns the layout into pages, and
 * pageTexts collects their texts for comparison. The last test goes the whole way through the form
 * and catches the preview it opens.
 */
#include "paysheet/BydraeF.h"

#include "data/Globals.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDate>

#include <gtest/gtest.h>

namespace kv::paysheet {
namespace {

using store::Table;

class Contributions : public ::testing::Test {
protected:
    // One payroll serves all tests of the suite, so whatever a test writes stays until SetUp
    // empties or overwrites it.
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::UserLevel = 5;
        for (Table *t : {fd().Table16, fd().Table12, fd().BydraeTable}) {
            t->Open();
            t->EmptyTable();
        }
        Table &company = *fd().Tablemagt;
        company.Open();
        company.First();
        company.Edit();
        company["FirmaNaam"].SetAsString(QStringLiteral("Botha Boerdery"));
        // Work groups A to M and numbers 1 to 100 are the ranges the row test plays against, with
        // group Z and number 101 lying outside them.
        company["BWspan"].SetAsString(QStringLiteral("A"));
        company["EWspan"].SetAsString(QStringLiteral("M"));
        company["BKlok"].SetAsInteger(1);
        company["EKlok"].SetAsInteger(100);
        // With a valid date, Qt takes the null QTime as midnight.
        company["BPerDatum"].SetAsDateTime(QDateTime(QDate(2025, 3, 1), QTime()));
        company["EPerDatum"].SetAsDateTime(QDateTime(QDate(2025, 3, 31), QTime()));
        company.Post();
        // Everything is closed and only the two tables that addPaySheet appends to are opened
        // again. The pair table stays closed here; the form test uses it only after the form has
        // been made.
        fd().closeAll();
        fd().Table16->Open();
        fd().Table12->Open();
    }

    void TearDown() override
    {
        fd().closeAll();
        // Fails a test in which the scripted dialogs recorded a problem, whatever its own checks
        // said.
        EXPECT_EQ(s_payroll->dialogs().problems(), QString());
    }

    data::TFormdata &fd() { return s_payroll->formdata(); }

    // A pay sheet whose earning 2 (account 2) is `earning` and whose
    // deduction 3 (account 13) is `deduction`.
    void addPaySheet(int number, const QString &group, const QString &pay, double earning, double deduction)
    {
        // Both tables must be open. The employee is written first, with the name and ID number
        // that the report rows are later checked for.
        Table &staff = *fd().Table12;
        staff.Append();
        staff["Nommer"].SetAsInteger(number);
        staff["Van & voorletters"].SetAsString(QStringLiteral("Werker %1").arg(number));
        // The number is padded to two digits: 1 gives 8001015009001. A number of three digits,
        // such as 101, makes the text one character longer.
        staff["ID nommer"].SetAsString(QStringLiteral("80010150090%1").arg(number, 2, 10, QChar('0')));
        staff.Post();
        Table &sheets = *fd().Table16;
        sheets.Append();
        sheets["Nommer"].SetAsInteger(number);
        sheets["Werkspan"].SetAsString(group);
        sheets["Betaal"].SetAsString(pay);
        // A quantity of 1 makes the line amount equal to the tariff, so `earning` is the amount
        // itself.
        sheets["Hoev2"].SetAsFloat(1);
        sheets["Tarief2"].SetAsFloat(earning);
        sheets["Bedrag3"].SetAsFloat(deduction);
        sheets.Post();
    }

    // Keeps the order of the items on the page and drops empty ones. The tests look for whole
    // texts in this list, so "R 808" does not match "R 8080", and the blanks in " TOTAL " count.
    static QStringList pageTexts(const report::Page &page)
    {
        QStringList texts;
        for (const report::PlacedItem &item : page.items)
            if (item.isText() && !item.text.isEmpty())
                texts << item.text;
        return texts;
    }

    static test::TestPayroll *s_payroll;
};

test::TestPayroll *Contributions::s_payroll = nullptr;

TEST_F(Contributions, AnAccountsAmountIsItsEarningLineOrItsDeduction)
{
    addPaySheet(1, "B", "Betaal", 12.5, 7.25);
    Table &sheet = *fd().Table16;
    // accountAmount reads the record the table stands on, so the sheet is made current first.
    sheet.First();
    const struct {
        int account;
        double amount;
    } cases[] = {{2, 12.5}, {13, 7.25}, {1, 0}, {12, 0}, {0, 0}, {21, 0}, {-3, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(accountAmount(sheet, c.account), c.amount) << c.account;
}

// Which pay sheets print: inside both company ranges, to be paid, and a
// share of a cent or more either way.
TEST_F(Contributions, RowsFollowTheRangesThePayFlagAndTheCentLimit)
{
    // Employer is account 2 and employee account 13, as passed to contributionRows below. One
    // share of a cent is enough: sheet 6 prints for its 20 although 0.005 is too little, and its
    // group A shows that the lower bound is included. Sheet 7 drops out for its two zero shares,
    // not for its group.
    const struct {
        int number;
        const char *group, *pay;
        double employer, employee;
        bool printed;
    } cases[] = {
        {1, "B", "Betaal", 0, 150, true},
        {2, "B", "Betaal", 0.004, -0.009, false},   // both below a cent
        {3, "B", "Betaal", -0.01, 0, true},         // a cent back is a share
        {4, "B", "Betaal nie", 80, 80, false},
        {5, "Z", "Betaal", 80, 80, false},          // work group after "M"
        {6, "A", "Betaal", 0.005, 20, true},
        {101, "B", "Betaal", 80, 80, false},        // number after 100
        {7, "M", "Betaal", 0, 0, false},
    };
    for (const auto &c : cases)
        addPaySheet(c.number, QString::fromLatin1(c.group), QString::fromLatin1(c.pay), c.employer, c.employee);
    fd().Table16->First();
    fd().Table16->Next();  // the walk leaves the pay sheet where it stood
    // The second sheet is used because a walk that merely went back to the first record would then
    // be noticed.
    const int standing = (*fd().Table16)["Nommer"].AsInteger();

    const std::vector<ContributionRow> rows = contributionRows(fd(), 2, 13);
    std::vector<int> printed;
    for (const ContributionRow &row : rows)
        printed.push_back(row.number);
    // Sheets 1, 3 and 6 remain. The vectors are compared in order, so the rows must also come in
    // this sequence.
    std::vector<int> expected;
    for (const auto &c : cases)
        if (c.printed)
            expected.push_back(c.number);
    EXPECT_EQ(printed, expected);
    // Stops the test here when there are no rows, as rows[0] would then read past the end.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].name, QStringLiteral("Werker 1"));
    EXPECT_EQ(rows[0].idNumber, QStringLiteral("8001015009001"));
    EXPECT_DOUBLE_EQ(rows[0].employee, 150);
    EXPECT_EQ((*fd().Table16)["Nommer"].AsInteger(), standing);
}

// On a report of several pages the column heads print on each page and the
// totals in the summary are those of every row, not of the last page.
TEST_F(Contributions, TheTotalsRunOverEveryPage)
{
    std::vector<ContributionRow> rows;
    // The rows are made by hand, without pay sheets, and their equal shares keep the sums easy to
    // follow: 80 x 10.1 is 808 and 80 x 2.05 is 164.
    for (int n = 1; n <= 80; ++n)
        rows.push_back({n, QStringLiteral("Werker %1").arg(n), QStringLiteral("ID%1").arg(n), 10.1, 2.05});
    // Declared before the layout that is built with it, so it is destroyed after the layout.
    store::ClientDataSet dataSet;
    const auto layout = contributionReport(fd(), QStringLiteral("Pensioen"), rows, dataSet);
    const report::Document document = report::Prepare(*layout);
    // With a single page, totals of the last page and totals of the whole report would be the same
    // and the test would prove nothing.
    ASSERT_GE(document.pageCount(), 2);
    const QStringList first = pageTexts(document.pages.front());
    EXPECT_TRUE(first.contains("EMPLOYER AND EMPLOYEE CONTRIBUTIONS"));
    EXPECT_TRUE(first.contains("Botha Boerdery"));
    EXPECT_TRUE(first.contains(QStringLiteral("Period: %1 to %2")
                                   .arg(rtl::DateToStr(QDate(2025, 3, 1)), rtl::DateToStr(QDate(2025, 3, 31)))));
    EXPECT_TRUE(first.contains("R 10.1"));
    const QStringList last = pageTexts(document.pages.back());
    // Looked for on the last page, where they appear only if the heads are repeated; "Pensioen" is
    // the title passed in above.
    for (const char *head : {"Number, Name", "ID Number", "Pensioen", "Employer", "Employee"})
        EXPECT_TRUE(last.contains(QString::fromLatin1(head))) << head;
    // 972 is 808 + 164, the payable sum of both shares, and 80 is the number of rows. Totals
    // started afresh on the last page would come out lower.
    for (const char *total : {" TOTAL ", "R 808", "R 164", " TOTAL AMOUNT PAYABLE", "R 972", "NUMBER OF CONTRIBUTORS", "80"})
        EXPECT_TRUE(last.contains(QString::fromLatin1(total))) << total;
    EXPECT_TRUE(last.contains(QStringLiteral("Page: %1").arg(document.pageCount())));
}

// The print button previews the current pair; without a pair it does nothing.
TEST_F(Contributions, TheFormPreviewsTheCurrentPair)
{
    addPaySheet(1, "B", "Betaal", 40, 12);
    int previews = 0;
    QStringList texts;
    // Takes the place of a user at the modal window: it counts the preview, keeps the texts of its
    // first page and answers OK. A window of another kind is reported as a failure but not
    // dereferenced.
    s_payroll->onModal([&](ui::Form &shown) {
        auto *preview = qobject_cast<report::TPreviewForm *>(&shown);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            ++previews;
            texts = pageTexts(preview->document().pages.front());
        }
        return int(ui::mrOk);
    });
    TBydraeForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Contributions"));
    // The account lists show each account's number and name.
    form.DBLookupComboBox1->showPopup();
    fd().Table1->Open();
    EXPECT_EQ(form.DBLookupComboBox1->count(), fd().Table1->RecordCount());
    // The two blanks after the number belong to the list's format, and searching with them finds
    // account 13 by its number alone. findText gives -1 when there is no match.
    const int thirteen = form.DBLookupComboBox1->findText(QStringLiteral("13  "), Qt::MatchStartsWith);
    ASSERT_GE(thirteen, 0);
    fd().Table1->Locate("No", 13);
    EXPECT_EQ(form.DBLookupComboBox1->itemText(thirteen), "13  " + (*fd().Table1)["Beskrywing"].AsString());
    form.DBLookupComboBox1->hidePopup();
    // SetUp emptied the pair table, so there is no current pair and the count must stay 0.
    form.Button2Click();
    EXPECT_EQ(previews, 0);

    Table &pairs = *fd().BydraeTable;
    // The record is deliberately left unposted, so that the click has to store it; the count of 1
    // at the end confirms that it did so once.
    pairs.Append();
    pairs["Beskrywing"].SetAsString(QStringLiteral("Mediese fonds"));
    // The accounts are the other way round from the row test: the employer's share is now
    // deduction 3, 12, and the employee's is earning 2, 40. Their sum gives the "R 52" expected
    // below.
    pairs["Werkgewer Rekening"].SetAsInteger(13);
    pairs["Werknemer Rekening"].SetAsInteger(2);
    form.Button2Click();  // posts the pair first
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains("Mediese fonds"));
    EXPECT_TRUE(texts.contains("R 12"));
    EXPECT_TRUE(texts.contains("R 40"));
    EXPECT_TRUE(texts.contains("R 52"));
    EXPECT_EQ(pairs.RecordCount(), 1);
}

}  // namespace
}  // namespace kv::paysheet
