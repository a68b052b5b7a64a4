#include "taxtables/NumberText.h"

#include <charconv>
#include <cmath>

namespace kv::taxtables {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kLowestFixedExponent = -4;  // 0.0001

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int takeDigits(std::string_view text, size_t &pos, std::string &out)
{
    int count = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos, ++count)
        out += text[pos];
    return count;
}

void takeSign(std::string_view text, size_t &pos, std::string &out)
{
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        if (text[pos] == '-')
            out += '-';
        ++pos;
    }
}

// The number rewritten as std::from_chars reads it ("-12.5e3"), with the
// separator it used; false when the text is not a number.
bool normalized(std::string_view text, std::string &out, char &separator)
{
    size_t pos = 0;
    takeSign(text, pos, out);
    int digits = takeDigits(text, pos, out);
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        separator = text[pos++];
        out += '.';
        digits += takeDigits(text, pos, out);
    }
    if (digits == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        out += 'e';
        ++pos;
        takeSign(text, pos, out);
        if (takeDigits(text, pos, out) == 0)
            return false;
    }
    return pos == text.size();
}

// The value rounded to 15 significant digits: the digits without trailing
// zeros and the exponent of the first one (d.ddd x 10^exponent).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal decimalOf(double value)
{
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view form(text, static_cast<size_t>(written.ptr - text));
    Decimal d;
    size_t pos = 0;
    if (form[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    for (; pos < form.size() && form[pos] != 'e'; ++pos)
        if (isDigit(form[pos]))
            d.digits += form[pos];
    std::from_chars(form.data() + pos + 1 + (form[pos + 1] == '+'), form.data() + form.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string exponentText(const Decimal &d, char separator)
{
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    return text + "E" + std::to_string(d.exponent);
}

std::string fixedText(const Decimal &d, char separator)
{
    std::string text = d.negative ? "-" : "";
    if (d.exponent < 0) {
        text += '0';
        text += separator;
        text.append(static_cast<size_t>(-d.exponent - 1), '0');
        return text + d.digits;
    }
    const size_t integerDigits = static_cast<size_t>(d.exponent) + 1;
    std::string digits = d.digits;
    if (digits.size() < integerDigits)
        digits.append(integerDigits - digits.size(), '0');
    text.append(digits, 0, integerDigits);
    if (digits.size() > integerDigits) {
        text += separator;
        text.append(digits, integerDigits);
    }
    return text;
}

}  // namespace

std::optional<ParsedNumber> parseNumber(std::string_view text)
{
    std::string form;
    ParsedNumber number;
    if (!normalized(trimmed(text), form, number.separator))
        return std::nullopt;
    const auto read = std::from_chars(form.data(), form.data() + form.size(), number.value);
    if (read.ec != std::errc() || read.ptr != form.data() + form.size() || !std::isfinite(number.value))
        return std::nullopt;
    return number;
}

std::string generalNumberText(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    const Decimal d = decimalOf(value);
    if (d.exponent >= kSignificantDigits || d.exponent < kLowestFixedExponent)
        return exponentText(d, decimalSeparator);
    return fixedText(d, decimalSeparator);
}

}  // namespace kv::taxtables
