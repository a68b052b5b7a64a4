#pragma once
// The sheet of one Excel export. The exports write it as they would drive a
// spreadsheet program, one cell or one range at a time, but the sheet fills
// in memory: ShowExportSheet writes the workbook complete, as an .xlsx file
// under a name of its own in the exports folder, and opens it with the
// desktop's program, unsaved work of the clerk's from there on. Nothing is
// written to disk before that step.
//
// Cells count from 1 (row 1, column 1 is "A1"). A range is given by two
// cell names or by two (row, column) corners; a range over row 1 such as
// "C1" to "Z1" stands for whole columns when its width is set.
//
//   ExportSheet sheet;
//   sheet.OpenExportSheet(QStringLiteral("Paysheet History"));
//   sheet.WriteCell(1, 1, QStringLiteral("Payroll:"));
//   sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("B1")), 10);
//   sheet.ShowExportSheet();

#include "platform/excel/Cells.h"
#include "platform/rtl/Rounding.h"

#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kv::excel {
class Sheet;
class Workbook;
}  // namespace kv::excel

namespace kv::reports {

using excel::CellRange;

// The fill colour the exports use, as the spreadsheet's own colour value:
// light grey, red, green and blue 192 each.
constexpr int kExportGrey = 12632256;

class ExportSheet {
public:
    ExportSheet();
    ~ExportSheet();
    ExportSheet(const ExportSheet &) = delete;
    ExportSheet &operator=(const ExportSheet &) = delete;

    // A new workbook whose one sheet has the name; whatever an earlier export
    // left here is dropped (its file, if shown, stays as it was).
    void OpenExportSheet(const QString &sheetName);

    // Text as it stands (a text of digits stays text, unlike a value typed
    // into a spreadsheet program), with two exceptions: a text beginning with "=" is a
    // formula ("=SUM(C5:C20)"), stored with the sum of the numbers written
    // in its ranges as its result; a text beginning with an apostrophe is
    // stored as text without the apostrophe ("'0123" keeps its zero, "'"
    // alone leaves the cell empty).
    void WriteCell(int row, int column, const QString &text);
    // A text from the tables, stored as text whatever it begins with.
    void WriteText(int row, int column, const QString &text);
    void WriteCell(int row, int column, int value);
    void WriteCell(int row, int column, double value);
    // Four decimals, not rounded to cents.
    void WriteCell(int row, int column, rtl::Currency value);
    // A null date leaves the cell empty.
    void WriteCell(int row, int column, const QDate &value);

    CellRange SheetRange(const QString &first, const QString &last) const;
    CellRange SheetRange(int firstRow, int firstColumn, int lastRow, int lastColumn) const;

    // Width in whole characters of every column of the range.
    void SetColumnWidth(const CellRange &range, int width);
    // The spreadsheet's own format code as written ("R# ##0.00;-R# ##0.00").
    void SetNumberFormat(const CellRange &range, const QString &format);
    // A thin continuous line on every edge of every cell of the range.
    void SetBorders(const CellRange &range);
    // Colour as the spreadsheet's own value (kExportGrey).
    void SetFillColour(const CellRange &range, int colour);
    // The range becomes one cell.
    void MergeRange(const CellRange &range);
    // Every cell of the range gets the text (as WriteCell writes it).
    void SetRangeValue(const CellRange &range, const QString &text);

    // Writes the workbook to a new file in the exports folder, named after
    // the sheet ("Paysheet History.xlsx", then "Paysheet History (2).xlsx",
    // ...), opens it with the desktop's program and returns its path. When
    // no program opens workbooks, the clerk is told where the file lies.
    QString ShowExportSheet();

    bool isOpen() const { return m_sheet != nullptr; }
    const QString &sheetName() const;
    // The sheet being filled (tests read what was written).
    const excel::Sheet &sheet() const;

    // Where ShowExportSheet writes: "Exports" in the program folder unless
    // set (tests point it at a folder of their own). Applies to every sheet.
    static QString exportFolder();
    static void setExportFolder(const QString &folder);

private:
    using Cell = std::pair<int, int>;  // row, column
    struct FormulaCell {
        QString text;
        std::vector<CellRange> ranges;  // what it sums
    };

    excel::Sheet &openSheet() const;
    void writeText(int row, int column, const QString &text);
    void writeFormula(int row, int column, const QString &formula);
    void keepNumber(int row, int column, double value);
    void forgetCell(int row, int column);
    double sumOf(const FormulaCell &formula, const Cell &own) const;
    // Works every formula out again from what the sheet holds now, until the
    // results stand still (formulas over formulas).
    void settleFormulas();
    QString reserveFile() const;

    std::unique_ptr<excel::Workbook> m_book;
    excel::Sheet *m_sheet = nullptr;
    // The numbers the sheet holds (formula results included), so that a
    // formula's result can be given, and the formulas by cell.
    std::map<Cell, double> m_numbers;
    std::map<Cell, FormulaCell> m_formulas;
};

}  // namespace kv::reports
