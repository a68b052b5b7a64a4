// The processing run over a payroll of 5 000 employees, driven through the
// wizard with every step ticked and PAYE asked of the real tax-table
// library, then over 20 000. Prints the time per employee and the share of
// it spent in the PAYE step (the tax exchange: question file, library load,
// answer file), the time of each step, and the cost per employee of the
// larger payroll against the smaller.
//
//   process_run_bench [employees ...]      default 5000 20000

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/VerwerkWizFRun.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/PayRunDriving.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QVariant>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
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

// Runs the real calculations and keeps the time of each step apart.
class TimedSteps : public payrun::StepRunner {
public:
    explicit TimedSteps(std::array<qint64, 16> &nanos) : m_nanos(nanos) {}
    void run(payrun::ProcessStep step, data::TFormdata &module, const payrun::ProcessSettings &settings,
             const payrun::ProgressTick &tick) override
    {
        QElapsedTimer timer;
        timer.start();
        m_real->run(step, module, settings, tick);
        m_nanos[size_t(step)] += timer.nsecsElapsed();
    }

private:
    std::unique_ptr<payrun::StepRunner> m_real = payrun::calculationSteps();
    std::array<qint64, 16> &m_nanos;
};

QString taxLibrary()
{
#ifdef TAXTABLES_LIBRARY
    return QStringLiteral(TAXTABLES_LIBRARY);
#else
    return {};  // libTaxtables.so beside the executable
#endif
}

// The company, the period, the chart and the work group: earnings 1 to 3
// taxable and UIF-bearing, deduction 12 the UIF with its ceiling, 15 the
// medical scheme, 16 a pension half deductible.
void setUpCompany(data::TFormdata &m)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table4, m.Table6})
        t->Open();
    m.Tablemagt->First();
    m.Tablemagt->Edit();
    setValues(*m.Tablemagt, {{"Periode", 1}, {"Afronding", "01c"}, {"Afronding1", "Na Onder"},
                             {"BetaalPeriode", "Maandeliks"}, {"BelastingTabelle", "R.S.A."},
                             {"Belastingjaar", 2026}, {"Oortydtarief1", 1.5}, {"Oortydtarief2", 2.0}});
    m.Tablemagt->Post();

    m.Table6->Append();
    setValues(*m.Table6, {{"Periodenr", 1}, {"Begindatum", QDate(2025, 3, 1)}, {"Einddatum", QDate(2025, 3, 31)}});
    m.Table6->Post();

    m.Table4->Append();
    m.Table4->FieldByName(QStringLiteral("Werkspan")).SetAsString(QStringLiteral("A"));
    m.Table4->Post();

    const auto account = [&](int no, Values values) {
        m.Table1->Locate(QStringLiteral("No"), no);
        m.Table1->Edit();
        setValues(*m.Table1, values);
        m.Table1->Post();
    };
    for (int no = 1; no <= 3; ++no)
        account(no, {{"Bel", 100}, {"WVF", 1}});
    for (int no = 11; no <= 20; ++no)
        account(no, {{"Bel", 0}});
    account(12, {{"Vloer", 0}, {"Plafon", 177.12}});
    account(15, {{"Kode", "4005"}});
    account(16, {{"Bel", 50}});
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table4, m.Table6})
        t->Close();
}

// Pay sheets and employees in one transaction: normal hours, overtime and
// an allowance with quantities and tariffs, a medical scheme, a pension
// and a loan; every employee registered for PAYE, UIF and the levy.
void addEmployees(data::TFormdata &m, int count)
{
    store::Table &sheets = *m.Table16;
    store::Table &staff = *m.Table12;
    sheets.Open();
    staff.Open();
    {
        store::Transaction transaction(sheets.database());
        for (int n = 1; n <= count; ++n) {
            const double tariff = 60.0 + (n % 300);
            sheets.Append();
            sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
            sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
            sheets.FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
            setValues(sheets, {{"Werkspan", "A"},
                               {"Hoev1", 160 + n % 20}, {"Tarief1", tariff},
                               {"Hoev2", n % 12}, {"Tarief2", tariff * 1.5},
                               {"Hoev3", 1}, {"Tarief3", 350 + n % 50},
                               {"Bedrag5", 1200 + n % 300}, {"Bedrag6", 0.08 * 160 * tariff},
                               {"Bedrag7", n % 3 == 0 ? 500 : 0},
                               {"LBS", "Geregistreer"}, {"WVF", "Geregistreer"},
                               {"A_Vas1", 2}, {"A_Vas2", 2}, {"A_Vas3", 2}});
            sheets.Post();

            staff.Append();
            staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
            staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("Werker %1").arg(n));
            setValues(staff, {{"SkillsDev", "Geregistreer"},
                              {"Geboortedatum", QDate(1960 + n % 45, 1 + n % 12, 1 + n % 28)}});
            staff.Post();
        }
        transaction.commit();
    }
    sheets.Close();
    staff.Close();
}

double ms(qint64 nanos) { return double(nanos) / 1e6; }

