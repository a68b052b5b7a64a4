// The flash-drive download of the clock form over a log of 200 000 punches
// (the fingerprint clock's fixed-column lines, a "CH" line now and then):
// the file read and checked whole, every punch appended to the punch table
// and the backup copy written, in one transaction, as the form runs it.
// Beside it, a raw SQLite insert of the same rows in one transaction. Prints
// both with their ratio and exits with 1 when the import takes more than
// three times as long.
//
//   clock_capture_bench [lines]      default 200000

#include "BenchRun.h"
#include "attendance/ClockRegister.h"
#include "attendance/capture/PunchFiles.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/rtl/TextFile.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace kv;

QString writeLog(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QDateTime when(QDate(2025, 3, 1), QTime(6, 0));
    for (int i = 0; i < lines; ++i) {
        if (i % 1000 == 0)
            file.write("CH clock header\r\n");
        const QByteArray clock = QByteArray::number(i % 2000 + 1).rightJustified(5, ' ');
        file.write(clock + '\t' + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + "\t1\t"
                   + QByteArray::number(i % 2) + "\t0\r\n");
        if (i % 2000 == 1999)
            when = when.addSecs(3600);
    }
    return path;
}

qint64 rawInsert(store::Database &db, const std::vector<attendance::PunchRow> &rows)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_punches (Nr, Datum, Tyd, Magneetnr, Status)"));
    db.exec(QStringLiteral("DELETE FROM bench_punches"));
    QElapsedTimer timer;
    timer.start();
    store::Transaction transaction(db);
    qint64 nr = 0;
    for (const attendance::PunchRow &p : rows)
        db.exec(QStringLiteral("INSERT INTO bench_punches VALUES (?, ?, ?, ?, ?)"),
                {++nr, p.date.toString(Qt::ISODate), p.time.toString(QStringLiteral("HH:mm:ss.zzz")), p.clockNumber,
                 p.status});
    transaction.commit();
    return timer.nsecsElapsed();
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    for (store::Table *t : {m.Table16, m.TableRegister, m.Tableklokdetail, m.TableBSUre, m.Tablekdata, m.Table27})
        t->Open();
    attendance::ClockTables t = attendance::ClockTables::of(m);
    const QString log = writeLog(QDir(payroll.programFolder()).filePath(QStringLiteral("bench_attlog.dat")), lines);
    const QString backup = QDir(payroll.programFolder()).filePath(QStringLiteral("bench_backup.dat"));

    QElapsedTimer timer;
    timer.start();
    const attendance::PunchFile file = attendance::readClockLog(log, attendance::ClockLog::Download);
    const qint64 read = timer.nsecsElapsed();
    attendance::appendPunches(t, file.punches, [&] { rtl::WriteTextFile(backup, file.backupLines); });
    const qint64 import = timer.nsecsElapsed();
    const qint64 raw = rawInsert(m.Table16->database(), file.punches);

    if (t.punches.RecordCount() != lines || int(file.punches.size()) != lines) {
        std::fprintf(stderr, "the import took %d of %d punches\n", t.punches.RecordCount(), lines);
        return 1;
    }
    const double ratio = double(import) / double(raw);
    std::printf("flash-drive download of %d punches: %.1f ms (reading and checking %.1f ms)\n", lines, ms(import),
                ms(read));
    std::printf("raw SQLite insert of the same rows: %.1f ms\n", ms(raw));
    std::printf("ratio %.2f (target at most 3)\n", ratio);
    m.closeAll();
    return ratio <= 3 ? 0 : 1;
}
