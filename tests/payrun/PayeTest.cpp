// PAYE through the tax-table library: the question file, the taxable
// remuneration with the medical rule, the real library for hand-worked
// South African figures, and a library that fails.

#include "StepsFixture.h"

#include "data/Money.h"
#include "data/TableRules.h"
#include "payrun/Paye.h"
#include "payrun/TaxTableExchange.h"
#include "platform/rtl/Errors.h"

#include <QFile>

#include <cstdlib>

namespace kv::payrun::test {
namespace {

// Ages on 28 February 2026, the last day of the fixture's tax year 2026.
const QString kBorn40 = QStringLiteral("1986-02-28");    // 40
const QString kBorn1960 = QStringLiteral("1960-06-01");  // 65 and 272 days

class PayeTest : public StepsTest {
protected:
    PayeTest()
    {
        // Account 14 a pension fund, account 15 the medical scheme (not
        // taxable by its percentage: the "4005" rule decides).
        setAccount(14, {{"Bel", 100.0}});
        setAccount(15, {{"Bel", 0.0}});
    }

    // A registered employee whose PAYE slot is worked out by formula.
    void addTaxpayer(int number, const QString &born, const QVariantMap &sheetValues)
    {
        QVariantMap values{{"LBS", "Geregistreer"}, {"A_Vas1", 2}, {"Hoev1", 1.0}};
        values.insert(sheetValues);
        addEmployee(number, QStringLiteral("Employee %1").arg(number), values, {{"Geboortedatum", born}});
    }

    ProcessSettings withLibrary(const QString &path)
    {
        ProcessChoices c;
        c.taxLibrary = path;
        return defaults(c);
    }

    void calc(const QString &library = QStringLiteral(TAXTABLES_LIBRARY))
    {
        CalcPaye(fd(), withLibrary(library), [this] { ++ticks; });
    }

