#pragma once
// The decimal digits of a floating value as the number formatting routines
// use them: the value's 18-significant-digit decimal form, rounded half away
// from zero to the requested number of significant digits and decimals.

#include <string>

namespace kv::rtl::detail {

// value = 0.d1 d2 d3 ... x 10^exponent; digits carries no trailing zeros and
// is empty when the value rounds to zero (then negative is false).
struct DecimalForm {
    bool negative = false;
    int exponent = 0;
    std::string digits;

    bool isZero() const { return digits.empty(); }
    // The digits before the decimal point ("" for a value below 1).
    std::string integerDigits() const;
    // The digits after the decimal point, without trailing zeros.
    std::string fractionDigits() const;
};

inline constexpr int kAnyDecimals = 9999;

// value must be finite. At most `precision` significant digits (1..18) and at
// most `decimals` digits after the point are kept.
DecimalForm decimalForm(double value, int precision, int decimals);

}  // namespace kv::rtl::detail
