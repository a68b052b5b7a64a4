// Opening the pay-sheet form on a payroll of 5 000 employees offscreen: the
// first opening (which numbers every pay sheet), a later one, and a move to
// the next pay sheet with the whole form painted again, the median of many
// (and of the move alone). Each opening is timed from the form's creation
// until it is shown with its showing handler done and its window on the
// screen, painted once.
//
//   paysheet_form_bench [employees [moves]]      default 5000 201

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "paysheet/Bstate.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using namespace kv;
using Values = std::initializer_list<std::pair<const char *, QVariant>>;

void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void setUpPayroll(data::TFormdata &m, int count)
{
    store::OpenedTables open{m.Tablemagt, m.Table6, m.Table16, m.Table12, m.TableOntslag};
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
                               {"Tarief2", tariff * 1.5}, {"Bedrag1", 1500.0 + n % 400}, {"Bedrag2", 148.0},
                               {"Bal5", 5000.0}, {"WVF", "Geregistreer"}});
        m.Table16->Post();
        m.Table12->Append();
        setValues(*m.Table12, {{"Nommer", n}, {"Van & voorletters", QStringLiteral("Werker %1").arg(n)},
                               {"Posbenaming", QStringLiteral("Pos %1").arg(n % 7)}, {"Geslag", n % 2 ? "M" : "V"},
                               {"ETI", n % 5 == 0 ? "X" : ""},
                               {"Geboortedatum", QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28)}});
        m.Table12->Post();
        if (n % 10 == 0) {
            m.TableOntslag->Append();
            setValues(*m.TableOntslag, {{"Nommer", n}, {"Indiensdatum", QDate(2020, 1 + n % 12, 1)}});
            m.TableOntslag->Post();
        }
    }
    transaction.commit();
}

using kv::bench::ms;

struct Opening {
    qint64 open = 0;
    qint64 openCpu = 0;
    std::vector<qint64> moves;  // the move and the repaint
    std::vector<qint64> steps;  // the move alone
    std::vector<qint64> moveCpus;
};

// The window system puts a shown window on the screen when events are
// processed; until then nothing of it is painted.
void waitUntilExposed(QWidget &form)
{
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Creates and shows the form; while it is shown, moves through `moves` pay
// sheets one at a time with a repaint each, then closes it.
Opening openForm(kv::test::TestPayroll &payroll, int moves)
{
    Opening out;
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = kv::test::threadCpuNanos();
    paysheet::TFormbstaat form;
    payroll.onModal([&](ui::Form &) {
        waitUntilExposed(form);
        form.repaint();
        out.open = timer.nsecsElapsed();
        out.openCpu = kv::test::threadCpuNanos() - cpuStart;
        store::Table &sheets = *data::Formdata->Table16;
        sheets.First();
        form.repaint();
        for (int i = 0; i < moves && !sheets.Eof(); ++i) {
            QElapsedTimer move;
            move.start();
            const qint64 moveCpu = kv::test::threadCpuNanos();
            sheets.Next();
            out.steps.push_back(move.nsecsElapsed());
            form.repaint();
            out.moves.push_back(move.nsecsElapsed());
            out.moveCpus.push_back(kv::test::threadCpuNanos() - moveCpu);
        }
        form.BitBtn1->click();
        return int(ui::mrNone);
    });
    form.ShowModal();
    payroll.onModal({});
    return out;
}

double median(std::vector<qint64> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return ms(values[values.size() / 2]);
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    const int moves = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 201;
    kv::test::TestMainWindow window;
    window.gebruiker = QStringLiteral("Bench");
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    int rc = 0;
    {
        kv::test::TestPayroll payroll;
        data::UserLevel = 3;
        data::setRulesToday(QDate(2025, 3, 10));
        data::TFormdata &m = payroll.formdata();
        QElapsedTimer timer;
        timer.start();
        setUpPayroll(m, count);
        std::printf("pay-sheet form on %d employees\n", count);
        std::printf("payroll set-up:        %9.1f ms\n", ms(timer.nsecsElapsed()));

        const Opening first = openForm(payroll, 0);
        const Opening later = openForm(payroll, moves);
        const double move = median(later.moves);
        std::printf("first open:            %9.1f ms (target <= 2000; processor time %.1f ms)\n", ms(first.open),
                    ms(first.openCpu));
        std::printf("later open:            %9.1f ms (target <= 1000; processor time %.1f ms)\n", ms(later.open),
                    ms(later.openCpu));
        std::printf("record move + repaint: %9.3f ms median of %zu (target <= 1; processor time %.3f ms)\n", move,
                    later.moves.size(), median(later.moveCpus));
        std::printf("  of which the move:   %9.3f ms median\n", median(later.steps));
        if (!payroll.dialogs().problems().isEmpty()) {
            std::fprintf(stderr, "unexpected dialogs: %s\n", qPrintable(payroll.dialogs().problems()));
            rc = 1;
        }
        m.closeAll();
        data::setRulesToday(QDate());
    }
    return rc;
}
