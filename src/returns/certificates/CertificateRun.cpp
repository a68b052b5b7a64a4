#include "returns/certificates/CertificateRun.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "payrun/HistoryWriters.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "platform/store/StagedFiles.h"
#include "returns/certificates/TaxPeriod.h"
#include "returns/common/PayrollFiles.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
namespace kv::returns {

namespace {

const QString kIrp5 = QStringLiteral("IRP5");
// The codes every employee's certificate rows hold, whatever their amount.
constexpr int kEmployeeUif = 4141;
constexpr int kSdl = 4142;
constexpr int kEti = 4118;
// The most faulty history rows, codes or pay sheets one message names.
constexpr int kNamedRows = 10;

data::TFormdata &fd()
{
    return *data::Formdata;
}

QDate dateColumn(store::StatementLease &rows, int column)
{
    return store::fromStorage(rows.statement(), column, store::FieldType::Date).toDate();
}

// Puts the cursors back on what the database holds after a rollback.
void resynchronise()
{
    for (store::Table *cursor : {fd().Tablemagt, fd().Table45, fd().Table12, fd().Table16, fd().TableOntslag})
        if (cursor->State() == store::DataSetState::Edit || cursor->State() == store::DataSetState::Insert)
            cursor->Cancel();
    fd().refreshOpenTables();
}

// The employee fields the run writes, one statement for every employee.
class EmployeeFields {
public:
    explicit EmployeeFields(store::Table &staff)
        : m_update(staff.database().prepare(
            QStringLiteral("UPDATE %1 SET Betaalpergewerk = ?1, RedeKode = CASE WHEN ?2 IS NULL THEN RedeKode ELSE "
                           "?2 END, Certificate = CASE WHEN ?3 IS NULL THEN Certificate ELSE ?3 END, ETI = ?4 "
                           "WHERE Nommer = ?5")
                .arg(staff.qualifiedName())))
    {
        // The layout the table is declared with: the cursor may be closed.
        const store::TableLayout &layout = staff.hasLayout() ? staff.declaredLayout() : staff.layout();
        for (const char *name : {"Betaalpergewerk", "RedeKode", "Certificate", "ETI"}) {
            const store::FieldDef *def = layout.findField(QString::fromLatin1(name));
            if (!def)
                throw KovaldiError(QStringLiteral("The employee table has no field %1.").arg(QString::fromLatin1(name)));
            m_defs.push_back(*def);
        }
    }

