// The transfers tab of the pay-sheet form: each command asks, checks its
// boxes and every included pay sheet, and writes its file only when
// nothing is wrong, through the program's dialogs and the data module's
// own tables. The layouts themselves are the bank-file area's golden files.

#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "output/bank/MasterBatch.h"
#include "paysheet/NamBankFile.h"
#include "paysheet/TransferPages.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <ostream>

// QString belongs to the global namespace, so gtest finds this overload only if it is declared
// there as well. Failed comparisons then show the text in quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::paysheet::test {
namespace {

// One row makes both an employee and a pay sheet: account and branch go to the employee, method,
// flag and amount to the sheet.
struct Sheet {
    int number;
    const char *name;
    const char *method;
    const char *flag;
    double amount;
    const char *account;
    const char *branch;
};

// Only sheets 1 and 4 are bank transfers marked "Betaal". The others drop out by method (2 and 5)
// or by flag (3). The included total is 1234.56 + 0.01 = 1234.57, or 123457 cents. Account 4 has
// dashes to show that they are taken out.
const Sheet kSheets[] = {
    {1, "VAN WYK A", "Bankoorplasing", "Betaal", 1234.56, "62001234567", "250655"},
    {2, "DLAMINI S", "Kontantuitbetaling", "Betaal", 500, "1111111111", "250655"},
    {3, "NAIDOO P", "Bankoorplasing", "Betaal nie", 800, "2222222222", "250655"},
    {4, "DU TOIT J", "Bankoorplasing", "Betaal", 0.01, "1234-567-890", "051001"},
    {5, "MOKOENA T", "Smart Card", "Betaal", 300, "5555", ""},
};

const QString kEnglishQuestion =
    QStringLiteral("Create a pay file that can be imported by CATS?. Only bank transfer employees marked \"paid\" "
                   "(Betaal) will be included.");
// Serves both as the question to answer and as the text expected in the list of dialogs, so the
// wording is checked in full. Other tests give only a fragment of their question.
const QString kCatsQuestion =
    QStringLiteral("Skep 'n teks betaallêer wat deur CATS gebruik kan word?. Slegs persone met betaalmetode "
                   "\"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word.");

class Transfers : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        // The bank account and branch set here come back in the contra record of the CATS file.
        setCompany({{"Afronding", "01c"},
                    {"FirmaNaam", "Kovaldi Boerdery"},
                    {"Bankrek", "1020304050"},
                    {"Banktak", "632005"}});
        addSheets(kSheets);
    }
    void TearDown() override
    {
        // Clears whatever the commands wrote, so that a check for a missing file does not meet one
        // from an earlier test. This comes before the base fixture's own teardown because it still
        // needs the payroll's folders.
        for (const QString &name : QDir(payroll().payrollFolder()).entryList({"*.txt", "*.csv", "*.dat"}))
            QFile::remove(payrollFile(name));
        QFile::remove(QDir(payroll().programFolder()).filePath("BankTransfer.txt"));
        QFile::remove(QDir(payroll().programFolder()).filePath("RESET.INI"));
        PaySheetForm::TearDown();
    }

    // A template, so that it takes the kSheets array as well as an initializer list. The rows are
    // added to those already there; call emptyPayroll first for a clean start.
    template <typename Range>
    static void addSheets(const Range &sheets)
    {
        unlinkEmployees();
        for (const Sheet &s : sheets) {
            addEmployee(s.number, s.name, {{"Bankrekeningnr", s.account}, {"Taknommer", s.branch}});
            // One unit at a rate equal to the amount makes the sheet come to exactly that amount.
            addSheet(s.number, s.name, {{"Betaalmetode", s.method}, {"Betaal", s.flag}, {"Hoev1", 1}, {"Tarief1", s.amount}});
        }
    }
    // The employee table as the fixture leaves it, not following a pay sheet.
    static void unlinkEmployees()
    {
        // While the link is on, the table shows the employee of one pay sheet only, and Locate
        // would miss the others.
        fd().Table12->SetMasterSource(nullptr);
        fd().Table12->SetIndexName(QStringLiteral("Numeries"));
    }
    static void setEmployee(int number, Values values)
    {
        unlinkEmployees();
        store::Table &staff = *fd().Table12;
        staff.Open();
        // A failed ASSERT leaves only this helper, not the test that called it. The failure is
        // still recorded.
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), number));
        staff.Edit();
        for (const auto &[field, value] : values)
            staff.FieldByName(QString::fromLatin1(field)).SetValue(value);
        staff.Post();
        staff.Close();
    }
    static void emptyPayroll()
    {
        unlinkEmployees();
        for (store::Table *t : {fd().Table16, fd().Table12}) {
            t->Open();
            t->EmptyTable();
            t->Close();
        }
    }
    static QStringList records(const QString &name) { return rtl::ReadTextFile(payrollFile(name)); }
    static void writeOld(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so these bytes are stored as they stand and can be
        // compared exactly later.
        f.write("old file\r\n");
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, so a file that has disappeared also
        // fails the comparison with the old contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void fillCats(TFormbstaat &form)
    {
        // The action date and the company reference are what the CATS command needs from its page.
        // An empty reference is refused.
        form.PageCats->ActionDate->setDate(QDate(2025, 3, 28));
        form.PageCats->CompanyReference->setText("March salaries");
    }
};

