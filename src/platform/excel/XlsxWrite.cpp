// Writing the workbook model out through libxlsxwriter. Its constant-memory
// mode writes each row to disk as the next begins, so rows are emitted in
// order from the model, which already holds every cell; a merge is declared
// when its last row is reached, before that row's cells are written.

#include "platform/excel/StyleTable.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace kv::excel {
namespace {

struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

// Which default number format a cell's kind asks for when its style has none.
enum Shown { Plain = 0, AsDate = 1, AsCurrency = 2 };

Shown shownAs(CellKind kind)
{
    return kind == CellKind::Date ? AsDate : kind == CellKind::Currency ? AsCurrency : Plain;
}

uint8_t lxwBorder(Border line)
{
    switch (line) {
    case Border::None: return LXW_BORDER_NONE;
    case Border::Thin: return LXW_BORDER_THIN;
    case Border::Medium: return LXW_BORDER_MEDIUM;
    case Border::Thick: return LXW_BORDER_THICK;
    case Border::Double: return LXW_BORDER_DOUBLE;
    case Border::Dotted: return LXW_BORDER_DOTTED;
    case Border::Dashed: return LXW_BORDER_DASHED;
    case Border::Hair: return LXW_BORDER_HAIR;
    }
    return LXW_BORDER_NONE;
}

uint8_t lxwAlign(HAlign align)
{
    switch (align) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Centre: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CentreAcross: return LXW_ALIGN_CENTER_ACROSS;
    }
    return LXW_ALIGN_NONE;
}

// libxlsxwriter takes colour 0 for "no colour" and spells black otherwise.
lxw_color_t lxwColour(int rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

void describe(lxw_format *format, const CellStyle &style, const QString &numberFormat)
{
    if (!numberFormat.isEmpty())
        format_set_num_format(format, numberFormat.toUtf8().constData());
    if (style.bold)
        format_set_bold(format);
    if (style.fontSize > 0)
        format_set_font_size(format, style.fontSize);
    if (style.fillColour >= 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, lxwColour(style.fillColour));
    }
    format_set_top(format, lxwBorder(style.top));
    format_set_bottom(format, lxwBorder(style.bottom));
    format_set_left(format, lxwBorder(style.left));
    format_set_right(format, lxwBorder(style.right));
    if (style.horizontal != HAlign::General)
        format_set_align(format, lxwAlign(style.horizontal));
    if (style.vertical == VAlign::Top)
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    else if (style.vertical == VAlign::Centre)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (style.wrap)
        format_set_text_wrap(format);
}

}  // namespace

class XlsxEmitter {
public:
    XlsxEmitter(lxw_workbook *book, const StyleTable &styles, const QString &target, const SaveProgress &progress,
                int totalRows)
        : m_book(book), m_styles(styles), m_target(target), m_progress(progress), m_totalRows(totalRows),
          m_formats(size_t(styles.size()) * 3, nullptr), m_made(size_t(styles.size()) * 3, false)
    {
    }

    lxw_worksheet *addSheet(const QString &name)
    {
        lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
        if (!sheet)
            fail(QStringLiteral("the sheet \"%1\" cannot be added").arg(name));
        return sheet;
    }

    void writeSheet(const Sheet &sheet, lxw_worksheet *out)
    {
        writeColumnWidths(sheet, out);
        std::vector<CellRange> merges = sheet.m_merges;
        std::sort(merges.begin(), merges.end(),
                  [](const CellRange &a, const CellRange &b) { return a.lastRow < b.lastRow; });
        auto merge = merges.cbegin();
        auto height = sheet.m_rowHeights.cbegin();
        const int last = sheet.lastRow();
        for (int row = 1; row <= last; ++row) {
            if (height != sheet.m_rowHeights.cend() && height->first == row)
                check(worksheet_set_row(out, lxw_row_t(row - 1), (height++)->second, nullptr), sheet, row, 0);
            for (; merge != merges.cend() && merge->lastRow == row; ++merge)
                check(worksheet_merge_range(out, lxw_row_t(merge->firstRow - 1), lxw_col_t(merge->firstColumn - 1),
                                            lxw_row_t(merge->lastRow - 1), lxw_col_t(merge->lastColumn - 1), "",
                                            nullptr),
                      sheet, merge->firstRow, merge->firstColumn);
            if (size_t(row) <= sheet.m_rows.size())
                writeRow(sheet, row, out);
            ++m_rowsWritten;
            if (m_progress)
                m_progress(m_rowsWritten, m_totalRows);
        }
    }

private:
    void writeColumnWidths(const Sheet &sheet, lxw_worksheet *out)
    {
        const auto &widths = sheet.m_columnWidths;
        for (auto run = widths.cbegin(); run != widths.cend();) {
            auto end = std::next(run);
            int lastColumn = run->first;
            while (end != widths.cend() && end->first == lastColumn + 1 && end->second == run->second)
                lastColumn = (end++)->first;
            check(worksheet_set_column(out, lxw_col_t(run->first - 1), lxw_col_t(lastColumn - 1), run->second, nullptr),
                  sheet, 0, run->first);
            run = end;
        }
    }

