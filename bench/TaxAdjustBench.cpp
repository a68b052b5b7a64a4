// The tax adjustment of 5 000 employees over 12 posted periods (25 history
// rows an employee a period, about 1.5 million rows). Prints the history
// pass beside one raw SQLite grouped sum of the same rows, the whole run
// with the real tax-table library, and the year end of that payroll.
//
//   taxadjust_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/payrolls/YearEnd.h"
#include "payrun/TaxAdjust.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kPeriods = 12;
constexpr int kRowsPerPeriod = 25;

void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM PERIODES"));
    for (int n = 1; n <= kPeriods; ++n) {
        const QDate begin = QDate(2025, 3, 1).addMonths(n - 1);
        db.exec(QStringLiteral("INSERT INTO PERIODES (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, 'JA')"),
                {n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    }
    db.exec(QStringLiteral("UPDATE FIRMA SET BPeriode = 1, EPeriode = 12, Periode = 12, BKlok = 0, EKlok = 32000, "
                           "BWspan = '', EWspan = 'zzzz', BetaalPeriode = 'Maandeliks', BelastingTabelle = 'R.S.A.', "
                           "Belastingjaar = 2026"));
    store::StatementLease sheet = db.prepare(QStringLiteral(
        "INSERT INTO BSTAAT (Nommer, Naam, Betaal, LBS, Hoev1, Tarief1) VALUES (?, ?, 'Betaal', 'Geregistreer', 1, ?)"));
    store::StatementLease staff = db.prepare(QStringLiteral(
        "INSERT INTO AANSTEL (Nommer, \"Van & voorletters\", LBS, Geboortedatum) VALUES (?, ?, 'Geregistreer', ?)"));
    store::StatementLease employed =
        db.prepare(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum) VALUES (?, ?)"));
    store::StatementLease history = db.prepare(
        QStringLiteral("INSERT INTO Trsaksie (Periode, Klok, Rekening, Debiet, Krediet, Verwysing) VALUES (?, ?, ?, ?, ?, 'GEGENEREER')"));
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Werker %1").arg(n);
        sheet.reset();
        sheet.bindAll({n, name, 9000.0 + n % 5000});
        sheet.step();
        staff.reset();
        staff.bindAll({n, name, QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28).toString(Qt::ISODate)});
        staff.step();
        employed.reset();
        employed.bindAll({n, QDate(2025, 3, 1).addDays(n % 300).toString(Qt::ISODate)});
        employed.step();
        for (int period = 1; period <= kPeriods; ++period)
            for (int row = 0; row < kRowsPerPeriod; ++row) {
                const int account = 1 + row % 25;
                const double amount = 10.0 + (n + row) % 900;
                history.reset();
                history.bindAll({period, n, account, account <= 10 ? 0.0 : amount, account <= 10 ? amount : 0.0});
                history.step();
            }
    }
    transaction.commit();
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
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(payroll.payrollFolder());
    data::TFormdata &m = payroll.formdata();
    store::Database &db = *store::Session::instance().database(payroll.payrollFolder());
    fill(db, count);
    const qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Trsaksie")).toLongLong();

    // The grouped sum runs once to warm the page cache, then is timed.
    qint64 sum = 0;
    QElapsedTimer timer;
    for (int pass = 0; pass < 2; ++pass) {
        timer.start();
        store::StatementLease raw = db.prepare(QStringLiteral(
            "SELECT Klok, Rekening, SUM(Krediet - Debiet) FROM Trsaksie WHERE Periode BETWEEN 1 AND 12 GROUP BY Klok, Rekening"));
        while (raw.step())
            sum += raw.columnInt(0);
    }
    const qint64 rawNanos = timer.nsecsElapsed();

    m.Table21->Open();
    timer.restart();
    const QHash<int, payrun::AccountTotals> totals = payrun::historyTotals(*m.Table21, 1, 12);
    const qint64 passNanos = timer.nsecsElapsed();

    for (store::Table *t : {m.Tablemagt, m.Table16, m.Table12})
        t->Open();
    timer.restart();
    payrun::runTaxAdjustment(m, payrun::AdjustmentYear::Current, QStringLiteral(TAXTABLES_LIBRARY));
    const qint64 runNanos = timer.nsecsElapsed();
    m.closeAll();

    timer.restart();
    QStringList missing;
    data::runYearEnd({payroll.programFolder(), QStringLiteral("TOETS"), QStringLiteral("NEW26"), QDate(2026, 3, 1),
                      QDate(2026, 3, 31)},
                     missing);
    const qint64 yearEndNanos = timer.nsecsElapsed();

    std::printf("tax adjustment of %d employees over %d periods: %lld history rows, %d employees totalled\n", count,
                kPeriods, rows, int(totals.size()));
    std::printf("raw SQLite grouped sum: %9.1f ms\n", ms(rawNanos));
    std::printf("history pass:           %9.1f ms (ratio %.2f)\n", ms(passNanos), double(passNanos) / double(rawNanos));
    std::printf("whole adjustment run:   %9.1f ms\n", ms(runNanos));
    std::printf("year end:               %9.1f ms (%lld tables or files missing)\n", ms(yearEndNanos),
                static_cast<long long>(missing.size()));
    QDir::setCurrent(previousFolder);
    return sum == 0 ? 1 : 0;
}
