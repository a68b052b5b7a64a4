// The monthly UIF declaration for 5 000 employees with a year of payment
// history (twelve periods, four earnings accounts and the UIF deduction
// each): processing the declaration month and building the file. In the
// same run, one SQL query sums the declaration period's rows by employee
// and account, the floor that processing cannot go below. Prints both
// times and their ratio.
//
//   uif_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "returns/uif/UifReturn.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

constexpr int kPeriods = 12;
constexpr int kDeclared = 11;

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table12, m.Table21, m.TableOntslag, m.Table45})
        t->Open();
    store::Transaction transaction(m.Table12->database());
    m.Tablemagt->First();
    m.Tablemagt->Edit();
    m.Tablemagt->FieldByName(QStringLiteral("WVFNommer")).SetAsString(QStringLiteral("U1234-56/7"));
    m.Tablemagt->FieldByName(QStringLiteral("BPeriode")).SetAsInteger(kDeclared);
    m.Tablemagt->FieldByName(QStringLiteral("EPeriode")).SetAsInteger(kDeclared);
    m.Tablemagt->FieldByName(QStringLiteral("EPerDatum")).SetValue(QDate(2025, 2, 28));
    m.Tablemagt->Post();
    m.Table45->First();
    m.Table45->IsEmpty() ? m.Table45->Append() : m.Table45->Edit();
    m.Table45->FieldByName(QStringLiteral("Indikator")).SetAsString(QStringLiteral("LIVE"));
    m.Table45->FieldByName(QStringLiteral("Kontakpersoon")).SetAsString(QStringLiteral("J Smith"));
    m.Table45->FieldByName(QStringLiteral("Telefoon")).SetAsString(QStringLiteral("0211234567"));
    m.Table45->Post();
    for (int n = 1; n <= count; ++n) {
        m.Table12->Append();
        m.Table12->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table12->FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table12->FieldByName(QStringLiteral("Handelsnaam")).SetAsString(QStringLiteral("Werker"));
        m.Table12->FieldByName(QStringLiteral("Volle voorname")).SetAsString(QStringLiteral("Jan"));
        m.Table12->FieldByName(QStringLiteral("ID nommer")).SetAsString(QStringLiteral("8001015009087"));
        m.Table12->FieldByName(QStringLiteral("Geboortedatum")).SetValue(QDate(1980, 1, 1));
        m.Table12->FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Aktief"));
        m.Table12->FieldByName(QStringLiteral("Taknommer")).SetAsString(QStringLiteral("250655"));
        m.Table12->Post();
        m.TableOntslag->Append();
        m.TableOntslag->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.TableOntslag->FieldByName(QStringLiteral("Indiensdatum")).SetValue(QDate(2020, 3, 1));
        m.TableOntslag->Post();
        for (int period = 1; period <= kPeriods; ++period)
            for (int account : {1, 2, 3, 4, 12}) {
                m.Table21->Append();
                m.Table21->FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
                m.Table21->FieldByName(QStringLiteral("Klok")).SetAsInteger(n);
                m.Table21->FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
                m.Table21->FieldByName(QString::fromLatin1(account == 12 ? "Debiet" : "Krediet"))
                    .SetAsCurrency(account == 12 ? 17.5 + n % 7 : 1000.0 * account + n % 100);
                m.Table21->Post();
            }
    }
    transaction.commit();
    for (store::Table *t : {m.Table21, m.TableOntslag})
        t->Close();
}

// The declaration period's history summed by employee and account.
qint64 floorQuery(const QString &folder, int &groups)
{
    QElapsedTimer timer;
    timer.start();
    store::Query sums(QStringLiteral("floor"));
    sums.SetDatabaseName(folder);
    sums.SetSQL(QStringLiteral("SELECT Klok, Rekening, SUM(Krediet) - SUM(Debiet) AS Amount FROM Trsaksie "
                               "WHERE Periode >= :first AND Periode <= :last GROUP BY Klok, Rekening"));
    sums.SetParam(QStringLiteral("first"), kDeclared);
    sums.SetParam(QStringLiteral("last"), kDeclared);
    sums.Open();
    double total = 0;
    for (sums.First(); !sums.Eof(); sums.Next()) {
        total += sums.FieldByName(QStringLiteral("Amount")).AsFloat();
        ++groups;
    }
    sums.Close();
    if (total < 0)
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
    const returns::UifProcessing processed = returns::processUifHistory(false, QDate(2025, 3, 5));
    const qint64 processing = timer.nsecsElapsed();
    returns::setDeclarationMark(QStringLiteral("202502"));
    timer.restart();
    const returns::BuiltReturn built = returns::buildReturnFile(returns::DeclarationKind::Uif, QStringLiteral("001"),
                                                                QStringLiteral("202502"), true);
    const qint64 building = timer.nsecsElapsed();

    std::printf("uif_bench: %d employees, %d history rows, %d employee-account sums\n", count, count * kPeriods * 5,
                groups);
    std::printf("  floor (SQL sum by employee and account): %9.1f ms\n", ms(floor));
    std::printf("  processing:                              %9.1f ms (%d employees, UIF total %.2f)\n", ms(processing),
                processed.employees, processed.totalContribution);
    std::printf("  declaration file:                        %9.1f ms (%d records, %s)\n", ms(building),
                built.file.employees, built.written ? "passed" : "rejected");
    std::printf("  processing and file / floor:             %9.2f (target at most 5)\n",
                double(processing + building) / double(floor));
    m.closeAll();
    return built.written ? 0 : 1;
}
