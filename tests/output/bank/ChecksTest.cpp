// What the writers check before they write: every included pay sheet and
// every box, each failure listed by employee (or box) and field, and no
// file when one is listed.

#include "BankFixture.h"

#include "output/bank/Absa.h"
#include "output/bank/Capitec.h"
#include "output/bank/Fnb.h"
#include "output/bank/Nedbank.h"
#include "output/bank/StandardBank.h"
#include "output/bank/Wallets.h"
#include "output/bank/Windhoek.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>

#include <functional>

namespace kv::bank::test {
namespace {

// fnb() spells this same day as "250328", because its boxes take dates as typed text.
const QDate kAction(2025, 3, 28);

CatsBoxes cats()
{
    return {kAction, "March transfers", "Salary / Wage", "March salaries", "Cats.txt"};
}

// A new copy comes back at each call, so a box spoiled for one case does not reach the next. The
// values are positional and must follow the order of the struct's fields.
DomesticBoxes domestic()
{
    return {kAction, "March", "Salary", "March salaries", "Domestic.txt", "KVLD", "01", "07", "LIVE", "1", " ", "1"};
}

// The entry class is a parameter because the two FNB files want different widths: the PACS file
// takes two digits and refuses "1", the ACB file takes one and refuses "21".
FnbBoxes fnb(const QString &entryClass = "88")
{
    return {"4055", "0007", "250310", "250328", "250328", entryClass, "own", "recipient", "FNB.txt", "SAMEDAY   "};
}

// Each test makes its own, so a case may spoil the walk or the company freely. first() refers into
// `walk`, so a reference kept from it must not outlive a new walk being assigned.
struct Fixture {
    PaySheetWalk walk = fixtureWalk();
    BankCompany company = fixtureCompany();
    BankPaySheet &first() { return walk.included[0]; }
};

// `change` spoils the pay sheets or the company before `build` runs; a case that spoils a box
// instead leaves `change` empty and does its work inside `build`. `listed` is UTF-8 and has to
// match a whole line, punctuation included.
struct Case {
    const char *what;
    std::function<void(Fixture &)> change;
    std::function<BankFile(const QString &, Fixture &)> build;
    const char *listed;  // the problem's line, in full
};

// Has the signature of Case::build, so the table can name it directly. It reads the company from
// the fixture, which lets a case spoil the company account as well.
BankFile catsFile(const QString &folder, Fixture &f)
{
    return buildCatsFile(folder, cats(), f.company, f.walk);
}

// Applies `change` to good boxes just before building. Cases that spoil a pay sheet pass a lambda
// that does nothing, because an empty std::function would throw when called here.
BankFile domesticWith(const QString &folder, Fixture &f, const std::function<void(DomesticBoxes &)> &change)
{
    DomesticBoxes boxes = domestic();
    change(boxes);
    return buildDomesticFile(folder, boxes, f.company, f.walk);
}

BankFile pacsWith(const QString &folder, Fixture &f, const std::function<void(FnbBoxes &)> &change)
{
    FnbBoxes boxes = fnb();
    change(boxes);
    return buildFnbPacsFile(folder, boxes, f.company, f.walk);
}

// Many entries sit just past a limit. A net pay of 1e9 is 100000000000 cents, twelve digits for
// eleven places. A branch of "- -" counts as empty, since its dashes and blanks are not digits. In
// "WAŁĘSA L" the message names "Ł", the first of two letters the code page lacks. New entries need
// the exact message text, as the test compares full lines.
const Case kCases[] = {
    {"an account longer than its field", [](Fixture &f) { f.first().account = "12345678901234"; }, catsFile,
     "Employee 1 (VAN WYK A), account number: has 14 digits; the file holds 13"},
    {"a letter in an account", [](Fixture &f) { f.first().account = "6200123456A"; }, catsFile,
     "Employee 1 (VAN WYK A), account number: holds \"A\"; only digits, blanks and dashes may stand in it"},
    {"an empty branch", [](Fixture &f) { f.first().branch = ""; }, catsFile,
     "Employee 1 (VAN WYK A), branch code: is empty"},
    {"a branch of dashes only", [](Fixture &f) { f.first().branch = "- -"; }, catsFile,
     "Employee 1 (VAN WYK A), branch code: is empty"},
    {"a company account too long", [](Fixture &f) { f.company.account = "12345678901234"; }, catsFile,
     "Company, bank account: has 14 digits; the file holds 13"},
    {"a name the code page cannot carry", [](Fixture &f) { f.first().surnameInitials = "WAŁĘSA L"; }, catsFile,
     "Employee 1 (WAŁĘSA L), surname and initials: holds \"Ł\", which the file's character set cannot carry"},
    {"a line break in a fixed-width name", [](Fixture &f) { f.first().surnameInitials = "VAN\nWYK"; }, catsFile,
     "Employee 1 (VAN\nWYK), surname and initials: holds a line break, which would split the line"},
    {"a pay sheet without its employee", [](Fixture &f) { f.first().hasEmployee = false; }, catsFile,
     "Employee 1 (VAN WYK A): has no employee record"},
    {"a net pay too large for the Domestic field", [](Fixture &f) { f.first().net = 1e9; },
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &) {}); },
     "Employee 1 (VAN WYK A), net pay: 100000000000 does not fit its 11 places"},
    {"an account longer than 19 digits for Domestic", [](Fixture &f) { f.first().account = "12345678901234567890"; },
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &) {}); },
     "Employee 1 (VAN WYK A), account number: has 20 digits; the file holds 19"},
    {"a Domestic company code of two characters",
     {},
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &b) { b.companyCode = "AB"; }); },
     "Box \"Company Code\": must have exactly 4 characters, not 2"},
    {"a Domestic entry class of one digit",
     {},
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &b) { b.entryClass = "1"; }); },
     "Box \"Entry Class\": must be 2 digits, not \"1\""},
    {"a Domestic batch number with a letter",
     {},
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &b) { b.batchNumber = "1A"; }); },
     "Box \"Batch number\": must be 2 digits, not \"1A\""},
    {"no TEST or LIVE chosen",
     {},
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &b) { b.testLive = ""; }); },
     "Box \"TEST / LIVE\": choose \"TEST\" or \"LIVE\""},
    {"an RTGS indicator other than a space or Y",
     {},
     [](const QString &d, Fixture &f) { return domesticWith(d, f, [](DomesticBoxes &b) { b.rtgs = "N"; }); },
     "Box \"RTGS indicator\": must be a space or \"Y\", not \"N\""},
    {"an FNB date left as typed in the box",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.creationDate = "yymmdd"; }); },
     "Box \"Creation date (yymmdd) :\": must be a date of six digits, yymmdd, not \"yymmdd\""},
    {"an FNB date that is no day",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.firstActionDate = "250230"; }); },
     "Box \"First action date (yymmdd) :\": must be a date of six digits, yymmdd, not \"250230\""},
    {"an FNB generation of two digits",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.generation = "12"; }); },
     "Box \"Generation nr (0001 to 9999 or TEST) :\": must be 0001 to 9999 or TEST, not \"12\""},
    {"an FNB generation of zeros",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.generation = "0000"; }); },
     "Box \"Generation nr (0001 to 9999 or TEST) :\": must be 0001 to 9999 or TEST, not \"0000\""},
    {"an FNB user code of three characters",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.userCode = "405"; }); },
     "Box \"Clients User Code (4 characters): \": must have exactly 4 characters, not 3"},
    {"an FNB entry class of one digit for PACS",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.entryClass = "1"; }); },
     "Box \"AccountType / Entry class :\": must be 2 digits, not \"1\""},
    {"no FNB type of service",
     {},
     [](const QString &d, Fixture &f) { return pacsWith(d, f, [](FnbBoxes &b) { b.typeOfService = ""; }); },
     "Box \"Type of service :\": choose a type of service"},
    {"an FNB account type of two digits for ACB",
     {},
     [](const QString &d, Fixture &f) { return buildFnbAcbFile(d, fnb("21"), f.company, f.walk); },
     "Box \"AccountType / Entry class :\": must be 1 digits, not \"21\""},
    {"an Enterprise sequence number past six digits", [](Fixture &f) { f.first().visit = 1000000; },
     [](const QString &d, Fixture &f) { return buildFnbEnterpriseFile(d, fnb(), f.company, f.walk); },
     "Employee 1 (VAN WYK A), sequence number: 1000000 does not fit its 6 places"},
    {"a Windhoek user code of five digits",
     {},
     [](const QString &d, Fixture &f) {
         // 12345 is a number but lies above 9999, so the range and not the digits refuses it.
         return buildWindhoekBureauFile(d, {"12345", kAction, kAction, "Ref", "Salary"}, f.company, f.walk);
     },
     "Box \"User Code\": must be a whole number from 0 to 9999, not \"12345\""},
    {"a Windhoek user code with a letter",
     {},
     [](const QString &d, Fixture &f) {
         // Text that is no number gets the same message as a number out of range.
         return buildWindhoekBureauFile(d, {"7a", kAction, kAction, "Ref", "Salary"}, f.company, f.walk);
     },
     "Box \"User Code\": must be a whole number from 0 to 9999, not \"7a\""},
    {"dashes in an account of the Windhoek message",
     {},
     [](const QString &d, Fixture &f) {
         // No change is needed here: the default walk already types employee 4's account with
         // dashes. Other files strip them, but this one refuses them because the account goes into
         // a sum.
         return buildWindhoekXml(d, {{}, kAction, "Salary", "TX", "BWLINANX", "", "", 0}, f.company, f.walk);
     },
     "Employee 4 (DU TOIT J), account number: holds \"1234-567-890\"; only digits may stand in it, as the control "
     "sum adds it as a number"},
    {"an employee of the Windhoek message without a bank",
     [](Fixture &f) {
         // The walk is replaced first, then the bank emptied; the other way round, the new walk
         // would bring the bank back. Plain accounts keep employee 4's dashes from adding a
         // problem of their own.
         f.walk = fixtureWalk(true);
         f.first().bank = "";
     },
     [](const QString &d, Fixture &f) {
         return buildWindhoekXml(d, {{}, kAction, "Salary", "TX", "BWLINANX", "", "", 0}, f.company, f.walk);
     },
     "Employee 1 (VAN WYK A), bank (BIC): is empty"},
    {"an employee of the Windhoek message with a bank's name for a BIC",
     [](Fixture &f) {
         f.walk = fixtureWalk(true);
         // The first eight characters are "Bank Win": "Bank" would do for the four letters, but "
         // W" is no country code because of its blank.
         f.first().bank = "Bank Windhoek";
     },
     [](const QString &d, Fixture &f) {
         return buildWindhoekXml(d, {{}, kAction, "Salary", "TX", "BWLINANX", "", "", 0}, f.company, f.walk);
     },
     "Employee 1 (VAN WYK A), bank (BIC): holds \"Bank Windhoek\", and its first 8 characters \"Bank Win\" are no "
     "BIC (4 letters of the bank, 2 of the country and 2 letters or digits, such as BWLINANX)"},
    {"a Capitec cycle number of zero",
     {},
     [](const QString &d, Fixture &f) {
         // Zero is a whole number, yet the cycle count starts at 1.
         return buildCapitecFile(d, {{}, kAction, "0", "Salary", "March", "Capitec.txt"}, f.company, f.walk);
     },
     "Box \"File cycle number :\": must be a whole number from 1 to 999999, not \"0\""},
    {"a Capitec cycle number of seven digits",
     {},
     [](const QString &d, Fixture &f) {
         // 1000000 is one above the highest cycle number, 999999.
         return buildCapitecFile(d, {{}, kAction, "1000000", "Salary", "March", "Capitec.txt"}, f.company, f.walk);
     },
     "Box \"File cycle number :\": must be a whole number from 1 to 999999, not \"1000000\""},
    {"a Capitec Business account of 17 characters", [](Fixture &f) { f.first().account = "1234-5678-9012-34"; },
     [](const QString &d, Fixture &f) {
         // This file limits characters, not digits: fourteen digits and three dashes make 17, one
         // more than the field holds. The Cats file would count the same account as 14 digits.
         return buildCapitecBusinessFile(d, {"SALARY", "MARCH", "C.csv"}, f.walk, CommaRule::List);
     },
     "Employee 1 (VAN WYK A), account number: has 17 characters; the file holds 16"},
    {"a Capitec Business branch of seven characters", [](Fixture &f) { f.first().branch = "2506551"; },
     [](const QString &d, Fixture &f) {
         return buildCapitecBusinessFile(d, {"SALARY", "MARCH", "C.csv"}, f.walk, CommaRule::List);
     },
     "Employee 1 (VAN WYK A), branch code: has 7 characters; the file holds 6"},
    {"PayAccSys employee 1234", [](Fixture &f) { f.first().number = 1234; },
     [](const QString &d, Fixture &f) {
         // Three places hold up to 999, so the fixture's employee 125 fits and 1234 does not. The
         // changed number also appears at the head of the message, which names the employee by it.
         return buildPayAccSysFile(d, {"Batch", "Salary", "March", "P.csv"}, f.walk, CommaRule::List);
     },
     "Employee 1234 (VAN WYK A), employee number: 1234 does not fit its 3 places"},
    {"a card holder without a date of birth", [](Fixture &f) { f.first().personal.birthDate = QDate(); },
     [](const QString &d, Fixture &f) {
         // A default QDate is null, which stands for a date of birth that was not filled in.
         return buildProcardHolderFile(d, {"", "Holders.csv"}, f.walk, CommaRule::List);
     },
     "Employee 1 (VAN WYK A), date of birth: is empty"},
    {"a wallet holder without a date of birth", [](Fixture &f) { f.first().personal.birthDate = QDate(); },
     [](const QString &d, Fixture &f) {
         return buildEWalletProFile(d, {"", "1", "Pro.csv", "Pay.csv", "", "", kAction}, f.walk, CommaRule::List);
     },
     "Employee 1 (VAN WYK A), date of birth: is empty"},
    {"a comma in a card holder's address", [](Fixture &f) { f.first().personal.postal1 = "12 Main Rd, Paarl"; },
     [](const QString &d, Fixture &f) {
         // The comma is listed even under CommaRule::Blank: an address line is not among the
         // fields where a comma may turn into a blank.
         return buildProcardHolderFile(d, {"", "Holders.csv"}, f.walk, CommaRule::Blank);
     },
     "Employee 1 (VAN WYK A), postal address line 1: holds a comma, which would split the line"},
    {"a smart card without a file name",
     {},
     [](const QString &d, Fixture &f) { return buildSmartCardFile(d, "", f.walk, CommaRule::List); },
     "Box \"Filename\": is empty"},
};

