// The clock form's heavy commands over 5 000 employees and a 31-day period
// with four punches a day (620 000 punches) and a double clocking on each
// Monday morning: Reset and Process (the double clockings removed, the
// registers rebuilt, every punch filed into its day and the clock detail,
// the day hours into the pay sheets), once over empty registers and once
// again over the filled ones, and Summarize (the day hours worked out and
// added into the pay sheets). Beside each, a raw SQLite insert of the same
// number of rows in one transaction. The same runs over a fifth of the
// employees first: the times per employee at both sizes show whether the
// work grows with the employees alone. Wall and processor time are printed
// side by side, as a loaded machine stretches the first.
//
//   clock_process_bench [employees]      default 5000

#include "BenchRun.h"
#include "attendance/ClockRegister.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace {

using namespace kv;

const QDate kFirst(2025, 3, 1), kLast(2025, 3, 31);

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t :
         {m.Tablemagt, m.Table6, m.Table16, m.TableRegister, m.Tableklokdetail, m.TableBSUre, m.Tablekdata, m.Table27})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        store::Table &sheets = *m.Table16;
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        sheets.FieldByName(QStringLiteral("Magneetnr")).SetAsString(QString::number(n));
        sheets.Post();
    }
    // The punches in date and time order, as the clocks deliver them.
    store::Table &punches = *m.Tablekdata;
    const QString insert = QStringLiteral("INSERT INTO %1 (\"Nr\", \"Datum\", \"Tyd\", \"Magneetnr\", \"Status\") "
                                          "VALUES (?, ?, ?, ?, ?)")
                               .arg(punches.qualifiedName());
    const std::pair<QTime, const char *> day[] = {
        {QTime(7, 0), "IN"}, {QTime(12, 0), "OUT"}, {QTime(13, 0), "IN"}, {QTime(17, 0), "OUT"}};
    qint64 nr = 0;
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1))
        for (const auto &[time, status] : day)
            for (int n = 1; n <= count; ++n) {
                const QVariantList row{d.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm:ss.zzz")),
                                       QString::number(n), QString::fromLatin1(status)};
                // Monday's first punch twice: a double clocking that the run removes.
                const int times = d.dayOfWeek() == Qt::Monday && time.hour() == 7 ? 2 : 1;
                for (int k = 0; k < times; ++k)
                    punches.database().exec(insert, QVariantList{++nr} + row);
            }
    transaction.commit();
    punches.Refresh();
    attendance::ClockTables t = attendance::ClockTables::of(m);
    attendance::dateDayTable(t.days, kFirst);
    store::Table &days = t.days;
    for (days.First(); !days.Eof(); days.Next()) {
        const QString key = days.FieldByName(QStringLiteral("Day")).AsString();
        days.Edit();
        days.FieldByName(QStringLiteral("Nhrs"))
            .SetAsFloat(key.endsWith(QLatin1String("Su")) ? 0
                        : key.endsWith(QLatin1Char('S'))  ? 5
                                                          : 9);
        days.Post();
    }
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    m.Table16->First();
}

// The same number of rows inserted with raw SQLite statements in one
// transaction: `registerRows` rows of a register's width and `detailRows`
// rows of the clock detail's.
qint64 rawInsert(store::Database &db, qint64 registerRows, qint64 detailRows)
{
    db.exec(
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_register (No, Date, In0, Out0, In1, Out1, WHrs, OT1)"));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_detail (No, Datum, Tyd, Clockno, Status)"));
    db.exec(QStringLiteral("DELETE FROM bench_register"));
    db.exec(QStringLiteral("DELETE FROM bench_detail"));
    QElapsedTimer timer;
    timer.start();
    store::Transaction transaction(db);
    for (qint64 i = 0; i < registerRows; ++i)
        db.exec(QStringLiteral("INSERT INTO bench_register VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {i / 31, QStringLiteral("2025-03-01"), QStringLiteral("07:00:00.000"), QStringLiteral("12:00:00.000"),
                 QStringLiteral("13:00:00.000"), QStringLiteral("17:00:00.000"), 8.0, 0.0});
    for (qint64 i = 0; i < detailRows; ++i)
        db.exec(QStringLiteral("INSERT INTO bench_detail VALUES (?, ?, ?, ?, ?)"),
                {i / 124, QStringLiteral("2025-03-01"), QStringLiteral("07:00:00.000"), QString::number(i / 124),
                 QStringLiteral("IN")});
    transaction.commit();
    return timer.nsecsElapsed();
}

