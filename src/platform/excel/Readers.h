#pragma once
// Inside the workbook readers: one reader per file format, and what they
// share.

#include "platform/excel/WorkbookValues.h"

#include <QByteArray>

namespace kv::excel::detail {

WorkbookValues ReadCsv(const QString &path, const ReadOptions &options);
WorkbookValues ReadXlsx(const QString &path);
WorkbookValues ReadXls(const QString &path);

// The cells the sheets of an .xls file declare, without reading them.
qint64 XlsDeclaredCells(const QString &path);

// Throws rtl::InOutError: "Cannot read the workbook <path>: <reason>".
[[noreturn]] void CannotRead(const QString &path, const QString &reason);

// The sheets a reader fills, within the bounds of WorkbookValues.h: every
// value goes through here, and the first one beyond them refuses the file.
class SheetsBuilder {
public:
    explicit SheetsBuilder(const QString &path) : m_path(path) {}

    const QString &path() const { return m_path; }
    // A sheet counts as a value, as a workbook may list sheets without cells.
    void addSheet(const QString &name);
    // Into the sheet added last.
    void set(int row, int column, const CellValue &value);
    // Counts values that take room besides the cells (an .xlsx file's
    // shared texts, the cells an .xls sheet declares).
    void count(qint64 values);
    WorkbookValues finish(int active) &&;

private:
    QString m_path;
    std::vector<SheetValues> m_sheets;
    qint64 m_values = 0;
};

// "2024-03-01", "2024-03-01T07:30:00" or "2024-03-01 07:30:00", "07:30:00"
// as a serial (the time as the fraction of its day); false when the text is
// none of these or the date has no serial.
bool SerialFromIsoText(const QString &text, double &serial);

}  // namespace kv::excel::detail
