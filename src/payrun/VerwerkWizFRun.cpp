#include "payrun/VerwerkWizFRun.h"

#include "data/Money.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizF.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>

namespace kv::payrun {

using store::Table;

namespace {

const QString kRegistered = QStringLiteral("Geregistreer");

data::TFormdata &fd()
{
    return *data::Formdata;
}

bool registered(Table &sheets, const QString &field)
{
    return sheets.FieldByName(field).AsString() == kRegistered;
}

class CalculationSteps : public StepRunner {
public:
    void run(ProcessStep step, data::TFormdata &module, const ProcessSettings &settings,
             const ProgressTick &tick) override
    {
        switch (step) {
        case ProcessStep::HoursWorked:
            return CalcHoursWorked(module);
        case ProcessStep::EtiHours:
            return FillEtiHours(module, settings);
        case ProcessStep::AttendanceBonus:
            return CalcAttendanceBonus(module, settings, tick);
        case ProcessStep::LeaveIncrement:
            return CalcLeaveIncrement(module, settings, tick);
        case ProcessStep::CopyLeaveIncrement:
            return CopyLeaveIncrement(module, settings, tick);
        case ProcessStep::UifAndFormulas:
            return CalcUifAndFormulas(module, tick);
        case ProcessStep::Paye:
            return CalcPaye(module, settings, tick);
        case ProcessStep::SkillsLevy:
            return CalcSkillsLevy(module, settings, tick);
        case ProcessStep::RoundNetDown:
            return RoundNetDown(module, tick);
        case ProcessStep::LeaveBalances:
            return UpdateLeaveBalances(module, tick);
        }
    }
};

// The edit the run leaves open on each pay sheet: every deduction to cents.
void roundDeductions(Table &sheets)
{
    sheets.Edit();
    for (int k = 1; k <= 10; ++k) {
        store::Field &amount = sheets.FieldByName(QStringLiteral("Bedrag%1").arg(k));
        amount.SetAsCurrency(RoundCurrencyToCents(amount.AsCurrency()));
    }
}

// An edit that a failing step left open is not posted by anyone.
void cancelOpenEdits(data::TFormdata &module)
{
    for (Table *t : {module.Table16, module.Table12}) {
        if (t->State() == store::DataSetState::Edit || t->State() == store::DataSetState::Insert)
            t->Cancel();
    }
}

}  // namespace

std::optional<int> employeeNumberOfEntry(const QString &entry)
{
    const int hyphen = entry.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return std::nullopt;
    QString number = entry.left(hyphen);
    if (number.endsWith(QLatin1Char(' ')))
        number.chop(1);
    int value = 0;
    if (!rtl::TryStrToInt(number, value))
        return std::nullopt;
    return value;
}

QString processRangeFilter(int firstNumber, int lastNumber, const QString &firstGroup, const QString &lastGroup)
{
    return QStringLiteral("( Betaal = 'Betaal' ) and ( Nommer >= %1 ) and ( Nommer <= %2 ) and "
                          "( Werkspan >= %3 ) and ( Werkspan <= %4 )")
        .arg(firstNumber)
        .arg(lastNumber)
        .arg(store::QuotedFilterText(firstGroup), store::QuotedFilterText(lastGroup));
}

double RoundCurrencyToCents(double value)
{
    return data::RoundToCentsHalfEven(value);
}

std::vector<ProcessStep> plannedSteps(const ProcessChoices &c)
{
    std::vector<ProcessStep> steps{ProcessStep::HoursWorked};
    const auto when = [&steps](bool chosen, ProcessStep step) {
        if (chosen)
            steps.push_back(step);
    };
    when(c.etiMode != EtiMode::Ignore, ProcessStep::EtiHours);
    when(c.bonus, ProcessStep::AttendanceBonus);
    when(c.leavePerHoursWorked, ProcessStep::LeaveIncrement);
    when(c.leaveEqualsIncrement, ProcessStep::CopyLeaveIncrement);
    when(c.uif, ProcessStep::UifAndFormulas);
    when(c.paye, ProcessStep::Paye);
    steps.push_back(ProcessStep::SkillsLevy);
    when(c.roundDown, ProcessStep::RoundNetDown);
    when(c.leaveBalances, ProcessStep::LeaveBalances);
    return steps;
}

std::unique_ptr<StepRunner> calculationSteps()
{
    return std::make_unique<CalculationSteps>();
}

// ---------------------------------------------------------------- the wizard's two routines

void TVerwerkWizForm::PrepareProcessRange()
{
    ui::TProgressForm progress;
    progress.Show();
    ui::Application::ProcessMessages();

    const std::optional<int> first = employeeNumberOfEntry(BKlok->currentText());
    const std::optional<int> last = employeeNumberOfEntry(EKlok->currentText());
    if (!first || !last)
        throw KovaldiError(QStringLiteral("No employee range is chosen"));
    Table &sheets = *fd().Table16;
    sheets.SetFilter(processRangeFilter(*first, *last, BWspan->currentText(), EWspan->currentText()));
    sheets.SetFiltered(true);
    progress.Progress->SetMax(sheets.RecordCount());

    WvfCheck->setChecked(false);
    LbsCheck->setChecked(false);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        if (registered(sheets, QStringLiteral("WVF")) || registered(sheets, QStringLiteral("Vakbond")))
            WvfCheck->setChecked(true);
        if (registered(sheets, QStringLiteral("LBS")))
            LbsCheck->setChecked(true);
        progress.StepIt();
        ui::Application::ProcessMessages();
    }
    if (fd().Tablemagt->FieldByName(QStringLiteral("Afronding1")).AsString() == QStringLiteral("Na Onder"))
        AfrondCheck->setChecked(true);
}

