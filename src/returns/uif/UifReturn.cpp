/*
 * Turns the posted pay history of a range of periods into each employee's UIF figures, and those
 * stored figures into the declaration files. processUifHistory sums the history, applies the
 * account percentages and the ceiling, and stores the employees' figures and the company's totals
 * in one transaction. buildReturnFile later reads the stored figures back and does not look at the
 * history again. The month mark in VERWERK.INI ties the two steps together: the file is refused
 * for a month other than the marked one, and setting the mark is left to the caller of
 * processUifHistory. Table cursors are shared through Formdata, so they are refreshed after
 * figures have been written past them.
 */
#include "returns/uif/UifReturn.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/PeriodDates.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "returns/common/EmployerContact.h"
#include "returns/common/PayrollFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

namespace kv::returns {

namespace {

const QString kSection = QStringLiteral("WVF TEKSLEER");
const QString kMarkKey = QStringLiteral("VERWERKMAAND");
// Compared with the stored text as a whole, case included.
const QString kRegistered = QStringLiteral("Geregistreer");
const QString kContributor = QStringLiteral("00 = Bydraer");

ini::IniFile verwerkIni()
{
    return ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")));
}

// Dereferences the global as it is, so Formdata must exist before any function here reaches for a
// table.
data::TFormdata &fd()
{
    return *data::Formdata;
}

QString text(store::DataSet &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString();
}

// Processing cannot do without the ceiling, since uifFigures caps each period's remuneration with
// it. A missing account 12 therefore stops the run here, while readAccountSwitches only leaves
// ceilingFound unset.
UifAccounts readUifAccounts()
{
    const UifAccounts result = readAccountSwitches();
    if (!result.ceilingFound)
        throw KovaldiError(QStringLiteral("Account 12 (UIF) is missing from the chart of accounts, so the UIF "
                                          "ceiling is not known. Add account 12 in the account setup first."));
    return result;
}

struct Spell {
    QDate employed, dismissed;
};

// Each employee's spell for the declaration: the first whose dismissal
// date is on or after the period's end, else the last one.
QHash<int, Spell> readSpells(const QDate &periodEnd)
{
    store::Query rows(QStringLiteral("UifSpells"));
    rows.SetDatabaseName(data::payrollFolder());
    // The order by Nr within an employee decides which spell counts as first and which as last in
    // the loop below.
    rows.SetSQL(QStringLiteral("SELECT Nommer, Indiensdatum, Ontslagdatum FROM Ontslag ORDER BY Nommer, Nr"));
    rows.Open();
    QHash<int, Spell> spells;
    QHash<int, bool> settled;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int number = rows.FieldByName(QStringLiteral("Nommer")).AsInteger();
        if (settled.value(number))
            continue;
        const Spell spell{rows.FieldByName(QStringLiteral("Indiensdatum")).AsDate(),
                          rows.FieldByName(QStringLiteral("Ontslagdatum")).AsDate()};
        // Each spell replaces the one before until one settles the employee. With a period end of
        // 31 March and dismissals on 28 February, 15 April and 30 June, the first is replaced, the
        // second settles and the third is skipped. A spell without a dismissal date does not
        // settle, so a later one still replaces it.
        spells[number] = spell;
        if (spell.dismissed.isValid() && periodEnd.isValid() && spell.dismissed >= periodEnd)
            settled[number] = true;
    }
    rows.Close();
    return spells;
}

// The company's totals, built up over the employees who are not excluded.
struct Totals {
    double gross = 0, uif = 0, contribution = 0;
};

// What processing reads of an employee record.
struct EmployeeState {
    int number = 0;
    bool excluded = false;
    bool active = false;
    QString reason;
};

std::vector<EmployeeState> readEmployeeStates(const store::TableLayout &layout)
{
    store::Query rows(QStringLiteral("UifEmployees"));
    rows.SetDatabaseName(data::payrollFolder());
    // A record without a number is left out because the update finds its record by number.
    rows.SetSQL(QStringLiteral("SELECT Nommer, Bklere5, UIFRedekode, Aktief FROM AANSTEL WHERE Nommer IS NOT NULL "
                               "ORDER BY Nommer"));
    rows.SetLayout(layout.subset({QStringLiteral("Nommer"), QStringLiteral("Bklere5"), QStringLiteral("UIFRedekode"),
                                  QStringLiteral("Aktief")}));
    rows.Open();
    std::vector<EmployeeState> states;
    states.reserve(size_t(rows.RecordCount()));
    for (rows.First(); !rows.Eof(); rows.Next())
        states.push_back({rows.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                          rows.FieldByName(QStringLiteral("Bklere5")).AsBoolean(),
                          text(rows, "Aktief") == QLatin1String("Aktief"), text(rows, "UIFRedekode")});
    rows.Close();
    return states;
}

// The fields processing writes, in the order of the statement below.
const char *const kWrittenFields[] = {"BBB",           "BUIF",        "UIF2",        "Datum indiens",
                                      "Datum ontslag", "UIFRedekode", "Diensstatus", "Nommer"};

// One prepared statement writes every employee's figures: the figures of a
// month are the same whatever the cursors show, and a walk of the cursor
// would read and post each record once more.
class EmployeeUpdate {
public:
    // Parameters ?6 and ?7 occur twice in the statement but are bound once each. The definition at
    // index i belongs to parameter i + 1, so kWrittenFields, the statement and the list given to
    // write must keep the same order, and the layout must hold each of the names.
    EmployeeUpdate(store::Database &database, const store::TableLayout &layout)
        : m_statement(database.prepare(QStringLiteral(
            "UPDATE AANSTEL SET BBB = ?1, BUIF = ?2, UIF2 = ?3, \"Datum indiens\" = ?4, \"Datum ontslag\" = ?5, "
            "UIFRedekode = CASE WHEN ?6 IS NULL THEN UIFRedekode ELSE ?6 END, "
            "Diensstatus = CASE WHEN ?7 IS NULL THEN Diensstatus ELSE ?7 END WHERE Nommer = ?8")))
    {
        for (const char *name : kWrittenFields)
            m_defs.push_back(*layout.findField(QString::fromLatin1(name)));
    }

