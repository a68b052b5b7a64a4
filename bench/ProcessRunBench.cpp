// The processing run over a payroll of 5 000 employees, driven through the
// wizard with every step ticked and PAYE asked of the real tax-table
// library, then over 20 000. Prints the time per employee and the share of
// it spent in the PAYE step (the tax exchange: question file, library call,
// answer file), the time of each step, and the cost per employee of the
// larger payroll against the smaller.
//
// Beside each run, in the same payroll, its floor: a raw SQLite walk that
// reads every pay sheet of the range and its employee, asks the tax-table
// calculation in process once, and writes the fields the run changes once
// per pay sheet, all in one transaction. The run is held to a multiple of
// that floor. Every time is given on the clock and in processor time of the
// thread, as the machine is shared.
//
//   process_run_bench [employees ...]      default 5000 20000

#include "BenchRun.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "payrun/TaxTableExchange.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/VerwerkWizFRun.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/PayRunDriving.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/ThreadCpuTime.h"
#include "taxtables/Exchange.h"
#include "taxtables/NumberText.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QVariant>

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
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


// ---------------------------------------------------------------- the floor

// A prepared statement of the floor, with its columns by name.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~RawStatement() { sqlite3_finalize(m_stmt); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return rc == SQLITE_ROW;
    }
    void reset() { sqlite3_reset(m_stmt); }
    int column(const char *name) const
    {
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(m_stmt, i), name) == 0)
                return i;
        throw std::runtime_error(std::string("no column ") + name);
    }
    // Every column of the current row, as a record read would take it.
    void readAll(std::vector<double> &numbers, std::vector<std::string> &texts) const
    {
        const int n = sqlite3_column_count(m_stmt);
        numbers.assign(n, 0);
        texts.resize(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: numbers[i] = sqlite3_column_double(m_stmt, i); break;
            case SQLITE_TEXT:
                texts[i].assign(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                size_t(sqlite3_column_bytes(m_stmt, i)));
                break;
            default: texts[i].clear(); break;
            }
        }
    }
    double number(int column) const { return sqlite3_column_double(m_stmt, column); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

void execRaw(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

double cents(double value) { return std::round(value * 100) / 100; }

std::string numberText(double value) { return kv::taxtables::generalNumberText(value, '.'); }

struct Figures {
    qint64 wall = 0;
    qint64 cpu = 0;
};

// The fields the run writes on a pay sheet, with what they are worked out
// from: the hours, the attendance bonus in slot 4, the leave increment and
// balance, the UIF, the PAYE with the taxable amount, the levy, the cents
// below the coin in slot 10, every deduction to cents and the balances
// that follow the deductions; on the employee, the leave totals.
constexpr const char *kFloorSheetUpdate =
    "UPDATE BSTAAT SET TotUreGewerk=?1, UreGewerk=?2, Hoev4=?3, Tarief4=?4, Verlofink=?5, Verlofbal=?6, "
    "Bedrag1=?7, Bedrag2=?8, Bedrag9=?9, Bedrag10=?10, BelasbareBedr=?11, SDLCalcTot=?12, SDLAmount=?13, "
    "Bal9=?14, Bal10=?15, Bal7=?16, Bal8=?17 WHERE rowid=?18";
constexpr const char *kFloorStaffUpdate =
    "UPDATE AANSTEL SET Verlofopgehoop=?1, BV=?2, OV=?3, SV=?4, MV=?5, ASV=?6 WHERE rowid=?7";

[[gnu::noinline]] Figures runFloor(store::Database &database)
{
    sqlite3 *db = database.handle();
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = kv::test::threadCpuNanos();

    // The chart once: the taxable and UIF percentages of the earnings and
    // the UIF ceiling.
    std::array<double, 21> taxablePercent{};
    std::array<double, 11> uifPercent{};
    double uifCeiling = 0;
    {
        RawStatement chart(db, "SELECT No, Bel, WVF, Plafon FROM REKENING");
        while (chart.step()) {
            const int no = int(chart.number(0));
            if (no >= 1 && no <= 20)
                taxablePercent[size_t(no)] = chart.number(1);
            if (no >= 1 && no <= 10)
                uifPercent[size_t(no)] = chart.number(2);
            if (no == 12)
                uifCeiling = chart.number(3);
        }
    }

    execRaw(db, "BEGIN");
    RawStatement sheets(db, "SELECT rowid, * FROM BSTAAT WHERE Betaal = 'Betaal' ORDER BY Nommer");
    RawStatement staff(db, "SELECT rowid, * FROM AANSTEL WHERE Nommer = ?");
    RawStatement writeSheet(db, kFloorSheetUpdate);
    RawStatement writeStaff(db, kFloorStaffUpdate);
    const auto columns = [&sheets](const char *prefix) {
        std::array<int, 11> out{};
        for (int n = 1; n <= 10; ++n)
            out[size_t(n)] = sheets.column((std::string(prefix) + std::to_string(n)).c_str());
        return out;
    };
    const std::array<int, 11> hoev = columns("Hoev"), tarief = columns("Tarief"), bedrag = columns("Bedrag"),
                              bal = columns("Bal");
    const int nommer = sheets.column("Nommer"), medical = sheets.column("Medcapped");
    std::vector<double> numbers;
    std::vector<std::string> texts;
    while (sheets.step()) {
        sheets.readAll(numbers, texts);
        sqlite3_bind_int64(staff.get(), 1, sqlite3_int64(numbers[size_t(nommer)]));
        qint64 staffRow = 0;
        if (staff.step()) {
            std::vector<double> staffNumbers;
            std::vector<std::string> staffTexts;
            staff.readAll(staffNumbers, staffTexts);
            staffRow = sqlite3_column_int64(staff.get(), 0);
        }
        staff.reset();

        std::array<double, 11> amount{};
        double earnings = 0, taxable = 0, uif = 0;
        for (int n = 1; n <= 10; ++n) {
            amount[size_t(n)] = cents(numbers[size_t(hoev[size_t(n)])] * numbers[size_t(tarief[size_t(n)])]);
            earnings += amount[size_t(n)];
            taxable += taxablePercent[size_t(n)] * amount[size_t(n)] / 100;
            uif += uifPercent[size_t(n)] * amount[size_t(n)] / 100;
            taxable -= taxablePercent[size_t(n + 10)] * numbers[size_t(bedrag[size_t(n)])] / 100;
        }
        uif = cents(std::min(uif, uifCeiling / 100));
        const std::string question = numberText(taxable) + "\r\n40\r\n12\r\n2026\r\n";
        const std::string answer = kv::taxtables::answerLine(kv::taxtables::Country::SouthAfrica, question);
        const double paye = cents(std::strtod(answer.c_str(), nullptr)) - numbers[size_t(medical)];
        double deductions = paye + uif;
        for (int n = 3; n <= 9; ++n)
            deductions += numbers[size_t(bedrag[size_t(n)])];
        const double net = cents(earnings - deductions);
        const double belowCoin = cents(net - std::floor(net));

        sqlite3_stmt *w = writeSheet.get();
        const double values[] = {numbers[size_t(hoev[1])], 160, numbers[size_t(hoev[1])], 1.0, 1.25, 1.25,
                                 paye, uif, 0.0, belowCoin, cents(taxable), earnings, cents(earnings) / 100,
                                 numbers[size_t(bal[9])] - paye, numbers[size_t(bal[10])] - uif,
                                 numbers[size_t(bal[7])], numbers[size_t(bal[8])] - belowCoin};
        for (int i = 0; i < int(std::size(values)); ++i)
            sqlite3_bind_double(w, i + 1, values[i]);
        sqlite3_bind_int64(w, int(std::size(values)) + 1, sqlite3_column_int64(sheets.get(), 0));
        writeSheet.step();
        writeSheet.reset();
        if (staffRow != 0) {
            for (int i = 1; i <= 6; ++i)
                sqlite3_bind_double(writeStaff.get(), i, 0.0);
            sqlite3_bind_int64(writeStaff.get(), 7, staffRow);
            writeStaff.step();
            writeStaff.reset();
        }
    }
    execRaw(db, "COMMIT");
    return {timer.nsecsElapsed(), kv::test::threadCpuNanos() - cpuStart};
}

// ---------------------------------------------------------------- the run

using kv::bench::ms;

// One tax question as the run puts it (through "Vraag.txt" and
// "Antwoord.txt", the library held loaded) against the same answer in
// process, in microseconds each, on the clock.
std::pair<double, double> questionCosts(int questions)
{
    payrun::TaxTablesLibrary library(taxLibrary().isEmpty() ? payrun::taxTablesLibraryPath() : taxLibrary());
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    for (int i = 0; i < questions; ++i)
        sum += library.ask(QStringLiteral("BelastRSA"), {8000.0 + i % 9000, 40 + i % 30 / 7.0, 12, 2026});
    const qint64 files = timer.nsecsElapsed();
    timer.restart();
    for (int i = 0; i < questions; ++i) {
        const std::string question = numberText(8000.0 + i % 9000) + "\r\n" + numberText(40 + i % 30 / 7.0)
                                     + "\r\n12\r\n2026\r\n";
        sum += std::strtod(kv::taxtables::answerLine(kv::taxtables::Country::SouthAfrica, question).c_str(), nullptr);
    }
    const qint64 inProcess = timer.nsecsElapsed();
    if (sum < 0)
        std::printf("no tax\n");  // keeps the answers from being optimised away
    return {double(files) / questions / 1e3, double(inProcess) / questions / 1e3};
}

double ratio(qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; }

struct RunFigures {
    int employees = 0;
    Figures run;
    Figures floor;
    bool ok = true;
};

RunFigures processOnce(int count)
{
    RunFigures figures{count, {}, {}, true};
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
    figures.run = {runNanos, runCpuNanos};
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
    // The floor in the same payroll, after the run's figures are taken.
    figures.floor = runFloor(sheets.database());
    std::printf("floor (raw SQLite walk):%.0f ms (processor time %.0f ms), %.3f ms per employee\n",
                ms(figures.floor.wall), ms(figures.floor.cpu), ms(figures.floor.wall) / count);
    std::printf("run / floor:            %.2f (target <= 4; in processor time %.2f)\n",
                ratio(figures.run.wall, figures.floor.wall), ratio(figures.run.cpu, figures.floor.cpu));
    const auto [files, inProcess] = questionCosts(2000);
    std::printf("a tax question:         %.1f us through the files, %.1f us in process\n", files, inProcess);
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
    kv::bench::useOffscreenUnlessChosen();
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
        const RunFigures &small = runs.front();
        const RunFigures &large = runs.back();
        const auto perEmployee = [](const RunFigures &r, qint64 nanos) { return ms(nanos) / r.employees; };
        std::printf("per employee %d / %d: %.2f (target <= 1.3; in processor time %.2f)\n", large.employees,
                    small.employees, perEmployee(large, large.run.wall) / perEmployee(small, small.run.wall),
                    perEmployee(large, large.run.cpu) / perEmployee(small, small.run.cpu));
    }
    return ok ? 0 : 1;
}
