// The report options' figures over a payroll of 5 000 employees with twelve
// periods of history (about 600 000 payment-history rows and 60 000 posted
// pay sheets): the main summary, the summary per account and "Days and
// hours worked", each beside one SQL aggregate over the same rows, and the
// detail report's levels for 500 employees and 20 accounts, and the COIDA
// workbook beside libxlsxwriter writing the same cells straight to a file.
// Each report and its floor run in turns, five rounds, and the least wall
// and processor time of each is kept: the round the machine's other work
// disturbed least. Prints the times, the ratios and the machine's load;
// exits with 1 when a report takes more than three times as long as its
// aggregate, or the workbook more than twice as long as libxlsxwriter (by
// wall time).
//
//   reports_bench [employees]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ExportExcel.h"
#include "reports/ExportSheet.h"
#include "reports/ReportFigures.h"
#include "setup/UnitPeriodMonthSetup.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

using namespace kv;

constexpr int kPeriods = 12;
constexpr int kHistoryPerPeriod = 10;
constexpr int kAccounts = 20;
constexpr int kRounds = 5;

void fill(store::Database &db, int count)
{
    store::Transaction transaction(db);
    db.exec("DELETE FROM main.REKENING");
    for (int a = 1; a <= kAccounts; ++a)
        db.exec("INSERT INTO main.REKENING (No, Beskrywing) VALUES (?, ?)", {a, QStringLiteral("Account %1").arg(a)});
    for (int n = 1; n <= count; ++n) {
        db.exec("INSERT INTO main.AANSTEL (Nommer, \"Van & voorletters\", Verw11) VALUES (?, ?, 'REF')",
                {n, QStringLiteral("Werker %1").arg(n)});
        for (int p = 1; p <= kPeriods; ++p) {
            for (int r = 1; r <= kHistoryPerPeriod; ++r)
                db.exec("INSERT INTO main.Trsaksie (Klok, Periode, Rekening, Debiet, Krediet, Hoev) "
                        "VALUES (?, ?, ?, ?, ?, 1)",
                        {n, p, r * 2 - (r % 2), 100.25 + r, r % 3 == 0 ? 0.15 : 0.0});
            db.exec("INSERT INTO main.Bstaat1 (Nommer, Periode, Betaal, Hoev1, Hoev2, Hoev3, UreGewerk) "
                    "VALUES (?, ?, ?, 173.5, 4, 2, 179.5)",
                    {n, p, p % 6 == 0 ? "Betaal nie" : "Betaal"});
        }
    }
    transaction.commit();
}

void fillMonthsAndSheets(store::Database &db, int count)
{
    store::Transaction transaction(db);
    const char *months[] = {"MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC", "JAN", "FEB"};
    db.exec("DELETE FROM main.Rekon");
    for (int m = 1; m <= 12; ++m)
        db.exec("INSERT INTO main.Rekon (Month, StartPer, EndPer) VALUES (?, ?, ?)",
                {QString::fromLatin1(months[m - 1]), m, m});
    db.exec("UPDATE main.Bstaat1 SET Totverd = 1234.56 + Periode");
    for (int n = 1; n <= count; ++n)
        db.exec("INSERT INTO main.BSTAAT (Nommer, Naam) VALUES (?, ?)", {n, QStringLiteral("Werker %1").arg(n)});
    transaction.commit();
}

// The cells of the COIDA sheet written straight through libxlsxwriter.
void coidaStraight(int count, const QString &path)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "W.As.8 Actual");
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "R# ##0.00;-R# ##0.00");
    format_set_border(money, LXW_BORDER_THIN);
    lxw_format *border = workbook_add_format(book);
    format_set_border(border, LXW_BORDER_THIN);
    worksheet_write_string(sheet, 0, 0, "ACTUAL EARNINGS: EMPLOYEES    PAYROLL: TOETS", nullptr);
    for (int row = 2; row < count + 2; ++row) {
        worksheet_write_string(sheet, lxw_row_t(row), 0, QByteArray::number(row - 1).constData(), border);
        worksheet_write_string(sheet, lxw_row_t(row), 1, QStringLiteral("Werker %1").arg(row - 1).toUtf8().constData(),
                               border);
        double total = 0;
        for (int m = 0; m < 12; ++m) {
            worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(2 + m), 1235.56 + m, money);
            total += 1235.56 + m;
        }
        worksheet_write_number(sheet, lxw_row_t(row), 14, total, money);
    }
    workbook_close(book);
}

struct Time {
    qint64 wall = 0;
    qint64 cpu = 0;
};

Time timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const qint64 cpuStart = kv::test::threadCpuNanos();
    timer.start();
    work();
    return {timer.nsecsElapsed(), kv::test::threadCpuNanos() - cpuStart};
}