    // A null reason or status keeps the stored one.
    void write(const QVariantList &values)
    {
        // The statement is used again for each employee, so it is reset before new values are
        // bound.
        m_statement.reset();
        // A null skips the conversion and is bound as NULL. That empties a date column, while for
        // the reason and the status it selects the CASE branch that keeps the stored text.
        for (int i = 0; i < values.size(); ++i)
            m_statement.bind(i + 1, values[i].isNull() ? QVariant() : store::toStorage(m_defs[size_t(i)], values[i]));
        m_statement.step();
    }

private:
    store::StatementLease m_statement;
    std::vector<store::FieldDef> m_defs;
};

// True when the figures declare the employee (declaredByFigures). A
// contributor's reason becomes the contributor's code; the registration
// for UIF is the clerk's and stays.
bool processEmployee(EmployeeUpdate &update, const EmployeeState &employee, const UifAccounts &accounts,
                     const HistorySums &sums, const Spell &spell, bool multiMonth, const QDate &today, Totals &totals)
{
    // Works out one employee's figures, writes them and adds them to the totals. It relies on the
    // caller for the transaction and for leaving out excluded employees.
    const UifFigures figures = uifFigures(accounts, sums, multiMonth);
    const double gross = figures.gross;
    const double uif = figures.remuneration;
    // The contribution is the employee's deduction plus an equal share from the employer: a
    // deduction of 120.50 gives 241.00.
    const double contribution = figures.deduction * 2;

    // A dismissal date more than 30 days ahead is not yet a dismissal.
    QDate dismissed = storedDate(spell.dismissed);
    // With today on 1 March, a dismissal on 31 March is exactly 30 days ahead and is kept; one on
    // 1 April is written as no date.
    if (dismissed.isValid() && dismissed > today.addDays(30))
        dismissed = QDate();
    const QVariant reason = figures.contributor() ? QVariant(kContributor) : QVariant();
    // An employee who is not active passes a null here and so keeps the stored status.
    const QVariant status = employee.active ? QVariant(QStringLiteral("01 = Aktief")) : QVariant();
    const QDate employed = storedDate(spell.employed);
    update.write({gross, uif, contribution, employed.isValid() ? QVariant(employed) : QVariant(),
                  dismissed.isValid() ? QVariant(dismissed) : QVariant(), reason, status, employee.number});

    // Rounding after each addition keeps binary fractions from building up over a long staff list.
    totals.uif = data::RoundToCents(totals.uif + uif);
    totals.gross = data::RoundToCents(totals.gross + gross);
    totals.contribution = data::RoundToCents(totals.contribution + contribution);
    // The employee's reason was read before the update, so for a contributor the code just written
    // has to be passed in its place; otherwise the count would rest on an outdated reason.
    return declaredByFigures(gross, contribution, figures.contributor() ? kContributor : employee.reason);
}

// Puts the cursors back on what the database holds after a rollback.
void resynchronise(std::initializer_list<store::DataSet *> cursors)
{
    for (store::DataSet *cursor : cursors) {
        if (!cursor->Active())
            continue;
        // A failure between Edit and Post leaves the cursor in an edit state. The pending values
        // are dropped before the refresh, so they cannot be posted over what was rolled back.
        if (cursor->State() == store::DataSetState::Edit || cursor->State() == store::DataSetState::Insert)
            cursor->Cancel();
        cursor->Refresh();
    }
}

QString sendDataPath()
{
    return QDir(data::ProgramFolder).filePath(QStringLiteral("SendData.inf"));
}

// The file holds one line, with the prefix directly in front of the path and nothing between them.
// The prefix tells the UIF file from the Namibian one.
void writeSendData(const QString &prefix, const QString &path)
{
    rtl::WriteTextFile(sendDataPath(), {prefix + path});
}

// After a rejected build an instruction left from before would still point to an earlier file.
// Having no instruction is fine; one that cannot be deleted raises an error, so the caller does
// not take the rejection as fully handled.
void removeSendData()
{
    const QString path = sendDataPath();
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw rtl::InOutError(QStringLiteral("The file was not written, but the sender's instruction %1 for an "
                                             "earlier file cannot be removed")
                                  .arg(path),
                              path);
}

// Whether the pay runs have posted anything into the periods: before the
// month is posted the history holds nothing for them.
bool historyPosted(store::Database &database, int firstPeriod, int lastPeriod)
{
    // One row of any account or employee is enough. Periods that hold postings but none on the UIF
    // accounts pass this test and give zero figures.
    store::StatementLease rows =
        database.prepare(QStringLiteral("SELECT 1 FROM Trsaksie WHERE Periode >= ?1 AND Periode <= ?2 LIMIT 1"));
    rows.bind(1, firstPeriod);
    rows.bind(2, lastPeriod);
    return rows.step();
}

// Runs before anything is written. Without it, processing an unposted month would replace the
// employees' stored figures with zeros.
void requirePostedHistory(store::Database &database, int firstPeriod, int lastPeriod, bool english)
{
    if (historyPosted(database, firstPeriod, lastPeriod))
        return;
    throw KovaldiError(
        english ? QStringLiteral("No payment history is posted for the periods %1 to %2: post the pay periods of the "
                                 "month first, then process it. Nothing was changed.")
                      .arg(firstPeriod)
                      .arg(lastPeriod)
                : QStringLiteral("Geen betaalgeskiedenis is vir periodes %1 tot %2 gepos nie: pos eers die "
                                 "betaalperiodes van die maand en verwerk dit dan. Niks is verander nie.")
                      .arg(firstPeriod)
                      .arg(lastPeriod));
}

// Replaces the count that processing stored with the number of employee records actually written
// to the file.
void storeCount(int count)
{
    store::Table &company = *fd().Tablemagt;
    store::OpenFor open(company);
    company.First();
    company.Edit();
    company.FieldByName(QStringLiteral("Aantal")).SetAsInteger(count);
    company.Post();
}

void requireMark(const QString &payMonth, bool english)
{
    // The blank month is refused first because a missing mark reads as empty text, which would
    // equal an empty month in the comparison below. That comparison is exact, with no trimming of
    // either side.
    if (payMonth.trimmed().isEmpty())
        throw KovaldiError(english ? QStringLiteral("First select the month")
                                   : QStringLiteral("Kies eers die betrokke maand"));
    if (declarationMark() != payMonth)
        throw KovaldiError(
            english ? QStringLiteral("The employees' UIF figures are not those of the month %1: process the payment "
                                     "history for that month first (\"Verwerk betaalgeskiedenis\").")
                          .arg(payMonth)
                    : QStringLiteral("Die werknemers se WVF-syfers is nie die van maand %1 nie: verwerk eers die "
                                     "betaalgeskiedenis vir daardie maand (\"Verwerk betaalgeskiedenis\").")
                          .arg(payMonth));
}

// The company's `BetaalPeriode` as stored, read without moving the
// company cursor.
QString payFrequency()
{
    store::Table &company = *fd().Tablemagt;
    store::StatementLease row = company.database().prepare(
        QStringLiteral("SELECT BetaalPeriode FROM %1 LIMIT 1").arg(company.qualifiedName()));
    // A company table without a row gives empty text.
    return row.step() ? row.columnText(0) : QString();
}

}  // namespace

