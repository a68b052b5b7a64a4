#include "returns/Ui19Run.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/TableLayouts.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QDir>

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

std::optional<int> optionalInt(const store::StatementLease &rows, int column)
{
    return rows.columnIsNull(column) ? std::nullopt : std::optional<int>(int(rows.columnInt(column)));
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
};

std::vector<EmployeeEntry> readEmployees(const EmployeeRange &range)
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Nommer, Aktief FROM AANSTEL WHERE Nommer >= ?1 AND Nommer <= ?2 ORDER BY Nommer"));
    rows.bind(1, range.from);
    rows.bind(2, range.to);
    std::vector<EmployeeEntry> employees;
    while (rows.step())
        employees.push_back({int(rows.columnInt(0)), rows.columnText(1) == QLatin1String("Aktief")});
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

QHash<int, PostedHours> readPostedHours(int first, int last)
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Nommer, TOTAL(Hoev1), TOTAL(UreGewerk) FROM Bstaat1 WHERE Periode >= ?1 AND "
                       "Periode <= ?2 GROUP BY Nommer"));
    rows.bind(1, first);
    rows.bind(2, last);
    QHash<int, PostedHours> hours;
    while (rows.step())
        hours.insert(int(rows.columnInt(0)), {rows.columnDouble(1), rows.columnDouble(2)});
    return hours;
}

// The statements a run writes with, their values stored as the tables'
// cursors would store them.
class Ui19Writer {
public:
    Ui19Writer()
        : m_staff(payrollDatabase().prepare(QStringLiteral(
            "UPDATE AANSTEL SET BBB = ?1, BUIF = ?2, UIF2 = ?3, \"Datum indiens\" = ?4, \"Datum ontslag\" = ?5, "
            "UIFRedekode = CASE WHEN ?6 IS NULL THEN UIFRedekode ELSE ?6 END, "
            "Diensstatus = CASE WHEN ?7 IS NULL THEN Diensstatus ELSE ?7 END WHERE Nommer = ?8"))),
          m_schedule(payrollDatabase().prepare(
              QStringLiteral("INSERT INTO UI19_schedule (KV_Nom, Year, Month, Renumeration, Hours, Contributor, "
                             "ReasonCode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"))),
          m_company(payrollDatabase().prepare(QStringLiteral("UPDATE FIRMA SET TBBB = ?1, TBUIF = ?2, TUIF2 = ?3")))
    {
    }

    void writeEmployee(const ScheduleLine &line, const UifFigures &figures, bool active)
    {
        const store::TableLayout &staff = layout("AANSTEL");
        run(m_staff, staff,
            {{"BBB", figures.gross},
             {"BUIF", figures.remuneration},
             {"UIF2", figures.deduction * 2},
             {"Datum indiens", line.employed.isValid() ? QVariant(line.employed) : QVariant()},
             {"Datum ontslag", line.dismissed.isValid() ? QVariant(line.dismissed) : QVariant()},
             {"UIFRedekode", figures.contributor() ? QVariant(QStringLiteral("00 = Bydraer")) : QVariant()},
             {"Diensstatus", active ? QVariant(QStringLiteral("01 = Aktief")) : QVariant()},
             {"Nommer", line.employee}});
        run(m_schedule, layout("UI19_schedule"),
            {{"KV_Nom", line.employee},
             {"Year", line.year},
             {"Month", line.month},
             {"Renumeration", line.remuneration},
             {"Hours", line.hours},
             {"Contributor", line.contributor ? QStringLiteral("YES") : QStringLiteral("NO")},
             {"ReasonCode", line.reasonCode}});
    }

    void writeTotals(double gross, double uif, double contribution)
    {
        run(m_company, layout("FIRMA"), {{"TBBB", gross}, {"TBUIF", uif}, {"TUIF2", contribution}});
    }

private:
    static const store::TableLayout &layout(const char *table)
    {
        const store::TableLayout *found = data::findTableLayout(QString::fromLatin1(table));
        if (!found)
            throw KovaldiError(
                QStringLiteral("The layout of the table %1 is not known.").arg(QString::fromLatin1(table)));
        return *found;
    }

    static void run(store::StatementLease &statement, const store::TableLayout &layout,
                    std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        statement.reset();
        int index = 1;
        for (const auto &[field, value] : values) {
            const store::FieldDef *def = layout.findField(QString::fromLatin1(field));
            statement.bind(index++, value.isNull() || !def ? value : store::toStorage(*def, value));
        }
        statement.step();
    }

