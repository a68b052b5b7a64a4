#pragma once
// Numbers of the question and answer files as text. The program writes them
// with its regional decimal separator, which the library cannot know, so
// both "." and "," are read as the decimal separator and the answer repeats
// the one the question used.

#include <optional>
#include <string>
#include <string_view>

namespace kv::taxtables {

struct ParsedNumber {
    double value = 0;
    char separator = 0;  // '.' or ',' as written; 0 when the text has none
};

// Optional sign, digits with at most one decimal separator ("." or ",") and
// at least one digit, optional exponent ("e" or "E", optional sign,
// digits); blanks and tabs around the number are ignored. No thousands
// separator. Empty for anything else, and for a value out of double range.
std::optional<ParsedNumber> parseNumber(std::string_view text);

// General number text: the shortest form with at most 15 significant
// digits, no thousands separator, "-" for a negative value; fixed notation
// from 0.0001 up to 15 integer digits, otherwise mantissa, "E" and exponent
// ("1.5E20", "4.2E-5"). "0" for zero.
std::string generalNumberText(double value, char decimalSeparator);

}  // namespace kv::taxtables
