#include "returns/ui19/Ui19Run.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/TableLayouts.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <tuple>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

store::Database &payrollDatabase()
{
    return fd().Table12->database();
}

QDate dateColumn(const store::StatementLease &rows, int column)
{
    return store::fromStorage(rows.statement(), column, store::FieldType::Date).toDate();
}

// One month as the run works it out.
struct MonthWork {
    QString month;
    int first = 0, last = 0;  // the period range
    int year = 0;
    QDate reference;  // the end of the first period: the span of the month holds it
};

struct EmployeeEntry {
    int number = 0;
    bool active = false;
    double usualQuantity = 0;  // Werksure: 1 for a salary
};

std::vector<EmployeeEntry> readEmployees(const EmployeeRange &range)
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral(
            "SELECT Nommer, Aktief, Werksure FROM AANSTEL WHERE Nommer >= ?1 AND Nommer <= ?2 ORDER BY Nommer"));
    rows.bind(1, range.from);
    rows.bind(2, range.to);
    std::vector<EmployeeEntry> employees;
    while (rows.step())
        employees.push_back(
            {int(rows.columnInt(0)), rows.columnText(1) == QLatin1String("Aktief"), rows.columnDouble(2)});
    return employees;
}

QHash<int, std::vector<ServiceRecord>> readServiceRecords()
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Nommer, Indiensdatum, Ontslagdatum, RedeVirOntslag FROM Ontslag ORDER BY Nommer, Nr"));
    QHash<int, std::vector<ServiceRecord>> records;
    while (rows.step())
        records[int(rows.columnInt(0))].push_back({dateColumn(rows, 1), dateColumn(rows, 2), rows.columnText(3)});
    return records;
}

struct PostedHours {
    double basic = 0, recorded = 0;
};

// The months whose period range holds each period (months still to come
// share the last period), with the lowest and highest period of them.
struct PeriodMonths {
    QHash<int, std::vector<size_t>> months;
    int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
};

PeriodMonths periodMonths(const std::vector<MonthWork> &work)
{
    PeriodMonths result;
    for (size_t month = 0; month < work.size(); ++month) {
        for (int period = work[month].first; period <= work[month].last; ++period)
            result.months[period].push_back(month);
        result.first = std::min(result.first, work[month].first);
        result.last = std::max(result.last, work[month].last);
    }
    return result;
}

// Every month's history sums per employee, from one pass over the history.
// Within an employee and account the rows are added in period and row
// order, as readHistorySums adds them for a single month.
std::vector<QHash<int, HistorySums>> readMonthSums(const std::vector<MonthWork> &work)
{
    struct Row {
        int employee, account, period;
        qint64 nr;
        double debit, credit;
    };
    std::vector<std::vector<Row>> rowsOfMonth(work.size());
    const PeriodMonths periods = periodMonths(work);
    if (!periods.months.isEmpty()) {
        store::StatementLease rows = payrollDatabase().prepare(
            QStringLiteral("SELECT Klok, Rekening, Periode, Nr, Debiet, Krediet FROM Trsaksie WHERE Periode >= ?1 AND "
                           "Periode <= ?2 AND ((Rekening >= 1 AND Rekening <= 10) OR Rekening = 12)"));
        rows.bind(1, periods.first);
        rows.bind(2, periods.last);
        while (rows.step()) {
            const auto holding = periods.months.constFind(int(rows.columnInt(2)));
            if (holding == periods.months.constEnd())
                continue;
            const Row row{int(rows.columnInt(0)), int(rows.columnInt(1)), int(rows.columnInt(2)),
                          rows.columnInt(3),      rows.columnDouble(4),   rows.columnDouble(5)};
            for (size_t month : *holding)
                rowsOfMonth[month].push_back(row);
        }
    }
    std::vector<QHash<int, HistorySums>> sums(work.size());
    for (size_t month = 0; month < work.size(); ++month) {
        std::vector<Row> &rows = rowsOfMonth[month];
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return std::tie(a.employee, a.account, a.period, a.nr) < std::tie(b.employee, b.account, b.period, b.nr);
        });
        for (const Row &row : rows)
            sums[month][row.employee].add(row.account, row.period, row.debit, row.credit);
    }
    return sums;
}

