#pragma once
// What the tax authority's files are built from, read in one pass per
// table: the company and creator records, the pay sheets in number order
// (they fix which employees the file holds and in which order), and per
// pay sheet its employee record, employment spells, certificate amounts
// and ETI months, each in its table's order.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kv::returns {

// One row of a table: the values of the fields read, by name.
using SourceRow = QHash<QString, QVariant>;

QString textOf(const SourceRow &row, const char *field);
bool filled(const SourceRow &row, const char *field);
double numberOf(const SourceRow &row, const char *field);
// An empty date, or the old program's stand-in for one, is no date.
QDate dateOf(const SourceRow &row, const char *field);
// A number written whole, without leading blanks.
QString wholeText(double number);

struct SourceEmployee {
    int number = 0;
    QString payName;   // `BSTAAT` `Naam`
    QString workTeam;  // `BSTAAT` `Werkspan`
    SourceRow record;  // `AANSTEL`; empty when the pay sheet has none
    std::vector<SourceRow> spells;
    std::vector<SourceRow> amounts;
    std::vector<SourceRow> etiMonths;
};

struct CertificateSources {
    SourceRow company;
    SourceRow creator;
    std::vector<SourceEmployee> employees;
};

// Reads the sources of the payroll folder with the employee record's
// fields `employeeFields` ("Nommer" among them).
CertificateSources readCertificateSources(const QString &payrollFolder, const QStringList &employeeFields);

}  // namespace kv::returns
