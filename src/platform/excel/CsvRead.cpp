// CSV files as the spreadsheet opens them: Windows-1252 text (UTF-8 when it
// begins with the UTF-8 byte order mark), one row per line (CR LF or LF),
// fields split at the separator, a field in double quotes holding the
// separator, line breaks and "" for a quote.

#include "platform/excel/Readers.h"
#include "platform/rtl/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace kv::excel::detail {
namespace {

bool isDecimalNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

class CsvParser {
public:
    CsvParser(const QString &path, const ReadOptions &options, SheetValues &sheet)
        : m_path(path), m_options(options), m_sheet(sheet)
    {
    }

    void parse(const QString &text)
    {
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            if (m_inQuotes) {
                if (c == QLatin1Char('"') && i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    m_field += c;
                    ++i;
                } else if (c == QLatin1Char('"')) {
                    m_inQuotes = false;
                } else if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
                    continue;  // a line break inside a cell is LF alone
                } else {
                    if (c == QLatin1Char('\n'))
                        ++m_line;
                    m_field += c;
                }
            } else if (c == m_options.csvSeparator) {
                endField();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                endLine();
            } else if (c == QLatin1Char('"') && !m_fieldStarted) {
                m_inQuotes = true;
                m_fieldStarted = true;
                m_quoteLine = m_line;
            } else {
                m_field += c;
                m_fieldStarted = true;
            }
        }
        if (m_inQuotes)
            CannotRead(m_path, QStringLiteral("the quoted field that begins on line %1 is never closed").arg(m_quoteLine));
        if (m_fieldStarted || m_column > 1)
            endLine();
    }

private:
    void endField()
    {
        if (m_column > kMaxColumns)
            CannotRead(m_path, QStringLiteral("line %1 has more than %2 fields").arg(m_line).arg(kMaxColumns));
        if (m_row > kMaxRows)
            CannotRead(m_path, QStringLiteral("the file has more than %1 lines").arg(kMaxRows));
        m_sheet.set(m_row, m_column, value());
        m_field.clear();
        m_fieldStarted = false;
        ++m_column;
    }

    void endLine()
    {
        endField();
        ++m_row;
        ++m_line;
        m_column = 1;
    }

    CellValue value() const
    {
        if (m_options.csvNumbers && isDecimalNumber(m_field)) {
            bool ok = false;
            const double number = QLocale::c().toDouble(m_field.trimmed(), &ok);
            if (ok)
                return CellValue::number(number);
        }
        return CellValue::text(m_field);
    }

    const QString &m_path;
    const ReadOptions &m_options;
    SheetValues &m_sheet;
    QString m_field;
    bool m_fieldStarted = false;
    bool m_inQuotes = false;
    int m_row = 1;
    int m_column = 1;
    int m_line = 1;
    int m_quoteLine = 0;
};

}  // namespace

WorkbookValues ReadCsv(const QString &path, const ReadOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotRead(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        CannotRead(path, file.errorString());
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    const QString text = bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.mid(utf8Mark.size()))
                                                    : rtl::fromWindows1252(bytes);
    std::vector<SheetValues> sheets;
    sheets.emplace_back(QFileInfo(path).completeBaseName().left(31));
    CsvParser(path, options, sheets.back()).parse(text);
    return WorkbookValues(path, std::move(sheets), 0);
}

}  // namespace kv::excel::detail
