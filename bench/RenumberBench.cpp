// "Renumber all employees" over a payroll of 5 000 employees with a year of
// history: about 50 payment-history rows each, the debt-ledger head rows of
// every account and a ledger line a month, leave rows, and the posted pay
// sheets of twelve periods. Times the run behind the command's questions
// and checks (the numbering, the moves of every listed table in one
// transaction, the data module's cursors fetching their rows again), then
// the same moves as plain SQL updates in one transaction on a copy of the
// same payroll, checks that both end alike, and prints the ratio. Exits
// with 1 when the run takes more than three times as long.
//
//   renumber_bench [employees]      default 5000
//
// (The command itself refuses a file of 5 000 records or more, as the old
// temporary numbers needed; the run behind that check has no such limit.)

#include "data/EmployeeRows.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/EmployeeRenumber.h"
#include "employees/OpenEmployeeFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kGroups = 6;
constexpr int kPeriods = 12;
constexpr int kHistoryPerPeriod = 4;  // 48 history rows a year, plus two adjustments
constexpr int kAccounts = 20;

QString groupOf(int n)
{
    return QStringLiteral("Span %1").arg(n % kGroups);
}

// Rows through prepared plain inserts in one transaction: the bench times
// the renumbering, not the filling.
void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    for (int g = 0; g < kGroups; ++g)
        db.exec("INSERT INTO main.WSPAN (Werkspan) VALUES (?)", {groupOf(g)});
    // Numbered from 7 in steps of 3 and in no group order, so that every
    // number changes.
    for (int i = 0; i < count; ++i) {
        const int n = 7 + 3 * i;
        const bool active = i % 10 != 0;
        db.exec("INSERT INTO main.AANSTEL (Nommer, \"Van & voorletters\", Werkspan, Aktief) VALUES (?, ?, ?, ?)",
                {n, QStringLiteral("Werker %1").arg(n), groupOf(i * 7), active ? "Aktief" : "Onaktief"});
        if (active)
            db.exec("INSERT INTO main.BSTAAT (Nommer, Naam) VALUES (?, ?)", {n, QStringLiteral("Werker %1").arg(n)});
        for (int a = 1; a <= kAccounts; ++a)
            db.exec("INSERT INTO main.SKULD1 (Klok, Rekening, Balans) VALUES (?, ?, 0)", {n, a});
        for (int p = 1; p <= kPeriods; ++p) {
            for (int r = 1; r <= kHistoryPerPeriod; ++r)
                db.exec("INSERT INTO main.Trsaksie (Klok, Periode, Rekening, Debiet) VALUES (?, ?, ?, 100)", {n, p, r});
            db.exec("INSERT INTO main.SKULD2 (Klok, Rekening, Debiet) VALUES (?, 15, 50)", {n});
            db.exec("INSERT INTO main.LEAVE (KlokNr, BV) VALUES (?, 1.25)", {n});
            db.exec("INSERT INTO main.Bstaat1 (Nommer, Periode, Naam) VALUES (?, ?, 'x')", {n, p});
        }
        db.exec("INSERT INTO main.Trsaksie (Klok, Periode, Rekening) VALUES (?, 12, 11), (?, 12, 12)", {n, n});
        db.exec("INSERT INTO main.Ontslag (Nommer) VALUES (?)", {n});
    }
    transaction.commit();
}

// The same moves, written out by hand: a map of old to new numbers and, per
// table, one update through numbers out of the way and one back.
qint64 plainSql(store::Database &db, const QList<QPair<int, int>> &moves)
{
    QElapsedTimer timer;
    timer.start();
    db.begin();
    db.exec("CREATE TEMP TABLE plain_moves (o INTEGER PRIMARY KEY, n INTEGER NOT NULL)");
    store::StatementLease insert = db.prepare("INSERT INTO temp.plain_moves VALUES (?, ?)");
    for (const auto &[from, to] : moves) {
        insert.reset();
        insert.bindAll({from, to});
        insert.step();
    }
    insert.reset();
    for (const data::EmployeeNumberField &f : data::employeeNumberFields()) {
        if (!db.tableExists("main", f.table))
            continue;
        const QString t = store::quoteIdent(f.table);
        const QString c = store::quoteIdent(f.field);
        db.exec(QStringLiteral("UPDATE main.%1 SET %2 = (SELECT n FROM temp.plain_moves WHERE o = %1.%2) + 1000000 "
                               "WHERE %2 IN (SELECT o FROM temp.plain_moves)")
                    .arg(t, c));
        db.exec(QStringLiteral("UPDATE main.%1 SET %2 = %2 - 1000000 WHERE %2 >= 1000000").arg(t, c));
    }
    db.exec("DROP TABLE temp.plain_moves");
    db.commit();
    return timer.nsecsElapsed();
}

// Who holds each row, summed over the listed tables.
qint64 signature(store::Database &db)
{
    qint64 sum = 0;
    for (const data::EmployeeNumberField &f : data::employeeNumberFields())
        if (db.tableExists("main", f.table))
            sum += db.scalar(QStringLiteral("SELECT IFNULL(SUM(%1 * (rowid % 997 + 1)), 0) FROM main.%2")
                                 .arg(store::quoteIdent(f.field), store::quoteIdent(f.table)))
                       .toLongLong();
    return sum;
}

double ms(qint64 nanos) { return double(nanos) / 1e6; }

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    kv::test::TestMainWindow window(false);
    int status = 0;
    {
        kv::test::TestPayroll payroll;
        data::TFormdata &m = payroll.formdata();
        store::Database &db = *store::Session::instance().resolve(payroll.payrollFolder()).db;
        fill(db, count);
        QTemporaryDir copy;
        QFile::copy(QDir(payroll.payrollFolder()).filePath(store::databaseFileName()),
                    QDir(copy.path()).filePath(store::databaseFileName()));
        employees::openEmployeeFileTables(m);

        // The plain updates first, so that the run after them meets no colder cache.
        auto plain = store::Database::openFolder(copy.path());
        const qint64 plainNanos = plainSql(
            *plain, employees::numberByWorkGroup(employees::readEmployeeKeys(*plain), employees::readWorkGroups(*plain)));

        QElapsedTimer timer;
        timer.start();
        const QList<QPair<int, int>> moves =
            employees::numberByWorkGroup(employees::readEmployeeKeys(db), employees::readWorkGroups(db));
        employees::applyRenumbering(m, moves);
        const qint64 runNanos = timer.nsecsElapsed();
        const bool same = signature(db) == signature(*plain) && data::rowsWithoutEmployee(db).isEmpty();

        const qint64 history = db.scalar("SELECT COUNT(*) FROM main.Trsaksie").toLongLong();
        std::printf("renumbering %d employees (%lld history rows): %s\n", count, history,
                    same ? "same result as plain SQL" : "RESULTS DIFFER");
        std::printf("renumber all:      %10.1f ms\n", ms(runNanos));
        std::printf("plain SQL updates: %10.1f ms\n", ms(plainNanos));
        const double ratio = double(runNanos) / double(plainNanos);
        std::printf("ratio:             %10.2f (at most 3)\n", ratio);
        status = same && ratio <= 3.0 ? 0 : 1;
        m.closeAll();
    }
    return status;
}