    int ticks = 0;
};

// ---- the question file

struct QuestionCase {
    const char *name;
    const char *period;
    char separator;
    double earnings;
    double pension;
    const char *born;
    QByteArray bytes;
    bool refused = false;  // the library answers "ERROR: ..." to it
};

void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuestionFileTest : public PayeTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionFileTest, HoldsFourLinesInTheRegionalForm)
{
    const QuestionCase &c = GetParam();
    rtl::RegionalSettings regional;
    regional.decimalSeparator = QLatin1Char(c.separator);
    regional.thousandSeparator = QLatin1Char(c.separator == ',' ? '.' : ',');
    rtl::RegionalOverride local(regional);
    setCompany({{"BetaalPeriode", c.period}});
    addTaxpayer(1, QLatin1String(c.born), {{"Tarief1", c.earnings}, {"Bedrag4", c.pension}});
    if (c.refused)
        EXPECT_THROW(calc(), KovaldiError);
    else
        calc();
    EXPECT_EQ(fileBytes(QStringLiteral("Vraag.txt")), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileTest,
    ::testing::Values(
        QuestionCase{"MonthlyEarningsLessPension", "Maandeliks", '.', 800, 50, "1986-02-28", "750\r\n40\r\n12\r\n2026\r\n"},
        QuestionCase{"ThreeWeekly", "Drie Weekliks", '.', 925.5, 0, "1986-02-28", "925.5\r\n40\r\n17.33\r\n2026\r\n"},
        QuestionCase{"Daily", "Daagliks", '.', 42, 0, "1986-02-28", "42\r\n40\r\n365\r\n2026\r\n"},
        QuestionCase{"CommaSeparator", "Drie Weekliks", ',', 925.5, 0, "1986-02-28", "925,5\r\n40\r\n17,33\r\n2026\r\n"},
        // 41 and the 89 days from 1 December 2025 of the year to 1 December 2026.
        QuestionCase{"AgeWithItsFraction", "Weekliks", '.', 800, 0, "1984-12-01",
                     "800\r\n41.2438356164384\r\n52\r\n2026\r\n"},
        QuestionCase{"DeductionsAboveEarnings", "Maandeliks", '.', 100, 250.5, "1986-02-28",
                     "-150.5\r\n40\r\n12\r\n2026\r\n"},
        QuestionCase{"UnknownFrequency", "Elke dag", '.', 800, 0, "1986-02-28", "800\r\n40\r\n0\r\n2026\r\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- taxable remuneration and the medical rule

struct MedicalCase {
    double age;
    double taxable;
    double credit;
};

void PrintTo(const MedicalCase &c, std::ostream *os)
{
    *os << "age " << c.age;
}

class MedicalRuleTest : public PayeTest, public ::testing::WithParamInterface<MedicalCase> {};

TEST_P(MedicalRuleTest, From65TheContributionLowersTheTaxableAmountElseTheCreditCounts)
{
    setAccount(15, {{"Kode", "4005"}});
    addTaxpayer(1, kBorn40, {{"Tarief1", 800.0}, {"Bedrag4", 50.0}, {"Bedrag5", 120.0}, {"Kode15", "4005"},
                             {"Medcapped", 364.0}});
    const TaxableIncome income = taxableIncome(fd(), GetParam().age);
    EXPECT_DOUBLE_EQ(income.taxable, GetParam().taxable);
    EXPECT_DOUBLE_EQ(income.medicalCredit, GetParam().credit);
}

INSTANTIATE_TEST_SUITE_P(Ages, MedicalRuleTest,
                         ::testing::Values(MedicalCase{64, 750, 364}, MedicalCase{64.999, 750, 364},
                                           MedicalCase{65, 630, 0}, MedicalCase{75.5, 630, 0}),
                         [](const auto &info) {
                             return "Age" + QString::number(info.param.age).replace('.', '_').toStdString();
                         });

TEST_F(PayeTest, ADeductionWithAnotherCodeCountsByItsPercentageAndAccountsAbove20CountNot)
{
    setAccount(16, {{"Bel", 50.0}});
    store::Table &chart = *fd().Table1;
    chart.Append();
    chart.FieldByName(QStringLiteral("No")).SetAsInteger(21);
    chart.FieldByName(QStringLiteral("Bel")).SetAsFloat(100);
    chart.Post();
    addTaxpayer(1, kBorn40, {{"Tarief1", 800.0}, {"Bedrag6", 100.0}});
    EXPECT_DOUBLE_EQ(taxableIncome(fd(), 40).taxable, 750);
}

// ---- the real library, worked out by hand

TEST_F(PayeTest, SouthAfricanMonthlyTaxLessTheMedicalCredit)
{
    // 20 500 less a pension of 500 is 20 000 a month, 240 000 a year in
    // 2026: 42 678 + 26% of (240 000 - 237 100) = 43 432, less the primary
    // rebate 17 235 = 26 197; a twelfth is 2 183.0833, so 2 183.08, less
    // the medical credit of 728.
    addTaxpayer(7, kBorn40, {{"Tarief1", 20500.0}, {"Bedrag4", 500.0}, {"Bedrag5", 1500.0}, {"Kode15", "4005"},
                             {"Medcapped", 728.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), 1455.08);
    EXPECT_DOUBLE_EQ(sheetValue("BelasbareBedr"), 20000);
    EXPECT_EQ(fileBytes(QStringLiteral("Antwoord.txt")), "2183.08\r\n");
    EXPECT_EQ(ticks, 1);
}

TEST_F(PayeTest, SouthAfricanTaxFrom65WithTheMedicalContributionDeducted)
{
    // 20 500 - 500 - 1 500 = 18 500 a month, 222 000 a year: 18% is 39 960,
    // less the primary and secondary rebates (17 235 + 9 444) = 13 281; a
    // twelfth is 1 106.75. No credit from 65.
    addTaxpayer(7, kBorn1960, {{"Tarief1", 20500.0}, {"Bedrag4", 500.0}, {"Bedrag5", 1500.0}, {"Kode15", "4005"},
                               {"Medcapped", 728.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), 1106.75);
    EXPECT_DOUBLE_EQ(sheetValue("BelasbareBedr"), 18500);
}

// ---- the age on the last day of the tax year being processed

// 20 000 a month with a medical-scheme contribution of 1 000 (code "4005")
// and a credit of 728. Under 65 the credit counts: 240 000 a year; from 65
// the contribution is deducted instead: 228 000 a year.
//   2027: 18% x 240 000 - 17 820 = 25 380, / 12 = 2 115.00, less 728 = 1 387.00;
//         18% x 228 000 = 41 040, less 27 585 = 13 455, / 12 = 1 121.25,
//         less 30 834 = 10 206, / 12 = 850.50.
//   2026: 42 678 + 26% x 2 900 - 17 235 = 26 197, / 12 = 2 183.08, less 728 =
//         1 455.08; 41 040 less 26 679 = 14 361, / 12 = 1 196.75, less 29 824
//         = 11 216, / 12 = 934.67.
struct TaxAgeCase {
    const char *born;
    int taxYear;
    double paye;
    double taxable;
};

void PrintTo(const TaxAgeCase &c, std::ostream *os)
{
    *os << "born " << c.born << ", tax year " << c.taxYear;
}

class TaxAgeTest : public PayeTest, public ::testing::WithParamInterface<TaxAgeCase> {};

TEST_P(TaxAgeTest, IsTakenOnTheLastDayOfTheTaxYearWhateverTheDay)
{
    const TaxAgeCase &c = GetParam();
    setCompany({{"Belastingjaar", c.taxYear}});
    setAccount(15, {{"Kode", "4005"}});
    addTaxpayer(1, QLatin1String(c.born), {{"Tarief1", 20000.0}, {"Bedrag5", 1000.0}, {"Kode15", "4005"},
                                           {"Medcapped", 728.0}});
    // In December 2026 (tax year 2027), catching up on an earlier year, and
    // years later: the same age.
    for (const QDate today : {QDate(2026, 12, 10), QDate(2026, 3, 1), QDate(2031, 1, 15)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        data::setRulesToday(today);
        staff().Refresh();  // the employee's calculated fields as on that day
        calc();
        EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), c.paye);
        EXPECT_DOUBLE_EQ(sheetValue("BelasbareBedr"), c.taxable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EdgesOf65And75, TaxAgeTest,
    ::testing::Values(
        // The tax year in force: ends 28 February 2027.
        TaxAgeCase{"1962-03-01", 2027, 1387.00, 20000},  // 65 a day after the year
        TaxAgeCase{"1962-02-28", 2027, 1121.25, 19000},  // 65 on its last day
        TaxAgeCase{"1952-03-01", 2027, 1121.25, 19000},
        TaxAgeCase{"1952-02-28", 2027, 850.50, 19000},   // 75 on its last day
        // An earlier year, ended 28 February 2026.
        TaxAgeCase{"1961-03-01", 2026, 1455.08, 20000},
        TaxAgeCase{"1961-02-28", 2026, 1196.75, 19000},
        TaxAgeCase{"1951-03-01", 2026, 1196.75, 19000},
        TaxAgeCase{"1951-02-28", 2026, 934.67, 19000},
        // 29 February: the year 2024 ends on it; otherwise the birthday is
        // reached on 28 February.
        TaxAgeCase{"1959-03-01", 2024, 1455.08, 20000},
        TaxAgeCase{"1960-02-29", 2025, 1196.75, 19000},
        TaxAgeCase{"1960-02-29", 2024, 1455.08, 20000}),
    [](const auto &info) {
        return "Born" + QString::fromLatin1(info.param.born).remove(QLatin1Char('-')).toStdString() + "In" +
               std::to_string(info.param.taxYear);
    });

// ---- registration and reset rule

struct RegistrationCase {
    const char *lbs;
    int resetRule;
    double paye;
    double taxable;
};

void PrintTo(const RegistrationCase &c, std::ostream *os)
{
    *os << c.lbs << ", reset rule " << c.resetRule;
}

class RegistrationTest : public PayeTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationTest, DecidesWhatIsWritten)
{
    const RegistrationCase &c = GetParam();
    addEmployee(3, QStringLiteral("Nel"), {{"LBS", c.lbs}, {"A_Vas1", c.resetRule}, {"Hoev1", 1.0},
                                           {"Tarief1", 800.125}, {"Bedrag1", 55.0}});
    // The tax is not asked for when it is not written.
    calc(QStringLiteral("/no/such/libTaxtables.so"));
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), c.paye);
    EXPECT_DOUBLE_EQ(sheetValue("BelasbareBedr"), c.taxable);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RegistrationTest,
    ::testing::Values(RegistrationCase{"Ongeregistreer", 2, 0, 800.12},
                      RegistrationCase{"Ongeregistreer", 0, 55, 800.12}, RegistrationCase{"Geregistreer", 0, 55, 0}),
    [](const auto &info) { return info.param.lbs + std::string("ResetRule") + std::to_string(info.param.resetRule); });

// ---- answers

TEST(TaxAnswerTest, ReadsEitherSeparatorAndNothingButANumber)
{
    const struct {
        const char *line;
        std::optional<double> value;
    } cases[] = {{"23.456", 23.456}, {"23,456", 23.456}, {" 150 ", 150},        {"-12.5", -12.5},
                 {"1E3", 1000},      {"ERROR: 2019", {}}, {"", {}},            {"12.3.4", {}},
                 {"1,234.5", {}},    {"nan", {}},         {"R 12", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseTaxAnswer(QLatin1String(c.line)), c.value);
    }
}

TEST_F(PayeTest, TheAnswerIsRoundedToCents)
{
    addTaxpayer(1, kBorn40, {{"Tarief1", 800.0}});
    for (const auto &[answer, paye] : {std::pair{"23.456\r\n", 23.46}, std::pair{"23,454\r\nmore\r\n", 23.45}}) {
        SCOPED_TRACE(answer);
        writeFile(QStringLiteral("StubAnswer.txt"), answer);
        calc(QStringLiteral(STUB_TAXTABLES_LIBRARY));
        EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), paye);
    }
}

TEST(TaxTablesTest, EntryPointsAndPeriodsPerYearByTheirTexts)
{
    EXPECT_EQ(taxEntryPoint(QStringLiteral("R.S.A.")), QStringLiteral("BelastRSA"));
    EXPECT_EQ(taxEntryPoint(QStringLiteral("Swaziland")), QStringLiteral("BelastSWAZ"));
    EXPECT_EQ(taxEntryPoint(QStringLiteral("Namibia")), QStringLiteral("BelastNAM"));
    EXPECT_EQ(taxEntryPoint(QString()), QStringLiteral("BelastNAM"));
    const std::pair<const char *, double> periods[] = {
        {"Jaarliks", 1},    {"Maandeliks", 12}, {"Vier Weekliks", 13}, {"Drie Weekliks", 17.33},
        {"Twee Weekliks", 26}, {"Weekliks", 52}, {"Daagliks", 365},    {"maandeliks", 0}};
    for (const auto &[text, perYear] : periods)
        EXPECT_EQ(periodsPerYear(QLatin1String(text)), perYear) << text;
}

// ---- one library for many questions

// The library held loaded over a walk answers each question for itself:
// longer and shorter questions and answers in turn leave nothing of the one
// before in the files.
TEST_F(PayeTest, AHeldLibraryAnswersEveryQuestionOfAWalkForItself)
{
    struct Asked {
        TaxQuestion question;
        double tax;
        QByteArray questionBytes;
        QByteArray answerBytes;
    };
    const Asked asked[] = {
        {{20000, 40, 12, 2026}, 2183.08, "20000\r\n40\r\n12\r\n2026\r\n", "2183.08\r\n"},
        {{0, 40.5, 12, 2026}, 0, "0\r\n40.5\r\n12\r\n2026\r\n", "0\r\n"},
        {{10000, 40.25, 12, 2026}, 363.75, "10000\r\n40.25\r\n12\r\n2026\r\n", "363.75\r\n"},
        {{20000, 40, 12, 2026}, 2183.08, "20000\r\n40\r\n12\r\n2026\r\n", "2183.08\r\n"},
        {{0, 7, 1, 2026}, 0, "0\r\n7\r\n1\r\n2026\r\n", "0\r\n"},
    };
    TaxTablesLibrary library(QStringLiteral(TAXTABLES_LIBRARY));
    for (const Asked &a : asked) {
        SCOPED_TRACE(a.questionBytes.toStdString());
        EXPECT_DOUBLE_EQ(data::RoundToCents(library.ask(QStringLiteral("BelastRSA"), a.question)), a.tax);
        EXPECT_EQ(fileBytes(QLatin1String(kQuestionFile)), a.questionBytes);
        EXPECT_EQ(fileBytes(QLatin1String(kAnswerFile)), a.answerBytes);
    }
}

// An answer of an earlier question is never taken for the next one, also
// when the library stays loaded: a library that writes nothing has answered
// nothing.
TEST_F(PayeTest, AHeldLibraryThatWritesNothingHasNotAnswered)
{
    EnglishWindow english;
    TaxTablesLibrary library(QStringLiteral(STUB_TAXTABLES_LIBRARY));
    writeFile(QStringLiteral("StubAnswer.txt"), "12.50\r\n");
    EXPECT_DOUBLE_EQ(library.ask(QStringLiteral("BelastRSA"), {1000, 40, 12, 2026}), 12.5);
    QFile::remove(QStringLiteral("StubAnswer.txt"));
    try {
        library.ask(QStringLiteral("BelastRSA"), {1000, 40, 12, 2026});
        FAIL() << "the earlier answer was taken";
    } catch (const TaxExchangeError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("wrote no answer"))) << e.message().toStdString();
    }
    writeFile(QStringLiteral("StubAnswer.txt"), "7\r\n");
    EXPECT_DOUBLE_EQ(library.ask(QStringLiteral("BelastRSA"), {1000, 40, 12, 2026}), 7);
}

// A library that puts a new answer file in the old one's place is read from
// the new file.
TEST_F(PayeTest, AnAnswerInANewFileIsReadFromIt)
{
    TaxTablesLibrary library(QStringLiteral(STUB_TAXTABLES_LIBRARY));
    writeFile(QStringLiteral("StubRenames.txt"), "");
    for (const char *answer : {"12.50\r\n", "7\r\n", "1234.56\r\n"}) {
        writeFile(QStringLiteral("StubAnswer.txt"), answer);
        EXPECT_DOUBLE_EQ(library.ask(QStringLiteral("BelastRSA"), {1000, 40, 12, 2026}), std::strtod(answer, nullptr))
            << answer;
    }
}

// ---- a library that fails

struct FailureCase {
    const char *name;
    const char *library;
    const char *stubAnswer;  // nullptr: the stand-in writes nothing
    int taxYear;
    const char *reason;      // part of the message
    const char *tables = "R.S.A.";
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

#define KV_EIGHTY_X "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
#define KV_TWO_HUNDRED_X KV_EIGHTY_X KV_EIGHTY_X "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
const char *const kEndlessLine = KV_TWO_HUNDRED_X KV_EIGHTY_X "\r\n";
const char *const kEndlessLineQuoted = "answered \"" KV_TWO_HUNDRED_X "...\" instead";
#undef KV_TWO_HUNDRED_X
#undef KV_EIGHTY_X

class FailingLibraryTest : public PayeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingLibraryTest, StopsWithTheEmployeeNamedAndLeavesThePaySheet)
{
    const FailureCase &c = GetParam();
    EnglishWindow english;
    setCompany({{"Belastingjaar", c.taxYear}, {"BelastingTabelle", c.tables}});
    addTaxpayer(12, kBorn40, {{"Tarief1", 20000.0}, {"Bedrag1", 123.45}, {"BelasbareBedr", 9.0}});
    setSheet({{"Naam", "Van der Merwe J-P"}});
    // An answer from an earlier question lies in the folder.
    writeFile(QStringLiteral("Antwoord.txt"), "999\r\n");
    if (c.stubAnswer)
        writeFile(QStringLiteral("StubAnswer.txt"), c.stubAnswer);
    try {
        calc(QLatin1String(c.library));
        FAIL() << "no error";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("12 - Van der Merwe J-P"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag1"), 123.45);
    EXPECT_DOUBLE_EQ(sheetValue("BelasbareBedr"), 9);
    EXPECT_EQ(sheet().State(), store::DataSetState::Browse);
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(fileBytes(QStringLiteral("Antwoord.txt")), "999\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingLibraryTest,
    ::testing::Values(FailureCase{"NoLibrary", "/no/such/libTaxtables.so", nullptr, 2026, "could not be loaded"},
                      FailureCase{"YearNotHeld", TAXTABLES_LIBRARY, nullptr, 2019,
                                  "the tax-table library gave no tax: the tax table for South Africa 2019 (year of "
                                  "assessment March 2018 to February 2019) is not held"},
                      FailureCase{"NamibianYearNotPublished", TAXTABLES_LIBRARY, nullptr, 2028,
                                  "the tax table for Namibia 2028 (year of assessment March 2027 to February 2028) "
                                  "is not held yet",
                                  "Namibia"},
                      FailureCase{"WritesNothing", STUB_TAXTABLES_LIBRARY, nullptr, 2026, "wrote no answer"},
                      FailureCase{"EmptyAnswer", STUB_TAXTABLES_LIBRARY, "\r\n", 2026, "instead of an amount"},
                      FailureCase{"ErrorAnswer", STUB_TAXTABLES_LIBRARY, "ERROR: no table\r\n", 2026,
                                  "gave no tax: no table."},
                      FailureCase{"BareErrorAnswer", STUB_TAXTABLES_LIBRARY, "ERROR: \r\n", 2026,
                                  "answered \"ERROR: \" instead of an amount"},
                      FailureCase{"NegativeAnswer", STUB_TAXTABLES_LIBRARY, "-12,50\r\n", 2026,
                                  "answered a negative tax (-12,50)"},
                      // Only the first line is quoted, whatever ends it, and only a line's length of it.
                      FailureCase{"LinesEndedByCarriageReturns", STUB_TAXTABLES_LIBRARY,
                                  "no amount\rTraceback: secret\r", 2026, "answered \"no amount\" instead"},
                      FailureCase{"EndlessLine", STUB_TAXTABLES_LIBRARY, kEndlessLine, 2026, kEndlessLineQuoted}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::payrun::test
