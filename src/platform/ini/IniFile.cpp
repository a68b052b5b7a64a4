#include "platform/ini/IniFile.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"

#include <QFileInfo>
#include <optional>
#include <vector>

namespace kv::ini {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file as the profile functions see it.
struct IniLine {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    QString name;   // section or key name
    QString value;  // for a key: the text after '=', blanks around it removed
};

// "[name]" starts a section; "key=value" is a key; blank lines, comments
// (";...") and anything else are kept as they stand but never read.
IniLine parseLine(const QString &line)
{
    const QString text = line.trimmed();
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QLatin1Char(']'));
        return {IniLine::Section, text.mid(1, end < 0 ? -1 : end - 1).trimmed(), {}};
    }
    if (text.startsWith(QLatin1Char(';')))
        return {};
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString key = equals < 0 ? QString() : text.left(equals).trimmed();
    if (key.isEmpty())
        return {};
    return {IniLine::Key, key, text.mid(equals + 1).trimmed()};
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The lines of an INI file with the lookups and edits of the profile functions.
// A section written twice counts as one: its parts are read in file order.
class IniDocument {
public:
    explicit IniDocument(QStringList lines) : m_lines(std::move(lines)) { parse(); }

    const QStringList &lines() const { return m_lines; }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const int index = findKey(section, key);
        if (index < 0)
            return std::nullopt;
        return unquoted(m_parsed[index].value);
    }

    QStringList keys(const QString &section) const
    {
        QStringList names;
        for (int i : keyLines(section)) {
            if (!containsName(names, m_parsed[i].name))
                names.append(m_parsed[i].name);
        }
        return names;
    }

    QStringList sections() const
    {
        QStringList names;
        for (const IniLine &line : m_parsed) {
            if (line.kind == IniLine::Section && !containsName(names, line.name))
                names.append(line.name);
        }
        return names;
    }

    void setValue(const QString &section, const QString &key, const QString &value)
    {
        const int index = findKey(section, key);
        if (index >= 0)
            m_lines[index] = m_parsed[index].name + QLatin1Char('=') + value;
        else
            m_lines.insert(insertionPoint(section), key + QLatin1Char('=') + value);
        parse();
    }

    // Both return whether anything was removed.
    bool removeSection(const QString &section)
    {
        // The header and every line up to the next section go.
        return removeLines([&](int, const QString &current) { return sameName(current, section); });
    }

    bool removeKey(const QString &section, const QString &key)
    {
        return removeLines([&](int i, const QString &current) {
            return sameName(current, section) && m_parsed[i].kind == IniLine::Key && sameName(m_parsed[i].name, key);
        });
    }

private:
    static bool containsName(const QStringList &names, const QString &name)
    {
        return names.contains(name, Qt::CaseInsensitive);
    }

    void parse()
    {
        m_parsed.clear();
        m_parsed.reserve(m_lines.size());
        for (const QString &line : m_lines)
            m_parsed.push_back(parseLine(line));
    }

    // Calls visit(lineIndex, sectionName) for every line inside a section.
    template <typename Visit>
    void forEachSectionLine(Visit visit) const
    {
        std::optional<QString> current;
        for (int i = 0; i < static_cast<int>(m_parsed.size()); ++i) {
            if (m_parsed[i].kind == IniLine::Section)
                current = m_parsed[i].name;
            if (current)
                visit(i, *current);
        }
    }

    std::vector<int> keyLines(const QString &section) const
    {
        std::vector<int> result;
        forEachSectionLine([&](int i, const QString &current) {
            if (m_parsed[i].kind == IniLine::Key && sameName(current, section))
                result.push_back(i);
        });
        return result;
    }

    int findKey(const QString &section, const QString &key) const
    {
        for (int i : keyLines(section)) {
            if (sameName(m_parsed[i].name, key))
                return i;
        }
        return -1;
    }

    // After the last key of the section's first part; a new section at the end.
    int insertionPoint(const QString &section)
    {
        int header = -1;
        for (int i = 0; i < static_cast<int>(m_parsed.size()) && header < 0; ++i) {
            if (m_parsed[i].kind == IniLine::Section && sameName(m_parsed[i].name, section))
                header = i;
        }
        if (header < 0) {
            m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            return static_cast<int>(m_lines.size());
        }
        int point = header + 1;
        for (int i = header + 1; i < static_cast<int>(m_parsed.size()) && m_parsed[i].kind != IniLine::Section; ++i) {
            if (m_parsed[i].kind == IniLine::Key)
                point = i + 1;
        }
        return point;
    }

    template <typename Predicate>
    bool removeLines(Predicate remove)
    {
        std::vector<int> doomed;
        forEachSectionLine([&](int i, const QString &current) {
            if (remove(i, current))
                doomed.push_back(i);
        });
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            m_lines.removeAt(*it);
        parse();
        return !doomed.empty();
    }

    QStringList m_lines;
    std::vector<IniLine> m_parsed;
};

}  // namespace

IniFile::IniFile(const QString &path) : m_path(rtl::JoinPath(QString(), path))
{
    resolvedPath();
}

QString IniFile::fileName() const
{
    return resolvedPath();
}

const QString &IniFile::resolvedPath() const
{
    if (m_resolved.isEmpty() || !QFileInfo(m_resolved).isFile()) {
        const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QString() : m_path.left(slash + 1);
        const QString found = rtl::FindFileCaseInsensitive(folder, m_path.mid(slash + 1));
        m_resolved = found.isEmpty() ? m_path : found;
    }
    return m_resolved;
}

// A file that is missing or cannot be read reads as empty, as with the
// profile functions.
QStringList IniFile::load() const
{
    const QString path = resolvedPath();
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return rtl::ReadTextFile(path);
    } catch (const rtl::InOutError &) {
        return {};
    }
}

void IniFile::save(const QStringList &lines)
{
    rtl::WriteTextFile(resolvedPath(), lines);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return IniDocument(load()).value(section, key).value_or(defaultValue);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return rtl::StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    double value = defaultValue;
    return rtl::TryStrToFloat(ReadString(section, key, QString()), value) ? value : defaultValue;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniFile::ReadDate(const QString &section, const QString &key, const QDate &defaultValue) const
{
    QDate value;
    return rtl::TryStrToDate(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    IniDocument document(load());
    document.setValue(section, key, value);
    save(document.lines());
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, rtl::FloatToStr(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteDate(const QString &section, const QString &key, const QDate &value)
{
    WriteString(section, key, rtl::DateToStr(value));
}

QStringList IniFile::ReadSection(const QString &section) const
{
    return IniDocument(load()).keys(section);
}

QStringList IniFile::ReadSections() const
{
    return IniDocument(load()).sections();
}

QStringList IniFile::ReadSectionValues(const QString &section) const
{
    const IniDocument document(load());
    QStringList result;
    for (const QString &key : document.keys(section))
        result.append(key + QLatin1Char('=') + document.value(section, key).value_or(QString()));
    return result;
}

bool IniFile::SectionExists(const QString &section) const
{
    return !ReadSection(section).isEmpty();
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return IniDocument(load()).value(section, key).has_value();
}

void IniFile::EraseSection(const QString &section)
{
    IniDocument document(load());
    if (document.removeSection(section))
        save(document.lines());
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    IniDocument document(load());
    if (document.removeKey(section, key))
        save(document.lines());
}

}  // namespace kv::ini