    void write(int employee, double worked, const CertificateKind &kind, bool eti)
    {
        const QVariantList values{worked, kind.changed ? QVariant(kind.reasonCode) : QVariant(),
                                  kind.changed ? QVariant(kind.certificate) : QVariant(),
                                  eti ? QStringLiteral("Y") : QStringLiteral("N")};
        m_update.reset();
        for (int i = 0; i < values.size(); ++i)
            m_update.bind(i + 1, values[i].isNull() ? QVariant() : store::toStorage(m_defs[size_t(i)], values[i]));
        m_update.bind(5, employee);
        m_update.step();
    }

private:
    store::StatementLease m_update;
    std::vector<store::FieldDef> m_defs;
};

// Deletes the current pay sheet through the data module's guarded delete,
// which hands the pay sheet's clock card back to the current employee
// record: that record is the pay sheet's own, followed when the employee
// table is not the pay sheet's detail, and none when the employee has none.
void deletePaySheet(store::Table &sheets, store::Table &staff, int number)
{
    const bool follows = staff.MasterSource() == fd().DataSource16;
    const bool hidden = staff.Active() && !follows && !staff.Locate(QStringLiteral("Nommer"), number);
    if (hidden)
        staff.Close();
    sheets.Delete();
    if (hidden)
        staff.Open();
}

// The first of `items` and how many more there are.
QString named(const QStringList &items)
{
    QString text = items.mid(0, kNamedRows).join(QStringLiteral(", "));
    if (items.size() > kNamedRows)
        text += QStringLiteral(" and %1 more").arg(items.size() - kNamedRows);
    return text;
}

QString removalRefusedText(const QStringList &sheets)
{
    return QStringLiteral("The run would remove %1 pay sheets that get no certificate rows: %2. It removes pay "
                          "sheets only in the copy of the payroll that \"Duplicate Payroll\" makes for a return, "
                          "so that the work of the next period in this payroll is not lost. Nothing was changed.")
        .arg(sheets.size())
        .arg(named(sheets));
}

// The run in the payroll the clerk works in, when it would remove nothing:
// it is still meant for the copy, where step 4. has rebuilt the year's pay
// sheets.
QString liveRunRefusedText()
{
    return QStringLiteral("The certificates are made only in the copy of the payroll that \"Duplicate Payroll\" "
                          "makes for a return: there the pay sheets of the year are rebuilt and those without "
                          "certificate rows removed, so that the work of the next period in this payroll is not "
                          "touched. Nothing was changed.");
}

}  // namespace

QString certificateFaultFile()
{
    return payrollFile(QStringLiteral("FOUTE.TXT"));
}

CertificateRun::CertificateRun(const CertificateSettings &settings) : m_settings(settings)
{
    store::OpenedTables opened{fd().Tablemagt, fd().Table45};
    checkEmployment();
    readPeriod();
    readHistory();
    readCodes();
    requireCodedAmounts();
    findPaySheetsToRemove();
    m_returnCopy = data::returnCopyMark(data::payrollFolder()).has_value();
}

// The tax period (with the August end the run will set), the periods of the
// return and the SITE ceilings.
void CertificateRun::readPeriod()
{
    const TaxPeriodDates stored = storedTaxPeriod();
    m_first = stored.first;
    m_last = stored.last;
    if (isAugustReturn(m_settings.returnPeriod)) {
        bool ok = false;
        const QDate end = augustReturnEnd(m_settings.yearShown.toInt(&ok), m_settings.lastYear);
        if (ok && end.isValid()) {
            m_last = end;
            m_augustEnd = true;
        }
    }
    const QDate earliest(2000, 1, 1);
    if (!m_first.isValid() || !m_last.isValid() || m_first <= earliest || m_last <= earliest || m_last < m_first)
        throw KovaldiError(
            QStringLiteral("Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."));

    store::Table &company = *fd().Tablemagt;
    company.First();
    const QString frequency = company.FieldByName(QStringLiteral("BetaalPeriode")).AsString();
    const std::optional<double> perYear = periodsPerYear(frequency);
    if (!perYear)
        throw KovaldiError(QStringLiteral("The company's pay frequency (BetaalPeriode) \"%1\" is none of "
                                          "\"Weekliks\", \"Twee Weekliks\", \"Drie Weekliks\", \"Vier Weekliks\", "
                                          "\"Maandeliks\", \"Jaarliks\" and \"Daagliks\": set it in the company "
                                          "setup first. Nothing was changed.")
                               .arg(frequency));
    m_returnPeriods = periodsOfReturn(*perYear, isAugustReturn(m_settings.returnPeriod));

    ini::IniFile verwerk(payrollFile(QStringLiteral("VERWERK.INI")));
    m_ceiling = verwerk.ReadInteger(kIrp5, QStringLiteral("SIBWMAKS"), 3060);
    m_ceiling65 = verwerk.ReadInteger(kIrp5, QStringLiteral("SIBWMAKS65"), 0);
}

// Every employee's employment periods, in number order.
void CertificateRun::checkEmployment()
{
    store::Table &staff = *fd().Table12;
    store::Database &database = staff.database();
    store::StatementLease rows =
        database.prepare(QStringLiteral("SELECT rowid, Nommer, Indiensdatum, Ontslagdatum FROM %1 ORDER BY Nommer, Nr")
                             .arg(fd().TableOntslag->qualifiedName()));
    QHash<int, std::vector<EmploymentPeriod>> periods;
    while (rows.step())
        periods[int(rows.columnInt(1))].push_back({rows.columnInt(0), dateColumn(rows, 2), dateColumn(rows, 3)});

    store::StatementLease employees =
        database.prepare(QStringLiteral("SELECT Nommer, RedeKode FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer")
                             .arg(staff.qualifiedName()));
    const QHash<int, double> ages = payrun::employeeAges(staff);
    while (employees.step()) {
        const int number = int(employees.columnInt(0));
        m_employees.insert(number, {employees.columnText(1), ages.value(number)});
        EmploymentCheck check = checkEmploymentPeriods(number, periods.value(number));
        if (!check.fault.isEmpty())
            throw KovaldiError(check.fault);
        m_droppedPeriods.insert(m_droppedPeriods.end(), check.removed.begin(), check.removed.end());
        m_periods.insert(number, std::move(check.kept));
    }
}

// The pay sheets and their employees' history amounts by source code; a
// code that is no whole number from 1 to 9999 stops the run.
void CertificateRun::readHistory()
{
    store::Database &database = fd().Table16->database();
    store::StatementLease sheets =
        database.prepare(QStringLiteral("SELECT Nommer, Naam FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer")
                             .arg(fd().Table16->qualifiedName()));
    while (sheets.step()) {
        m_paySheets.push_back({int(sheets.columnInt(0)), sheets.columnText(1)});
        m_history.insert(m_paySheets.back().number, {});
    }

    store::StatementLease rows = database.prepare(
        QStringLiteral("SELECT Klok, Rekening, Kode, Debiet, Krediet, Periode FROM %1 WHERE Klok IS NOT NULL "
                       "ORDER BY Klok, Rekening, Periode, Nr")
            .arg(fd().Table21->qualifiedName()));
    QStringList faulty;
    int faultyRows = 0;
    std::vector<HistoryAmount> *current = nullptr;
    int currentEmployee = -1;
    while (rows.step()) {
        const int employee = int(rows.columnInt(0));
        if (employee != currentEmployee) {
            currentEmployee = employee;
            const auto found = m_history.find(employee);
            current = found == m_history.end() ? nullptr : &found.value();
        }
        if (!current)
            continue;
        const QString text = rows.columnText(2);
        const std::optional<int> code = sourceCodeOf(text);
        if (!code) {
            if (rows.columnDouble(4) != rows.columnDouble(3)) {
                ++m_uncodedAmounts;
                m_uncodedEmployees.insert(employee);
            }
            continue;
        }
        if (*code == 0) {
            if (++faultyRows <= kNamedRows)
                faulty << QStringLiteral("employee %1, period %2, account %3: code \"%4\"")
                              .arg(employee)
                              .arg(rows.columnIsNull(5) ? QStringLiteral("(none)") : rows.columnText(5))
                              .arg(rows.columnInt(1))
                              .arg(text);
            continue;
        }
        const double amount = rows.columnDouble(4) - rows.columnDouble(3);
        current->push_back({*code, rows.columnInt(1) > 10 ? -amount : amount});
    }
    if (faultyRows > 0) {
        if (faultyRows > kNamedRows)
            faulty << QStringLiteral("and %1 more rows").arg(faultyRows - kNamedRows);
        throw KovaldiError(QStringLiteral("The payment history holds codes that are no source code from 1 to 9999 "
                                          "(correct them on the page \"Payment history\" first; nothing was "
                                          "changed):\n")
                           + faulty.join(QLatin1Char('\n')));
    }
}

// Each source code's group and description: the first row of `Kodes` in
// its order that holds the code.
void CertificateRun::readCodes()
{
    store::Table &codes = *fd().Table43;
    store::StatementLease rows = codes.database().prepare(
        QStringLiteral("SELECT Kode, Grp, Beskrywing FROM %1 ORDER BY Grp, Kode").arg(codes.qualifiedName()));
    while (rows.step()) {
        bool ok = false;
        const QString text = rows.columnText(0);
        const int code = text.toInt(&ok);
        if (ok && isSourceCode(code) && QString::number(code) == text && !m_codes.contains(code))
            m_codes.insert(code, {int(rows.columnInt(1)), rows.columnText(2)});
    }
}

// Without a single amount whose code `Kodes` holds, no certificate would
// show an amount, and without 4141 and 4142 in `Kodes` every pay sheet
// would be removed: the run is refused, saying what to set up.
void CertificateRun::requireCodedAmounts() const
{
    if (m_paySheets.empty())
        throw KovaldiError(QStringLiteral("The payroll has no pay sheets, so there is no certificate to make: "
                                          "\"Skep Uitstaande Betaallêers\" (step 4.) makes one for every employee "
                                          "of the tax period. Nothing was changed."));
    QSet<int> missing;
    for (const std::vector<HistoryAmount> &amounts : m_history)
        for (const HistoryAmount &row : amounts) {
            if (row.amount == 0)
                continue;
            if (m_codes.contains(row.code))
                return;
            missing.insert(row.code);
        }
    throw KovaldiError(noSourceCodeMessage(m_codes.isEmpty(), m_uncodedAmounts, missing.values()));
}

// A code's amount becomes a certificate row.
bool CertificateRun::listed(int code, double amount) const
{
    return (amount != 0 || code == kEmployeeUif || code == kSdl) && m_codes.contains(code);
}

// A pay sheet is left without rows when its employee's certificate is not
// due, or when none of its amounts is listed: every employee whose
// certificate is due gets his 4141 and 4142 rows when `Kodes` holds them.
void CertificateRun::findPaySheetsToRemove()
{
    const bool contributionRows = m_codes.contains(kEmployeeUif) || m_codes.contains(kSdl);
    auto amounts = std::make_unique<CodeAmounts>();
    amounts->fill(0);
    std::vector<int> held;
    for (const PaySheet &sheet : m_paySheets) {
        certificateAmounts(sheet, *amounts, held);
        bool rows = false;
        if (certificateDue(*amounts)) {
            rows = contributionRows;
            for (int code : held)
                rows = rows || listed(code, (*amounts)[size_t(code)]);
            for (int code : kDerivedCodes)
                rows = rows || listed(code, (*amounts)[size_t(code)]);
        }
        for (int code : held)
            (*amounts)[size_t(code)] = 0;
        for (int code : kDerivedCodes)
            (*amounts)[size_t(code)] = 0;
        if (!rows)
            m_toRemove << QString::number(sheet.number) + QLatin1Char(' ') + sheet.name;
    }
}

QString CertificateRun::removalRefused() const
{
    if (m_returnCopy)
        return QString();
    return m_toRemove.isEmpty() ? liveRunRefusedText() : removalRefusedText(m_toRemove);
}

CertificateRun::Worked CertificateRun::certificateAmounts(const PaySheet &sheet, CodeAmounts &amounts,
                                                          std::vector<int> &held) const
{
    Worked worked;
    worked.days = daysWorked(m_periods.value(sheet.number), m_first, m_last);
    worked.periods = periodsWorked(worked.days, m_first, m_last, m_returnPeriods);
    const auto employee = m_employees.constFind(sheet.number);
    const double age = employee == m_employees.cend() ? 0 : employee->age;
    held.clear();
    for (const HistoryAmount &row : m_history.value(sheet.number)) {
        amounts[size_t(row.code)] += row.amount;
        held.push_back(row.code);
    }
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    roundCodeAmounts(amounts, held);
    deriveCodes(amounts, siteCap(age >= 65 ? m_ceiling65 : m_ceiling, worked.periods, m_returnPeriods),
                m_settings.returnPeriod);
    return worked;
}

CertificateOutcome CertificateRun::apply(const std::function<void()> &step)
{
    if (const QString refused = removalRefused(); !refused.isEmpty())
        throw KovaldiError(refused);
    store::Table &staff = *fd().Table12;
    store::Table &sheets = *fd().Table16;
    store::Table &amounts = *fd().Table44;
    store::Database &database = staff.database();
    store::OpenedTables opened{&sheets};
    for (store::Table *cursor : {fd().Tablemagt, fd().Table45, &staff, &sheets})
        if (cursor->Active())
            cursor->CheckBrowseMode();
    CertificateOutcome outcome;
    store::StagedFiles files;
    store::Transaction transaction(database, store::TransactionKind::Immediate);
    try {
        for (qint64 row : m_droppedPeriods)
            database.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(fd().TableOntslag->qualifiedName()),
                          {row});
        if (m_augustEnd)
            setAugustReturnEnd(m_settings.yearShown, m_settings.lastYear);

        EmployeeFields fields(staff);
        store::StatementLease clear =
            database.prepare(QStringLiteral("DELETE FROM %1 WHERE Nommer = ?").arg(amounts.qualifiedName()));
        store::TableWriter writer(amounts);
        const int nommer = writer.fieldIndex(QStringLiteral("Nommer"));
        const int group = writer.fieldIndex(QStringLiteral("Grp"));
        const int kode = writer.fieldIndex(QStringLiteral("Kode"));
        const int bedrag = writer.fieldIndex(QStringLiteral("Bedrag"));
        const int indicator = writer.fieldIndex(QStringLiteral("IndKlaring"));
        const int description = writer.fieldIndex(QStringLiteral("Beskrywing"));
        QSet<int> withoutRows;
        QSet<int> unpaid;
        // Every amount is zero again after an employee's rows are written,
        // so only the codes his history holds are added and rounded.
        CodeAmounts codeAmounts;
        codeAmounts.fill(0);
        std::vector<int> held;
        for (const PaySheet &sheet : m_paySheets) {
            step();
            clear.reset();
            clear.bind(1, sheet.number);
            clear.step();
            const Worked worked = certificateAmounts(sheet, codeAmounts, held);
            const bool due = certificateDue(codeAmounts);
            if (!due && !m_uncodedEmployees.contains(sheet.number))
                unpaid.insert(sheet.number);
            // Dates outside the year matter only to a certificate that is made.
            if (due && worked.days <= 0)
                outcome.faults << QStringLiteral("Indiens- en ontslagdatums buite finansiele jaar  /") + sheet.name
                                      + QStringLiteral(" / ") + QString::number(sheet.number);
            const auto employee = m_employees.constFind(sheet.number);
            if (employee != m_employees.cend())
                fields.write(sheet.number, worked.periods, certificateKind(codeAmounts, employee->reasonCode),
                             codeAmounts[kEti] > 0);
            int written = 0;
            for (int code = kFirstSourceCode; code <= kLastSourceCode; ++code) {
                if (codeAmounts[size_t(code)] == 0 && code != kEmployeeUif && code != kSdl)
                    continue;
                const double amount = std::exchange(codeAmounts[size_t(code)], 0.0);
                if (!due || !listed(code, amount))
                    continue;
                const auto source = m_codes.constFind(code);
                writer.set(nommer, sheet.number);
                writer.set(group, source->group);
                writer.set(kode, QString::number(code));
                writer.set(bedrag, amount);
                writer.set(indicator, QString());
                writer.set(description, source->description);
                writer.append();
                ++written;
            }
            if (written == 0)
                withoutRows.insert(sheet.number);
            ++outcome.employees;
        }
        writer.finish();
        fd().refreshOpenTables();
        for (const PaySheet &sheet : m_paySheets) {
            step();
            if (!withoutRows.contains(sheet.number))
                continue;
            if (sheets.Locate(QStringLiteral("Nommer"), sheet.number)) {
                deletePaySheet(sheets, staff, sheet.number);
                ++outcome.removed;
                (unpaid.contains(sheet.number) ? outcome.unpaidSheets : outcome.removedSheets)
                    << QString::number(sheet.number) + QLatin1Char(' ') + sheet.name;
            }
        }
        files.stageLines(certificateFaultFile(), outcome.faults);
        files.commit(transaction);
    } catch (...) {
        transaction.rollback();
        resynchronise();
        throw;
    }
    fd().refreshOpenTables();
    if (sheets.Active())
        sheets.First();
    files.place();
    return outcome;
}

}  // namespace kv::returns