UifAccounts readAccountSwitches()
{
    store::Table &accounts = *fd().Table1;
    store::OpenFor open(accounts);
    UifAccounts result;
    const double months = data::monthsPerPeriod(payFrequency());
    // A result of zero or less leaves the default of UifAccounts standing, so the ceiling is not
    // scaled to nothing by a pay frequency that gives no months.
    if (months > 0)
        result.monthsPerPeriod = months;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        // The account number is the index itself, so slot 0 is not filled and the loops over the
        // percentages start at 1. Accounts other than 1 to 10 and 12 are passed over.
        if (number >= 1 && number <= 10)
            result.percentage[number] = accounts.FieldByName(QStringLiteral("WVF")).AsFloat();
        else if (number == 12) {
            result.ceiling = accounts.FieldByName(QStringLiteral("Plafon")).AsCurrency();
            result.ceilingFound = true;
        }
    }
    return result;
}

// Scales the monthly ceiling to one pay period: 12000.00 with half a month per period gives
// 6000.00.
double UifAccounts::periodCeiling() const
{
    return data::RoundToCents(ceiling * monthsPerPeriod);
}

// Read straight from the statement: the sums need five numbers a row, and
// the history is the largest table of a payroll.
QHash<int, HistorySums> readHistorySums(store::Database &database, int firstPeriod, int lastPeriod)
{
    // The columns are read by position below, so their order matters. The account filter also
    // protects HistorySums::add, which uses the account number as an array index. An employee
    // without rows does not appear in the result.
    store::StatementLease rows = database.prepare(QStringLiteral(
        "SELECT Klok, Rekening, Periode, Debiet, Krediet FROM Trsaksie WHERE Periode >= ?1 AND Periode <= ?2 "
        "AND ((Rekening >= 1 AND Rekening <= 10) OR Rekening = 12) ORDER BY Klok, Rekening, Periode, Nr"));
    rows.bind(1, firstPeriod);
    rows.bind(2, lastPeriod);
    QHash<int, HistorySums> sums;
    while (rows.step())
        sums[int(rows.columnInt(0))].add(int(rows.columnInt(1)), int(rows.columnInt(2)), rows.columnDouble(3),
                                         rows.columnDouble(4));
    return sums;
}