    void writeRow(const Sheet &sheet, int row, lxw_worksheet *out)
    {
        const auto r = lxw_row_t(row - 1);
        for (const Sheet::Cell &cell : sheet.m_rows[size_t(row - 1)]) {
            const auto c = lxw_col_t(cell.column - 1);
            lxw_format *format = formatFor(cell.style, cell.kind);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case CellKind::Empty:
                if (format)
                    error = worksheet_write_blank(out, r, c, format);
                break;
            case CellKind::Number:
            case CellKind::Date:
            case CellKind::Currency:
                error = worksheet_write_number(out, r, c, cell.number, format);
                break;
            case CellKind::Text:
                error = worksheet_write_string(out, r, c, sheet.textAt(cell.text), format);
                break;
            case CellKind::Formula: {
                const Sheet::Formula &f = sheet.m_formulas[cell.formula];
                error = f.isText ? worksheet_write_formula_str(out, r, c, sheet.textAt(f.text), format,
                                                               sheet.textAt(f.textResult))
                                 : worksheet_write_formula_num(out, r, c, sheet.textAt(f.text), format, f.numberResult);
                break;
            }
            }
            check(error, sheet, row, cell.column);
        }
    }

    // One format per distinct style (and, for a style without a number
    // format, per default format of a date or currency cell); the default
    // style of a plain cell needs none.
    lxw_format *formatFor(quint32 style, CellKind kind)
    {
        const CellStyle &cellStyle = m_styles.at(style);
        const Shown shown = cellStyle.numberFormat.isEmpty() ? shownAs(kind) : Plain;
        const size_t slot = size_t(style) * 3 + shown;
        if (!m_made[slot]) {
            m_made[slot] = true;
            if (style != 0 || shown != Plain) {
                const QString numberFormat = shown == AsDate       ? kDefaultDateFormat
                                             : shown == AsCurrency ? kDefaultCurrencyFormat
                                                                   : cellStyle.numberFormat;
                m_formats[slot] = workbook_add_format(m_book);
                describe(m_formats[slot], cellStyle, numberFormat);
            }
        }
        return m_formats[slot];
    }

    void check(lxw_error error, const Sheet &sheet, int row, int column)
    {
        if (error == LXW_NO_ERROR)
            return;
        QString where = QStringLiteral("sheet \"%1\"").arg(sheet.name());
        if (row > 0 && column > 0)
            where += QStringLiteral(", cell %1").arg(CellRange::cell(row, column).toString());
        else if (row > 0)
            where += QStringLiteral(", row %1").arg(row);
        else if (column > 0)
            where += QStringLiteral(", column %1").arg(ColumnName(column));
        fail(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(lxw_strerror(error))));
    }

    [[noreturn]] void fail(const QString &reason) const
    {
        throw rtl::InOutError(QStringLiteral("Cannot write the workbook %1: %2").arg(m_target, reason), m_target);
    }

    lxw_workbook *m_book;
    const StyleTable &m_styles;
    QString m_target;
    const SaveProgress &m_progress;
    int m_totalRows;
    int m_rowsWritten = 0;
    std::vector<lxw_format *> m_formats;
    std::vector<bool> m_made;
};

void Workbook::save(const QString &path, const SaveProgress &progress) const
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto cannot = [&](const QString &reason) {
        return rtl::InOutError(QStringLiteral("Cannot write the workbook %1: %2").arg(path, reason), path);
    };
    if (!QFileInfo(QFileInfo(target).path()).isDir())
        throw cannot(QStringLiteral("the folder %1 does not exist").arg(QFileInfo(target).path()));
    const QString temp = rtl::UnusedNameBeside(target);
    const QByteArray tempName = QFile::encodeName(temp);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    WorkbookHandle book(workbook_new_opt(tempName.constData(), &options));
    if (!book)
        throw cannot(QStringLiteral("libxlsxwriter could not start a workbook"));

    int totalRows = 0;
    for (const auto &sheet : m_sheets)
        totalRows += sheet->lastRow();
    try {
        XlsxEmitter emitter(book.get(), *m_styles, path, progress, totalRows);
        if (m_sheets.empty())
            emitter.addSheet(QStringLiteral("Sheet1"));
        for (size_t i = 0; i < m_sheets.size(); ++i) {
            lxw_worksheet *out = emitter.addSheet(m_sheets[i]->name());
            if (int(i) == m_activeSheet)
                worksheet_activate(out);
            emitter.writeSheet(*m_sheets[i], out);
        }
    } catch (...) {
        book.reset();
        QFile::remove(temp);
        throw;
    }
    const lxw_error closed = workbook_close(book.release());  // frees the workbook whatever the outcome
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw cannot(QString::fromUtf8(lxw_strerror(closed)));
    }
    const QString error = rtl::ReplaceFile(temp, target);
    if (!error.isEmpty())
        throw cannot(error);
}

}  // namespace kv::excel
