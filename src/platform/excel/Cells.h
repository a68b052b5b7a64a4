#pragma once
// Cell addresses and date serials shared by the workbook writer and readers.
// Rows and columns count from 1, as a spreadsheet numbers them: row 1,
// column 1 is "A1".

#include <QDate>
#include <QString>

namespace kv::excel {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A rectangle of cells, corners included. An empty range has firstRow 0.
struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    CellRange() = default;
    // The corners in either order.
    CellRange(int row1, int column1, int row2, int column2);
    static CellRange cell(int row, int column) { return CellRange(row, column, row, column); }

    bool isEmpty() const { return firstRow == 0; }
    bool contains(int row, int column) const;
    bool overlaps(const CellRange &other) const;
    // "A1", or "A1:E3" for more than one cell; "" when empty.
    QString toString() const;

    bool operator==(const CellRange &) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for kMaxColumns.
QString ColumnName(int column);
// The number of the column letters ("AA" gives 27; letter case ignored), or
// 0 when the text is not a column of the sheet.
int ColumnNumber(const QString &letters);

// "A1" or "A1:E3" (corners in either order; letter case ignored); throws
// rtl::ConversionError for anything else or a cell outside the sheet.
CellRange ParseRange(const QString &text);

// Dates as the spreadsheet counts them: whole days, 1 for 1 January 1900,
// with its phantom 29 February 1900 as 60, so 1 March 1900 is 61.
// SerialFromDate gives 0 for a null date or one before 1900.
double SerialFromDate(const QDate &date);
// The date of the serial's whole part; null below 1 and for 60.
QDate DateFromSerial(double serial);

}  // namespace kv::excel
