#pragma once
// 8-bit text files as the original program wrote them: Windows-1252, lines
// ended by CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::rtl {

// A character that Windows-1252 cannot hold becomes '?'.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// Creates or replaces the file with each line followed by CR LF. The file is
// replaced only once it is written completely. Throws InOutError.
void WriteTextFile(const QString &path, const QStringList &lines);

// Adds the lines, each followed by CR LF, at the end of the file (created
// when missing). Throws InOutError.
void AppendTextLines(const QString &path, const QStringList &lines);

// The lines of the file, ended by CR LF or LF; a final line break does not
// start another line. Throws InOutError.
QStringList ReadTextFile(const QString &path);

// A field of a separated line: as it stands, or, when it holds the
// separator, a double quote or a line break, between double quotes with
// its double quotes doubled ("a,b" -> "\"a,b\"", 5" -> "\"5\"\"\"").
QString CsvField(const QString &text, QChar separator = QLatin1Char(','));
// The fields, each as CsvField gives it, joined by the separator.
QString CsvLine(const QStringList &fields, QChar separator = QLatin1Char(','));

}  // namespace kv::rtl