TEST_F(Transfers, CatsHoldsThePaidBankTransfersOnlyAndTheBoxesShowTheirTotal)
{
    TFormbstaat form;
    fillCats(form);
    // Starts on the last sheet, so that finding record 1 at the end shows that the command moved
    // the cursor there.
    fd().Table16->Last();
    // The answer has to be queued before the click, because the question comes up while the click
    // is still running.
    dialogs().answer(ui::mrYes, kCatsQuestion);
    form.BitBtn25Click();

    EXPECT_EQ(dialogs().texts(), QStringList({kCatsQuestion, "Lêer suksesvol geskep"}));
    EXPECT_EQ(dialogs().shown()[1].type, ui::mtInformation);
    const QStringList r = records("Cats.txt");
    // One header, two transfers, one contra record and one trailer.
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].mid(0, 10), "SB20250328");
    // After "SD001" come a ten-digit sequence number, "C", the six-digit branch and the account
    // filled up to 13 digits: 62001234567 is written as 0062001234567.
    EXPECT_EQ(r[1].mid(0, 49), "SD0010000000001C2506550062001234567VAN WYK A     ");
    // The amount stands in cents over 15 places, so 1234.56 becomes 123456 with zeros in front.
    EXPECT_EQ(r[1].mid(81, 15), "000000000123456");
    // 1234-567-890 loses its dashes and is then filled up to 13 digits. The sequence number is 2
    // although this is employee 4: it counts records written, not employees.
    EXPECT_EQ(r[2].mid(0, 35), "SD0010000000002C0510010001234567890");
    EXPECT_EQ(r[2].mid(81, 15), "000000000000001");
    EXPECT_EQ(r[3].mid(0, 55), "SC001Salaries and Wages            D6320050001020304050");
    // The trailer holds the number of transfers, 2, and then the total of 123457 cents twice.
    EXPECT_EQ(r[4].mid(0, 49), "ST00000010000002001000000000123457000000000123457");
    EXPECT_EQ(form.PageCats->Totals.Count->text(), "2");
    EXPECT_EQ(form.PageCats->Totals.Cents->text(), "123457");
    EXPECT_EQ(fd().Table16->RecNo(), 1);
}

