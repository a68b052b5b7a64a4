#pragma once
// Reading workbooks: the values of every sheet of a CSV file, an .xlsx or an
// .xls workbook, behind one interface. A cell reads as empty, a number or a
// text; booleans read as the numbers 1 and 0, and dates and times as their
// serials (see Cells.h). Rows and columns count from 1.
//
// A file is read completely before anything is returned: a damaged or
// unreadable file raises rtl::InOutError naming the file, and nothing of it
// reaches the caller. So does a file beyond the bounds below, refused
// before it has cost much memory or time.

#include "platform/excel/Cells.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::excel {

class CellValue {
public:
    enum class Kind { Empty, Number, Text };

    CellValue() = default;
    static CellValue number(double value);
    // An empty text is an empty cell.
    static CellValue text(const QString &text);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    // 0 for anything but a number.
    double toNumber() const { return m_number; }
    // The text of a text cell, "" for any other.
    const QString &toText() const { return m_text; }

    bool operator==(const CellValue &) const = default;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QString m_text;
};

// The values of one sheet.
class SheetValues {
public:
    explicit SheetValues(const QString &name = {}) : m_name(name) {}

    const QString &name() const { return m_name; }
    // Empty for a cell that holds nothing and for one outside the sheet.
    CellValue cell(int row, int column) const;
    // The smallest range holding every cell that is not empty; empty when
    // the sheet holds nothing.
    const CellRange &usedRange() const { return m_used; }
    // The same within the columns from firstColumn to lastColumn.
    CellRange usedRange(int firstColumn, int lastColumn) const;

    // For the readers: stores the value (an empty one is not kept).
    void set(int row, int column, const CellValue &value);

private:
    static quint64 key(int row, int column) { return (quint64(row) << 16) | quint64(column); }

    QString m_name;
    QHash<quint64, CellValue> m_cells;
    CellRange m_used;
};

// What a reader takes from a file; no workbook the program reads comes near
// these. Besides them every cell must lie within the sheet (kMaxRows,
// kMaxColumns), and a CSV file is a text file (rtl::TextFileBounds) with
// longer lines and as many lines as a sheet has rows.
//
// The file itself, and for an .xlsx file the parts it reads, uncompressed:
// the package's directory is checked before a part is inflated, and the
// bytes are counted while it is, as a part may claim a smaller size.
inline constexpr qint64 kMaxWorkbookBytes = qint64(64) << 20;
// The cells that hold a value, in all sheets, which bounds the memory the
// values take; the sheets themselves and an .xlsx file's shared texts count
// as cells, and an .xls file counts every cell its sheets declare.
inline constexpr qint64 kMaxWorkbookCells = 2500000;
inline constexpr qsizetype kMaxCsvLineLength = qsizetype(1) << 20;  // characters

enum class WorkbookFormat { Detect, Csv, Xlsx, Xls };

struct ReadOptions {
    // Detect: an .xlsx or .xls workbook by its content whatever its name;
    // any other file is read as CSV when its name ends in .csv or .txt.
    WorkbookFormat format = WorkbookFormat::Detect;
    // CSV: the field separator, and whether a field that is a decimal number
    // with a full stop ("-12.5", "3e2"; blanks around it allowed) reads as
    // that number; otherwise every field is text.
    QChar csvSeparator = QLatin1Char(',');
    bool csvNumbers = true;
};

class WorkbookValues {
public:
    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    // The index of the sheet of that name (letter case ignored), or -1.
    int sheetIndex(const QString &name) const;
    // The sheet shown when the workbook was saved: an .xlsx file names it;
    // for a CSV file and an .xls workbook it is the first.
    int activeSheet() const { return m_active; }

    const SheetValues &sheet(int index) const { return m_sheets.at(size_t(index)); }
    // Throws rtl::InOutError naming the file when no sheet has that name.
    const SheetValues &sheet(const QString &name) const;
    CellValue cell(int sheet, int row, int column) const { return this->sheet(sheet).cell(row, column); }
    CellRange usedRange(int sheet) const { return this->sheet(sheet).usedRange(); }

    const QString &path() const { return m_path; }

    // For the readers.
    WorkbookValues(const QString &path, std::vector<SheetValues> sheets, int active);

private:
    QString m_path;
    std::vector<SheetValues> m_sheets;  // never empty
    int m_active = 0;
};

WorkbookValues ReadWorkbook(const QString &path, const ReadOptions &options = {});

}  // namespace kv::excel
