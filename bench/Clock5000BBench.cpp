// The second clock form's Reset and Process over 2 000 employees and a
// 31-day period with four punches a day (248 000 punches): the double
// clockings removed, the registers rebuilt, every punch filed with its full
// date and time into its day and the clock detail, the day hours and the
// piecework counts into the pay sheets. Beside it, a raw SQLite insert of
// the same rows (the register's and the clock detail's) in one transaction.
// Wall and processor time are printed side by side, as a loaded machine
// stretches the first.
//
//   clock_5000b_bench [employees]      default 2000

#include "BenchRun.h"
#include "attendance/Register5000B.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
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

void addSheetsAndPunches(data::TFormdata &m, int count)
{
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Magneetnr")).SetAsString(QString::number(n));
        m.Table16->Post();
    }
    store::Table &punches = *m.Tablekdata;
    const QString insert = QStringLiteral("INSERT INTO %1 (\"Datum\", \"Tyd\", \"Magneetnr\", \"Status\") "
                                          "VALUES (?, ?, ?, ?)")
                               .arg(punches.qualifiedName());
    const std::pair<QTime, const char *> day[] = {
        {QTime(7, 0), "IN"}, {QTime(12, 0), "BO5"}, {QTime(13, 0), "BI6"}, {QTime(17, 0), "OUT"}};
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1))
        for (const auto &[time, status] : day)
            for (int n = 1; n <= count; ++n)
                punches.database().exec(insert, {d.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm:ss.zzz")),
                                                 QString::number(n), QString::fromLatin1(status)});
    transaction.commit();
    punches.Refresh();
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    m.Table16->First();
}

qint64 rawInsert(store::Database &db, qint64 registerRows, qint64 detailRows)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_register (No, Date, Dagno, NHrs, In0, Out0)"));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_detail (No, Datum, Tyd, Clockno, Status)"));
    QElapsedTimer timer;
    timer.start();
    store::Transaction transaction(db);
    for (qint64 i = 0; i < registerRows; ++i)
        db.exec(QStringLiteral("INSERT INTO bench_register VALUES (?, ?, ?, ?, ?, ?)"),
                {i / 31, QStringLiteral("2025-03-01"), QStringLiteral("1S"), 9.0,
                 QStringLiteral("2025-03-01T07:00:00.000"), QStringLiteral("2025-03-01T17:00:00.000")});
    for (qint64 i = 0; i < detailRows; ++i)
        db.exec(QStringLiteral("INSERT INTO bench_detail VALUES (?, ?, ?, ?, ?)"),
                {i / 124, QStringLiteral("2025-03-01"), QStringLiteral("07:00:00.000"), QString::number(i / 124),
                 QStringLiteral("IN")});
    transaction.commit();
    return timer.nsecsElapsed();
}

qint64 cpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000);
    kv::test::TestMainWindow window(false);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    for (store::Table *t : {m.Tablemagt, m.Table6, m.Table16, m.Tableklokdetail, m.TableBSUre, m.Tablekdata, m.Table27})
        t->Open();
    addSheetsAndPunches(m, count);
    std::unique_ptr<store::Table> reg = attendance::openRegister2(data::payrollFolder(), m.DataSource16);
    attendance::ClockTables t = attendance::tablesWithRegister(m, *reg);
    attendance::dateDayTable(t.days, kFirst);
    const attendance::ClockPeriod period{kFirst, kLast};

    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = cpuNanos();
    qint64 doubles = 0, registers = 0;
    {
        store::Transaction transaction(t.sheets.database());
        attendance::removePunchDoubles(t, 6);
        doubles = timer.nsecsElapsed();
        attendance::resetAllRegisters(t, period);
        registers = timer.nsecsElapsed() - doubles;
        attendance::fileMoments(t, period, {kFirst, {true, true, false, false}, true});
        transaction.commit();
    }
    const qint64 wall = timer.nsecsElapsed(), processor = cpuNanos() - cpu;
    const qint64 days = kFirst.daysTo(kLast) + 1, punches = qint64(count) * days * 4;
    const qint64 raw = rawInsert(m.Table16->database(), count * days, punches);
    m.Table16->First();
    if (m.Table16->FieldByName(QStringLiteral("2M")).AsFloat() != 10
        || m.Table16->FieldByName(QStringLiteral("Hoev5")).AsFloat() != 31) {
        std::fprintf(stderr, "the day hours or the piecework counts went wrong\n");
        return 1;
    }
    std::printf("5000B Reset and Process of %d employees, %lld punches: %.1f ms (processor %.1f ms); raw insert of "
                "the same rows %.1f ms; ratio %.2f (target at most 5)\n",
                count, static_cast<long long>(punches), double(wall) / 1e6, double(processor) / 1e6, double(raw) / 1e6,
                double(wall) / double(raw));
    std::printf("  double clockings %.1f ms, registers rebuilt %.1f ms, punches filed %.1f ms\n", double(doubles) / 1e6,
                double(registers) / 1e6, double(wall - doubles - registers) / 1e6);
    reg.reset();
    m.closeAll();
    return 0;
}
