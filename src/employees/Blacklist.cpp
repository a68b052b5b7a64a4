/*
 * Keeps the black list as a table in the program folder and moves its rows to and from text lines.
 * blacklistLayout shapes the table when BlacklistTable first makes it, while blacklistFileFields
 * fixes the field order that export and import share. Import works in two stages, first reading
 * and converting the whole file into memory, then appending the new people together.
 */
#include "employees/Blacklist.h"

#include "employees/ExchangeFiles.h"
#include "platform/rtl/CsvText.h"

#include <QSet>

namespace kv::employees {

namespace {

// Must equal the length of blacklistFileFields(), because the import loops index that list up to
// this count.
constexpr int kFileFields = 15;

}  // namespace

store::TableLayout blacklistLayout()
{
    store::TableLayout t(QStringLiteral("Blacklist"));
    t.str(QStringLiteral("IDNommer"), 15)
        .str(QStringLiteral("Van"), 30)
        .str(QStringLiteral("Vollename"), 100)
        .str(QStringLiteral("Rede"), 100)
        .str(QStringLiteral("Adreslyn1"), 30)
        .str(QStringLiteral("Adreslyn2"), 30)
        .str(QStringLiteral("Adreslyn3"), 30)
        .str(QStringLiteral("Poskode"), 10)
        .field(QStringLiteral("DatumGelys"), store::FieldType::Date)
        .str(QStringLiteral("LysMaatskappy"), 30)
        .str(QStringLiteral("Kontak"), 30)
        .str(QStringLiteral("Telefoon"), 15)
        .str(QStringLiteral("Faksimilie"), 15)
        .str(QStringLiteral("Selfoon"), 15)
        .str(QStringLiteral("Epos"), 40)
        .primaryKey({QStringLiteral("IDNommer")})
        .index(QStringLiteral("numeries"), {QStringLiteral("IDNommer")}, true);
    return t;
}

const QStringList &blacklistFileFields()
{
    static const QStringList fields{"IDNommer",      "Van",    "Vollename", "Adreslyn1",  "Adreslyn2",
                                    "Adreslyn3",     "Poskode", "Rede",     "LysMaatskappy", "Kontak",
                                    "Telefoon",      "Faksimilie", "Selfoon", "Epos",      "DatumGelys"};
    return fields;
}

BlacklistTable::BlacklistTable(const QString &programFolder)
{
    m_table.SetDatabaseName(programFolder);
    m_table.SetTableName(QStringLiteral("Blacklist"));
    m_table.SetLayout(blacklistLayout());
    if (!m_table.Exists())
        m_table.CreateTable();
    m_table.SetIndexName(QStringLiteral("numeries"));
    m_table.Open();
}

BlacklistTable::~BlacklistTable()
{
    // A destructor that lets an exception out ends the program, so a failing Cancel or Close is
    // swallowed. A row still being edited is dropped before the close.
    try {
        if (m_table.Active()) {
            if (m_table.State() != store::DataSetState::Browse)
                m_table.Cancel();
            m_table.Close();
        }
    } catch (...) {
    }
}

QStringList blacklistLines(store::Table &list)
{
    QStringList lines;
    for (list.First(); !list.Eof(); list.Next()) {
        QStringList values;
        // Goes by file order, not table order: Rede is the fourth column of the table but the
        // eighth value of a line.
        for (const QString &field : blacklistFileFields())
            values << exchangeText(list.FieldByName(field));
        lines << rtl::CsvLine(values);
    }
    return lines;
}

int importBlacklist(store::Table &list, const QString &path)
{
    const QStringList &fields = blacklistFileFields();
    QList<QList<QVariant>> people;
    QSet<QString> seen;
    for (const FileLine &line : readExchangeFile(path)) {
        if (line.fields.size() > kFileFields)
            throw ImportRefused(path, line.number,
                                QStringLiteral("it has %1 fields; a line has at most %2")
                                    .arg(line.fields.size())
                                    .arg(kFileFields));
        const QString id = line.fields.first();
        if (id.trimmed().isEmpty())
            throw ImportRefused(path, line.number, QStringLiteral("it has no ID number"));
        QList<QVariant> values;
        // A short line is filled up with empty text. Conversion comes before the duplicate check,
        // so a bad value refuses the file even on the line of someone already listed.
        for (int i = 0; i < kFileFields; ++i)
            values << exchangeValue(list.FieldByName(fields[i]), i < line.fields.size() ? line.fields[i] : QString(),
                                    path, line.number);
        // FindKey can't see people still waiting in memory, so `seen` catches a number repeated
        // within the file; its first line wins.
        if (list.FindKey({id}) || seen.contains(id))
            continue;  // who is listed stays as listed
        seen.insert(id);
        people << values;
    }
    inOneTransaction(list, [&] {
        for (const QList<QVariant> &values : people) {
            list.Append();
            for (int i = 0; i < kFileFields; ++i)
                list.FieldByName(fields[i]).SetValue(values[i]);
            list.Post();
        }
    });
    return int(people.size());
}

}  // namespace kv::employees