// GoogleTest finds this overload through the namespace of Case and prints the description; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

// BankFileTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ListedFailures : public BankFileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ListedFailures, AreListedByWhereAndFieldAndNothingIsWritten)
{
    Fixture f;
    // Calling an empty std::function throws, so cases without a change are skipped here.
    if (GetParam().change)
        GetParam().change(f);
    const BankFile file = GetParam().build(folder(), f);
    // Stops the test here when nothing was listed, so a file that passed its checks is not written
    // by the lines below.
    ASSERT_FALSE(file.writable()) << GetParam().what;
    // Looks for the one line rather than comparing the whole list, so a case may cause further
    // problems without failing.
    EXPECT_TRUE(file.problems.lines().contains(QString::fromUtf8(GetParam().listed)))
        << file.problems.lines().join('\n').toStdString();
    // None of these problems can be cured by turning a comma or line break into a blank, not even
    // the line break in the fixed-width name.
    EXPECT_FALSE(file.problems.onlyBlankable());
    // The writer refuses the file by itself, even when a caller goes ahead without asking
    // writable().
    EXPECT_THROW(writeBankFile(file), rtl::InOutError);
    EXPECT_FALSE(QFile::exists(file.path));
}

// Each entry runs as a test of its own, numbered by its place in the table, so an entry put in the
// middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Checks, ListedFailures, ::testing::ValuesIn(kCases));

