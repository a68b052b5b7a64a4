#include "fastentry/RegisterImport.h"

#include "platform/excel/Cells.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Database.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <cmath>
#include <vector>

namespace kv::fastentry {

namespace {

// The whole number in column A, or false at the end of the data rows.
bool employeeNumber(const excel::CellValue &cell, int &number)
{
    if (cell.isNumber()) {
        const double value = cell.toNumber();
        if (value != std::floor(value) || std::fabs(value) > 2147483647.0)
            return false;
        number = int(value);
        return true;
    }
    return cell.isText() && rtl::TryStrToInt(cell.toText().trimmed(), number);
}

double dayHours(const excel::CellValue &cell, int row, int column)
{
    double value = 0;
    if (cell.isEmpty())
        return 0;
    const bool number = cell.isNumber() ? (value = cell.toNumber(), true) : rtl::TryPointStrToFloat(cell.toText(), value);
    if (!number || !std::isfinite(value) || !rtl::FitsCurrency(value)) {
        const QString shown = cell.isNumber() ? QString::number(cell.toNumber()) : cell.toText();
        throw RegisterSheetError(
            QStringLiteral("Row %1, column %2 (%3) holds \"%4\", which is not a number of hours. Nothing was imported.")
                .arg(row)
                .arg(excel::ColumnName(column), registerDayFields().at(column - kRegisterFirstDayColumn), shown));
    }
    return value;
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
    for (int r = kRegisterFirstRow;; ++r) {
        RegisterRow row;
        if (!employeeNumber(sheet.cell(r, 1), row.number))
            break;
        row.sheetRow = r;
        for (int d = 0; d < kRegisterDays; ++d)
            row.hours[size_t(d)] = dayHours(sheet.cell(r, kRegisterFirstDayColumn + d), r, kRegisterFirstDayColumn + d);
        rows << row;
    }
    return rows;
}

int writeRegisterRows(store::Table &sheets, const QList<RegisterRow> &rows)
{
    sheets.CheckBrowseMode();
    if (rows.size() > sheets.RecordCount())
        tooManyRows(rows.at(sheets.RecordCount()), sheets.RecordCount());
    if (rows.isEmpty())
        return 0;
    std::vector<store::Field *> days;
    for (const QString &name : registerDayFields())
        days.push_back(&sheets.FieldByName(name));
    store::Field &nommer = sheets.FieldByName(QStringLiteral("Nommer"));

    store::ControlsOff off(sheets);
    store::Transaction transaction(sheets.database());
    sheets.First();
    for (const RegisterRow &row : rows) {
        if (nommer.AsInteger() != row.number || nommer.IsNull())
            notPaired(row, sheets);
        sheets.Edit();
        for (int d = 0; d < kRegisterDays; ++d)
            days[size_t(d)]->SetAsFloat(row.hours[size_t(d)]);
        sheets.Post();
        sheets.Next();
    }
    transaction.commit();
    return int(rows.size());
}

int importRegisterFile(store::Table &sheets, const QString &path)
{
    const excel::WorkbookValues workbook = excel::ReadWorkbook(path);
    return writeRegisterRows(sheets, readRegisterRows(workbook.sheet(workbook.activeSheet())));
}

}  // namespace kv::fastentry
