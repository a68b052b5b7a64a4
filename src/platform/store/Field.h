#pragma once
// A field of a dataset's current record. Values live in the dataset's record
// buffer; NULL is kept apart from 0 and from "" only where the type allows
// (an empty string is NULL, as the original tables stored it).

#include "platform/store/Layout.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace kv::store {

class DataSet;

class Field {
public:
    Field(DataSet *owner, int index, const FieldDef &def) : m_ds(owner), m_index(index), m_def(def) {}

    const QString &FieldName() const { return m_def.name; }
    FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    bool Calculated() const { return m_def.calculated; }
    int Index() const { return m_index; }
    const FieldDef &def() const { return m_def; }
    const QString &DisplayFormat() const { return m_def.displayFormat; }
    DataSet &dataSet() const { return *m_ds; }

    QVariant Value() const;
    void SetValue(const QVariant &value);
    Field &operator=(const QVariant &value)
    {
        SetValue(value);
        return *this;
    }
    bool IsNull() const { return Value().isNull(); }
    void Clear() { SetValue(QVariant()); }

    // Conversions as the original's field objects made them: NULL reads as
    // "", 0, false or an invalid date.
    QString AsString() const;
    void SetAsString(const QString &text);
    // The value as controls show it when it is not being typed: a number
    // in the field's display picture, anything else (and a field without a
    // picture) as AsString.
    QString DisplayText() const;
    // The text typing starts from: a number in the field's edit picture,
    // anything else (and a field without one) as AsString. Read back by
    // SetAsString.
    QString EditText() const;
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(v); }
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v) { SetValue(v); }
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(v); }
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &v) { SetValue(v); }
    QTime AsTime() const;
    QByteArray AsBytes() const;

    // The value converted to this field's type (NULL stays NULL); throws
    // ConversionError-like DataSetError when text cannot be converted.
    QVariant coerce(const QVariant &value) const;
    // SetValue's conversion: storableValue for this field of its dataset's
    // table.
    QVariant checkedValue(const QVariant &value) const;

private:
    DataSet *m_ds;
    int m_index;
    FieldDef m_def;
};

// Shared conversion of a value to a field type, used by fields, filters and
// the storage layer.
QVariant coerceToType(const FieldDef &def, const QVariant &value);
// The value as a stored field keeps it, for a post or a written row:
// coerceToType; for a Float, Money or Currency field a refusal
// (ConversionError naming the field and the table of `owner`) of an
// infinity, NaN or a value the four-decimal currency type cannot hold, so
// that no such value reaches a table; and a Currency field's value held to
// four decimals (the currency conversion, ties to even). Calculated fields
// are only coerced.
QVariant storableValue(const FieldDef &def, const QVariant &value, const DataSet &owner);
// Three-way comparison of two values of one field type; NULL sorts first.
int compareValues(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive);

}  // namespace kv::store
