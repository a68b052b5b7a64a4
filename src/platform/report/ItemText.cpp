#include "platform/report/ItemText.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Field.h"

#include <QRegularExpression>

#include <optional>

namespace kv::report {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Puts the item's own decimal separator in force while a value is formatted.
class DecimalScope {
public:
    explicit DecimalScope(const Item &item)
    {
        if (item.decimalSeparator.isNull())
            return;
        rtl::RegionalSettings settings = rtl::regional();
        settings.decimalSeparator = item.decimalSeparator;
        m_override.emplace(settings);
    }

private:
    std::optional<rtl::RegionalOverride> m_override;
};

QString numberText(double value, const QString &picture)
{
    return picture.isEmpty() ? rtl::FloatToStr(value) : rtl::FormatFloat(picture, value);
}

QString dateText(const QDate &date, const QString &format)
{
    return format.isEmpty() ? rtl::DateToStr(date) : date.toString(format);
}

QString dateTimeText(const QDateTime &moment, const QString &format)
{
    if (!format.isEmpty())
        return moment.toString(format);
    return rtl::DateToStr(moment.date()) + QLatin1Char(' ') + moment.time().toString(kTimeFormat);
}

bool isIntegerVariant(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

}  // namespace

QString formatField(const kv::store::Field &field, const Item &item)
{
    if (item.formatter)
        return item.formatter(field.Value());
    if (field.IsNull())
        return QString();
    DecimalScope scope(item);
    const kv::store::FieldType type = field.DataType();
    if (!item.displayFormat.isEmpty()) {
        if (kv::store::isNumericType(type))
            return rtl::FormatFloat(item.displayFormat, field.AsFloat());
        if (type == kv::store::FieldType::Date)
            return dateText(field.AsDate(), item.displayFormat);
        if (type == kv::store::FieldType::DateTime)
            return dateTimeText(field.AsDateTime(), item.displayFormat);
    }
    // A field printed by itself takes its field's display form, as the
    // data-aware controls show it.
    return field.DisplayText();
}

QString formatValue(const QVariant &value, const Item &item)
{
    if (item.formatter)
        return item.formatter(value);
    if (!value.isValid() || value.isNull())
        return QString();
    DecimalScope scope(item);
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return numberText(value.toDouble(), item.displayFormat);
    if (isIntegerVariant(type))
        return item.displayFormat.isEmpty() ? value.toString() : rtl::FormatFloat(item.displayFormat, value.toDouble());
    switch (type) {
    case QMetaType::QDate: return dateText(value.toDate(), item.displayFormat);
    case QMetaType::QDateTime: return dateTimeText(value.toDateTime(), item.displayFormat);
    case QMetaType::QTime:
        return value.toTime().toString(item.displayFormat.isEmpty() ? kTimeFormat : item.displayFormat);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString expandVariables(const QString &text, const Context &context, const Item &item)
{
    if (!text.contains(QLatin1Char('[')))
        return text;
    static const QRegularExpression variable(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString result;
    qsizetype from = 0;
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        if (name == QLatin1String("TotalPages#"))
            result += match.captured(0);
        else if (name == QLatin1String("Page#"))
            result += QString::number(context.page());
        else if (name == QLatin1String("Line#"))
            result += QString::number(context.line());
        else if (name == QLatin1String("Date"))
            result += rtl::DateToStr(context.printDateTime().date());
        else if (name == QLatin1String("Time"))
            result += context.printDateTime().time().toString(kTimeFormat);
        else if (context.hasVariable(name))
            result += formatValue(context.variable(name), item);
        else
            throw ReportError(QStringLiteral("Report \"%1\": the text \"%2\" names the unknown variable \"%3\"")
                                  .arg(context.report().name, text, name));
    }
    return result + text.mid(from);
}

}  // namespace kv::report
