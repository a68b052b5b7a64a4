/*
 * Rounds money on decimal text or on whole currency units, so that the binary error of a double
 * does not decide a cent. FixedText writes a magnitude as decimal digits; RoundToCents reads five
 * decimals of it, while RoundToCoin hands a two-decimal text to the rule of the chosen coin, which
 * tests digits and may overwrite them. The half-even rounding, the denomination counts and the
 * exact sums go through rtl::Currency instead. Range checks come before a text is made, because
 * its buffers and digit positions rely on a finite magnitude below 1e15.
 */
#include "data/Money.h"

#include "platform/rtl/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kv::data {

namespace {

// Beyond this magnitude a double holds no cents worth rounding.
constexpr double kNoCentsLeft = 1e15;
// 17 significant digits already tell any two doubles apart, so 18 lose nothing that matters to the
// rounding.
constexpr int kFormDigits = 18;

// Fixed-point text of a magnitude below kNoCentsLeft, written on the stack:
// the value's 18-significant-digit decimal form rounded half away from zero
// to `decimals` decimals, the way the runtime's fixed format (FixedText)
// writes it; at least one digit before the point.
class FixedText {
public:
    FixedText(double magnitude, int decimals);

    int length() const { return m_length; }
    int point() const { return m_length - m_decimals - 1; }  // index of '.'
    char &at(int i) { return m_text[i]; }
    int digit(int i) const { return m_text[i] - '0'; }
    // The digits before the point as a number (the text is below 1e15).
    long long integerPart() const { return digitsValue(0, point()); }
    long long digitsValue(int from, int to) const;
    // The text read back as a double.
    double value() const;

private:
    // The widest call needs 22 characters: 15 digits before the point, the point, five decimals
    // and the terminator.
    char m_text[48];
    int m_length = 0;
    int m_decimals = 0;
};

// The caller must pass a finite magnitude below kNoCentsLeft. 0.125 with two decimals has the
// digits 125 and exponent -1, so two digits are kept; the 5 after "12" rounds it up to "13", and a
// padding zero makes "0.13".
FixedText::FixedText(double magnitude, int decimals) : m_decimals(decimals)
{
    char form[40];
    const auto written = std::to_chars(form, form + sizeof form - 1, magnitude, std::chars_format::scientific,
                                       kFormDigits - 1);
    *written.ptr = '\0';
    // form is "d.ddddddddddddddddde+xx": 18 digits and the exponent of the first.
    char significant[kFormDigits];
    significant[0] = form[0];
    std::memcpy(significant + 1, form + 2, kFormDigits - 1);
    const int exponent = std::atoi(std::strchr(form, 'e') + 1);

    // The digits of magnitude x 10^decimals rounded to an integer, most significant first.
    char units[40];
    int count = 0;
    // How many digits survive: exponent + 1 before the point, plus the decimals. 12.5 with five
    // decimals keeps 1 + 1 + 5 = 7.
    const int keep = exponent + 1 + decimals;
    bool roundUp = false;
    // A negative count means less than a tenth of the last decimal's unit, which rounds to zero. A
    // count of 0 belongs to the other branch, where the first digit alone decides: at two decimals
    // 0.007 becomes 0.01 and 0.004 becomes 0.00.
    if (keep < 0) {
        roundUp = false;
    } else {
        // With 15 digits before the point and five decimals, 20 digits are asked for; zeros stand
        // in for those past the 18th.
        for (int i = 0; i < keep; ++i)
            units[count++] = i < kFormDigits ? significant[i] : '0';
        roundUp = keep < kFormDigits && significant[keep] >= '5';
    }
    if (roundUp) {
        int i = count - 1;
        while (i >= 0 && units[i] == '9')
            units[i--] = '0';
        if (i >= 0) {
            ++units[i];
        } else {
            // Either all kept digits were 9 or none was kept, so the number gains a leading 1:
            // 99.996 at two decimals turns 9999 into 10000, read as 100.00.
            std::memmove(units + 1, units, count);
            units[0] = '1';
            ++count;
        }
    }
    // Leading zeros up to one digit before the point.
    const int padding = count < decimals + 1 ? decimals + 1 - count : 0;
    // Source and target overlap, which memmove allows and memcpy does not.
    std::memmove(units + padding, units, count);
    std::memset(units, '0', padding);
    count += padding;

    const int integerDigits = count - decimals;
    std::memcpy(m_text, units, integerDigits);
    m_text[integerDigits] = '.';
    std::memcpy(m_text + integerDigits + 1, units + integerDigits, decimals);
    m_length = count + 1;
    m_text[m_length] = '\0';
}

long long FixedText::digitsValue(int from, int to) const
{
    long long value = 0;
    for (int i = from; i < to; ++i)
        value = value * 10 + digit(i);
    return value;
}

double FixedText::value() const
{
    double v = 0;
    // from_chars ignores the locale, so the point is read as the decimal sign everywhere.
    std::from_chars(m_text, m_text + m_length, v);
    return v;
}

// The nearest doubles to 0.1 ... 0.9 and 0.01 ... 0.09; digit 0 adds nothing.
constexpr double kTenths[10] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
constexpr double kHundredths[10] = {0.0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09};
// Long double, so that the sums these enter are narrowed to double once, at the end.
constexpr long double kExtraCent = 0.01L;
constexpr long double kTenCents = 0.1L;

// ---- the coin rules, on the net's two-decimal text

double withLastDigit(FixedText &text, char digit, long double added = 0)
{
    // The digit is replaced first and `added` comes after, so a carry is plain addition: 12.97
    // rounded up to five cents becomes 12.90 + 0.10 = 13.00.
    text.at(text.length() - 1) = digit;
    return static_cast<double>(text.value() + added);
}

// The array reference admits only two characters and their terminator, matching the two decimals
// the text must have.
double withCents(FixedText &text, const char (&cents)[3], long double added = 0)
{
    text.at(text.point() + 1) = cents[0];
    text.at(text.point() + 2) = cents[1];
    return static_cast<double>(text.value() + added);
}

double roundToFiveCents(double net, FixedText &text, bool down)
{
    const int last = text.digit(text.length() - 1);
    if (last == 0 || last == 5)
        return net;
    // 12.32 gives 12.30 or 12.35; 12.37 gives 12.35 or, through the ten cents added, 12.40.
    if (last < 5)
        return down ? withLastDigit(text, '0') : withLastDigit(text, '5');
    return down ? withLastDigit(text, '5') : withLastDigit(text, '0', kTenCents);
}

double roundToTenCents(double net, FixedText &text, bool down)
{
    if (text.digit(text.length() - 1) == 0)
        return net;
    return down ? withLastDigit(text, '0') : withLastDigit(text, '0', kTenCents);
}

double roundToFiftyCents(double net, FixedText &text, bool down)
{
    const long long cents = text.digitsValue(text.point() + 1, text.length());
    if (cents == 0 || cents == 50)
        return net;
    // 12.30 gives 12.00 or 12.50; 12.75 gives 12.50 or 12.00 + 1 = 13.00.
    if (cents < 50)
        return down ? withCents(text, "00") : withCents(text, "50");
    return down ? withCents(text, "50") : withCents(text, "00", 1);
}

double roundToRand(double net, FixedText &text, bool down)
{
    if (text.digitsValue(text.point() + 1, text.length()) == 0)
        return net;
    return down ? withCents(text, "00") : withCents(text, "00", 1);
}

// The units digit and the cents as one number of cents (0 to 999), and the
// Rands with the units digit replaced by 0.
long long unitsAndCents(const FixedText &text)
{
    return text.digit(text.point() - 1) * 100 + text.digitsValue(text.point() + 1, text.length());
}

long long tensPart(const FixedText &text)
{
    // A one-digit amount leaves an empty digit range, and so a tens part of 0.
    return text.digitsValue(0, text.point() - 1) * 10;
}

double roundToFiveRand(double net, const FixedText &text, bool down)
{
    const long long rest = unitsAndCents(text);
    if (rest == 0 || rest == 500)
        return net;
    // 1237.45 has a rest of 745 and a tens part of 1230, giving 1235 or 1240; 1232.10 has a rest
    // of 210, giving 1230 or 1235.
    if (rest > 500)
        return static_cast<double>(tensPart(text) + (down ? 5 : 10));
    return static_cast<double>(tensPart(text) + (down ? 0 : 5));
}

double roundToTenRand(double net, const FixedText &text, bool down)
{
    if (unitsAndCents(text) == 0)
        return net;
    return static_cast<double>(tensPart(text) + (down ? 0 : 10));
}

}  // namespace

