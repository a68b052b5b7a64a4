#pragma once
// Report layouts written as tables of cells: each cell gives its place in
// its band (Top, Left, Width, Height in mm), where its content comes from,
// its look and its format, so that a layout reads as its table of items.

#include "platform/report/Report.h"

#include <span>

namespace kv::store {
class DataSet;
}

namespace kv::payslips::cells {

// Where a cell's content comes from.
enum class From {
    Text,     // fixed text; [Page#], [Date], [Time] and the report's [variables] expand
    Field,    // a field of the band's own data (the master, or a detail level's table)
    Company,  // a field of the company record
    Sheet,    // a field of the current pay sheet, where the band walks other data
    Employee, // a field of the pay sheet's employee; empty without one
    Heading,  // a field of the layout's one-record heading data
    Sum,      // the sum of a field of the band's data over the band's scope
    Count,    // the number of records of the band's data in its scope
};

// How a number is written: as its field shows it (its display format), in
// the general number form whatever its field's display format (the
// shortest decimal text, no fixed decimals), or as money with two decimals
// and thousands separators ("%2.2m") with the regional decimal separator
// or with ".".
enum class Format { Plain, General, Money, MoneyPoint };

inline const QString kMoneyPicture = QStringLiteral("#,##0.00");

struct Look {
    double size = 10;
    bool bold = false;
    report::HAlign align = report::HAlign::Left;
    report::VAlign vAlign = report::VAlign::Center;
    unsigned frame = report::FrameNone;
};

struct Cell {
    double top;
    double left;
    double width;
    double height;
    From from;
    QString content;  // the text, or the field's name
    Look look;
    Format format = Format::Plain;
};

// The datasets that cells other than the band's own read.
struct Sources {
    kv::store::DataSet *company = nullptr;
    // The pay sheets, where the band walks other data; null: the pay sheet
    // is the band's own record.
    kv::store::DataSet *sheets = nullptr;
    // An employee cursor of its own, moved to each pay sheet's employee by
    // `Nommer` as its cells print.
    kv::store::DataSet *employees = nullptr;
    kv::store::DataSet *headings = nullptr;
};

// Moves the employee cursor to the employee `number`; false (the cursor
// where it was) when there is none.
bool moveToEmployee(kv::store::DataSet *employees, int number);
// The field of the employee `number` in its display form; empty without
// that employee.
QVariant employeeValue(kv::store::DataSet *employees, int number, const QString &field);

// Adds the cell to the band. A field cell is named after its field, a sum
// "Sum" and its field, a count "Count"; a text cell keeps no name.
report::Item &addCell(report::Band &band, const Cell &cell, const Sources &sources = {});
void addCells(report::Band &band, std::span<const Cell> cells, const Sources &sources = {});

// The look of an item as a cell gives it.
report::Item &styled(report::Item &item, const Look &look);
// Gives a number item its format.
report::Item &formatted(report::Item &item, Format format);

}  // namespace kv::payslips::cells