TEST_F(BankFileTest, EveryFailureOfEveryPaySheetIsListed)
{
    PaySheetWalk walk = fixtureWalk();
    // "62A" and the empty branch give employee 1 two lines, which shows that checking goes on
    // after a first failure.
    walk.included[0].account = "62A";
    walk.included[0].branch = "";
    // included[2] is visit 5 but employee number 125, and the message uses the employee number.
    walk.included[2].account = "12345678901234";
    const BankFile file = buildCatsFile(folder(), cats(), {"", "", ""}, walk);
    // The whole list is compared, so its order counts too: pay sheets in walk order, account
    // before branch, and the company last. Employee 4 is absent because dashes are allowed in this
    // file.
    EXPECT_EQ(file.problems.lines(),
              QStringList({"Employee 1 (VAN WYK A), account number: holds \"A\"; only digits, blanks and dashes may "
                           "stand in it",
                           "Employee 1 (VAN WYK A), branch code: is empty",
                           "Employee 125 (MOKOENA-VAN DER MERWE THANDIWE N), account number: has 14 digits; the file "
                           "holds 13",
                           "Company, bank account: is empty", "Company, branch code: is empty"}));
}

TEST_F(BankFileTest, RequiredBoxesAreListedToo)
{
    // The second, fourth and fifth boxes are empty while the date and "Salary" are filled. The pay
    // sheets and company are good, so the list holds box lines alone.
    const BankFile file = buildCatsFile(folder(), {kAction, "", "Salary", "", ""}, fixtureCompany(), fixtureWalk());
    EXPECT_EQ(file.problems.lines(), QStringList({"Box \"Batch description\": is empty",
                                                  "Box \"Company Statement Reference\": is empty",
                                                  "Box \"File name\": is empty"}));
}

