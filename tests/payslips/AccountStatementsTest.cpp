// The account page's prints: the text statement RSTAAT.TXT byte for byte
// and sent to a port mapped to a device file, the ledger layouts, and the
// account summary with its references and its selection.

#include "PayslipFixture.h"

#include "payslips/AccountStatements.h"
#include "payslips/DotMatrix.h"
#include "platform/report/Preview.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <tuple>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;
using report::PlacedItem;

namespace {

// Gives n spaces, and an empty string for zero or a negative n, so a fill width worked out as 40
// minus the name's length can't fail on a long name.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Ends each line with CR LF, the last one too, so the result can be compared byte for byte with
// the statement file and with what reached the port. The Latin-1 conversion gives one byte per
// character.
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Exactly 60 characters. The text statement cuts it after 25, at "Advance on wages for the " with
// its closing space, while the detail layout must print it whole.
const QString kDetails60 = QStringLiteral("Advance on wages for the school uniforms of the three kids..");

// Fills the two ledger tables through cursors of its own and lets the code under test read them
// through the form data's Table18 and Table19. A plain file in a temporary folder takes the place
// of the printer, and two counters record whether the ledger was shown and hidden again.
class AccountStatementsTest : public PayslipTest {
protected:
    AccountStatementsTest()
    {
        // The order matters: ledger[0] is SKULD1, which takes the balances in addRow, and
        // ledger[1] is SKULD2, which takes the dated lines in addLine. Both must be open before a
        // row can be appended.
        for (const char *name : {"SKULD1", "SKULD2"}) {
            auto table = std::make_unique<store::Table>(QString::fromLatin1(name));
            table->SetDatabaseName(fd().Table16->DatabaseName());
            table->SetTableName(QString::fromLatin1(name));
            table->Open();
            ledger.push_back(std::move(table));
        }
        device = QDir(dir.path()).filePath(QStringLiteral("lpt2"));
        settings = QDir(dir.path()).filePath(QStringLiteral("Kovaldi.ini"));
        // Creates the device file empty, so a test can read it and find no bytes when nothing was
        // sent.
        QFile(device).open(QIODevice::WriteOnly);
        // LPT2 is the one port mapped here. Tests that choose LPT1 either write the settings anew
        // or count on the missing entry to raise the error.
        writeFile(settings, "[RawPrinters]\r\nLPT2=" + device.toUtf8() + "\r\n");
    }

    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }


    // Stores an employee's balance on an account. It isn't worked out from the lines, so a test
    // has to keep the two in step itself.
    void addRow(int account, int employee, double balance)
    {
        store::Table &t = *ledger[0];
        t.Append();
        t.FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
        t.FieldByName(QStringLiteral("Klok")).SetAsInteger(employee);
        t.FieldByName(QStringLiteral("Balans")).SetAsFloat(balance);
        t.Post();
    }
    // Stores one dated line of an employee on an account. Rows keep the order of the calls, which
    // the expected prints follow.
    void addLine(int account, int employee, const QDate &date, const QString &reference, const QString &details,
                 double debit, double credit)
    {
        store::Table &t = *ledger[1];
        t.Append();
        t.FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
        t.FieldByName(QStringLiteral("Klok")).SetAsInteger(employee);
        t.FieldByName(QStringLiteral("Datum")).SetValue(date);
        t.FieldByName(QStringLiteral("Verw")).SetAsString(reference);
        t.FieldByName(QStringLiteral("Besonderhede")).SetAsString(details);
        t.FieldByName(QStringLiteral("Debiet")).SetAsFloat(debit);
        t.FieldByName(QStringLiteral("Krediet")).SetAsFloat(credit);
        t.Post();
    }

