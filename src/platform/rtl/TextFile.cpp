#include "platform/rtl/TextFile.h"

#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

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

QByteArray joinedLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return toWindows1252(text);
}

[[noreturn]] void fail(const QString &action, const QString &path, const QString &reason)
{
    throw InOutError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(action, path, reason), path);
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

QString fromWindows1252(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

void WriteTextFile(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("create"), path, file.errorString());
    const QByteArray bytes = joinedLines(lines);
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("write"), path, file.errorString());
}

void AppendTextLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(QStringLiteral("open"), path, file.errorString());
    const QByteArray bytes = joinedLines(lines);
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("write"), path, file.errorString());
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
