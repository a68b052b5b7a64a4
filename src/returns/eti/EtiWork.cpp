/*
 * Fills the period and month work tables of the ETI from the pay history, pay sheets and service
 * records, runs an amount rule over the month rows, and totals or explains the outcome. Pay and
 * hours are first gathered by employee and period; a month row then sums the period rows between
 * the month's first and last pay period. A preparation has to come before applyEtiRule, which
 * works from the stored month rows, and the totals and whyNoEti read what the rule stored. Figures
 * that a user corrects between these steps therefore count until the next preparation overwrites
 * them. Functions that change tables refresh the open ones afterwards, except writeEtiSummary,
 * which leaves that to its caller.
 */
#include "returns/eti/EtiWork.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/eti/EtiColumns.h"

#include <QHash>

#include <algorithm>
#include <cmath>

#include <unordered_map>

namespace kv::returns::eti {

using store::Database;
using store::StatementLease;
using store::Table;

namespace {

// The history account whose debits less credits are the ETI of a period; it is read whatever the
// account flags say.
constexpr int kEtiAccount = 24;
// Pay accounts are numbered from 1 to this, so the flag arrays have 21 slots and slot 0 stays
// unused.
constexpr int kPaySheetAccounts = 20;

QVariant dateOrEmpty(const QDate &date)
{
    // An invalid date becomes an empty value, so a month without pay periods is written without a
    // date.
    return date.isValid() ? QVariant(date) : QVariant();
}

qint64 periodKey(int employee, int period)
{
    // The employee takes the upper 32 bits and the period the lower: employee 7, period 3 gives 7
    // * 4294967296 + 3 = 30064771075. The unsigned cast keeps a negative period from spilling its
    // sign bits into the employee's half.
    return (qint64(employee) << 32) | quint32(period);
}

// One staff row with its service periods. The lookups by number hold pointers into the list of
// these, so that list has to stay alive and unchanged while such a lookup is in use.
struct Employee {
    int number = 0;
    double hoursPerPeriod = 0;  // `Werksure`
    // Indexed by calendar month, 1 to 12; slot 0 is unused.
    std::array<bool, 13> notQualifying{};
    EmployeeFacts facts;
    QString name, idNumber;
    // In the order entered, not by date: monthEmployment expects that order, and
    // syncEmploymentDates takes the last entry as the current one.
    QList<ServicePeriod> services;
};

// The flags come out in month order, which loadEmployees counts on when it finds a month's flag by
// column position.
QString flagColumns()
{
    QStringList columns;
    for (const QString &f : monthFlagFields())
        columns << store::quoteIdent(f);
    return columns.join(QStringLiteral(", "));
}

// Reads the staff first and then hands each service record to its employee, so an employee without
// records keeps an empty list and a record with an unknown number is dropped.
QList<Employee> loadEmployees(data::TFormdata &m)
{
    Database &db = m.Table12->database();
    QList<Employee> employees;
    // Holds positions instead of pointers, because the list may move its elements while it grows.
    QHash<int, int> at;
    StatementLease st = db.prepare(QStringLiteral("SELECT Nommer, Werksure, Geboortedatum, Bklere0, Bklere9, "
                                                  "\"Van & voorletters\", \"ID nommer\", %1 FROM %2 "
                                                  "WHERE Nommer IS NOT NULL ORDER BY Nommer")
                                       .arg(flagColumns(), m.Table12->qualifiedName()));
    while (st.step()) {
        Employee e;
        e.number = int(st.columnInt(0));
        e.hoursPerPeriod = st.columnDouble(1);
        e.facts.birthDate = dateAt(st, 2);
        e.facts.partTime = st.columnInt(3) != 0;
        e.facts.firstAfterStart = st.columnInt(4) != 0;
        e.name = st.columnText(5);
        e.idNumber = st.columnText(6);
        // Seven fixed columns, 0 to 6, come before the flags, so month 1 is column 7 and month 12
        // is column 18. A column added to the SELECT ahead of the flags shifts this offset.
        for (int month = 1; month <= 12; ++month)
            e.notQualifying[month] = st.columnInt(6 + month) != 0;
        // Taken before the append, when the size of the list is still the position the employee is
        // about to get.
        at.insert(e.number, int(employees.size()));
        employees.append(e);
    }
    // The rowid order within an employee keeps the service periods in the order they were entered.
    StatementLease services = db.prepare(QStringLiteral("SELECT Nommer, Indiensdatum, Ontslagdatum FROM %1 "
                                                        "ORDER BY Nommer, rowid")
                                             .arg(m.TableOntslag->qualifiedName()));
    while (services.step()) {
        const auto found = at.constFind(int(services.columnInt(0)));
        if (found != at.constEnd())
            employees[*found].services.append({dateAt(services, 1), dateAt(services, 2)});
    }
    return employees;
}

// The sums of one employee and pay period, with money in ten-thousandths of a rand. The hours
// start as those entered on the pay sheets and are replaced by the result of hoursWorked before a
// row is written.
struct PeriodFigures {
    qint64 gross = 0;
    qint64 eti = 0;
    double hours = 0;
    double quantity = 0;
};
using PeriodMap = std::unordered_map<qint64, PeriodFigures>;

// The history of the ETI account and the accounts that count, summed by
// employee, period and account. A group holds a few rows of four-decimal
// amounts, so their sum taken to the ten-thousandth is exact.
void addHistory(data::TFormdata &m, const std::array<int, 21> &accountEti, PeriodMap &figures)
{
    // Only the accounts that count; grouped in the order of the history's
    // index on employee, account and period, so that no sort is needed.
    QStringList accounts{QString::number(kEtiAccount)};
    // Accounts flagged 0 would add nothing to the gross, so they are left out of the query
    // altogether.
    for (int account = 1; account <= kPaySheetAccounts; ++account)
        if (accountEti[account] != 0)
            accounts << QString::number(account);
    StatementLease st = m.Table21->database().prepare(
        QStringLiteral("SELECT Klok, Periode, Rekening, total(Debiet), total(Krediet) FROM %1 "
                       "WHERE Rekening IN (%2) AND Klok IS NOT NULL AND Periode IS NOT NULL "
                       "GROUP BY Klok, Rekening, Periode")
            .arg(m.Table21->qualifiedName(), accounts.join(QLatin1Char(','))));
    while (st.step()) {
        const int account = int(st.columnInt(2));
        // SQLite's total() gives 0.0 for a group whose amounts are all null, where sum() would
        // give null.
        const qint64 debit = unitsAt(st, 3), credit = unitsAt(st, 4);
        PeriodFigures &f = figures[periodKey(int(st.columnInt(0)), int(st.columnInt(1)))];
        // The two kinds of account run in opposite directions. A debit of 500.00 on the ETI
        // account adds 5000000 units of ETI, while a credit of 500.00 on a pay account flagged 1
        // adds 5000000 units of gross. The flag is a factor, not just a switch, so a flag of 2
        // would count the pay twice.
        if (account == kEtiAccount)
            f.eti += debit - credit;
        else
            f.gross += accountEti[account] * (credit - debit);
    }
}

// Sums the pay sheet lines marked 'Betaal' into the same map that addHistory fills. The two touch
// different fields, so either may run first.
void addHours(data::TFormdata &m, PeriodMap &figures)
{
    StatementLease st = m.Table25->database().prepare(
        QStringLiteral("SELECT Nommer, Periode, SUM(coalesce(UreGewerk, 0)), SUM(coalesce(Hoev1, 0)) FROM %1 "
                       "WHERE Betaal = 'Betaal' AND Nommer IS NOT NULL AND Periode IS NOT NULL "
                       "GROUP BY Periode, Nommer")
            .arg(m.Table25->qualifiedName()));
    while (st.step()) {
        // A period with pay sheet lines but no counted history gets its entry here, with gross and
        // ETI at 0.
        PeriodFigures &f = figures[periodKey(int(st.columnInt(0)), int(st.columnInt(1)))];
        // Assigned, not added: the grouping yields one row per employee and period. A finer
        // grouping would need a sum here.
        f.hours = st.columnDouble(2);
        f.quantity = st.columnDouble(3);
    }
}

// The hours entered on the period's pay sheets, else the quantity of slot 1
// in hours; none without hours in a quantity.
double hoursWorked(const PeriodFigures &f, double perQuantity)
{
    // This also discards hours that were entered on the pay sheets, not only the converted
    // quantity.
    if (perQuantity == 0)
        return 0;
    // At 8 hours per quantity, a quantity of 5 without entered hours gives 40, while 38 entered
    // hours give 38 whatever the quantity is. Entered hours that sum to 0 count as not entered.
    return f.hours != 0 ? f.hours : f.quantity * perQuantity;
}

// The result points into the caller's list and is null when no period has the number. That is how
// a month whose bounds are 0 in the month map comes to have no dates, as long as no period is
// numbered 0.
const PayPeriod *periodNumbered(const QList<PayPeriod> &periods, int number)
{
    for (const PayPeriod &p : periods)
        if (p.number == number)
            return &p;
    return nullptr;
}

using PeriodRows = std::vector<std::pair<int, PeriodFigures>>;

// A month row's figures from the employee's period rows between its first
// and last pay period.
struct MonthValues {
    qint64 gross = 0, eti = 0;
    double hours = 0;
    bool notQualifying = false;
    // Invalid when the month's last pay period is not in the calendar.
    QDate perEnd;
    MonthEmployment employment;
    // Stored in the month row's FullHrs field as 1 or 0.
    bool dismissed = false;
};

// Used by both the full and the January preparation, so a change here alters the month rows of
// both. Bounds of 5 and 8 add up the period rows 5, 6, 7 and 8; bounds of 0 and 0 match no period
// numbered from 1, which leaves the sums at 0.
MonthValues monthValues(const Employee &e, int month, int first, int last, const PeriodRows &rows,
                        const QList<PayPeriod> &periods)
{
    MonthValues v;
    for (const auto &[number, f] : rows)
        if (number >= first && number <= last) {
            v.gross += f.gross;
            v.eti += f.eti;
            v.hours += f.hours;
        }
    // The range check protects the 13-slot array, because the January preparation passes month
    // numbers read from the table and numberMonthRows can number rows past 12. Without any period
    // row the flag stays false.
    v.notQualifying = !rows.empty() && month >= 1 && month <= 12 && e.notQualifying[month];
    const PayPeriod *firstPeriod = periodNumbered(periods, first);
    const PayPeriod *lastPeriod = periodNumbered(periods, last);
    v.perEnd = lastPeriod ? lastPeriod->end : QDate();
    v.employment = monthEmployment(e.services, v.perEnd);
    // Both periods must be found before their dates are used. The span runs from the first day of
    // the first period to the last day of the last one, so a dismissal in any period of the month
    // counts.
    v.dismissed = firstPeriod && lastPeriod && dismissedWithin(e.services, firstPeriod->begin, lastPeriod->end);
    return v;
}

// Writes fresh period and month rows for one employee at a time. The constructor gathers the
// figures of all employees in two queries, so that write only looks them up; finish is called
// once, after the last employee.
class PreparationWriter {
public:
    PreparationWriter(data::TFormdata &m, const data::QuantityHours &hours)
        : m_periods(payPeriods(m)), m_map(monthMap(m_periods)), m_hours(hours), m_split(*m.TableEti),
          m_months(*m.Table_ETI)
    {
        addHistory(m, accountEtiFlags(m), m_figures);
        addHours(m, m_figures);
    }

