#pragma once
// INI files with the semantics of the Windows profile functions: section and
// key names ignore letter case, every read names its default, and every write
// reaches the disk at once, keeping the rest of the file as it was.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::ini {

class IniFile {
public:
    // The file is looked up in its folder ignoring letter case; a file that
    // does not exist yet is created under the name as given on the first write.
    explicit IniFile(const QString &path);

    // The path of the file in use.
    QString fileName() const;

    // The value after '=', without the blanks around it; a value enclosed in
    // a pair of quotes ("..." or '...') loses them.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The default also when the text is not an integer ("$1F" and "0x1F" are).
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Read with the regional decimal separator; the default when it is no number.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    // "0" is false, any other integer true; the default when it is no integer.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Read in the regional short date format; the default when it is no date.
    QDate ReadDate(const QString &section, const QString &key, const QDate &defaultValue) const;

    // Each write rewrites the file; a key is changed where it stands, a new
    // key goes after the last key of its section, a new section at the end.
    // Throws kv::rtl::InOutError when the file cannot be written.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteFloat(const QString &section, const QString &key, double value);  // general number text
    void WriteBool(const QString &section, const QString &key, bool value);     // "1" / "0"
    void WriteDate(const QString &section, const QString &key, const QDate &value);

    // Key names of the section, in file order.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // "key=value" for each key of the section, with the values as read.
    QStringList ReadSectionValues(const QString &section) const;
    // True when the section holds at least one key.
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

private:
    QStringList load() const;
    void save(const QStringList &lines);
    const QString &resolvedPath() const;

    QString m_path;
    mutable QString m_resolved;
};

}  // namespace kv::ini
