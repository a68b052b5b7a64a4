// The bank files of 5 000 paid pay sheets: Standard Bank CATS, FNB PACS and
// the Bank Windhoek credit-transfer message, each walked, checked, built and
// written, beside a plain walk over the same pay sheets that reads the same
// fields and writes nothing. Prints the best of five runs of each and the
// ratio of each file to the walk.
//
//   bankfiles_bench [paysheets]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "output/bank/Fnb.h"
#include "output/bank/StandardBank.h"
#include "output/bank/Windhoek.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace kv;

void setUpCompany(data::TFormdata &m)
{
    store::Table &company = *m.Tablemagt;
    company.Open();
    company.First();
    company.Edit();
    company.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Kovaldi Boerdery"));
    company.FieldByName(QStringLiteral("Bankrek")).SetAsString(QStringLiteral("1020304050"));
    company.FieldByName(QStringLiteral("Banktak")).SetAsString(QStringLiteral("632005"));
    company.FieldByName(QStringLiteral("Afronding")).SetAsString(QStringLiteral("01c"));
    company.Post();
    company.Close();
}

void addPaySheets(data::TFormdata &m, int count)
{
    store::Table &sheets = *m.Table16;
    store::Table &staff = *m.Table12;
    sheets.Open();
    staff.Open();
    store::Transaction transaction(sheets.database());
    for (int n = 1; n <= count; ++n) {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("WERKER %1").arg(n));
        sheets.FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
        sheets.FieldByName(QStringLiteral("Betaalmetode")).SetAsString(QStringLiteral("Bankoorplasing"));
        sheets.FieldByName(QStringLiteral("Hoev1")).SetAsFloat(1);
        sheets.FieldByName(QStringLiteral("Tarief1")).SetAsFloat(3000 + n % 997 + 0.25 * (n % 4));
        sheets.Post();
        staff.Append();
        staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("WERKER %1 A").arg(n));
        staff.FieldByName(QStringLiteral("Bankrekeningnr")).SetAsString(QString::number(62000000000LL + n));
        staff.FieldByName(QStringLiteral("Taknommer")).SetAsString(QStringLiteral("250655"));
        staff.FieldByName(QStringLiteral("Bank")).SetAsString(QStringLiteral("FIRNNANX"));
        staff.FieldByName(QStringLiteral("AccountHolder")).SetAsString(QStringLiteral("Werker %1").arg(n));
        staff.FieldByName(QStringLiteral("Tipe rekening")).SetAsString(QStringLiteral("Lopende rekening"));
        staff.Post();
    }
    transaction.commit();
    sheets.Close();
    staff.Close();
}

// The tables as the pay-sheet form holds them: the employee follows the pay sheet.
void openAsTheFormDoes(data::TFormdata &m)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table16})
        t->Open();
    data::fillPayRunState(m);
    store::Table &staff = *m.Table12;
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterSource(m.DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.Open();
    m.Table16->First();
}

// Every pay sheet read with its employee: the fields the three files read.
qint64 plainWalk(data::TFormdata &m)
{
    store::Table &sheets = *m.Table16;
    store::Table &staff = *m.Table12;
    qint64 seen = 0;
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        seen += sheets.FieldByName(QStringLiteral("Betaalmetode")).AsString().size() +
                sheets.FieldByName(QStringLiteral("Betaal")).AsString().size() +
                qint64(sheets.FieldByName(QStringLiteral("NKleing")).AsFloat());
        staff.FollowMaster();
        for (const char *field : {"Nommer", "Bankrekeningnr", "Taknommer", "Van & voorletters", "Verw20", "Bank",
                                  "AccountHolder", "Tipe rekening"})
            seen += staff.FieldByName(QString::fromLatin1(field)).AsString().size();
    }
    sheets.First();
    return seen;
}

qint64 best(int runs, const std::function<void()> &work)
{
    qint64 fastest = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 nanos = timer.nsecsElapsed();
        fastest = run == 0 ? nanos : std::min(fastest, nanos);
    }
    return fastest;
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
    int rc = 0;
    {
        kv::test::TestPayroll payroll;
        data::setRulesToday(QDate(2025, 3, 10));
        data::TFormdata &m = payroll.formdata();
        setUpCompany(m);
        addPaySheets(m, count);
        openAsTheFormDoes(m);
        const QString folder = payroll.payrollFolder();
        const bank::BankCompany company = bank::readCompany(m);

        const bank::CatsBoxes cats{QDate(2025, 3, 28), "March transfers", "Salary / Wage", "March salaries",
                                   "Cats.txt"};
        const bank::FnbBoxes fnb{"4055", "0001", "250310", "250328", "250328", "88", "Kovaldi", "Salary",
                                 "FNB_salaries.txt", "ONE_DAY   "};
        const bank::WindhoekXmlBoxes xml{QDateTime(QDate(2025, 3, 10), QTime(14, 5, 9)), QDate(2025, 3, 28),
                                         "SalaryMar", "TX-1", "BWLINANX", "Salary", "Own", 0};
        const auto write = [&](const bank::BankFile &file) {
            if (!file.writable() || file.count != count) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(file.path),
                             qPrintable(file.problems.lines().join(QLatin1Char('\n'))));
                rc = 1;
                return;
            }
            bank::writeBankFile(file);
        };

        qint64 seen = 0;
        const qint64 walkNanos = best(5, [&] { seen += plainWalk(m); });
        const qint64 catsNanos = best(5, [&] {
            write(bank::buildCatsFile(folder, cats, company, bank::walkPaySheets(m, bank::kBankTransfer)));
        });
        const qint64 pacsNanos = best(5, [&] {
            write(bank::buildFnbPacsFile(folder, fnb, company, bank::walkPaySheets(m, bank::kBankTransfer)));
        });
        const qint64 xmlNanos = best(5, [&] {
            write(bank::buildWindhoekXml(folder, xml, company,
                                         bank::walkPaySheets(m, bank::kBankTransfer, bank::Detail::Banking)));
        });

        std::printf("paid pay sheets:              %d\n", count);
        std::printf("plain walk (same fields):     %8.1f ms\n", ms(walkNanos));
        std::printf("CATS, checked and written:    %8.1f ms   %.2f x the walk\n", ms(catsNanos),
                    double(catsNanos) / walkNanos);
        std::printf("FNB PACS, checked and written:%8.1f ms   %.2f x the walk\n", ms(pacsNanos),
                    double(pacsNanos) / walkNanos);
        std::printf("Windhoek XML, checked, written:%7.1f ms   %.2f x the walk\n", ms(xmlNanos),
                    double(xmlNanos) / walkNanos);
        if (seen == 0)
            rc = 1;
    }
    return rc;
}