    // Pay sheets 7, 8 (no ledger row on account 13) and 12345; ledger rows
    // of 7 and 12345 on account 13, of 8 on account 14, and of an employee
    // without a pay sheet.
    void addLedgers()
    {
        addFullSheet();
        addEmployee(8, {{"Van & voorletters", "Pluk P"}});
        addSheet(8, {{"Naam", "Piet Pluk"}});
        addEmployee(12345, {{"Van & voorletters", "Nommer G"}});
        addSheet(12345, {{"Naam", "Groot Nommer"}});
        // The employee record gets a name that differs from the pay sheet's "Jan Smit", so a print
        // shows which of the two tables it took the name from: the statement has "Jan Smit", the
        // detail layout "Smit J".
        store::Table &staff = *fd().Table12;
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 7));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("Smit J"));
        staff.Post();
        // Employee 8 has a balance and a line on account 14 alone. If 999 turns up in a print of
        // account 13, the selection by account has failed.
        addRow(14, 8, 999);
        addLine(14, 8, QDate(2025, 3, 2), QStringLiteral("OTHER"), QStringLiteral("Not on this account"), 999, 0);
        // The balance agrees with the two lines of employee 7: 200.00 debit less 49.50 credit is
        // 150.50. The line of 12345 is stored between them, so the lines must be picked by
        // employee and can't be taken as one unbroken run.
        addRow(13, 7, 150.5);
        addLine(13, 7, QDate(2025, 3, 1), QStringLiteral("REF1234567"), kDetails60, 200, 0);
        addLine(13, 12345, QDate(2025, 3, 5), QStringLiteral("L1"), QStringLiteral("Loan"), 10, 0);
        addLine(13, 7, QDate(2025, 3, 15), QStringLiteral("R2"), QStringLiteral("Paid"), 0, 49.5);
        addRow(13, 12345, 10);
        // Number 99 has a balance but no lines, no employee record and no pay sheet. The detail
        // layout still lists it, while the statement, which goes by pay sheets, leaves it out.
        addRow(13, 99, 55);
    }

    // A command for account 13, the one addLedgers fills. The callbacks capture the fixture, so
    // the command must not outlive the test. No options callback is set; the summary test adds its
    // own.
    AccountCommand command()
    {
        AccountCommand c;
        c.accountText = QStringLiteral("Loans");
        c.account = 13;
        c.options = &CDS_BSOpsies;
        c.showLedger = [this] { ++ledgerShown; };
        c.hideLedger = [this] { ++ledgerHidden; };
        c.settingsPath = settings;
        return c;
    }

    // The statement lines of employees 7, 8 and 12345 on account 13.
    static QStringList expectedStatement(bool all, bool english)
    {
        const QString balance = english ? QStringLiteral("Balance : ") : QStringLiteral("Balans : ");
        const QString header =
            english ? QStringLiteral("Date      Reference      Description                  Debit    Credit ")
                    : QStringLiteral("Datum     Verwysing      Besonderhede                 Debiet   Krediet");
        // With `all`, the number is filled to five characters and the name to 40, so the balances
        // line up. At least one filling space is kept: "7" gets 4 and the separator, "12345" gets
        // 1 and the separator. Without `all` nothing is filled, and the caption follows straight
        // on the name. The amounts passed in are already 12 characters wide.
        auto employee = [&](const QString &number, const QString &name, const QString &amount) {
            return all ? number + sp(5 - int(number.size()) > 0 ? 5 - int(number.size()) : 1) + QStringLiteral(" ") +
                             name + sp(40 - int(name.size())) + balance + amount
                       : number + QStringLiteral(" ") + name + balance + amount;
        };
        QStringList lines{QStringLiteral("Kovaldi Toets"), ".", QStringLiteral("Loans"), ".", "."};
        // The date takes 10 characters and a space, the reference 15, the details 25 and each
        // amount 10. Details that use up their 25 characters still get one filling space, so the
        // amounts of the first line stand one place further right than those of the second.
        lines << employee(QStringLiteral("7"), QStringLiteral("Jan Smit"), sp(6) + QStringLiteral("150.50"))
              << header
              // A reference of 10 characters is followed by 5 spaces; the
              // details are cut to 25 characters and filled.
              << "01/03/2025 REF1234567" + sp(5) + "Advance on wages for the " + sp(1) + sp(4) + "200.00" + sp(6) +
                     "0.00"
              << "15/03/2025 R2" + sp(13) + "Paid" + sp(21) + sp(6) + "0.00" + sp(5) + "49.50" << "." << ".";
        // An employee without a ledger row on the account still gets a block: a zero balance, the
        // header and the two closing dots, with no lines between.
        lines << employee(QStringLiteral("8"), QStringLiteral("Piet Pluk"), sp(8) + QStringLiteral("0.00"))
              << header << "." << ".";
        if (all)
            lines << employee(QStringLiteral("12345"), QStringLiteral("Groot Nommer"), sp(7) + QStringLiteral("10.00"))
                  << header
                  << "05/03/2025 L1" + sp(13) + "Loan" + sp(21) + sp(5) + "10.00" + sp(6) + "0.00" << "." << ".";
        return lines;
    }

    // Members of the derived fixture, so these tables are destroyed before the base fixture is
    // torn down by its destructor.
    std::vector<std::unique_ptr<store::Table>> ledger;
    QTemporaryDir dir;
    QString device;
    QString settings;
    int ledgerShown = 0;
    int ledgerHidden = 0;
};

}  // namespace

