#include "platform/rtl/NumberParse.h"

#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"

#include <charconv>
#include <limits>
#include <string>

namespace kv::rtl {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == kBlank)
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == kBlank)
        text.chop(1);
    return text;
}

// Reads digits at text[pos...] into out; returns how many.
int takeDigits(QStringView text, qsizetype &pos, std::string &out)
{
    int count = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos, ++count)
        out += static_cast<char>(text[pos].unicode());
    return count;
}

bool takeSign(QStringView text, qsizetype &pos, std::string &out)
{
    if (pos >= text.size())
        return false;
    if (text[pos] == QLatin1Char('-')) {
        out += '-';
        ++pos;
        return true;
    }
    if (text[pos] == QLatin1Char('+')) {
        ++pos;
        return true;
    }
    return false;
}

// Rewrites the number in the form std::from_chars reads ("-12.5e3"), or
// returns false when the text is not a number.
bool normalizedNumber(QStringView text, QChar decimalSeparator, std::string &out)
{
    qsizetype pos = 0;
    takeSign(text, pos, out);
    int digits = takeDigits(text, pos, out);
    if (pos < text.size() && text[pos] == decimalSeparator) {
        out += '.';
        ++pos;
        digits += takeDigits(text, pos, out);
    }
    if (digits == 0)
        return false;
    if (pos < text.size() && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        out += 'e';
        ++pos;
        takeSign(text, pos, out);
        if (takeDigits(text, pos, out) == 0)
            return false;
    }
    return pos == text.size();
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < base ? v : -1;
}

int integerBase(QStringView text, qsizetype &pos)
{
    if (pos < text.size() && text[pos] == QLatin1Char('$')) {
        ++pos;
        return 16;
    }
    if (pos + 1 < text.size() && text[pos] == QLatin1Char('0')
        && (text[pos + 1] == QLatin1Char('x') || text[pos + 1] == QLatin1Char('X'))) {
        pos += 2;
        return 16;
    }
    return 10;
}

// The number in `text` (already cut to the number itself) with the decimal separator given.
bool parseNumber(QStringView text, QChar decimalSeparator, double &value)
{
    std::string number;
    if (!normalizedNumber(text, decimalSeparator, number))
        return false;
    double parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool TryStrToFloat(const QString &text, double &value)
{
    return parseNumber(trimBlanks(text), regional().decimalSeparator, value);
}

bool TryPointStrToFloat(const QString &text, double &value)
{
    QStringView view(text);
    while (!view.isEmpty() && view.front() == kBlank)
        view = view.mid(1);
    return parseNumber(view, QLatin1Char('.'), value);
}

double StrToFloat(const QString &text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

bool TryStrToInt(const QString &text, int &value)
{
    QStringView view(text);
    qsizetype pos = 0;
    while (pos < view.size() && view[pos] == kBlank)
        ++pos;
    std::string sign;
    takeSign(view, pos, sign);
    const int base = integerBase(view, pos);
    if (pos == view.size())
        return false;
    // Hexadecimal digits may fill all 32 bits ("$FFFFFFFF" is -1).
    const long long limit = base == 16 ? 0xFFFFFFFFLL
                                       : static_cast<long long>(std::numeric_limits<int>::max()) + (sign.empty() ? 0 : 1);
    long long magnitude = 0;
    for (; pos < view.size(); ++pos) {
        const int digit = digitValue(view[pos], base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    const auto bits = static_cast<quint32>(magnitude);
    value = static_cast<int>(sign.empty() ? bits : 0u - bits);
    return true;
}

int StrToInt(const QString &text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int StrToIntDef(const QString &text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool IsNumericText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isDigit(c) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

}  // namespace kv::rtl
