// "Renumber all employees" over a payroll of 5 000 employees with a year of
// history: about 50 payment-history rows each, the debt-ledger head rows of
// every account and a ledger line a month, leave rows, and the posted pay
// sheets of twelve periods. Times the run behind the command's questions
// and checks (the numbering, the moves of every listed table in one
// transaction, the data module's cursors fetching their rows again), then
// the same moves as plain SQL updates in one transaction on a copy of the
// same payroll, checks that both end alike, and prints the ratio. Each
// round fills a payroll of its own; the rounds alternate which side runs
// first, so that neither always meets the warmer cache, and the medians of
// the rounds are compared, in wall and in processor time. Exits with 1 when
// the run takes more than three times as long.
//
//   renumber_bench [employees [rounds]]      default 5000 4
//
// (The command itself refuses a file of 5 000 records or more, as the old
// temporary numbers needed; the run behind that check has no such limit.)

#include "BenchRun.h"
#include "data/EmployeeRows.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/EmployeeRenumber.h"
#include "employees/OpenEmployeeFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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
void plainSql(store::Database &db, const QList<QPair<int, int>> &moves)
{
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

using kv::bench::ms;

// The wall and processor time of some work.
struct Timing {
    qint64 wall = 0;
    qint64 cpu = 0;
};

template <typename Work>
Timing timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = kv::test::threadCpuNanos();
    work();
    return {timer.nsecsElapsed(), kv::test::threadCpuNanos() - cpuStart};
}

struct Round {
    Timing run, plain;
    bool same = false;
    qint64 history = 0;
};

// A payroll filled afresh and a copy of it; the plain updates run first
// when `plainFirst`, else the renumbering does.
Round renumberRound(int count, bool plainFirst)
{
    Round round;
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    store::Database &db = *store::Session::instance().resolve(payroll.payrollFolder()).db;
    fill(db, count);
    QTemporaryDir copy;
    QFile::copy(QDir(payroll.payrollFolder()).filePath(store::databaseFileName()),
                QDir(copy.path()).filePath(store::databaseFileName()));
    employees::openEmployeeFileTables(m);
    auto plain = store::Database::openFolder(copy.path());
    const auto plainSide = [&] {
        round.plain = timed([&] {
            plainSql(*plain, employees::numberByWorkGroup(employees::readEmployeeKeys(*plain),
                                                          employees::readWorkGroups(*plain)));
        });
    };
    const auto runSide = [&] {
        round.run = timed([&] {
            employees::applyRenumbering(m, employees::numberByWorkGroup(employees::readEmployeeKeys(db),
                                                                        employees::readWorkGroups(db)));
        });
    };
    if (plainFirst) {
        plainSide();
        runSide();
    } else {
        runSide();
        plainSide();
    }
    round.same = signature(db) == signature(*plain) && data::rowsWithoutEmployee(db).isEmpty();
    round.history = db.scalar("SELECT COUNT(*) FROM main.Trsaksie").toLongLong();
    m.closeAll();
    return round;
}

// The middle value, or the mean of the two middle ones.
qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    const int rounds = std::max(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 4);
    kv::test::TestMainWindow window(false);
    bool same = true;
    qint64 history = 0;
    std::vector<qint64> runs, plains, runCpus, plainCpus;
    for (int r = 0; r < rounds; ++r) {
        const bool plainFirst = r % 2 == 0;
        const Round round = renumberRound(count, plainFirst);
        same = same && round.same;
        history = round.history;
        runs.push_back(round.run.wall);
        plains.push_back(round.plain.wall);
        runCpus.push_back(round.run.cpu);
        plainCpus.push_back(round.plain.cpu);
        std::printf("  round %d, %s first: renumber all %.1f ms (processor time %.1f ms), plain SQL %.1f ms "
                    "(processor time %.1f ms)%s\n",
                    r + 1, plainFirst ? "plain SQL" : "renumber all", ms(round.run.wall), ms(round.run.cpu),
                    ms(round.plain.wall), ms(round.plain.cpu), round.same ? "" : ", RESULTS DIFFER");
        std::fflush(stdout);
    }
    std::printf("renumbering %d employees (%lld history rows), %d rounds: %s\n", count, history, rounds,
                same ? "same result as plain SQL" : "RESULTS DIFFER");
    std::printf("renumber all:      %10.1f ms median (processor time %.1f ms)\n", ms(median(runs)),
                ms(median(runCpus)));
    std::printf("plain SQL updates: %10.1f ms median (processor time %.1f ms)\n", ms(median(plains)),
                ms(median(plainCpus)));
    const double ratio = double(median(runs)) / double(median(plains));
    std::printf("ratio:             %10.2f (at most 3; in processor time %.2f)\n", ratio,
                double(median(runCpus)) / double(median(plainCpus)));
    return same && ratio <= 3.0 ? 0 : 1;
}
