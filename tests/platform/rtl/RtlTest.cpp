/*
 * Checks rounding, currency amounts, number and date text, parsing, text files and paths, mostly
 * through tables of input and expected result whose failing case is printed. Tests that depend on
 * separators or date order use a fixture that puts known regional settings in force, and set a
 * second override in their own scope to try others. File tests work in a temporary folder of their
 * own and compare raw bytes through small helpers, so that reading and writing are not checked
 * only against each other. Parsers that report failure by their result get a marker value first,
 * which mostly has to be unchanged afterwards.
 */
#include "platform/rtl/Rtl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

using namespace kv::rtl;

namespace {

RegionalSettings pointSettings()
{
    RegionalSettings s;
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    s.shortDateFormat = QStringLiteral("yyyy/MM/dd");
    return s;
}

// Swaps the two separators of pointSettings and reverses the date order, so code that assumes a
// full stop or a year in front gives a different text.
RegionalSettings commaSettings()
{
    RegionalSettings s;
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    return s;
}

// GoogleTest builds a new fixture for each test, so the point settings are in force before the
// test body starts, whatever the computer's own settings are.
class RtlTest : public ::testing::Test {
protected:
    RegionalOverride regionalSettings{pointSettings()};
};

struct NumberCase {
    double value;
    const char *text;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Opened without text translation, so CR LF arrives as two bytes. A function that returns a value
// cannot use ASSERT; if the file does not open, the result is empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Opening for writing empties an existing file, so a loop can use one name for all its cases. The
// file is closed when the helper returns, and only then is its content sure to be on disk for the
// code under test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// ---- Round and the currency type -------------------------------------------

TEST(RoundTest, TiesGoToEvenAndEverythingElseToNearest)
{
    // The values next to 2.5 differ from it only in the last bit and must not be taken for ties.
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and cutting off the fraction
    // would give 1. 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a half.
    const std::vector<std::pair<double, qint64>> cases = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999999999999996, 2}, {2.5000000000000004, 3}, {-2.5000000000000004, -3},
        {0.49999999999999994, 0}, {1234.6, 1235}, {-1234.4, -1234},
        {4503599627370495.5, 4503599627370496}, {4503599627370494.5, 4503599627370494},
        {-9223372036854775808.0, std::numeric_limits<qint64>::min()},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(Round(value), expected) << value;
}

TEST(RoundTest, ValuesOutsideInt64Throw)
{
    // 9223372036854775808 is 2^63, one more than the largest qint64. The range is not symmetric:
    // -2^63 fits and is accepted in the test above.
    for (double value : {kNaN, kInf, -kInf, 9223372036854775808.0, 1e19})
        EXPECT_THROW(Round(value), ConversionError) << value;
}

// Some cases need a long double of at least 64 significant bits. As a double,
// 0.5000000000000000001 would be exactly 0.5 and round to 0 instead of 1.
TEST(RoundTest, HalfEvenKeepsTheExtendedTypeBeyondInt64AndPassesInfinities)
{
    // Ties only on an exact half of the extended value (2^62 + 0.5 is one,
    // beyond any double); nothing is cut to an integer type.
    const std::vector<std::pair<long double, long double>> cases = {
        {12345.5L, 12346.0L}, {12344.5L, 12344.0L}, {-12344.5L, -12344.0L},
        {0.5000000000000000001L, 1.0L}, {-0.5L, 0.0L},
        {4611686018427387904.5L, 4611686018427387904.0L}, {4611686018427387905.5L, 4611686018427387906.0L},
        {1e20L, 1e20L}, {kInf, kInf}, {-kInf, -kInf},
    };
    // The same in every rounding mode of the processor, and a negative
    // value that rounds to zero gives +0 (its text has no minus sign).
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // The mode belongs to the thread and outlives the test. The checks in this loop are EXPECT
        // and not ASSERT, so a failed one does not return before the mode is set back below.
        std::fesetround(mode);
        for (const auto &[value, expected] : cases)
            EXPECT_EQ(roundHalfEven(value), expected) << static_cast<double>(value) << " mode " << mode;
        // NaN is not equal to itself, so it cannot be a row of the table.
        EXPECT_TRUE(std::isnan(roundHalfEven(kNaN)));
        // -0.0 compares equal to 0.0, so the comparison above would let a negative zero through;
        // only the sign bit shows it.
        EXPECT_FALSE(std::signbit(roundHalfEven(-0.3L))) << mode;
        EXPECT_FALSE(std::signbit(roundHalfEven(-0.5L))) << mode;
    }
    std::fesetround(FE_TONEAREST);
}

