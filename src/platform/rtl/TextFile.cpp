#include "platform/rtl/TextFile.h"

#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

namespace kv::rtl {

namespace {

constexpr const char *kCodePage = "windows-1252";
constexpr char kConverterSubstitute = '\x1a';  // what the converter puts for an unmappable character

// Windows-1252 has one byte per character: the converter's substitute bytes
// are found by walking the text's code points beside the bytes.
void replaceSubstitutes(const QString &text, QByteArray &bytes)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < bytes.size() && at < text.size(); ++i) {
        const QChar c = text.at(at);
        const bool pair = c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        if (bytes[i] == kConverterSubstitute && c != QChar(0x1a))
            bytes[i] = '?';
        at += pair ? 2 : 1;
    }
}

[[noreturn]] void fail(const QString &action, const QString &path, const QString &reason)
{
    throw InOutError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(action, path, reason), path);
}

// Why an operation on the file failed: a full disk is named as one, and
// where Qt has no words of its own (a short write is its "Unknown error")
// the system's error number of the call says why.
QString reasonOf(const QFileDevice &file)
{
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT || (error != 0 && file.error() == QFileDevice::NoError))
        return FileErrorText(error);
    return file.errorString();
}

// Writes every byte, or raises with the reason of the write that failed (a
// short write is tried again, and the next one says why).
void writeWhole(QFileDevice &file, const QByteArray &bytes, const QString &path)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            fail(QStringLiteral("write"), path, reasonOf(file));
        written += step;
    }
}

}  // namespace

QByteArray toWindows1252(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        replaceSubstitutes(text, bytes);
    return bytes;
}

QByteArray TextFileBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return toWindows1252(text);
}

QString fromWindows1252(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

void WriteTextFile(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("create"), path, reasonOf(file));
    writeWhole(file, TextFileBytes(lines), path);
    errno = 0;
    if (!file.commit())
        fail(QStringLiteral("write"), path, reasonOf(file));
}

void AppendTextLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(QStringLiteral("open"), path, reasonOf(file));
    writeWhole(file, TextFileBytes(lines), path);
    errno = 0;
    if (!file.flush())
        fail(QStringLiteral("write"), path, reasonOf(file));
}

QString CsvField(const QString &text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList &fields, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += CsvField(fields.at(i), separator);
    }
    return line;
}

}  // namespace kv::rtl