double RoundToCents(double amount)
{
    const double magnitude = std::fabs(amount);
    if (!std::isfinite(amount) || magnitude >= kNoCentsLeft)
        return amount;
    const FixedText text(magnitude, 5);
    const int p = text.point();
    // 2.675 reads 2.67500: 0.6 + 0.07, then the 2, then a cent for the third decimal, makes 2.68.
    // The cent is added rather than written into a digit, so 0.995 carries to 1.00.
    long double rounded = static_cast<long double>(kTenths[text.digit(p + 1)]) + kHundredths[text.digit(p + 2)];
    rounded += static_cast<long double>(text.integerPart());
    if (text.digit(p + 3) >= 5)
        rounded += kExtraCent;
    const double result = static_cast<double>(rounded);
    // Keeps a small negative amount such as -0.004 from coming back as negative zero.
    if (result == 0)
        return 0.0;
    return amount < 0 ? -result : result;
}

double RoundToCentsHalfEven(double amount)
{
    const std::optional<rtl::Currency> currency = rtl::TryToCurrency(amount);
    if (!currency)
        return amount;
    // Half to even on the whole units, in integers: exact across the whole
    // currency range. The remainder takes the sign of the units.
    const qint64 units = currency->units();
    // 100 units make a cent. 2.675 is 26750 units: 267 cents, rest 50, odd, so 268. 0.125 is 1250
    // units: 12 cents, rest 50, even, so it stays 12.
    qint64 cents = units / 100;
    const qint64 rest = units % 100;
    // The bit test also works for negative cents, where % 2 would give -1.
    const bool odd = (cents & 1) != 0;
    if (rest > 50 || (rest == 50 && odd))
        ++cents;
    else if (rest < -50 || (rest == -50 && odd))
        --cents;
    return static_cast<double>(static_cast<long double>(cents) / 100.0L);
}

