/*
 * Keeps the cells of each sheet in memory and refuses values, ranges and names that a workbook
 * cannot hold. Setters reach a cell through cellAt, which finds or inserts it in its sorted row,
 * and then fill the union member that matches its kind. Texts and formulas lie in side stores that
 * cells point into by offset or index. All sheets of a workbook share one style table, and the
 * reading methods look cells up without creating them.
 */
#include "platform/excel/Workbook.h"

#include "platform/excel/StyleTable.h"
#include "platform/rtl/Errors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::excel {
namespace {

constexpr qsizetype kMaxTextLength = 32767;
constexpr int kMaxNameLength = 31;

void checkCell(int row, int column)
{
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw KovaldiError(QStringLiteral("Row %1, column %2 lies outside a sheet").arg(row).arg(column));
}

void checkRange(const CellRange &range)
{
    if (range.isEmpty())
        throw KovaldiError(QStringLiteral("An empty range cannot be formatted or merged"));
    // With both corners inside the sheet, every cell between them is inside too.
    checkCell(range.firstRow, range.firstColumn);
    checkCell(range.lastRow, range.lastColumn);
}

void checkText(const QString &text)
{
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (text.size() > kMaxTextLength)
        throw KovaldiError(QStringLiteral("A cell holds at most %1 characters, not %2").arg(kMaxTextLength).arg(text.size()));
}

void checkSheetName(const QString &name, const std::vector<std::unique_ptr<Sheet>> &sheets)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    QString reason;
    if (name.isEmpty() || name.size() > kMaxNameLength)
        reason = QStringLiteral("it must have 1 to %1 characters").arg(kMaxNameLength);
    else if (badCharacter)
        reason = QStringLiteral("it may not hold any of %1").arg(forbidden);
    else if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        reason = QStringLiteral("it may not begin or end with an apostrophe");
    else if (std::any_of(sheets.begin(), sheets.end(),
                         [&](const auto &s) { return s->name().compare(name, Qt::CaseInsensitive) == 0; }))
        reason = QStringLiteral("another sheet has that name");
    // Only the first rule broken is reported, in the order of the tests above.
    if (!reason.isEmpty())
        throw KovaldiError(QStringLiteral("\"%1\" cannot name a sheet: %2").arg(name, reason));
}

// A cell's text in the file spells a character XML cannot carry as _xHHHH_;
// libxlsxwriter writes control characters so, but leaves a text that holds
// such a sequence itself as it is, which a reader would then decode. Its
// underscore is escaped as _x005F_ so the text reads back as written.
QString protectEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    // The lookahead matches the underscore alone: "_x0041_" becomes "_x005F_x0041_", while "_x12"
    // stays as it is. The closing underscore is not consumed, so it can begin a further sequence.
    static const QRegularExpression escapeStart(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    QString protectedText = text;
    protectedText.replace(escapeStart, QStringLiteral("_x005F_"));
    return protectedText;
}

}  // namespace

// --- Sheet

Sheet::Sheet(const QString &name, StyleTable &styles) : m_name(name), m_styles(styles) {}

Sheet::~Sheet() = default;

// Rows skipped on the way down become empty vectors. The reference holds only until another cell
// is inserted into the row.
Sheet::Cell &Sheet::cellAt(int row, int column)
{
    checkCell(row, column);
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    std::vector<Cell> &cells = m_rows[size_t(row - 1)];
    const auto col = quint16(column);
    if (cells.empty() || cells.back().column < col) {  // the usual case: written left to right
        // The zero before the union is the style number, so a new cell starts with the default
        // style.
        cells.push_back(Cell{col, CellKind::Empty, 0, 0, {0}});
        return cells.back();
    }
    // Finds the first cell not left of col; inserting there keeps the row sorted. With columns 1
    // and 4 present, column 3 goes in before 4.
    const auto at = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const Cell &cell, quint16 c) { return cell.column < c; });
    if (at != cells.end() && at->column == col)
        return *at;
    return *cells.insert(at, Cell{col, CellKind::Empty, 0, 0, {0}});
}

const Sheet::Cell *Sheet::findCell(int row, int column) const
{
    // The column is checked before it is narrowed to 16 bits, where 65537 would turn into 1.
    if (row < 1 || size_t(row) > m_rows.size() || column < 1 || column > kMaxColumns)
        return nullptr;
    const std::vector<Cell> &cells = m_rows[size_t(row - 1)];
    const auto col = quint16(column);
    const auto at = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const Cell &cell, quint16 c) { return cell.column < c; });
    return at != cells.end() && at->column == col ? &*at : nullptr;
}

// Sets the kind but not the value, so each caller must assign the matching union member at once.
Sheet::Cell &Sheet::valueCell(int row, int column, CellKind kind)
{
    Cell &cell = cellAt(row, column);
    cell.kind = kind;
    return cell;
}

// Returns an offset, not a pointer, because m_text may move as it grows. Replacing a cell's text
// leaves the old bytes in place.
quint64 Sheet::keepText(const QString &text)
{
    const quint64 offset = m_text.size();
    const QByteArray utf8 = text.toUtf8();
    m_text.append(utf8.constData(), size_t(utf8.size()));
    m_text.push_back('\0');
    return offset;
}

void Sheet::setEmpty(int row, int column)
{
    valueCell(row, column, CellKind::Empty).number = 0;
}

void Sheet::setNumber(int row, int column, double value)
{
    if (!std::isfinite(value))
        throw KovaldiError(QStringLiteral("The cell %1 cannot hold %2").arg(CellRange::cell(row, column).toString()).arg(value));
    valueCell(row, column, CellKind::Number).number = value;
}

