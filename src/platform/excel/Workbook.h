#pragma once
// A workbook built in memory and written once, as an .xlsx file, when it is
// complete: sheets of cells (empty, number, text, date, currency, formula
// with its computed result), their styles, merged ranges, column widths and
// row heights. Rows and columns count from 1 (see Cells.h).
//
// A cell costs a fixed 16 bytes; texts are kept once as UTF-8 beside the
// cells. Styles are kept once per distinct style, and each distinct style
// becomes one format of the file.

#include "platform/excel/Cells.h"
#include "platform/excel/Style.h"
#include "platform/rtl/Rounding.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::excel {

enum class CellKind : quint8 { Empty, Number, Text, Date, Currency, Formula };

class StyleTable;

// The number format a date or currency cell shows when its style names none.
inline const QString kDefaultDateFormat = QStringLiteral("yyyy/mm/dd");
inline const QString kDefaultCurrencyFormat = QStringLiteral("#,##0.00");

class Sheet {
public:
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;
    ~Sheet();

    const QString &name() const { return m_name; }

    // Each of these replaces the cell's value and keeps the cell's style.
    // Numbers are written to 16 significant digits (a sheet shows 15). A
    // cell outside the sheet, a number that is not finite or a text of more
    // than 32,767 characters throws KovaldiError.
    void setEmpty(int row, int column);
    void setNumber(int row, int column, double value);
    void setText(int row, int column, const QString &text);
    // Written as its serial with kDefaultDateFormat unless the style gives a
    // format. A null date leaves the cell empty; a date before 1900, which
    // has no serial, is written as text "yyyy/mm/dd".
    void setDate(int row, int column, const QDate &date);
    // Written as a number with kDefaultCurrencyFormat unless the style
    // gives a format.
    void setCurrency(int row, int column, rtl::Currency amount);
    // The formula ("=SUM(C4:C15)"; the leading '=' may be left out) with the
    // value it gives, which a reader shows until the sheet is recalculated.
    void setFormula(int row, int column, const QString &formula, double result);
    void setFormula(int row, int column, const QString &formula, const QString &result);

    // Applies the change to the style of every cell of the range.
    void format(const CellRange &range, const Style &change);
    void format(const QString &range, const Style &change) { format(ParseRange(range), change); }
    // The range becomes one cell showing the value and style of its top left
    // cell. A single cell, or a range overlapping an earlier merge, throws.
    void merge(const CellRange &range);
    void merge(const QString &range) { merge(ParseRange(range)); }
    // Width in characters (0 to 255) of every column from first to last.
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    // Height in points (0 to 409).
    void setRowHeight(int row, double height);

    // What the sheet holds.
    CellKind kind(int row, int column) const;
    CellStyle style(int row, int column) const;
    // The last row that holds a cell, a merge or a row height; 0 for none.
    int lastRow() const;

private:
    friend class Workbook;
    friend class XlsxEmitter;

    struct Cell {
        quint16 column;
        CellKind kind;
        quint8 spare;
        quint32 style;
        union {
            double number;     // Number, Date, Currency
            quint64 text;      // Text: offset into m_text
            quint64 formula;   // Formula: index into m_formulas
        };
    };
    static_assert(sizeof(Cell) == 16, "a cell stays small");

    struct Formula {
        quint64 text;  // offsets into m_text
        quint64 textResult;
        double numberResult;
        bool isText;
    };

    Sheet(const QString &name, StyleTable &styles);

    Cell &cellAt(int row, int column);
    const Cell *findCell(int row, int column) const;
    Cell &valueCell(int row, int column, CellKind kind);
    quint64 keepText(const QString &text);
    const char *textAt(quint64 offset) const { return m_text.data() + offset; }

    QString m_name;
    StyleTable &m_styles;
    std::vector<std::vector<Cell>> m_rows;  // by row - 1; each sorted by column
    std::string m_text;                     // UTF-8 texts, each ended by '\0'
    std::vector<Formula> m_formulas;
    std::vector<CellRange> m_merges;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
};

// Called after each row written, with the rows written and the rows of the
// whole workbook; an exception thrown by it ends the save and passes on.
using SaveProgress = std::function<void(int rowsWritten, int totalRows)>;

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // A name must be 1 to 31 characters, none of [ ] : * ? / \, not begin
    // or end with an apostrophe and differ (ignoring letter case) from the
    // other sheets' names; otherwise KovaldiError.
    Sheet &addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }
    Sheet &sheet(int index) { return *m_sheets.at(size_t(index)); }
    const Sheet &sheet(int index) const { return *m_sheets.at(size_t(index)); }
    // The sheet shown when the workbook is opened; the first by default.
    void setActiveSheet(int index);
    int activeSheet() const { return m_activeSheet; }

    // Writes the workbook to path: first under a temporary name in the same
    // folder, which replaces any file at path only once the workbook is
    // complete, so a failure leaves the earlier file as it was. A workbook
    // without sheets gets one empty "Sheet1". Throws rtl::InOutError naming
    // the file.
    void save(const QString &path, const SaveProgress &progress = {}) const;

private:
    std::unique_ptr<StyleTable> m_styles;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_activeSheet = 0;
};

}  // namespace kv::excel
