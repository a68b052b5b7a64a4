// The clock form's heavy commands over 5 000 employees and a 31-day period
// with four punches a day (620 000 punches): Reset and Process (the
// registers rebuilt, every punch filed into its day and the clock detail,
// the day hours into the pay sheets) and Summarize (the day hours worked out
// and added into the pay sheets). Beside each, a raw SQLite insert of the
// same number of rows in one transaction. Prints the times and the ratios
// (target: at most 5).
//
//   clock_process_bench [employees]      default 5000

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
            for (int n = 1; n <= count; ++n)
                punches.database().exec(insert,
                                        {++nr, d.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm:ss.zzz")),
                                         QString::number(n), QString::fromLatin1(status)});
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

double ms(qint64 nanos)
{
    return double(nanos) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    kv::test::TestMainWindow window(false);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);
    attendance::ClockTables t = attendance::ClockTables::of(m);
    const attendance::ClockPeriod period{kFirst, kLast};
    const qint64 days = kFirst.daysTo(kLast) + 1;
    const qint64 punches = qint64(count) * days * 4;

    QElapsedTimer timer;
    timer.start();
    attendance::resetAllRegisters(t, period);
    const qint64 reset = timer.nsecsElapsed();
    attendance::processPunches(t, period, {kFirst, {}, false});
    const qint64 process = timer.nsecsElapsed();
    std::printf("registers reset %.1f ms, punches processed %.1f ms\n", ms(reset), ms(process - reset));
    const qint64 processRaw = rawInsert(m.Table16->database(), count * days, punches);
    if (m.Table16->FieldByName(QStringLiteral("3M")).AsFloat() != 9) {
        std::fprintf(stderr, "the day hours were not written\n");
        return 1;
    }

    timer.restart();
    attendance::CalcRegisterDayHours(t, attendance::Scope::All, {60, 5, 30});
    const qint64 dayHours = timer.nsecsElapsed();
    attendance::SummarizeRegisterToPaySheets(t, attendance::Scope::All, 0);
    const qint64 summarize = timer.nsecsElapsed();
    std::printf("day hours %.1f ms, pay-sheet summary %.1f ms\n", ms(dayHours), ms(summarize - dayHours));
    const qint64 summarizeRaw = rawInsert(m.Table16->database(), count * days, 0);

    std::printf("clock data of %d employees, %lld days, %lld punches\n", count, static_cast<long long>(days),
                static_cast<long long>(punches));
    std::printf("%-20s %10.1f ms   raw insert %9.1f ms   ratio %5.2f (target at most 5)\n", "Reset and Process",
                ms(process), ms(processRaw), double(process) / double(processRaw));
    std::printf("%-20s %10.1f ms   raw insert %9.1f ms   ratio %5.2f (target at most 5)\n", "Summarize", ms(summarize),
                ms(summarizeRaw), double(summarize) / double(summarizeRaw));
    m.closeAll();
    return 0;
}
