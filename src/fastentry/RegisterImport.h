#pragma once
// Register hours from a sheet into the pay sheets: the day hours of weeks 1
// to 6 of one employee per row, from row 5 down, the employee number in
// column A, the 42 day values in columns C (week 1, Monday) to AR (week 6,
// Sunday), week by week, Monday first. Every row from row 5 to the last row
// that holds anything in columns A to AR is a data row; what lies beyond AR
// is not read.
//
// Rows pair with the pay sheets that the fast-entry form lists, in its
// order and through its filter: row 5 with the first, row 6 with the
// second. Before anything is written the whole sheet is checked: no data
// row may be blank, column A must hold the number of the pay sheet it pairs
// with, there may be no more rows than listed pay sheets, and each day cell
// must be empty (0 hours) or a number of hours from 0 to 24 (a text written
// with a full stop counts). A sheet that fails names the first row at fault
// and changes nothing; otherwise every row is written in one transaction.
// Only the 42 day fields change.

#include "platform/rtl/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kv::excel {
class SheetValues;
}

namespace kv::store {
class Table;
}

namespace kv::fastentry {

inline constexpr int kRegisterFirstRow = 5;
inline constexpr int kRegisterFirstDayColumn = 3;  // C
inline constexpr int kRegisterDays = 42;           // to AR

// A register sheet that cannot be imported; the message names the row.
class RegisterSheetError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

struct RegisterRow {
    int sheetRow = 0;
    int number = 0;
    std::array<double, kRegisterDays> hours{};
};

// "1M", "1T", "1W", "1Th", "1F", "1S", "1Su", "2M", ... "6Su": the pay-sheet
// field of each day column, in column order.
const QStringList &registerDayFields();

// The data rows of the sheet. Throws RegisterSheetError for a blank row, a
// row without an employee number in column A, and a day cell that is
// neither empty nor a number of hours from 0 to 24.
QList<RegisterRow> readRegisterRows(const excel::SheetValues &sheet);

// Writes the rows into the listed pay sheets of `sheets` (from its first
// record, in its order and filter), all in one transaction. Throws
// RegisterSheetError, with nothing written, when a row's number is not the
// number of the pay sheet it pairs with or there are more rows than pay
// sheets. Returns the number of pay sheets whose hours changed (one that
// held the row's hours already is not counted).
int writeRegisterRows(store::Table &sheets, const QList<RegisterRow> &rows);

// Reads the workbook at `path` (its active sheet; a CSV file with "," and a
// full stop) and writes it as above.
int importRegisterFile(store::Table &sheets, const QString &path);

// What "Import from File" says at the end: "Done: 3 pay sheets changed."
QString registerDoneMessage(int changed);

}  // namespace kv::fastentry
