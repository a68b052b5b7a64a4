// CSV files as the spreadsheet opens them: Windows-1252 text (UTF-8 or
// UTF-16 when it begins with their byte order mark), one row per line (CR
// LF, LF or CR), fields split at the separator, a field in double quotes
// holding the separator, line breaks and "" for a quote. The file is read
// line by line within the bounds of a text file (rtl::ReadTextLines).

#include "platform/excel/Readers.h"
#include "platform/rtl/TextFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <limits>

namespace kv::excel::detail {
namespace {

bool isDecimalNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

class CsvParser {
public:
    CsvParser(SheetsBuilder &sheets, const ReadOptions &options) : m_sheets(sheets), m_options(options) {}

    // One line of the file, without its line end.
    void line(const QString &text)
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
                } else {
                    m_field += c;
                }
            } else if (c == m_options.csvSeparator) {
                endField();
            } else if (c == QLatin1Char('\r')) {
                endLine();  // a line ended by CR alone
            } else if (c == QLatin1Char('"') && !m_fieldStarted) {
                m_inQuotes = true;
                m_fieldStarted = true;
                m_quoteLine = m_line;
            } else {
                m_field += c;
                m_fieldStarted = true;
            }
        }
        if (m_inQuotes) {
            m_field += QLatin1Char('\n');  // a line break inside a cell is LF alone
            ++m_line;
        } else {
            endLine();
        }
    }

    void finish()
    {
        if (m_inQuotes)
            CannotRead(m_sheets.path(),
                       QStringLiteral("the quoted field that begins on line %1 is never closed").arg(m_quoteLine));
    }

private:
    void endField()
    {
        if (m_column > kMaxColumns)
            CannotRead(m_sheets.path(), QStringLiteral("line %1 has more than %2 fields").arg(m_line).arg(kMaxColumns));
        if (m_row > kMaxRows)
            CannotRead(m_sheets.path(), QStringLiteral("the file has more than %1 lines").arg(kMaxRows));
        m_sheets.set(m_row, m_column, value());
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

    SheetsBuilder &m_sheets;
    const ReadOptions &m_options;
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
    SheetsBuilder sheets(path);
    sheets.addSheet(QFileInfo(path).completeBaseName().left(31));
    CsvParser parser(sheets, options);
    rtl::TextFileBounds bounds;
    bounds.maxBytes = kMaxWorkbookBytes;
    bounds.maxLineLength = kMaxCsvLineLength;
    bounds.maxLines = std::numeric_limits<qsizetype>::max();  // the rows are counted by the parser
    try {
        rtl::ReadTextLines(path, [&](const QString &line, int) { parser.line(line); }, bounds);
    } catch (const rtl::FileReadError &error) {
        CannotRead(path, error.reason());
    }
    parser.finish();
    return std::move(sheets).finish(0);
}

}  // namespace kv::excel::detail