// Account 12 grows with debits and the earnings accounts grow with credits, so a reversal reduces
// either: earnings of 1000.00 credited and 100.00 debited leave 900.00. Earnings are kept twice,
// over the whole range for the gross and by period for the ceiling.
void HistorySums::add(int account, int period, double debit, double credit)
{
    if (account == 12) {
        deduction = data::RoundToCents(deduction + debit - credit);
        return;
    }
    earnings[account] = data::RoundToCents(earnings[account] + credit - debit);
    double &inPeriod = periodEarnings[period][size_t(account)];
    inPeriod = data::RoundToCents(inPeriod + credit - debit);
}

UifFigures uifFigures(const UifAccounts &accounts, const HistorySums &sums, bool multiMonth)
{
    UifFigures figures;
    double gross = 0;
    // The gross takes in all ten earnings accounts, whatever their percentage, and is not capped.
    for (int account = 1; account <= 10; ++account)
        gross += sums.earnings[account];
    figures.gross = data::RoundToCents(gross);
    const double ceiling = accounts.periodCeiling();
    // The ceiling applies to each period by itself. With a period ceiling of 1000.00, earnings of
    // 1200.00 and 600.00 give 1000.00 + 600.00 = 1600.00; capping their sum of 1800.00 at two
    // ceilings would let the full 1800.00 through.
    for (const auto &[period, earnings] : sums.periodEarnings) {
        // The percentage acts as a switch here: from 0.01 upwards the account counts with its full
        // earnings, below that not at all.
        double uif = 0;
        for (int account = 1; account <= 10; ++account)
            if (accounts.percentage[account] >= 0.01)
                uif += earnings[size_t(account)];
        figures.remuneration = data::RoundToCents(figures.remuneration + std::min(data::RoundToCents(uif), ceiling));
    }
    figures.deduction = data::RoundToCents(sums.deduction);
    // Over several months the remuneration is derived back from the deduction, taken as one
    // percent of it, and replaces the capped sum: a deduction of 120.50 gives 12050.00.
    if (multiMonth)
        figures.remuneration = figures.deduction * 100;
    return figures;
}

