// "Prepare ETI data" and the current ETI rule for a weekly payroll of
// 5 000 employees (52 periods, a year of history: six history rows and one
// closed pay sheet per employee and period), beside the SQL floor: one
// query summing that history by employee and period, its rows read. Prints
// each time and the ratio of preparation plus rule to the floor, which is
// held to at most 5.
//
//   eti_bench [employees]

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/eti/EtiWork.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

QString qualified(const char *table)
{
    return store::quoteIdent(QStringLiteral("main")) + QLatin1Char('.') + store::quoteIdent(QString::fromLatin1(table));
}

void fill(store::Database &db, int employees)
{
    store::Transaction transaction(db);
    for (const char *t : {"PERIODES", "AANSTEL", "Ontslag", "Trsaksie", "Bstaat1", "ETI_split", "ETIReport"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(qualified(t)));
    db.exec(QStringLiteral("UPDATE %1 SET ETI = CASE WHEN No IN (1, 2) THEN 1 ELSE 0 END").arg(qualified("REKENING")));
    store::StatementLease period =
        db.prepare(QStringLiteral("INSERT INTO %1 (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, 'JA')")
                       .arg(qualified("PERIODES")));
    for (int k = 1; k <= 52; ++k) {
        const QDate end = QDate(2025, 3, 10).addDays(7 * (k - 1));
        period.reset();
        period.bindAll({k, end.addDays(-6).toString(Qt::ISODate), end.toString(Qt::ISODate)});
        period.step();
    }
    store::StatementLease staff = db.prepare(QStringLiteral("INSERT INTO %1 (Nommer, \"Van & voorletters\", "
                                                            "Geboortedatum, Werksure, Bklere9) VALUES (?, ?, ?, 40, 1)")
                                                 .arg(qualified("AANSTEL")));
    store::StatementLease service = db.prepare(
        QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (?, ?, ?)").arg(qualified("Ontslag")));
    store::StatementLease history = db.prepare(
        QStringLiteral("INSERT INTO %1 (Klok, Periode, Rekening, Debiet, Krediet, Kode) VALUES (?, ?, ?, ?, ?, '')")
            .arg(qualified("Trsaksie")));
    store::StatementLease sheet = db.prepare(
        QStringLiteral("INSERT INTO %1 (Nommer, Periode, Betaal, Hoev1, UreGewerk) VALUES (?, ?, 'Betaal', 5, 40)")
            .arg(qualified("Bstaat1")));
    for (int n = 1; n <= employees; ++n) {
        staff.reset();
        staff.bindAll({n, QStringLiteral("Werker %1").arg(n),
                       QDate(1995 + n % 12, 1 + n % 12, 1).toString(Qt::ISODate)});
        staff.step();
        service.reset();
        service.bindAll({n, n, QDate(2023, 1 + n % 12, 1).toString(Qt::ISODate)});
        service.step();
        for (int k = 1; k <= 52; ++k) {
            const double wage = 400 + n % 500;
            const struct {
                int account;
                double debit, credit;
            } rows[] = {{1, 0, wage}, {2, 0, 50}, {11, 20, 0}, {12, wage / 100, 0}, {21, wage / 100, 0}, {24, 250, 0}};
            for (const auto &r : rows) {
                history.reset();
                history.bindAll({n, k, r.account, r.debit, r.credit});
                history.step();
            }
            sheet.reset();
            sheet.bindAll({n, k});
            sheet.step();
        }
    }
    transaction.commit();
}

double floorSeconds(store::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    store::StatementLease st =
        db.prepare(QStringLiteral("SELECT Klok, Periode, SUM(Debiet), SUM(Krediet) FROM %1 GROUP BY Klok, Periode")
                       .arg(qualified("Trsaksie")));
    double sum = 0;
    while (st.step())
        sum += st.columnDouble(2) - st.columnDouble(3);
    std::printf("  floor checksum %.2f\n", sum);
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
    data::TFormdata &m = payroll.formdata();
    store::Database &db = m.Table12->database();
    fill(db, employees);
    std::printf("eti_bench: %d employees, 52 weekly periods\n", employees);

    double floor = floorSeconds(db);
    floor = std::min(floor, floorSeconds(db));
    QElapsedTimer timer;
    timer.start();
    const returns::eti::PrepareCounts counts = returns::eti::prepareEtiData(m, 8);
    const double prepare = timer.nsecsElapsed() / 1e9;
    timer.restart();
    returns::eti::applyEtiRule(m, returns::eti::Rule::Current, qint64(0));
    const double rule = timer.nsecsElapsed() / 1e9;
    std::printf("  floor (one summing query)  %8.3f s\n", floor);
    std::printf("  Prepare ETI data           %8.3f s  (%d period rows, %d month rows)\n", prepare, counts.periodRows,
                counts.monthRows);
    std::printf("  Process ETI from Mar 2022  %8.3f s\n", rule);
    const double ratio = (prepare + rule) / floor;
    std::printf("  ratio to the floor         %8.2f  (target at most 5)\n", ratio);
    return ratio <= 5 ? 0 : 1;
}