// "URB Formaat" is accepted in each of the three spellings tried, but "A5 Teksstaat" must match in
// case as well. An empty name doesn't select the text form.
TEST(AccountStatementLayout, TextFormByTheCompanysLayoutName)
{
    const std::pair<const char *, bool> cases[] = {
        {"A5 Teksstaat", true}, {"URB Formaat", true},  {"urb formaat", true}, {"URB FORMAAT", true},
        {"A5 TEKSSTAAT", false}, {"a5 teksstaat", false}, {"A5 Payslip", false}, {"", false},
    };
    for (const auto &[name, text] : cases)
        EXPECT_EQ(isTextStatementLayout(QString::fromUtf8(name)), text) << name;
}

TEST_F(AccountStatementsTest, StatementLinesInBothScopesAndLanguages)
{
    addLedgers();
    const AccountLedger accounts(*fd().Table18, *fd().Table19, 13);
    // The three rows are those of 7, 12345 and 99. Employee 8 has a row on account 14, yet must
    // not be found here.
    ASSERT_EQ(accounts.rows().size(), 3u);
    EXPECT_EQ(accounts.rowOf(8), nullptr);
    const std::vector<StatementSheet> everyone{{7, "Jan Smit"}, {8, "Piet Pluk"}, {12345, "Groot Nommer"}};
    for (bool english : {true, false}) {
        const QStringList all = statementLines("Kovaldi Toets", "Loans", everyone, accounts, true, english);
        EXPECT_EQ(all, expectedStatement(true, english)) << english;
        const QString caption = english ? "Balance : " : "Balans : ";
        EXPECT_EQ(all[5], "7" + sp(5) + "Jan Smit" + sp(32) + caption + sp(6) + "150.50");
        EXPECT_EQ(all[6].size(), 70);
        const QStringList some = statementLines("Kovaldi Toets", "Loans", {everyone[0], everyone[1]}, accounts,
                                                false, english);
        EXPECT_EQ(some, expectedStatement(false, english)) << english;
    }
    // Five digits: one filling space and the separating space.
    const QStringList big = statementLines("K", "L", {everyone[2]}, accounts, true, true);
    EXPECT_TRUE(big[5].startsWith("12345  Groot Nommer ")) << big[5].toStdString();
}

TEST_F(AccountStatementsTest, PrintAllWritesTheStatementAndSendsItToThePort)
{
    addLedgers();
    setCompany({{"Koevert", "A5 Teksstaat"}});
    // Must be set before printing, because the scripted answers below are tied to the Afrikaans
    // wording of the questions.
    m_window.english = false;
    dialogs()
        .answer(ui::mrNo, "Druk na LPT1 ?")
        .answer(ui::mrYes, "Druk na LPT2 ?")
        .answer(ui::mrYes, "Druk almal ?");
    PrintAccountDetail(command());
    EXPECT_EQ(dialogs().problems(), QString());
    const QByteArray expected = crlf(expectedStatement(true, false));
    // The file and the port must hold the same bytes. The expected text has no block for 99, who
    // has a ledger row but no pay sheet.
    EXPECT_EQ(readFile(statementFilePath()), expected);
    EXPECT_EQ(readFile(device), expected);
    EXPECT_EQ(PrinterPort, "LPT2");
    EXPECT_EQ(ledgerShown, 1);
    EXPECT_EQ(ledgerHidden, 1);
}

