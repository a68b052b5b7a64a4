#include "platform/rtl/NumberText.h"

#include "platform/rtl/DecimalForm.h"
#include "platform/rtl/Regional.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv::rtl {

using detail::DecimalForm;
using detail::decimalForm;

namespace {

constexpr int kGeneralPrecision = 15;
constexpr int kMaxDecimals = 18;
constexpr int kLowestFixedExponent = -3;  // 0.0001 = 0.1 x 10^-3

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString groupedDigits(const std::string &digits, QChar thousandSeparator)
{
    QString text;
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        if (!thousandSeparator.isNull() && i > 0 && (count - i) % 3 == 0)
            text += thousandSeparator;
        text += QLatin1Char(digits[i]);
    }
    return text;
}

// "-1234.5": integer digits (at least "0"), then the fraction padded with
// zeros to minDecimals.
QString plainText(const DecimalForm &form, int minDecimals, QChar thousandSeparator)
{
    const RegionalSettings settings = regional();
    std::string integer = form.integerDigits();
    if (integer.empty())
        integer.push_back('0');
    std::string fraction = form.fractionDigits();
    if (static_cast<int>(fraction.size()) < minDecimals)
        fraction.append(minDecimals - fraction.size(), '0');

    QString text;
    if (form.negative)
        text += QLatin1Char('-');
    text += groupedDigits(integer, thousandSeparator);
    if (!fraction.empty()) {
        text += settings.decimalSeparator;
        text += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return text;
}

// "1.23456789012346E15", "1E-5".
QString exponentText(const DecimalForm &form)
{
    QString text;
    if (form.negative)
        text += QLatin1Char('-');
    text += QLatin1Char(form.digits[0]);
    if (form.digits.size() > 1) {
        text += regional().decimalSeparator;
        text += QString::fromLatin1(form.digits.data() + 1, static_cast<qsizetype>(form.digits.size() - 1));
    }
    text += QLatin1Char('E');
    text += QString::number(form.exponent - 1);
    return text;
}

QString fixedText(double value, int decimals, QChar thousandSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const DecimalForm form = decimalForm(value, kGeneralPrecision, decimals);
    if (form.exponent > kGeneralPrecision)
        return FloatToStr(value);
    return plainText(form, decimals, thousandSeparator);
}

}  // namespace

QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const DecimalForm form = decimalForm(value, kGeneralPrecision, detail::kAnyDecimals);
    if (form.isZero())
        return QStringLiteral("0");
    if (form.exponent > kGeneralPrecision || form.exponent < kLowestFixedExponent)
        return exponentText(form);
    return plainText(form, 0, QChar());
}

QString FixedText(double value, int decimals)
{
    return fixedText(value, decimals, QChar());
}

QString NumberText(double value, int decimals)
{
    return fixedText(value, decimals, regional().thousandSeparator);
}

}  // namespace kv::rtl
