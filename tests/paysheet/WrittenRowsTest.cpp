// Every row a pay run writes, held to checksums taken once: a payroll of
// forty employees goes through three periods of the pay-sheet form's
// opening, the processing run with the real tax-table library, posting and
// the reset, and then every table of the payroll and of the program folder
// is compared with the checksum it had when the figures were recorded.
// Faster ways of writing must leave these rows exactly as they were.

#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "payrun/PeriodReset.h"
#include "payrun/Posting.h"
#include "payrun/VerwerkWizF.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/PayRunDriving.h"
#include "support/TestMainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>

#include <optional>

namespace kv::paysheet::test {
namespace {

constexpr int kEmployees = 40;

// The values of every row in row order, each with its storage class, so
// that a REAL 1.0 stored where an INTEGER 1 was counts as a change.
QString tableChecksum(store::Database &db, const QString &schema, const QString &table, const QStringList &skip)
{
    QStringList columns;
    for (const QString &c : db.columnNames(schema, table))
        if (!skip.contains(c, Qt::CaseInsensitive))
            columns << store::quoteIdent(c);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    store::StatementLease st = db.prepare(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY rowid")
                                          .arg(columns.join(QLatin1Char(',')), store::quoteIdent(schema),
                                               store::quoteIdent(table)));
    while (st.step()) {
        QByteArray row;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.column(i);
            if (v.isNull())
                row += "n;";
            else if (v.typeId() == QMetaType::LongLong)
                row += "i" + QByteArray::number(v.toLongLong()) + ';';
            else if (v.typeId() == QMetaType::Double)
                row += "r" + QByteArray::number(v.toDouble(), 'g', 17) + ';';
            else if (v.typeId() == QMetaType::QString)
                row += "t" + QByteArray::number(v.toString().size()) + ':' + v.toString().toUtf8() + ';';
            else
                row += "b" + v.toByteArray().toHex() + ';';
        }
        hash.addData(row + '\n');
    }
    st.reset();
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QStringList tableNames(store::Database &db, const QString &schema)
{
    QStringList names;
    store::StatementLease st = db.prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' ORDER BY name").arg(store::quoteIdent(schema)));
    while (st.step())
        names << st.columnText(0);
    st.reset();
    return names;
}

class WrittenRows : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = payroll().programFolder();
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(payroll().payrollFolder());  // where the tax exchange files go
        m_window.gebruiker = QStringLiteral("Klerk");
        data::HoursFactor = 9;
        data::PostingSucceeded = false;
    }
    void TearDown() override
    {
        payroll().onModal({});
        data::ProgramFolder = m_programFolder;
        data::PostingSucceeded = false;
        QDir::setCurrent(m_previousFolder);
        PaySheetForm::TearDown();
    }