TEST_F(Transfers, NoOrAnEmptyBoxWritesNothing)
{
    TFormbstaat form;
    // A "No" ends the command at once, so this press adds just its question to the list. The
    // second press gets past the question and stops at the empty box.
    dialogs().answer(ui::mrNo, kCatsQuestion);
    form.BitBtn25Click();
    dialogs().answer(ui::mrYes, kCatsQuestion);
    form.BitBtn25Click();  // the company reference is empty
    EXPECT_EQ(dialogs().texts(),
              QStringList({kCatsQuestion, kCatsQuestion, "Die lêernaam of bankstaat beskrywings is leeg. Stel eers reg."}));
    EXPECT_FALSE(QFile::exists(payrollFile("Cats.txt")));
}

// Each failure is listed in one message, by employee and field; the old
// file stays as it was.
TEST_F(Transfers, BadInputIsListedAndKeepsTheOldFile)
{
    struct Case {
        const char *what;
        std::function<void()> change;  // before the form exists
        std::function<void(TFormbstaat &)> run;
        const char *file;
        const char *listed;
    };
    // Shared by the two account cases, which differ only in how the employee is spoilt.
    const auto cats = [](TFormbstaat &f) {
        fillCats(f);
        dialogs().answer(ui::mrYes, kCatsQuestion);
        f.BitBtn25Click();
    };
    const Case cases[] = {
        {"an over-long account", [] { setEmployee(1, {{"Bankrekeningnr", "12345678901234"}}); }, cats, "Cats.txt",
         "Employee 1 (VAN WYK A), account number: has 14 digits; the file holds 13"},
        {"a letter in an account", [] { setEmployee(4, {{"Bankrekeningnr", "1234-567-89O"}}); }, cats, "Cats.txt",
         "Employee 4 (DU TOIT J), account number: holds \"O\"; only digits, blanks and dashes may stand in it"},
        {"PayAccSys employee 1234",
         [] { addSheets(std::initializer_list<Sheet>{{1234, "PIETERSE K", "Bankoorplasing", "Betaal", 10, "1", "1"}}); },
         [](TFormbstaat &f) {
             f.PagePayAccSys->CompanyReference->setText("March");
             dialogs().answer(ui::mrYes, "PAYACCSYS");
             f.BitBtn17Click();
         },
         "PayAccSys.csv", "Employee 1234 (PIETERSE K), employee number: 1234 does not fit its 3 places"},
        {"a comma in a name, the clerk cancelling", [] { setEmployee(1, {{"Van & voorletters", "VAN WYK, A"}}); },
         [](TFormbstaat &f) {
             // The answers are used in turn: yes to the command, then no to replacing the comma.
             // The second answer makes the clerk's refusal count as a failure, and nothing is
             // written.
             dialogs().answer(ui::mrYes, "NEDBANK").answer(ui::mrNo, "Skryf die lêer met spasies in hul plek?");
             f.BitBtn28Click();
         },
         "Nedbank.csv", "Employee 1 (VAN WYK, A), surname and initials: holds a comma, which would split the line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same five sheets. Otherwise the spoilt account of one case
        // would be reported in the next as well.
        emptyPayroll();
        addSheets(kSheets);
        c.change();
        writeOld(payrollFile(c.file));
        // Drops the messages of the previous case, which could otherwise satisfy the search for
        // this one's text.
        dialogs().clear();
        {
            // The inner block destroys the form before the checks, and so before the next case
            // changes the tables.
            TFormbstaat form;
            c.run(form);
        }
        // Compared byte for byte: a file that was emptied, shortened or written anew would all
        // fail here.
        EXPECT_EQ(bytes(payrollFile(c.file)), "old file\r\n");
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_TRUE(dialogs().texts().join('\n').contains(QString::fromUtf8(c.listed))) << dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(dialogs().problems(), QString());
    }
}

TEST_F(Transfers, ACommaInANameBecomesABlankWhenTheClerkSaysSo)
{
    setEmployee(1, {{"Van & voorletters", "VAN WYK, A"}});
    TFormbstaat form;
    // The second answer is matched on the employee's name, so the question must say whose name
    // holds the comma.
    dialogs().answer(ui::mrYes, "NEDBANK").answer(ui::mrYes, "VAN WYK, A");
    form.BitBtn28Click();
    EXPECT_EQ(dialogs().texts().last(), "Inligting suksesvol uitgevoer");
    const QStringList lines = records("Nedbank.csv");
    ASSERT_EQ(lines.size(), 2);
    // Nine parts mean eight separators, so the name added no comma of its own.
    EXPECT_EQ(lines[0].split(',').size(), 9);
    // Two blanks follow WYK: the one that replaced the comma and the one that was already there.
    EXPECT_TRUE(lines[0].split(',')[6].startsWith("VAN WYK  A "));
}

TEST_F(Transfers, AReadOnlyFolderGivesOneMessageAndKeepsTheOldFile)
{
    const QString folder = payrollFile("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The old file has to be in place before the folder loses its write permission on the next
    // line.
    writeOld(folder + "/Cats.txt");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        TFormbstaat form;
        fillCats(form);
        // The name is taken relative to the payroll folder, which leads the command into the
        // locked folder.
        form.PageCats->FileName->setText("locked/Cats.txt");
        dialogs().answer(ui::mrYes, kCatsQuestion);
        form.BitBtn25Click();
    }
    // The question and one error, with no second message from a later step.
    EXPECT_EQ(dialogs().texts().size(), 2);
    EXPECT_EQ(dialogs().texts().last(),
              QStringLiteral("The file \"%1/Cats.txt\" could not be written: the folder is read-only\n\nNiks is geskryf "
                             "nie; die ou lêer bly soos dit was.")
                  .arg(folder));
    EXPECT_EQ(dialogs().shown().back().type, ui::mtError);
    EXPECT_EQ(bytes(folder + "/Cats.txt"), "old file\r\n");
    // Gives the write permission back, since the files in the folder cannot be removed without it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(folder).removeRecursively();
}

// Three payrolls of 2, 3 and 4 included pay sheets make one batch in the
// program folder: an add without a batch is refused, a repeated add asks.
TEST_F(Transfers, TheMasterBatchRunsAcrossPayrolls)
{
    // The main window outlives this test, so the payroll it pointed to is put back at the end.
    const QString previous = data::mainWindow().Stelsel();
    const QString master = QDir(payroll().programFolder()).filePath("BankTransfer.txt");
    // Plays one payroll: loads its sheets, points the main window at its name and runs the command
    // on a fresh form. The tables stay those of the fixture; only the rows and the payroll's name
    // change.
    const auto step = [&](const QString &payroll, std::initializer_list<Sheet> sheets,
                          const std::function<void(TFormbstaat &)> &run) {
        emptyPayroll();
        addSheets(sheets);
        // The parameter hides the fixture's payroll(), hence the "this->". The folder is made
        // before the main window is pointed at that payroll.
        QDir(this->payroll().programFolder()).mkpath(payroll);
        data::mainWindow().SetStelsel(payroll);
        TFormbstaat form;
        fillCats(form);
        run(form);
    };
    // Each list is a named initializer_list, which keeps its rows alive until the test ends. A
    // step can therefore use them again, as FARM A does.
    const auto farmA = {Sheet{1, "ALPHA A", "Bankoorplasing", "Betaal", 100, "1000000001", "051001"},
                        Sheet{2, "BRAVO B", "Bankoorplasing", "Betaal", 200.5, "1000000002", "051001"}};
    // The cash sheet must not be counted. The batch then grows by 2, 3 and 4 transfers: 300.50 +
    // 301.02 + 10000.99 = 10602.51.
    const auto farmB = {Sheet{1, "CHARLIE C", "Bankoorplasing", "Betaal", 300, "2000000001", "632005"},
                        Sheet{5, "DELTA D", "Bankoorplasing", "Betaal", 1.01, "2000000002", "632005"},
                        Sheet{7, "CASH C", "Kontantuitbetaling", "Betaal", 9, "1", "1"},
                        Sheet{9, "ECHO E", "Bankoorplasing", "Betaal", 0.01, "2000000003", "632005"}};
    const auto farmC = {Sheet{1, "FOXTROT F", "Bankoorplasing", "Betaal", 1000, "3000000001", "470010"},
                        Sheet{2, "GOLF G", "Bankoorplasing", "Betaal", 2000, "3000000002", "470010"},
                        Sheet{3, "HOTEL H", "Bankoorplasing", "Betaal", 3000, "3000000003", "470010"},
                        Sheet{4, "INDIA I", "Bankoorplasing", "Betaal", 4000.99, "3000000004", "470010"}};

    step("FARM A", farmA, [](TFormbstaat &f) { f.BitBtn12Click(); });
    // The refusal is the only dialog: without an open batch the command does not even ask its
    // question.
    EXPECT_EQ(dialogs().texts(), QStringList("Geen meester teks betaallêer is oop nie. Skep eers een met \"Create "
                                             "Master File\"."));
    EXPECT_FALSE(QFile::exists(master));

    step("FARM A", farmA, [](TFormbstaat &f) {
        dialogs().clear();
        dialogs().answer(ui::mrYes, "Skep 'n meester teks betaallêer?.");
        f.BitBtn11Click();
        EXPECT_EQ(dialogs().texts().last(), "Master Batch file is created suc.");
        EXPECT_EQ(f.PageCats->Totals.Count->text(), "2");
    });
    step("FARM B", farmB, [](TFormbstaat &f) {
        dialogs().answer(ui::mrYes, "Voeg 'n maatskappy by tot die meester");
        f.BitBtn12Click();
        EXPECT_EQ(dialogs().texts().last(), "The company has been added to the Master Batch file");
        // The boxes show the whole batch and not just this payroll: 2 + 3 = 5.
        EXPECT_EQ(f.PageCats->Totals.Count->text(), "5");
        // The same payroll and period again: the clerk is asked, and says no.
        dialogs().answer(ui::mrYes, "Voeg 'n maatskappy by tot die meester")
            .answer(ui::mrNo, "FARM B, periode 1, is reeds in die meester teks betaallêer.");
        f.BitBtn12Click();
    });
    // The header and five transfers. The refused repeat added nothing, and the contra record and
    // trailer are written only when the batch is finalised.
    EXPECT_EQ(rtl::ReadTextFile(master).size(), 6);
    // Changed before the last step, because the contra record carries the company that finalises
    // the batch.
    setCompany({{"FirmaNaam", "Farm C (Pty) Ltd"}, {"Bankrek", "1234567890"}, {"Banktak", "470010"}});
    step("FARM C", farmC, [](TFormbstaat &f) {
        dialogs().answer(ui::mrYes, "Voeg 'n maatskappy by die meester teks betaallêer en finaliseer?.");
        f.BitBtn14Click();
        EXPECT_EQ(dialogs().texts().last(), "The company has been added and the Master Batch file finalised");
        EXPECT_EQ(f.PageCats->Totals.Count->text(), "9");
        EXPECT_EQ(f.PageCats->Totals.Cents->text(), "1060251");
    });
    const QStringList r = rtl::ReadTextFile(master);
    // The header, nine transfers, one contra record and one trailer.
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[0].left(2), "SB");
    // The sequence runs on from 1 to 9 across the three payrolls, although each has an employee 1.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(r[n].mid(0, 15), QStringLiteral("SD001%1").arg(n, 10, 10, QChar('0')));
    EXPECT_EQ(r[10].mid(85, 30).trimmed(), "Farm C (Pty) Ltd");
    EXPECT_EQ(r[11].mid(0, 34), "ST00000010000009001000000001060251");
    // Finalising also closes the batch, as read back from the program folder.
    EXPECT_FALSE(bank::MasterBatch(payroll().programFolder()).state().open);
    data::mainWindow().SetStelsel(previous);
}

