// The tax-certificate processing for 5 000 employees with a year of monthly
// payment history (salary, travel allowance, pension, PAYE, UIF and SDL
// each month): the checks, the certificate rows and the employee fields;
// then the reconciliation file from those certificates. In the same run,
// one SQL query sums the history by employee and code, the floor that
// processing cannot go below. Prints the times and their ratios.
//
//   certificates_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "returns/certificates/CertificateRun.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <iterator>

namespace {

using namespace kv;

constexpr int kMonths = 12;

struct HistoryLine {
    int account;
    const char *code;
    double amount;
    bool credit;
};
const HistoryLine kMonth[] = {{1, "3601", 15000, true},     {2, "3701", 2500, true},     {13, "4001", 1125.5, false},
                              {11, "4101", 2210.37, false}, {12, "4141", 150.01, false}, {21, "4142", 175.0, false}};

void setUp(data::TFormdata &m, int count)
{
    store::Database &db = m.Table12->database();
    store::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE FIRMA SET BetaalPeriode = 'Maandeliks', IRP5NO = '00000001'"));
    db.exec(QStringLiteral("DELETE FROM Skepper"));
    db.exec(QStringLiteral("INSERT INTO Skepper (FindatumEerste, FindatumLaaste) VALUES ('2025-03-01', '2026-02-28')"));
    db.exec(QStringLiteral("DELETE FROM Kodes"));
    for (const char *code : {"3601", "3701", "3699", "4001", "4101", "4102", "4141", "4142", "4149", "4497", "4582"})
        db.exec(QStringLiteral("INSERT INTO Kodes (Grp, Kode, Beskrywing) VALUES (?, ?, ?)"),
                {QString::fromLatin1(code).startsWith(QLatin1Char('3')) ? 1 : 4, QString::fromLatin1(code),
                 QStringLiteral("Code ") + QString::fromLatin1(code)});
    store::StatementLease employee =
        db.prepare(QStringLiteral("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\", RedeKode, Geboortedatum) "
                                  "VALUES (?, ?, '00 - Nie van toepassing', '1980-01-01')"));
    store::StatementLease sheet = db.prepare(QStringLiteral("INSERT INTO BSTAAT (Nommer, Naam) VALUES (?, ?)"));
    store::StatementLease period =
        db.prepare(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum) VALUES (?, '2020-03-01')"));
    store::StatementLease history = db.prepare(QStringLiteral(
        "INSERT INTO Trsaksie (Periode, Klok, Rekening, Kode, Debiet, Krediet) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Werker %1").arg(n);
        employee.reset();
        employee.bindAll({n, name});
        employee.step();
        sheet.reset();
        sheet.bindAll({n, name});
        sheet.step();
        period.reset();
        period.bindAll({n});
        period.step();
        for (int month = 1; month <= kMonths; ++month)
            for (const HistoryLine &line : kMonth) {
                const double amount = line.amount + n % 50;
                history.reset();
                history.bindAll({month, n, line.account, QString::fromLatin1(line.code), line.credit ? 0.0 : amount,
                                 line.credit ? amount : 0.0});
                history.step();
            }
    }
    transaction.commit();
}

// The history summed by employee and code.
qint64 floorQuery(const QString &folder, int &groups)
{
    QElapsedTimer timer;
    timer.start();
    store::Query sums(QStringLiteral("floor"));
    sums.SetDatabaseName(folder);
    sums.SetSQL(QStringLiteral("SELECT Klok, Kode, SUM(Krediet) - SUM(Debiet) AS Amount FROM Trsaksie "
                               "GROUP BY Klok, Kode"));
    sums.Open();
    double total = 0;
    for (sums.First(); !sums.Eof(); sums.Next()) {
        total += sums.FieldByName(QStringLiteral("Amount")).AsFloat();
        ++groups;
    }
    sums.Close();
    if (total > 1e300)
        std::printf("%f\n", total);
    return timer.nsecsElapsed();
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
    data::ProgramFolder = payroll.programFolder();
    data::TFormdata &m = payroll.formdata();
    setUp(m, count);

    int groups = 0;
    const qint64 floor = floorQuery(payroll.payrollFolder(), groups);

    QElapsedTimer timer;
    timer.start();
    returns::CertificateRun run({QStringLiteral("202602"), QStringLiteral("2026"), 2027});
    const returns::CertificateOutcome outcome = run.apply([] {});
    const qint64 processing = timer.nsecsElapsed();
    const int rows = m.Table12->database().scalar(QStringLiteral("SELECT COUNT(*) FROM Tax")).toInt();

    returns::ReconciliationRequest request;
    request.payrollFolder = payroll.payrollFolder();
    request.period = QStringLiteral("202602");
    request.fileName = QStringLiteral("IRP5.26F");
    request.minimumWage = QStringLiteral("2000");
    request.now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    timer.restart();
    const returns::ReconciliationResult file = returns::writeReconciliationFile(request);
    const qint64 writing = timer.nsecsElapsed();

    std::printf("certificates_bench: %d employees, %d history rows, %d employee-code sums\n", count,
                count * kMonths * int(std::size(kMonth)), groups);
    std::printf("  floor (SQL sum by employee and code): %9.1f ms\n", ms(floor));
    std::printf("  processing:                           %9.1f ms (%d employees, %d certificate rows, %d faults)\n",
                ms(processing), outcome.employees, rows, int(outcome.faults.size()));
    std::printf("  processing / floor:                   %9.2f\n", double(processing) / double(floor));
    std::printf("  reconciliation file:                  %9.1f ms (%d certificates)\n", ms(writing), file.certificates);
    std::printf("  processing and file / floor:          %9.2f (target at most 5)\n",
                double(processing + writing) / double(floor));
    m.closeAll();
    return outcome.employees == count && outcome.faults.isEmpty() && file.certificates == count ? 0 : 1;
}