    static void setUpCompany()
    {
        setCompany({{"Periode", 1}, {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)},
                    {"Afronding", "01c"}, {"Afronding1", "Na Onder"}, {"BetaalPeriode", "Maandeliks"},
                    {"BelastingTabelle", "R.S.A."}, {"Belastingjaar", 2026}, {"Oortydtarief1", 1.5},
                    {"Oortydtarief2", 2.0}});
        for (int account = 1; account <= 3; ++account)
            setAccount(account, {{"Bel", 100}, {"WVF", 1}});
        for (int account = 11; account <= 20; ++account)
            setAccount(account, {{"Bel", 0}});
        setAccount(12, {{"Vloer", 0}, {"Plafon", 177.12}});
        setAccount(15, {{"Kode", "4005"}});
        setAccount(16, {{"Bel", 50}});
        store::Table &calendar = *fd().Table6;
        store::OpenFor open(calendar);
        calendar.EmptyTable();
        calendar.Append();
        calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(1);
        calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(QDate(2025, 3, 1));
        calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(QDate(2025, 3, 31));
        calendar.FieldByName(QStringLiteral("Opdateer")).SetAsString(QStringLiteral("NEE"));
        calendar.Post();
        store::Table &groups = *fd().Table4;
        store::OpenFor openGroups(groups);
        groups.EmptyTable();
        for (const char *name : {"A", "B"}) {
            groups.Append();
            groups.FieldByName(QStringLiteral("Werkspan")).SetAsString(QString::fromLatin1(name));
            groups.Post();
        }
    }

    // Forty employees unlike each other: unpaid ones, loans with balances,
    // a refund, medical schemes, employees over 65, registrations on and
    // off, a job title and gender for the numbering to copy, an old ETI
    // mark for the showing to store as read, and an engagement date in the
    // history.
    static void addEmployees()
    {
        for (int n = 1; n <= kEmployees; ++n) {
            const double tariff = 55.5 + 7 * (n % 13);
            const bool paid = n % 9 != 0;
            const bool older = n % 7 == 0;
            addEmployee(n, QStringLiteral("Werker %1").arg(n),
                        {{"Geboortedatum", QDate(older ? 1955 : 1970 + n % 30, 1 + n % 12, 1 + n % 28)},
                         {"Posbenaming", n % 4 == 0 ? QVariant() : QVariant(QStringLiteral("Pos %1").arg(n % 4))},
                         {"Geslag", n % 2 ? "M" : "V"}, {"ETI", n % 5 == 0 ? "X" : ""},
                         {"SkillsDev", n % 3 ? "Geregistreer" : "Ongeregistreer"}, {"Aktief", "Aktief"},
                         {"Verlofinkrement", 1.25}});
            addSheet(n, QStringLiteral("Werker %1").arg(n),
                     {{"Betaal", paid ? "Betaal" : "Betaal nie"}, {"Werkspan", n % 2 ? "A" : "B"},
                      {"Hoev1", 160 + n % 20}, {"Tarief1", tariff}, {"Beskr1", "Basic"}, {"Kode01", "3601"},
                      {"Hoev2", n % 6}, {"Tarief2", tariff * 1.5}, {"Beskr2", "Overtime"},
                      {"Hoev3", 1}, {"Tarief3", n % 4 == 0 ? 0.0 : 350.0 + n}, {"Kode03", "3810"},
                      {"Hoev4", n % 10 == 0 ? -1 : 0}, {"Tarief4", 120.0}, {"Beskr4", "Correction"},
                      {"Bedrag5", n % 3 == 0 ? 0.0 : 900.0 + n}, {"ABeskr5", "Medical"}, {"Kode15", "4005"},
                      {"Bedrag6", 0.075 * 160 * tariff}, {"ABeskr6", "Pension"},
                      {"Bedrag7", n % 4 == 1 ? 500.0 : 0.0}, {"ABeskr7", "Loan"}, {"Klaring7", "L-7"},
                      {"Bal5", n % 4 == 1 ? 4000.0 + n : 0.0}, {"Bedrag3", n % 11 == 0 ? -75.0 : 0.0},
                      {"Bal1", 300.0}, {"Medcapped", n % 3 == 0 ? 0.0 : 364.0}, {"ETI", older ? 150.0 : 0.0},
                      {"Verlofink", 1.25}, {"LBS", "Geregistreer"}, {"WVF", n % 8 ? "Geregistreer" : "Ongeregistreer"},
                      {"A_Vas1", 2}, {"A_Vas2", 2}, {"A_Vas3", 2}});
        }
        store::Table &history = *fd().TableOntslag;
        store::OpenFor open(history);
        for (int n = 3; n <= kEmployees; n += 6) {
            history.Append();
            history.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
            history.FieldByName(QStringLiteral("Indiensdatum")).SetValue(QDate(2020, 1 + n % 12, 1));
            history.Post();
        }
    }

    // The form opens (numbering the pay sheets) and shows (the ETI dates)
    // and is closed again.
    static void openAndClosePaySheetForm()
    {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &) {});
    }

    // The whole range with every step.
    static void runProcessing()
    {
        kv::test::openPaySheetTables(fd());
        payrun::TVerwerkWizForm wizard;
        wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
        ASSERT_TRUE(kv::test::driveEveryStep(wizard));
    }

    // Posting and the reset in its transaction, as the period close runs
    // them; `historyOpen` keeps a history cursor open across the posting.
    void post(bool historyOpen)
    {
        data::TFormdata &m = fd();
        m.closeAll();
        kv::test::openPaySheetTables(m);
        std::optional<store::OpenFor> history;
        if (historyOpen)
            history.emplace(*m.Table21);
        dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING"));
        const payrun::EmpAmounts emp{240.0, 4000.0, 530.0, QStringLiteral("2025"), QStringLiteral("Mar"),
                                     QDate(2025, 3, 1)};
        payrun::postPeriod(emp, {}, [&m] { payrun::resetAllPaySheets({*m.Table16, *m.Table12}, false, nullptr); });
        ASSERT_TRUE(data::PostingSucceeded) << dialogs().problems().toStdString();
        if (historyOpen) {
            EXPECT_EQ(m.Table21->RecordCount(), count("Trsaksie"));
        }
        m.closeAll();
    }

    int count(const QString &table)
    {
        return fd().Table16->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Table name -> checksum of every table that holds rows, of the
    // payroll ("main") and the program folder ("prog"); the time stamp of
    // the employer amounts and the history's row number are left out.
    QMap<QString, QString> checksums()
    {
        store::Database &db = fd().Table16->database();
        QMap<QString, QString> sums;
        for (const QString &schema : {QStringLiteral("main"), QStringLiteral("prog")}) {
            for (const QString &table : tableNames(db, schema)) {
                const QString name = schema + QLatin1Char('.') + table;
                if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, store::quoteIdent(table))).toInt() == 0)
                    continue;
                const QStringList skip = table.compare(QLatin1String("Trsaksie"), Qt::CaseInsensitive) == 0
                                             ? QStringList{QStringLiteral("Nr")}
                                             : QStringList{QStringLiteral("DateStamp")};
                sums.insert(name, tableChecksum(db, schema, table, skip));
            }
        }
        return sums;
    }

    kv::test::TestMainWindow m_window{false};

private:
    QString m_programFolder;
    QString m_previousFolder;
};