    void write(const Employee &e, PrepareCounts &counts)
    {
        // Collects the period rows in calendar order for the month rows, which are sums of exactly
        // what was written to the period table.
        std::vector<std::pair<int, PeriodFigures>> rows;
        const double perQuantity = m_hours.ofEmployee(e.hoursPerPeriod);
        // Each pay period gets a row, posted or not, with zeros where the employee has no figures.
        for (const PayPeriod &p : m_periods) {
            // A plain lookup, since the index operator would add an empty entry for each period
            // without figures.
            const auto found = m_figures.find(periodKey(e.number, p.number));
            PeriodFigures f = found == m_figures.end() ? PeriodFigures{} : found->second;
            // Converted before the period row is written and before the figures are kept for the
            // months, so that both tables rest on the same hours.
            f.hours = hoursWorked(f, perQuantity);
            writeSplit(e, p, f, perQuantity);
            rows.emplace_back(p.number, f);
            ++counts.periodRows;
        }
        // Twelve rows are written for each employee; a month without pay periods gets bounds of 0,
        // no end date and zero sums.
        for (int month = 1; month <= 12; ++month) {
            writeMonth(e, month, rows);
            ++counts.monthRows;
        }
    }

    void finish()
    {
        m_split.finish();
        m_months.finish();
    }

private:
    // FullHours uses the same factor as the hours worked: a Werksure of 5 at 8 hours per quantity
    // gives 40.
    void writeSplit(const Employee &e, const PayPeriod &p, const PeriodFigures &f, double perQuantity)
    {
        set(m_split, "Klok", e.number);
        set(m_split, "Periode", p.number);
        set(m_split, "BeginDatum", dateOrEmpty(p.begin));
        set(m_split, "EindDatum", dateOrEmpty(p.end));
        set(m_split, "ETI", money(f.eti));
        set(m_split, "Gross", money(f.gross));
        set(m_split, "HrsWorked", f.hours);
        set(m_split, "FullHours", e.hoursPerPeriod * perQuantity);
        m_split.append();
    }