void TVerwerkWizForm::RunPayrollProcess()
{
    data::TFormdata &module = fd();
    // Every setting a step converts or divides by is checked before any pay
    // sheet is touched; a bad one stops the run with its name.
    const ProcessSettings settings = validateProcessSettings(Choices());
    Table &sheets = *module.Table16;

    const int count = sheets.RecordCount();
    for (ui::ProgressBar *bar : {ProgressBar1, ProgressBar3, ProgressBar4, ProgressBar5, ProgressBar6, ProgressBar7,
                                 ProgressBar2}) {
        bar->SetMin(0);
        bar->SetMax(count);
        bar->SetPosition(0);
        bar->SetStep(1);
    }
    ui::Application::ProcessMessages();

    const auto tickOf = [this](ProcessStep step) -> ProgressTick {
        ui::ProgressBar *bar = nullptr;
        switch (step) {
        case ProcessStep::AttendanceBonus: bar = ProgressBar1; break;
        case ProcessStep::UifAndFormulas: bar = ProgressBar3; break;
        case ProcessStep::Paye: bar = ProgressBar4; break;
        case ProcessStep::RoundNetDown: bar = ProgressBar5; break;
        case ProcessStep::LeaveBalances: bar = ProgressBar6; break;
        case ProcessStep::LeaveIncrement:
        case ProcessStep::CopyLeaveIncrement: bar = ProgressBar7; break;
        case ProcessStep::SkillsLevy: bar = ProgressBar2; break;
        case ProcessStep::HoursWorked:
        case ProcessStep::EtiHours: return {};
        }
        return [bar] {
            bar->StepIt();
            bar->repaint();
        };
    };
    std::vector<std::pair<ProcessStep, ProgressTick>> steps;
    for (ProcessStep step : plannedSteps(settings.choices))
        steps.emplace_back(step, tickOf(step));

    // The run is one action on the payroll: it lands whole or not at all.
    store::Transaction transaction(sheets.database());
    // The steps set many fields of each pay sheet; each post calculates.
    store::NoCalcOnEdit noCalc({module.Table16, module.Table12});
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            for (const auto &[step, tick] : steps)
                m_steps->run(step, module, settings, tick);
            roundDeductions(sheets);
        }
        sheets.CheckBrowseMode();
    } catch (...) {
        cancelOpenEdits(module);
        throw;
    }
    transaction.commit();
}

}  // namespace kv::payrun