TEST_F(Transfers, TheWalletSetupGoesOnlyToSmartCardEmployees)
{
    // A Smart Card employee who is marked not to be paid. The setup goes by payment method, so
    // this one must receive it too, which makes two with employee 5.
    addSheets(std::initializer_list<Sheet>{{6, "NKOSI B", "Smart Card", "Betaal nie", 50, "6666", ""}});
    // Stored before the form is built: the wallet box already shows employee 1's text when it is
    // first read below.
    setEmployee(1, {{"Verw13", "Fuel Wallet"}, {"Verw20", "BIO-REF"}});
    setEmployee(4, {{"Verw13", "Lening 4"}});
    // A reference of the employee's own, which the setup must leave as it is.
    setEmployee(5, {{"Verw20", "Own reference"}});
    {
        TFormbstaat form;
        EXPECT_EQ(form.PageSmartCard->Wallets[2]->currentText(), "Fuel Wallet");
        dialogs().answer(ui::mrYes, "paid by \"Smart Card\"");
        form.BitBtn26Click();
        EXPECT_EQ(fd().Table16->RecNo(), 1);
    }
    EXPECT_EQ(dialogs().texts().last(), "The wallet setup was given to 2 employees paid by \"Smart Card\".");
    const auto verw = [&](int number, const char *field) {
        // Looks the row up by employee number in the payroll folder, so the result does not depend
        // on where the module's cursor stands.
        return kv::test::storedValue(payroll().payrollFolder(), "AANSTEL", "Nommer", number, field).toString();
    };
    EXPECT_EQ(verw(5, "Verw13"), "Fuel Wallet");
    EXPECT_EQ(verw(6, "Verw13"), "Fuel Wallet");
    EXPECT_EQ(verw(5, "Verw20"), "Own reference");
    // Employee 4 is paid by bank transfer, so the wallet text must not replace what this field
    // holds.
    EXPECT_EQ(verw(4, "Verw13"), "Lening 4");
}

