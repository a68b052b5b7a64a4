#include "platform/rtl/CsvText.h"

#include "platform/rtl/RtlErrors.h"

namespace kv::rtl {

QStringList SplitCsvLine(const QString &line, QChar separator)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (true) {
        QString field;
        if (i < size && line[i] == QLatin1Char('"')) {
            ++i;
            while (true) {
                if (i >= size)
                    throw ConversionError(QStringLiteral("A quoted field is not closed in the line '%1'").arg(line));
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < size && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < size && line[i] != separator)
                throw ConversionError(
                    QStringLiteral("Text follows a quoted field without a separator in the line '%1'").arg(line));
        } else {
            const qsizetype end = line.indexOf(separator, i);
            field = line.mid(i, end < 0 ? size - i : end - i);
            i = end < 0 ? size : end;
        }
        fields << field;
        if (i >= size)
            break;
        ++i;  // the separator
        if (i == size) {
            fields << QString();
            break;
        }
    }
    return fields;
}

namespace {

bool startsLikeAFormula(const QString &text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    return !text.isEmpty() && kFormulaStarts.contains(text.front());
}

}  // namespace

QString SpreadsheetCsvField(const QString &text)
{
    QString field = startsLikeAFormula(text) ? QLatin1Char('\'') + text : text;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString FromSpreadsheetCsvField(const QString &field)
{
    return field.startsWith(QLatin1Char('\'')) && startsLikeAFormula(field.mid(1)) ? field.mid(1) : field;
}

}  // namespace kv::rtl