// A unit is a ten-thousandth, so 1.0 is 10000 units. Sums of powers of two are exact in a double
// and give real ties: 0.03125 is 312.5 units and goes to 312, while 0.09375 is 937.5 and goes to
// 938.
TEST(ToCurrencyTest, RoundsTheExactProductWithTiesToEven)
{
    // The double nearest to each text lies above or below it; a product
    // formed in double would turn several of them into false ties.
    const std::vector<std::pair<double, qint64>> cases = {
        {0.00005, 1},       {0.00025, 3},      {0.00035, 3},     {0.12345, 1235},
        {-0.12345, -1235},  {2.00005, 20000},  {1.00005, 10001}, {1234.56785, 12345678},
        {0.03125, 312},     {0.09375, 938},    {-0.03125, -312}, {1.0, 10000},
        {0.0, 0},           {-1234.5678, -12345678},
    };
    for (const auto &[value, units] : cases)
        EXPECT_EQ(ToCurrency(value).units(), units) << value;
}

TEST(ToCurrencyTest, SumsAreExactAndConvertBack)
{
    // In double, 0.1 + 0.2 is 0.30000000000000004. Here it is 1000 + 2000 units, exactly the 3000
    // of 0.3.
    const Currency sum = ToCurrency(0.1) + ToCurrency(0.2);
    EXPECT_EQ(sum, ToCurrency(0.3));
    EXPECT_EQ(sum.toDouble(), 0.3);
    EXPECT_EQ(Currency::fromUnits(10001).toDouble(), 1.0001);
    EXPECT_EQ(Currency::fromUnits(-12345678).toDouble(), -1234.5678);
    EXPECT_LT(ToCurrency(-0.0001), Currency());
}

// The units fill a qint64, so the largest amount is 922337203685477.5807. Doubles of that size lie
// 0.125 apart, which makes .5 the last one inside the range and .625 the first one outside.
TEST(ToCurrencyTest, ValuesOutsideTheRangeThrowOrGiveNothingToTheTry)
{
    for (double value : {kNaN, kInf, 1e15, -1e15, 922337203685477.625}) {
        EXPECT_THROW(ToCurrency(value), ConversionError) << value;
        EXPECT_FALSE(TryToCurrency(value).has_value()) << value;
        EXPECT_FALSE(FitsCurrency(value)) << value;
    }
    for (double value : {922337203685477.5, -922337203685477.5, 0.12345}) {
        // ASSERT, because the next line reads the optional, which must hold a value.
        ASSERT_TRUE(TryToCurrency(value).has_value()) << value;
        EXPECT_EQ(*TryToCurrency(value), ToCurrency(value)) << value;
        EXPECT_TRUE(FitsCurrency(value)) << value;
    }
}

// ---- Number text --------------------------------------------------------------

TEST_F(RtlTest, FloatToStrGivesTheShortestFifteenDigitForm)
{
    // Fifteen significant digits hide the binary error: 0.1 + 0.2 gives 0.3 and 1.005 * 1000 gives
    // 1005. Up to 15 integer digits are written out and 16 go to the exponent form, decided after
    // rounding, as 999999999999999.9 shows. At the small end 0.0001 is still written out and
    // 0.00001 is not. The exponent has no plus sign and no leading zeros.
    const std::vector<NumberCase> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {123456789.12, "123456789.12"},
        {1e15 - 1, "999999999999999"},
        {999999999999999.9, "1E15"},  // rounds up to 16 integer digits
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {-0.000123, "-0.000123"},
        {1e-5, "1E-5"},
        {0.0000442615029219009, "4.42615029219009E-5"},
        {-1.5e-7, "-1.5E-7"},
        {1.005 * 1000, "1005"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QLatin1String(c.text)) << c.text;
}

