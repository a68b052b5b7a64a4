#pragma once
// What the tax authority's files are built from, read in one pass per
// table: the company and creator records, the pay sheets in number order
// (they fix which employees the file holds and in which order), and per
// pay sheet its employee record, employment spells, certificate amounts
// and ETI months, each in its table's order.

#include "returns/sarsfiles/CertificateRegister.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::store {
class Transaction;
}

namespace kv::returns {

// One row of a table: the values of the fields read, by name. The rows of
// one table share the list of their field names.
class SourceRow {
public:
    using Names = QHash<QString, int>;
    SourceRow() = default;
    SourceRow(std::shared_ptr<const Names> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values))
    {
    }

    QVariant value(const QString &field) const
    {
        const int index = m_names ? m_names->value(field, -1) : -1;
        return index >= 0 ? m_values.at(index) : m_extra.value(field);
    }
    // The value of the field at `index` of the row's names; -1 for none.
    const QVariant &at(int index) const { return m_values.at(index); }
    const std::shared_ptr<const Names> &names() const { return m_names; }
    bool isEmpty() const { return m_values.isEmpty() && m_extra.isEmpty(); }
    void insert(const QString &field, const QVariant &value)
    {
        const int index = m_names ? m_names->value(field, -1) : -1;
        if (index >= 0)
            m_values[index] = value;
        else
            m_extra.insert(field, value);
    }

private:
    std::shared_ptr<const Names> m_names;
    QVariantList m_values;
    QHash<QString, QVariant> m_extra;
};

// `field` is a literal: its key is kept by its address.
const QString &fieldKey(const char *field);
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
// fields `employeeFields` ("Nommer" among them). The creator's contact is
// completed from the company's (EmployerContact.h), and the company's
// address lines `Adreslyn1` to `Adreslyn4` are given as the files write
// them: street number, street or farm, suburb or district, city or town,
// also where they were typed as on an envelope ("12 Kerkstraat",
// "Pretoria").
CertificateSources readCertificateSources(const QString &payrollFolder, const QStringList &employeeFields);

// The dates of employment a file reports for the tax period from
// `periodStart` to `periodEnd`: the start of the last spell begun on or
// before the period's first day (else the first spell's), not before that
// day; the end the last spell's dismissal, not after the period's last day.
// An unknown start stays empty, for the writer to report.
struct EmploymentDates {
    QDate from;
    QDate to;
};
EmploymentDates employmentDates(const SourceEmployee &employee, const QDate &periodStart, const QDate &periodEnd);

// One certificate number a build issued, with the employee's pay periods
// in the year.
struct NumberedEmployee {
    int employee = 0;
    qint64 number = 0;
    QString certificate;  // the whole number as the register keeps it
    double payPeriods = 0;
};

// What a build writes back inside its transaction: the creator record's
// `Datum` (and, for the interim return, `FindatumLaaste`); each
// employee's number (`IRP5`) and pay periods (`Betaalper`) with the
// numbers registered; the split certificate tables `Tax1` to `Tax4`
// rebuilt from `Tax` by group, in pay-sheet order.
void stampCreator(const QString &folder, const QDateTime &now, const std::optional<QDate> &periodEnd);
void issueNumbers(const QString &folder, const CertificateBuild &build, const std::vector<NumberedEmployee> &numbered);
void rebuildSplitTables(const QString &folder);

// The end of a build: the file's bytes and the fault list are written
// whole beside their places, the transaction is committed with them and
// only then do both files take their places (StagedFiles.h). A failure
// before the commit leaves the tables, the earlier file and the earlier
// fault list as they were, and no new file in place; a kill after it leaves
// both files to be put in place by the next opening of the payroll.
void commitWithFiles(store::Transaction &transaction, const QString &filePath, const QByteArray &fileBytes,
                     const QString &faultPath, const QStringList &faults);

}  // namespace kv::returns
