#pragma once
// The program's roundings of money amounts, each in one function: whole
// cents half up (every money result), whole cents with ties to even (the
// pay sheet's line amounts), the net pay rounded to the coin the company
// pays out, the count of notes or coins in an amount, and exact money
// arithmetic on the four-decimal currency type.

#include "platform/rtl/Rounding.h"

#include <QString>

#include <initializer_list>
#include <optional>

namespace kv::data {

// The amount rounded to whole cents, half away from zero, on its decimal
// digits: the magnitude is written with five decimals (rounded there), the
// cents are read from that text and one cent is added when the third
// decimal is 5 or more; the sign is applied to the rounded magnitude.
// 12.345 -> 12.35, 12.344996 -> 12.35 (it reads 12.34500), -12.345 -> -12.35,
// -0.004 -> 0. Amounts that are not finite, and magnitudes of 1e15 and more
// (no cents left in a double), come back unchanged.
double RoundToCents(double amount);

// The amount rounded to whole cents with ties to the even cent, on its
// decimal value: the amount is taken as the four-decimal currency value
// (rtl::ToCurrency) and that is rounded to cents, ties to even. So the
// amount typed is what counts, not the binary double below or above it:
// 2.675 -> 2.68, 0.015 -> 0.02, 0.125 -> 0.12, -0.125 -> -0.12, and
// 2.67496 (2.6750 in four decimals) -> 2.68. Amounts that are not finite
// or lie outside the currency range come back unchanged. The pay sheet's
// line amounts use it.
double RoundToCentsHalfEven(double amount);

// The coin to which the company rounds the net pay (FIRMA `Afronding`).
enum class Coin { None, Cent1, Cent5, Cent10, Cent50, Rand1, Rand5, Rand10 };

struct CoinRounding {
    Coin coin = Coin::None;
    bool down = false;  // `Afronding1` "Na Onder"; any other text rounds up

    friend bool operator==(const CoinRounding &, const CoinRounding &) = default;
};

// "01c", "05c", "10c", "50c", "R1", "R5" or "R10" (exactly; anything else,
// the empty text included, is Coin::None) and the direction text.
CoinRounding coinRounding(const QString &afronding, const QString &afronding1);

// The net pay rounded to the coin, worked out on its two-decimal text (the
// last digit, the cents, the units digit and the tens part of the Rands):
// up to the next multiple of the coin, or down to the previous one. Empty
// for Coin::None. "R5" and "R10" give whole Rands in both directions.
// A negative net comes back unchanged: no coin can pay it.
std::optional<double> RoundToCoin(double net, CoinRounding rounding);

// How many whole units of the denomination the amount holds, counted by
// division of the four-decimal currency values in 64 bits: the largest n
// for which amount - n x denomination stays at zero or above.
// CountDenomination(0.4, 0.2) = 2, CountDenomination(199.99, 200) = 0,
// CountDenomination(1e12, 200) = 5000000000. A zero or negative amount, one
// outside the currency range, and a denomination that is not above zero
// (in four decimals) give 0.
qint64 CountDenomination(rtl::Currency amount, rtl::Currency denomination);
qint64 CountDenomination(double amount, double denomination);

// Sums and differences of money in the four-decimal currency type (each
// amount converted with rtl::ToCurrency, the result converted back).
double ExactMoneySum(std::initializer_list<double> amounts);
double ExactMoneyDifference(double minuend, double subtrahend);

}  // namespace kv::data
