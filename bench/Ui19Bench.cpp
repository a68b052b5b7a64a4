// The work schedule of 5 000 employees over a year of payment history
// (twelve monthly periods, four earnings accounts, PAYE and the UIF
// deduction each, a posted pay sheet a period and one service record),
// and the PAYE-per-employee export of the same history. Each is timed
// beside one SQL query that gives the same sums in the same run, the
// floor it cannot go below. Prints the times, their ratios and whether
// the sums agree.
//
//   ui19_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Money.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/history/HistoryJournal.h"
#include "returns/ui19/Ui19Run.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

namespace {

using namespace kv;

constexpr int kPeriods = 12;
constexpr double kCeiling = 17712;

void appendRow(store::Table &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    table.Append();
    for (const auto &[field, value] : values)
        table.FieldByName(QString::fromLatin1(field)).SetValue(value);
    table.Post();
}

// The calendar, the month table (month i is period i), the account
// switches (accounts 1 to 10 count for UIF, the ceiling on account 12).
void setUpCalendar(data::TFormdata &m, const QStringList &months)
{
    store::Table rekon(QStringLiteral("Rekon"));
    rekon.SetDatabaseName(data::payrollFolder());
    rekon.SetTableName(QStringLiteral("Rekon"));
    rekon.Open();
    rekon.EmptyTable();
    for (int period = 1; period <= kPeriods; ++period) {
        const QDate begin = QDate(2024, 3, 1).addMonths(period - 1);
        appendRow(*m.Table6,
                  {{"Periodenr", period}, {"Begindatum", begin}, {"Einddatum", begin.addMonths(1).addDays(-1)}});
        appendRow(rekon, {{"Month", months[period - 1]}, {"StartPer", period}, {"EndPer", period}});
    }
    rekon.Close();
    store::Table &accounts = *m.Table1;
    if (!accounts.Locate(QStringLiteral("No"), 12))
        appendRow(accounts, {{"No", 12}});
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("WVF")).SetAsFloat(number >= 1 && number <= 10 ? 1 : 0);
        if (number == 12)
            accounts.FieldByName(QStringLiteral("Plafon")).SetAsCurrency(kCeiling);
        accounts.Post();
    }
}

// Account 1 runs past the ceiling for about a third of the employees.
double earning(int employee, int account)
{
    return account == 1 ? 6000.0 + (employee % 15) * 1000.0 + (employee % 100) / 100.0 : 500.0 * account;
}

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Table1, m.Table6, m.Table12, m.TableOntslag})
        t->Open();
    store::Database &db = m.Table12->database();
    store::Transaction transaction(db);
    setUpCalendar(m, returns::ui19MonthNames());
    int nr = 0;
    for (int n = 1; n <= count; ++n) {
        appendRow(*m.Table12, {{"Nommer", n},
                               {"Van & voorletters", QStringLiteral("Werker %1").arg(n)},
                               {"Aktief", QStringLiteral("Aktief")}});
        appendRow(*m.TableOntslag, {{"Nommer", n}, {"Indiensdatum", QDate(2020, 3, 1)}});
        for (int period = 1; period <= kPeriods; ++period) {
            for (int account : {1, 2, 3, 4})
                db.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Krediet) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {++nr, period, n, account, earning(n, account)});
            db.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Debiet) "
                                   "VALUES (?, ?, ?, 11, ?)"),
                    {++nr, period, n, 1000.0 + n / 100.0});
            db.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Debiet) "
                                   "VALUES (?, ?, ?, 12, ?)"),
                    {++nr, period, n, 100.0 + n % 77});
            db.exec(QStringLiteral("INSERT INTO main.Bstaat1 (Nommer, Periode, Hoev1) VALUES (?, ?, ?)"),
                    {n, period, 21.5});
        }
    }
    transaction.commit();
    for (store::Table *t : {m.Table6, m.TableOntslag})
        t->Close();
}

// The UIF remuneration of every employee and month, capped at the ceiling,
// summed in one query.
qint64 scheduleFloor(store::Database &db, double &total)
{
    QElapsedTimer timer;
    timer.start();
    store::StatementLease sums = db.prepare(
        QStringLiteral("SELECT TOTAL(MIN(r, ?1)) FROM (SELECT SUM(COALESCE(Krediet, 0) - COALESCE(Debiet, 0)) AS r "
                       "FROM main.Trsaksie WHERE Rekening >= 1 AND Rekening <= 10 AND Periode >= 1 AND Periode <= ?2 "
                       "GROUP BY Periode, Klok)"));
    sums.bind(1, kCeiling);
    sums.bind(2, kPeriods);
    total = sums.step() ? sums.columnDouble(0) : 0;
    return timer.nsecsElapsed();
}

qint64 payeFloor(store::Database &db, double &total)
{
    QElapsedTimer timer;
    timer.start();
    store::StatementLease sums = db.prepare(QStringLiteral(
        "SELECT Klok, SUM(COALESCE(Debiet, 0) - COALESCE(Krediet, 0)) FROM main.Trsaksie WHERE Rekening = 11 "
        "GROUP BY Klok"));
    total = 0;
    while (sums.step())
        total += sums.columnDouble(1);
    return timer.nsecsElapsed();
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);
    store::Database &db = m.Table12->database();

    double scheduleTotal = 0;
    const qint64 scheduleFloorTime = scheduleFloor(db, scheduleTotal);
    QElapsedTimer timer;
    timer.start();
    const returns::Ui19Result schedule = returns::calculateWorkSchedule({1, 9999}, false);
    const qint64 scheduling = timer.nsecsElapsed();
    double remuneration = 0;
    for (const returns::ScheduleLine &line : schedule.lines)
        remuneration = data::RoundToCents(remuneration + line.remuneration);
    const bool scheduleAgrees = schedule.lines.size() == size_t(count) * kPeriods
                                && std::abs(remuneration - data::RoundToCents(scheduleTotal)) < 0.005;

    double payeTotal = 0;
    const qint64 payeFloorTime = payeFloor(db, payeTotal);
    timer.restart();
    const QStringList lines = returns::perEmployeeLines(db, returns::HistoryFilter{}, returns::payePerEmployee());
    const qint64 exporting = timer.nsecsElapsed();
    const bool payeAgrees = lines.last() == QStringLiteral("TOTAL = ,") + returns::generalNumber(payeTotal);

    std::printf("ui19_bench: %d employees, %d periods, %d history rows\n", count, kPeriods, count * kPeriods * 6);
    std::printf("  work schedule floor (SQL capped sum by employee and month): %9.1f ms\n", ms(scheduleFloorTime));
    std::printf("  work schedule:                                              %9.1f ms (%lld lines, sums %s)\n",
                ms(scheduling), static_cast<long long>(schedule.lines.size()), scheduleAgrees ? "agree" : "DIFFER");
    std::printf("  work schedule / floor:                                      %9.2f (target at most 5)\n",
                double(scheduling) / double(scheduleFloorTime));
    std::printf("  PAYE export floor (SQL sum by employee):                    %9.1f ms\n", ms(payeFloorTime));
    std::printf("  PAYE per employee export:                                   %9.1f ms (%lld lines, totals %s)\n",
                ms(exporting), static_cast<long long>(lines.size()), payeAgrees ? "agree" : "DIFFER");
    std::printf("  PAYE export / floor:                                        %9.2f (target at most 5)\n",
                double(exporting) / double(payeFloorTime));
    m.closeAll();
    return scheduleAgrees && payeAgrees ? 0 : 1;
}
