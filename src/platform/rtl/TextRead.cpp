// Reading text files within their bounds: the file is read in pieces,
// decoded as it comes and cut into lines, so that memory and time grow with
// what the bounds allow and never with what the file claims to hold.

#include "platform/rtl/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kv::rtl {

namespace {

constexpr qint64 kPieceSize = 64 * 1024;

QString sizeText(qint64 bytes)
{
    constexpr qint64 megabyte = qint64(1) << 20;
    return bytes >= megabyte && bytes % megabyte == 0 ? QStringLiteral("%1 MB").arg(bytes / megabyte)
                                                      : QStringLiteral("%1 bytes").arg(bytes);
}

FileReadError tooLargeError(const QString &path, qint64 maxBytes, const QString &what)
{
    return FileReadError(path,
                         QStringLiteral("it is larger than %1, the most %2 may hold").arg(sizeText(maxBytes), what));
}

// The encoding the file's first bytes announce, and how many bytes the mark
// takes; Windows-1252 without a mark.
struct Encoding {
    QStringDecoder decoder;
    int markSize = 0;
};

Encoding encodingOf(const QByteArray &head)
{
    using Converter = QStringConverter;
    const auto flags = Converter::Flag::ConvertInitialBom;  // the mark is cut off here, any later one kept
    if (head.startsWith("\xEF\xBB\xBF"))
        return {QStringDecoder(Converter::Utf8, flags), 3};
    if (head.startsWith("\xFF\xFE"))
        return {QStringDecoder(Converter::Utf16LE, flags), 2};
    if (head.startsWith("\xFE\xFF"))
        return {QStringDecoder(Converter::Utf16BE, flags), 2};
    return {QStringDecoder("windows-1252", flags), 0};
}

class LineReader {
public:
    LineReader(const QString &path, const std::function<void(const QString &, int)> &line, const TextFileBounds &bounds)
        : m_path(path), m_line(line), m_bounds(bounds)
    {
    }

    void read()
    {
        if (QFileInfo(m_path).size() > m_bounds.maxBytes)
            tooLarge();
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileReadError(m_path, file.errorString());
        QByteArray piece = file.read(kPieceSize);
        Encoding encoding = encodingOf(piece);
        piece.remove(0, encoding.markSize);
        qint64 total = encoding.markSize;
        while (!piece.isEmpty()) {
            total += piece.size();
            if (total > m_bounds.maxBytes)
                tooLarge();  // the file grew, or is no ordinary file
            take(encoding.decoder.decode(piece));
            piece = file.read(kPieceSize);
        }
        if (file.error() != QFileDevice::NoError)
            throw FileReadError(m_path, file.errorString());
        take(encoding.decoder.decode(QByteArray()));
        if (!m_pending.isEmpty())
            emitLine(m_pending);
    }

private:
    // Adds decoded text and hands on every line it completes.
    void take(const QString &text)
    {
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        if (nul >= 0)
            refuse(QStringLiteral("line %1 holds a NUL character, which no text file holds")
                       .arg(m_number + 1 + (m_pending + text.left(nul)).count(QLatin1Char('\n'))));
        m_pending += text;
        qsizetype start = 0;
        for (qsizetype end; (end = m_pending.indexOf(QLatin1Char('\n'), start)) >= 0; start = end + 1)
            emitLine(m_pending.mid(start, end - start));
        m_pending.remove(0, start);
        // A line end may still follow as CR LF.
        if (m_pending.size() > m_bounds.maxLineLength + 1)
            tooLong(m_number + 1);
    }

    // A line without its LF; a CR before the LF is cut off too.
    void emitLine(QString line)
    {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        ++m_number;
        if (m_number > m_bounds.maxLines)
            refuse(QStringLiteral("it has more than %1 lines").arg(m_bounds.maxLines));
        if (line.size() > m_bounds.maxLineLength)
            tooLong(m_number);
        m_line(line, int(m_number));
    }

    [[noreturn]] void tooLarge() const { throw tooLargeError(m_path, m_bounds.maxBytes, QStringLiteral("a text file")); }

    [[noreturn]] void tooLong(qsizetype number) const
    {
        refuse(QStringLiteral("line %1 is longer than %2 characters").arg(number).arg(m_bounds.maxLineLength));
    }

    [[noreturn]] void refuse(const QString &reason) const { throw FileReadError(m_path, reason); }

    const QString &m_path;
    const std::function<void(const QString &, int)> &m_line;
    const TextFileBounds &m_bounds;
    QString m_pending;  // the text after the last line end
    qsizetype m_number = 0;
};

}  // namespace

FileReadError::FileReadError(const QString &path, const QString &reason)
    : InOutError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, reason), path), m_reason(reason)
{
}

void ReadTextLines(const QString &path, const std::function<void(const QString &, int)> &line,
                   const TextFileBounds &bounds)
{
    LineReader(path, line, bounds).read();
}

QStringList ReadTextFile(const QString &path)
{
    QStringList lines;
    ReadTextLines(path, [&](const QString &line, int) { lines.append(line); });
    return lines;
}

QByteArray ReadFileBytes(const QString &path, qint64 maxBytes)
{
    if (QFileInfo(path).size() > maxBytes)
        throw tooLargeError(path, maxBytes, QStringLiteral("such a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(path, file.errorString());
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(path, file.errorString());
    if (bytes.size() > maxBytes)
        throw tooLargeError(path, maxBytes, QStringLiteral("such a file"));
    return bytes;
}

}  // namespace kv::rtl
