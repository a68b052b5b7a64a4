#pragma once
// One line of comma-separated text: a field that holds the separator, a
// double quote or a line break is written in double quotes with each quote
// doubled; any other field as it stands. Reading takes such a quoted field
// back, and every other field as it stands (a quote inside it included).

#include <QChar>
#include <QString>
#include <QStringList>

namespace kv::rtl {

QString CsvField(const QString &text, QChar separator = QLatin1Char(','));
QString CsvLine(const QStringList &fields, QChar separator = QLatin1Char(','));

// The fields of one line; an empty line is one empty field. Throws
// ConversionError when a quoted field is not closed before the line ends or
// anything but the separator follows its closing quote.
QStringList SplitCsvLine(const QString &line, QChar separator = QLatin1Char(','));

}  // namespace kv::rtl
