// Piecework over a payroll of 5 000 pay sheets with 1 000 bundles of 50
// workers in one period: every bundle calculated (sliding scale 1) and
// "Post All Bundles", then a cost allocation run over three allocation
// lines per employee, each beside the same rows written by plain SQL
// updates in one transaction on a copy of the same payroll. Checks that
// both end with the same slots, hours and allocated amounts, prints the
// ratios and exits with 1 when either run takes more than five times as
// long.
//
//   piecework_bench [bundles]      default 1000
//
// The calculation of one bundle is one transaction in the form; the bench
// runs the thousand in one, as the posting runs.

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "piecework/BundlePosting.h"
#include "piecework/Bundles.h"
#include "piecework/CostAllocation.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kSheets = 5000;
constexpr int kWorkers = 50;
constexpr int kPeriod = 3;

int workerOf(int bundle, int row)
{
    return (bundle * kWorkers + row) % kSheets + 1;
}

double qtyOf(int bundle, int row)
{
    return 5 + (bundle * 7 + row * 3) % 25;
}

void fill(store::Database &db, int bundles)
{
    store::Transaction transaction(db);
    db.exec("UPDATE main.FIRMA SET Periode = ?, BWspan = 'A', EWspan = 'A', BKlok = 1, EKlok = 32767", {kPeriod});
    for (const char *project : {"Dam", "Road", "Shed"})
        db.exec("INSERT INTO main.ATProjek (Projek) VALUES (?)", {QString::fromLatin1(project)});
    db.exec("INSERT INTO main.ATAktiw (Aktiwiteit) VALUES ('Dig')");
    db.exec("INSERT INTO main.Activities (Activity, Tariff, HighTariff, LowTariff, HighQty, LowQty, Account) "
            "VALUES ('Apples', 2, 2.5, 1.5, 25, 10, 3)");
    for (int n = 1; n <= kSheets; ++n) {
        db.exec("INSERT INTO main.AANSTEL (Nommer, \"Van & voorletters\") VALUES (?, ?)",
                {n, QStringLiteral("Werker %1").arg(n)});
        db.exec("INSERT INTO main.BSTAAT (Nommer, Naam, Werkspan, Betaal) VALUES (?, ?, 'A', 'Betaal')",
                {n, QStringLiteral("Werker %1").arg(n)});
        int share = 1;
        for (const char *project : {"Dam", "Road", "Shed"})
            db.exec("INSERT INTO main.ToeDet (Persoon, Projek, Aktiwiteit, Hoev) VALUES (?, ?, 'Dig', ?)",
                    {n, QString::fromLatin1(project), share++});
    }
    for (int b = 1; b <= bundles; ++b) {
        db.exec("INSERT INTO main.PWMain (No, Posted, Period, Activity, Workgroup, Type, SlidingScale, SS_LowTariff, "
                "SS_LowerLimit, SS_HighTariff, SS_UpperLimit) VALUES (?, 0, ?, 'Apples', 'A', 'Piecework', 1, 1.5, 10, "
                "2.5, 25)",
                {b, kPeriod});
        for (int r = 0; r < kWorkers; ++r)
            db.exec("INSERT INTO main.PWDetail (BundleNo, WorkerNo, Name, Qty, Tariff, HrsWorked) "
                    "VALUES (?, ?, 'x', ?, 2, 1)",
                    {b, workerOf(b, r), qtyOf(b, r)});
    }
    transaction.commit();
}