TEST_F(Transfers, TheCheckListsShowTheLinesInTheMemo)
{
    TFormbstaat form;
    form.SpeedButton5Click();
    const QStringList all = form.PageCashfocus->Memo->toPlainText().split('\n');
    ASSERT_EQ(all.size(), 2);
    // The check list fills accounts up to 16 digits, not the 13 of the CATS file.
    EXPECT_TRUE(all[0].startsWith("0000062001234567VAN WYK A"));
    EXPECT_TRUE(all[1].startsWith("0000001234567890DU TOIT J"));
    // The progress counts every pay sheet looked at, all five, and not the two that were listed.
    EXPECT_EQ(form.PageCashfocus->Progress->Position(), 5);

    fd().Table16->Locate("Nommer", 2);  // paid in cash: listed all the same
    form.SpeedButton19Click();
    const QStringList current = form.PageCashfocus->Memo->toPlainText().split('\n');
    ASSERT_EQ(current.size(), 6);
    EXPECT_EQ(current[0], "BankRekeningNr : 0000001111111111");
    // 500 in cents.
    EXPECT_EQ(current[4], "Bedrag :       50000");

    form.ButtonXClick();
    EXPECT_EQ(dialogs().texts(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c"}));
    // The twelve messages of ButtonX leave the memo as the previous list filled it.
    EXPECT_EQ(form.PageCashfocus->Memo->toPlainText().split('\n'), current);
}

// The debtor's BIC and each creditor's name are required: without them the
// problems are listed and no file is written.
TEST_F(Transfers, TheWindhoekMessageTakesItsBoxesAndTheCreationTime)
{
    setEmployee(1, {{"Bank", "FIRNNANX"}, {"AccountHolder", "A van Wyk"}});
    // Employee 4 gets a bank and a plain account number but no account holder yet, so that the
    // first press has something to refuse.
    setEmployee(4, {{"Bank", "SBNMNANX"}, {"Bankrekeningnr", "1234567890"}});
    TFormbstaat form;
    NamBankSettingsPage &p = *form.BankWindhoekPage;
    p.Edit99->setText("SalaryMar");
    p.Edit94->setText("TX-1");
    // A fixed creation time, so that the message id and the time stamp in the file can be compared
    // as text.
    p.CreationDate->setDateTime(QDateTime(QDate(2025, 3, 10), QTime(7, 8, 9)));
    p.PaymentDate->setDate(QDate(2025, 3, 28));
    dialogs().answer(ui::mrYes, "Create a pay file?.");
    form.BitBtn37Click();
    const QString refused = dialogs().texts().last();
    EXPECT_TRUE(refused.contains("Box \"BIC Code:\": is empty")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("Employee 4 (DU TOIT J), account holder: is empty")) << refused.toStdString();
    // Employee 1 has all the fields, so only what is really missing may be listed.
    EXPECT_FALSE(refused.contains("Employee 1")) << refused.toStdString();
    EXPECT_FALSE(QFile::exists(payrollFile("SalaryMar.dat")));

    // Fills both gaps on the same open form. The second press must therefore check the boxes and
    // the employees afresh.
    p.Edit101->setText("BWLINANX");
    setEmployee(4, {{"AccountHolder", "J du Toit"}});
    dialogs().answer(ui::mrYes, "Create a pay file?.");
    form.BitBtn37Click();
    EXPECT_EQ(dialogs().texts().last(), "File created.");
    const QStringList lines = QString::fromUtf8(bytes(payrollFile("SalaryMar.dat"))).split("\r\n");
    // Each id is the text of the box, a dash and the employee number, so employee 4 gets TX-1-4
    // although it is the second transfer.
    EXPECT_EQ(lines.filter("<TxId>"), QStringList({"\t\t\t\t<TxId>TX-1-1</TxId>", "\t\t\t\t<TxId>TX-1-4</TxId>"}));
    // The creation date and time go in as 20250310 and 0708, without the seconds.
    EXPECT_TRUE(lines.contains("\t\t\t<MsgId>20250310/7888/0708/2</MsgId>"));
    EXPECT_TRUE(lines.contains("\t\t\t<CreDtTm>2025-03-10T07:08:09.11111+02:00</CreDtTm>"));
    EXPECT_TRUE(lines.contains("\t\t\t<NbOfTxs>2</NbOfTxs>"));
    // The control sum adds the account numbers to the amounts: 62001234567 + 1234567890 + 1234.57
    // = 63235803691.57.
    EXPECT_TRUE(lines.contains("\t\t\t<CtrlSum>63235803691.57</CtrlSum>"));
}

TEST_F(Transfers, FnbBoxesLeftAsTheyCameAreListed)
{
    // No box is touched, so the command meets the values the form starts with. The date boxes
    // still hold the hint "yymmdd", which is not a date.
    TFormbstaat form;
    dialogs().answer(ui::mrYes, "FNB OFFLINE CAPTURE SYSTEMS");
    form.SpeedButton20Click();
    // All five problems must come in one message and in the order shown, so that the clerk can
    // mend them in one go.
    EXPECT_EQ(dialogs().texts().last(),
              "Die lêer is nie geskryf nie. Stel eers die volgende reg:\n\n"
              "Box \"Creation date (yymmdd) :\": must be a date of six digits, yymmdd, not \"yymmdd\"\n"
              "Box \"First action date (yymmdd) :\": must be a date of six digits, yymmdd, not \"yymmdd\"\n"
              "Box \"Last action date (yymmdd) :\": must be a date of six digits, yymmdd, not \"yymmdd\"\n"
              "Box \"AccountType / Entry class :\": must be 2 digits, not \"1\"\n"
              "Box \"Type of service :\": choose a type of service");
    EXPECT_FALSE(QFile::exists(payrollFile("FNB_salaries.txt")));
}

}  // namespace
}  // namespace kv::paysheet::test