TEST_F(RtlTest, NumberTextUsesTheRegionalSeparators)
{
    const RegionalOverride comma(commaSettings());
    EXPECT_EQ(FloatToStr(1234.5), QLatin1String("1234,5"));
    EXPECT_EQ(FloatToStr(-4.5e-5), QLatin1String("-4,5E-5"));
    EXPECT_EQ(FixedText(1234.5, 2), QLatin1String("1234,50"));
    EXPECT_EQ(NumberText(1234567.5, 2), QLatin1String("1.234.567,50"));
    // In the picture the comma and the full stop are fixed codes for grouping and decimals; only
    // the result has the regional characters.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QLatin1String("1.234,50"));
}

// Two steps: the value is brought to 18 significant digits, and that text is rounded. The number
// of integer digits therefore decides whether the binary error still shows: 1.005 keeps 17
// decimals and stays below the half, 1000.005 keeps 14 and becomes an exact half. From 1e16 on, as
// in the last case, expect the exponent form instead of decimals.
TEST_F(RtlTest, FixedTextRoundsTheEighteenDigitFormHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    const std::vector<Case> cases = {
        {2.675, 2, "2.67"},         // 2.67499999999999982...
        {1.005, 2, "1.00"},         // 1.00499999999999989...
        {-0.005, 2, "-0.01"},       // -0.00500000000000000010...
        {129809.495, 2, "129809.49"},
        {1000.005, 2, "1000.01"},   // 1000.00499999999999545 is 1000.00500000000000 in 18 digits
        {0.125, 2, "0.13"},         // exact tie: away from zero
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-0.001, 2, "0.00"},        // no sign once rounded to zero
        {0.0, 3, "0.000"},
        {1234567.891, 2, "1234567.89"},
        {99.996, 2, "100.00"},
        {1.5, 18, "1.500000000000000000"},
        {1e16, 2, "1E16"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), QLatin1String(c.text)) << c.text;
}

