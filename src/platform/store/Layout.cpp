#include "platform/store/Layout.h"

#include <QSet>

namespace kv::store {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Smallint: return QStringLiteral("Smallint");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Money: return QStringLiteral("Money");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Graphic: return QStringLiteral("Graphic");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    }
    return QString();
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::Smallint || type == FieldType::Integer || type == FieldType::AutoInc;
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Money
           || type == FieldType::Currency;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

TableLayout &TableLayout::field(const QString &name, FieldType type, int size)
{
    m_fields.append(FieldDef{name, type, size, false, QString(), QString()});
    return *this;
}

TableLayout &TableLayout::fields(const QStringList &names, FieldType type, int size)
{
    for (const QString &n : names)
        field(n, type, size);
    return *this;
}

TableLayout &TableLayout::calc(const QString &name, FieldType type, int size)
{
    m_fields.append(FieldDef{name, type, size, true, QString(), QString()});
    return *this;
}

TableLayout &TableLayout::calcs(const QStringList &names, FieldType type, int size)
{
    for (const QString &n : names)
        calc(n, type, size);
    return *this;
}

TableLayout &TableLayout::storedOrder(const QStringList &names)
{
    m_storedOrder = names;
    return *this;
}

TableLayout &TableLayout::index(const QString &name, const QStringList &fields, bool unique,
                                bool caseInsensitive)
{
    m_indexes.append(IndexDef{name, fields, unique, caseInsensitive, false});
    return *this;
}

TableLayout &TableLayout::primaryKey(const QStringList &fields)
{
    return index(QString(), fields, true, false);
}

TableLayout &TableLayout::display(const QStringList &names, const QString &format)
{
    for (const QString &n : names) {
        const int i = indexOf(n);
        if (i < 0)
            m_unknownDisplayed << n;
        else
            m_fields[i].displayFormat = format;
    }
    return *this;
}

TableLayout &TableLayout::edit(const QStringList &names, const QString &format)
{
    for (const QString &n : names) {
        const int i = indexOf(n);
        if (i < 0)
            m_unknownDisplayed << n;
        else
            m_fields[i].editFormat = format;
    }
    return *this;
}

QList<FieldDef> TableLayout::storedFields() const
{
    QList<FieldDef> out;
    if (m_storedOrder.isEmpty()) {
        for (const FieldDef &f : m_fields)
            if (!f.calculated)
                out.append(f);
        return out;
    }
    for (const QString &n : m_storedOrder)
        if (const FieldDef *f = findField(n))
            out.append(*f);
    return out;
}

const IndexDef *TableLayout::findIndex(const QString &name) const
{
    for (const IndexDef &i : m_indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

size_t TableLayout::NameHash::operator()(const QString &name) const
{
    size_t h = 0;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && name[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
        h = h * 131 + QChar::toCaseFolded(c);
    }
    return h;
}

bool TableLayout::NameEqual::operator()(const QString &a, const QString &b) const
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int TableLayout::indexOf(const QString &fieldName) const
{
    for (; m_named < m_fields.size(); ++m_named)
        m_byName.emplace(m_fields[m_named].name, int(m_named));
    const auto it = m_byName.find(fieldName);
    return it == m_byName.end() ? -1 : it->second;
}

const FieldDef *TableLayout::findField(const QString &fieldName) const
{
    int i = indexOf(fieldName);
    return i < 0 ? nullptr : &m_fields[i];
}

TableLayout TableLayout::subset(const QStringList &fieldNames) const
{
    TableLayout out(m_name);
    for (const QString &n : fieldNames)
        if (const FieldDef *f = findField(n))
            out.m_fields.append(*f);
    out.m_indexes = m_indexes;
    return out;
}

TableLayout TableLayout::renamed(const QString &tableName) const
{
    TableLayout out = *this;
    out.m_name = tableName;
    return out;
}

QStringList TableLayout::validate() const
{
    QStringList problems;
    QSet<QString> seen;
    for (const FieldDef &f : m_fields) {
        const QString key = f.name.toLower();
        if (seen.contains(key))
            problems << QStringLiteral("%1: field %2 declared twice").arg(m_name, f.name);
        seen.insert(key);
        if (f.type == FieldType::String && f.size <= 0)
            problems << QStringLiteral("%1: string field %2 has no size").arg(m_name, f.name);
        if ((!f.displayFormat.isEmpty() || !f.editFormat.isEmpty()) && !isNumericType(f.type))
            problems << QStringLiteral("%1: display format on field %2, which is no number").arg(m_name, f.name);
    }
    for (const QString &n : m_unknownDisplayed)
        problems << QStringLiteral("%1: display format for unknown field %2").arg(m_name, n);
    if (!m_storedOrder.isEmpty()) {
        QSet<QString> ordered;
        for (const QString &n : m_storedOrder) {
            const FieldDef *f = findField(n);
            if (!f)
                problems << QStringLiteral("%1: stored order names unknown field %2").arg(m_name, n);
            else if (f->calculated)
                problems << QStringLiteral("%1: stored order names calculated field %2").arg(m_name, n);
            if (ordered.contains(n.toLower()))
                problems << QStringLiteral("%1: stored order repeats %2").arg(m_name, n);
            ordered.insert(n.toLower());
        }
        for (const FieldDef &f : m_fields)
            if (!f.calculated && !ordered.contains(f.name.toLower()))
                problems << QStringLiteral("%1: stored order misses %2").arg(m_name, f.name);
    }
    for (const IndexDef &i : m_indexes)
        for (const QString &n : i.fields) {
            const FieldDef *f = findField(n);
            if (!f)
                problems << QStringLiteral("%1: index %2 on unknown field %3").arg(m_name, i.name, n);
            else if (f->calculated)
                problems << QStringLiteral("%1: index %2 on calculated field %3").arg(m_name, i.name, n);
        }
    return problems;
}

QStringList seq(const QString &prefix, int from, int to, const QString &suffix, int width)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')) + suffix;
    return out;
}

}  // namespace kv::store
