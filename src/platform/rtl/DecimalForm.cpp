#include "platform/rtl/DecimalForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kv::rtl::detail {

namespace {

constexpr int kFormDigits = 18;

// The value's correctly rounded 18-digit form: digits and the exponent of
// the form 0.ddd x 10^exponent.
DecimalForm eighteenDigits(double magnitude)
{
    char buffer[64];  // room for the text and a terminating zero
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kFormDigits - 1);
    // buffer holds "d.ddddddddddddddddde[+-]xx"
    DecimalForm form;
    form.digits.assign(1, buffer[0]);
    form.digits.append(buffer + 2, buffer + 2 + (kFormDigits - 1));
    *result.ptr = '\0';
    form.exponent = std::atoi(std::find(buffer, result.ptr, 'e') + 1) + 1;
    return form;
}

// Adds one unit in the last place of form.digits (which may be empty).
void incrementLastDigit(DecimalForm &form)
{
    int i = static_cast<int>(form.digits.size()) - 1;
    while (i >= 0 && form.digits[i] == '9') {
        form.digits[i] = '0';
        --i;
    }
    if (i < 0) {
        form.digits.insert(form.digits.begin(), '1');
        ++form.exponent;
    } else {
        ++form.digits[i];
    }
}

void stripTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

}  // namespace

std::string DecimalForm::integerDigits() const
{
    if (exponent <= 0 || digits.empty())
        return {};
    std::string result = digits.substr(0, std::min<std::size_t>(exponent, digits.size()));
    result.append(exponent - result.size(), '0');
    return result;
}

std::string DecimalForm::fractionDigits() const
{
    if (digits.empty())
        return {};
    if (exponent >= 0)
        return static_cast<int>(digits.size()) > exponent ? digits.substr(exponent) : std::string();
    return std::string(-exponent, '0') + digits;
}

DecimalForm decimalForm(double value, int precision, int decimals)
{
    if (value == 0.0)
        return {};
    DecimalForm form = eighteenDigits(std::fabs(value));
    precision = std::clamp(precision, 1, kFormDigits);
    const long long wanted = std::min<long long>(precision, static_cast<long long>(form.exponent) + decimals);
    if (wanted < 0)
        return {};
    const auto keep = static_cast<std::size_t>(wanted);
    const bool roundUp = keep < form.digits.size() && form.digits[keep] >= '5';
    form.digits.resize(std::min(keep, form.digits.size()));
    if (roundUp)
        incrementLastDigit(form);
    stripTrailingZeros(form.digits);
    if (form.digits.empty())
        return {};
    form.negative = value < 0;
    return form;
}

}  // namespace kv::rtl::detail
