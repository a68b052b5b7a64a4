#pragma once
// Reading one line of comma-separated text as CsvLine (TextFile.h) writes
// it: a quoted field comes back without its quotes and with each doubled
// quote single; every other field as it stands (a quote inside it
// included).

#include "platform/rtl/TextFile.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace kv::rtl {

// The fields of one line; an empty line is one empty field. Throws
// ConversionError when a quoted field is not closed before the line ends or
// anything but the separator follows its closing quote.
QStringList SplitCsvLine(const QString &line, QChar separator = QLatin1Char(','));

// A field of a file that a spreadsheet opens, always between double quotes
// (inner ones doubled), and with an apostrophe before a text that begins
// with "=", "+", "-" or "@", so that no spreadsheet takes it for a formula.
QString SpreadsheetCsvField(const QString &text);
// The text of such a field as SplitCsvLine gives it back, without the
// apostrophe put before a formula sign.
QString FromSpreadsheetCsvField(const QString &field);

}  // namespace kv::rtl
