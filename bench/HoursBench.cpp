// The hours form's Reset, Process and "Post - Reset" over 5 000 pay sheets
// (every tenth with leave), each beside a raw SQLite insert of the same
// rows in one transaction: Reset and Process write the hours rows (16
// numbers each), a post writes the pay-sheet rows, as wide as the pay
// sheet. Prints the times and the ratios (target: within 3x of the raw
// insert). The last line, a raw UPDATE of the three quantities of every
// pay sheet, shows what SQLite's rewrite of each wide row costs alone.
//
//   hours_bench [pay sheets]      default 5000

#include "BenchRun.h"
#include "attendance/hours/WeekHours.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

using namespace kv;

void addSheets(data::TFormdata &m, int count)
{
    m.Table16->Open();
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table16->Post();
    }
    transaction.commit();
}

void pointAt(store::Table &t, const QString &folder, const QString &name)
{
    t.SetDatabaseName(folder);
    t.SetTableName(name);
    t.Open();
}

// The raw floor: `count` rows of `columns` numbers inserted through one
// prepared statement in one transaction.
qint64 rawInsert(const QString &folder, int count, int columns = 16)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QDir(folder).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
    QStringList names, marks;
    for (int column = 1; column <= columns; ++column) {
        names << QStringLiteral("c%1").arg(column);
        marks << QStringLiteral("?");
    }
    const QByteArray create =
        QStringLiteral("DROP TABLE IF EXISTS raw; CREATE TABLE raw(%1)").arg(names.join(QLatin1Char(','))).toUtf8();
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    const QByteArray sql = QStringLiteral("INSERT INTO raw VALUES(%1)").arg(marks.join(QLatin1Char(','))).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    for (int row = 0; row < count; ++row) {
        for (int column = 1; column <= columns; ++column)
            sqlite3_bind_double(insert, column, row * 0.5 + column);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    return elapsed;
}

// The floor of a post on these wide rows, for reference: the three
// quantities of every pay sheet written by row id through one prepared
// UPDATE in one transaction, past the table engine.
qint64 rawSheetUpdate(sqlite3 *db, int count)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE BSTAAT SET Hoev1=?,Hoev2=?,Hoev3=? WHERE rowid=?", -1, &update, nullptr);
    for (int row = 1; row <= count; ++row) {
        for (int column = 1; column <= 3; ++column)
            sqlite3_bind_double(update, column, row * 0.25 + column);
        sqlite3_bind_int64(update, 4, row);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return timer.nsecsElapsed();
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

void report(const char *what, qint64 nanos, qint64 floor)
{
    std::printf("%-14s %9.1f ms   raw insert %7.1f ms   ratio %5.2f\n", what, double(nanos) / 1e6, double(floor) / 1e6,
                double(nanos) / double(floor));
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window(false);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    addSheets(m, count);
    const QString folder = payroll.payrollFolder();
    store::Table hours(QStringLiteral("UreTable")), setup(QStringLiteral("OpstelTable")), leave(QStringLiteral("Leave"));
    pointAt(hours, folder, QStringLiteral("Ure"));
    pointAt(setup, folder, QStringLiteral("UreOpstel"));
    pointAt(leave, folder, QStringLiteral("LEAVE"));
    int day = 0;
    for (setup.First(); !setup.Eof(); setup.Next(), ++day) {
        setup.Edit();
        setup.FieldByName(QStringLiteral("Normale")).SetAsFloat(day < 5 ? 9 : 0);
        setup.Post();
    }
    QTemporaryDir rawFolder;
    const qint64 floor = rawInsert(rawFolder.path(), count);
    const int sheetColumns =
        int(m.Table16->database().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('BSTAAT')")).toInt());
    const qint64 sheetFloor = rawInsert(rawFolder.path(), count, sheetColumns);
    std::printf("Raw insert of the pay-sheet rows (%d columns): %.1f ms\n", sheetColumns, double(sheetFloor) / 1e6);

    // The pay-sheet walk alone (its calculated fields are worked out on every read), for reference.
    report("Sheets walk", timed([&] {
               store::ControlsOff off(*m.Table16);
               for (m.Table16->First(); !m.Table16->Eof(); m.Table16->Next())
                   m.Table16->FieldByName(QStringLiteral("Nommer")).AsInteger();
           }),
           floor);
    report("Reset", timed([&] { attendance::hours::resetHours(hours, setup, *m.Table16); }), floor);
    {
        store::Transaction transaction(hours.database());
        int row = 0;
        for (hours.First(); !hours.Eof(); hours.Next(), ++row) {
            hours.Edit();
            hours.FieldByName(QStringLiteral("Ma")).SetAsFloat(8 + row % 4);
            if (row % 10 == 0)
                hours.FieldByName(QStringLiteral("SV")).SetAsFloat(9);
            hours.Post();
        }
        transaction.commit();
    }
    report("Process", timed([&] { attendance::hours::processHours(hours, setup); }), floor);
    attendance::hours::HoursPost post;
    post.hoursPerDay = 8;
    post.begin = QDate(2025, 3, 1);
    post.end = QDate(2025, 3, 31);
    report("Post - Reset", timed([&] {
               if (!attendance::hours::leaveAlreadyPosted(hours, leave, post))
                   attendance::hours::postHours(hours, *m.Table16, leave, post);
           }),
           sheetFloor);
    report("Post again", timed([&] {
               if (attendance::hours::leaveAlreadyPosted(hours, leave, post))
                   post.withLeave = false;
               attendance::hours::postHours(hours, *m.Table16, leave, post);
           }),
           sheetFloor);
    post.kind = attendance::hours::PostKind::AddSlots;
    report("Post - Add", timed([&] { attendance::hours::postHours(hours, *m.Table16, leave, post); }), sheetFloor);
    report("Raw update", rawSheetUpdate(m.Table16->database().handle(), count), sheetFloor);
    return 0;
}