// The work and its floor in turns, kRounds times; the least times of each.
std::pair<Time, Time> interleaved(const std::function<void()> &work, const std::function<void()> &floor)
{
    Time best{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    Time bestFloor = best;
    for (int round = 0; round < kRounds; ++round) {
        const Time f = timed(floor);
        const Time w = timed(work);
        bestFloor = {std::min(bestFloor.wall, f.wall), std::min(bestFloor.cpu, f.cpu)};
        best = {std::min(best.wall, w.wall), std::min(best.cpu, w.cpu)};
    }
    return {best, bestFloor};
}

std::function<void()> aggregate(store::Database &db, const char *sql)
{
    return [&db, sql] { db.scalar(QString::fromLatin1(sql)); };
}

using kv::bench::ms;

bool report(const char *what, const std::pair<Time, Time> &times, const char *floorName, double most)
{
    const auto &[run, floor] = times;
    const double ratio = double(run.wall) / double(floor.wall);
    std::printf("%-22s %7.1f ms (cpu %7.1f)   %s %7.1f ms (cpu %7.1f)   ratio %5.2f (cpu %5.2f, at most %g)\n", what,
                ms(run.wall), ms(run.cpu), floorName, ms(floor.wall), ms(floor.cpu), ratio,
                double(run.cpu) / double(floor.cpu), most);
    return ratio <= most;
}

void printLoad()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s", load.readLine().constData());
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window(true, QStringLiteral("TOETS"));
    bool within = true;
    {
        kv::test::TestPayroll payroll;
        data::TFormdata &m = payroll.formdata();
        store::Database &db = *store::Session::instance().resolve(payroll.payrollFolder()).db;
        fill(db, count);
        store::OpenedTables tables{m.Tablemagt, m.Table1, m.Table12, m.Table16};
        m.Table12->SetIndexName(QStringLiteral("SNumeries"));
        const reports::ReportRanges ranges{1, kPeriods, 1, count, 11, 11};
        std::printf("%d employees, %lld history rows, %lld posted pay sheets\n", count,
                    db.scalar("SELECT COUNT(*) FROM main.Trsaksie").toLongLong(),
                    db.scalar("SELECT COUNT(*) FROM main.Bstaat1").toLongLong());

        within &= report("main summary",
                         interleaved([&] { reports::postMainSummary(m, ranges); },
                                     aggregate(db,
                                               "SELECT COUNT(*) FROM (SELECT Rekening, SUM(Debiet), SUM(Krediet) "
                                               "FROM main.Trsaksie WHERE Periode BETWEEN 1 AND 12 GROUP BY Rekening)")),
                         "one SQL aggregate", 3);

        // Account 13, one of the accounts the history holds.
        store::ClientDataSet rows;
        const reports::ReportRanges accountRanges{1, kPeriods, 1, count, 13, 13};
        within &= report("summary per account",
                         interleaved([&] { reports::postAccountSummary(m, accountRanges, 13, rows); },
                                     aggregate(db,
                                               "SELECT COUNT(*) FROM (SELECT Klok, SUM(Debiet) - SUM(Krediet) "
                                               "FROM main.Trsaksie WHERE Rekening = 13 AND Periode BETWEEN 1 AND 12 "
                                               "GROUP BY Klok)")),
                         "one SQL aggregate", 3);

        store::ClientDataSet hours;
        within &=
            report("days and hours worked",
                   interleaved([&] { reports::fillHoursWorked(m, ranges, hours); },
                               aggregate(db, "SELECT COUNT(*) FROM (SELECT Nommer, SUM(Hoev1), SUM(Hoev2), SUM(Hoev3), "
                                             "SUM(UreGewerk) FROM main.Bstaat1 WHERE Periode BETWEEN 1 AND 12 "
                                             "AND Betaal = 'Betaal' GROUP BY Nommer)")),
                   "one SQL aggregate", 3);

        reports::DetailLevels levels;
        const reports::ReportRanges detail{1, kPeriods, 1, std::min(count, 500), 1, kAccounts};
        const Time detailRun = timed([&] { levels.build(m, detail); });
        std::printf("%-22s %7.1f ms (cpu %7.1f)   (%d employees, %d accounts each)\n", "detail report levels",
                    ms(detailRun.wall), ms(detailRun.cpu), levels.employees.RecordCount(), kAccounts);
        tables.closeAll();

        fillMonthsAndSheets(db, count);
        QTemporaryDir exports;
        reports::ExportSheet::setExportFolder(exports.path());
        kv::test::UrlRecorder desktop;
        payroll.onModal([](ui::Form &shown) {
            static_cast<setup::TFormPeriodMonthSetup &>(shown).ExportClick();
            return int(ui::mrOk);
        });
        reports::TFormExcelExport form;  // its tables opened, as the clerk finds it
        int straight = 0;
        within &= report(
            "COIDA workbook",
            interleaved([&] { form.Button8Click(); },
                        [&] {
                            coidaStraight(count, exports.filePath(QStringLiteral("straight %1.xlsx").arg(++straight)));
                        }),
            "libxlsxwriter alone", 2);
        within &= desktop.opened.size() == kRounds;
        printLoad();
        m.closeAll();
    }
    return within ? 0 : 1;
}
