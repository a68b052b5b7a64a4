#pragma once
// The runtime's roundings of floating values to whole numbers and to the
// four-decimal currency type.

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace kv::rtl {

// Banker's rounding to the nearest integer, ties to even: 0.5 -> 0,
// 1.5 -> 2, 2.5 -> 2, -2.5 -> -2. Throws ConversionError for a value that
// is not finite or does not fit 64 bits.
qint64 Round(double value);

// The whole number nearest to `value`, ties to even, in the extended type:
// 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Exact for every finite value (the fraction
// is taken without rounding); infinities and NaN come back as they are. The
// one half-to-even rounding that the conversions here and the money
// roundings share.
long double roundHalfEven(long double value);

// A fixed-point amount with four decimals: a count of 1/10000.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) { return Currency(units); }

    constexpr qint64 units() const { return m_units; }
    // The nearest double to units / 10000, computed in extended precision.
    double toDouble() const;

    constexpr Currency operator+(Currency other) const { return Currency(m_units + other.m_units); }
    constexpr Currency operator-(Currency other) const { return Currency(m_units - other.m_units); }
    constexpr Currency operator-() const { return Currency(-m_units); }
    constexpr Currency &operator+=(Currency other)
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr Currency &operator-=(Currency other)
    {
        m_units -= other.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// The value times 10000 rounded to the nearest integer, ties to even, on the
// exact product (as the x87 conversion does): 0.12345 as a double lies just
// above 0.12345 and gives 0.1235, 2.00005 lies just below and gives 2.0000;
// only an exact tie (0.03125) goes to the even unit (0.0312).
// Throws ConversionError when the value is not finite or out of range.
Currency ToCurrency(double value);

// Whether ToCurrency takes the value: finite and, times 10000 and rounded,
// within the 64-bit range (-922337203685477.5808 to 922337203685477.5807).
bool FitsCurrency(double value);
// ToCurrency for a value that fits, nothing for one that does not: one
// rounding where a check and a conversion would take two.
std::optional<Currency> TryToCurrency(double value);
// That range as the text of a message, with the regional decimal separator:
// "-922337203685477.5808 to 922337203685477.5807".
QString CurrencyRangeText();

}  // namespace kv::rtl