// Every month's posted hours per employee, in one pass over the closed pay
// sheets: a row counts for each month whose periods hold it.
std::vector<QHash<int, PostedHours>> readPostedHours(const std::vector<MonthWork> &work)
{
    std::vector<QHash<int, PostedHours>> hours(work.size());
    const PeriodMonths periods = periodMonths(work);
    if (periods.months.isEmpty())
        return hours;
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Nommer, Periode, Hoev1, UreGewerk FROM Bstaat1 WHERE Periode >= ?1 AND Periode <= ?2"));
    rows.bind(1, periods.first);
    rows.bind(2, periods.last);
    while (rows.step()) {
        const auto holding = periods.months.constFind(int(rows.columnInt(1)));
        if (holding == periods.months.constEnd())
            continue;
        for (size_t month : *holding) {
            PostedHours &employee = hours[month][int(rows.columnInt(0))];
            employee.basic += rows.columnDouble(2);
            employee.recorded += rows.columnDouble(3);
        }
    }
    return hours;
}

const store::TableLayout &layoutOf(const char *table)
{
    const store::TableLayout *found = data::findTableLayout(QString::fromLatin1(table));
    if (!found)
        throw KovaldiError(QStringLiteral("The layout of the table %1 is not known.").arg(QString::fromLatin1(table)));
    return *found;
}

// A statement with the fields of its parameters, in order, looked up once:
// the values are stored as the tables' cursors would store them.
struct FieldStatement {
    store::StatementLease statement;
    std::vector<const store::FieldDef *> fields;

    FieldStatement(const char *table, const QString &sql, std::initializer_list<const char *> names)
        : statement(payrollDatabase().prepare(sql))
    {
        const store::TableLayout &layout = layoutOf(table);
        for (const char *name : names)
            fields.push_back(layout.findField(QString::fromLatin1(name)));
    }

    void run(std::initializer_list<QVariant> values)
    {
        statement.reset();
        int index = 0;
        for (const QVariant &value : values) {
            const store::FieldDef *def = fields[size_t(index)];
            statement.bind(++index, value.isNull() || !def ? value : store::toStorage(*def, value));
        }
        statement.step();
    }
};

