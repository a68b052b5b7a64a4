#include "returns/certificates/NamibianCertificates.h"

#include "data/Money.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "returns/certificates/TaxPeriod.h"

#include <initializer_list>

namespace kv::returns {

const char *const kNamibianYearNotSet = "Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg.";

namespace {

constexpr int kPaye = 4101;
// The last account of the earnings: their amounts are credits.
constexpr int kLastEarning = 10;

data::TFormdata &fd()
{
    return *data::Formdata;
}

QDate dateColumn(store::StatementLease &rows, int column)
{
    return store::fromStorage(rows.statement(), column, store::FieldType::Date).toDate();
}

long double sumOf(const CodeAmounts &amounts, std::initializer_list<int> codes)
{
    long double sum = 0;
    for (int code : codes)
        sum += amounts[size_t(code)];
    return sum;
}

// A cursor of its own on a table of the data module: no events of the
// module's cursor run, and the module's cursor keeps its place.
std::unique_ptr<store::Table> cursorOn(const store::Table &component, const char *index)
{
    auto cursor = std::make_unique<store::Table>(component.Name());
    cursor->SetDatabaseName(component.DatabaseName());
    cursor->SetTableName(component.TableName());
    cursor->SetIndexName(QString::fromLatin1(index));
    cursor->Open();
    return cursor;
}

}  // namespace

QString invalidCodeWarning(const QString &code)
{
    return QStringLiteral("Kode is ongeldig (") + code + QLatin1Char(')');
}

bool namibianYearIsSet(const QDate &first, const QDate &last)
{
    const QDate earliest(2000, 1, 1);
    return first.isValid() && last.isValid() && first > earliest && last > earliest && last >= first;
}

std::optional<EmploymentDates> certificateDates(const std::vector<EmploymentPeriod> &periods, const QDate &first,
                                                const QDate &last)
{
    if (periods.empty())
        return std::nullopt;
    const EmploymentPeriod &period = periods.back();
    return EmploymentDates{period.start.isValid() && period.start > first ? period.start : first,
                           period.dismissal.isValid() && period.dismissal < last ? period.dismissal : last};
}

void formNamibianAmounts(CodeAmounts &amounts)
{
    for (int code = kFirstSourceCode; code <= kLastSourceCode; ++code)
        amounts[size_t(code)] = roundCodeAmount(code, amounts[size_t(code)]);
    long double gross = 0;
    for (int code = 3601; code <= 3999; ++code)
        if (code != 3699)
            gross += amounts[size_t(code)];
    amounts[3699] = data::RoundToCents(double(gross));
    amounts[4497] = data::RoundToCents(double(sumOf(amounts, {4472, 4473, 4474, 4475, kPaye, 4005})));
}

const QStringList &namibianAmountFields()
{
    static const QStringList fields{
        QStringLiteral("C3601"), QStringLiteral("C3606"), QStringLiteral("C3805"), QStringLiteral("C3602"),
        QStringLiteral("C3603"), QStringLiteral("C3604"), QStringLiteral("C3605"), QStringLiteral("C3816"),
        QStringLiteral("C3701"), QStringLiteral("C3713"), QStringLiteral("C3607"), QStringLiteral("C3810"),
        QStringLiteral("T3699"), QStringLiteral("D4472"), QStringLiteral("D4473"), QStringLiteral("D4475"),
        QStringLiteral("D4474"), QStringLiteral("T4497"), QStringLiteral("D4101"), QStringLiteral("D4005")};
    return fields;
}

int codeOfAmountField(const QString &field)
{
    return field.mid(1).toInt();
}

// ---------------------------------------------------------------- the run

struct NamibianCertificateRun::Employee {
    int number = 0;
    QStringList invalidCodes;              // `Kode` of each row left out
    std::optional<EmploymentDates> dates;  // none without employment periods
};

// The cursors the writes go through, open for the whole run.
struct NamibianCertificateRun::Writers {
    std::unique_ptr<store::Table> staff = cursorOn(*fd().Table12, "Numeries");
    std::unique_ptr<store::Table> amounts = cursorOn(*fd().TableNam, "namorder");
};

NamibianCertificateRun::NamibianCertificateRun() : m_amounts(std::make_unique<CodeAmounts>())
{
    store::Database &database = fd().Table16->database();
    store::StatementLease sheets =
        database.prepare(QStringLiteral("SELECT Nommer FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer")
                             .arg(fd().Table16->qualifiedName()));
    while (sheets.step())
        m_paySheets.push_back(int(sheets.columnInt(0)));
    const TaxPeriodDates year = storedTaxPeriod();
    m_first = year.first;
    m_last = year.last;
    store::StatementLease codes =
        database.prepare(QStringLiteral("SELECT Kode FROM %1").arg(fd().Table43->qualifiedName()));
    while (codes.step()) {
        const std::optional<int> code = sourceCodeOf(codes.columnText(0));
        if (code && *code != 0)
            m_knownCodes.insert(*code);
    }
}

NamibianCertificateRun::~NamibianCertificateRun() = default;

NamibianOutcome NamibianCertificateRun::apply(const std::function<void(const QString &)> &warn,
                                              const std::function<void()> &step)
{
    NamibianOutcome outcome;
    if (m_paySheets.empty())
        return outcome;
    if (!yearIsSet())
        throw KovaldiError(QString::fromUtf8(kNamibianYearNotSet));
    if (const QString why = noCodedAmount(); !why.isEmpty())
        throw KovaldiError(why);
    for (store::Table *cursor : {fd().Table12, fd().TableNam})
        if (cursor->Active())
            cursor->CheckBrowseMode();
    try {
        Writers writers;
        for (int number : m_paySheets) {
            step();
            const Employee employee = readEmployee(number);
            for (const QString &code : employee.invalidCodes)
                warn(invalidCodeWarning(code));
            outcome.invalidCodes += int(employee.invalidCodes.size());
            writeEmployee(employee, writers, outcome);
            ++outcome.employees;
        }
    } catch (...) {
        fd().refreshOpenTables();
        throw;
    }
    fd().refreshOpenTables();
    if (fd().Table16->Active())
        fd().Table16->First();
    return outcome;
}

// Credits less debits for the earnings, debits less credits for every
// other account, added to the row's code; the rows in the history's order
// (account, period).
NamibianCertificateRun::Employee NamibianCertificateRun::readEmployee(int number) const
{
    Employee employee;
    employee.number = number;
    store::Database &database = fd().Table21->database();
    CodeAmounts &amounts = *m_amounts;
    amounts.fill(0);
    store::StatementLease rows = database.prepare(
        QStringLiteral(
            "SELECT Rekening, Kode, Debiet, Krediet FROM %1 WHERE Klok = ? ORDER BY Rekening, Periode, Nr, rowid")
            .arg(fd().Table21->qualifiedName()));
    rows.bind(1, number);
    while (rows.step()) {
        const QString text = rows.columnText(1);
        const std::optional<int> code = sourceCodeOf(text);
        if (!code)
            continue;
        if (*code == 0) {
            employee.invalidCodes << text;
            continue;
        }
        const double credit = rows.columnDouble(3) - rows.columnDouble(2);
        amounts[size_t(*code)] += rows.columnInt(0) > kLastEarning ? -credit : credit;
    }
    formNamibianAmounts(amounts);

    store::StatementLease spells =
        database.prepare(QStringLiteral("SELECT Indiensdatum, Ontslagdatum FROM %1 WHERE Nommer = ? ORDER BY Nr")
                             .arg(fd().TableOntslag->qualifiedName()));
    spells.bind(1, number);
    std::vector<EmploymentPeriod> periods;
    while (spells.step())
        periods.push_back({0, dateColumn(spells, 0), dateColumn(spells, 1)});
    employee.dates = certificateDates(periods, m_first, m_last);
    return employee;
}

bool NamibianCertificateRun::anyListed() const
{
    const CodeAmounts &amounts = *m_amounts;
    for (int code = kFirstSourceCode; code <= kLastSourceCode; ++code)
        if (amounts[size_t(code)] != 0 && m_knownCodes.contains(code))
            return true;
    return false;
}

QString NamibianCertificateRun::noCodedAmount() const
{
    for (int number : m_paySheets) {
        readEmployee(number);
        if (anyListed())
            return {};
    }
    // What the history holds instead: the amounts by code.
    store::Database &database = fd().Table21->database();
    store::StatementLease rows = database.prepare(
        QStringLiteral("SELECT Kode, COUNT(*) FROM %1 WHERE Klok IN (SELECT Nommer FROM %2) AND IFNULL(Debiet, 0) <> "
                       "IFNULL(Krediet, 0) GROUP BY Kode")
            .arg(fd().Table21->qualifiedName(), fd().Table16->qualifiedName()));
    int uncoded = 0;
    QList<int> missing;
    while (rows.step()) {
        const std::optional<int> code = sourceCodeOf(rows.columnText(0));
        if (!code)
            uncoded += int(rows.columnInt(1));
        else if (*code != 0 && !m_knownCodes.contains(*code) && !missing.contains(*code))
            missing << *code;
    }
    return noSourceCodeMessage(m_knownCodes.isEmpty(), uncoded, missing);
}

void NamibianCertificateRun::writeEmployee(const Employee &employee, Writers &writers, NamibianOutcome &outcome)
{
    const CodeAmounts &amounts = *m_amounts;
    const bool listed = anyListed();
    store::Table &staff = *writers.staff;
    store::Table &rows = *writers.amounts;
    try {
        store::Transaction transaction(staff.database());
        if (staff.FindKey({employee.number})) {
            const CertificateKind kind = certificateKind(amounts[kPaye] > 0,
                                                         staff.FieldByName(QStringLiteral("RedeKode")).AsString());
            if (kind.changed) {
                staff.Edit();
                staff.FieldByName(QStringLiteral("RedeKode")).SetAsString(kind.reasonCode);
                staff.FieldByName(QStringLiteral("Certificate")).SetAsString(kind.certificate);
                // An employee without employment periods keeps his dates.
                if (employee.dates) {
                    staff.FieldByName(QStringLiteral("Datum indiens")).SetValue(employee.dates->start);
                    staff.FieldByName(QStringLiteral("Datum ontslag")).SetValue(employee.dates->end);
                }
                staff.Post();
            }
        }
        if (listed) {
            if (rows.FindKey({employee.number})) {
                rows.Edit();
            } else {
                rows.Append();
                rows.FieldByName(QStringLiteral("Empl")).SetAsInteger(employee.number);
            }
            for (const QString &field : namibianAmountFields())
                rows.FieldByName(field).SetAsFloat(amounts[size_t(codeOfAmountField(field))]);
            rows.Post();
            ++outcome.rows;
        }
        transaction.commit();
    } catch (const KovaldiError &error) {
        // The transaction rolls back as it goes; the cursors go with the run.
        throw KovaldiError(QStringLiteral("The Namibian certificate of employee %1 could not be written, and his "
                                          "record and amounts are as they were (the employees before him are "
                                          "done): %2")
                               .arg(employee.number)
                               .arg(error.message()));
    }
}

}  // namespace kv::returns
