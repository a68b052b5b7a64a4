// The tax-table library through its entry points: the question file in, the
// answer file out, in a temporary current folder.

#include "ExchangeFolder.h"

#include "taxtables/Taxtables.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <vector>

namespace kv::taxtables::test {
namespace {

struct Country {
    const char *name;
    Entry entry;
};

const Country kSouthAfrica{"South Africa", &BelastRSA};
const Country kNamibia{"Namibia", &BelastNAM};
const Country kEswatini{"Eswatini", &BelastSWAZ};

// A case on an annual basis: one period per year, so the answer is the
// year's tax.
struct AnnualCase {
    Country country;
    int year;
    const char *income;
    const char *age;
    const char *tax;
};

class TaxtablesTest : public ExchangeFolder {
protected:
    static ino_t inodeOf(const char *name)
    {
        struct stat st {};
        return ::lstat(name, &st) == 0 ? st.st_ino : 0;
    }

    static void expectAnnualCases(const std::vector<AnnualCase> &cases)
    {
        for (const AnnualCase &c : cases) {
            SCOPED_TRACE(std::string(c.country.name) + " " + std::to_string(c.year) + " income " + c.income +
                         " age " + c.age);
            EXPECT_EQ(ask(c.country.entry, question(c.income, c.age, "1", std::to_string(c.year))),
                      std::string(c.tax) + "\r\n");
        }
    }
};

// Worked by hand from the published bands: band's fixed amount + rate x the
// part above the band's floor - the rebates due at the age.
TEST_F(TaxtablesTest, AnnualTaxFollowsEachYearsPublishedBands)
{
    expectAnnualCases({
        // South Africa.
        {kSouthAfrica, 2020, "500000", "40", "113655"},   // 100 263 + 36% x 76 700 - 14 220
        {kSouthAfrica, 2020, "2000000", "40", "742821"},  // 532 041 + 45% x 500 000 - 14 220
        {kSouthAfrica, 2021, "300000", "40", "46570"},    // 37 062 + 26% x 94 100 - 14 958
        {kSouthAfrica, 2021, "1600000", "40", "554721"},  // 559 464 + 45% x 22 700 - 14 958
        {kSouthAfrica, 2022, "250000", "40", "31990"},    // 38 916 + 26% x 33 800 - 15 714
        {kSouthAfrica, 2022, "800000", "40", "220673"},   // 229 089 + 41% x 17 800 - 15 714
        {kSouthAfrica, 2023, "450000", "40", "87340"},    // 73 726 + 31% x 96 900 - 16 425
        {kSouthAfrica, 2023, "700000", "40", "177163"},   // 170 734 + 39% x 58 600 - 16 425
        {kSouthAfrica, 2024, "600000", "40", "135632"},   // 121 475 + 36% x 87 200 - 17 235
        {kSouthAfrica, 2024, "1000000", "40", "292284"},  // 251 258 + 41% x 142 100 - 17 235
        {kSouthAfrica, 2025, "800000", "40", "211442"},   // 179 147 + 39% x 127 000 - 17 235
        {kSouthAfrica, 2025, "2000000", "40", "709604"},  // 644 489 + 45% x 183 000 - 17 235
        {kSouthAfrica, 2026, "200000", "40", "18765"},    // 18% x 200 000 - 17 235
        {kSouthAfrica, 2026, "400000", "40", "69272"},    // 77 362 + 31% x 29 500 - 17 235
        {kSouthAfrica, 2027, "400000", "40", "67417"},    // 79 998 + 31% x 16 900 - 17 820
        // The published fixed amounts are used as published: by the rates the
        // 36% band of 2020 would start at 100 262.50, not 100 263.
        {kSouthAfrica, 2020, "423300", "40", "86042.5"},   // 63 853 + 31% x 117 450 - 14 220
        {kSouthAfrica, 2020, "423301", "40", "86043.36"},  // 100 263 + 36% x 1 - 14 220
        // Namibia: no rebates; N$50 000 tax-free to 2024, N$100 000 from 2025.
        {kNamibia, 2020, "2000000", "40", "614000"},  // 429 000 + 37% x 500 000
        {kNamibia, 2021, "600000", "40", "145000"},   // 115 000 + 30% x 100 000
        {kNamibia, 2022, "400000", "40", "87000"},    // 59 000 + 28% x 100 000
        {kNamibia, 2023, "1000000", "40", "269000"},  // 205 000 + 32% x 200 000
        {kNamibia, 2024, "75000", "40", "4500"},      // 18% x 25 000
        {kNamibia, 2025, "200000", "40", "21500"},    // 9 000 + 25% x 50 000
        {kNamibia, 2025, "400000", "40", "73000"},    // 59 000 + 28% x 50 000
        {kNamibia, 2025, "700000", "40", "160000"},   // 115 000 + 30% x 150 000
        {kNamibia, 2026, "1000000", "80", "253000"},  // 205 000 + 32% x 150 000, at any age
        {kNamibia, 2026, "2000000", "40", "595500"},  // 429 000 + 37% x 450 000
        // 2027: the table of the 2024 amendment stays in force.
        {kNamibia, 2027, "360000", "40", "61800"},    // 59 000 + 28% x 10 000
        {kNamibia, 2027, "150001", "40", "9000.25"},  // 9 000 + 25% x 1
        // Eswatini: rebate E8 200.
        {kEswatini, 2020, "120000", "40", "16800"},  // 20 000 + 25% x 20 000 - 8 200
        {kEswatini, 2023, "80000", "40", "7800"},    // 20% x 80 000 - 8 200
        {kEswatini, 2026, "250000", "40", "55800"},  // 47 500 + 33% x 50 000 - 8 200
        {kEswatini, 2027, "175000", "40", "31800"},  // 32 500 + 30% x 25 000 - 8 200
    });
}

// 2027 at each band's edge: the top of a band and one rand more, age 40
// (primary rebate 17 820). The tax at a lower bound by the band below
// equals the band's fixed amount, so the two sides meet: 18% x 245 100 =
// 44 118; 44 118 + 26% x 138 000 = 79 998; 79 998 + 31% x 147 100 =
// 125 599; 125 599 + 36% x 165 600 = 185 215; 185 215 + 39% x 191 200 =
// 259 783; 259 783 + 41% x 991 600 = 666 339.
TEST_F(TaxtablesTest, SouthAfrica2027BandsMeetAtTheirEdges)
{
    expectAnnualCases({
        {kSouthAfrica, 2027, "245100", "40", "26298"},      // 44 118 - 17 820
        {kSouthAfrica, 2027, "245101", "40", "26298.26"},   // + 26% of R1
        {kSouthAfrica, 2027, "383100", "40", "62178"},      // 79 998 - 17 820
        {kSouthAfrica, 2027, "383101", "40", "62178.31"},
        {kSouthAfrica, 2027, "530200", "40", "107779"},     // 125 599 - 17 820
        {kSouthAfrica, 2027, "530201", "40", "107779.36"},
        {kSouthAfrica, 2027, "695800", "40", "167395"},     // 185 215 - 17 820
        {kSouthAfrica, 2027, "695801", "40", "167395.39"},
        {kSouthAfrica, 2027, "887000", "40", "241963"},     // 259 783 - 17 820
        {kSouthAfrica, 2027, "887001", "40", "241963.41"},
        {kSouthAfrica, 2027, "1878600", "40", "648519"},    // 666 339 - 17 820
        {kSouthAfrica, 2027, "1878601", "40", "648519.45"},
        {kSouthAfrica, 2027, "2000000", "40", "703149"},    // 666 339 + 45% x 121 400 - 17 820
    });
}

// South Africa: secondary rebate from 65, tertiary from 75 (2026: combined
// rebates 17 235, 26 679 and 29 824 on a tax before rebates of 86 507).
// Eswatini: a further E2 700 from 60 (25 000 before rebates).
TEST_F(TaxtablesTest, RebatesStartAtTheirAges)
{
    expectAnnualCases({
        {kSouthAfrica, 2026, "400000", "64", "69272"},
        {kSouthAfrica, 2026, "400000", "64.99", "69272"},
        {kSouthAfrica, 2026, "400000", "65", "59828"},
        {kSouthAfrica, 2026, "400000", "74.99", "59828"},
        {kSouthAfrica, 2026, "400000", "75", "56683"},
        {kSouthAfrica, 2026, "400000", "90.5", "56683"},
        {kSouthAfrica, 2025, "2000000", "75", "697015"},  // 726 839 - 29 824
        {kSouthAfrica, 2020, "500000", "65", "105861"},   // 127 875 - 14 220 - 7 794
        {kSouthAfrica, 2020, "500000", "75", "103260"},   // ... - 2 601
        // 2027, 85 237 before rebates: less 17 820, 27 585 or 30 834.
        {kSouthAfrica, 2027, "400000", "64.99", "67417"},
        {kSouthAfrica, 2027, "400000", "65", "57652"},
        {kSouthAfrica, 2027, "400000", "74.99", "57652"},
        {kSouthAfrica, 2027, "400000", "75", "54403"},
        {kSouthAfrica, 2027, "200000", "80", "5166"},     // 36 000 - 30 834
        {kEswatini, 2024, "120000", "59.99", "16800"},
        {kEswatini, 2024, "120000", "60", "14100"},
    });
}

// No tax up to the published threshold of the age group; a rand above it
// the tax starts (18% of the rand less the rounding of the threshold).
TEST_F(TaxtablesTest, NoTaxUpToTheThresholdOfTheAgeGroup)
{
    struct Threshold {
        Country country;
        std::vector<int> years;
        const char *age;
        int income;
    };
    const std::vector<Threshold> thresholds = {
        {kSouthAfrica, {2020}, "40", 79000},
        {kSouthAfrica, {2020}, "65", 122300},
        {kSouthAfrica, {2020}, "75", 136750},
        {kSouthAfrica, {2021}, "40", 83100},
        {kSouthAfrica, {2021}, "65", 128650},
        {kSouthAfrica, {2021}, "75", 143850},
        {kSouthAfrica, {2022}, "40", 87300},
        {kSouthAfrica, {2022}, "65", 135150},
        {kSouthAfrica, {2022}, "75", 151100},
        {kSouthAfrica, {2023}, "40", 91250},
        {kSouthAfrica, {2023}, "65", 141250},
        {kSouthAfrica, {2023}, "75", 157900},
        {kSouthAfrica, {2024, 2025, 2026}, "40", 95750},
        {kSouthAfrica, {2024, 2025, 2026}, "65", 148217},
        {kSouthAfrica, {2024, 2025, 2026}, "75", 165689},
        {kSouthAfrica, {2027}, "40", 99000},
        {kSouthAfrica, {2027}, "65", 153250},
        {kSouthAfrica, {2027}, "75", 171300},
        {kNamibia, {2020, 2021, 2022, 2023, 2024}, "40", 50000},
        {kNamibia, {2025, 2026, 2027}, "40", 100000},
        {kEswatini, {2020, 2027}, "40", 41000},
        {kEswatini, {2020, 2027}, "60", 54500},  // (8 200 + 2 700) / 20%
    };
    for (const Threshold &t : thresholds) {
        for (int year : t.years) {
            SCOPED_TRACE(std::string(t.country.name) + " " + std::to_string(year) + " age " + t.age);
            const std::string y = std::to_string(year);
            EXPECT_EQ(ask(t.country.entry, question(std::to_string(t.income), t.age, "1", y)), "0\r\n");
            const std::string above = ask(t.country.entry, question(std::to_string(t.income + 1), t.age, "1", y));
            const double tax = std::strtod(above.c_str(), nullptr);
            EXPECT_GT(tax, 0.0) << above;
            EXPECT_LE(tax, 0.25) << above;
        }
    }
}

// The period's amount is annualised, and the annual tax spread back over the
// periods, rounded to cents.
TEST_F(TaxtablesTest, PeriodTaxIsTheAnnualTaxSpreadOverThePeriods)
{
    const struct {
        const char *questionText;
        const char *answer;
    } cases[] = {
        // 400 000 a year in twelve months: 69 272 / 12 = 5 772.666...
        {"33333.3333333333\r\n40.25\r\n12\r\n2026\r\n", "5772.67\r\n"},
        // 8 000 a month, 96 000 a year: (17 280 - 17 235) / 12.
        {"8000\r\n30.5\r\n12\r\n2026\r\n", "3.75\r\n"},
        // 95 749.92 a year is under the threshold.
        {"7979.16\r\n30.5\r\n12\r\n2026\r\n", "0\r\n"},
        // Three-weekly: 20 000 x 17.33 = 346 600; (42 678 + 26% x 109 500
        // - 17 235) / 17.33 = 53 913 / 17.33 = 3 110.9636...
        {"20000\r\n40.5\r\n17.33\r\n2026\r\n", "3110.96\r\n"},
        // The tax adjustment's question: five months' 100 000 with the factor
        // 12 / 5 gives 240 000 a year; (42 678 + 26% x 2 900 - 17 235) / 2.4.
        {"100000\r\n38.5\r\n2.4\r\n2026\r\n", "10915.42\r\n"},
        // Deductions above the earnings: no tax, never a refund.
        {"-150.5\r\n40.5\r\n12\r\n2026\r\n", "0\r\n"},
        // Weekly and daily: 2 000 x 52 = 104 000: (18 720 - 17 235) / 52 =
        // 28.557...; 400 x 365 = 146 000: (26 280 - 17 235) / 365 = 24.780...
        {"2000\r\n40.5\r\n52\r\n2026\r\n", "28.56\r\n"},
        {"400\r\n40.5\r\n365\r\n2026\r\n", "24.78\r\n"},
        // 2027: 30 000 a month, 360 000 a year: (44 118 + 26% x 114 900
        // - 17 820) / 12 = 4 681; no tax up to 8 250 a month (99 000 a
        // year); 8 260 a month: (18% x 99 120 - 17 820) / 12 = 1.80.
        {"30000\r\n40.5\r\n12\r\n2027\r\n", "4681\r\n"},
        {"8250\r\n40.5\r\n12\r\n2027\r\n", "0\r\n"},
        {"8260\r\n40.5\r\n12\r\n2027\r\n", "1.8\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questionText);
        EXPECT_EQ(ask(&BelastRSA, c.questionText), c.answer);
    }
    // Namibia 2027: N$30 000 a month, 360 000 a year: (59 000 + 28% x
    // 10 000) / 12 = 5 150.
    EXPECT_EQ(ask(&BelastNAM, "30000\r\n40.5\r\n12\r\n2027\r\n"), "5150\r\n");
}

TEST_F(TaxtablesTest, AnswerUsesTheQuestionsDecimalSeparator)
{
    const struct {
        const char *questionText;
        const char *answer;
    } cases[] = {
        {"33333,3333333333\r\n40,25\r\n12\r\n2026\r\n", "5772,67\r\n"},
        {"20000\r\n40,5\r\n17,33\r\n2026\r\n", "3110,96\r\n"},
        // Only the age shows the separator.
        {"8000\r\n30,5\r\n12\r\n2026\r\n", "3,75\r\n"},
        {"8000\r\n30.5\r\n12\r\n2026\r\n", "3.75\r\n"},
        // No separator anywhere: a point.
        {"8000\r\n30\r\n12\r\n2026\r\n", "3.75\r\n"},
        // Whole amounts have none.
        {"1000000\r\n40,5\r\n1\r\n2024\r\n", "292284\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questionText);
        EXPECT_EQ(ask(&BelastRSA, c.questionText), c.answer);
    }
}

TEST_F(TaxtablesTest, QuestionLineEndsMayBeLfAndTheLastMayBeMissing)
{
    for (const char *q : {"8000\n30.5\n12\n2026\n", "8000\r\n30.5\r\n12\r\n2026", "8000\n30.5\r\n12\n2026\r\n\r\n",
                          " 8000 \r\n\t30.5\r\n12\r\n2026 \r\n"}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(ask(&BelastRSA, q), "3.75\r\n");
    }
}

// The answer is written into the file that is there, over a longer or a
// shorter earlier answer, and no other file is made on the way.
TEST_F(TaxtablesTest, AnswerIsWrittenOverThePreviousOneInTheSameFile)
{
    for (const char *previous : {"123456.78\r\nold second line\r\n", "1\r\n", ""}) {
        SCOPED_TRACE(previous);
        writeFile("Antwoord.txt", previous);
        const ino_t file = inodeOf("Antwoord.txt");
        EXPECT_EQ(ask(&BelastRSA, question("8000", "30.5", "12", "2026")), "3.75\r\n");
        EXPECT_EQ(inodeOf("Antwoord.txt"), file);
    }
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Antwoord.txt", "Vraag.txt"}));
}

// A link of that name is replaced by the answer; what it points to is left
// alone.
TEST_F(TaxtablesTest, AnAnswerFileThatIsALinkIsReplacedNotFollowed)
{
    writeFile("Elsewhere.txt", "keep me\r\n");
    std::filesystem::create_symlink("Elsewhere.txt", "Antwoord.txt");
    EXPECT_EQ(ask(&BelastRSA, question("8000", "30.5", "12", "2026")), "3.75\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink("Antwoord.txt"));
    EXPECT_EQ(readFile("Elsewhere.txt"), "keep me\r\n");
}

// When the answer cannot be written whole (here the file may grow to no
// more than 4 bytes, so that a part of it is written), neither the earlier
// answer nor that part is left to be read.
TEST_F(TaxtablesTest, AnswerThatCannotBeWrittenWholeLeavesNoAnswer)
{
    writeFile("Antwoord.txt", "1\r\n");
    writeFile("Vraag.txt", question("8000", "30.5", "12", "2026"));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    BelastRSA();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(readFile("Antwoord.txt"), std::nullopt);

    EXPECT_EQ(ask(&BelastRSA, question("8000", "30.5", "12", "2026")), "3.75\r\n");
}

TEST_F(TaxtablesTest, QuestionsWithoutATaxGetAnErrorLine)
{
    const struct {
        Entry entry;
        const char *questionText;
        const char *answer;
    } cases[] = {
        {&BelastNAM, "10000\r\n40\r\n12\r\n2028\r\n",
         "ERROR: the tax table for Namibia 2028 (year of assessment March 2027 to February 2028) is not held yet; "
         "this library holds Namibia 2020 to 2027\r\n"},
        {&BelastNAM, "10000\r\n40\r\n12\r\n2031\r\n",
         "ERROR: the tax table for Namibia 2031 (year of assessment March 2030 to February 2031) is not held yet; "
         "this library holds Namibia 2020 to 2027\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n2028\r\n",
         "ERROR: the tax table for South Africa 2028 (year of assessment March 2027 to February 2028) is not held "
         "yet; this library holds South Africa 2020 to 2027\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n2019\r\n",
         "ERROR: the tax table for South Africa 2019 (year of assessment March 2018 to February 2019) is not held; "
         "this library holds South Africa 2020 to 2027\r\n"},
        {&BelastSWAZ, "10000\r\n40\r\n12\r\n2019\r\n",
         "ERROR: the tax table for Eswatini 2019 (year of assessment July 2018 to June 2019) is not held; this "
         "library holds Eswatini 2020 to 2027\r\n"},
        // A company record whose tax year was never set.
        {&BelastRSA, "10000\r\n40\r\n12\r\n0\r\n",
         "ERROR: the tax table for South Africa 0 is not held; this library holds South Africa 2020 to 2027\r\n"},
        {&BelastRSA, "10000\r\n40\r\n0\r\n2026\r\n", "ERROR: periods per year must be more than 0, not 0\r\n"},
        {&BelastRSA, "10000\r\n40\r\n-12,5\r\n2026\r\n", "ERROR: periods per year must be more than 0, not -12,5\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n", "ERROR: Vraag.txt has 3 lines, 4 expected\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n2026\r\n5\r\n", "ERROR: Vraag.txt has 5 lines, 4 expected\r\n"},
        {&BelastRSA, "", "ERROR: Vraag.txt has 0 lines, 4 expected\r\n"},
        {&BelastRSA, "10000\r\nabc\r\n12\r\n2026\r\n", "ERROR: line 2 of Vraag.txt (age) is not a number: \"abc\"\r\n"},
        {&BelastRSA, "\r\n40\r\n12\r\n2026\r\n",
         "ERROR: line 1 of Vraag.txt (taxable remuneration) is not a number: \"\"\r\n"},
        {&BelastRSA, "1,234.5\r\n40\r\n12\r\n2026\r\n",
         "ERROR: line 1 of Vraag.txt (taxable remuneration) is not a number: \"1,234.5\"\r\n"},
        {&BelastRSA, "10000\r\n40\r\ninf\r\n2026\r\n",
         "ERROR: line 3 of Vraag.txt (periods per year) is not a number: \"inf\"\r\n"},
        {&BelastRSA, "1E400\r\n40\r\n12\r\n2026\r\n",
         "ERROR: line 1 of Vraag.txt (taxable remuneration) is not a number: \"1E400\"\r\n"},
        {&BelastRSA, "925.5\r\n40,5\r\n12\r\n2026\r\n",
         "ERROR: Vraag.txt uses both \".\" and \",\" as the decimal separator\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n2026.5\r\n", "ERROR: the tax year is not a whole number: \"2026.5\"\r\n"},
        {&BelastRSA, "10000\r\n40\r\n12\r\n1E15\r\n", "ERROR: the tax year is out of range: \"1E15\"\r\n"},
        {&BelastRSA, "10000\r\n4\x01\xe9\r\n12\r\n2026\r\n",
         "ERROR: line 2 of Vraag.txt (age) is not a number: \"4??\"\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questionText);
        writeFile("Antwoord.txt", "123.45\r\n");  // a previous answer must not survive
        EXPECT_EQ(ask(c.entry, c.questionText), c.answer);
    }
}

TEST_F(TaxtablesTest, MissingOrUnreadableQuestionFileGetsAnErrorLine)
{
    writeFile("Antwoord.txt", "123.45\r\n");
    BelastRSA();
    EXPECT_EQ(readFile("Antwoord.txt"), "ERROR: cannot read Vraag.txt\r\n");

    std::filesystem::create_directory("Vraag.txt");
    BelastNAM();
    EXPECT_EQ(readFile("Antwoord.txt"), "ERROR: cannot read Vraag.txt\r\n");
    std::filesystem::remove("Vraag.txt");

    EXPECT_EQ(ask(&BelastSWAZ, std::string(100000, '7')), "ERROR: Vraag.txt is too long for a question\r\n");
}

// The company setup offers 2016 to 2027 and takes any typed year. Each is
// answered with a tax or an error line.
TEST_F(TaxtablesTest, EveryTaxYearTheSetupOffersIsAnsweredOrRefused)
{
    const struct {
        Country country;
        int firstHeld;
        int lastHeld;
    } held[] = {{kSouthAfrica, 2020, 2027}, {kNamibia, 2020, 2027}, {kEswatini, 2020, 2027}};
    for (const auto &h : held) {
        for (int year = 2016; year <= 2028; ++year) {
            SCOPED_TRACE(std::string(h.country.name) + " " + std::to_string(year));
            const std::string answer = ask(h.country.entry, question("30000", "40.5", "12", std::to_string(year)));
            if (year >= h.firstHeld && year <= h.lastHeld) {
                EXPECT_GT(std::strtod(answer.c_str(), nullptr), 1000.0) << answer;
            } else {
                EXPECT_EQ(answer.rfind("ERROR: ", 0), 0u) << answer;
            }
        }
    }
}

// Whatever the question holds, the library answers one line ended by CR LF:
// a number or an error.
TEST_F(TaxtablesTest, AnyQuestionGetsOneAnswerLine)
{
    std::string binary(300, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37);
    const std::vector<std::string> questions = {
        binary,
        question("1E308", "1E308", "1E308", "2026"),
        question("1.7E308", "40", "1E-300", "2026"),
        question("-1.7E308", "-5", "4.9E-324", "2026"),
        question("1E-320", "40", "12", "2026"),
        question("1E20", "40", "12", "2026"),
        question("12", "40", "12", "-9.99E14"),
        question("12", "40", "12", "1E15"),
        "\r\r\r\r",
        "\n\n\n\n",
        "-\r\n.\r\n,\r\nE\r\n",
        "1e\r\n+\r\n1e+\r\n--1\r\n",
        std::string(4096, '\n'),
    };
    for (Entry entry : {&BelastRSA, &BelastNAM, &BelastSWAZ}) {
        for (const std::string &q : questions) {
            const std::string answer = ask(entry, q);
            SCOPED_TRACE(answer);
            ASSERT_GE(answer.size(), 3u);
            EXPECT_EQ(answer.find("\r\n"), answer.size() - 2);
            const bool isError = answer.rfind("ERROR: ", 0) == 0;
            char *end = nullptr;
            std::strtod(answer.c_str(), &end);
            EXPECT_TRUE(isError || std::string(end) == "\r\n");
        }
    }
}

// Very large amounts are written in the general form's scientific notation.
TEST_F(TaxtablesTest, HugeTaxIsWrittenWithAnExponent)
{
    // 644 489 + 45% x (X - 1 817 000) - 17 235 = 45% x X - 190 396, to 15
    // significant digits: fixed up to 15 integer digits, then an exponent.
    EXPECT_EQ(ask(&BelastRSA, question("1E15", "40", "1", "2026")), "449999999809604\r\n");
    EXPECT_EQ(ask(&BelastRSA, question("3E15", "40", "1", "2026")), "1.3499999998096E15\r\n");
    EXPECT_EQ(ask(&BelastRSA, question("1E20", "40", "1", "2026")), "4.49999999999998E19\r\n");
    EXPECT_EQ(ask(&BelastRSA, question("1,5E20", "40", "1", "2026")), "6,74999999999998E19\r\n");
}

}  // namespace
}  // namespace kv::taxtables::test
