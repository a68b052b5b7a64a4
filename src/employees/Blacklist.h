#pragma once
// The program-wide black list `Blacklist` in the program folder (not a
// payroll's): people an employer refused or dismissed, keyed by identity
// number, and its exchange files "Afkeur.lys" and "Afkeur.csv" (the format
// of ExchangeFiles.h), fifteen fields a line in this order:
//   IDNommer, Van, Vollename, Adreslyn1, Adreslyn2, Adreslyn3, Poskode,
//   Rede, LysMaatskappy, Kontak, Telefoon, Faksimilie, Selfoon, Epos,
//   DatumGelys.

#include "platform/store/Table.h"

#include <QString>
#include <QStringList>

namespace kv::employees {

store::TableLayout blacklistLayout();

// The fields of a line of the exchange files, in file order.
const QStringList &blacklistFileFields();

// A cursor on the black list in key order, made when it does not exist yet,
// open for the life of the object.
class BlacklistTable {
public:
    explicit BlacklistTable(const QString &programFolder);
    ~BlacklistTable();
    BlacklistTable(const BlacklistTable &) = delete;
    BlacklistTable &operator=(const BlacklistTable &) = delete;

    store::Table &table() { return m_table; }
    bool lists(const QString &id) { return m_table.FindKey({id}); }

private:
    store::Table m_table{QStringLiteral("Swartlys")};
};

// Every row in key order, a line each.
QStringList blacklistLines(store::Table &list);

// Adds the file's people who are not listed yet, in one transaction, after
// every line was checked (at most fifteen fields, each fit for its field, a
// date or nothing in the last, an identity number in the first); a line
// that cannot be taken stops it with ImportRefused and nothing is added.
// Returns the number added.
int importBlacklist(store::Table &list, const QString &path);

}  // namespace kv::employees
