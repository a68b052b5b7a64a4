// The employer reconciliation file for 5 000 employees with a year of
// certificate rows (ten certificate codes each and twelve ETI months): the
// whole build, that is reading the tables, writing and checking every
// field, numbering the certificates, writing them back and the two files.
// In the same run, one SQL query sums the same certificate rows by
// employee and code, the floor that the build cannot go below. Prints both
// times and their ratio.
//
//   certificates_file_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

const char *const kCodes[] = {"3601", "3605", "3699", "3701", "4001", "4005", "4102", "4141", "4142", "4149"};

void setFirst(store::Table &table, const QVariantMap &values)
{
    table.Open();
    table.First();
    table.IsEmpty() ? table.Append() : table.Edit();
    for (auto it = values.begin(); it != values.end(); ++it)
        table.FieldByName(it.key()).SetValue(it.value());
    table.Post();
}

// Appends `count` rows to a table of the folder; `fill` fills one row.
template <typename Fill>
void appendRows(const QString &folder, const char *table, int count, Fill &&fill)
{
    store::Table component;
    component.SetDatabaseName(folder);
    component.SetTableName(QString::fromLatin1(table));
    store::TableWriter writer(component);
    for (int n = 0; n < count; ++n) {
        fill(writer, n);
        writer.append();
    }
    writer.finish();
}

void setUp(data::TFormdata &m, const QString &folder, int count)
{
    m.Tablemagt->Open();
    store::Transaction transaction(m.Tablemagt->database());
    setFirst(*m.Tablemagt, {{"FirmaNaam", "Toets Boerdery"},
                            {"LBSnommer", 7123456784.0},
                            {"SDLRefNo", "L123456784"},
                            {"UIFRefNo", "U123456784"},
                            {"Position", "Clerk"},
                            {"Belastingjaar", 2026.0},
                            {"Adreslyn2", "Kerkstraat"},
                            {"Adreslyn4", "Stellenbosch"},
                            {"Poskode", "7600"},
                            {"IRP5NO", "01000001"},
                            {"BetaalPeriode", "Maandeliks"}});
    setFirst(*m.Table45, {{"Indikator", "LIVE"},
                          {"Kontakpersoon", "J Smith"},
                          {"Telefoon", "0211234567"},
                          {"FindatumEerste", QDate(2025, 3, 1)},
                          {"FindatumLaaste", QDate(2026, 2, 28)}});
    auto set = [](store::TableWriter &w, const char *field, const QVariant &value) {
        w.set(w.fieldIndex(QString::fromLatin1(field)), value);
    };
    appendRows(folder, "BSTAAT", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Naam", QStringLiteral("Werker %1").arg(n + 1));
    });
    appendRows(folder, "AANSTEL", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Certificate", "IRP5");
        set(w, "AardPersoon", "A");
        set(w, "ETI", "Y");
        set(w, "Handelsnaam", "Werker");
        set(w, "Volle voorname", "Jan");
        set(w, "Voorletters", "J");
        set(w, "ID nommer", "0001015009085");
        set(w, "Geboortedatum", QDate(2000, 1, 1));
        set(w, "Belasting nr", 123456789.0 + n);
        set(w, "SIC", "01110");
        set(w, "Werktel", "0211234567");
        for (const char *field : {"BusStreet", "BusSuburb", "BusCity", "ResStreet", "ResCity"})
            set(w, field, "Stellenbosch");
        for (const char *field : {"BusPostal", "ResPostal"})
            set(w, field, "7600");
        for (const char *field : {"CountryCode", "CCodeRes"})
            set(w, field, "ZA");
        set(w, "PostalisCO", "N");
        set(w, "Postal3218", "1");
        set(w, "AccountType", 1);
        set(w, "Bankrekeningnr", "62000000001");
        set(w, "Taknommer", "250655");
        set(w, "Bank", "FNB");
        set(w, "Branchname", "Stellenbosch");
        set(w, "AccountHolder", "J Werker");
        set(w, "HolderRelation", 1);
        set(w, "Betaalpergewerk", 12.0);
    });
    appendRows(folder, "Ontslag", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Indiensdatum", QDate(2020, 3, 1));
    });
    const int codes = int(std::size(kCodes));
    appendRows(folder, "Tax", count * codes, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n / codes + 1);
        set(w, "Grp", 1 + n % 8);
        set(w, "Kode", kCodes[n % codes]);
        set(w, "Bedrag", 1000.0 + (n % 997) + 0.37);
    });
    appendRows(folder, "ETIReport", count * 12, [&](store::TableWriter &w, int n) {
        const int month = 1 + (n + 2) % 12;
        set(w, "No", n / 12 + 1);
        set(w, "Month", month);
        set(w, "ETI", 500.0);
        set(w, "Gross", 4000.0 + n % 13);
        set(w, "Minimum", 2000.0);
        set(w, "Hrs", 160.0);
        set(w, "MNo", 1 + n % 12);
        set(w, "StartDate", QDate(2020, 3, 1));
        set(w, "PerEndDate", QDate(month >= 3 ? 2025 : 2026, month, 28));
        set(w, "DisQ", false);
    });
    transaction.commit();
    m.closeAll();
}

// The certificate rows summed by employee and code.
qint64 floorQuery(const QString &folder, int &groups)
{
    QElapsedTimer timer;
    timer.start();
    store::Query sums(QStringLiteral("floor"));
    sums.SetDatabaseName(folder);
    sums.SetSQL(QStringLiteral("SELECT Nommer, Kode, SUM(Bedrag) AS Amount FROM Tax GROUP BY Nommer, Kode"));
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
    kv::test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    setUp(payroll.formdata(), payroll.payrollFolder(), count);

    int groups = 0;
    const qint64 floor = floorQuery(payroll.payrollFolder(), groups);

    returns::ReconciliationRequest request;
    request.payrollFolder = payroll.payrollFolder();
    request.period = QStringLiteral("202602");
    request.fileName = QStringLiteral("IRP5.26F");
    request.minimumWage = QStringLiteral("2000");
    request.now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    QElapsedTimer timer;
    timer.start();
    const returns::ReconciliationResult built = returns::writeReconciliationFile(request);
    const qint64 building = timer.nsecsElapsed();

    std::printf("certificates_file_bench: %d employees, %d certificate rows, %d ETI months, %d employee-code sums\n",
                count, count * int(std::size(kCodes)), count * 12, groups);
    std::printf("  floor (SQL sum by employee and code): %9.1f ms\n", ms(floor));
    std::printf("  reconciliation file:                  %9.1f ms (%d certificates, %d faults)\n", ms(building),
                built.certificates, int(built.faults.size()));
    // The target stands on processing and the file together, against the
    // history's sum (certificates_bench); this floor is the far smaller
    // sum of the certificate rows alone.
    std::printf("  file / floor:                         %9.2f\n", double(building) / double(floor));
    return built.certificates == count ? 0 : 1;
}