// The statements a run writes with.
class Ui19Writer {
public:
    Ui19Writer()
        : m_staff("AANSTEL",
                  QStringLiteral("UPDATE AANSTEL SET BBB = ?1, BUIF = ?2, UIF2 = ?3, \"Datum indiens\" = ?4, "
                                 "\"Datum ontslag\" = ?5, UIFRedekode = CASE WHEN ?6 IS NULL THEN UIFRedekode ELSE "
                                 "?6 END, Diensstatus = CASE WHEN ?7 IS NULL THEN Diensstatus ELSE ?7 END WHERE "
                                 "Nommer = ?8"),
                  {"BBB", "BUIF", "UIF2", "Datum indiens", "Datum ontslag", "UIFRedekode", "Diensstatus", "Nommer"}),
          m_schedule("UI19_schedule",
                     QStringLiteral("INSERT INTO UI19_schedule (KV_Nom, Year, Month, Renumeration, Hours, "
                                    "Contributor, ReasonCode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                     {"KV_Nom", "Year", "Month", "Renumeration", "Hours", "Contributor", "ReasonCode"}),
          m_company("FIRMA", QStringLiteral("UPDATE FIRMA SET TBBB = ?1, TBUIF = ?2, TUIF2 = ?3"),
                    {"TBBB", "TBUIF", "TUIF2"})
    {
    }

    // The employee's declaration fields as the last month left them; the
    // contributor's code when any month of the run had a deduction.
    void writeEmployee(const ScheduleLine &line, const UifFigures &figures, bool contributed, bool active)
    {
        m_staff.run({figures.gross, figures.remuneration, figures.deduction * 2,
                     line.employed.isValid() ? QVariant(line.employed) : QVariant(),
                     line.dismissed.isValid() ? QVariant(line.dismissed) : QVariant(),
                     contributed ? QVariant(QStringLiteral("00 = Bydraer")) : QVariant(),
                     active ? QVariant(QStringLiteral("01 = Aktief")) : QVariant(), line.employee});
    }

    void writeSchedule(const ScheduleLine &line)
    {
        m_schedule.run({line.employee, line.year, line.month, line.remuneration, line.hours,
                        line.contributor ? QStringLiteral("YES") : QStringLiteral("NO"), line.reasonCode});
    }

    void writeTotals(double gross, double uif, double contribution) { m_company.run({gross, uif, contribution}); }

private:
    FieldStatement m_staff, m_schedule, m_company;
};

// An employee's last month of the run, which the employee record keeps.
struct LastMonth {
    ScheduleLine line;
    UifFigures figures;
    bool contributed = false;  // in any month
    bool worked = false;
};

// Works the months out and writes them, all or nothing. Every month
// rewrites the employee's declaration fields, so the record is written
// once, after the last month, with what the months leave in it.
Ui19Result runMonths(const std::vector<MonthWork> &months, const EmployeeRange &range, bool multiMonth,
                     const Ui19Progress &progress)
{
    const data::QuantityHours quantityHours = readUi19QuantityHours();
    const UifAccounts accounts = readAccountSwitches();
    const std::vector<EmployeeEntry> employees = readEmployees(range);
    const QHash<int, std::vector<ServiceRecord>> records = readServiceRecords();

    Ui19Result result;
    result.ceiling = accounts.ceiling;
    for (store::Table *cursor : {fd().Table12, fd().Tablemagt})
        if (cursor->Active())
            cursor->CheckBrowseMode();
    if (!months.empty())
        clearDeclarationMark();
    store::Transaction transaction(payrollDatabase(), store::TransactionKind::Immediate);
    payrollDatabase().exec(QStringLiteral("DELETE FROM UI19_schedule"));
    Ui19Writer writer;
    std::vector<LastMonth> last(employees.size());
    const std::vector<QHash<int, HistorySums>> monthSums = readMonthSums(months);
    const std::vector<QHash<int, PostedHours>> monthHours = readPostedHours(months);
    const std::vector<ServiceRecord> noRecords;
    int monthsDone = 0;
    for (const MonthWork &month : months) {
        const QHash<int, HistorySums> &sums = monthSums[size_t(monthsDone)];
        const QHash<int, PostedHours> &hours = monthHours[size_t(monthsDone)];
        double totalGross = 0, totalUif = 0, totalContribution = 0;
        int done = 0;
        for (size_t index = 0; index < employees.size(); ++index) {
            const EmployeeEntry &employee = employees[index];
            const UifFigures figures = uifFigures(accounts, sums.value(employee.number), multiMonth);
            const auto employeeRecords = records.constFind(employee.number);
            const ChosenSpan span = chooseSpan(employeeRecords == records.constEnd() ? noRecords : *employeeRecords,
                                               month.reference);
            const PostedHours posted = hours.value(employee.number);
            ScheduleLine line;
            line.employee = employee.number;
            line.year = month.year;
            line.month = month.month;
            line.remuneration = figures.remuneration;
            line.hours =
                hoursWorked(posted.basic, posted.recorded, quantityHours.ofEmployee(employee.usualQuantity));
            line.contributor = figures.contributor();
            line.reasonCode = scheduleReasonCode(span, line.contributor);
            line.employed = storedDate(span.employed);
            line.dismissed = span.dismissed;
            writer.writeSchedule(line);
            LastMonth &kept = last[index];
            kept.line = line;
            kept.figures = figures;
            kept.contributed = kept.contributed || figures.contributor();
            kept.worked = true;
            result.lines.push_back(line);
            totalUif = data::RoundToCents(totalUif + figures.remuneration);
            totalGross = data::RoundToCents(totalGross + figures.gross);
            totalContribution = data::RoundToCents(totalContribution + figures.deduction + figures.deduction);
            if (progress)
                progress(++done, int(employees.size()), monthsDone, int(months.size()));
        }
        writer.writeTotals(totalGross, totalUif, totalContribution);
        result.year = month.year;
        result.month = month.month;
        ++monthsDone;
    }
    for (size_t index = 0; index < employees.size(); ++index)
        if (last[index].worked)
            writer.writeEmployee(last[index].line, last[index].figures, last[index].contributed,
                                 employees[index].active);
    transaction.commit();
    fd().refreshOpenTables();
    return result;
}

}  // namespace

QString monthPeriodsWarning()
{
    return QStringLiteral("The YELLOW fields for the selected month does not contain a periodno that is listed in "
                          "the PERIOD TABLE - please correct!");
}

QString schedulePeriodsWarning()
{
    return QStringLiteral(
        "The YELLOW fields contain a periodno that is not listed in the PERIOD TABLE - please correct!");
}

data::QuantityHours readUi19QuantityHours()
{
    const QString path = QDir(data::payrollFolder()).filePath(QStringLiteral("RESET.INI"));
    const ini::IniFile reset(path);
    const double deeltal =
        ui19Deeltal(reset.ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9")), path);
    const std::optional<double> periodHours = data::readPeriodHours(reset.ReadString(
        QStringLiteral("OverTimeCalc"), QStringLiteral("NormalHoursPerPeriod"), data::kDefaultPeriodHours));
    return data::quantityHours(data::payrollTimeWorkUnit(data::fd()), deeltal, periodHours.value_or(0));
}

Ui19Result calculateUi19Month(const QString &month, const EmployeeRange &range, bool multiMonth,
                              const Ui19Progress &progress)
{
    const PeriodCalendar periods = readPeriodCalendar();
    std::vector<MonthWork> work;
    for (const MonthPeriods &row : readMonthPeriods()) {
        if (row.month != month)
            continue;
        if (!row.start || !row.end || !periods.contains(*row.start) || !periods.contains(*row.end)) {
            Ui19Result refused;
            refused.periodsValid = false;
            return refused;
        }
        work.push_back({row.month, *row.start, *row.end, monthRowYear(row, periods), periods.value(*row.start).end});
    }
    return runMonths(work, range, multiMonth, progress);
}

Ui19Result calculateWorkSchedule(const EmployeeRange &range, bool multiMonth, const Ui19Progress &progress)
{
    int lastPeriod = 0;
    const PeriodCalendar periods = readPeriodCalendar(&lastPeriod);
    const PeriodDates last = periods.value(lastPeriod);
    std::vector<MonthWork> work;
    for (const MonthPeriods &row : readMonthPeriods()) {
        if ((row.start && !periods.contains(*row.start)) || (row.end && !periods.contains(*row.end))) {
            Ui19Result refused;
            refused.periodsValid = false;
            return refused;
        }
        // A month without bounds (one still to come) takes the last period.
        const bool lastPeriodMonth = !row.start || !row.end;
        MonthWork month;
        month.month = row.month;
        month.first = lastPeriodMonth ? lastPeriod : *row.start;
        month.last = lastPeriodMonth ? lastPeriod : *row.end;
        const QDate begin = row.start ? periods.value(*row.start).begin : last.begin;
        const QDate end = row.end ? periods.value(*row.end).end : last.end;
        month.year = monthRowYear(begin, end);
        month.reference = row.start ? periods.value(*row.start).end : last.end;
        work.push_back(month);
    }
    return runMonths(work, range, multiMonth, progress);
}

}  // namespace kv::returns