    // The bounds written to StartPer and EndPer are the ones the sums were taken over. FullHrs
    // holds the dismissal mark here, not a number of hours.
    void writeMonth(const Employee &e, int month, const std::vector<std::pair<int, PeriodFigures>> &rows)
    {
        const MonthValues v = monthValues(e, month, m_map.start[month], m_map.end[month], rows, m_periods);
        set(m_months, "No", e.number);
        set(m_months, "Month", month);
        set(m_months, "StartPer", m_map.start[month]);
        set(m_months, "EndPer", m_map.end[month]);
        set(m_months, "Gross", money(v.gross));
        set(m_months, "ETI", money(v.eti));
        set(m_months, "DisQ", v.notQualifying);
        set(m_months, "Hrs", v.hours);
        set(m_months, "PerEndDate", dateOrEmpty(v.perEnd));
        set(m_months, "StartDate", dateOrEmpty(v.employment.startDate));
        set(m_months, "MNo", v.employment.monthNumber);
        set(m_months, "FullHrs", v.dismissed ? 1.0 : 0.0);
        m_months.append();
    }

    static void set(store::TableWriter &w, const char *field, const QVariant &value)
    {
        w.set(w.fieldIndex(QString::fromLatin1(field)), value);
    }

    // Has to stay declared ahead of m_map: members are initialised in the order of declaration,
    // and the month map is built from these periods.
    QList<PayPeriod> m_periods;
    MonthMap m_map;
    data::QuantityHours m_hours;
    PeriodMap m_figures;
    store::TableWriter m_split;
    store::TableWriter m_months;
};

// Only rows whose employee is still in the staff table are removed. Rows of other numbers stay
// behind, which is why the later readers join the month rows to the staff table.
void deleteEmployeeRows(data::TFormdata &m)
{
    Database &db = m.Table12->database();
    const QString staff = m.Table12->qualifiedName();
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE Klok IN (SELECT Nommer FROM %2)").arg(m.TableEti->qualifiedName(), staff));
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE No IN (SELECT Nommer FROM %2)").arg(m.Table_ETI->qualifiedName(), staff));
}

// Stores in Bklere9 what loadEmployees later reads as firstAfterStart, the fact the current rule
// tests. Of the three preparations only prepareEtiData refreshes it, so a changed service record
// reaches the rule through that one.
void setFirstEmployment(data::TFormdata &m, const QList<Employee> &employees)
{
    StatementLease st = m.Table12->database().prepare(
        QStringLiteral("UPDATE %1 SET Bklere9 = ? WHERE Nommer = ?").arg(m.Table12->qualifiedName()));
    for (const Employee &e : employees) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        st.reset();
        st.bind(1, firstEmployedAfterStart(e.services) ? 1 : 0);
        st.bind(2, e.number);
        st.step();
    }
}

}  // namespace

// The position is the calendar month less one: Tool1 is month 1, Tool0 month 10 and Bklere2 month
// 12. The loading and the copying of flags both rely on this order.
const QStringList &monthFlagFields()
{
    static const QStringList fields{"Tool1", "Tool2", "Tool3", "Tool4", "Tool5",   "Tool6",
                                    "Tool7", "Tool8", "Tool9", "Tool0", "BKlere1", "Bklere2"};
    return fields;
}

