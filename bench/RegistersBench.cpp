// The attendance register form's "create the register" for a 31-day period
// over 5 000 pay sheets (155 000 register rows) and its quantity carry-over
// (those rows summed into the 5 000 pay sheets), each beside a raw SQLite
// insert of as many rows as the register holds, in one transaction. Prints
// the times and the ratios (target: within 3x of the raw insert).
//
//   registers_bench [pay sheets]      default 5000

#include "BenchRun.h"
#include "attendance/registers/RegisterWork.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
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

// Fills the payroll with `count` pay sheets numbered from 1 without gaps. Table16 stays open on
// its number index afterwards; main counts on that, because the register cursor is then linked to
// it as a detail and the timed jobs are handed the same table.
void addSheets(data::TFormdata &m, int count)
{
    m.Table16->Open();
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    // One transaction around the whole fill, so that the rows do not each pay for a commit of
    // their own.
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table16->Post();
    }
    transaction.commit();
}

// Gives a closed table its folder and file name; the callers open it only afterwards, once it has
// been set up or filled.
void pointAt(store::Table &t, const QString &folder, const QString &name)
{
    t.SetDatabaseName(folder);
    t.SetTableName(name);
}

// The raw floor: `count` rows of a register row's stored columns (number,
// date, six times, normal hours) inserted through one prepared statement in
// one transaction.
qint64 rawInsert(const QString &folder, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QDir(folder).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
    // The table and its index are made before the timer starts, so the schema costs nothing in the
    // figure. The index on `no` is kept up by every insert, though, and that work is counted.
    sqlite3_exec(db,
                 "DROP TABLE IF EXISTS raw; CREATE TABLE raw(nr INTEGER PRIMARY KEY, no, datum, b1, e1, b2, e2, "
                 "b3, e3, normal); CREATE INDEX raw_no ON raw(no)",
                 nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO raw(no, datum, b1, e1, b2, e2, b3, e3, normal) VALUES(?,?,?,?,?,?,?,?,?)", -1,
                       &insert, nullptr);
    for (int row = 0; row < count; ++row) {
        // Spreads the rows 31 to a number, as a 31-day period does: rows 0 to 30 get 1, row 31
        // gets 2, and row 154 999 gets 5 000.
        sqlite3_bind_int(insert, 1, row / 31 + 1);
        // SQLITE_STATIC lets SQLite use the text without copying it, which holds here because
        // string literals outlive the statement.
        sqlite3_bind_text(insert, 2, "2024-03-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, "07:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, "12:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "12:30:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "16:30:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_null(insert, 7);
        sqlite3_bind_null(insert, 8);
        sqlite3_bind_double(insert, 9, 9);
        sqlite3_step(insert);
        // A stepped statement has to be reset before values can be bound to it again for the next
        // row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read after COMMIT, so that writing the transaction out is part of the floor.
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    return elapsed;
}

// Runs the work once and returns its wall time in nanoseconds; there is no warm-up and no best of
// several runs.
qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

// Divides the job's time by the floor, so 900 ms against 300 ms prints 3.00. The target is only
// printed: a higher ratio does not change the exit code.
void report(const char *what, qint64 nanos, qint64 floor)
{
    std::printf("%-22s %9.1f ms   raw insert %7.1f ms   ratio %5.2f   (target 3.00)\n", what, double(nanos) / 1e6,
                double(floor) / 1e6, double(nanos) / double(floor));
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
    store::Table week(QStringLiteral("WeekTable")), period(QStringLiteral("RegPerTable")),
        rows(QStringLiteral("InleesTable"));
    pointAt(week, folder, QStringLiteral("RegWeek"));
    pointAt(period, folder, QStringLiteral("RegPeriode"));
    pointAt(rows, folder, QStringLiteral("RegInlees"));
    // Set before Open, so that the calculated fields are already served when the first rows are
    // read.
    week.OnCalcFields = [](store::DataSet &ds) { attendance::registers::calcWeekRow(ds); };
    week.Open();
    attendance::registers::startWeekTemplate(week);
    // Every day but "Sondag" gets 07:00 to 12:00 and 12:30 to 16:30, which is 5 + 4 = 9 hours, the
    // same times and normal hours as the raw rows carry.
    for (week.First(); !week.Eof(); week.Next()) {
        if (week.FieldByName(QStringLiteral("Dag")).AsString() == QLatin1String("Sondag"))
            continue;
        week.Edit();
        week.FieldByName(QStringLiteral("Begin1")).SetValue(QTime(7, 0));
        week.FieldByName(QStringLiteral("Eind1")).SetValue(QTime(12, 0));
        week.FieldByName(QStringLiteral("Begin2")).SetValue(QTime(12, 30));
        week.FieldByName(QStringLiteral("Eind2")).SetValue(QTime(16, 30));
        week.Post();
    }
    // The week template goes in with its times already posted. Both end dates count, so 1 to 31
    // March gives 31 days.
    attendance::registers::setupPeriod(period, week, QDate(2024, 3, 1), QDate(2024, 3, 31));
    period.Open();
    // The form's register cursor: a detail of the pay sheets, with its calculated fields.
    store::DataSource sheetsSource(m.Table16);
    // Index and master field tie the cursor to the current pay sheet: as Table16 moves, `rows`
    // shows that sheet's register rows.
    rows.SetIndexName(QStringLiteral("No"));
    rows.SetMasterFields(QStringLiteral("Nommer"));
    rows.SetMasterSource(&sheetsSource);
    rows.OnCalcFields = [](store::DataSet &ds) { attendance::registers::calcRegisterRow(ds, 9); };
    rows.Open();

    QTemporaryDir rawFolder;
    // Measured once, and every ratio below is taken against it: 5 000 sheets times 31 days is 155
    // 000 rows. The raw database lies in a temporary folder of its own, apart from the payroll.
    const qint64 floor = rawInsert(rawFolder.path(), count * period.RecordCount());
    std::printf("%d pay sheets, %d period days, %d register rows\n", count, period.RecordCount(),
                count * period.RecordCount());
    report("Create the register",
           timed([&] { attendance::registers::createRegister(rows, period, *m.Table16); }), floor);
    // The second call meets the register that the first one filled, so it times the job over
    // existing rows instead of an empty table.
    report("Create it again", timed([&] { attendance::registers::createRegister(rows, period, *m.Table16); }),
           floor);
    // Both carry-overs read the rows created above, so they have to come after the creation.
    report("Quantity carry-over",
           timed([&] { attendance::registers::carryQuantities(rows, *m.Table16, QStringLiteral("9")); }), floor);
    report("Leave carry-over",
           timed([&] { attendance::registers::carryLeave(rows, *m.Table16, QStringLiteral("9"), true); }), floor);
    return 0;
}
