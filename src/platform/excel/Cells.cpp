/*
 * Translates between cell names and row and column numbers, and between dates and spreadsheet
 * serials. A range text is split at its colon, each corner is parsed on its own, and the CellRange
 * constructor puts the corners in order, which the range tests rely on. Bad range text throws,
 * while the column and date conversions answer with 0, an empty name or a null date.
 */
#include "platform/excel/Cells.h"

#include "platform/rtl/RtlErrors.h"

#include <algorithm>
#include <cmath>

namespace kv::excel {
namespace {

bool inSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

[[noreturn]] void notARange(const QString &text)
{
    throw rtl::ConversionError(QStringLiteral("\"%1\" is not a cell or range of a sheet").arg(text));
}

// One cell name ("B12") as its row and column, or false.
bool parseCell(QStringView name, int &row, int &column)
{
    qsizetype letters = 0;
    // The limit of 128 keeps out letters of other alphabets, which isLetter accepts.
    while (letters < name.size() && name[letters].isLetter() && name[letters].unicode() < 128)
        ++letters;
    if (letters == 0 || letters == name.size())
        return false;
    const QStringView digits = name.mid(letters);
    // Seven digits are enough for kMaxRows and cannot overflow toInt. A leading zero, as in "A01",
    // is refused.
    if (digits.size() > 7 || digits.front() == QLatin1Char('0')
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    row = digits.toInt();
    // Letters beyond the last column ("XFE") come back as 0, which inSheet then refuses.
    column = ColumnNumber(name.left(letters).toString());
    return inSheet(row, column);
}

constexpr int kLastSerial = 2958465;  // 31 December 9999

}  // namespace

// Rows and columns are sorted separately, so the corners E1 and A3 give A1:E3.
CellRange::CellRange(int row1, int column1, int row2, int column2)
    : firstRow(std::min(row1, row2)),
      firstColumn(std::min(column1, column2)),
      lastRow(std::max(row1, row2)),
      lastColumn(std::max(column1, column2))
{
}

bool CellRange::contains(int row, int column) const
{
    return !isEmpty() && row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
}

// On both axes each range must begin no later than the other ends. A1:B2 and B2:C3 overlap, as
// they share B2.
bool CellRange::overlaps(const CellRange &other) const
{
    return !isEmpty() && !other.isEmpty() && firstRow <= other.lastRow && other.firstRow <= lastRow
           && firstColumn <= other.lastColumn && other.firstColumn <= lastColumn;
}

QString CellRange::toString() const
{
    if (isEmpty())
        return {};
    const QString first = ColumnName(firstColumn) + QString::number(firstRow);
    if (firstRow == lastRow && firstColumn == lastColumn)
        return first;
    return first + QLatin1Char(':') + ColumnName(lastColumn) + QString::number(lastRow);
}

QString ColumnName(int column)
{
    QString name;
    // The letters have no zero digit, hence n - 1: 28 gives B (27 % 26 = 1), then n = 27 / 26 = 1
    // gives A, so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

int ColumnNumber(const QString &letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (const QChar c : letters) {
        const char16_t upper = c.toUpper().unicode();
        if (upper < u'A' || upper > u'Z')
            return 0;
        column = column * 26 + (upper - u'A' + 1);
    }
    return column <= kMaxColumns ? column : 0;
}

CellRange ParseRange(const QString &text)
{
    // "A1:" yields an empty second corner, which parseCell refuses; an empty text still yields one
    // corner, so first() is valid.
    const QStringList corners = text.trimmed().split(QLatin1Char(':'));
    if (corners.size() > 2)
        notARange(text);
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!parseCell(corners.first(), row1, column1))
        notARange(text);
    if (corners.size() == 1)
        return CellRange::cell(row1, column1);
    if (!parseCell(corners.last(), row2, column2))
        notARange(text);
    return CellRange(row1, column1, row2, column2);
}

double SerialFromDate(const QDate &date)
{
    static const QDate lastDayBeforePhantom(1900, 2, 28);
    if (!date.isValid() || date.year() < 1900)
        return 0;
    // The phantom day shifts the count by one: 28 February 1900 is 59 from the earlier base, 1
    // March is 61 from the other.
    if (date <= lastDayBeforePhantom)
        return double(QDate(1899, 12, 31).daysTo(date));
    return double(QDate(1899, 12, 30).daysTo(date));
}

QDate DateFromSerial(double serial)
{
    // Checked before the cast to an integer, which is undefined for NaN or huge values. The + 1
    // lets a time on the last day through, such as 2958465.75.
    if (!std::isfinite(serial) || serial < 1 || serial >= kLastSerial + 1)
        return {};
    const qint64 days = qint64(std::floor(serial));
    if (days == 60)
        return {};
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

}  // namespace kv::excel
