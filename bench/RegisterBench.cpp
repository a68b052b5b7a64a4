// "Overtime daily basis" of the fast-entry form over 5 000 filtered pay
// sheets (1 000 more stand outside the filter): per pay sheet the 42 day
// fields of weeks 1 to 6 read, split by the day table and the 24 week
// fields written. Beside it, in the same run, the table engine's own
// read-and-post loop over the same filtered pay sheets writes the same 24
// fields in one transaction. Prints both times and the ratio (target: at
// most 2x).
//
//   register_bench [pay sheets]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "fastentry/SpoedF.h"
#include "fastentry/WeekRegister.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kv;

constexpr int kRuns = 5;
constexpr int kOutside = 1000;

double hoursOf(int row, int day)
{
    return double((row * 7 + day) % 13) * 0.75;
}

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table6, m.Table16, m.Table12, m.TableOntslag, m.TableBSUre})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count + kOutside; ++n) {
        store::Table &sheets = *m.Table16;
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        // Every sixth pay sheet stands outside the filter, up to kOutside of them.
        const bool outside = n % 6 == 0 && n / 6 <= kOutside;
        sheets.FieldByName(QStringLiteral("Werkspan")).SetAsString(outside ? QStringLiteral("Span B") : QStringLiteral("Span A"));
        for (int week = 1; week <= fastentry::kSplitWeeks; ++week)
            for (int d = 0; d < fastentry::kWeekDays; ++d)
                sheets.FieldByName(fastentry::dayKey(week, d)).SetAsFloat(hoursOf(n, (week - 1) * 7 + d));
        sheets.Post();
    }
    store::Table &days = *m.TableBSUre;
    for (days.First(); !days.Eof(); days.Next()) {
        const QString key = days.FieldByName(QStringLiteral("Day")).AsString();
        days.Edit();
        days.FieldByName(QStringLiteral("Nhrs")).SetAsFloat(key.endsWith(QLatin1String("Su")) ? 0 : key.endsWith(QLatin1Char('S')) ? 5 : 9);
        days.FieldByName(QStringLiteral("Holiday")).SetAsBoolean(key == QLatin1String("2W"));
        days.Post();
    }
    transaction.commit();
    data::fillPayRunState(m);
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    m.Table12->SetIndexName(QStringLiteral("SNumeries"));
    m.Table12->SetMasterSource(m.DataSource16);
    m.Table12->SetMasterFields(QStringLiteral("Nommer"));
    m.Table16->First();
}

// The engine's loop: every filtered pay sheet read, edited, its 24 week
// fields of weeks 1 to 6 set and posted, in one transaction, with the grids still.
qint64 engineLoop(store::Table &sheets, int run)
{
    std::vector<store::Field *> fields;
    for (fastentry::WeekPart part : {fastentry::WeekPart::Total, fastentry::WeekPart::Normal,
                                     fastentry::WeekPart::Overtime1, fastentry::WeekPart::Overtime2})
        for (int week = 1; week <= fastentry::kSplitWeeks; ++week)
            fields.push_back(&sheets.FieldByName(fastentry::weekField(week, part)));
    QElapsedTimer timer;
    timer.start();
    store::ControlsOff off(sheets);
    store::Transaction transaction(sheets.database());
    int row = 0;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        sheets.Edit();
        ++row;
        for (size_t f = 0; f < fields.size(); ++f)
            fields[f]->SetAsFloat(double((row + run + int(f)) % 50) * 0.5);
        sheets.Post();
    }
    transaction.commit();
    return timer.nsecsElapsed();
}

// The first pay sheet's week-1 total is the sum of its days.
bool splitWritten(store::Table &sheets)
{
    sheets.First();
    double total = 0;
    for (int d = 0; d < fastentry::kWeekDays; ++d)
        total += sheets.FieldByName(fastentry::dayKey(1, d)).AsFloat();
    return sheets.FieldByName(fastentry::weekField(1, fastentry::WeekPart::Total)).AsFloat() == total;
}

using kv::bench::ms;

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window(false);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    {
        kv::test::TestPayroll payroll;
        data::UserLevel = 3;
        data::TFormdata &m = payroll.formdata();
        setUp(m, count);
        store::Table &sheets = *m.Table16;
        qint64 best = 0, bestLoop = 0;
        int filteredCount = 0;
        {
            fastentry::TSpoedForm form(fastentry::kQuantities);
            // The filter as the form's workgroup box sets it.
            sheets.SetFilter(QStringLiteral("(Werkspan = 'Span A')"));
            sheets.SetFiltered(true);
            filteredCount = sheets.RecordCount();
            for (int run = 0; run < kRuns; ++run) {
                QElapsedTimer timer;
                timer.start();
                form.Overtimedaytotday1Click();
                const qint64 job = timer.nsecsElapsed();
                if (!splitWritten(sheets)) {
                    std::fprintf(stderr, "the week totals were not written\n");
                    return 1;
                }
                const qint64 loop = engineLoop(sheets, run);
                best = run == 0 ? job : std::min(best, job);
                bestLoop = run == 0 ? loop : std::min(bestLoop, loop);
            }
        }
        std::printf("register over %d filtered pay sheets of %d (best of %d runs each)\n", filteredCount, count + kOutside,
                    kRuns);
        std::printf("%-24s %9.1f ms   engine loop %9.1f ms   ratio %5.2f (target at most 2)\n", "Overtime daily basis",
                    ms(best), ms(bestLoop), double(best) / double(bestLoop));
        m.closeAll();
    }
    return 0;
}
