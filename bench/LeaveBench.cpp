// The leave file of 5 000 employees with 60 leave rows each (300 000 rows):
// "Recalc leave totals", a summary between dates and the consolidation of
// one year, each beside a raw SQLite pass over the same rows; then the
// rebuild of the payment history of 12 posted periods of 5 000 pay sheets
// filtered by nothing, beside a raw SQLite walk of the posted pay sheets.
//
//   leave_bench [employees]      default 5000

#include "data/Globals.h"
#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "payrun/PostedCorrections.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kLeaveRows = 60;
constexpr int kPeriods = 12;
const QDate kFirstMonth(2021, 3, 1);

void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM PERIODES"));
    for (int n = 1; n <= kPeriods; ++n) {
        const QDate begin = QDate(2025, 3, 1).addMonths(n - 1);
        db.exec(
            QStringLiteral("INSERT INTO PERIODES (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, 'JA')"),
            {n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    }
    store::StatementLease sheet =
        db.prepare(QStringLiteral("INSERT INTO BSTAAT (Nommer, Naam, Betaal) VALUES (?, ?, 'Betaal')"));
    store::StatementLease staff =
        db.prepare(QStringLiteral("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\") VALUES (?, ?)"));
    store::StatementLease leave = db.prepare(
        QStringLiteral("INSERT INTO LEAVE (KlokNr, BDatum, EDatum, Inkrement, BV, SV) VALUES (?, ?, ?, 1.25, ?, ?)"));
    store::StatementLease posted = db.prepare(QStringLiteral(
        "INSERT INTO Bstaat1 (Periode, Nommer, Naam, Betaal, Hoev1, Tarief1, Bedr1, Beskr1, Kode01, Bedrag1, Kode11, "
        "SDLAmount) VALUES (?, ?, ?, 'Betaal', 1, ?, ?, 'Basic', '3601', ?, '4102', ?)"));
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Werker %1").arg(n);
        sheet.reset();
        sheet.bindAll({n, name});
        sheet.step();
        staff.reset();
        staff.bindAll({n, name});
        staff.step();
        for (int month = 0; month < kLeaveRows; ++month) {
            const QDate begin = kFirstMonth.addMonths(month);
            leave.reset();
            leave.bindAll({n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate),
                           double(month % 3), double(month % 5 == 0)});
            leave.step();
        }
        for (int period = 1; period <= kPeriods; ++period) {
            const double pay = 8000.0 + n % 3000;
            posted.reset();
            posted.bindAll({period, n, name, pay, pay, pay / 10, pay / 100});
            posted.step();
        }
    }
    transaction.commit();
}

double ms(qint64 nanos)
{
    return double(nanos) / 1e6;
}

// A raw pass over the rows, timed after a warming pass.
qint64 rawPass(store::Database &db, const QString &sql, const QVariantList &values, double &sink)
{
    QElapsedTimer timer;
    for (int pass = 0; pass < 2; ++pass) {
        timer.start();
        store::StatementLease raw = db.prepare(sql);
        raw.bindAll(values);
        while (raw.step())
            sink += raw.columnDouble(1);
    }
    return timer.nsecsElapsed();
}

void line(const char *what, qint64 nanos, qint64 rawNanos)
{
    std::printf("%-34s %9.1f ms   raw %8.1f ms   ratio %.2f\n", what, ms(nanos), ms(rawNanos),
                double(nanos) / double(rawNanos));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    kv::test::TestMainWindow window;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    data::TFormdata &m = payroll.formdata();
    store::Database &db = *store::Session::instance().database(payroll.payrollFolder());
    fill(db, count);
    for (store::Table *t : {m.Tablemagt, m.Table16, m.Table12, m.Table6})
        t->Open();
    double sink = 0;
    const QString allRows =
        QStringLiteral("SELECT KlokNr, SUM(Inkrement), SUM(BV), SUM(OV), SUM(SV), SUM(MV), SUM(ASV) FROM LEAVE "
                       "GROUP BY KlokNr");
    const QString rangeRows = QStringLiteral(
        "SELECT KlokNr, SUM(Inkrement), SUM(BV), SUM(OV), SUM(SV), SUM(MV), SUM(ASV) FROM LEAVE WHERE BDatum >= ? AND "
        "EDatum <= ? GROUP BY KlokNr");
    const data::LeaveRange year{{2023, 3, 1}, {2024, 2, 29}};
    const QVariantList yearValues{year.begin.toString(Qt::ISODate), year.end.toString(Qt::ISODate)};

    QElapsedTimer timer;
    timer.start();
    data::recalcLeaveTotals(m, std::nullopt);
    const qint64 recalc = timer.nsecsElapsed();
    line("Recalc leave totals", recalc, rawPass(db, allRows, {}, sink));

    timer.restart();
    data::recalcLeaveTotals(m, year);
    const qint64 between = timer.nsecsElapsed();
    line("summary between dates", between, rawPass(db, rangeRows, yearValues, sink));

    QList<int> everyone;
    for (int n = 1; n <= count; ++n)
        everyone << n;
    const qint64 rawConsolidation = rawPass(db, rangeRows, yearValues, sink);
    timer.restart();
    data::consolidateLeaveRows(m, everyone, year, QStringLiteral("Consolidated"));
    line("consolidation of one year", timer.nsecsElapsed(), rawConsolidation);

    const qint64 rawPosted = rawPass(
        db, QStringLiteral("SELECT Nommer, Bedr1, Bedrag1, SDLAmount, Betaal FROM Bstaat1 ORDER BY Periode, Nommer"),
        {}, sink);
    timer.restart();
    const int rows = payrun::rebuildPostedHistory(m, {}, QStringLiteral("Bench"));
    line("rebuild of 12 posted periods", timer.nsecsElapsed(), rawPosted);
    std::printf("%d employees, %d leave rows each, %d history rows rebuilt\n", count, kLeaveRows, rows);
    return sink == 0 ? 1 : 0;
}