// Grouping comes after rounding: 999999.996 first becomes 1000000.00 and so gets two separators.
// The minus sign does not count as a digit of a group.
TEST_F(RtlTest, NumberTextGroupsThousands)
{
    const std::vector<NumberCase> cases = {
        {0.0, "0.00"},         {999.5, "999.50"},         {1000.0, "1,000.00"},
        {-1234.5, "-1,234.50"}, {999999.996, "1,000,000.00"}, {1234567.891, "1,234,567.89"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(NumberText(c.value, 2), QLatin1String(c.text)) << c.text;
}

// In a picture 0 forces a digit and # shows one only if it is there, so 5 gives 5 with #.## and 0
// gives nothing with #. Integer digits beyond the picture are kept: 1234 with 00 stays 1234. Text
// between digit places keeps its position counted from the right, as in 12-34. Ties go away from
// zero, unlike in Round: -2.5 gives -3.
TEST_F(RtlTest, FormatFloatFollowsThePicture)
{
    struct Case {
        const char *format;
        double value;
        const char *text;
    };
    // Sections stand for positive, negative and zero. The zero section is chosen by the rounded
    // value, so -0.001 at two decimals gives nil. A negative section gets no minus sign of its
    // own, but an empty one falls back to the first section with the minus. A semicolon inside
    // quotes does not separate sections, and an empty picture gives the plain number.
    const std::vector<Case> cases = {
        {"0.00", 1234.567, "1234.57"},
        {"0.00", 1e-7, "0.00"},
        {"0.000", 2.0, "2.000"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0.00", 999.996, "1,000.00"},
        {"#,##0", 1234567.0, "1,234,567"},
        {"0,000", 5.0, "0,005"},
        {"###0", 12.5, "13"},
        {"###0", -2.5, "-3"},
        {"###0", -0.4, "0"},
        {"000", 7.0, "007"},
        {"00", 1234.0, "1234"},
        {"00-00", 1234.0, "12-34"},
        {"#", 0.0, ""},
        {"#.##", 0.5, ".5"},
        {"#.##", 5.0, "5"},
        {"0.##", 1.2, "1.2"},
        {"'R' #,##0.00", 1500.0, "R 1,500.00"},
        {"\"Total: \"0", 42.0, "Total: 42"},
        {"0.00;(0.00);'nil'", 7.0, "7.00"},
        {"0.00;(0.00);'nil'", -5.0, "(5.00)"},
        {"0.00;(0.00);'nil'", 0.0, "nil"},
        {"0.00;(0.00);'nil'", -0.001, "nil"},
        {"0.00;;", -5.0, "-5.00"},
        {"'a;b' 0", 3.0, "a;b 3"},
        {"", 0.5, "0.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QLatin1String(c.format), c.value), QLatin1String(c.text))
            << c.format << " " << c.value;
}

// ---- Parsing ------------------------------------------------------------------

TEST_F(RtlTest, TryStrToFloatAcceptsTheRegionalForm)
{
    // Blanks are allowed on both sides, and digits may be missing on one side of the decimal point
    // but not on both.
    const std::vector<std::pair<const char *, double>> accepted = {
        {"0", 0.0},       {"12", 12.0},     {"-12.5", -12.5},  {"+3.25", 3.25},
        {"  7.5  ", 7.5}, {".5", 0.5},      {"5.", 5.0},       {"1e3", 1000.0},
        {"1.5E-2", 0.015}, {"-2e+2", -200.0}, {"0.3", 0.3},    {"123456789.12", 123456789.12},
    };
    for (const auto &[text, expected] : accepted) {
        double value = -1;
        EXPECT_TRUE(TryStrToFloat(QLatin1String(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // The thousand separator is refused even where it stands correctly, so text from NumberText
    // does not always read back. 1e999 has a valid form but is too large for a double.
    for (const char *text : {"", " ", "abc", "1,5", "1,000.5", "1.2.3", "1e", "e5", ".", "-", "1 000",
                             "12a", "0x10", "inf", "nan", "1e999"}) {
        double value = -1;
        EXPECT_FALSE(TryStrToFloat(QLatin1String(text), value)) << text;
        EXPECT_EQ(value, -1) << "unchanged on failure: " << text;
    }
}

TEST_F(RtlTest, ParsingFollowsACommaSeparator)
{
    const RegionalOverride comma(commaSettings());
    double value = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("1,5"), value));
    EXPECT_EQ(value, 1.5);
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("-0,25e1"), value));
    EXPECT_EQ(value, -2.5);
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1.5"), value));
    // FloatToStr keeps 15 digits, so the way through text gives 0.333333333333333 and not the
    // double nearest to one third.
    EXPECT_EQ(StrToFloat(FloatToStr(1.0 / 3.0)), 0.333333333333333);
}

// Files of other programs: digits and points only, under either regional
// separator; such a text is read with the full stop.
TEST_F(RtlTest, NumericTextHoldsOnlyDigitsAndPoints)
{
    for (const RegionalSettings &settings : {regional(), commaSettings()}) {
        const RegionalOverride region(settings);
        // A yes here does not promise a number: 1.2.3 and a lone full stop pass, though
        // TryPointStrToFloat refuses both.
        for (const char *yes : {"12.50", "1.2.3", "0", ".", "007"})
            EXPECT_TRUE(IsNumericText(QLatin1String(yes))) << yes;
        for (const char *no : {"", "-5", "1,5", " 1", "1 ", "+1", "1e3", "12a"})
            EXPECT_FALSE(IsNumericText(QLatin1String(no))) << no;
        double value = -1;
        EXPECT_TRUE(TryPointStrToFloat(QStringLiteral("104.12"), value));
        EXPECT_EQ(value, 104.12);
    }
}

// Typed hours and quantities read with a full stop on every computer:
// blanks only before the number, and the regional comma never separates.
TEST_F(RtlTest, PointNumbersTakeAFullStopWhateverTheRegionalSettings)
{
    // The comma settings are in force so that any use of the regional separator would show: 7,5
    // has to fail and 9.00 has to be read. Unlike TryStrToFloat, this function refuses a blank
    // after the number, and a tab before it.
    const RegionalOverride comma(commaSettings());
    const std::vector<std::pair<const char *, double>> accepted = {
        {"9.00", 9.0},  {"  7.5", 7.5},    {"-2.25", -2.25}, {"+4", 4.0},     {".5", 0.5},
        {"5.", 5.0},    {"1.5e2", 150.0},  {"2E-1", 0.2},    {"-3e+1", -30.0}, {"0", 0.0},
    };
    for (const auto &[text, expected] : accepted) {
        double value = -1;
        EXPECT_TRUE(TryPointStrToFloat(QLatin1String(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char *text : {"", "   ", "7,5", "7.5 ", "7.5x", "1.2.3", "1e", "e3", ".", "+", "- 1", "1 000",
                             "0x10", "$10", "inf", "nan", "1e999", "\t7"}) {
        double value = -1;
        EXPECT_FALSE(TryPointStrToFloat(QLatin1String(text), value)) << text;
        EXPECT_EQ(value, -1) << "unchanged on failure: " << text;
    }
}

TEST_F(RtlTest, StrToFloatNamesTheTextInItsError)
{
    EXPECT_EQ(StrToFloat(QStringLiteral(" 42.5")), 42.5);
    try {
        StrToFloat(QStringLiteral("abc"));
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QLatin1String("'abc' is not a valid floating point value"));
    }
}

// Decimal text must fit an int, but hexadecimal text may fill all 32 bits and is taken as a bit
// pattern, so $FFFFFFFF is -1 while 2147483648 is refused. A minus sign may stand before the
// hexadecimal mark. Blanks are accepted only in front.
TEST(StrToIntTest, ReadsDecimalAndHexadecimalIntegers)
{
    const std::vector<std::pair<const char *, int>> accepted = {
        {"0", 0},           {"42", 42},        {"-42", -42},     {"+7", 7},
        {"  12", 12},       {"$1F", 31},       {"0x10", 16},     {"-$10", -16},
        {"$FFFFFFFF", -1},  {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto &[text, expected] : accepted) {
        int value = -99;
        EXPECT_TRUE(TryStrToInt(QLatin1String(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char *text : {"", " ", "abc", "12 ", "1.5", "1e3", "2147483648", "-2147483649", "$", "0x",
                             "$100000000", "--1"}) {
        int value = -99;
        EXPECT_FALSE(TryStrToInt(QLatin1String(text), value)) << text;
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 9), 9);
    EXPECT_EQ(StrToIntDef(QStringLiteral("8"), 9), 8);
    EXPECT_EQ(StrToInt(QStringLiteral("-5")), -5);
    try {
        StrToInt(QStringLiteral("1.5"));
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QLatin1String("'1.5' is not a valid integer value"));
    }
}

// ---- Dates --------------------------------------------------------------------

TEST_F(RtlTest, DatesFollowTheShortDateFormat)
{
    // Writing fills day and month to two digits; reading also takes one digit and blanks around
    // the separators. An invalid QDate is written as empty text.
    const QDate date(2024, 3, 5);
    EXPECT_EQ(DateToStr(date), QLatin1String("2024/03/05"));
    EXPECT_EQ(DateToStr(QDate()), QString());
    for (const char *text : {"2024/03/05", "2024/3/5", " 2024 / 3 / 5 "})
        EXPECT_EQ(StrToDate(QLatin1String(text)), date) << text;

    const RegionalOverride comma(commaSettings());  // "dd.MM.yyyy"
    EXPECT_EQ(DateToStr(date), QLatin1String("05.03.2024"));
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2024")), date);
    // Without a year the current one is used, so the expected date is worked out from today.
    EXPECT_EQ(StrToDate(QStringLiteral("5.3")), QDate(QDate::currentDate().year(), 3, 5));
}

// The window runs from 50 years back to 49 years ahead, exactly a hundred years, so a two-digit
// year has one meaning. If the current year is 2025, 74 means 2074 and 75 means 1975.
TEST_F(RtlTest, TwoDigitYearsLieWithinFiftyYearsOfToday)
{
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(StrToDate(QString::number(thisYear % 100) + QStringLiteral("/1/2")), QDate(thisYear, 1, 2));
    const int later = (thisYear + 49) % 100;
    EXPECT_EQ(StrToDate(QString::number(later) + QStringLiteral("/1/2")).year(), thisYear + 49);
    const int earlier = (thisYear - 50) % 100;
    EXPECT_EQ(StrToDate(QString::number(earlier) + QStringLiteral("/1/2")).year(), thisYear - 50);
    EXPECT_EQ(StrToDate(QStringLiteral("0024/1/2")).year(), 24);  // four digits are taken as they stand
}

TEST_F(RtlTest, InvalidDatesAreRefused)
{
    // Besides wrong forms the list has dates of the right form that do not exist, such as 30
    // February. The separator must be the one of the format, and a year alone is not enough.
    for (const char *text : {"", "2024", "2024-03-05", "2024/02/30", "2024/13/01", "2024/03/05/", "2024/03/05x",
                             "abc", "2024//05"}) {
        QDate date(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(QLatin1String(text), date)) << text;
        EXPECT_EQ(date, QDate(2000, 1, 1)) << text;
    }
    try {
        StrToDate(QStringLiteral("2024/02/30"));
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QLatin1String("'2024/02/30' is not a valid date"));
    }
}

TEST_F(RtlTest, MonthNameFormatsAreReadByQt)
{
    // Only the date format differs from the fixture's settings. The format has a month name and
    // blanks as separators, and has to work in both directions.
    RegionalSettings settings = pointSettings();
    settings.shortDateFormat = QStringLiteral("d MMM yyyy");
    const RegionalOverride names(settings);
    EXPECT_EQ(DateToStr(QDate(2024, 3, 5)), QLatin1String("5 Mar 2024"));
    EXPECT_EQ(StrToDate(QStringLiteral("5 Mar 2024")), QDate(2024, 3, 5));
}

// ---- Text files ---------------------------------------------------------------

class TextFileTest : public ::testing::Test {
protected:
    // Only builds the name; no file is created, so tests can also use it for files that must be
    // missing.
    QString path(const char *name) const { return temp.filePath(QLatin1String(name)); }
    // Each test gets a new folder, which is removed with its files when the fixture is destroyed,
    // so tests can share file names.
    QTemporaryDir temp;
};

// The euro sign is byte 80 in Windows-1252, which tells it from Latin-1, where that byte is a
// control character. Each line gets its CR LF, the last one too, and an empty line is just the CR
// LF.
TEST_F(TextFileTest, WritesWindows1252WithCrLfAndReadsItBack)
{
    const QStringList lines = {QStringLiteral("Café"), QString(), QStringLiteral("€ 5")};
    WriteTextFile(path("out.txt"), lines);
    EXPECT_EQ(fileBytes(path("out.txt")), QByteArray("Caf\xe9\r\n\r\n\x80 5\r\n"));
    EXPECT_EQ(ReadTextFile(path("out.txt")), lines);
}

TEST_F(TextFileTest, CharactersOutsideWindows1252BecomeQuestionMarks)
{
    WriteTextFile(path("out.txt"), {QString::fromUtf8("Łódź \U0001F600!\x1a")});
    // The emoji is two QChars in a QString but must give a single question mark. The literal is
    // split after f3 because the d that follows would be read as another hexadecimal digit.
    EXPECT_EQ(fileBytes(path("out.txt")), QByteArray("?\xf3" "d? ?!\x1a\r\n"));
}

TEST_F(TextFileTest, WriteReplacesAndAppendAdds)
{
    WriteTextFile(path("log.txt"), {QStringLiteral("old"), QStringLiteral("lines")});
    WriteTextFile(path("log.txt"), {QStringLiteral("first")});
    AppendTextLines(path("log.txt"), {QStringLiteral("second"), QStringLiteral("third")});
    // The file does not exist yet, so appending has to create it.
    AppendTextLines(path("new.txt"), {QStringLiteral("only")});
    EXPECT_EQ(fileBytes(path("log.txt")), QByteArray("first\r\nsecond\r\nthird\r\n"));
    EXPECT_EQ(fileBytes(path("new.txt")), QByteArray("only\r\n"));
}

TEST_F(TextFileTest, ReadsLfAndCrLfLineEnds)
{
    // A line end closes a line and does not start another, so an empty file has no lines and a
    // lone CR LF has one empty line. A CR is dropped before LF or at the end of the file and kept
    // elsewhere. Byte arrays with NULs inside need their length given. In the case of 65535
    // letters CR is byte 65536 and LF the one after it; 65536 letters are also the longest line
    // the default bounds allow.
    const std::vector<std::pair<QByteArray, QStringList>> cases = {
        {"one\ntwo\r\nthree", {"one", "two", "three"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"caf\xe9\n", {QStringLiteral("café")}},
        {"last\r", {"last"}},
        {"a\rb\n", {"a\rb"}},
        // A byte order mark gives the encoding and is not part of the text.
        {"\xEF\xBB\xBF" "caf\xc3\xa9\r\n\xe2\x82\xac", {QStringLiteral("café"), QStringLiteral("€")}},
        {QByteArray("\xFF\xFE" "c\0\xe9\0\r\0\n\0\xac\x20", 12), {QStringLiteral("cé"), QStringLiteral("€")}},
        {QByteArray("\xFE\xFF" "\0c\0\xe9\0\n", 8), {QStringLiteral("cé")}},
        // Lines and line ends across the pieces the file is read in.
        {QByteArray(65535, 'a') + "\r\nb", {QString(65535, QLatin1Char('a')), "b"}},
        {QByteArray(65536, 'a') + "\r\n", {QString(65536, QLatin1Char('a'))}},
    };
    for (const auto &[bytes, lines] : cases) {
        writeBytes(path("in.txt"), bytes);
        EXPECT_EQ(ReadTextFile(path("in.txt")), lines) << bytes.left(40).toStdString();
    }
}

// A file beyond the bounds of a text file, or one that holds a NUL, is
// refused naming the file and the bound; the size of a file is checked
// before it is read, so a huge one costs nothing.
TEST_F(TextFileTest, AFileBeyondTheBoundsIsRefusedNamingTheBound)
{
    // Small bounds keep the cases readable; the cases with empty braces use the default bounds.
    TextFileBounds small;
    small.maxBytes = 24;
    small.maxLines = 3;
    small.maxLineLength = 8;
    // Each case goes just past its bound: 10 + 10 + 5 is 25 bytes against 24, and 9 characters
    // stand against 8. The case with too many bytes also has lines that are too long, but the size
    // has to be named, since it is checked first. The line end does not count towards the length
    // of a line.
    const struct {
        const char *what;
        QByteArray bytes;
        TextFileBounds bounds;
        const char *reason;
    } cases[] = {
        {"a line too long", "ok\r\n" + QByteArray(65537, 'x') + "\r\n", {}, "line 2 is longer than 65536 characters"},
        {"a line too long without an end", "ok\n" + QByteArray(200000, 'x'), {}, "line 2 is longer than 65536 characters"},
        {"a NUL", QByteArray("one\ntwo\nth\0ree\n", 15), {}, "line 3 holds a NUL character"},
        {"UTF-16 without its mark", QByteArray("o\0n\0e\0", 6), {}, "line 1 holds a NUL character"},
        {"more bytes", "123456789\n123456789\n12345", small, "it is larger than 24 bytes"},
        {"more lines", "1\n2\n3\n4\n", small, "it has more than 3 lines"},
        {"a longer line", "12345678\r\n123456789\r\n", small, "line 2 is longer than 8 characters"},
    };
    for (const auto &c : cases) {
        writeBytes(path("in.txt"), c.bytes);
        try {
            ReadTextLines(path("in.txt"), [](const QString &, int) {}, c.bounds);
            ADD_FAILURE() << c.what << ": read";
        } catch (const FileReadError &e) {
            EXPECT_EQ(e.path(), path("in.txt")) << c.what;
            // Only the start of the reason is compared, so more detail may follow it.
            EXPECT_TRUE(e.reason().startsWith(QString::fromUtf8(c.reason))) << c.what << ": " << e.reason().toStdString();
            EXPECT_EQ(e.message(), QStringLiteral("Cannot read file \"%1\": %2").arg(path("in.txt"), e.reason()));
        }
    }
    // At the bounds, everything is read.
    writeBytes(path("in.txt"), "12345678\n12345678\n\r\n");
    QStringList lines;
    // The number is stored with the line, which also checks that counting starts at 1 and includes
    // empty lines.
    ReadTextLines(path("in.txt"), [&](const QString &line, int number) { lines << QStringLiteral("%1:%2").arg(number).arg(line); },
                  small);
    EXPECT_EQ(lines, (QStringList{"1:12345678", "2:12345678", "3:"}));

    // 17 MB that are never read: the file has no data, only its size.
    QFile huge(path("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 17 * 2^20 bytes, one megabyte over the default bound. Growing the file by its size alone
    // avoids writing that much data.
    ASSERT_TRUE(huge.resize(qint64(17) << 20));
    huge.close();
    try {
        ReadTextFile(huge.fileName());
        ADD_FAILURE() << "a file of 17 MB was read";
    } catch (const FileReadError &e) {
        EXPECT_EQ(e.reason(), QStringLiteral("it is larger than 16 MB, the most a text file may hold"));
    }

    // A file read whole, within its bound and beyond it.
    writeBytes(path("picture.png"), QByteArray("\x89PNG\0\r\n", 7));
    // The bound is inclusive: 7 bytes pass with a bound of 7 and fail with 6. The NUL and the CR
    // LF must come back unchanged, since this function reads bytes and not text.
    EXPECT_EQ(ReadFileBytes(path("picture.png"), 7), QByteArray("\x89PNG\0\r\n", 7));
    EXPECT_THROW(ReadFileBytes(path("picture.png"), 6), FileReadError);
    EXPECT_THROW(ReadFileBytes(path("missing.png"), 6), FileReadError);
}

TEST_F(TextFileTest, FailuresNameTheFile)
{
    const QString missing = path("missing.txt");
    try {
        ReadTextFile(missing);
        FAIL() << "no error";
    } catch (const InOutError &e) {
        EXPECT_EQ(e.path(), missing);
        EXPECT_TRUE(e.message().contains(missing));
    }
    // Even with no lines to write, a missing folder is an error; it is not created on the way.
    EXPECT_THROW(WriteTextFile(path("no/such/folder.txt"), {}), InOutError);
    EXPECT_THROW(AppendTextLines(path("no/such/folder.txt"), {}), InOutError);
}

// ---- Paths --------------------------------------------------------------------

TEST(JoinPathTest, JoinsWithOneSlash)
{
    // Backslashes become slashes, before the second part is tested for being absolute: \abs\x
    // counts as absolute and replaces the first part. An empty first part adds no slash.
    const std::vector<std::tuple<const char *, const char *, const char *>> cases = {
        {"/data/pay", "VERWERK.INI", "/data/pay/VERWERK.INI"},
        {"/data/pay/", "VERWERK.INI", "/data/pay/VERWERK.INI"},
        {"/data/pay", "Sub\\File.txt", "/data/pay/Sub/File.txt"},
        {"/data/pay", "/etc/x", "/etc/x"},
        {"/data/pay", "\\abs\\x", "/abs/x"},
        {"", "File.txt", "File.txt"},
        {"/", "x", "/x"},
        {"rel", "x", "rel/x"},
    };
    for (const auto &[a, b, joined] : cases)
        EXPECT_EQ(JoinPath(QLatin1String(a), QLatin1String(b)), QLatin1String(joined)) << a << " + " << b;
}

TEST_F(TextFileTest, FindsFilesIgnoringLetterCase)
{
    // Empty files are enough, since only their names are looked at. The result has the letter case
    // found on disk, not the one asked for.
    writeBytes(path("Verwerk.INI"), "");
    const QString folder = temp.path();
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("VERWERK.ini")), path("Verwerk.INI"));
    EXPECT_EQ(FindFileCaseInsensitive(folder + QLatin1Char('/'), QStringLiteral("verwerk.ini")), path("Verwerk.INI"));
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("Other.ini")), QString());

    // The two names are separate files only on a file system that tells upper from lower case,
    // which this part of the test needs.
    writeBytes(path("VERWERK.INI"), "");
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("VERWERK.INI")), path("VERWERK.INI"));  // exact first
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("Verwerk.INI")), path("Verwerk.INI"));

    // The folder has to be made first, because writeBytes creates files only.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Sub")));
    writeBytes(path("Sub/Data.TXT"), "");
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("Sub\\data.txt")), path("Sub/Data.TXT"));
    EXPECT_EQ(FindFileCaseInsensitive(folder, QStringLiteral("sub")), QString());  // folders are not files
}
