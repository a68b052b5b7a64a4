// The money roundings and the coin count, case by case.

#include "data/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace kv::data;

namespace {

TEST(RoundToCents, RoundsHalfUpOnTheFiveDecimalText)
{
    const struct {
        double amount, expected;
    } cases[] = {
        {12.345, 12.35},     {12.344, 12.34},     {12.3449, 12.34},  {12.344996, 12.35}, {12.34499, 12.34},
        {7.005, 7.01},       {0.004, 0},          {0.005, 0.01},     {100, 100},         {34.56, 34.56},
        {1.995, 2},          {0.125, 0.13},       {999.995, 1000},   {0, 0},
        {12345678.125, 12345678.13},  // wider than ten characters of text
        {-12.345, -12.35},   {-12.34, -12.34},    {-0.5, -0.5},      {-0.004, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundToCents(c.amount), c.expected) << c.amount;
}

TEST(RoundToCents, ANegativeAmountThatRoundsAwayIsPlainZero)
{
    EXPECT_FALSE(std::signbit(RoundToCents(-0.004)));
    EXPECT_FALSE(std::signbit(RoundToCents(-0.0)));
}

TEST(RoundToCents, LeavesWhatHasNoCentsAlone)
{
    EXPECT_EQ(RoundToCents(1e15), 1e15);
    EXPECT_TRUE(std::isinf(RoundToCents(INFINITY)));
    EXPECT_TRUE(std::isnan(RoundToCents(NAN)));
}

TEST(RoundToCentsHalfEven, TiesGoToTheEvenCentOnTheDecimalValue)
{
    const struct {
        double amount, expected;
    } cases[] = {
        {0.125, 0.12},     // an exact tie
        {0.375, 0.38},     // an exact tie, up to the even cent
        {-0.125, -0.12},
        {0.135, 0.14},
        {8.5 * 12.345, 104.93},
        {104.935, 104.94},
        {7, 7},
        {1e15, 1e15},      // beyond the currency range: as it is
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundToCentsHalfEven(c.amount), c.expected) << c.amount;
    EXPECT_TRUE(std::isnan(RoundToCentsHalfEven(NAN)));
}

// Both roundings on the amount as typed, whichever side of the decimal tie
// its double lies: 2.675 and 0.015 lie below it, 1.005 below, 0.135 above.
// Half up takes every tie up, half even the tie to the even cent; a near
// tie goes the way its digits say, except that the line amount's rounding
// takes the four-decimal value, in which 2.67496 and 0.01499 are the ties
// 2.6750 and 0.0150.
TEST(CentRoundings, TiesAndNearTiesOfWhatTheClerkTyped)
{
    const struct {
        double amount, halfUp, halfEven;
    } cases[] = {
        {2.675, 2.68, 2.68},   {0.015, 0.02, 0.02},   {1.005, 1.01, 1.0},    {0.135, 0.14, 0.14},
        {2.665, 2.67, 2.66},   {0.025, 0.03, 0.02},   {1.115, 1.12, 1.12},   {10.005, 10.01, 10.0},
        {-2.675, -2.68, -2.68}, {-0.015, -0.02, -0.02}, {-2.665, -2.67, -2.66},
        {2.6749, 2.67, 2.67},  {2.6751, 2.68, 2.68},  {2.67496, 2.67, 2.68}, {2.67494, 2.67, 2.67},
        {2.66496, 2.66, 2.66}, {0.01499, 0.01, 0.02}, {1234567.895, 1234567.9, 1234567.9},
        {1234567.885, 1234567.89, 1234567.88},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RoundToCents(c.amount), c.halfUp) << c.amount;
        EXPECT_EQ(RoundToCentsHalfEven(c.amount), c.halfEven) << c.amount;
    }
}

TEST(CoinRoundingText, ReadsTheCompanySettingsExactly)
{
    EXPECT_EQ(coinRounding("05c", "Na Onder"), (CoinRounding{Coin::Cent5, true}));
    EXPECT_EQ(coinRounding("R10", "Na Bo"), (CoinRounding{Coin::Rand10, false}));
    EXPECT_EQ(coinRounding("01c", ""), (CoinRounding{Coin::Cent1, false}));
    EXPECT_EQ(coinRounding("50c", "na onder"), (CoinRounding{Coin::Cent50, false}));
    for (const char *unset : {"", "5c", "r5", " R5", "R2"})
        EXPECT_EQ(coinRounding(unset, "Na Bo").coin, Coin::None) << unset;
}

struct CoinCase {
    const char *coin;
    double net;
    double expected;
};

void expectCoins(const char *direction, std::initializer_list<CoinCase> cases)
{
    for (const CoinCase &c : cases) {
        const std::optional<double> rounded = RoundToCoin(c.net, coinRounding(c.coin, direction));
        ASSERT_TRUE(rounded.has_value()) << c.coin << " " << c.net;
        EXPECT_EQ(*rounded, c.expected) << c.coin << " " << direction << " " << c.net;
    }
}

TEST(RoundToCoin, UpToTheNextMultipleOfTheCoin)
{
    expectCoins("Na Bo", {{"01c", 123.47, 123.47}, {"05c", 123.41, 123.45}, {"05c", 123.46, 123.50},
                          {"05c", 123.45, 123.45}, {"05c", 123.40, 123.40}, {"05c", 123.99, 124.00},
                          {"10c", 123.41, 123.50}, {"10c", 123.40, 123.40}, {"10c", 9.99, 10.00},
                          {"50c", 10.49, 10.50},   {"50c", 10.51, 11.00},   {"50c", 10.50, 10.50},
                          {"50c", 10.00, 10.00},   {"R1", 10.01, 11},       {"R1", 10.00, 10},
                          {"R5", 123.40, 125},     {"R5", 127.00, 130},     {"R5", 125.00, 125},
                          {"R5", 125.01, 130},     {"R5", 120.00, 120},     {"R5", 0.40, 5},
                          {"R5", 1999.99, 2000},   {"R10", 120.01, 130},    {"R10", 120.00, 120},
                          {"R10", 0.01, 10},       {"05c", 0, 0},           {"R10", 0, 0}});
    expectCoins("", {{"05c", 123.41, 123.45}});  // any direction but "Na Onder" is up
}

TEST(RoundToCoin, DownToThePreviousMultipleOfTheCoin)
{
    expectCoins("Na Onder", {{"01c", 123.47, 123.47}, {"05c", 123.47, 123.45}, {"05c", 123.44, 123.40},
                             {"05c", 123.45, 123.45}, {"10c", 123.49, 123.40}, {"50c", 10.51, 10.50},
                             {"50c", 10.49, 10.00},   {"R1", 10.99, 10},
                             // R5 and R10 down: whole Rands, the previous multiple of the coin.
                             {"R5", 123.40, 120},     {"R5", 127.00, 125},     {"R5", 125.00, 125},
                             {"R5", 0.40, 0},         {"R10", 129.99, 120},    {"R10", 120.00, 120}});
}

TEST(RoundToCoin, ANegativeNetIsLeftAsItIs)
{
    expectCoins("Na Bo", {{"05c", -12.34, -12.34}, {"R5", -12.34, -12.34}});
    expectCoins("Na Onder", {{"R10", -0.01, -0.01}, {"50c", -10.51, -10.51}});
}

TEST(RoundToCoin, AnUnsetCoinGivesNothing)
{
    EXPECT_FALSE(RoundToCoin(123.41, coinRounding("", "Na Bo")).has_value());
    EXPECT_FALSE(RoundToCoin(-5, coinRounding("R50", "Na Onder")).has_value());
}

TEST(CountDenomination, CountsWholeUnitsInSixtyFourBits)
{
    const struct {
        double amount, denomination;
        qint64 expected;
    } cases[] = {
        {450, 200, 2}, {200, 200, 1}, {199.99, 200, 0}, {0, 5, 0}, {-3, 1, 0},
        {0.4, 0.2, 2}, {0.3, 0.1, 3},  // the decimal values, not the doubles' residue
        {1388.85, 200, 6}, {5, 0, 0}, {5, -1, 0},
        {1e12, 200, 5'000'000'000}, {900000000000000.25, 0.01, 90'000'000'000'000'025},
        {1e20, 200, 0}, {NAN, 1, 0},  // outside the currency range
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountDenomination(c.amount, c.denomination), c.expected) << c.amount << " / " << c.denomination;
}

TEST(ExactMoney, AddsAndSubtractsInFourDecimals)
{
    EXPECT_EQ(ExactMoneySum({0.1, 0.2, 0.3}), 0.6);
    EXPECT_NE(0.1 + 0.2 + 0.3, 0.6);
    EXPECT_EQ(ExactMoneyDifference(0.3, 0.1), 0.2);
    EXPECT_EQ(ExactMoneySum({1.23456}), 1.2346);
    EXPECT_EQ(ExactMoneySum({}), 0);
}

}  // namespace