// A date as the employee record keeps it: none on or before 14 December
// 1900, the old program's stand-in for an empty date.
QDate storedDate(const QDate &date)
{
    return date.isValid() && date > QDate(1900, 12, 14) ? date : QDate();
}

// Moves the shared company cursor to its first record, from which the reference is taken.
QString uifFileName(const QString &suffix)
{
    store::Table &company = *fd().Tablemagt;
    store::OpenFor open(company);
    company.First();
    return declarationFileName(text(company, "WVFNommer"), suffix);
}

void storeSuffix(const QString &suffix)
{
    verwerkIni().WriteString(kSection, QStringLiteral("AGTERVOEGSEL"), suffix);
}

void storeSentMonth(const QString &month)
{
    verwerkIni().WriteString(kSection, QStringLiteral("VORIGEMAAND"), month);
}

// Gives empty text when no month is marked, and requireMark then refuses every month.
QString declarationMark()
{
    return verwerkIni().ReadString(kSection, kMarkKey, QString());
}

// To be called once processUifHistory has returned. A mark set earlier would let buildReturnFile
// accept figures that a rollback has since undone.
void setDeclarationMark(const QString &month)
{
    verwerkIni().WriteString(kSection, kMarkKey, month);
}

void clearDeclarationMark()
{
    ini::IniFile file = verwerkIni();
    if (file.ValueExists(kSection, kMarkKey))
        file.DeleteKey(kSection, kMarkKey);
}

