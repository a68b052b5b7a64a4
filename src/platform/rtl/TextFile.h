#pragma once
// 8-bit text files as the original program wrote them: Windows-1252, lines
// ended by CR LF.

#include "platform/rtl/RtlErrors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::rtl {

// A character that Windows-1252 cannot hold becomes '?'.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// The bytes of a text file of these lines: Windows-1252, each line followed
// by CR LF.
QByteArray TextFileBytes(const QStringList &lines);

// Creates or replaces the file with each line followed by CR LF. The file is
// replaced only once it is written completely. Throws InOutError (a full
// disk said as "the disk is full").
void WriteTextFile(const QString &path, const QStringList &lines);

// Adds the lines, each followed by CR LF, at the end of the file (created
// when missing). Throws InOutError.
void AppendTextLines(const QString &path, const QStringList &lines);

// What a text file from outside may hold. Every reader of text files goes
// through these bounds, so that a file that is no text file of ours (a
// database, a picture, a file of gigabytes) is refused, naming the file and
// the bound, before it has cost much memory or time. No file the program
// reads comes near them.
struct TextFileBounds {
    qint64 maxBytes = qint64(16) << 20;   // the file's size
    qsizetype maxLineLength = 65536;       // characters, the line end not counted
    qsizetype maxLines = 1048576;
};

// A file from outside that could not be read or is beyond its bounds:
// "Cannot read file "<path>": <reason>"; reason() says why without the
// file's name, for a reader that words its own message.
class FileReadError : public InOutError {
public:
    FileReadError(const QString &path, const QString &reason);
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Reads the file piece by piece and hands each line, without its line end
// (CR LF or LF), to `line` with its number from 1; a final line break does
// not start another line. The text is Windows-1252 unless the file begins
// with the byte order mark of UTF-8 or of UTF-16 (either byte order), which
// is not part of the first line. Throws FileReadError when the file cannot
// be read, is larger than the bounds allow, has a longer line or more
// lines, or holds a NUL character (which no text file holds): the size is
// checked before anything is read, the rest as the lines arrive.
void ReadTextLines(const QString &path, const std::function<void(const QString &line, int number)> &line,
                   const TextFileBounds &bounds = {});

// The lines of the file, as ReadTextLines reads them. Throws FileReadError.
QStringList ReadTextFile(const QString &path);

// A picture the clerk picks is read whole; no picture for a record comes
// near this.
inline constexpr qint64 kMaxPictureBytes = qint64(32) << 20;

// The bytes of a file read whole. Throws FileReadError when the file cannot
// be read or is larger than `maxBytes`, checked before it is read.
QByteArray ReadFileBytes(const QString &path, qint64 maxBytes);

// A field of a separated line: as it stands, or, when it holds the
// separator, a double quote or a line break, between double quotes with
// its double quotes doubled ("a,b" -> "\"a,b\"", 5" -> "\"5\"\"\"").
QString CsvField(const QString &text, QChar separator = QLatin1Char(','));
// The fields, each as CsvField gives it, joined by the separator.
QString CsvLine(const QStringList &fields, QChar separator = QLatin1Char(','));

}  // namespace kv::rtl
