#include "platform/store/Field.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSet.h"
#include "platform/store/FieldText.h"

#include <cmath>
#include <optional>

namespace kv::store {

static QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

static QTime toTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString();
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss.zzz"));
    if (!t.isValid())
        t = QTime::fromString(s, Qt::ISODate);
    return t;
}

static QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    return dt;
}

// "field 'Bedrag' of table BSTAAT", or only the field where no table is known.
static QString fieldLabel(const FieldDef &def, const QString &table)
{
    const QString field = QStringLiteral("field '%1'").arg(def.name);
    return table.isEmpty() ? field : QStringLiteral("%1 of table %2").arg(field, table);
}

// `owner`, when known, names the table in the message.
[[noreturn]] static void conversionFailed(const FieldDef &def, const QVariant &value, const DataSet *owner)
{
    throw rtl::ConversionError(QStringLiteral("'%1' is not a valid value for %2")
                                   .arg(value.toString(), fieldLabel(def, owner ? owner->tableTitle() : QString())));
}

static bool isTextVariant(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// The number of a value that is not null for a Float, Money or Currency
// field; nothing for an empty text.
static std::optional<double> floatingValue(const FieldDef &def, const QVariant &value, const DataSet *owner)
{
    if (!isTextVariant(value))
        return value.value<double>();  // inline for a double, converted otherwise
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    double d = 0;
    if (!parseFloatText(s, d))
        conversionFailed(def, value, owner);
    return d;
}

static QVariant coerceToFieldType(const FieldDef &def, const QVariant &value, const DataSet *owner)
{
    if (value.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo: {
        // An empty text is NULL, as the original tables stored it.
        QString s = value.typeId() == QMetaType::Double ? floatText(value.toDouble()) : value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (isTextVariant(value)) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            int n = s.toInt(&ok);
            if (!ok)
                conversionFailed(def, value, owner);
            return QVariant(n);
        }
        if (value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            return QVariant(int(std::llround(d)));
        }
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? 1 : 0);
        return QVariant(value.toInt());
    }
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: {
        const std::optional<double> d = floatingValue(def, value, owner);
        return d ? QVariant(*d) : QVariant();
    }
    case FieldType::Boolean: {
        if (isTextVariant(value)) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                return QVariant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return QVariant(false);
            conversionFailed(def, value, owner);
        }
        return QVariant(value.toBool());
    }
    case FieldType::Date: {
        QDate d = toDate(value);
        if (!d.isValid() && isTextVariant(value))
            d = parseDateText(value.toString());
        if (!d.isValid()) {
            if (isTextVariant(value) && value.toString().trimmed().isEmpty())
                return QVariant();
            conversionFailed(def, value, owner);
        }
        return QVariant(d);
    }
    case FieldType::Time: {
        QTime t = toTime(value);
        if (!t.isValid()) {
            if (isTextVariant(value) && value.toString().trimmed().isEmpty())
                return QVariant();
            conversionFailed(def, value, owner);
        }
        return QVariant(t);
    }
    case FieldType::DateTime: {
        QDateTime t = toDateTime(value);
        if (!t.isValid()) {
            if (isTextVariant(value) && value.toString().trimmed().isEmpty())
                return QVariant();
            conversionFailed(def, value, owner);
        }
        return QVariant(t);
    }
    case FieldType::Graphic:
    case FieldType::Blob: {
        QByteArray b = value.toByteArray();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    }
    return value;
}

QVariant coerceToType(const FieldDef &def, const QVariant &value)
{
    return coerceToFieldType(def, value, nullptr);
}

static bool isFloatingType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Money || type == FieldType::Currency;
}

QVariant storableValue(const FieldDef &def, const QVariant &value, const DataSet &owner)
{
    if (!isFloatingType(def.type) || def.calculated || value.isNull())
        return coerceToFieldType(def, value, &owner);
    const std::optional<double> d = floatingValue(def, value, &owner);
    if (!d)
        return QVariant();
    const std::optional<rtl::Currency> currency = rtl::TryToCurrency(*d);
    if (!currency) {
        const QString shown = isTextVariant(value) ? value.toString().trimmed() : floatText(*d);
        throw rtl::ConversionError(QStringLiteral("'%1' is not a valid value for %2. The allowed range is %3")
                                       .arg(shown, fieldLabel(def, owner.tableTitle()), rtl::CurrencyRangeText()));
    }
    // A currency field holds four decimals: 780.80000000000007 is stored as
    // 780.8. Float and Money fields keep the double as it is.
    return QVariant(def.type == FieldType::Currency ? currency->toDouble() : *d);
}

int compareValues(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Graphic:
    case FieldType::Blob: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        int c = a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

QVariant Field::Value() const
{
    return m_ds->valueAt(m_index);
}

void Field::SetValue(const QVariant &value)
{
    m_ds->setValueAt(m_index, checkedValue(value));
}

QVariant Field::checkedValue(const QVariant &value) const
{
    return storableValue(m_def, value, *m_ds);
}

QVariant Field::coerce(const QVariant &value) const
{
    return coerceToType(m_def, value);
}

QString Field::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (m_def.type) {
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: return floatText(v.toDouble());
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: return dateText(v.toDate());
    case FieldType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return dateText(v.toDateTime().date()) + QLatin1Char(' ')
               + v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Graphic:
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

QString Field::DisplayText() const
{
    if (m_def.displayFormat.isEmpty() || !isNumericType(m_def.type) || IsNull())
        return AsString();
    return rtl::FormatFloat(m_def.displayFormat, AsFloat());
}

QString Field::EditText() const
{
    if (m_def.editFormat.isEmpty() || !isNumericType(m_def.type) || IsNull())
        return AsString();
    return rtl::FormatFloat(m_def.editFormat, AsFloat());
}

void Field::SetAsString(const QString &text)
{
    SetValue(QVariant(text));
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!parseFloatText(v.toString(), d))
            conversionFailed(m_def, v, m_ds);
        return d;
    }
    return v.toDouble();
}

int Field::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            conversionFailed(m_def, v, m_ds);
        return n;
    }
    if (v.typeId() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return coerceToType(FieldDef{m_def.name, FieldType::Boolean, 0, false, QString(), QString()}, v).toBool();
    return v.toBool();
}

QDate Field::AsDate() const
{
    const QVariant v = Value();
    return v.isNull() ? QDate() : toDate(v);
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    return v.isNull() ? QDateTime() : toDateTime(v);
}

QTime Field::AsTime() const
{
    const QVariant v = Value();
    return v.isNull() ? QTime() : toTime(v);
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    return v.isNull() ? QByteArray() : v.toByteArray();
}

}  // namespace kv::store
