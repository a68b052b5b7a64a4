// Posting a period of 5 000 employees (earnings, deductions, the levy and a
// medical credit each: about 50 000 history rows, with their ledger lines,
// leave rows and pay-sheet copies). Prints the posting's time, then inserts
// the same rows into empty tables with plain prepared statements in one
// transaction and prints the ratio.
//
//   posting_bench [employees]      default 5000

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payrun/PeriodReset.h"
#include "payrun/Posting.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using namespace kv;
using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Answers every question Yes.
class YesDialogs : public ui::DialogService {
public:
    int message(const ui::MessageRequest &) override { return ui::mrYes; }
    bool input(const ui::InputRequest &, QString &) override { return false; }
    QString chooseFile(const ui::FileRequest &) override { return {}; }
};

void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table6, m.Table16, m.Table12})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    m.Tablemagt->First();
    m.Tablemagt->Edit();
    setValues(*m.Tablemagt, {{"Periode", 1}, {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)},
                             {"BetaalPeriode", "Maandeliks"}, {"Afronding", "01c"}, {"Afronding1", "Na Bo"}});
    m.Tablemagt->Post();
    m.Table6->Append();
    setValues(*m.Table6, {{"Periodenr", 1}, {"Begindatum", QDate(2025, 3, 1)}, {"Einddatum", QDate(2025, 3, 31)},
                          {"Opdateer", "NEE"}});
    m.Table6->Post();
    for (int n = 1; n <= count; ++n) {
        const double tariff = 60.0 + (n % 300);
        m.Table16->Append();
        setValues(*m.Table16, {{"Nommer", n}, {"Naam", QStringLiteral("Werker %1").arg(n)}, {"Betaal", "Betaal"},
                               {"Hoev1", 160 + n % 20}, {"Tarief1", tariff}, {"Hoev2", 1 + n % 12},
                               {"Tarief2", tariff * 1.5}, {"Hoev3", 1}, {"Tarief3", 350 + n % 50},
                               {"Kode03", "3810"}, {"Bedrag1", 1500.0 + n % 400}, {"Bedrag2", 148.0},
                               {"Bedrag5", 1200 + n % 300}, {"Bedrag6", 0.08 * 160 * tariff},
                               {"Bedrag7", n % 3 == 0 ? 500 : 0}, {"Bal5", 5000.0}, {"SDLAmount", 120.0},
                               {"Medcapped", 364.0}, {"Verlofink", 1.25}, {"WVF", "Geregistreer"}});
        m.Table16->Post();
        m.Table12->Append();
        setValues(*m.Table12, {{"Nommer", n}, {"Van & voorletters", QStringLiteral("Werker %1").arg(n)},
                               {"Geboortedatum", QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28)}});
        m.Table12->Post();
    }
    transaction.commit();
    data::fillPayRunState(m);
}

struct TableRows {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
};

TableRows readRows(store::Database &db, const QString &table)
{
    TableRows out{table, db.columnNames(QStringLiteral("main"), table), {}};
    store::StatementLease st = db.prepare(QStringLiteral("SELECT * FROM %1").arg(store::quoteIdent(table)));
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
        out.rows.push_back(row);
    }
    return out;
}

// The same rows into empty tables of their own, with one prepared insert per
// table, in one transaction.
qint64 rawInsert(const std::vector<TableRows> &all)
{
    QTemporaryDir dir;
    auto db = store::Database::openFolder(dir.path());
    for (const TableRows &t : all) {
        QStringList quoted;
        for (const QString &c : t.columns)
            quoted << store::quoteIdent(c);
        db->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(store::quoteIdent(t.table), quoted.join(',')));
    }
    QElapsedTimer timer;
    timer.start();
    db->begin();
    for (const TableRows &t : all) {
        const QString marks = QStringList(QList<QString>(t.columns.size(), QStringLiteral("?"))).join(',');
        store::StatementLease insert = db->prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(store::quoteIdent(t.table), marks));
        for (const QVariantList &row : t.rows) {
            insert.reset();
            insert.bindAll(row);
            insert.step();
        }
    }
    db->commit();
    return timer.nsecsElapsed();
}

double ms(qint64 nanos) { return double(nanos) / 1e6; }

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    kv::test::TestMainWindow window;
    window.gebruiker = QStringLiteral("Bench");
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    {
        kv::test::TestPayroll payroll;
        YesDialogs yes;
        ui::DialogService *previous = ui::setDialogService(&yes);
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(payroll.payrollFolder());
        data::UserLevel = 3;
        data::TFormdata &m = payroll.formdata();
        setUp(m, count);

        QElapsedTimer timer;
        timer.start();
        payrun::postPeriod({}, {});
        const qint64 postNanos = timer.nsecsElapsed();
        // The period close then resets every pay sheet for the new period
        // (inside the posting's transaction there; timed apart here).
        timer.restart();
        payrun::resetAllPaySheets({*m.Table16, *m.Table12}, false, nullptr);
        const qint64 resetNanos = timer.nsecsElapsed();

        store::Database &db = m.Table16->database();
        std::vector<TableRows> written;
        int history = 0;
        for (const char *t : {"Trsaksie", "SKULD2", "LEAVE", "Bstaat1"}) {
            written.push_back(readRows(db, QString::fromLatin1(t)));
            if (written.back().table == QLatin1String("Trsaksie"))
                history = int(written.back().rows.size());
        }
        std::size_t total = 0;
        for (const TableRows &t : written)
            total += t.rows.size();
        const qint64 rawNanos = rawInsert(written);

        std::printf("posting of %d employees: %s, %d history rows, %zu rows in all\n", count,
                    data::PostingSucceeded ? "posted" : "NOT POSTED", history, total);
        std::printf("posting:          %10.1f ms\n", ms(postNanos));
        std::printf("raw SQLite insert: %9.1f ms\n", ms(rawNanos));
        std::printf("reset:            %10.1f ms\n", ms(resetNanos));
        std::printf("ratio:            %10.1f\n", double(postNanos) / double(rawNanos));
        ui::setDialogService(previous);
        m.closeAll();
        QDir::setCurrent(previousFolder);
    }
    return 0;
}