// Everything that can refuse the run, namely the ceiling, the period range and the posted history,
// is checked before the first write. The history, spells and employees are read into memory
// beforehand as well, so the transaction covers little more than the updates.
UifProcessing processUifHistory(bool multiMonth, const QDate &today, bool english,
                                const std::function<void()> &beforeWriting)
{
    store::Table &company = *fd().Tablemagt;
    store::Table &staff = *fd().Table12;
    store::OpenedTables opened{&company, &staff};
    const UifAccounts accounts = readUifAccounts();
    company.First();
    store::Field &first = company.FieldByName(QStringLiteral("BPeriode"));
    store::Field &last = company.FieldByName(QStringLiteral("EPeriode"));
    // Both ends are needed, as they bound the history that is read and summed.
    if (first.IsNull() || last.IsNull())
        throw KovaldiError(QStringLiteral("Choose the first and the last period of the declaration first."));
    requirePostedHistory(staff.database(), first.AsInteger(), last.AsInteger(), english);
    const QHash<int, HistorySums> sums = readHistorySums(staff.database(), first.AsInteger(), last.AsInteger());
    const QHash<int, Spell> spells = readSpells(company.FieldByName(QStringLiteral("EPerDatum")).AsDate());

    UifProcessing result;
    result.ceiling = accounts.ceiling;
    Totals totals;
    // The employees are read past the cursor, so the staff cursor must not be left in the middle
    // of an edit at this point.
    staff.CheckBrowseMode();
    const std::vector<EmployeeState> employees = readEmployeeStates(staff.layout());
    // The caller's last step before stored figures change. It is not reached when a check above
    // fails, and if it throws, no transaction has been opened yet.
    if (beforeWriting)
        beforeWriting();
    // The employees' figures and the company's totals belong together: a file built from one
    // without the other would carry totals that do not match its records.
    store::Transaction transaction(staff.database(), store::TransactionKind::Immediate);
    try {
        EmployeeUpdate update(staff.database(), staff.layout());
        for (const EmployeeState &employee : employees) {
            // Excluded employees keep whatever figures their record already holds, and count
            // neither in the totals nor in the number of employees.
            if (employee.excluded)
                continue;
            // An employee without history gets empty sums from the lookup, so zeros are written
            // over the figures of an earlier month.
            if (processEmployee(update, employee, accounts, sums.value(employee.number), spells.value(employee.number),
                                multiMonth, today, totals))
                ++result.declared;
            ++result.employees;
        }
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("TBBB")).SetAsCurrency(totals.gross);
        company.FieldByName(QStringLiteral("TBUIF")).SetAsCurrency(totals.uif);
        company.FieldByName(QStringLiteral("TUIF2")).SetAsCurrency(totals.contribution);
        // This is the number declared by the figures, not the number of employees processed, which
        // can be higher.
        company.FieldByName(QStringLiteral("Aantal")).SetAsInteger(result.declared);
        company.Post();
        transaction.commit();
    } catch (...) {
        // The rollback has to come first, since the refresh reads back what the database then
        // holds. The original error goes on to the caller afterwards.
        transaction.rollback();
        resynchronise({&staff, &company});
        throw;
    }
    // The prepared statement wrote past the cursors, so open tables would go on showing the old
    // figures without this.
    fd().refreshOpenTables();
    staff.First();
    result.totalGross = totals.gross;
    result.totalUif = totals.uif;
    result.totalContribution = totals.contribution;
    return result;
}

// The totals are those processing stored with the company; they are not added up again from the
// employees.
DeclarationCompany readDeclarationCompany()
{
    store::Table &company = *fd().Tablemagt;
    store::Table &creator = *fd().Table45;
    store::OpenedTables opened{&company, &creator};
    company.First();
    creator.First();
    DeclarationCompany result;
    result.uifReference = text(company, "WVFNommer");
    result.email = text(company, "Epos");
    store::Field &paye = company.FieldByName(QStringLiteral("LBSnommer"));
    // A null number becomes empty text, so that it can be told from a real number when the file is
    // built.
    result.payeNumber = paye.IsNull() ? QString() : rtl::FloatToStr(paye.AsFloat());
    result.totalGross = company.FieldByName(QStringLiteral("TBBB")).AsCurrency();
    result.totalUif = company.FieldByName(QStringLiteral("TBUIF")).AsCurrency();
    result.totalContribution = company.FieldByName(QStringLiteral("TUIF2")).AsCurrency();
    result.indicator = text(creator, "Indikator");
    const EmployerContact contact = employerContact({text(creator, "Kontakpersoon"), text(creator, "Telefoon")},
                                                    {text(company, "Vraesteller"), text(company, "Telefoon")});
    result.contact = contact.person;
    result.telephone = contact.telephone;
    return result;
}