TEST_F(AccountStatementsTest, PrintOneWritesTheCurrentPaySheetOnly)
{
    addLedgers();
    setCompany({{"Koevert", "urb formaat"}});
    // Replaces the settings of the constructor: the device file now belongs to LPT1, and LPT2 is
    // no longer mapped.
    writeFile(settings, "[RawPrinters]\r\nLPT1=" + device.toUtf8() + "\r\n");
    // With "Print all" refused, the current record decides whose statement is printed, so the
    // cursor has to be placed before the call. The check at the end of the test makes sure
    // printing leaves it there.
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 8));
    dialogs().answer(ui::mrYes, "Print to LPT1 ?").answer(ui::mrNo, "Print all ?");
    PrintAccountDetail(command());
    // Without "Print all" nothing fills the number and the name.
    const QStringList lines{"Kovaldi Toets", ".", "Loans", ".", ".", "8 Piet PlukBalance : " + sp(8) + "0.00",
                            "Date      Reference      Description                  Debit    Credit ", ".", "."};
    EXPECT_EQ(readFile(device), crlf(lines));
    EXPECT_EQ(readFile(statementFilePath()), crlf(lines));
    EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 8);
}

TEST_F(AccountStatementsTest, NoPortOrNoPrinterWritesNothing)
{
    addLedgers();
    setCompany({{"Koevert", "A5 Teksstaat"}});
    dialogs().answer(ui::mrNo, "Print to LPT1 ?").answer(ui::mrNo, "Print to LPT2 ?");
    PrintAccountDetail(command());
    EXPECT_EQ(dialogs().last().text, "Only LPT1 and LPT2 can be used for printing");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_FALSE(QFile::exists(statementFilePath()));
    // The ledger is hidden again even though no port was chosen.
    EXPECT_EQ(ledgerHidden, 1);

    // LPT1 has no printer in the settings: the error names it before anything is written.
    dialogs().answer(ui::mrYes, "Print to LPT1 ?");
    EXPECT_THROW(PrintAccountDetail(command()), rtl::InOutError);
    EXPECT_FALSE(QFile::exists(statementFilePath()));
    EXPECT_EQ(readFile(device), QByteArray());
    EXPECT_EQ(ledgerShown, 2);
    // The counters run on over both calls. The second hide shows that the ledger is put away when
    // the print ends in an exception too.
    EXPECT_EQ(ledgerHidden, 2);
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(AccountStatementsTest, NoAccountChosenPrintsNothing)
{
    addLedgers();
    AccountCommand none = command();
    // The account number stays 13: the empty text alone makes the command count as having no
    // account. The check comes before the ledger is shown, as the zero count below confirms.
    none.accountText.clear();
    PrintAccountDetail(none);
    PrintAccountSummary(none);
    EXPECT_EQ(dialogs().texts(), (QStringList{"First select an account", "First select an account"}));
    EXPECT_EQ(ledgerShown, 0);
}

TEST_F(AccountStatementsTest, DetailLayoutPrintsEveryLedgerRowWithItsLines)
{
    addLedgers();
    AccountReportSources sources{fd().Tablemagt, employees.get(), QStringLiteral("Loans"),
                                 QDateTime(QDate(2025, 3, 28), QTime(9, 0))};
    employees->Open();
    const report::Document doc = prepareAccountDetail(*fd().Table18, *fd().Table19, 13, sources);
    EXPECT_EQ(doc.title, "FR_RekDrukDet");
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_NE(page.findText("Account Details - Loans"), nullptr);
    // Rows in ledger order: 7, 12345, 99; each with its own lines and sums.
    QStringList rows;
    QStringList sums;
    for (const PlacedItem &item : page.items) {
        // The name is the item placed right after the number. Its index is worked out from the
        // item's address within the vector, so the loop has to take the items by reference; a copy
        // would have an address elsewhere.
        if (item.name == "Klok")
            rows << item.text + " " + page.items[std::size_t(&item - page.items.data()) + 1].text;
        if (item.name == "SumDebiet")
            sums << item.text;
    }
    // Number 99 has no employee record, so its name is empty and a trailing space is left. Having
    // no lines, it adds no sum either, which is why the next check expects two sums for three
    // rows.
    EXPECT_EQ(rows, (QStringList{"7 Smit J", "12345 Nommer G", "99 "}));
    EXPECT_EQ(sums, (QStringList{"200.00", "10.00"}));
    const PlacedItem *details = page.find("Besonderhede");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->text, kDetails60);
    EXPECT_DOUBLE_EQ(details->rect.left, 10 + 59);
    EXPECT_DOUBLE_EQ(details->rect.top, page.find("Klok")->rect.top + 11);
    EXPECT_EQ(page.find("Krediet")->text, "0.00");
    EXPECT_DOUBLE_EQ(page.findText("Credit")->rect.left, 10 + 157.5);
    EXPECT_NE(page.findText("Printed : 28/03/2025, 09:00:00"), nullptr);
}