// Only the first five characters are read, so "1234567" gives 12345. Zero is accepted; a negative,
// infinite or unreadable number gives nothing.
std::optional<double> readDeeltal(const QString &text)
{
    double value = 0;
    if (!rtl::TryStrToFloat(text.left(5), value) || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The result is indexed by account number. An account without a row keeps 0 and so does not count,
// and the range in the query keeps the index inside the array.
std::array<int, 21> accountEtiFlags(data::TFormdata &m)
{
    std::array<int, 21> flags{};
    StatementLease st = m.Table1->database().prepare(
        QStringLiteral("SELECT No, ETI FROM %1 WHERE No BETWEEN 1 AND 20").arg(m.Table1->qualifiedName()));
    while (st.step())
        flags[st.columnInt(0)] = int(st.columnInt(1));
    return flags;
}

// The order by number matters: writeInPlaceRows compares these periods with an employee's existing
// rows position by position. A period counts as posted when Opdateer is "JA" in upper or lower
// case.
QList<PayPeriod> payPeriods(data::TFormdata &m)
{
    QList<PayPeriod> periods;
    StatementLease st = m.Table6->database().prepare(
        QStringLiteral("SELECT Periodenr, Begindatum, Einddatum, Opdateer FROM %1 WHERE Periodenr IS NOT NULL "
                       "ORDER BY Periodenr")
            .arg(m.Table6->qualifiedName()));
    while (st.step())
        periods.append({int(st.columnInt(0)), dateAt(st, 1), dateAt(st, 2),
                        st.columnText(3).compare(QLatin1String("JA"), Qt::CaseInsensitive) == 0});
    return periods;
}

// Replaces the period and month rows of the current staff, so earlier rule results and manual
// corrections in those rows are lost. An empty progress function is allowed.
PrepareCounts prepareEtiData(data::TFormdata &m, const data::QuantityHours &hours,
                             const std::function<void(int done, int employee)> &progress)
{
    const QList<Employee> employees = loadEmployees(m);
    PrepareCounts counts;
    Database &db = m.Table12->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        // The old rows go first, because the delete works by employee number and would take
        // freshly written rows as well.
        deleteEmployeeRows(m);
        PreparationWriter writer(m, hours);
        for (const Employee &e : employees) {
            // Reported before the employee is written, with the count of those already done, so
            // the first call passes 0.
            if (progress)
                progress(counts.employees, e.number);
            writer.write(e, counts);
            ++counts.employees;
        }
        setFirstEmployment(m, employees);
        transaction.commit();
        writer.finish();
    }
    m.refreshOpenTables();
    return counts;
}

namespace {

// A stored month row together with its rowid, by which the rule's result is written back.
struct MonthRow {
    qint64 id = 0;
    int employee = 0;
    MonthFigures figures;
};

// The join keeps only rows whose employee is in the staff table; the callers depend on it, as they
// look the employee up by number without testing for null. The order by employee lets applyEtiRule
// list a name once.
QList<MonthRow> loadMonthRows(data::TFormdata &m)
{
    QList<MonthRow> rows;
    StatementLease st = m.Table_ETI->database().prepare(
        QStringLiteral("SELECT r.rowid, r.No, r.Month, r.Gross, r.Hrs, r.StartDate, r.PerEndDate, r.DisQ, r.MNo, "
                       "r.Gross_m, r.ETI_m FROM %1 r JOIN %2 a ON a.Nommer = r.No ORDER BY r.No, r.Nr")
            .arg(m.Table_ETI->qualifiedName(), m.Table12->qualifiedName()));
    while (st.step()) {
        MonthRow r;
        r.id = st.columnInt(0);
        r.employee = int(st.columnInt(1));
        MonthFigures &f = r.figures;
        f.month = int(st.columnInt(2));
        f.gross = unitsAt(st, 3);
        f.hours = st.columnDouble(4);
        f.startDate = dateAt(st, 5);
        f.perEndDate = dateAt(st, 6);
        f.disqualified = st.columnInt(7) != 0;
        f.monthNumber = st.columnDouble(8);
        // The results of the previous run, handed to the rule as the values stored before it.
        f.grossM = unitsAt(st, 9);
        f.etiM = unitsAt(st, 10);
        rows.append(r);
    }
    return rows;
}

}  // namespace

// Writes the rule's amounts to the rows it touches and leaves the rest as stored, so rules for
// different months can be run one after another. The result holds one line for each employee with
// a non-zero gross under the minimum wage; without a minimum wage nothing is checked.
QStringList applyEtiRule(data::TFormdata &m, Rule rule, std::optional<qint64> minimumWage)
{
    const QList<Employee> employees = loadEmployees(m);
    QHash<int, const Employee *> byNumber;
    for (const Employee &e : employees)
        byNumber.insert(e.number, &e);
    const QList<MonthRow> rows = loadMonthRows(m);
    QStringList lines;
    Database &db = m.Table_ETI->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        StatementLease st = db.prepare(
            QStringLiteral("UPDATE %1 SET Gross_m = ?, ETI_m = ? WHERE rowid = ?").arg(m.Table_ETI->qualifiedName()));
        // Remembering the last employee listed is enough for one line each, because the rows come
        // sorted by employee.
        int listed = -1;
        for (const MonthRow &r : rows) {
            const Employee &e = *byNumber.value(r.employee);
            RuleResult result = applyRule(rule, r.figures, e.facts);
            if (!result.touched)
                continue;
            // With a minimum of 35000000 units (3500.00), a Gross_m of 34000000 loses its ETI and
            // one of exactly 35000000 keeps it.
            if (minimumWage && result.grossM < *minimumWage) {
                // A Gross_m of 0 means no pay to complain about, so it loses its ETI without a
                // line.
                if (result.grossM != 0 && listed != e.number) {
                    lines << QString::number(e.number) + QStringLiteral(", ") + e.name
                                 + QStringLiteral("'s Gross_m was under the minimum wage.");
                    listed = e.number;
                }
                // Applies to each such row, also when the employee is already listed. Gross_m is
                // still stored, so that whyNoEti can later see it was too low.
                result.etiM = 0;
            }
            st.reset();
            st.bind(1, money(result.grossM));
            // Only the ETI is rounded to the cent; Gross_m keeps its ten-thousandths.
            st.bind(2, money(claimedUnits(result.etiM)));
            st.bind(3, r.id);
            st.step();
        }
        transaction.commit();
    }
    m.refreshOpenTables();
    return lines;
}

