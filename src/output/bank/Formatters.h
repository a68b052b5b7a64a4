#pragma once
// The field formatters of the bank and wallet files. Each is a plain
// function without state that returns a new text; every writer builds its
// fixed-width and comma-separated fields with them.
//
// Amounts are written with a point as decimal separator whatever the
// regional settings say: a bank reads its file the same way on every
// computer.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace kv::bank {

// The text cut to its first `width` characters, or filled with spaces on the
// right to `width`. A width of 0 or less gives an empty text.
QString PadField(int width, const QString &text);

// `width` copies of `fill` with the text laid over the start. A text longer
// than the width keeps its first `width` characters (no writer passes one:
// they check or cut their texts first).
QString LeftAlignFill(const QString &text, int width, QChar fill);

// `width` copies of `fill` with the text laid over the end. A text longer
// than the width keeps its first `width` characters, as LeftAlignFill.
QString RightAlignFill(const QString &text, int width, QChar fill);

// The amount in fixed notation with two decimals (rounded half away from
// zero on its 18-digit decimal form), without the point: 7.5 gives "750",
// 0.05 "005", 0 "000", -1.2 "-120".
QString AmountToCents(double amount);

// The same fixed two-decimal text with its point: 7.5 gives "7.50".
QString AmountTwoDecimals(double amount);

// The whole cents that AmountToCents writes for the amount.
qint64 WrittenCents(double amount);

// A count of cents as AmountToCents writes the amount they make: at least
// three digits ("005" for 5), with a "-" in front when negative.
QString CentsText(qint64 cents);

// A count of cents as AmountTwoDecimals writes the amount: "12.05".
QString CentsTwoDecimals(qint64 cents);

// The digits "0" to "9" of the text in their order, cut to the first
// `width` digits, "0"-filled on the left to `width`: "12-3" in width 5
// gives "00123", an empty text `width` zeros.
QString DigitsZeroFill(int width, const QString &text);

// `count` copies of the text when it is shorter than `count` (a longer text
// counts as one character for this test), else an empty text:
// RepeatText(3, "0") is "000", RepeatText(1, "0") is "".
QString RepeatText(int count, const QString &text);

// The value in decimal (a negative value keeps its "-"), "0"-filled on the
// left to `width`; a longer text keeps its first `width` characters. The
// writers test with FitsWidth first and list a value that does not fit.
QString IntZeroFill(int width, qint64 value);

// True when the value's decimal text (its "-" included) has at most `width`
// characters.
bool FitsWidth(qint64 value, int width);

// True when `text` is a BIC as ISO 9362 publishes it: 4 letters of the
// bank, 2 letters of the country, 2 letters or digits of the place, and
// optionally 3 letters or digits of the branch; capitals only ("BWLINANX",
// "FIRNNANXXXX").
bool IsBic(const QString &text);

// The hash total of the ACB-type trailers: the account numbers (each the
// integer its digits form) added up, of which the rightmost 12 digits are
// written, "0"-filled. The sum is kept to those 12 digits as it grows, so
// no number of accounts can overflow it.
class AccountHash {
public:
    void add(const QString &digits);
    QString text() const;

private:
    quint64 m_sum = 0;
};

}  // namespace kv::bank