struct RunFigures {
    int employees = 0;
    qint64 run = 0;
    qint64 runCpu = 0;
    bool ok = true;
};

RunFigures processOnce(int count)
{
    RunFigures figures{count, 0, 0, true};
    kv::test::TestPayroll payroll;
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(payroll.payrollFolder());  // where the tax exchange files go
    data::UserLevel = 3;
    data::setRulesToday(QDate(2025, 3, 10));
    data::HoursFactor = 9;
    data::TFormdata &m = payroll.formdata();

    QElapsedTimer timer;
    timer.start();
    setUpCompany(m);
    addEmployees(m, count);
    kv::test::openPaySheetTables(m);
    const qint64 setupNanos = timer.nsecsElapsed();

    std::array<qint64, 16> stepNanos{};
    qint64 runNanos = 0;
    qint64 runCpuNanos = 0;
    qint64 pagesNanos = 0;
    {
        payrun::TVerwerkWizForm wizard;
        wizard.TaxLibrary = taxLibrary();
        wizard.SetStepRunner(std::make_unique<TimedSteps>(stepNanos));
        timer.restart();
        const qint64 cpuStart = kv::test::threadCpuNanos();
        const bool ran = kv::test::driveEveryStep(wizard, &pagesNanos);
        runNanos = timer.nsecsElapsed();
        runCpuNanos = kv::test::threadCpuNanos() - cpuStart;
        if (!ran || !payroll.dialogs().shown().empty()) {
            std::fprintf(stderr, "the run did not complete: %s\n",
                         payroll.dialogs().shown().empty() ? "page flow"
                                                           : qPrintable(payroll.dialogs().last().text));
            figures.ok = false;
        }
    }
    figures.run = runNanos;
    figures.runCpu = runCpuNanos;
    double payeTotal = 0;
    int taxed = 0;
    store::Table &sheets = *m.Table16;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const double paye = sheets.FieldByName(QStringLiteral("Bedrag1")).AsFloat();
        payeTotal += paye;
        taxed += paye > 0 ? 1 : 0;
    }

    qint64 stepsTotal = 0;
    for (qint64 n : stepNanos)
        stepsTotal += n;
    const qint64 payeNanos = stepNanos[size_t(payrun::ProcessStep::Paye)];
    std::printf("employees:              %d\n", count);
    std::printf("payroll set-up:         %.0f ms\n", ms(setupNanos));
    std::printf("processing run (wizard):%.0f ms (processor time of the thread %.0f ms)\n", ms(runNanos),
                ms(runCpuNanos));
    std::printf("time per employee:      %.3f ms\n", ms(runNanos) / count);
    std::printf("  range and pages:      %.3f ms (Opsies to Keuse: range filter and presets)\n",
                ms(pagesNanos) / count);
    std::printf("  of which steps:       %.3f ms\n", ms(stepsTotal) / count);
    std::printf("  of which PAYE:        %.3f ms (%.1f %% of the run)\n", ms(payeNanos) / count,
                runNanos ? 100.0 * double(payeNanos) / double(runNanos) : 0.0);
    std::printf("per step (ms/employee):");
    for (payrun::ProcessStep step : {payrun::ProcessStep::HoursWorked, payrun::ProcessStep::EtiHours,
                                     payrun::ProcessStep::AttendanceBonus, payrun::ProcessStep::LeaveIncrement,
                                     payrun::ProcessStep::CopyLeaveIncrement, payrun::ProcessStep::UifAndFormulas,
                                     payrun::ProcessStep::Paye, payrun::ProcessStep::SkillsLevy,
                                     payrun::ProcessStep::RoundNetDown, payrun::ProcessStep::LeaveBalances})
        std::printf(" %.3f", ms(stepNanos[size_t(step)]) / count);
    std::printf("\n");
    std::printf("PAYE deducted:          %.2f on %d pay sheets\n", payeTotal, taxed);
    if (count == 5000)
        std::printf("target 5 s:             %s\n", runNanos <= 5'000'000'000LL ? "met" : "MISSED");
    std::fflush(stdout);

    m.closeAll();
    data::resetPayRunState();
    data::setRulesToday(QDate());
    QDir::setCurrent(previousFolder);
    return figures;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::vector<int> sizes{5000, 20000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    }

    kv::test::TestMainWindow window;
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    std::vector<RunFigures> runs;
    bool ok = true;
    for (int count : sizes) {
        runs.push_back(processOnce(count));
        ok = ok && runs.back().ok;
    }
    if (runs.size() > 1) {
        const auto perEmployee = [](const RunFigures &r, qint64 nanos) { return ms(nanos) / r.employees; };
        std::printf("per employee %d / %d: %.2f (target <= 1.3; in processor time %.2f)\n", runs.back().employees,
                    runs.front().employees,
                    perEmployee(runs.back(), runs.back().run) / perEmployee(runs.front(), runs.front().run),
                    perEmployee(runs.back(), runs.back().runCpu) / perEmployee(runs.front(), runs.front().runCpu));
    }
    return ok ? 0 : 1;
}