namespace {

// What kept every qualifying paid month of a rule from ETI, by what its
// figures show.
QStringList whyNoMonthHasEti(Rule rule, const QList<MonthRow> &candidates, const QHash<int, const Employee *> &byNumber,
                             std::optional<qint64> minimumWage)
{
    bool withoutHours = false, grossedUp = false, aboveLimit = false, belowMinimum = false;
    // Has a meaning only once grossedUp is set.
    double fewestHours = 0;
    for (const MonthRow &r : candidates) {
        const MonthFigures &f = r.figures;
        const bool reduced = reducedHours(f, byNumber.value(r.employee)->facts);
        // The first matching test decides, so a month counts towards one reason at most. Missing
        // hours come first because such a month has no hours to gross its pay up by.
        if (reduced && f.hours == 0) {
            withoutHours = true;
        } else if (f.grossM >= grossLimit(rule, f.perEndDate)) {
            // Has to run before grossedUp is set, as the unset flag marks the first such month.
            // Hours of 120, 90 and 100 leave 120, then 90, then 90.
            if (reduced && (!grossedUp || f.hours < fewestHours))
                fewestHours = f.hours;
            grossedUp = grossedUp || reduced;
            aboveLimit = aboveLimit || !reduced;
        } else if (minimumWage && f.grossM < *minimumWage) {
            belowMinimum = true;
        }
    }
    QStringList reasons;
    if (withoutHours)
        reasons << QStringLiteral("months without hours worked (fill the ETI hours of the pay sheets, or choose how "
                                  "the processing wizard fills them, and prepare the ETI data again)");
    if (grossedUp)
        reasons << QStringLiteral("months of fewer than 160 hours worked (%1 the fewest), whose pay grossed up to "
                                  "160 hours reaches the ETI limit")
                       .arg(QString::number(fewestHours, 'f', 1));
    if (aboveLimit)
        reasons << QStringLiteral("months whose pay reaches the ETI limit");
    if (belowMinimum)
        reasons << QStringLiteral("months whose full-time gross (Gross_m) is under the minimum wage");
    // May be empty, when no candidate month matched a test; whyNoEti then gives no explanation.
    return reasons;
}

}  // namespace

// Looks for the broadest cause first: no account flagged, then no paid month, then nobody
// qualifying, then the figures of the qualifying months. An empty text means there is nothing to
// explain or no cause was found. Pass the rule and minimum wage of the run in question, since
// Gross_m and ETI_m are read as that run stored them.
QString whyNoEti(data::TFormdata &m, Rule rule, std::optional<qint64> minimumWage)
{
    if (rule == Rule::ReliefApr2020 || rule == Rule::ReliefAug2021)
        return QString();
    const std::array<int, 21> accounts = accountEtiFlags(m);
    // Starts at account 1, because slot 0 belongs to no account.
    if (std::all_of(accounts.begin() + 1, accounts.end(), [](int flag) { return flag == 0; }))
        return QStringLiteral("no account counts for ETI: put a 1 in the ETI column of the earnings on \"ETI "
                              "Account Setup\" and prepare the ETI data again.");
    const QList<Employee> employees = loadEmployees(m);
    QHash<int, const Employee *> byNumber;
    for (const Employee &e : employees)
        byNumber.insert(e.number, &e);
    QList<MonthRow> paid, candidates;
    for (const MonthRow &r : loadMonthRows(m)) {
        // A single amount in any month row, paid or not, shows that the rule did give ETI, and
        // ends the search.
        if (r.figures.etiM != 0)
            return QString();
        // A month with a negative gross, such as one with only a reversal, is not a paid month
        // either.
        if (r.figures.gross <= 0)
            continue;
        paid << r;
        if (qualifies(rule, r.figures, byNumber.value(r.employee)->facts))
            candidates << r;
    }
    if (paid.isEmpty())
        return QStringLiteral("no month holds pay that counts for ETI: post the month's pay periods and prepare the "
                              "ETI data again.");
    if (candidates.isEmpty())
        return QStringLiteral("no employee qualifies in a paid month (aged 18 to 29, employed on or after 1 October "
                              "2013 and first employed after it, in the first 24 months of employment, not marked as "
                              "not qualifying).");
    const QStringList reasons = whyNoMonthHasEti(rule, candidates, byNumber, minimumWage);
    if (reasons.isEmpty())
        return QString();
    return QStringLiteral("the qualifying employees have ") + reasons.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// Finds staff with a non-zero gross in some month row, negative included, but no service record at
// all. It reads the stored month rows, so it tells something only after a preparation.
QList<int> paidWithoutServiceRecords(data::TFormdata &m)
{
    QList<int> numbers;
    StatementLease st = m.Table12->database().prepare(
        QStringLiteral("SELECT a.Nommer FROM %1 a WHERE EXISTS (SELECT 1 FROM %2 r WHERE r.No = a.Nommer AND "
                       "coalesce(r.Gross, 0) <> 0) AND NOT EXISTS (SELECT 1 FROM %3 s WHERE s.Nommer = a.Nommer) "
                       "ORDER BY a.Nommer")
            .arg(m.Table12->qualifiedName(), m.Table_ETI->qualifiedName(), m.TableOntslag->qualifiedName()));
    while (st.step())
        numbers << int(st.columnInt(0));
    return numbers;
}

qint64 SummaryTotals::bookedTotal() const
{
    qint64 sum = 0;
    for (qint64 v : booked)
        sum += v;
    return sum;
}

qint64 SummaryTotals::calculatedTotal() const
{
    qint64 sum = 0;
    for (qint64 v : calculated)
        sum += v;
    return sum;
}

// Adds the table refresh to writeEtiSummary, which can also be called without it.
SummaryTotals summarizeEti(data::TFormdata &m)
{
    const SummaryTotals totals = writeEtiSummary(m);
    m.refreshOpenTables();
    return totals;
}

// Sets the ETI booked in the history against the ETI the rule calculated, by month and in units.
// The month range keeps rows numbered past 12 by numberMonthRows out of the arrays.
SummaryTotals monthTotals(data::TFormdata &m)
{
    SummaryTotals totals;
    StatementLease st = m.Table_ETI->database().prepare(
        QStringLiteral("SELECT r.Month, r.ETI, r.ETI_m FROM %1 r JOIN %2 a ON a.Nommer = r.No "
                       "WHERE r.Month BETWEEN 1 AND 12")
            .arg(m.Table_ETI->qualifiedName(), m.Table12->qualifiedName()));
    while (st.step()) {
        const int month = int(st.columnInt(0));
        totals.booked[month] += unitsAt(st, 1);
        totals.calculated[month] += unitsAt(st, 2);
    }
    return totals;
}

// Updates the summary's existing rows and inserts none, so a month whose row is missing is left
// out without an error. The returned totals still include it.
SummaryTotals writeEtiSummary(data::TFormdata &m)
{
    const SummaryTotals totals = monthTotals(m);
    Database &db = m.Table_ETI->database();
    const MonthMap map = monthMap(payPeriods(m));
    {
        store::Transaction transaction(db);
        StatementLease update =
            db.prepare(QStringLiteral("UPDATE %1 SET BPer = ?, EPer = ?, ETI_per = ?, ETI_m = ? WHERE Nommer = ?")
                           .arg(m.Table_ETIsummary->qualifiedName()));
        for (int month = 1; month <= 12; ++month) {
            update.reset();
            // Nommer holds the month number in this table, not an employee.
            update.bindAll({map.start[month], map.end[month], money(totals.booked[month]),
                            money(totals.calculated[month]), month});
            update.step();
        }
        transaction.commit();
    }
    return totals;
}

// Rounds to whole cents before formatting, so that a half cent goes to the even side: 12345650
// units are 123456.5 cents, which becomes 123456 and prints as 1234.56 with five spaces in front.
// A text longer than 12 characters is not cut.
QString totalText(qint64 units)
{
    const QString text = QString::number(double(rtl::roundHalfEven((long double)units / 100)) / 100, 'f', 2);
    return text.rightJustified(12, QLatin1Char(' '));
}

// Copies dates from the service records to the staff row. With periods from 2015-03-01 to
// 2016-02-28 and from 2017-01-01 with no end, the start becomes 2017-01-01 and the dismissal date
// 2016-02-28.
void syncEmploymentDates(data::TFormdata &m)
{
    const QList<Employee> employees = loadEmployees(m);
    Database &db = m.Table12->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        // The two dates treat a missing value differently: without a start the stored one is kept,
        // while without an end the stored dismissal date is cleared.
        StatementLease st = db.prepare(QStringLiteral("UPDATE %1 SET \"Datum indiens\" = coalesce(?, "
                                                      "\"Datum indiens\"), \"Datum ontslag\" = ? WHERE Nommer = ?")
                                           .arg(m.Table12->qualifiedName()));
        for (const Employee &e : employees) {
            QVariant start, end;
            if (!e.services.isEmpty()) {
                const ServicePeriod &last = e.services.back();
                if (last.start.isValid())
                    start = last.start.toString(Qt::ISODate);
                // An open last period falls back on the end of the period entered before it. The
                // size test comes first in effect: with a single period there is no element at
                // size - 2.
                const ServicePeriod &ended = last.end.isValid() || e.services.size() == 1
                                                 ? last
                                                 : e.services[e.services.size() - 2];
                // The zero date stands for an empty date, so it clears the dismissal date just as
                // a missing one does.
                if (ended.end.isValid() && ended.end != kZeroDate)
                    end = ended.end.toString(Qt::ISODate);
            }
            st.reset();
            st.bindAll({start, end, e.number});
            st.step();
        }
        transaction.commit();
    }
    m.refreshOpenTables();
}

