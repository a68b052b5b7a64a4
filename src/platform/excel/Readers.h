#pragma once
// Inside the workbook readers: one reader per file format, and what they
// share.

#include "platform/excel/WorkbookValues.h"

#include <QByteArray>

namespace kv::excel::detail {

WorkbookValues ReadCsv(const QString &path, const ReadOptions &options);
WorkbookValues ReadXlsx(const QString &path);
WorkbookValues ReadXls(const QString &path);

// Throws rtl::InOutError: "Cannot read the workbook <path>: <reason>".
[[noreturn]] void CannotRead(const QString &path, const QString &reason);

// "2024-03-01", "2024-03-01T07:30:00" or "2024-03-01 07:30:00", "07:30:00"
// as a serial (the time as the fraction of its day); false when the text is
// none of these or the date has no serial.
bool SerialFromIsoText(const QString &text, double &serial);

}  // namespace kv::excel::detail
