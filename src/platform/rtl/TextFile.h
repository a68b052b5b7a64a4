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

// A field of a comma-separated line: a text holding the separator, a quote
// or a line break is put in quotes with its quotes doubled; any other text
// stands as it is.
QString CsvField(const QString &text, QChar separator = QLatin1Char(','));

// Creates or replaces the file with each line followed by CR LF. The file is
// replaced only once it is written completely. Throws InOutError.
void WriteTextFile(const QString &path, const QStringList &lines);

// Adds the lines, each followed by CR LF, at the end of the file (created
// when missing). Throws InOutError.
void AppendTextLines(const QString &path, const QStringList &lines);

// The lines of the file, ended by CR LF or LF; a final line break does not
// start another line. Throws InOutError.
QStringList ReadTextFile(const QString &path);

}  // namespace kv::rtl