// Empties the twelve flags of all employees. Month rows already prepared keep their DisQ until the
// next preparation copies the flags again.
void clearMonthFlags(data::TFormdata &m)
{
    QStringList sets;
    for (const QString &f : monthFlagFields())
        sets << store::quoteIdent(f) + QStringLiteral(" = NULL");
    m.Table12->database().writeAlone([&] {
        m.Table12->database().exec(
            QStringLiteral("UPDATE %1 SET %2").arg(m.Table12->qualifiedName(), sets.join(QStringLiteral(", "))));
        return 0;
    });
    m.refreshOpenTables();
}

// Marks all twelve months as not qualifying where the ID number is null or empty; one made up of
// spaces does not match. The return value is the number of staff rows changed, and the marks reach
// the month rows at the next preparation.
int disableEmployeesWithoutId(data::TFormdata &m)
{
    QStringList sets;
    for (const QString &f : monthFlagFields())
        sets << store::quoteIdent(f) + QStringLiteral(" = 1");
    Database &db = m.Table12->database();
    const int changed = db.writeAlone([&] {
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE coalesce(\"ID nommer\", '') = ''")
                    .arg(m.Table12->qualifiedName(), sets.join(QStringLiteral(", "))));
        // Read inside the same exclusive write, because SQLite's count belongs to the latest
        // statement that changed rows.
        return db.changes();
    });
    m.refreshOpenTables();
    return changed;
}

// Copies the flags of all employees, cleared ones included, so marks already set in the target
// month are overwritten. Nothing is written when the months do not fit.
bool copyMonthFlags(data::TFormdata &m, int fromMonth, int toMonth)
{
    // The target has to be the following month, with December leading to January: 3 gives 3 % 12 +
    // 1 = 4 and 12 gives 1. With the first month in range, both list positions are valid.
    if (fromMonth < 1 || fromMonth > 12 || toMonth != fromMonth % 12 + 1)
        return false;
    const QString from = store::quoteIdent(monthFlagFields()[fromMonth - 1]);
    const QString to = store::quoteIdent(monthFlagFields()[toMonth - 1]);
    Database &db = m.Table12->database();
    db.writeAlone([&] {
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(m.Table12->qualifiedName(), to, from));
        return 0;
    });
    m.refreshOpenTables();
    return true;
}

// Stores the count in Oorpakgrootte, where earlierMonthSettings reads it for the January
// preparation. Run it before that preparation; it replaces a number typed in by hand.
void calcEarlierMonths(data::TFormdata &m)
{
    const QList<Employee> employees = loadEmployees(m);
    Database &db = m.Table12->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        StatementLease st = db.prepare(
            QStringLiteral("UPDATE %1 SET Oorpakgrootte = ? WHERE Nommer = ?").arg(m.Table12->qualifiedName()));
        for (const Employee &e : employees) {
            st.reset();
            st.bindAll({QString::number(earlierEtiMonths(e.services)), e.number});
            st.step();
        }
        transaction.commit();
    }
    m.refreshOpenTables();
}