// The same end by hand: every row priced, every bundle's totals, the
// workers' summed slots and hours, the bundles posted.
qint64 plainSql(store::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    db.begin();
    db.exec("UPDATE main.PWDetail SET AdjQty = Qty, AdjTariff = CASE WHEN Qty > 25 THEN 2.5 WHEN Qty < 10 THEN 1.5 "
            "ELSE Tariff END");
    db.exec(
        "UPDATE main.PWDetail SET SubTot = ROUND(AdjQty * AdjTariff, 4), HrTariff = AdjQty * AdjTariff / HrsWorked");
    db.exec("UPDATE main.PWMain SET TotQty = (SELECT SUM(Qty) FROM main.PWDetail d WHERE d.BundleNo = PWMain.No), "
            "Cost = (SELECT SUM(SubTot) FROM main.PWDetail d WHERE d.BundleNo = PWMain.No), "
            "WorkerQty = (SELECT COUNT(*) FROM main.PWDetail d WHERE d.BundleNo = PWMain.No), Posted = 1");
    db.exec("CREATE TEMP TABLE plain_entries AS SELECT WorkerNo AS w, SUM(AdjQty) AS q, SUM(SubTot) AS s, "
            "SUM(HrsWorked) AS h FROM main.PWDetail GROUP BY WorkerNo");
    db.exec("UPDATE main.BSTAAT SET Hoev3 = (SELECT q FROM temp.plain_entries WHERE w = Nommer), "
            "Tarief3 = ROUND((SELECT s / q FROM temp.plain_entries WHERE w = Nommer), 4)");
    db.exec("UPDATE main.AANSTEL SET Verlofbegin = IFNULL((SELECT h FROM temp.plain_entries WHERE w = Nommer), 0)");
    db.exec("DROP TABLE temp.plain_entries");
    db.commit();
    return timer.nsecsElapsed();
}

// The allocation by hand, reading what the run reads: each selected pay
// sheet's earnings over its ten slots (each line amount to the cent, as the
// pay sheet totals them), each line's share of them, the project, activity
// and department totals.
qint64 plainAllocation(store::Database &db)
{
    QStringList amounts;
    for (int k = 1; k <= 10; ++k)
        amounts << QStringLiteral("ROUND(IFNULL(Hoev%1, 0) * IFNULL(Tarief%1, 0), 2)").arg(k);
    QElapsedTimer timer;
    timer.start();
    db.begin();
    db.exec("CREATE TEMP TABLE plain_sheets (n INTEGER PRIMARY KEY, e REAL)");
    db.exec(QStringLiteral("INSERT OR IGNORE INTO temp.plain_sheets SELECT Nommer, %1 FROM main.BSTAAT, main.FIRMA "
                           "WHERE Werkspan BETWEEN BWspan AND EWspan AND Nommer BETWEEN BKlok AND EKlok "
                           "AND Betaal = 'Betaal'")
                .arg(amounts.join(QStringLiteral(" + "))));
    db.exec("UPDATE main.ToeDet SET Toegedeel = Hoev * (SELECT e FROM temp.plain_sheets WHERE n = Persoon) "
            "/ (SELECT SUM(Hoev) FROM main.ToeDet t WHERE t.Persoon = ToeDet.Persoon) "
            "WHERE Persoon IN (SELECT n FROM temp.plain_sheets)");
    db.exec("UPDATE main.ATProjek SET Hoev = (SELECT SUM(Hoev) FROM main.ToeDet WHERE Projek = ATProjek.Projek), "
            "Bedrag = (SELECT SUM(Toegedeel) FROM main.ToeDet WHERE Projek = ATProjek.Projek)");
    db.exec("UPDATE main.ATAktiw SET Hoev = (SELECT SUM(Hoev) FROM main.ToeDet WHERE Aktiwiteit = ATAktiw.Aktiwiteit), "
            "Bedrag = (SELECT SUM(Toegedeel) FROM main.ToeDet WHERE Aktiwiteit = ATAktiw.Aktiwiteit)");
    db.exec("UPDATE main.DEPT SET Hoev = (SELECT SUM(t.Hoev) FROM main.ToeDet t JOIN temp.plain_sheets ON n = "
            "t.Persoon JOIN main.AANSTEL a ON a.Nommer = n WHERE a.Departement = DEPT.Departement), "
            "Bedrag = (SELECT SUM(e) FROM temp.plain_sheets JOIN main.AANSTEL a ON a.Nommer = n "
            "WHERE a.Departement = DEPT.Departement)");
    db.exec("DROP TABLE temp.plain_sheets");
    db.commit();
    return timer.nsecsElapsed();
}

double allocated(store::Database &db)
{
    return db.scalar("SELECT SUM(ROUND(Toegedeel, 2)) FROM main.ToeDet").toDouble();
}

