// The registration bundle for 5 000 employees: the whole build, that is
// reading the tables, writing and checking every field, numbering from the
// register, writing back and the two files. In the same run, a plain walk
// over the same pay sheets and employee records through the engine's
// cursors, reading the fields the bundle reads: the floor the build is
// measured against. Then the EMP201 comparison workbook for 20 payrolls of
// twelve months each, built and saved.
//
//   emp201_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/excel/Workbook.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/emp201/Emp201Sheets.h"
#include "returns/sarsfiles/RegistrationBundle.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kv;

const char *const kMonths[] = {"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb"};
const char *const kCodes[] = {"PAYE", "UIF", "SDL", "ETI"};
const int kPayrolls = 20;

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

void set(store::TableWriter &w, const char *field, const QVariant &value)
{
    w.set(w.fieldIndex(QString::fromLatin1(field)), value);
}

void setUp(data::TFormdata &m, const QString &folder, int count)
{
    m.Tablemagt->Open();
    store::Transaction transaction(m.Tablemagt->database());
    setFirst(*m.Tablemagt, {{"FirmaNaam", "Toets Boerdery"},
                            {"LBSnommer", 7123456784.0},
                            {"SDLRefNo", "L123456784"},
                            {"UIFRefNo", "U123456784"},
                            {"Belastingjaar", 2026.0},
                            {"SIC", "01110"},
                            {"TradeClass", 45},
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
    appendRows(folder, "BSTAAT", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Naam", QStringLiteral("Werker %1").arg(n + 1));
    });
    appendRows(folder, "AANSTEL", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Certificate", "ITREG");
        set(w, "AardPersoon", "A");
        set(w, "Handelsnaam", "Werker");
        set(w, "Volle voorname", "Jan");
        set(w, "Voorletters", "J");
        set(w, "ID nommer", "0001015009085");
        set(w, "Geboortedatum", QDate(2000, 1, 1));
        set(w, "Belasting nr", 123456789.0 + n);
        set(w, "Werktel", "0211234567");
        for (const char *field : {"BusStreet", "BusSuburb", "BusCity", "ResStreet", "ResCity", "POBranch"})
            set(w, field, "Stellenbosch");
        for (const char *field : {"BusPostal", "ResPostal", "Poskode"})
            set(w, field, "7600");
        set(w, "PostalisStreet", "N");
        set(w, "PostalisBox", "X");
        set(w, "PostalBoxNo", "12");
        set(w, "AccountType", 1);
        set(w, "Bankrekeningnr", "62000000001");
        set(w, "Taknommer", "250655");
        set(w, "Bank", "FNB");
        set(w, "Branchname", "Stellenbosch");
        set(w, "AccountHolder", "J Werker");
        set(w, "HolderRelation", 1 + n % 3);
        set(w, "Betaalpergewerk", 12.0);
    });
    appendRows(folder, "Ontslag", count, [&](store::TableWriter &w, int n) {
        set(w, "Nommer", n + 1);
        set(w, "Indiensdatum", QDate(2020, 3, 1));
    });
    transaction.commit();
    m.closeAll();
}

// Every pay sheet, employee record and employment spell visited through a
// cursor of the engine, reading its employee number: the least a walk over
// the same rows does.
qint64 walk(const QString &folder, qint64 &rows)
{
    QElapsedTimer timer;
    timer.start();
    for (const char *name : {"BSTAAT", "AANSTEL", "Ontslag"}) {
        store::Table table;
        table.SetDatabaseName(folder);
        table.SetTableName(QString::fromLatin1(name));
        table.Open();
        store::Field &number = table.FieldByName(QStringLiteral("Nommer"));
        for (table.First(); !table.Eof(); table.Next())
            rows += number.AsInteger() > 0 ? 1 : 0;
        table.Close();
    }
    return timer.nsecsElapsed();
}

void addAmounts(data::TFormdata &m)
{
    store::Table &rows = *m.EMP_Detail;
    rows.Open();
    store::Transaction transaction(rows.database());
    for (int payroll = 1; payroll <= kPayrolls; ++payroll)
        for (int month = 0; month < 12; ++month)
            for (const char *code : kCodes) {
                rows.Append();
                rows.FieldByName(QStringLiteral("Payroll")).SetAsString(QStringLiteral("Payroll %1").arg(payroll));
                rows.FieldByName(QStringLiteral("FinYear")).SetAsString(QStringLiteral("2026"));
                rows.FieldByName(QStringLiteral("Month")).SetAsString(QString::fromLatin1(kMonths[month]));
                rows.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromLatin1(code));
                rows.FieldByName(QStringLiteral("Amount")).SetAsCurrency(1000.0 * payroll + month + 0.25);
                rows.FieldByName(QStringLiteral("Declared")).SetAsCurrency(1000.0 * payroll + month);
                rows.Post();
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
    kv::test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    setUp(payroll.formdata(), payroll.payrollFolder(), count);

    qint64 walked = 0;
    const qint64 floor = walk(payroll.payrollFolder(), walked);

    returns::RegistrationBundleRequest request;
    request.payrollFolder = payroll.payrollFolder();
    request.period = QStringLiteral("202602");
    request.fileName = QStringLiteral("IRP5.15F");
    request.now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    QElapsedTimer timer;
    timer.start();
    const returns::RegistrationBundleResult built = returns::writeRegistrationBundle(request);
    const qint64 building = timer.nsecsElapsed();

    addAmounts(payroll.formdata());
    store::Table &rows = *payroll.formdata().EMP_Detail;
    timer.restart();
    excel::Workbook book;
    returns::emp201::buildCompareSheet(book, rows, QStringLiteral("2026"));
    book.save(QDir(payroll.payrollFolder()).filePath(QStringLiteral("compare.xlsx")));
    const qint64 comparing = timer.nsecsElapsed();

    std::printf("emp201_bench: %d employees (%lld rows walked); %d payrolls x 12 months x %d codes\n", count, walked,
                kPayrolls, int(std::size(kCodes)));
    std::printf("  floor (engine walk of the pay sheets, employees, spells): %9.1f ms\n", ms(floor));
    std::printf("  registration bundle:                                      %9.1f ms (%d employees, %d faults)\n",
                ms(building), built.employees, int(built.faults.size()));
    std::printf("  bundle / floor:                                           %9.2f (target at most 3)\n",
                double(building) / double(floor));
    std::printf("  comparison workbook, built and saved:                     %9.1f ms\n", ms(comparing));
    return built.employees == count ? 0 : 1;
}
