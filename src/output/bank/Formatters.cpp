#include "output/bank/Formatters.h"

#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"

namespace kv::bank {

namespace {

// Fixed two-decimal text with a point, whatever separator the regional
// settings give.
QString twoDecimals(double amount)
{
    QString text = rtl::FixedText(amount, 2);
    const QChar separator = rtl::regional().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text;
}

}  // namespace

QString PadField(int width, const QString &text)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString LeftAlignFill(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), fill);
}

QString RightAlignFill(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return QString(width - text.size(), fill) + text;
}

QString AmountToCents(double amount)
{
    QString text = twoDecimals(amount);
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char(','));
    return text;
}

QString AmountTwoDecimals(double amount)
{
    return twoDecimals(amount);
}

qint64 WrittenCents(double amount)
{
    return AmountToCents(amount).toLongLong();
}

QString CentsText(qint64 cents)
{
    const bool negative = cents < 0;
    QString digits = QString::number(negative ? -cents : cents);
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;
    return negative ? QLatin1Char('-') + digits : digits;
}

QString CentsTwoDecimals(qint64 cents)
{
    QString text = CentsText(cents);
    text.insert(text.size() - 2, QLatin1Char('.'));
    return text;
}

QString DigitsZeroFill(int width, const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return RightAlignFill(digits.left(qMax(width, 0)), width, QLatin1Char('0'));
}

QString RepeatText(int count, const QString &text)
{
    const int length = text.size() > count ? 1 : int(text.size());
    if (length >= count)
        return QString();
    return text.repeated(count);
}

QString IntZeroFill(int width, qint64 value)
{
    return RightAlignFill(QString::number(value), width, QLatin1Char('0'));
}

bool FitsWidth(qint64 value, int width)
{
    return QString::number(value).size() <= width;
}

bool IsBic(const QString &text)
{
    if (text.size() != 8 && text.size() != 11)
        return false;
    const auto letter = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    for (int i = 0; i < text.size(); ++i) {
        if (!letter(text[i]) && (i < 6 || !digit(text[i])))
            return false;
    }
    return true;
}

namespace {
constexpr quint64 kHashModulus = 1000000000000ULL;  // 10^12
}

void AccountHash::add(const QString &digits)
{
    quint64 value = 0;
    for (const QChar c : digits) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = (value * 10 + quint64(c.unicode() - u'0')) % kHashModulus;
    }
    m_sum = (m_sum + value) % kHashModulus;
}

QString AccountHash::text() const
{
    return RightAlignFill(QString::number(m_sum), 12, QLatin1Char('0'));
}

}  // namespace kv::bank
