#include "platform/rtl/Rounding.h"

#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace kv::rtl {

namespace {

// A double times 10000 needs 53 + 10 significant bits (10000 = 2^4 x 625),
// so in the x87 extended type (64 bits) the product is exact.
static_assert(std::numeric_limits<long double>::digits >= 63,
              "the currency conversion needs an exact product in long double");

constexpr long double kTwoTo63 = 9223372036854775808.0L;

bool fitsInt64(long double whole)
{
    return whole >= -kTwoTo63 && whole < kTwoTo63;  // false for NaN
}

qint64 toInt64(long double whole)
{
    if (!fitsInt64(whole))
        throw ConversionError(QStringLiteral("Invalid floating point operation"));
    return static_cast<qint64>(whole);
}

}  // namespace

long double roundHalfEven(long double value)
{
    // In the default rounding mode the x87 rounds to the nearest whole
    // number with ties to even, in one instruction; the money roundings run
    // this for every amount they touch. Any other mode takes the fraction.
    long double whole = 0;
    if (std::fegetround() == FE_TONEAREST) {
        whole = __builtin_rintl(value);
    } else {
        whole = std::floor(value);
        const long double fraction = value - whole;  // exact
        if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0))
            whole += 1;
    }
    // A negative value that rounds to zero gives +0: its text has no sign.
    return whole == 0 && value != 0 ? 0.0L : whole;
}

qint64 Round(double value)
{
    return toInt64(roundHalfEven(value));
}

double Currency::toDouble() const
{
    return static_cast<double>(static_cast<long double>(m_units) / 10000.0L);
}

Currency ToCurrency(double value)
{
    return Currency::fromUnits(toInt64(roundHalfEven(static_cast<long double>(value) * 10000.0L)));
}

bool FitsCurrency(double value)
{
    return TryToCurrency(value).has_value();
}

std::optional<Currency> TryToCurrency(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const long double units = roundHalfEven(static_cast<long double>(value) * 10000.0L);
    if (!fitsInt64(units))
        return std::nullopt;
    return Currency::fromUnits(static_cast<qint64>(units));
}

QString CurrencyRangeText()
{
    QString text = QStringLiteral("-922337203685477.5808 to 922337203685477.5807");
    return text.replace(QLatin1Char('.'), regional().decimalSeparator);
}

}  // namespace kv::rtl