CoinRounding coinRounding(const QString &afronding, const QString &afronding1)
{
    static const struct {
        const char *text;
        Coin coin;
    } kCoins[] = {{"01c", Coin::Cent1},  {"05c", Coin::Cent5}, {"10c", Coin::Cent10}, {"50c", Coin::Cent50},
                  {"R1", Coin::Rand1},   {"R5", Coin::Rand5},  {"R10", Coin::Rand10}};
    CoinRounding rounding;
    for (const auto &c : kCoins)
        if (afronding == QLatin1String(c.text))
            rounding.coin = c.coin;
    rounding.down = afronding1 == QLatin1String("Na Onder");
    return rounding;
}

std::optional<double> RoundToCoin(double net, CoinRounding rounding)
{
    // An empty result tells the caller that no coin is set, unlike a net returned unchanged.
    if (rounding.coin == Coin::None)
        return std::nullopt;
    // Written as a negation so that NaN, which fails every comparison, leaves here too.
    if (!(net >= 0) || net >= kNoCentsLeft || rounding.coin == Coin::Cent1)
        return net;
    FixedText text(net, 2);
    switch (rounding.coin) {
    case Coin::Cent5: return roundToFiveCents(net, text, rounding.down);
    case Coin::Cent10: return roundToTenCents(net, text, rounding.down);
    case Coin::Cent50: return roundToFiftyCents(net, text, rounding.down);
    case Coin::Rand1: return roundToRand(net, text, rounding.down);
    case Coin::Rand5: return roundToFiveRand(net, text, rounding.down);
    case Coin::Rand10: return roundToTenRand(net, text, rounding.down);
    // Both returned above; they are listed so that the switch names every coin.
    case Coin::None:
    case Coin::Cent1: break;
    }
    return net;
}

qint64 CountDenomination(rtl::Currency amount, rtl::Currency denomination)
{
    // Also keeps a denomination of zero units out of the division below.
    if (amount.units() <= 0 || denomination.units() <= 0)
        return 0;
    // Both values are positive here, so the truncating division rounds down.
    return amount.units() / denomination.units();
}

qint64 CountDenomination(double amount, double denomination)
{
    // The range is tested ahead of the conversion; a denomination that converts to zero units is
    // caught by the other overload.
    if (!rtl::FitsCurrency(amount) || !rtl::FitsCurrency(denomination))
        return 0;
    return CountDenomination(rtl::ToCurrency(amount), rtl::ToCurrency(denomination));
}

double ExactMoneySum(std::initializer_list<double> amounts)
{
    rtl::Currency sum;
    // Adding in currency units avoids binary drift: 0.1 + 0.2 is 1000 + 2000 units, exactly 0.3
    // when converted back.
    for (double a : amounts)
        sum += rtl::ToCurrency(a);
    return sum.toDouble();
}

double ExactMoneyDifference(double minuend, double subtrahend)
{
    // Both sides are converted before subtracting: 0.3 - 0.1 is 3000 - 1000 units, so 0.2.
    return (rtl::ToCurrency(minuend) - rtl::ToCurrency(subtrahend)).toDouble();
}

}  // namespace kv::data