TEST_F(AccountStatementsTest, EmployeeLedgerWithoutARowShowsNothingOfAnother)
{
    addLedgers();
    employees->Open();
    AccountReportSources sources{fd().Tablemagt, employees.get(), QStringLiteral("Loans"), {}};
    const AccountLedger accounts(*fd().Table18, *fd().Table19, 13);

    // Copies the page, since the document returned by the call is gone at the end of the
    // statement. Further down the document is kept in `none`, so a reference into it is enough.
    const report::Page own = prepareEmployeeLedger(accounts, 7, sources).pages.at(0);
    EXPECT_NE(own.find("Period"), nullptr);
    EXPECT_EQ(own.find("Period")->text, "Period : 01/03/2025 -- 31/03/2025");
    EXPECT_EQ(own.find("Balans")->text, "150.50");
    EXPECT_EQ(own.find("Krediet")->text, "0.00");
    EXPECT_EQ(own.find("SumKrediet")->text, "49.50");

    const report::Document none = prepareEmployeeLedger(accounts, 8, sources);
    EXPECT_EQ(none.title, "FR_RekDrukDet2");
    const report::Page &page = none.pages.at(0);
    EXPECT_EQ(page.find("Klok")->text, "8");
    EXPECT_EQ(page.find("Van & voorletters")->text, "Pluk P");
    EXPECT_EQ(page.find("Balans")->text, "0.00");
    // No date item means no line was printed at all, so the line of employee 8 on account 14
    // hasn't slipped in. The number and name still come through, with zero for the balance and the
    // sum.
    EXPECT_EQ(page.find("Datum"), nullptr);
    EXPECT_EQ(page.find("SumDebiet")->text, "0.00");
}

// Accounts 1 to 10 take quantity times rate from the slot of the same number, so account 10 gives
// 2 x 3 = 6. Accounts 11 to 20 take the amount of slot account minus 10, so 20 reads Bedrag10 = 7,
// and the reference from the `Verw` field with the account's own number. Numbers 0 and 21 lie
// outside both ranges and give no entry.
TEST_F(AccountStatementsTest, AmountsComeFromTheAccountsSlot)
{
    addFullSheet();
    store::Table &staff = *fd().Table12;
    ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 7));
    staff.Edit();
    staff.FieldByName(QStringLiteral("Verw11")).SetAsString(QStringLiteral("PAYE-7"));
    staff.FieldByName(QStringLiteral("Verw13")).SetAsString(QStringLiteral("LOAN-7"));
    staff.FieldByName(QStringLiteral("Verw20")).SetAsString(QStringLiteral("LAST-7"));
    staff.Post();
    store::Table &sheets = *fd().Table16;
    sheets.First();
    sheets.Edit();
    sheets.FieldByName(QStringLiteral("Hoev10")).SetAsFloat(2);
    sheets.FieldByName(QStringLiteral("Tarief10")).SetAsFloat(3);
    sheets.FieldByName(QStringLiteral("Bedrag10")).SetAsFloat(7);
    sheets.Post();
    employees->Open();
    struct Case {
        int account;
        bool listed;
        double amount;
        const char *reference;
    };
    const Case cases[] = {{1, true, 500, ""},       {4, true, 0, ""},       {10, true, 6, ""},
                          {11, true, 20, "PAYE-7"}, {13, true, 15, "LOAN-7"}, {20, true, 7, "LAST-7"},
                          {0, false, 0, ""},        {21, false, 0, ""}};
    for (const Case &c : cases) {
        const auto amounts = accountAmounts(sheets, *employees, c.account);
        ASSERT_EQ(amounts.count(7), c.listed ? 1u : 0u) << c.account;
        if (!c.listed)
            continue;
        EXPECT_DOUBLE_EQ(amounts.at(7).amount, c.amount) << c.account;
        EXPECT_EQ(amounts.at(7).reference, c.reference) << c.account;
    }
}