// Run this after a full or January preparation, which writes Hrs anew, and before the rule, which
// reads it.
int ignoreEarlyWorkingHours(data::TFormdata &m)
{
    Database &db = m.Table_ETI->database();
    const int changed = db.writeAlone([&] {
        // Cutting to ten characters drops any time of day, so a month ending on 2015-01-01 itself
        // is included; ISO dates compare correctly as text. Rows without an end date do not match.
        db.exec(QStringLiteral("UPDATE %1 SET Hrs = 180 WHERE substr(PerEndDate, 1, 10) <= '2015-01-01' "
                               "AND No IN (SELECT Nommer FROM %2)")
                    .arg(m.Table_ETI->qualifiedName(), m.Table12->qualifiedName()));
        return db.changes();
    });
    m.refreshOpenTables();
    return changed;
}

// Sets StartDate on the period rows only; the start date the rules use is the one in the month
// rows. A full preparation recreates the period rows without this date, so the choice has to be
// made again after it.
void setPeriodStartDates(data::TFormdata &m, StartChoice choice)
{
    const QList<Employee> employees = loadEmployees(m);
    Database &db = m.TableEti->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        StatementLease st =
            db.prepare(QStringLiteral("UPDATE %1 SET StartDate = ? WHERE Klok = ?").arg(m.TableEti->qualifiedName()));
        for (const Employee &e : employees) {
            const QDate start = chosenStartDate(e.services, choice);
            st.reset();
            // Without a usable start date the stored one is cleared, not kept.
            st.bindAll({start.isValid() ? QVariant(start.toString(Qt::ISODate)) : QVariant(), e.number});
            st.step();
        }
        transaction.commit();
    }
    m.refreshOpenTables();
}

namespace {

// Gives the period numbers in the order the rows were added. An empty number reads as 0, which
// then fails the comparison with the calendar unless a period 0 stands there.
QList<int> employeeRowPeriods(Database &db, const QString &table, int employee)
{
    QList<int> periods;
    StatementLease st = db.prepare(QStringLiteral("SELECT Periode FROM %1 WHERE Klok = ? ORDER BY rowid").arg(table));
    st.bind(1, employee);
    while (st.step())
        periods << (st.columnIsNull(0) ? 0 : int(st.columnInt(0)));
    return periods;
}

// Gives the employee's existing month rows the months 1, 2, 3 and so on in the order of Nr, and
// adds none. Rows after the twelfth get a higher number and bounds of 0.
void numberMonthRows(Database &db, const QString &table, int employee, const MonthMap &map)
{
    // The rowids are collected and the reading statement is closed before the first update, so the
    // table is not changed under an open read.
    QList<qint64> rows;
    {
        StatementLease st = db.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE No = ? ORDER BY Nr").arg(table));
        st.bind(1, employee);
        while (st.step())
            rows << st.columnInt(0);
    }
    StatementLease update =
        db.prepare(QStringLiteral("UPDATE %1 SET Month = ?, StartPer = ?, EndPer = ? WHERE rowid = ?").arg(table));
    for (int i = 0; i < rows.size(); ++i) {
        const int month = i + 1;
        update.reset();
        update.bindAll({month, month <= 12 ? map.start[month] : 0, month <= 12 ? map.end[month] : 0, rows[i]});
        update.step();
    }
}

// Inside the caller's transaction: the in-place preparation's rows.
QList<int> writeInPlaceRows(data::TFormdata &m, const QList<Employee> &employees, const QList<PayPeriod> &periods)
{
    Database &db = m.TableEti->database();
    const MonthMap map = monthMap(periods);
    QList<int> mismatched;
    store::TableWriter split(*m.TableEti);
    for (const Employee &e : employees) {
        const QList<int> have = employeeRowPeriods(db, m.TableEti->qualifiedName(), e.number);
        bool matches = true;
        // Only the part both lists share is compared. Rows 1, 2, 3 match a calendar of twelve
        // periods, rows 1, 3 fail at the second position, and rows beyond the end of the calendar
        // are not looked at.
        for (int i = 0; i < have.size() && i < periods.size() && matches; ++i)
            matches = have[i] == periods[i].number;
        if (!matches) {
            mismatched << e.number;
            continue;
        }
        // Continues where the existing rows stop: with rows for periods 1 to 3, only 4 to 12 are
        // added. A second run therefore adds nothing.
        for (qsizetype i = have.size(); i < periods.size(); ++i) {
            const PayPeriod &p = periods[i];
            split.set(split.fieldIndex(QStringLiteral("Klok")), e.number);
            split.set(split.fieldIndex(QStringLiteral("Periode")), p.number);
            split.set(split.fieldIndex(QStringLiteral("BeginDatum")), dateOrEmpty(p.begin));
            split.set(split.fieldIndex(QStringLiteral("EindDatum")), dateOrEmpty(p.end));
            split.append();
        }
    }
    // Covers all employees, so those reported as mismatched still have their month rows
    // renumbered.
    for (const Employee &e : employees)
        numberMonthRows(db, m.Table_ETI->qualifiedName(), e.number, map);
    // Finished before returning, because writeJanuaryFigures reads the period rows back next.
    split.finish();
    return mismatched;
}

// "EMonth" of every employee as the January preparation adds it: the whole
// number in the first 20 characters of `Oorpakgrootte`, 0 when empty.
QHash<int, int> earlierMonthSettings(data::TFormdata &m)
{
    QHash<int, int> months;
    StatementLease st =
        m.Table12->database().prepare(QStringLiteral("SELECT Nommer, Oorpakgrootte FROM %1 WHERE Nommer IS NOT NULL")
                                          .arg(m.Table12->qualifiedName()));
    while (st.step()) {
        // The text is cut before it is trimmed, so leading spaces count towards the 20 characters.
        const QString text = st.columnText(1).left(20).trimmed();
        int value = 0;
        // One unreadable setting stops the whole preparation, as prepareJanuary reads the settings
        // before it opens its transaction.
        if (!text.isEmpty() && !rtl::TryStrToInt(text, value))
            throw rtl::ConversionError(QStringLiteral("The EMonth (Oorpakgrootte) \"%1\" of employee %2 is not a "
                                                      "whole number. Nothing was prepared.")
                                           .arg(st.columnText(1), QString::number(st.columnInt(0))));
        months.insert(int(st.columnInt(0)), value);
    }
    return months;
}

// The January preparation's figures on the rows as they stand: the period
// rows' gross (earning accounts only), ETI and hours, then the month rows.
void writeJanuaryFigures(data::TFormdata &m, const QList<Employee> &employees, const QList<PayPeriod> &periods,
                         const data::QuantityHours &hours, const QHash<int, int> &earlierMonths,
                         const QList<int> &leftAlone)
{
    // Works on its own copy of the flags and blanks accounts 11 to 20, so a flagged account in
    // that range adds to the gross of a full preparation but not to this one.
    std::array<int, 21> earnings = accountEtiFlags(m);
    for (int account = 11; account <= kPaySheetAccounts; ++account)
        earnings[account] = 0;
    PeriodMap figures;
    addHistory(m, earnings, figures);
    addHours(m, figures);
    Database &db = m.TableEti->database();
    StatementLease splitRows = db.prepare(
        QStringLiteral("SELECT rowid, Periode FROM %1 WHERE Klok = ? ORDER BY rowid").arg(m.TableEti->qualifiedName()));
    StatementLease splitUpdate = db.prepare(QStringLiteral("UPDATE %1 SET Gross = ?, ETI = ?, HrsWorked = ?, "
                                                           "FullHours = ? WHERE rowid = ?")
                                                .arg(m.TableEti->qualifiedName()));
    StatementLease monthRows = db.prepare(QStringLiteral("SELECT rowid, Month, StartPer, EndPer FROM %1 WHERE No = ? "
                                                         "ORDER BY Nr")
                                              .arg(m.Table_ETI->qualifiedName()));
    StatementLease monthUpdate = db.prepare(
        QStringLiteral("UPDATE %1 SET Gross = ?, ETI = ?, DisQ = ?, Hrs = ?, PerEndDate = ?, StartDate = ?, MNo = ?, "
                       "FullHrs = ? WHERE rowid = ?")
            .arg(m.Table_ETI->qualifiedName()));
    for (const Employee &e : employees) {
        // Their period rows do not follow the calendar, so both their period figures and their
        // month figures stay as they were.
        if (leftAlone.contains(e.number))
            continue;
        PeriodRows rows;
        const double perQuantity = hours.ofEmployee(e.hoursPerPeriod);
        splitRows.reset();
        splitRows.bind(1, e.number);
        while (splitRows.step()) {
            // The figures follow the period number stored in the row, not the row's position.
            const int period = int(splitRows.columnInt(1));
            const auto found = figures.find(periodKey(e.number, period));
            PeriodFigures f = found == figures.end() ? PeriodFigures{} : found->second;
            f.hours = hoursWorked(f, perQuantity);
            splitUpdate.reset();
            splitUpdate.bindAll({money(f.gross), money(f.eti), f.hours, e.hoursPerPeriod * perQuantity,
                                 splitRows.columnInt(0)});
            splitUpdate.step();
            rows.emplace_back(period, f);
        }
        // Holds the rowid, month, first and last period of each month row, in the order of the
        // SELECT.
        QList<std::array<qint64, 4>> months;
        monthRows.reset();
        monthRows.bind(1, e.number);
        while (monthRows.step())
            months.append({monthRows.columnInt(0), monthRows.columnInt(1), monthRows.columnInt(2),
                           monthRows.columnInt(3)});
        for (const auto &[id, month, first, last] : months) {
            const MonthValues v = monthValues(e, int(month), int(first), int(last), rows, periods);
            // Replaces the month number found by monthEmployment with the whole months from the
            // start date, plus the employee's EMonth. A difference of 30 days gives 30 / 365.25 *
            // 12 + 1 = 1.99, cut to 1, and with an EMonth of 5 the row gets 6.
            const double monthNumber = monthsOf(daysBetween(v.employment.startDate, v.perEnd))
                                       + earlierMonths.value(e.number);
            monthUpdate.reset();
            monthUpdate.bindAll({money(v.gross), money(v.eti), v.notQualifying, v.hours, dateOrEmpty(v.perEnd),
                                 dateOrEmpty(v.employment.startDate), monthNumber, v.dismissed ? 1.0 : 0.0, id});
            monthUpdate.step();
        }
    }
}

}  // namespace