// Read straight from the statement, in the order of the fields below: the
// file wants every employee once, as plain values.
std::vector<DeclarationEmployee> readDeclarationEmployees()
{
    // The position in this list is the column index used below, from 0 for the number to 20 for
    // the exclusion. A field added or moved here means renumbering the reads.
    static const char *const fields[] = {
        "Nommer",      "Van & voorletters", "ID nommer",      "Paspoortno",    "Magneetnr",
        "Handelsnaam", "Volle voorname",    "Geboortedatum",  "Datum indiens", "Datum ontslag",
        "Aktief",      "Diensstatus",       "UIFRedekode",    "BBB",           "BUIF",
        "UIF2",        "Taknommer",         "Bankrekeningnr", "Tipe rekening", "WVF",
        "Bklere5"};
    QStringList columns;
    // The quotes are needed because several column names contain blanks or an ampersand.
    for (const char *field : fields)
        columns << QLatin1Char('"') + QString::fromLatin1(field) + QLatin1Char('"');
    store::StatementLease staff = fd().Table12->database().prepare(
        QStringLiteral("SELECT %1 FROM AANSTEL WHERE Nommer IS NOT NULL ORDER BY Nommer")
            .arg(columns.join(QStringLiteral(", "))));
    // Dates are read as ISO text. A null or unreadable one gives an invalid QDate, which
    // declarationDate writes as an empty field.
    auto date = [&staff](int column) { return QDate::fromString(staff.columnText(column), Qt::ISODate); };
    std::vector<DeclarationEmployee> employees;
    while (staff.step()) {
        DeclarationEmployee e;
        e.number = int(staff.columnInt(0));
        e.nameAndInitials = staff.columnText(1);
        e.idNumber = staff.columnText(2);
        e.passport = staff.columnText(3);
        e.socialSecurity = staff.columnText(4);
        e.surname = staff.columnText(5);
        e.firstNames = staff.columnText(6);
        e.born = date(7);
        e.employed = date(8);
        e.dismissed = date(9);
        e.active = staff.columnText(10) == QLatin1String("Aktief");
        e.status = staff.columnText(11);
        e.reason = staff.columnText(12);
        e.gross = staff.columnDouble(13);
        e.uif = staff.columnDouble(14);
        e.contribution = staff.columnDouble(15);
        e.branch = staff.columnText(16);
        e.account = staff.columnText(17);
        e.accountType = staff.columnText(18);
        e.registered = staff.columnText(19) == kRegistered;
        e.excluded = staff.columnInt(20) != 0;
        employees.push_back(std::move(e));
    }
    return employees;
}

BuiltReturn buildReturnFile(DeclarationKind kind, const QString &suffix, const QString &payMonth, bool english)
{
    // Comes first, so a month that was not processed leaves the fault list, the files and the
    // sender's instruction as they were.
    requireMark(payMonth, english);
    BuiltReturn built;
    built.file = buildDeclaration(kind, readDeclarationCompany(), payMonth, readDeclarationEmployees(), english);
    built.path = payrollFile(uifFileName(suffix));
    // Written before the rejection is looked at, because a rejected file is when the clerk needs
    // the list most. A build without faults replaces the old list with an empty one.
    rtl::WriteTextFile(payrollFile(QStringLiteral("FOUTE.TXT")), built.file.faults);
    // A rejected build ends here with written unset: no declaration file, count or suffix is
    // stored.
    if (built.file.rejected) {
        removeSendData();
        return built;
    }
    const bool uif = kind == DeclarationKind::Uif;
    rtl::WriteTextFile(built.path, built.file.lines);
    // The same lines once more under a fixed name, which does not depend on the reference or the
    // suffix.
    rtl::WriteTextFile(payrollFile(uif ? QStringLiteral("wvfverslag.csv") : QStringLiteral("SSExcelReport.csv")),
                       built.file.lines);
    storeCount(built.file.employees);
    storeSuffix(suffix);
    // Comes after the declaration file, so that the instruction names a file already on disk.
    writeSendData(uif ? QStringLiteral("UIF") : QStringLiteral("SS"), built.path);
    built.written = true;
    return built;
}

// Produces a report rather than a file to send: the month mark is not checked, and no count,
// suffix or sender's instruction is stored. The lines are written even when the build is rejected,
// so the caller has to look at the flag in the result.
DeclarationFile writeMultiMonthReport(const QString &payMonth, bool english)
{
    DeclarationFile file = buildDeclaration(DeclarationKind::Uif, readDeclarationCompany(), payMonth,
                                            readDeclarationEmployees(), english);
    rtl::WriteTextFile(payrollFile(QStringLiteral("FOUTE.TXT")), file.faults);
    rtl::WriteTextFile(payrollFile(QStringLiteral("wvfverslag.csv")), file.lines);
    return file;
}

}  // namespace kv::returns
