// The "Print all" account statement RSTAAT.TXT for 5 000 employees with ten
// ledger lines each on the account (and as many on a second account), sent
// to a printer port mapped to a file. In the same run a plain walk reads
// that account's balance rows and ledger lines through the table engine.
// Prints both times and their ratio.
//
//   statements_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payslips/AccountStatements.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace kv;

constexpr int kAccount = 13;
constexpr int kLines = 10;

// Answers every question Yes: LPT1, and "Print all ?".
class YesDialogs : public ui::DialogService {
public:
    int message(const ui::MessageRequest &) override { return ui::mrYes; }
    bool input(const ui::InputRequest &, QString &) override { return false; }
    QString chooseFile(const ui::FileRequest &) override { return {}; }
};

std::unique_ptr<store::Table> cursor(const QString &folder, const QString &table, const QString &index)
{
    auto t = std::make_unique<store::Table>(table);
    t->SetDatabaseName(folder);
    t->SetTableName(table);
    if (!index.isEmpty())
        t->SetIndexName(index);
    t->Open();
    return t;
}

void setUp(data::TFormdata &m, const QString &folder, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table16, m.Table12})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    m.Tablemagt->First();
    m.Tablemagt->Edit();
    m.Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Bench Boerdery"));
    m.Tablemagt->FieldByName(QStringLiteral("Koevert")).SetAsString(QStringLiteral("A5 Teksstaat"));
    m.Tablemagt->Post();
    const auto rows = cursor(folder, QStringLiteral("SKULD1"), {});
    const auto lines = cursor(folder, QStringLiteral("SKULD2"), {});
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table16->FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
        m.Table16->Post();
        for (int account : {kAccount, kAccount + 1}) {
            rows->Append();
            rows->FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
            rows->FieldByName(QStringLiteral("Klok")).SetAsInteger(n);
            rows->FieldByName(QStringLiteral("Balans")).SetAsFloat(100.0 * kLines);
            rows->Post();
            for (int l = 1; l <= kLines; ++l) {
                lines->Append();
                lines->FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
                lines->FieldByName(QStringLiteral("Klok")).SetAsInteger(n);
                lines->FieldByName(QStringLiteral("Datum")).SetValue(QDate(2025, 3, l));
                lines->FieldByName(QStringLiteral("Verw")).SetAsString(QStringLiteral("V%1").arg(l));
                lines->FieldByName(QStringLiteral("Besonderhede")).SetAsString(QStringLiteral("Winkelaankope"));
                lines->FieldByName(QStringLiteral("Debiet")).SetAsFloat(150.0);
                lines->FieldByName(QStringLiteral("Krediet")).SetAsFloat(50.0);
                lines->Post();
            }
        }
    }
    transaction.commit();
    data::fillPayRunState(m);
}

// Reads every field a statement shows of the account's rows and lines.
qint64 plainWalk(const QString &folder, int &rowsRead, int &linesRead)
{
    QElapsedTimer timer;
    timer.start();
    const auto rows = cursor(folder, QStringLiteral("SKULD1"), QStringLiteral("Rekening"));
    rows->SetRange({kAccount}, {kAccount});
    double sum = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        sum += rows->FieldByName(QStringLiteral("Klok")).AsInteger()
               + rows->FieldByName(QStringLiteral("Balans")).AsFloat();
        ++rowsRead;
    }
    const auto lines = cursor(folder, QStringLiteral("SKULD2"), QStringLiteral("Rekening;Klok"));
    lines->SetRange({kAccount}, {kAccount});
    for (lines->First(); !lines->Eof(); lines->Next()) {
        sum += lines->FieldByName(QStringLiteral("Klok")).AsInteger()
               + lines->FieldByName(QStringLiteral("Debiet")).AsFloat()
               + lines->FieldByName(QStringLiteral("Krediet")).AsFloat()
               + lines->FieldByName(QStringLiteral("Datum")).AsDate().day()
               + lines->FieldByName(QStringLiteral("Verw")).AsString().size()
               + lines->FieldByName(QStringLiteral("Besonderhede")).AsString().size();
        ++linesRead;
    }
    if (sum < 0)
        std::printf("%f\n", sum);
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
    {
        kv::test::TestPayroll payroll;
        YesDialogs yes;
        ui::DialogService *previous = ui::setDialogService(&yes);
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(payroll.payrollFolder());
        data::TFormdata &m = payroll.formdata();
        setUp(m, payroll.payrollFolder(), count);

        QTemporaryDir dir;
        const QString device = QDir(dir.path()).filePath(QStringLiteral("lpt1"));
        const QString settings = QDir(dir.path()).filePath(QStringLiteral("Kovaldi.ini"));
        QFile(device).open(QIODevice::WriteOnly);
        QFile ini(settings);
        ini.open(QIODevice::WriteOnly);
        ini.write("[RawPrinters]\r\nLPT1=" + device.toUtf8() + "\r\n");
        ini.close();

        payslips::AccountCommand command;
        command.accountText = QStringLiteral("Winkelskuld");
        command.account = kAccount;
        command.settingsPath = settings;
        QElapsedTimer timer;
        timer.start();
        payslips::PrintAccountDetail(command);
        const qint64 statementNanos = timer.nsecsElapsed();
        int rowsRead = 0;
        int linesRead = 0;
        const qint64 walkNanos = plainWalk(payroll.payrollFolder(), rowsRead, linesRead);

        std::printf("statement of %d employees, %d ledger rows and %d lines on the account; %lld bytes sent\n",
                    count, rowsRead, linesRead, static_cast<long long>(QFileInfo(device).size()));
        std::printf("statement:   %10.1f ms\n", ms(statementNanos));
        std::printf("plain walk:  %10.1f ms\n", ms(walkNanos));
        std::printf("ratio:       %10.2f\n", double(statementNanos) / double(walkNanos));
        ui::setDialogService(previous);
        m.closeAll();
        QDir::setCurrent(previousFolder);
    }
    return 0;
}