TEST_F(AccountStatementsTest, SummaryShowsTheSelectedPaySheetsOfAQuotedWorkGroup)
{
    addFullSheet();
    // The apostrophe in the group name would end a quoted filter value early if it weren't
    // escaped. Sheet 9 is in the group but isn't paid, and sheet 10 is in a group whose name
    // merely begins alike, so both must stay out.
    addSheet(8, {{"Werkspan", "Packer's shed"}, {"Bedrag3", 12.5}});
    addSheet(9, {{"Werkspan", "Packer's shed"}, {"Bedrag3", 1.0}, {"Betaal", "Betaal nie"}});
    addSheet(10, {{"Werkspan", "Packers"}, {"Bedrag3", 4.0}});
    addSheet(11, {{"Werkspan", "Packer's shed"}, {"Bedrag3", 3.0}});  // no employee record: no reference
    addEmployee(8, {{"Verw13", "LOAN-8"}});
    int optionsShown = 0;
    std::vector<report::Document> previews;
    // The document is copied while the preview is open, as the form may not outlive the call. The
    // filter has to be in force at that moment; the end of the test checks that it has been taken
    // off again. Clicking the close button lets the modal run end.
    m_payroll.onModal([&](ui::Form &form) {
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
            previews.push_back(preview->document());
            EXPECT_TRUE(fd().Table16->Filtered());
            preview->closeButton->click();
        }
        return int(ui::mrNone);
    });
    AccountCommand c = command();
    // The work group is chosen inside the options callback, so the summary must read the company's
    // range after the options were shown, not before.
    c.showOptions = [&] {
        ++optionsShown;
        setCompany({{"BWspan", "Packer's shed"}, {"EWspan", "Packer's shed"}});
    };
    PrintAccountSummary(c);
    EXPECT_EQ(optionsShown, 1);
    ASSERT_EQ(previews.size(), 1u);
    const report::Page &page = previews[0].pages.at(0);
    QStringList lines;
    // Each row places number, name, reference and amount in that order, so from the reference the
    // number is two items back and the amount one ahead. Sheet 11 has no employee record, and its
    // empty reference leaves two spaces in "11  3.00".
    for (const PlacedItem &item : page.items)
        if (item.name == "Verwysing")
            lines << page.items[std::size_t(&item - page.items.data()) - 2].text + " " + item.text + " " +
                         page.items[std::size_t(&item - page.items.data()) + 1].text;
    EXPECT_EQ(lines, (QStringList{"8 LOAN-8 12.50", "11  3.00"}));
    // The sum of the two listed sheets, 12.50 + 3.00.
    EXPECT_EQ(page.find("Total")->text, "15.50");
    // The first row under the title (16 mm) and the page header (6 mm).
    const double rowTop = 10 + 16 + 6;
    for (const auto &[name, left, width] : {std::tuple{"Nommer", 0.0, 15.0}, std::tuple{"Naam", 15.0, 85.0},
                                            std::tuple{"Verwysing", 100.0, 55.0}, std::tuple{"Bedrag", 155.0, 35.0}}) {
        const PlacedItem *item = page.find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_DOUBLE_EQ(item->rect.left, 10 + left) << name;
        EXPECT_DOUBLE_EQ(item->rect.width, width) << name;
        EXPECT_DOUBLE_EQ(item->rect.top, rowTop) << name;
    }
    // The total stands below two rows of 5 mm each: 32 + 10 = 42.
    EXPECT_DOUBLE_EQ(page.find("Total")->rect.top, rowTop + 2 * 5);
    EXPECT_NE(page.findText(" Account Report"), nullptr);
    EXPECT_NE(page.findText("Loans"), nullptr);
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    EXPECT_EQ(ledgerShown, 0);
}