// A figure of every value the allocation run writes, to compare runs.
QString allocationWrites(store::Database &db)
{
    QStringList parts;
    for (const char *sql : {"SELECT SUM(Toegedeel * rowid), SUM(Toegedeel) FROM main.ToeDet",
                            "SELECT SUM(Hoev * rowid), SUM(Bedrag * rowid) FROM main.ATProjek",
                            "SELECT SUM(Hoev * rowid), SUM(Bedrag * rowid) FROM main.ATAktiw",
                            "SELECT SUM(Hoev), SUM(Bedrag) FROM main.DEPT"}) {
        auto st = db.prepare(QString::fromLatin1(sql));
        st.step();
        parts << QString::number(st.columnDouble(0), 'g', 17) << QString::number(st.columnDouble(1), 'g', 17);
    }
    return parts.join(QLatin1Char(' '));
}

double signature(store::Database &db)
{
    return db.scalar("SELECT SUM(Hoev3 * Nommer) + SUM(ROUND(Tarief3, 2)) FROM main.BSTAAT").toDouble()
           + db.scalar("SELECT SUM(Verlofbegin) FROM main.AANSTEL").toDouble();
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int bundles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    kv::test::TestMainWindow window(false);
    int status = 0;
    {
        kv::test::TestPayroll payroll;
        data::TFormdata &m = payroll.formdata();
        store::Database &db = *store::Session::instance().resolve(payroll.payrollFolder()).db;
        fill(db, bundles);
        QTemporaryDir copy;
        QFile::copy(QDir(payroll.payrollFolder()).filePath(store::databaseFileName()),
                    QDir(copy.path()).filePath(store::databaseFileName()));
        auto plain = store::Database::openFolder(copy.path());
        const qint64 plainNanos = plainSql(*plain);

        for (store::Table *t : {m.Table16, m.Table12, m.Tablemagt, m.TableActivities, m.TablePWMain, m.TablePWDetail})
            t->Open();
        QElapsedTimer timer;
        timer.start();
        {
            store::Transaction transaction(db);
            store::Table &list = *m.TablePWMain;
            for (list.First(); !list.Eof(); list.Next())
                if (!piecework::calculateCurrentBundle(m).isEmpty())
                    status = 1;
            transaction.commit();
        }
        const qint64 calcNanos = timer.nsecsElapsed();
        timer.restart();
        if (!piecework::postAllBundles(m, kPeriod).isEmpty())
            status = 1;
        const qint64 postNanos = timer.nsecsElapsed();
        const bool same = qAbs(signature(db) - signature(*plain)) < 0.01;

        const qint64 plainAllocationNanos = plainAllocation(*plain);
        for (store::Table *t : {m.Table9, m.Table50, m.Table51, m.Table53})
            t->Open();
        timer.restart();
        piecework::runAllocation(m, false);
        const qint64 allocationNanos = timer.nsecsElapsed();
        const bool sameAllocation = qAbs(allocated(db) - allocated(*plain)) < 1;

        std::printf("piecework: %d pay sheets, %d bundles of %d workers: %s\n", kSheets, bundles, kWorkers,
                    same ? "same slots and hours as plain SQL" : "RESULTS DIFFER");
        std::printf("calculate every bundle: %10.1f ms\n", ms(calcNanos));
        std::printf("post all bundles:       %10.1f ms\n", ms(postNanos));
        std::printf("plain SQL updates:      %10.1f ms\n", ms(plainNanos));
        const double ratio = double(calcNanos + postNanos) / double(plainNanos);
        std::printf("ratio:                  %10.2f (at most 5)\n", ratio);
        std::printf("allocation of %d lines: %s\n", kSheets * 3,
                    sameAllocation ? "same amounts as plain SQL" : "RESULTS DIFFER");
        std::printf("allocation run:         %10.1f ms\n", ms(allocationNanos));
        std::printf("allocation writes:      %s\n", qPrintable(allocationWrites(db)));
        std::printf("plain SQL updates:      %10.1f ms\n", ms(plainAllocationNanos));
        const double allocationRatio = double(allocationNanos) / double(plainAllocationNanos);
        std::printf("ratio:                  %10.2f (at most 5)\n", allocationRatio);
        if (!same || ratio > 5.0 || !sameAllocation || allocationRatio > 5.0)
            status = 1;
        m.closeAll();
    }
    return status;
}