void Sheet::setText(int row, int column, const QString &text)
{
    checkText(text);
    // The right side of the assignment below runs first, so without this check a cell outside the
    // sheet would throw only after its text had been stored.
    checkCell(row, column);
    valueCell(row, column, CellKind::Text).text = keepText(protectEscapes(text));
}

void Sheet::setDate(int row, int column, const QDate &date)
{
    if (!date.isValid()) {
        setEmpty(row, column);
        return;
    }
    const double serial = SerialFromDate(date);
    // The date is valid here, so 0 can only mean a year before 1900; 1 January 1900 already gives
    // 1.
    if (serial == 0) {
        setText(row, column, date.toString(QStringLiteral("yyyy/MM/dd")));
        return;
    }
    valueCell(row, column, CellKind::Date).number = serial;
}

void Sheet::setCurrency(int row, int column, rtl::Currency amount)
{
    valueCell(row, column, CellKind::Currency).number = amount.toDouble();
}

void Sheet::setFormula(int row, int column, const QString &formula, double result)
{
    if (!std::isfinite(result))
        throw KovaldiError(QStringLiteral("The formula of cell %1 cannot give %2").arg(CellRange::cell(row, column).toString()).arg(result));
    checkText(formula);
    checkCell(row, column);
    m_formulas.push_back(Formula{keepText(formula), 0, result, false});
    // The entry was just pushed, so its index is the size less one.
    valueCell(row, column, CellKind::Formula).formula = m_formulas.size() - 1;
}

void Sheet::setFormula(int row, int column, const QString &formula, const QString &result)
{
    checkText(formula);
    checkText(result);
    checkCell(row, column);
    // Only the result is escaped; the formula is kept as given.
    m_formulas.push_back(Formula{keepText(formula), keepText(protectEscapes(result)), 0, true});
    valueCell(row, column, CellKind::Formula).formula = m_formulas.size() - 1;
}

void Sheet::format(const CellRange &range, const Style &change)
{
    // Each cell is visited once, so only style numbers that existed before the loop are looked up
    // here, and the size taken now is enough.
    checkRange(range);
    // Cells sharing a style before the change share one after it.
    std::vector<quint32> changed(m_styles.size(), std::numeric_limits<quint32>::max());
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            // Creates missing cells, so formatting 1,000 rows by 10 columns of a blank sheet adds
            // 10,000 empty cells.
            Cell &cell = cellAt(row, column);
            quint32 &to = changed[cell.style];
            // appliedTo works on a copy of the style, so intern may let the table grow without
            // harming its argument.
            if (to == std::numeric_limits<quint32>::max())
                to = m_styles.intern(change.appliedTo(m_styles.at(cell.style)));
            cell.style = to;
        }
    }
}

void Sheet::merge(const CellRange &range)
{
    checkRange(range);
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn)
        throw KovaldiError(QStringLiteral("A merge needs more than the one cell %1").arg(range.toString()));
    // Every stored merge passed this test, so no two of them overlap.
    for (const CellRange &earlier : m_merges) {
        if (earlier.overlaps(range))
            throw KovaldiError(QStringLiteral("The merge %1 overlaps the merge %2 of sheet \"%3\"")
                                   .arg(range.toString(), earlier.toString(), m_name));
    }
    m_merges.push_back(range);
}

void Sheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    checkCell(1, firstColumn);
    checkCell(1, lastColumn);
    if (!(width >= 0 && width <= 255))
        throw KovaldiError(QStringLiteral("A column width lies between 0 and 255 characters, not %1").arg(width));
    // Each column gets its own entry: width 12 for columns 2 to 4, then 20 for column 3, leaves 2
    // and 4 at 12.
    for (int column = std::min(firstColumn, lastColumn); column <= std::max(firstColumn, lastColumn); ++column)
        m_columnWidths[column] = width;
}

void Sheet::setRowHeight(int row, double height)
{
    checkCell(row, 1);
    if (!(height >= 0 && height <= 409))
        throw KovaldiError(QStringLiteral("A row height lies between 0 and 409 points, not %1").arg(height));
    m_rowHeights[row] = height;
}

CellKind Sheet::kind(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    // A cell never written and one emptied again give the same answer.
    return cell ? cell->kind : CellKind::Empty;
}

CellStyle Sheet::style(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    return cell ? m_styles.at(cell->style) : CellStyle();
}

int Sheet::lastRow() const
{
    // cellAt grows m_rows just as far as the lowest row used, so its size is that row. With cells
    // down to row 5, a merge ending in row 8 and a height for row 10, the result is 10.
    int last = int(m_rows.size());
    for (const CellRange &merge : m_merges)
        last = std::max(last, merge.lastRow);
    if (!m_rowHeights.empty())
        last = std::max(last, m_rowHeights.rbegin()->first);
    return last;
}

// --- Workbook

Workbook::Workbook() : m_styles(std::make_unique<StyleTable>()) {}

// Defined here, where StyleTable is a complete type, as unique_ptr needs to delete it. The sheets
// are destroyed before the table they refer to.
Workbook::~Workbook() = default;

Sheet &Workbook::addSheet(const QString &name)
{
    checkSheetName(name, m_sheets);
    // The constructor is private, which rules out make_unique. Each sheet has its own allocation,
    // so references returned earlier survive further additions.
    m_sheets.push_back(std::unique_ptr<Sheet>(new Sheet(name, *m_styles)));
    return *m_sheets.back();
}

void Workbook::setActiveSheet(int index)
{
    // Sheets count from 0, unlike rows and columns; a workbook without sheets refuses every index.
    if (index < 0 || index >= sheetCount())
        throw KovaldiError(QStringLiteral("The workbook has no sheet %1").arg(index));
    m_activeSheet = index;
}

}  // namespace kv::excel
