/*
 * Takes day hours from a workbook into the pay sheets in two passes. The active sheet is first
 * turned into a list of checked rows, throwing at the first bad cell; that list is then paired by
 * position with the table's records and written inside one transaction. A bad cell therefore stops
 * the import before the table is touched, while a wrong employee number shows only during the
 * write and relies on the transaction never being committed.
 */
#include "fastentry/RegisterImport.h"

#include "platform/excel/Cells.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <cmath>
#include <vector>

namespace kv::fastentry {

namespace {

// 3 + 42 - 1 = 44, counting columns from 1.
constexpr int kRegisterLastColumn = kRegisterFirstDayColumn + kRegisterDays - 1;  // AR
constexpr double kHoursInADay = 24;

QString shown(const excel::CellValue &cell)
{
    return cell.isNumber() ? QString::number(cell.toNumber()) : cell.toText();
}

bool blankRow(const excel::SheetValues &sheet, int row)
{
    for (int column = 1; column <= kRegisterLastColumn; ++column)
        if (!sheet.cell(row, column).isEmpty())
            return false;
    return true;
}

// The whole number in column A.
int employeeNumber(const excel::CellValue &cell, int row)
{
    int number = 0;
    if (cell.isNumber()) {
        const double value = cell.toNumber();
        // 12.5 fails the first test. The bound keeps the conversion to int defined, and NaN or
        // infinity fails the condition too, so such cells end in the error below.
        if (value == std::floor(value) && std::fabs(value) <= 2147483647.0)
            return int(value);
    } else if (cell.isText() && rtl::TryStrToInt(cell.toText().trimmed(), number)) {
        return number;
    }
    if (cell.isEmpty())
        throw RegisterSheetError(
            QStringLiteral("Row %1 holds no employee number in column A. Nothing was imported.").arg(row));
    throw RegisterSheetError(
        QStringLiteral("Row %1, column A holds \"%2\", which is not an employee number. Nothing was imported.")
            .arg(row)
            .arg(shown(cell)));
}

double dayHours(const excel::CellValue &cell, int row, int column)
{
    double value = 0;
    if (cell.isEmpty())
        return 0;
    // The field name is found by the distance from the first day column: column 10 is J and gives
    // index 7, so the message says "column J (2M)".
    const QString place = QStringLiteral("Row %1, column %2 (%3)")
                              .arg(row)
                              .arg(excel::ColumnName(column), registerDayFields().at(column - kRegisterFirstDayColumn));
    // The comma expression stores the cell's number and yields true, so either branch leaves the
    // hours in `value`.
    const bool number = cell.isNumber() ? (value = cell.toNumber(), true) : rtl::TryPointStrToFloat(cell.toText(), value);
    // NaN has to be caught here: both comparisons of the range test below are false for it.
    if (!number || !std::isfinite(value))
        throw RegisterSheetError(QStringLiteral("%1 holds \"%2\", which is not a number of hours. Nothing was imported.")
                                     .arg(place, shown(cell)));
    if (value < 0 || value > kHoursInADay)
        throw RegisterSheetError(
            QStringLiteral("%1 holds %2 hours; a day holds from 0 to 24 hours. Nothing was imported.").arg(place, shown(cell)));
    return value;
}

// True when the pay sheet holds other hours than the row.
bool hoursDiffer(const std::vector<store::Field *> &days, const RegisterRow &row)
{
    // A null day counts as different even from 0 hours, because the write replaces it with a
    // stored 0.
    for (int d = 0; d < kRegisterDays; ++d)
        if (days[size_t(d)]->IsNull() || days[size_t(d)]->AsFloat() != row.hours[size_t(d)])
            return true;
    return false;
}

[[noreturn]] void notPaired(const RegisterRow &row, store::DataSet &sheets)
{
    throw RegisterSheetError(
        QStringLiteral("Row %1 holds employee %2, but the pay sheet listed in its place is employee %3 (%4). "
                       "The rows must list the pay sheets in the order shown. Nothing was imported.")
            .arg(row.sheetRow)
            .arg(row.number)
            .arg(sheets.FieldByName(QStringLiteral("Nommer")).AsString(),
                 sheets.FieldByName(QStringLiteral("Naam")).AsString()));
}

[[noreturn]] void tooManyRows(const RegisterRow &row, int listed)
{
    throw RegisterSheetError(QStringLiteral("Row %1 holds employee %2, but only %3 pay sheets are listed. "
                                            "Nothing was imported.")
                                 .arg(row.sheetRow)
                                 .arg(row.number)
                                 .arg(listed));
}

}  // namespace

const QStringList &registerDayFields()
{
    // Built once, on the first call. Weeks are the outer loop, so the index is (week - 1) * 7 +
    // day: index 8 is "2T". The 6 * 7 names must stay equal to kRegisterDays, which bounds the
    // loops that index this list.
    static const QStringList fields = [] {
        QStringList out;
        for (int week = 1; week <= 6; ++week)
            for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"})
                out << QString::number(week) + QLatin1String(day);
        return out;
    }();
    return fields;
}

QList<RegisterRow> readRegisterRows(const excel::SheetValues &sheet)
{
    QList<RegisterRow> rows;
    const int last = sheet.usedRange(1, kRegisterLastColumn).lastRow;
    for (int r = kRegisterFirstRow; r <= last; ++r) {
        // A blank row is refused rather than skipped, since skipping it would pair each later row
        // with the wrong pay sheet.
        if (blankRow(sheet, r))
            throw RegisterSheetError(QStringLiteral("Row %1 is blank, but rows follow it: every row from row %2 down "
                                                    "holds an employee. Nothing was imported.")
                                         .arg(r)
                                         .arg(kRegisterFirstRow));
        RegisterRow row;
        row.sheetRow = r;
        row.number = employeeNumber(sheet.cell(r, 1), r);
        for (int d = 0; d < kRegisterDays; ++d)
            row.hours[size_t(d)] = dayHours(sheet.cell(r, kRegisterFirstDayColumn + d), r, kRegisterFirstDayColumn + d);
        rows << row;
    }
    return rows;
}

int writeRegisterRows(store::Table &sheets, const QList<RegisterRow> &rows)
{
    sheets.CheckBrowseMode();
    // With 3 pay sheets and 5 rows, index 3 is the fourth row, the first without a partner. Fewer
    // rows than pay sheets is allowed; the remaining ones are not touched.
    if (rows.size() > sheets.RecordCount())
        tooManyRows(rows.at(sheets.RecordCount()), sheets.RecordCount());
    if (rows.isEmpty())
        return 0;
    std::vector<store::Field *> days;
    // Looked up once; the same field objects give the values of whichever record is current as the
    // loop moves on.
    for (const QString &name : registerDayFields())
        days.push_back(&sheets.FieldByName(name));
    store::Field &nommer = sheets.FieldByName(QStringLiteral("Nommer"));

    store::ControlsOff off(sheets);
    // Declared after the controls guard and so destroyed before it: the transaction has ended by
    // the time the controls come back on.
    store::Transaction transaction(sheets.database());
    int changed = 0;
    sheets.First();
    for (const RegisterRow &row : rows) {
        // The null test keeps a pay sheet without a number from pairing with a row, whatever
        // number the empty field reads as.
        if (nommer.AsInteger() != row.number || nommer.IsNull())
            notPaired(row, sheets);
        // Must come before the edit, after which the fields hold the row's own hours. A pay sheet
        // with equal hours is still written, just not counted.
        if (hoursDiffer(days, row))
            ++changed;
        sheets.Edit();
        for (int d = 0; d < kRegisterDays; ++d)
            days[size_t(d)]->SetAsFloat(row.hours[size_t(d)]);
        sheets.Post();
        sheets.Next();
    }
    // Reached only when every row has found its pay sheet; notPaired leaves the loop by throwing.
    transaction.commit();
    return changed;
}

int importRegisterFile(store::Table &sheets, const QString &path)
{
    const excel::WorkbookValues workbook = excel::ReadWorkbook(path);
    return writeRegisterRows(sheets, readRegisterRows(workbook.sheet(workbook.activeSheet())));
}

QString registerDoneMessage(int changed)
{
    return changed == 1 ? QStringLiteral("Done: 1 pay sheet changed.")
                        : QStringLiteral("Done: %1 pay sheets changed.").arg(changed);
}

}  // namespace kv::fastentry