// Adds missing period rows and renumbers the month rows, but works out no amounts or hours. The
// returned employees have period rows that disagree with the calendar and got no new ones.
QList<int> prepareInPlace(data::TFormdata &m)
{
    const QList<Employee> employees = loadEmployees(m);
    QList<int> mismatched;
    {
        store::Transaction transaction(m.TableEti->database(), store::TransactionKind::Immediate);
        mismatched = writeInPlaceRows(m, employees, payPeriods(m));
        transaction.commit();
    }
    m.refreshOpenTables();
    return mismatched;
}

// Completes the rows as prepareInPlace does and then fills in their figures, all in one
// transaction. Existing rows are updated instead of replaced, so fields not written here, such as
// Gross_m and ETI_m, keep their values.
QList<int> prepareJanuary(data::TFormdata &m, const data::QuantityHours &hours)
{
    const QList<Employee> employees = loadEmployees(m);
    // Read before the transaction starts, so that a bad EMonth throws while the tables are still
    // untouched.
    const QHash<int, int> earlierMonths = earlierMonthSettings(m);
    const QList<PayPeriod> periods = payPeriods(m);
    QList<int> mismatched;
    {
        store::Transaction transaction(m.TableEti->database(), store::TransactionKind::Immediate);
        mismatched = writeInPlaceRows(m, employees, periods);
        // Has to follow writeInPlaceRows, since it fills only rows that exist and takes the month
        // bounds from the renumbered rows.
        writeJanuaryFigures(m, employees, periods, hours, earlierMonths, mismatched);
        transaction.commit();
    }
    m.refreshOpenTables();
    return mismatched;
}

}  // namespace kv::returns::eti
