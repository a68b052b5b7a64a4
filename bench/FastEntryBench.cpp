// The fast-entry form's three heavy jobs over 5 000 pay sheets: a register
// import from an .xlsx workbook, one from a CSV file (both reading, checking
// and writing 42 day fields per pay sheet) and "Amount for all" (one field
// per pay sheet). Beside each, in the same run, the table engine's own
// read-and-post loop over the same pay sheets sets the same fields in one
// transaction. Prints the times and the ratios (target: at most 2x).
//
//   fastentry_bench [pay sheets]      default 5000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "fastentry/RegisterImport.h"
#include "fastentry/SpoedF.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace kv;

constexpr int kRuns = 3;

// Answers every question Yes and every input box with the amount.
class ForAllDialogs : public ui::DialogService {
public:
    QString amount;
    int message(const ui::MessageRequest &) override { return ui::mrYes; }
    bool input(const ui::InputRequest &, QString &value) override
    {
        value = amount;
        return true;
    }
    QString chooseFile(const ui::FileRequest &) override { return {}; }
};

void setUp(data::TFormdata &m, int count)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table6, m.Table16, m.Table12, m.TableOntslag})
        t->Open();
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table16->FieldByName(QStringLiteral("Hoev1")).SetAsFloat(160);
        m.Table16->FieldByName(QStringLiteral("Tarief1")).SetAsFloat(60.0 + n % 300);
        m.Table16->FieldByName(QStringLiteral("Bedrag2")).SetAsFloat(148);
        m.Table16->Post();
        m.Table12->Append();
        m.Table12->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table12->FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table12->FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Aktief"));
        m.Table12->Post();
    }
    transaction.commit();
    data::fillPayRunState(m);
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    m.Table12->SetIndexName(QStringLiteral("SNumeries"));
    m.Table12->SetMasterSource(m.DataSource16);
    m.Table12->SetMasterFields(QStringLiteral("Nommer"));
    m.Table16->First();
}

double hoursOf(int row, int day, int run)
{
    return double((row + day + run) % 12) + 0.5;
}

// The register sheet of `count` pay sheets for run `run`, as a workbook and as CSV.
void writeRegisters(int count, int run, const QString &xlsx, const QString &csv)
{
    excel::Workbook book;
    excel::Sheet &sheet = book.addSheet(QStringLiteral("Register"));
    QStringList lines{QStringLiteral("Register"), QString(), QString(), QStringLiteral("Number,Name")};
    for (int n = 1; n <= count; ++n) {
        const int row = fastentry::kRegisterFirstRow + n - 1;
        sheet.setNumber(row, 1, n);
        sheet.setText(row, 2, QStringLiteral("Werker %1").arg(n));
        QStringList cells{QString::number(n), QStringLiteral("Werker %1").arg(n)};
        for (int d = 0; d < fastentry::kRegisterDays; ++d) {
            sheet.setNumber(row, fastentry::kRegisterFirstDayColumn + d, hoursOf(n, d, run));
            cells << QString::number(hoursOf(n, d, run));
        }
        lines << cells.join(QLatin1Char(','));
    }
    book.save(xlsx);
    rtl::WriteTextFile(csv, lines);
}

// The engine's loop: every pay sheet read, edited, `set` and posted, in one
// transaction, with the grids still.
qint64 engineLoop(store::Table &sheets, const std::function<void(int)> &set)
{
    QElapsedTimer timer;
    timer.start();
    store::ControlsOff off(sheets);
    store::Transaction transaction(sheets.database());
    int row = 0;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        sheets.Edit();
        set(++row);
        sheets.Post();
    }
    transaction.commit();
    return timer.nsecsElapsed();
}

qint64 timed(const std::function<void()> &job)
{
    QElapsedTimer timer;
    timer.start();
    job();
    return timer.nsecsElapsed();
}

using kv::bench::ms;

struct Pair {
    qint64 job = 0;
    qint64 loop = 0;
};

void report(const char *name, std::vector<Pair> runs)
{
    const auto best = [&](qint64 Pair::*member) {
        qint64 out = runs.front().*member;
        for (const Pair &p : runs)
            out = std::min(out, p.*member);
        return out;
    };
    const qint64 job = best(&Pair::job), loop = best(&Pair::loop);
    std::printf("%-24s %9.1f ms   engine loop %9.1f ms   ratio %5.2f (target at most 2)\n", name, ms(job), ms(loop),
                double(job) / double(loop));
}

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
        std::vector<store::Field *> days;
        for (const QString &name : fastentry::registerDayFields())
            days.push_back(&sheets.FieldByName(name));

        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("register.xlsx"));
        const QString csv = dir.filePath(QStringLiteral("register.csv"));
        std::vector<Pair> xlsxRuns, csvRuns, forAllRuns;
        for (int run = 0; run < kRuns; ++run) {
            const auto setDays = [&](int offset) {
                return [&, offset](int row) {
                    for (int d = 0; d < fastentry::kRegisterDays; ++d)
                        days[size_t(d)]->SetAsFloat(hoursOf(row, d, offset));
                };
            };
            writeRegisters(count, 2 * run, xlsx, csv);
            Pair x;
            x.job = timed([&] { fastentry::importRegisterFile(sheets, xlsx); });
            x.loop = engineLoop(sheets, setDays(2 * run + 100));
            xlsxRuns.push_back(x);
            writeRegisters(count, 2 * run + 1, xlsx, csv);
            Pair c;
            c.job = timed([&] { fastentry::importRegisterFile(sheets, csv); });
            c.loop = engineLoop(sheets, setDays(2 * run + 101));
            csvRuns.push_back(c);
        }

        ForAllDialogs dialogs;
        ui::DialogService *previous = ui::setDialogService(&dialogs);
        {
            fastentry::TSpoedForm form(fastentry::kQuantities);
            form.RekList->setCurrentIndex(11);  // account 12, the deduction `Bedrag2`
            store::Field &amount = sheets.FieldByName(QStringLiteral("Bedrag2"));
            for (int run = 0; run < kRuns; ++run) {
                dialogs.amount = QString::number(25 + run);
                Pair p;
                p.job = timed([&] { form.BitBtn2Click(); });
                p.loop = engineLoop(sheets, [&](int) { amount.SetAsFloat(40 + run); });
                forAllRuns.push_back(p);
            }
        }
        ui::setDialogService(previous);

        std::printf("fast entry over %d pay sheets (best of %d runs each)\n", count, kRuns);
        report("register import .xlsx", xlsxRuns);
        report("register import CSV", csvRuns);
        report("Amount for all", forAllRuns);
        m.closeAll();
    }
    return 0;
}