// Recorded from the engine that wrote every row one statement text at a
// time; the history's row number was then left empty, and is checked apart.
// BSTAAT and Bstaat1 were recorded again when currency fields came to be
// stored to four decimals: their balances (Bal9) and the copies' Totaft
// changed by that rounding alone (397.80999999999995 is stored as 397.81).
// The chart of accounts was recorded again when the template named its
// deduction accounts in both languages; only those four names changed. It
// was recorded again, and the source codes recorded, when the template came
// to list the certificate source codes and to give its earning accounts
// their codes: only `Kode` and `KodeBeskrywing` of accounts 1 to 12 changed.
// Both were recorded again when the source code 4101 came to be described
// as PAYE split on the certificate: only its `Beskrywing` and the
// `KodeBeskrywing` of account 11, which copies it, changed.
// The calendar was recorded again when the period summary came to sum the
// UIF contributors' remuneration within the ceiling: period 1's
// `LeviableUIF` became 31 x 177.12 = 5 490.72 where 100 times the
// contributions rounded to the cent had given 5 487.00.
// The chart of accounts was recorded again when the template came to count
// its earnings for ETI: only `ETI` changed, 1 on accounts 1 to 10 and 0 on
// 11 to 20. The employees were recorded again when the showing came to
// store the old ETI mark "X" as the "Y" it stands for, where it had
// emptied it: only `ETI` of every fifth employee changed.
const QMap<QString, QString> kRecorded{
    {"main.AANSTEL", "476927909b7a2206"},    {"main.BSTAAT", "f478ab57042017b3"},
    {"main.BSure", "cda15c010bb5dd8b"},      {"main.Bstaat1", "ff1421d7528c9355"},
    {"main.ETIMaand", "989ebac777d1c6a5"},   {"main.FIRMA", "9136270e20a47bcd"},
    {"main.Kodes", "4a19bd2d59f6ea5d"},      {"main.LEAVE", "0615826b890ba6f2"},
    {"main.Ontslag", "7504ff9711e37d77"},    {"main.PERIODES", "b58640e88ed5bab2"},
    {"main.REKENING", "95c96c1f892f9f6c"},   {"main.Rekon", "8c3e7020e8efd5e9"},
    {"main.SKULD2", "4f2b9684562f4c1d"},     {"main.Skepper", "1d188aaa3a08cb6e"},
    {"main.TOEGANG", "b60cdcb51000c44d"},    {"main.Trsaksie", "17d8dd94cf6ead0f"},
    {"main.UreOpstel", "a963f05feabd3a9a"},  {"main.WAGWOORD", "80f6107707ca7b6b"},
    {"main.WSPAN", "d0b7b14f9a10675b"},      {"prog.BSure", "cda15c010bb5dd8b"},
    {"prog.EMP_Detail", "06572b3a7fcbb46c"}, {"prog.ETIMaand", "989ebac777d1c6a5"},
    {"prog.FIRMA", "3dbc188e176678c3"},      {"prog.Kodes", "4a19bd2d59f6ea5d"},
    {"prog.REKENING", "230be0bc46497b2e"},   {"prog.Rekon", "8c3e7020e8efd5e9"},
    {"prog.Skepper", "1d188aaa3a08cb6e"},    {"prog.TOEGANG", "b60cdcb51000c44d"},
    {"prog.UreOpstel", "a963f05feabd3a9a"},  {"prog.WAGWOORD", "80f6107707ca7b6b"},
};

TEST_F(WrittenRows, ThreePeriodsWriteEveryTableAsRecorded)
{
    setUpCompany();
    addEmployees();
    for (int period = 1; period <= 3; ++period) {
        openAndClosePaySheetForm();
        runProcessing();
        post(period == 2);
    }
    // The scenario reached what it is meant to cover.
    store::Database &db = fd().Table16->database();
    EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT Periode) FROM Trsaksie").toString(), "1,2,3");
    EXPECT_GT(db.scalar("SELECT SUM(Debiet) FROM Trsaksie WHERE Rekening = 11").toDouble(), 40000);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Trsaksie WHERE Rekening = 25").toInt(), 15);
    EXPECT_EQ(count("Bstaat1"), 3 * kEmployees);

    // The one change the record allows: every history row has its row
    // number, counted on in the order the rows were stored.
    QStringList numbers, expected;
    store::StatementLease st = db.prepare("SELECT Nr FROM Trsaksie ORDER BY rowid");
    while (st.step())
        numbers << (st.columnIsNull(0) ? QStringLiteral("-") : st.columnText(0));
    st.reset();
    for (int n = 1; n <= count("Trsaksie"); ++n)
        expected << QString::number(n);
    EXPECT_EQ(numbers, expected);

    const QMap<QString, QString> sums = checksums();
    QStringList differences;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        if (kRecorded.value(it.key()) != it.value())
            differences << QStringLiteral("%1: %2, recorded %3").arg(it.key(), it.value(), kRecorded.value(it.key(), "-"));
    for (auto it = kRecorded.begin(); it != kRecorded.end(); ++it)
        if (!sums.contains(it.key()))
            differences << QStringLiteral("%1: no rows, recorded %2").arg(it.key(), it.value());
    EXPECT_EQ(differences.join('\n').toStdString(), "");
}

}  // namespace
}  // namespace kv::paysheet::test