// A comma or line break in a name or reference of a comma-separated file
// may become a blank; the clerk chooses.
TEST_F(BankFileTest, ACommaInANameIsListedOrBecomesABlank)
{
    PaySheetWalk walk = fixtureWalk();
    // The three places to spoil are a comma in a name, a line break in another name, and a comma
    // in the statement description below.
    walk.included[0].surnameInitials = "VAN WYK, A";
    walk.included[1].surnameInitials = "DU\r\nTOIT J";
    const NedbankBoxes boxes{"", "Salary, March", "Nedbank.csv"};

    // The same input is built twice, and the comma rule alone decides between a list of problems
    // and a file that can be written.
    const BankFile listed = buildNedbankFile(folder(), boxes, fixtureCompany(), walk, CommaRule::List);
    // True here because each listed problem is a comma or line break that may become a blank; this
    // is what tells a caller that the choice can be offered.
    EXPECT_TRUE(listed.problems.onlyBlankable());
    EXPECT_EQ(listed.problems.lines(),
              QStringList({"Box \"Employee bank statement description\": holds a comma, which would split the line",
                           "Employee 1 (VAN WYK, A), surname and initials: holds a comma, which would split the line",
                           "Employee 4 (DU\r\nTOIT J), surname and initials: holds a line break, which would split "
                           "the line"}));

    const BankFile blanked = buildNedbankFile(folder(), boxes, fixtureCompany(), walk, CommaRule::Blank);
    ASSERT_TRUE(blanked.writable());
    writeBankFile(blanked);
    const QStringList lines = records(fileBytes(blanked.path));
    ASSERT_EQ(lines.size(), 3);
    // Eight commas part nine fields. A comma left in a name or description would make nine, and
    // shift the fields behind it.
    for (const QString &line : lines)
        EXPECT_EQ(line.count(','), 8) << line.toStdString();
    // Each replaced character leaves one blank, so "VAN WYK, A" ends up with two blanks and CR LF
    // also gives two. trimmed() takes off the padding at the ends and leaves the inner blanks.
    EXPECT_EQ(lines[0].split(',')[6].trimmed(), "VAN WYK  A");
    EXPECT_EQ(lines[1].split(',')[6].trimmed(), "DU  TOIT J");
    EXPECT_EQ(lines[0].split(',')[7].trimmed(), "Salary  March");
}

TEST_F(BankFileTest, AnAccountWithACommaIsNeverBlanked)
{
    PaySheetWalk walk = fixtureWalk();
    // Blanks may stand in an account, so "6200,123" turned into "6200 123" would pass the check
    // for digits as a different number. The comma is therefore listed, even under the Blank rule.
    walk.included[0].account = "6200,123";
    const BankFile file =
        buildCapitecBusinessFile(folder(), {"SALARY", "MARCH", "C.csv"}, walk, CommaRule::Blank);
    EXPECT_EQ(file.problems.lines(),
              QStringList({"Employee 1 (VAN WYK A), account number: holds \",\"; only digits, blanks and dashes may "
                           "stand in it"}));
}

}  // namespace
}  // namespace kv::bank::test