    store::StatementLease m_staff, m_schedule, m_company;
};

// Works the months out and writes them, all or nothing.
Ui19Result runMonths(const std::vector<MonthWork> &months, const EmployeeRange &range, bool multiMonth,
                     const Ui19Progress &progress)
{
    const double deeltal = readUi19Deeltal();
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
    int monthsDone = 0;
    for (const MonthWork &month : months) {
        const QHash<int, HistorySums> sums = readHistorySums(payrollDatabase(), month.first, month.last);
        const QHash<int, PostedHours> hours = readPostedHours(month.first, month.last);
        double totalGross = 0, totalUif = 0, totalContribution = 0;
        int done = 0;
        for (const EmployeeEntry &employee : employees) {
            const UifFigures figures = uifFigures(accounts, sums.value(employee.number), multiMonth);
            const ChosenSpan span = chooseSpan(records.value(employee.number), month.reference);
            const PostedHours posted = hours.value(employee.number);
            ScheduleLine line;
            line.employee = employee.number;
            line.year = month.year;
            line.month = month.month;
            line.remuneration = figures.remuneration;
            line.hours = hoursWorked(posted.basic, posted.recorded, deeltal);
            line.contributor = figures.contributor();
            line.reasonCode = scheduleReasonCode(span, line.contributor);
            line.employed = storedDate(span.employed);
            line.dismissed = span.dismissed;
            writer.writeEmployee(line, figures, employee.active);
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

double readUi19Deeltal()
{
    const QString path = QDir(data::payrollFolder()).filePath(QStringLiteral("RESET.INI"));
    return ui19Deeltal(
        ini::IniFile(path).ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9")), path);
}

PeriodCalendar readPeriodCalendar(int *lastPeriod)
{
    store::StatementLease rows = payrollDatabase().prepare(
        QStringLiteral("SELECT Periodenr, Begindatum, Einddatum FROM PERIODES WHERE Periodenr IS NOT NULL "
                       "ORDER BY Periodenr"));
    PeriodCalendar periods;
    int last = 0;
    while (rows.step()) {
        last = int(rows.columnInt(0));
        periods.insert(last, {dateColumn(rows, 1), dateColumn(rows, 2)});
    }
    if (lastPeriod)
        *lastPeriod = last;
    return periods;
}

std::vector<MonthPeriods> readMonthPeriods()
{
    store::StatementLease rows =
        payrollDatabase().prepare(QStringLiteral("SELECT Month, StartPer, EndPer FROM Rekon ORDER BY rowid"));
    std::vector<MonthPeriods> months;
    while (rows.step())
        months.push_back({rows.columnText(0), optionalInt(rows, 1), optionalInt(rows, 2)});
    return months;
}

bool CheckMonthPeriods(store::Table &rekon)
{
    store::OpenFor open(rekon);
    rekon.CheckBrowseMode();
    std::vector<MonthPeriods> rows;
    for (rekon.First(); !rekon.Eof(); rekon.Next()) {
        auto bound = [&rekon](const char *field) {
            store::Field &value = rekon.FieldByName(QString::fromLatin1(field));
            return value.IsNull() ? std::nullopt : std::optional<int>(value.AsInteger());
        };
        rows.push_back({rekon.FieldByName(QStringLiteral("Month")).AsString(), bound("StartPer"), bound("EndPer")});
    }
    std::vector<MonthPeriods> cleaned = rows;
    if (!cleanMonthPeriods(cleaned, readPeriodCalendar()))
        return false;
    store::Transaction transaction(rekon.database());
    size_t index = 0;
    for (rekon.First(); !rekon.Eof() && index < cleaned.size(); rekon.Next(), ++index) {
        const MonthPeriods &was = rows[index];
        const MonthPeriods &now = cleaned[index];
        if (was.start == now.start && was.end == now.end)
            continue;
        rekon.Edit();
        if (!now.start)
            rekon.FieldByName(QStringLiteral("StartPer")).Clear();
        if (!now.end)
            rekon.FieldByName(QStringLiteral("EndPer")).Clear();
        rekon.Post();
    }
    transaction.commit();
    rekon.First();
    return true;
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
