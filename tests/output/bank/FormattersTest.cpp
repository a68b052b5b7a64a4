// The field formatters, case by case, under both decimal separators.

#include "BankFixture.h"

#include "output/bank/Formatters.h"
#include "platform/rtl/Regional.h"

#include <gtest/gtest.h>

namespace kv::rtl {
// The separators a case runs under, as the test list shows them.
static void PrintTo(const RegionalSettings &r, std::ostream *os)
{
    *os << "decimal '" << QString(r.decimalSeparator).toStdString() << "', thousands '"
        << QString(r.thousandSeparator).toStdString() << "', dates " << r.shortDateFormat.toStdString();
}
}  // namespace kv::rtl

namespace kv::bank {
namespace {

const rtl::RegionalSettings kPoint{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")};
// Differs from kPoint in both separators and the date format, while the expected texts are the
// same for both. A formatter that used the regional separator would fail under this one.
const rtl::RegionalSettings kComma{QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd.MM.yyyy")};

class Formatters : public ::testing::TestWithParam<rtl::RegionalSettings> {
protected:
    // As a member it is set up before the test body and goes when that test ends, so the settings
    // are in force while the case tables below are filled.
    rtl::RegionalOverride m_regional{GetParam()};
};

TEST_P(Formatters, TextFields)
{
    struct Case {
        QString result, expected;
    };
    // Text that is too long loses its right end, even when aligned right: "123456" in four places
    // gives "1234". For an amount that would drop the low digits, so a width has to be checked
    // before filling. DigitsZeroFill drops dashes and blanks first, then cuts or fills, so
    // "1-2-3-4" in three places gives "123". IntZeroFill puts its zeros before a minus sign, so -5
    // in four places is "00-5".
    const Case cases[] = {
        {PadField(5, "ABCDEFG"), "ABCDE"},
        {PadField(5, "AB"), "AB   "},
        {PadField(5, "ABCDE"), "ABCDE"},
        {PadField(0, "AB"), ""},
        {PadField(-3, "AB"), ""},
        {PadField(3, " "), "   "},
        {LeftAlignFill("Salary", 10, ' '), "Salary    "},
        {LeftAlignFill("", 3, '0'), "000"},
        {LeftAlignFill("ABCDEFG", 4, ' '), "ABCD"},
        {RightAlignFill("12345", 11, '0'), "00000012345"},
        {RightAlignFill("12345", 11, ' '), "      12345"},
        {RightAlignFill("123456", 11, ' '), "     123456"},  // 1234.56 in cents: five spaces
        {RightAlignFill("123456", 4, '0'), "1234"},
        {DigitsZeroFill(5, "12-3"), "00123"},
        {DigitsZeroFill(3, "1-2-3-4"), "123"},
        {DigitsZeroFill(4, "7"), "0007"},
        {DigitsZeroFill(4, ""), "0000"},
        {DigitsZeroFill(16, "62 0012-345 67"), "0000062001234567"},
        {DigitsZeroFill(6, "ab"), "000000"},
        {RepeatText(3, "0"), "000"},
        {RepeatText(1, "0"), ""},
        {RepeatText(178, "0"), QString(178, '0')},
        {RepeatText(2, "ab"), ""},
        {RepeatText(3, "abcd"), "abcdabcdabcd"},  // longer than the count: counts as one character
        {IntZeroFill(3, 1), "001"},
        {IntZeroFill(2, 123), "12"},
        {IntZeroFill(4, -5), "00-5"},
        {IntZeroFill(6, 0), "000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, c.expected);
}

TEST_P(Formatters, AmountsAlwaysWithAPoint)
{
    struct Case {
        double amount;
        const char *cents, *twoDecimals;
    };
    // Cents have at least three digits, so 0.05 is "005", and a minus sign comes on top of them,
    // as in "-013". Rounding can add a digit: 999999.996 carries over to 1000000.00.
    const Case cases[] = {
        {7.5, "750", "7.50"},       {0.05, "005", "0.05"},         {0, "000", "0.00"},
        {-1.2, "-120", "-1.20"},    {100, "10000", "100.00"},      {1234.56, "123456", "1234.56"},
        {0.01, "001", "0.01"},
        // Rounded on the double's 18-digit decimal form: 1.005 lies below the
        // tie, 0.125 is one and goes away from zero.
        {1.005, "100", "1.00"},     {1.015, "101", "1.01"},        {2.675, "267", "2.67"},
        {0.125, "013", "0.13"},     {-0.125, "-013", "-0.13"},     {999999.996, "100000000", "1000000.00"},
        {12345678.9, "1234567890", "12345678.90"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AmountToCents(c.amount), c.cents) << c.amount;
        EXPECT_EQ(AmountTwoDecimals(c.amount), c.twoDecimals) << c.amount;
        // The way through WrittenCents must give the same text as the direct one, so a total added
        // up in whole cents agrees with the amounts as written; 1.005 counts as 100 in both.
        EXPECT_EQ(CentsText(WrittenCents(c.amount)), c.cents) << c.amount;
        EXPECT_EQ(CentsTwoDecimals(WrittenCents(c.amount)), c.twoDecimals) << c.amount;
    }
}

TEST_P(Formatters, WidthOfANumber)
{
    EXPECT_TRUE(FitsWidth(999999, 6));
    EXPECT_FALSE(FitsWidth(1000000, 6));
    // The minus sign takes a place: -99 fills three, and -100 would need four.
    EXPECT_TRUE(FitsWidth(-99, 3));
    EXPECT_FALSE(FitsWidth(-100, 3));
}

// The names go by index, so they must keep the order of the values: kPoint first, then kComma.
INSTANTIATE_TEST_SUITE_P(Separators, Formatters, ::testing::Values(kPoint, kComma),
                         [](const auto &info) { return info.index == 0 ? "Point" : "Comma"; });

TEST(AccountHash, KeepsTheRightmostTwelveDigitsOfTheWholeSum)
{
    struct Case {
        std::initializer_list<const char *> accounts;
        const char *hash;
    };
    const Case cases[] = {
        {{}, "000000000000"},
        {{"00000000123"}, "000000000123"},
        // The published examples: two accounts whose sum has 12 digits.
        {{"01983075795", "04079323748"}, "006062399543"},
        {{"62480444406", "04079323748"}, "066559768154"},
        // 13 digits: the leading digit goes.
        {{"99999999999", "99999999999", "99999999999", "99999999999", "99999999999", "99999999999", "99999999999",
          "99999999999", "99999999999", "99999999999"},
         "999999999990"},
        {{"1234-567-890", "9 9"}, "000001234567989"},
    };
    for (const Case &c : cases) {
        // A new hash for each case, since add() keeps a running sum. Dashes and blanks are left
        // out of it: "1234-567-890" and "9 9" add up to 1234567989.
        AccountHash hash;
        for (const char *account : c.accounts)
            hash.add(account);
        // One expected text is written with fifteen digits, and right(12) cuts it to the width of
        // the hash, "001234567989"; the others have twelve already.
        EXPECT_EQ(hash.text(), QString(c.hash).right(12));
    }
}

TEST(AccountHash, ManyLongAccountsAddExactly)
{
    // A million 19-digit accounts would overflow 64 bits as a plain sum.
    AccountHash hash;
    // One such account still fits an unsigned 64-bit number, but two added together do not.
    // Dropping all but the last twelve digits along the way leaves the result unchanged, because
    // higher digits cannot affect lower ones in a sum.
    for (int n = 0; n < 1000000; ++n)
        hash.add("9999999999999999999");
    // 10^6 * (10^19 - 1) = 10^25 - 10^6: its last twelve digits.
    EXPECT_EQ(hash.text(), "999999000000");
}

}  // namespace
}  // namespace kv::bank
