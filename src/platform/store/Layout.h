#pragma once
// Table layouts: the fields of a table in their declared order with type and
// size, the order in which the stored fields stand in the table, and the
// named indexes. Layouts are data, declared once and shared by every cursor
// that opens the table.

#include <QList>
#include <QString>
#include <QStringList>

#include <unordered_map>

namespace kv::store {

enum class FieldType {
    String,    // String(n): text of at most n characters, cut on post
    Smallint,  // 16-bit signed integer
    Integer,   // 32-bit signed integer
    Float,     // 8-byte floating value
    Money,     // 8-byte floating value shown as money ("Float (money)")
    Currency,  // money value, an 8-byte floating value in the table
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,      // text of any length
    Graphic,   // picture
    Blob,      // other binary data
    AutoInc    // number given by the table on insert
};

QString fieldTypeName(FieldType type);
bool isNumericType(FieldType type);
bool isIntegerType(FieldType type);
bool isTextType(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;             // characters, for String only
    bool calculated = false;  // computed on every read, never stored
    // How a number field shows in controls and grids: a FormatFloat
    // picture ("#0.00"); empty for the general number text. Typed text is
    // read as ever, whatever the picture.
    QString displayFormat;
    // The picture the text being typed starts from; empty for the plain
    // text (AsString). Only a picture that loses nothing of the values the
    // field holds belongs here.
    QString editFormat;
};

struct IndexDef {
    QString name;             // "" for the primary index
    QStringList fields;
    bool unique = false;
    bool caseInsensitive = false;
    bool descending = false;
};

class TableLayout {
public:
    TableLayout() = default;
    explicit TableLayout(const QString &tableName) : m_name(tableName) {}

    // Builders, used where layouts are declared.
    TableLayout &field(const QString &name, FieldType type, int size = 0);
    TableLayout &fields(const QStringList &names, FieldType type, int size = 0);
    TableLayout &str(const QString &name, int size) { return field(name, FieldType::String, size); }
    TableLayout &calc(const QString &name, FieldType type, int size = 0);
    TableLayout &calcs(const QStringList &names, FieldType type, int size = 0);
    // The stored fields in the order of the table itself, where it differs
    // from the declared order. Every stored field must be named once.
    TableLayout &storedOrder(const QStringList &names);
    TableLayout &index(const QString &name, const QStringList &fields, bool unique = false,
                       bool caseInsensitive = false);
    TableLayout &primaryKey(const QStringList &fields);
    // The display picture of the named fields, declared before.
    TableLayout &display(const QStringList &names, const QString &format);
    // The edit picture of the named fields, declared before.
    TableLayout &edit(const QStringList &names, const QString &format);

    const QString &name() const { return m_name; }
    const QList<FieldDef> &fieldDefs() const { return m_fields; }
    QList<FieldDef> storedFields() const;  // stored fields in table order
    const QList<IndexDef> &indexes() const { return m_indexes; }
    const IndexDef *findIndex(const QString &name) const;  // case-insensitive
    int indexOf(const QString &fieldName) const;            // case-insensitive, -1 if none; constant time
    const FieldDef *findField(const QString &fieldName) const;
    bool isEmpty() const { return m_fields.isEmpty(); }

    // A layout of the same table with only the named fields (in the given
    // order) and the calculated fields listed; used by cursors that declare
    // a subset of a table's fields.
    TableLayout subset(const QStringList &fieldNames) const;
    // The same layout for a table of another name.
    TableLayout renamed(const QString &tableName) const;

    // Problems in the declaration (duplicate names, a stored order that
    // misses or repeats fields, an index on an unknown field); empty if sound.
    QStringList validate() const;

private:
    // Case-folded hashing and case-insensitive equality, so that a name is
    // found without building its folded copy.
    struct NameHash {
        size_t operator()(const QString &name) const;
    };
    struct NameEqual {
        bool operator()(const QString &a, const QString &b) const;
    };

    QString m_name;
    QList<FieldDef> m_fields;
    // Field index by name, the first field of a name; filled on the first
    // lookup after fields were added (fields are only ever appended).
    mutable std::unordered_map<QString, int, NameHash, NameEqual> m_byName;
    mutable qsizetype m_named = 0;
    QStringList m_storedOrder;
    QList<IndexDef> m_indexes;
    QStringList m_unknownDisplayed;  // names given to display() that name no field
};

// "Hoev", 1, 10 -> Hoev1 .. Hoev10; with width 2: Kode01 .. Kode20.
QStringList seq(const QString &prefix, int from, int to, const QString &suffix = QString(), int width = 0);

}  // namespace kv::store
