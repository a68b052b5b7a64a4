// The rules of the layouts read back with a position slicer and a split
// of the comma-separated lines: which files round the net pay to cents
// first, how each numbers its records, the account-type codes, the
// eWallet day, files without a pay sheet, the smart card's wallet lines
// and the Cashfocus check lists.

#include "BankFixture.h"

#include "output/bank/Absa.h"
#include "output/bank/Capitec.h"
#include "output/bank/Fnb.h"
#include "output/bank/Nedbank.h"
#include "output/bank/StandardBank.h"
#include "output/bank/Wallets.h"
#include "output/bank/Windhoek.h"

#include <functional>

namespace kv::bank::test {
namespace {

// kToday and kAction are fixed, because the expected texts below hold them in written form, such
// as 250310 in the check lists.
const QDate kToday(2025, 3, 10);
const QDate kAction(2025, 3, 28);

CatsBoxes cats()
{
    return {kAction, "March transfers", "Salary / Wage", "March salaries", "Cats.txt"};
}

// The class defaults to "88" for PACS and Enterprise; the ACB cases pass "1" themselves.
FnbBoxes fnb(const QString &entryClass = "88")
{
    return {"4055", "0007", "250310", "250328", "250328", entryClass, "own", "recipient", "FNB.txt", "SAMEDAY   "};
}

// A field of a built file: positions in a record, or a field of a line.
struct Field {
    int record;    // from 1
    int position;  // from 1; 0: `length` is the field number of a comma-separated line, from 1
    int length;
};

// With a position, {3, 82, 15} cuts 15 characters from position 82 of the third record. With
// position 0, {2, 0, 9} takes the ninth comma-separated field of the second. A record or field
// that does not exist gives an empty text through value(), so the case fails its comparison and
// does not stop the run. The split knows nothing of quotes: a comma inside a field would shift the
// numbers after it.
QString fieldOf(const BankFile &file, Field f)
{
    const QString line = file.lines.value(f.record - 1);
    return f.position > 0 ? slice(line, f.position, f.length) : line.split(',').value(f.length - 1);
}

TEST(Selection, OnlyPaidSheetsOfTheFilesPayMethodWithACentOrMore)
{
    // The first three members and the wanted pay method are the arguments of isIncluded, in the
    // order they are passed below.
    struct Case {
        const char *method;
        double net;
        const char *flag;
        const char *wanted;
        bool included;
    };
    // The limit is one cent on the unrounded amount: 0.009 is left out although it would round to
    // 0.01. Pay method and flag must match to the letter, so "betaal", "bankoorplasing", "Procard"
    // and a blank at the end each keep a sheet out.
    const Case cases[] = {
        {"Bankoorplasing", 0.01, "Betaal", "Bankoorplasing", true},
        {"Bankoorplasing", 0.009, "Betaal", "Bankoorplasing", false},
        {"Bankoorplasing", 0, "Betaal", "Bankoorplasing", false},
        {"Bankoorplasing", -5, "Betaal", "Bankoorplasing", false},
        {"Bankoorplasing", 1234.56, "Betaal nie", "Bankoorplasing", false},
        {"Bankoorplasing", 1234.56, "betaal", "Bankoorplasing", false},
        {"Kontantuitbetaling", 1234.56, "Betaal", "Bankoorplasing", false},
        {"bankoorplasing", 1234.56, "Betaal", "Bankoorplasing", false},
        {"Bankoorplasing ", 1234.56, "Betaal", "Bankoorplasing", false},
        {"ProCard", 10, "Betaal", "ProCard", true},
        {"Procard", 10, "Betaal", "ProCard", false},
        {"Smart Card", 10, "Betaal", "Smart Card", true},
        {"Smart Card", 10, "Betaal", "Bankoorplasing", false},
        {"eWallet", 0.01, "Betaal", "eWallet", true},
    };
    // The message repeats all four inputs, since a bare true or false would not tell which case
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(isIncluded(c.method, c.net, c.flag, c.wanted), c.included) << c.method << " " << c.net << " " << c.flag;
}

// The net pay of 1.005 (employee 4, the second included pay sheet):
// rounded to 1.01 first, or written as it stands, 1.00.
TEST(NetPay, RoundedToCentsFirstWhereTheLayoutSaysSo)
{
    // The field is the place of employee 4's amount in that layout, and the expected text includes
    // its zeros or blanks for filling.
    struct Case {
        const char *layout;
        std::function<BankFile()> build;
        Field field;
        const char *expected;
    };
    // The folder need not exist, because this test only builds the files in memory and never
    // writes them.
    const QString folder = "/nowhere";
    const PaySheetWalk walk = fixtureWalk();
    // The Windhoek message gets the walk made with true, as in the golden test; the other layouts
    // here share the first one.
    const PaySheetWalk plain = fixtureWalk(true);
    const BankCompany company = fixtureCompany();
    const AbsaBoxes absa{"Salary", "Cashfocus.txt", kToday};
    // The nearest double to 1.005 lies just below it, so writing it with two decimals gives 1.00,
    // and 1.01 appears only where the amount is rounded to cents beforehand. The record number
    // depends on what stands before the payments: CATS has one record there, so employee 4 is
    // record 3; the FNB files have two, so it is record 4; Cashfocus has none, so it is record 2.
    // The lambdas hold the locals by reference, which works because they run before this function
    // ends.
    const Case cases[] = {
        {"CATS", [&] { return buildCatsFile(folder, cats(), company, walk); }, {3, 82, 15}, "000000000000101"},
        {"NAMPAY", [&] { return buildNampayFile(folder, cats(), {}, company, walk); }, {3, 82, 15},
         "000000000000101"},
        {"Domestic",
         [&] {
             return buildDomesticFile(folder, {kAction, "B", "E", "C", "D.txt", "KVLD", "01", "01", "TEST", "1", " ", "1"},
                                      company, walk);
         },
         {3, 40, 11}, "00000000101"},
        {"FNB PACS", [&] { return buildFnbPacsFile(folder, fnb(), company, walk); }, {4, 48, 11}, "        101"},
        {"FNB ACB", [&] { return buildFnbAcbFile(folder, fnb("1"), company, walk); }, {4, 48, 11}, "00000000101"},
        {"Windhoek bureau",
         [&] { return buildWindhoekBureauFile(folder, {"7000", kToday, kAction, "Ref", "S"}, company, walk); },
         {3, 78, 11}, "00000000101"},
        {"Capitec", [&] { return buildCapitecFile(folder, {{}, kAction, "1", "S", "E", "C.txt"}, company, walk); },
         {3, 56, 11}, "00000000101"},
        {"Nedbank", [&] { return buildNedbankFile(folder, {"", "", "N.csv"}, company, walk, CommaRule::List); },
         {2, 0, 9}, "0000000000001.01"},
        {"PayAccSys", [&] { return buildPayAccSysFile(folder, {"B", "E", "C", "P.csv"}, walk, CommaRule::List); },
         {2, 0, 3}, "000000000001.01"},
        {"Procard", [&] { return buildProcardPayrollFile(folder, {"", "P.csv"}, walk, CommaRule::List); },
         {3, 0, 2}, "0000000000001.01"},
        {"smart card", [&] { return buildSmartCardFile(folder, "S", walk, CommaRule::List); }, {4, 0, 2}, "1.01"},
        {"eWallet payment",
         [&] {
             return buildEWalletPaymentFile(folder, {"", "", "", "P.csv", "", "", kToday}, company, walk,
                                            CommaRule::List);
         },
         {6, 0, 5}, "        1.01"},
        // As it stands.
        {"Cashfocus", [&] { return buildCashfocusFile(folder, absa, walk); }, {2, 79, 11}, "        100"},
        {"Business Integrator Online", [&] { return buildBusinessIntegratorFile(folder, absa, walk); }, {2, 44, 11},
         "        100"},
        {"Capitec Business",
         [&] { return buildCapitecBusinessFile(folder, {"S", "E", "C.csv"}, walk, CommaRule::List); }, {2, 0, 3},
         "1.00"},
        {"Windhoek message",
         [&] { return buildWindhoekXml(folder, {{}, kAction, "F", "TX", "BWLINANX", "", "", 0}, company, plain); },
         {79, 0, 1}, "\t\t\t<IntrBkSttlmAmt Ccy=\"NAD\">1.00</IntrBkSttlmAmt>"},
    };
    // The checks are EXPECT and not ASSERT, so one wrong layout does not hide the results of those
    // after it.
    for (const Case &c : cases) {
        const BankFile file = c.build();
        // A layout that refuses the fixture is reported with its list of problems, which explains
        // a wrong field better than the comparison after it.
        EXPECT_TRUE(file.writable()) << c.layout << ": " << file.problems.lines().join('\n').toStdString();
        EXPECT_EQ(fieldOf(file, c.field), c.expected) << c.layout;
    }
}

// The numbering of the records with visits 1, 4 and 5 included: PACS
// counts the records written, Enterprise and ACB the pay sheets visited,
// Capitec gives its contra and trailer the count plus one.
TEST(Numbering, EachLayoutCountsItsOwnWay)
{
    // The fields and the expected texts run in parallel: the first expected text belongs to the
    // first field, and so on.
    struct Case {
        const char *layout;
        std::function<BankFile()> build;
        std::vector<Field> fields;
        QStringList expected;
    };
    const QString folder = "/nowhere";
    const PaySheetWalk walk = fixtureWalk();
    const BankCompany company = fixtureCompany();
    // In PACS the payments are 1 to 3 and the contra takes 4. The next record gives that last
    // number and the 3 payments, and the final one counts all 8 records. Enterprise and ACB show
    // 1, 4 and 5, the visits themselves. In Capitec the contra is 3 + 1 = 4 and the trailer
    // repeats it. The bureau header fills the box's "7" up to "0007". The eWallet Pro payments
    // start at the fourth line.
    const Case cases[] = {
        {"FNB PACS",
         [&] { return buildFnbPacsFile(folder, fnb(), company, walk); },
         {{3, 24, 6}, {4, 24, 6}, {5, 24, 6}, {6, 24, 6}, {7, 13, 6}, {7, 37, 6}, {8, 63, 6}},
         {"000001", "000002", "000003", "000004", "000004", "000003", "000008"}},
        {"FNB Enterprise",
         [&] { return buildFnbEnterpriseFile(folder, fnb(), company, walk); },
         {{3, 24, 6}, {4, 24, 6}, {5, 24, 6}},
         {"000001", "000004", "000005"}},
        {"FNB ACB",
         [&] { return buildFnbAcbFile(folder, fnb("1"), company, walk); },
         {{3, 20, 10}, {4, 20, 10}, {5, 20, 10}},
         {"0000000001", "0000000004", "0000000005"}},
        {"Capitec",
         [&] { return buildCapitecFile(folder, {{}, kAction, "1", "S", "E", "C.txt"}, company, walk); },
         {{2, 30, 6}, {4, 30, 6}, {5, 30, 6}, {6, 9, 6}},
         {"000001", "000003", "000004", "000004"}},
        {"CATS",
         [&] { return buildCatsFile(folder, cats(), company, walk); },
         {{2, 6, 10}, {4, 6, 10}, {6, 10, 7}},
         {"0000000001", "0000000003", "0000003"}},
        {"Windhoek bureau",
         [&] { return buildWindhoekBureauFile(folder, {"7", kToday, kAction, "Ref", "S"}, company, walk); },
         {{1, 4, 4}, {2, 36, 6}, {4, 36, 6}, {5, 4, 6}},
         {"0007", "000001", "000003", "000003"}},
        {"eWallet Pro",
         [&] {
             return buildEWalletProFile(folder, {"", "1", "P.csv", "", "", "", kToday}, walk, CommaRule::List);
         },
         {{4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
         {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        const BankFile file = c.build();
        EXPECT_TRUE(file.writable()) << c.layout << ": " << file.problems.lines().join('\n').toStdString();
        QStringList got;
        // The fields are gathered first and compared as one list, so a failure shows the whole
        // numbering of the layout at once.
        for (const Field &f : c.fields)
            got << fieldOf(file, f);
        EXPECT_EQ(got, c.expected) << c.layout;
    }
}

TEST(Numbering, FirstOfThreePaidInCashSkipsItsNumberInEnterpriseAndAcbOnly)
{
    // Two sheets stay included, as visits 2 and 3 of 3, which is what a walk looks like when its
    // first sheet is not paid into a bank. The visit numbers and the visited total are set by hand
    // and have to agree with each other.
    PaySheetWalk walk = fixtureWalk();
    walk.included.pop_back();
    walk.included[0].visit = 2;
    walk.included[1].visit = 3;
    walk.visited = 3;
    // PACS closes the gap: the two payments are 1 and 2 and the contra 3. The seven records are
    // two before the payments, the two payments, the contra and two closing records.
    const BankFile pacs = buildFnbPacsFile("/x", fnb(), fixtureCompany(), walk);
    EXPECT_EQ(slice(pacs.lines[2], 24, 6), "000001");
    EXPECT_EQ(slice(pacs.lines[3], 24, 6), "000002");
    EXPECT_EQ(slice(pacs.lines[4], 24, 6), "000003");  // the contra
    EXPECT_EQ(slice(pacs.lines[5], 37, 6), "000002");  // credit records
    EXPECT_EQ(slice(pacs.lines[6], 63, 6), "000007");  // every record of the file
    EXPECT_EQ(pacs.lines.size(), 7);
    // Enterprise keeps the visit numbers, so number 1 is missing and the first payment written
    // carries 2.
    const BankFile enterprise = buildFnbEnterpriseFile("/x", fnb(), fixtureCompany(), walk);
    EXPECT_EQ(slice(enterprise.lines[2], 24, 6), "000002");
    EXPECT_EQ(slice(enterprise.lines[3], 24, 6), "000003");
    // ACB keeps the gap as well, in a field of ten digits where Enterprise has six.
    const BankFile acb = buildFnbAcbFile("/x", fnb("1"), fixtureCompany(), walk);
    EXPECT_EQ(slice(acb.lines[2], 20, 10), "0000000002");
    EXPECT_EQ(slice(acb.lines[3], 20, 10), "0000000003");
}

TEST(AccountTypes, CodesOfBothLayouts)
{
    struct Case {
        const char *type, *windhoek, *capitec;
    };
    // Windhoek needs the full name with its exact capitals and gives 2 to whatever it does not
    // know, the empty text included. Capitec has only three codes, so bond and share accounts fall
    // to 2, yet it also accepts the bare words "Current" and "Transmission", which Windhoek treats
    // as unknown.
    const Case cases[] = {
        {"Lopende rekening", "1", "1"},     {"Current account", "1", "1"},
        {"Spaarrekening", "2", "2"},        {"Savings account", "2", "2"},
        {"Transmissierekening", "3", "3"},  {"Transmission account", "3", "3"},
        {"Verbandrekening", "4", "2"},      {"Bond account", "4", "2"},
        {"Andele rekening", "6", "2"},      {"Subscription Share account", "6", "2"},
        {"Verband", "2", "2"},              {"lopende rekening", "2", "2"},
        {"", "2", "2"},                     {"Current", "2", "1"},
        {"Transmission", "2", "3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(windhoekAccountType(c.type), c.windhoek) << c.type;
        EXPECT_EQ(capitecAccountType(c.type), c.capitec) << c.type;
    }
}

TEST(EWalletDay, TheDayNumberAsARealOfTwentyThreeCharacters)
{
    struct Case {
        QDate day;
        const char *text;
    };
    // The count starts with 0 on 30 December 1899, so 10 March 2025 is day 45726, written as
    // 4.5726 with the exponent 4. The days 9 and 10 in January 1900 lie on either side of the step
    // from exponent 0 to 1, and day 100000 on that to 5.
    const Case cases[] = {
        {QDate(2025, 10, 30), " 4.59600000000000E+0004"}, {QDate(2025, 3, 10), " 4.57260000000000E+0004"},
        {QDate(1899, 12, 30), " 0.00000000000000E+0000"}, {QDate(1899, 12, 31), " 1.00000000000000E+0000"},
        {QDate(1900, 1, 8), " 9.00000000000000E+0000"},   {QDate(1900, 1, 9), " 1.00000000000000E+0001"},
        {QDate(2173, 10, 14), " 1.00000000000000E+0005"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dayNumberText(c.day), c.text) << c.day.toString(Qt::ISODate).toStdString();
        // The width comes from a leading blank, one digit, the point, fourteen decimals, the E, a
        // sign and four exponent digits: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
        EXPECT_EQ(dayNumberText(c.day).size(), 23);
    }
}

TEST(NoPaySheet, EachFileKeepsItsFrame)
{
    // Four sheets were visited and none included, so a layout that wrongly took the visits for its
    // count would show 4 where nought is expected.
    const PaySheetWalk none{{}, 4};
    const BankCompany company = fixtureCompany();
    const BankFile catsFile = buildCatsFile("/x", cats(), company, none);
    // An ASSERT, because the lines below index into the list and must not run when it is shorter.
    ASSERT_EQ(catsFile.lines.size(), 3);
    EXPECT_EQ(slice(catsFile.lines[2], 10, 7), "0000000");
    // With no payment, the thirty positions from 20 of the trailer must still hold zeros, not
    // blanks.
    EXPECT_EQ(slice(catsFile.lines[2], 20, 30), QString(30, '0'));
    const BankFile nampay = buildNampayFile("/x", cats(), {}, company, none);
    // The three records that remain are told by their first two letters; no payment record, which
    // would begin with SD, may stand between them.
    EXPECT_EQ(QStringList({nampay.lines[0].left(2), nampay.lines[1].left(2), nampay.lines[2].left(2)}),
              QStringList({"SB", "SC", "ST"}));
    const BankFile capitec = buildCapitecFile("/x", {{}, kAction, "1", "S", "E", "C.txt"}, company, none);
    ASSERT_EQ(capitec.lines.size(), 3);
    // The contra is numbered with the count plus one, so 0 payments give 1, not 0, and the trailer
    // below repeats that number.
    EXPECT_EQ(slice(capitec.lines[1], 30, 6), "000001");
    EXPECT_EQ(slice(capitec.lines[1], 56, 11), "00000000000");
    EXPECT_EQ(slice(capitec.lines[2], 9, 6), "000001");
    const BankFile bureau = buildWindhoekBureauFile("/x", {"7000", kToday, kAction, "R", "S"}, company, none);
    ASSERT_EQ(bureau.lines.size(), 2);
    // Seventeen characters from position 4 cover the six-digit count of payments and the eleven
    // digits after it, all of them zeros.
    EXPECT_EQ(slice(bureau.lines[1], 4, 17), "000000" + QString(11, '0'));
    // The BIC box is empty, which this message counts as a problem, so only the lines are looked
    // at and writable() is not asked.
    const BankFile xml = buildWindhoekXml("/x", {{}, kAction, "F", "TX", "", "", "", 0}, {"Co", "1020", ""}, none);
    EXPECT_TRUE(xml.lines.contains("\t\t\t<NbOfTxs>0</NbOfTxs>"));
    EXPECT_TRUE(xml.lines.contains("\t\t\t<CtrlSum>0.00</CtrlSum>"));
    EXPECT_FALSE(xml.lines.join('\n').contains("CdtTrfTxInf"));
    // Capitec Business has neither header nor trailer, so a walk without sheets leaves no line at
    // all.
    EXPECT_TRUE(buildCapitecBusinessFile("/x", {"S", "E", "C.csv"}, none, CommaRule::List).lines.isEmpty());
}

TEST(SmartCard, WalletLinesInSlotOrderThenTheNetPay)
{
    PaySheetWalk walk = fixtureWalk();
    walk.included.resize(1);
    BankPaySheet &sheet = walk.included[0];
    // The references of the fixture's sheet are wiped first, so that only the four slots set below
    // can bring forth lines.
    sheet.slotReferences = {};
    sheet.slotReferences[6] = "Savings Wallet";
    sheet.deductions[6] = 12.345;
    sheet.slotReferences[2] = "Fuel Wallet";
    // A wallet with a zero deduction still gets its line, the first of the expected list.
    sheet.deductions[2] = 0;
    sheet.slotReferences[4] = "Old Wallet";  // ends in "Wallet" but is none of the nine
    sheet.deductions[4] = 7;
    sheet.slotReferences[9] = "Loan account";  // a reference of another file, not a wallet
    sheet.deductions[9] = 99;
    const BankFile file = buildSmartCardFile("/x", "S", walk, CommaRule::List);
    QStringList amountsAndWallets;
    // The second field is the amount and the sixth the wallet number, joined here as
    // "amount/wallet".
    for (const QString &line : file.lines)
        amountsAndWallets << line.split(',')[1] + '/' + line.split(',')[5];
    // Slot 2 gives 0 for wallet 1, slot 4 gives 7 with number 0 for an unlisted name, and slot 6
    // gives 12.345 rounded to 12.35 for wallet 5. Slot 9 gives nothing although it holds 99,
    // because its reference is no wallet. The net pay comes last, with wallet number 0.
    EXPECT_EQ(amountsAndWallets, QStringList({"0/1", "7/0", "12.35/5", "1234.56/0"}));
}

TEST(SmartCard, WalletNumbers)
{
    // The number of a wallet is its place in kWalletNames counted from 0, so reordering that list
    // changes what is written to the file.
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(KryWalletnr(kWalletNames[n]), QString::number(n));
    // An unknown name gives "0", which is also the number of the first wallet; a caller cannot
    // tell the two apart from the result. The match is exact, so small letters or a blank at the
    // end make a name unknown.
    for (const char *other : {"", "fuel wallet", "Fuel Wallet ", "Wallet"})
        EXPECT_EQ(KryWalletnr(other), "0") << other;
}

TEST(CheckLists, CheckAListsTheLinesOfTheIncludedSheetsThenWhatStopsTheFile)
{
    PaySheetWalk walk = fixtureWalk();
    // Only the third sheet loses its account, so the two before it must come out unharmed and
    // exactly one problem must follow.
    walk.included[2].account = "";
    const QStringList lines = cashfocusCheckList({"Salary/Wage", "", kToday}, walk);
    // Three sheets, the heading and one problem make five lines.
    ASSERT_EQ(lines.size(), 5);
    // The line is 16 characters of account filled with zeros, 30 of name, 6 of branch, 20 of
    // reference, 6 of date and 11 of amount in cents, so 1234.56 ends it as 123456. The amount
    // thus starts at position 79, where the net pay test reads it.
    EXPECT_EQ(lines[0], "0000062001234567VAN WYK A                     250655Salary/Wage         250310     123456");
    EXPECT_EQ(lines[1].left(16), "0000001234567890");
    // The empty account still gives a line, with sixteen zeros in its place; the problem at the
    // end of the list is what tells it from a real number.
    EXPECT_EQ(lines[2].left(16), QString(16, '0'));
    EXPECT_EQ(lines[3], "These stop the file from being written:");
    EXPECT_EQ(lines[4], "Employee 125 (MOKOENA-VAN DER MERWE THANDIWE N), account number: is empty");
}

TEST(CheckLists, CheckCListsOnePaySheetsFieldsAndItsLine)
{
    BankPaySheet cash = fixtureWalk().included[1];  // whatever its pay method
    // The first five lines give the fields with their filling, and the last is the same five texts
    // joined without a gap. The amount is 100 and not 101, because Cashfocus does not round 1.005
    // to cents first.
    EXPECT_EQ(cashfocusFieldLines({"Salary/Wage", "", kToday}, cash),
              QStringList({"BankRekeningNr : 0000001234567890", "Van en voorletters : DU TOIT J                     ",
                           "Taknommer : 051001", "Datum : 250310", "Bedrag :         100",
                           "0000001234567890DU TOIT J                     051001Salary/Wage         250310        100"}));
}

}  // namespace
}  // namespace kv::bank::test