using kv::bench::ms;

// The processor time of this process so far, in nanoseconds.
qint64 cpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Times {
    qint64 wall = 0, processor = 0;
};

// Runs `work` and returns its wall and processor time.
template <typename Work>
Times timed(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = cpuNanos();
    work();
    return {timer.nsecsElapsed(), cpuNanos() - cpu};
}

struct SizeResult {
    int employees = 0;
    qint64 punches = 0;
    Times process, rerun, summarize;
    qint64 processRaw = 0, summarizeRaw = 0;
};

// Reset and Process as the form runs it: the double clockings removed, the
// registers rebuilt, the punches filed.
void resetAndProcess(attendance::ClockTables &t, const attendance::ClockPeriod &period)
{
    store::Transaction transaction(t.sheets.database());
    attendance::removePunchDoubles(t, 6);
    attendance::resetAllRegisters(t, period);
    attendance::processPunches(t, period, {kFirst, {}});
    transaction.commit();
}

bool runSize(int count, SizeResult &out)
{
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);
    attendance::ClockTables t = attendance::ClockTables::of(m);
    const attendance::ClockPeriod period{kFirst, kLast};
    const qint64 days = kFirst.daysTo(kLast) + 1;
    out.employees = count;
    out.punches = qint64(count) * days * 4;
    out.process = timed([&] { resetAndProcess(t, period); });
    out.processRaw = rawInsert(m.Table16->database(), count * days, out.punches);
    if (t.punches.RecordCount() != out.punches || m.Table16->FieldByName(QStringLiteral("3M")).AsFloat() != 9) {
        std::fprintf(stderr, "the double clockings or the day hours went wrong\n");
        return false;
    }
    out.rerun = timed([&] { resetAndProcess(t, period); });
    out.summarize = timed([&] {
        attendance::CalcRegisterDayHours(t, attendance::Scope::All, {60, 5, 30});
        attendance::SummarizeRegisterToPaySheets(t, attendance::Scope::All, 0);
    });
    out.summarizeRaw = rawInsert(m.Table16->database(), count * days, 0);
    m.closeAll();
    return true;
}

void printSize(const SizeResult &r)
{
    std::printf("clock data of %d employees, %lld punches\n", r.employees, static_cast<long long>(r.punches));
    const auto line = [&](const char *what, const Times &times, qint64 raw) {
        std::printf("  %-24s %9.1f ms (processor %9.1f ms)  %6.3f ms per employee (processor %6.3f)", what,
                    ms(times.wall), ms(times.processor), ms(times.wall) / r.employees,
                    ms(times.processor) / r.employees);
        if (raw > 0)
            std::printf("  raw insert %8.1f ms  ratio %5.2f (target at most 5)", ms(raw),
                        double(times.wall) / double(raw));
        std::printf("\n");
    };
    line("Reset and Process", r.process, r.processRaw);
    line("Reset and Process again", r.rerun, 0);
    line("Summarize", r.summarize, r.summarizeRaw);
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window(false);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    SizeResult small, large;
    if (!runSize(std::max(1, count / 5), small) || !runSize(count, large))
        return 1;
    printSize(small);
    printSize(large);
    const auto growth = [&](const Times &a, const Times &b) {
        return (double(b.processor) / large.employees) / (double(a.processor) / small.employees);
    };
    std::printf("processor time per employee, %d against %d employees: Reset and Process x%.2f, again x%.2f, "
                "Summarize x%.2f (1 is linear)\n",
                large.employees, small.employees, growth(small.process, large.process),
                growth(small.rerun, large.rerun), growth(small.summarize, large.summarize));
    return 0;
}
