/*
 * Turns table fields into the text of exchange files and back. Reading runs from readExchangeFile,
 * which splits a file into numbered lines, to exchangeValue, which turns one text into a value for
 * its field. Both throw ImportRefused with the path and the line number, so a caller that converts
 * all its lines first can stop before it changes a table. Writing runs through exchangeText, which
 * hands dates to exchangeDate in a form readExchangeDate takes back.
 */
#include "employees/ExchangeFiles.h"

#include "platform/rtl/CsvText.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Field.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kv::employees {

using store::FieldType;

ImportRefused::ImportRefused(const QString &path, int line, const QString &why)
    : KovaldiError(QStringLiteral("Line %1 of \"%2\": %3\nNothing was imported.")
                       .arg(line)
                       .arg(QDir::toNativeSeparators(path), why)),
      m_line(line)
{
}

QString exchangeDate(const QDate &date)
{
    // The older tables held "no date" as the zero date.
    static const QDate zero(1899, 12, 30);
    return date.isValid() && date != zero ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

bool readExchangeDate(const QString &text, QDate &date)
{
    // Months and days may have one digit and the two separators may differ: 2024-3/5 is read as 5
    // March 2024.
    static const QRegularExpression yearFirst(QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = yearFirst.match(text);
    if (m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A text in year-first form that names no real day, such as 2023/02/30, fails here and is
        // not tried again as a short date.
        return date.isValid();
    }
    return rtl::TryStrToDate(text, date) && date.isValid();
}

QString exchangeText(const store::Field &field)
{
    if (field.IsNull())
        return QString();
    switch (field.DataType()) {
    case FieldType::Date:
        return exchangeDate(field.AsDate());
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency:
        return rtl::FloatToStr(field.AsFloat());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(field.AsInteger());
    default:
        return field.AsString();
    }
}

QVariant exchangeValue(const store::Field &field, const QString &text, const QString &path, int line)
{
    // Throws on every call, so the code after a call to it runs just for accepted text.
    const auto refuse = [&](const QString &what) {
        throw ImportRefused(path, line, QStringLiteral("'%1' is not %2 for %3").arg(text, what, field.FieldName()));
    };
    // Blank text empties a number, date or boolean field. In text fields spaces are content, so
    // there only "" gives null, further down.
    if (text.trimmed().isEmpty() && field.DataType() != FieldType::String && field.DataType() != FieldType::Memo)
        return QVariant();
    switch (field.DataType()) {
    case FieldType::Date: {
        QDate date;
        if (!readExchangeDate(text, date))
            refuse(QStringLiteral("a date"));
        return date;
    }
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: {
        double value = 0;
        // A result of infinity or NaN is refused like text that is no number.
        if (!rtl::TryStrToFloat(text, value) || !std::isfinite(value))
            refuse(QStringLiteral("a number"));
        return value;
    }
    case FieldType::Smallint:
    case FieldType::Integer: {
        int value = 0;
        const bool small = field.DataType() == FieldType::Smallint;
        // The text is read as an int first, so 40000 converts and is then refused by the Smallint
        // range.
        if (!rtl::TryStrToInt(text, value)
            || (small && (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())))
            refuse(small ? QStringLiteral("a whole number from -32768 to 32767") : QStringLiteral("a whole number"));
        return value;
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        refuse(QStringLiteral("True or False"));
        break;
    }
    case FieldType::String:
        // Text that is too long is refused, not cut. A Size of 0 sets no limit.
        if (field.Size() > 0 && text.size() > field.Size())
            throw ImportRefused(path, line,
                                QStringLiteral("%1 holds at most %2 characters; '%3' has %4")
                                    .arg(field.FieldName())
                                    .arg(field.Size())
                                    .arg(text)
                                    .arg(text.size()));
        return text.isEmpty() ? QVariant() : QVariant(text);
    default:
        break;
    }
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString fileBeside(const store::Table &table, const QString &name)
{
    return QDir(table.DatabaseName()).filePath(name);
}

QList<FileLine> readExchangeFile(const QString &path)
{
    const QStringList lines = rtl::ReadTextFile(path);
    QList<FileLine> read;
    for (int i = 0; i < lines.size(); ++i) {
        // Skipped lines still count in i, so the number stored is the line's place in the file. A
        // line of spaces is not empty and is kept.
        if (lines[i].isEmpty())
            continue;
        try {
            read.append({i + 1, lines[i], rtl::SplitCsvLine(lines[i])});
        } catch (const rtl::ConversionError &) {
            throw ImportRefused(path, i + 1, QStringLiteral("a field in double quotes is not closed properly"));
        }
    }
    return read;
}

}  // namespace kv::employees
