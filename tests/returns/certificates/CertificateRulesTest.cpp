// The rules of the tax period and of the certificate amounts, without tables:
// the period lists and the per-year keys and dates, the pay frequency in
// periods, the employment check, the rounding and the derived codes.

#include "returns/certificates/CertificateExport.h"
#include "returns/certificates/CertificateRules.h"
#include "returns/certificates/TaxPeriod.h"

#include <gtest/gtest.h>

namespace kv::returns::test {

// Calls the period and certificate functions with fixed values and compares what they return, so
// no payroll, file or dialog takes part. Most tests walk a table of cases and name the case in the
// failure text. The year functions are given the last supported year as an argument, here 2027,
// which keeps the results independent of the day the tests run. The amount tests fill an array
// indexed by source code, let one function change it in place and read the codes back.
TEST(TaxPeriodRules, TheListsRunToTheLaterOfTheNewestAndTodaysTaxYear)
{
    // A tax year is named for the February it ends in: 28 February 2027 is still 2027, while 1
    // March 2028 already opens 2029.
    EXPECT_EQ(lastTaxYear(QDate(2026, 12, 27)), 2027);
    EXPECT_EQ(lastTaxYear(QDate(2027, 2, 28)), 2027);
    EXPECT_EQ(lastTaxYear(QDate(2028, 3, 1)), 2029);

    const QStringList periods = returnPeriods(2027);
    // Two returns for each of the 13 years 2014 to 2026, and the February one of 2027: 2 * 13 + 1
    // = 27. The entry at 24 is therefore 202602.
    EXPECT_EQ(periods.size(), 27);
    EXPECT_EQ(periods.mid(0, 3), QStringList({"201402", "201408", "201502"}));
    // The August return of 2026 belongs to tax year 2027, as its February one.
    EXPECT_EQ(periods.mid(24), QStringList({"202602", "202608", "202702"}));
    // The choices are the last year and the five before it.
    EXPECT_EQ(taxYearChoices(2027), QStringList({"2022", "2023", "2024", "2025", "2026", "2027"}));

    EXPECT_EQ(returnCaption(QStringLiteral("202602")), QStringLiteral("FEBRUARY RETURN"));
    EXPECT_EQ(returnCaption(QStringLiteral("202608")), QStringLiteral("AUGUST RETURN"));
    EXPECT_TRUE(isAugustReturn(QStringLiteral("202608")));
    EXPECT_FALSE(isAugustReturn(QStringLiteral("202602")));
}

TEST(TaxPeriodRules, EachYearHasItsDatesAndKeys)
{
    // An augustEnd left as {} is an invalid date and says that the year has no August return, as
    // for 2010 and 2005.
    struct Case {
        int year;
        QDate first, last, augustEnd;
        const char *under65Key, *under65Default, *over65Key, *over65Default, *fileKey, *fileDefault;
    };
    // The key names follow no single pattern: 2018 goes with LEGGER17A, and 2020 has an over-65
    // key ending in F where the others here end in A. They must be looked up by year, not built
    // from it. The leap years 2024, 2020 and 2012 end on 29 February.
    const Case cases[] = {
        {2027,
         {2026, 3, 1},
         {2027, 2, 28},
         {2026, 8, 31},
         "SIBWM2027",
         "0",
         "SIBWM2027A",
         "0",
         "LEGGER27F",
         "IRP5.27F"},
        {2026,
         {2025, 3, 1},
         {2026, 2, 28},
         {2025, 8, 31},
         "SIBWM2026",
         "0",
         "SIBWM2026A",
         "0",
         "LEGGER26A",
         "IRP5.26A"},
        {2024,
         {2023, 3, 1},
         {2024, 2, 29},
         {2023, 8, 31},
         "SIBWM2024",
         "0",
         "SIBWM2024A",
         "0",
         "LEGGER24A",
         "IRP5.24F"},
        {2020,
         {2019, 3, 1},
         {2020, 2, 29},
         {2019, 8, 31},
         "SIBWM2020",
         "0",
         "SIBWM2020F",
         "0",
         "LEGGER20F",
         "IRP5.20F"},
        {2018,
         {2017, 3, 1},
         {2018, 2, 28},
         {2017, 8, 31},
         "SIBWM2018",
         "0",
         "SIBWM2018A",
         "0",
         "LEGGER17A",
         "IRP5.18F"},
        {2012, {2011, 3, 1}, {2012, 2, 29}, {2011, 8, 31}, "SIBWM2012", "45", "SIBWM2012A", "0", "LEGGER12", "IRP5.12"},
        {2010, {2009, 3, 1}, {2010, 2, 28}, {}, "SIBWM2010", "1044", "SIBWM2010A", "0", "LEGGER10", "IRP5.10"},
        {2005, {2004, 3, 1}, {2005, 2, 28}, {}, "SIBWM2005", "5000", "SIBWM2005A", "1800", "LEGGER05", "IRP5.05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        const TaxPeriodDates dates = taxPeriodDates(c.year, 2027);
        EXPECT_EQ(dates.first, c.first);
        EXPECT_EQ(dates.last, c.last);
        EXPECT_EQ(augustReturnEnd(c.year, 2027), c.augustEnd);
        const std::optional<TaxYearKeys> keys = taxYearKeys(c.year, 2027);
        // The fields are read through the optional below, so the case has to stop here when the
        // year has no keys.
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->under65Key, QLatin1String(c.under65Key));
        EXPECT_EQ(keys->under65Default, QLatin1String(c.under65Default));
        EXPECT_EQ(keys->over65Key, QLatin1String(c.over65Key));
        EXPECT_EQ(keys->over65Default, QLatin1String(c.over65Default));
        EXPECT_EQ(keys->fileKey, QLatin1String(c.fileKey));
        EXPECT_EQ(keys->fileDefault, QLatin1String(c.fileDefault));
    }
    // One year before the supported range and one past its end: both give no keys and invalid
    // dates instead of those of a neighbouring year.
    for (int year : {2000, 2028}) {
        EXPECT_FALSE(taxYearKeys(year, 2027)) << year;
        EXPECT_FALSE(taxPeriodDates(year, 2027).first.isValid()) << year;
        EXPECT_FALSE(augustReturnEnd(year, 2027).isValid()) << year;
    }
}

TEST(CertificateRules, PayFrequencyInPeriodsOfTheReturn)
{
    struct Case {
        const char *frequency;
        double february, august;
    };
    const Case cases[] = {{"Weekliks", 53, 26.5},     {"Twee Weekliks", 26, 13}, {"Drie Weekliks", 17.3333, 8.66665},
                          {"Vier Weekliks", 13, 6.5}, {"Jaarliks", 1, 0.5},      {"Daagliks", 365, 182.5},
                          {"Maandeliks", 12, 6}};
    // An August return covers half the year, so its periods are half of the yearly number: 53
    // weeks become 26.5.
    for (const Case &c : cases) {
        const std::optional<double> perYear = periodsPerYear(QString::fromLatin1(c.frequency));
        ASSERT_TRUE(perYear) << c.frequency;
        EXPECT_DOUBLE_EQ(periodsOfReturn(*perYear, false), c.february) << c.frequency;
        EXPECT_DOUBLE_EQ(periodsOfReturn(*perYear, true), c.august) << c.frequency;
    }
    // The name must match exactly, capitals included; anything else gives no value rather than an
    // assumed frequency.
    for (const char *unknown : {"", "Maandelik", "maandeliks", "Monthly"})
        EXPECT_FALSE(periodsPerYear(QString::fromLatin1(unknown))) << unknown;
}

TEST(CertificateRules, DaysAndPeriodsWorkedInTheTaxPeriod)
{
    const QDate first(2025, 3, 1), last(2026, 2, 28);  // 365 days
    struct Case {
        const char *what;
        std::vector<EmploymentPeriod> periods;
        int days;
    };
    // Both end days count. From 1 September to 28 February is 30 + 31 + 30 + 31 + 31 + 28 = 181
    // days. A missing start reaches back to the first day of the tax period, a missing dismissal
    // to its last, and a dismissal before the start gives 0, not a negative number.
    const Case cases[] = {
        {"open from before", {{1, {2020, 1, 1}, {}}}, 365},
        {"from halfway, open", {{1, {2025, 9, 1}, {}}}, 181},
        {"no start, dismissed", {{1, {}, {2025, 3, 31}}}, 31},
        {"wholly before", {{1, {2020, 1, 1}, {2025, 2, 28}}}, 0},
        {"wholly after", {{1, {2026, 3, 1}, {}}}, 0},
        {"two spells", {{1, {2024, 1, 1}, {2025, 3, 10}}, {2, {2026, 2, 1}, {}}}, 10 + 28},
        {"dismissed before it starts", {{1, {2025, 6, 1}, {2025, 5, 1}}}, 0},
        {"none", {}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(daysWorked(c.periods, first, last), c.days) << c.what;
    // The share of days worked is applied to the periods of the return: 181 / 365 * 12 is about
    // 5.95. A full year gives the periods unchanged.
    EXPECT_DOUBLE_EQ(periodsWorked(181, first, last, 12), 181.0 / 365 * 12);
    EXPECT_DOUBLE_EQ(periodsWorked(365, first, last, 26.5), 26.5);
    EXPECT_EQ(periodsWorked(0, first, last, 12), 0);
}

TEST(CertificateRules, TheEmploymentCheckNamesTheFirstFault)
{
    struct Case {
        const char *what;
        std::vector<EmploymentPeriod> periods;
        std::vector<qint64> removed;
        const char *fault;
    };
    // Only the last period may lack a dismissal date. That is why empty rows have to go before the
    // check: with an empty row 2 behind it, the open row 1 would no longer be last and would count
    // as a missing dismissal. The ids in the fourth column are the rows to remove.
    const Case cases[] = {
        {"open last period", {{1, {2010, 1, 1}, {2015, 1, 1}}, {2, {2016, 1, 1}, {}}}, {}, ""},
        {"empty and early rows go",
         {{1, {}, {}}, {2, {1949, 12, 31}, {1960, 1, 1}}, {3, {2016, 1, 1}, {}}},
         {1, 2},
         ""},
        {"an empty last row leaves the open one last", {{1, {2016, 1, 1}, {}}, {2, {}, {}}}, {2}, ""},
        {"start before the previous dismissal",
         {{1, {2010, 1, 1}, {2015, 1, 1}}, {2, {2014, 1, 1}, {}}},
         {},
         "Employment start date is before previous dismissal date for employee 7"},
        {"missing dismissal",
         {{1, {2010, 1, 1}, {}}, {2, {2016, 1, 1}, {}}},
         {},
         "Missing dismissal date for employee 7"},
        {"missing start",
         {{1, {}, {2015, 1, 1}}, {2, {2016, 1, 1}, {}}},
         {},
         "Missing employment start date for employee 7"},
    };
    for (const Case &c : cases) {
        // The 7 is the employee number that the fault texts end with.
        const EmploymentCheck check = checkEmploymentPeriods(7, c.periods);
        EXPECT_EQ(check.removed, c.removed) << c.what;
        EXPECT_EQ(check.fault, QString::fromLatin1(c.fault)) << c.what;
    }
}

TEST(CertificateRules, SourceCodesAreWholeNumbersFrom1To9999)
{
    EXPECT_EQ(sourceCodeOf(QStringLiteral("3601")), 3601);
    EXPECT_EQ(sourceCodeOf(QStringLiteral("9999")), 9999);
    // A code of blanks counts as no code, just like an empty one.
    EXPECT_FALSE(sourceCodeOf(QString()));
    EXPECT_FALSE(sourceCodeOf(QStringLiteral("  ")));
    // Text that is there but is no usable code gives 0: 12345 is too large, 0 and -5 are too
    // small, and 36.01 is not whole.
    for (const char *bad : {"ABC", "12345", "0", "-5", "36.01"})
        EXPECT_EQ(sourceCodeOf(QString::fromLatin1(bad)), 0) << bad;
}

TEST(CertificateRules, AmountsAreRoundedByTheirCode)
{
    struct Case {
        int code;
        double summed, rounded;
    };
    // The order of the steps shows in the numbers. 100.004 is rounded to 100.00 and then doubled
    // to 200; doubled first it would become 200.01. 99.996 is rounded to 100.00 before the cents
    // are dropped; cut at once it would give 99.
    const Case cases[] = {
        {3601, 12.567, 12},                          // to 12.57, then the cents dropped
        {3601, -0.50, 0},                            // towards zero, and no negative zero
        {3601, -12.99, -12},   {3601, 99.996, 100},  // 100.00 after the cents
        {4001, 55.55, 55},                           // deductions below 4101 in whole rand too
        {4141, 100.004, 200},                        // the employee's and the employer's UIF
        {4101, 10.005, 10.01},                       // tax to the cent
        {4142, 33.333, 33.33},
    };
    for (const Case &c : cases) {
        // The braces set every code to zero; the code itself is the index.
        CodeAmounts amounts{};
        amounts[size_t(c.code)] = c.summed;
        roundCodeAmounts(amounts);
        EXPECT_DOUBLE_EQ(amounts[size_t(c.code)], c.rounded) << c.code << " " << c.summed;
        // Minus zero compares equal to zero, so the check above cannot see it; only the sign bit
        // tells.
        EXPECT_FALSE(std::signbit(amounts[size_t(c.code)]) && amounts[size_t(c.code)] == 0) << c.code;
    }
}

TEST(CertificateRules, DerivedCodes)
{
    CodeAmounts amounts{};
    amounts[3601] = 10000;
    amounts[3602] = 500;  // non-taxable: in 3696, not in 3699
    amounts[3701] = 1001;
    amounts[3713] = 200;
    amounts[3699] = 7;  // as posted: replaced
    amounts[4001] = 300;
    amounts[4101] = 1500.25;
    amounts[4102] = 99;  // tax kept under 4102: counted with 4101
    amounts[4141] = 200;
    amounts[4142] = 100;
    amounts[4474] = 50.5;
    // Copied before the first call, because deriveCodes overwrites the array it is given.
    CodeAmounts august = amounts;

    deriveCodes(amounts, 0, QStringLiteral("202602"));
    EXPECT_DOUBLE_EQ(amounts[3696], 500);
    EXPECT_DOUBLE_EQ(amounts[3699], 10000 + 1001 + 200);
    EXPECT_DOUBLE_EQ(amounts[4101], 0);  // with no cap every rand is PAYE
    // 1500.25 under 4101 and 99 under 4102 make 1599.25, which moves to 4102 as a whole.
    EXPECT_DOUBLE_EQ(amounts[4102], 1599.25);
    EXPECT_DOUBLE_EQ(amounts[4149], 1599.25 + 200 + 100);
    EXPECT_DOUBLE_EQ(amounts[4497], 300 + 50.5);
    // 800.8 is 80 percent of the 1001 under 3701.
    EXPECT_DOUBLE_EQ(amounts[4582], 800.8);

    deriveCodes(august, 1000, QStringLiteral("201602"));
    EXPECT_DOUBLE_EQ(august[3699], 7);  // that return keeps what was posted
    EXPECT_DOUBLE_EQ(august[4101], 1000);
    // The same 1599.25 less the cap of 1000.
    EXPECT_DOUBLE_EQ(august[4102], 599.25);

    // The tax of both codes together is split at the cap.
    const struct {
        double site, paye, cap, splitSite, splitPaye;
    } splits[] = {
        {800, 99, 1000, 899, 0},  // under the cap it is all SITE
        {0, 0.1, 0, 0, 0.1},      // tax kept under 4102 alone
        {0, 1500.25, 1000, 1000, 500.25},
    };
    for (const auto &split : splits) {
        CodeAmounts tax{};
        tax[4101] = split.site;
        tax[4102] = split.paye;
        deriveCodes(tax, split.cap, QStringLiteral("202602"));
        EXPECT_DOUBLE_EQ(tax[4101], split.splitSite) << split.paye;
        EXPECT_DOUBLE_EQ(tax[4102], split.splitPaye) << split.paye;
    }

    // The yearly cap is scaled by the periods worked and rounded to the cent: 3060 * 6 / 12 =
    // 1530, and 3060 * 181 / 365 = 1517.4246 becomes 1517.42. No periods at all give 0 instead of
    // a division by zero.
    EXPECT_DOUBLE_EQ(siteCap(3060, 6, 12), 1530);
    EXPECT_DOUBLE_EQ(siteCap(3060, 181.0 / 365 * 12, 12), 1517.42);
    EXPECT_EQ(siteCap(3060, 0, 0), 0);
}

TEST(CertificateRules, TheCertificateKind)
{
    CodeAmounts paid{};
    paid[4102] = 1;
    // Any tax makes an IRP5, and the reason goes back to code 00 even when another one was stored.
    EXPECT_EQ(certificateKind(paid, QStringLiteral("02 - x")).certificate, QStringLiteral("IRP5"));
    EXPECT_EQ(certificateKind(paid, QString()).reasonCode, QStringLiteral("00 - Nie van toepassing"));
    const CodeAmounts none{};
    const CertificateKind it3a = certificateKind(none, QStringLiteral("00 - Nie van toepassing"));
    EXPECT_EQ(it3a.certificate, QStringLiteral("IT3(a)"));
    // Code 00 does not fit a certificate without tax, so it is replaced by 02.
    EXPECT_EQ(it3a.reasonCode, QStringLiteral("02 - Vergoeding is minder as belastingdrempel"));
    // A reason never set is no choice of the clerk's: an untaxed new employee
    // gets an IT3(a), not a certificate without a kind.
    EXPECT_EQ(certificateKind(none, QString()).certificate, QStringLiteral("IT3(a)"));
    EXPECT_EQ(certificateKind(none, QStringLiteral(" ")).certificate, QStringLiteral("IT3(a)"));
    // A reason that does explain the missing tax is left as the clerk set it.
    EXPECT_FALSE(certificateKind(none, QStringLiteral("03 - Nie-belastingpligtige")).changed);
}

TEST(CertificateExport, TheCsvLinesQuoteANameWithAComma)
{
    const std::vector<CertificateTotals> rows{
        {12, QStringLiteral("Botha, JP"), 1000.0, 354.24, std::nullopt},
        {13, QStringLiteral("Smit \"Oom\" K"), std::nullopt, 12.5, 7.0},
    };
    // A missing amount leaves a bare R in its row but adds 0 to the total. The rows have two
    // decimals, the totals their shortest form: 354.24 + 12.5 = 366.74.
    EXPECT_EQ(certificateCsvLines(rows),
              QStringList({QStringLiteral("IRP5 Certificate Data"), QStringLiteral("Number,Name,PAYE,UIF,SDL"),
                           QStringLiteral("12,\"Botha, JP\",R1000.00,R354.24,R"),
                           QStringLiteral("13,\"Smit \"\"Oom\"\" K\",R,R12.50,R7.00"),
                           QStringLiteral("Totale: R,,R1000,R366.74,R7")}));
    EXPECT_EQ(certificateCsvLines({}).last(), QStringLiteral("Totale: R,,R0,R0,R0"));
}

}  // namespace kv::returns::test
