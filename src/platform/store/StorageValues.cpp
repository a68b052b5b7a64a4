/*
 * Converts field values to the form kept in SQLite columns and back again. toStorage and
 * fromStorage are a pair: the text patterns one writes are the first ones the other tries, so they
 * must change together. A null passes through both as a null, whatever the field's type.
 */
#include "platform/store/StorageValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kv::store {

// Qt's own ISO text goes through its calendar and a formatted print, about
// fifty times the cost of the ten characters; posting stores a date in
// every history row.
QString isoDateText(const QDate &date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 1 to 9999 do not fit the four digit places below, so they go to Qt, as do
    // invalid dates.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    char text[10];
    // Fills from the right: 2024 at place 0 writes '4' in text[3] first and '2' in text[0] last,
    // and month 3 becomes "03".
    const auto digits = [&text](int at, int count, int value) {
        for (int i = at + count - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    digits(0, 4, year);
    text[4] = '-';
    digits(5, 2, month);
    text[7] = '-';
    digits(8, 2, day);
    return QString::fromLatin1(text, 10);
}

QVariant toStorage(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::Date: return isoDateText(value.toDate());
    case FieldType::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case FieldType::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case FieldType::Boolean: return QVariant(value.toBool() ? 1 : 0);
    default: return value;
    }
}

// The buffer needs an entry for each def. A size of 0 means no limit.
void cutTextToFieldSizes(const QList<FieldDef> &defs, QVector<QVariant> &buffer)
{
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].type == FieldType::String && defs[i].size > 0 && !buffer[i].isNull()
            && buffer[i].toString().size() > defs[i].size)
            buffer[i] = buffer[i].toString().left(defs[i].size);
}

QVariant fromStorage(const Statement &st, int column, FieldType type)
{
    if (st.columnIsNull(column))
        return QVariant();
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc: return QVariant(int(st.columnInt(column)));
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::Currency: return QVariant(st.columnDouble(column));
    case FieldType::Boolean: return QVariant(st.columnInt(column) != 0);
    case FieldType::Date: return QVariant(QDate::fromString(st.columnText(column).left(10), Qt::ISODate));
    case FieldType::Time: {
        const QString s = st.columnText(column);
        // Text without milliseconds, such as 14:30:00, fails the first pattern and is read as
        // plain ISO.
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss.zzz"));
        return QVariant(t.isValid() ? t : QTime::fromString(s, Qt::ISODate));
    }
    case FieldType::DateTime: {
        const QString s = st.columnText(column);
        QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        return QVariant(t.isValid() ? t : QDateTime::fromString(s, Qt::ISODate));
    }
    case FieldType::Graphic:
    case FieldType::Blob: return QVariant(st.columnBlob(column));
    default: {
        // Empty text reads back as null, so the two cannot be told apart after loading.
        const QString s = st.columnText(column);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    }
}

}  // namespace kv::store
