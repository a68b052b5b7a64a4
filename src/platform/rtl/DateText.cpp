#include "platform/rtl/DateText.h"

#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"

#include <array>

namespace kv::rtl {

namespace {

constexpr int kCenturyWindow = 50;
constexpr QChar kBlank = QLatin1Char(' ');

// The order of the day ('d'), month ('M') and year ('y') fields and the
// separator of a short date format such as "dd/MM/yyyy".
struct DateLayout {
    QString order;
    QChar separator;
    bool monthNames = false;
};

DateLayout layoutOf(const QString &format)
{
    DateLayout layout;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (!layout.order.contains(c))
                layout.order += c;
            if (c == QLatin1Char('M') && format.mid(i, 3) == QLatin1String("MMM"))
                layout.monthNames = true;
        } else if (layout.separator.isNull() && !c.isLetter()) {
            layout.separator = c;
        }
    }
    return layout;
}

void skipBlanks(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && text.at(pos) == kBlank)
        ++pos;
}

// Reads up to four digits; returns their count.
int scanNumber(const QString &text, qsizetype &pos, int &number)
{
    skipBlanks(text, pos);
    int count = 0;
    number = 0;
    while (pos < text.size() && count < 4 && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        number = number * 10 + (text.at(pos).unicode() - '0');
        ++pos;
        ++count;
    }
    return count;
}

bool scanSeparator(const QString &text, qsizetype &pos, QChar separator)
{
    skipBlanks(text, pos);
    if (pos < text.size() && text.at(pos) == separator) {
        ++pos;
        return true;
    }
    return false;
}

int expandYear(int year)
{
    const int centuryBase = QDate::currentDate().year() - kCenturyWindow;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

bool scanNumericDate(const QString &text, const DateLayout &layout, QDate &date)
{
    if (layout.order.size() != 3 || layout.separator.isNull())
        return false;
    std::array<int, 3> numbers{};
    std::array<int, 3> digits{};
    qsizetype pos = 0;
    int count = 0;
    while (count < 3) {
        if (count > 0 && !scanSeparator(text, pos, layout.separator))
            break;
        digits[count] = scanNumber(text, pos, numbers[count]);
        if (digits[count] == 0)
            return false;
        ++count;
    }
    skipBlanks(text, pos);
    if (count < 2 || pos != text.size())
        return false;

    // With two numbers the year is left out: the others keep their order.
    const QString order = count == 3 ? layout.order : QString(layout.order).remove(QLatin1Char('y'));
    int day = 0, month = 0, year = QDate::currentDate().year();
    for (int i = 0; i < count; ++i) {
        switch (order.at(i).unicode()) {
        case 'd': day = numbers[i]; break;
        case 'M': month = numbers[i]; break;
        default: year = digits[i] <= 2 ? expandYear(numbers[i]) : numbers[i]; break;
        }
    }
    date = QDate(year, month, day);
    return date.isValid();
}

}  // namespace

QString DateToStr(const QDate &date)
{
    return date.isValid() ? date.toString(regional().shortDateFormat) : QString();
}

bool TryStrToDate(const QString &text, QDate &date)
{
    const QString format = regional().shortDateFormat;
    const DateLayout layout = layoutOf(format);
    QDate parsed;
    const bool ok = layout.monthNames ? (parsed = QDate::fromString(text.trimmed(), format)).isValid()
                                      : scanNumericDate(text, layout, parsed);
    if (ok)
        date = parsed;
    return ok;
}

QDate StrToDate(const QString &text)
{
    QDate date;
    if (!TryStrToDate(text, date))
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

}  // namespace kv::rtl
