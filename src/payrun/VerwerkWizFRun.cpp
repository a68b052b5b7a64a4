#include "payrun/VerwerkWizFRun.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/TemplateContent.h"
#include "data/Unitdata.h"
#include "payrun/ProcessStepsSupport.h"
#include "payrun/Uif.h"
#include "payrun/VerwerkWizF.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace kv::payrun {

using store::Table;

namespace {

const QString kRegistered = QStringLiteral("Geregistreer");

using data::fd;

bool registered(Table &sheets, const QString &field)
{
    return sheets.FieldByName(field).AsString() == kRegistered;
}

// Every so often during a walk over the pay sheets: often enough for a
// progress bar to move smoothly, seldom enough that the window's work
// costs nothing beside the walk's.
class NowAndThen {
public:
    NowAndThen() { m_since.start(); }
    bool due()
    {
        if (m_since.elapsed() < kIntervalMs)
            return false;
        m_since.restart();
        return true;
    }

private:
    static constexpr qint64 kIntervalMs = 50;
    QElapsedTimer m_since;
};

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
            return CalcUifAndFormulas(module, settings, tick);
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
        store::Field &amount = detail::slotField(sheets, detail::Slot::Bedrag, k);
        amount.SetAsCurrency(RoundCurrencyToCents(amount.AsCurrency()));
    }
}

// The first number field of the record whose value no money arithmetic can
// take: an infinity, NaN or beyond the four-decimal currency type.
const store::Field *unworkableField(store::DataSet &ds)
{
    if (!ds.Active())
        return nullptr;
    const auto &defs = ds.layout().fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const store::FieldType type = defs[i].type;
        if (type != store::FieldType::Float && type != store::FieldType::Money && type != store::FieldType::Currency)
            continue;
        const QVariant &v = ds.valueAt(i);
        if (!v.isNull() && !rtl::FitsCurrency(v.toDouble()))
            return &ds.Fields(i);
    }
    return nullptr;
}

// The field of the current pay sheet, else of its employee, that holds a
// value no money arithmetic can take.
const store::Field *unworkableField(data::TFormdata &module)
{
    const store::Field *field = unworkableField(*module.Table16);
    return field ? field : unworkableField(*module.Table12);
}

// The error that stops the run on a pay sheet whose figures cannot be worked
// with, naming the employee and the field (or, when no field holds such a
// value, what failed).
KovaldiError unworkableValueError(data::TFormdata &module, const QString &failure)
{
    const bool english = data::mainWindow().Eng();
    QString what = failure;
    if (const store::Field *field = unworkableField(module)) {
        what = (english ? QStringLiteral("the field '%1' holds %2, which cannot be worked with")
                        : QStringLiteral("die veld '%1' bevat %2, waarmee nie gewerk kan word nie"))
                   .arg(field->FieldName(), rtl::FloatToStr(field->Value().toDouble()));
    }
    return KovaldiError((english ? QStringLiteral("The pay sheet of employee %1 could not be processed: %2. The "
                                                  "processing has stopped; no pay sheet has been changed.")
                                 : QStringLiteral("Die betaalstaat van werknemer %1 kon nie verwerk word nie: %2. "
                                                  "Die verwerking is gestaak; geen betaalstaat is verander nie."))
                            .arg(detail::employeeLabel(module), what));
}

// Runs the steps on the current pay sheet. A value that cannot be worked
// with stops the run before any step meets it; one that a step makes
// (an overflow along the way) stops it as the step fails.
void processPaySheet(data::TFormdata &module, const std::function<void()> &steps)
{
    if (unworkableField(module))
        throw unworkableValueError(module, QString());
    try {
        steps();
    } catch (const rtl::ConversionError &e) {
        throw unworkableValueError(module, e.message());
    }
}

// The settings that leave UIF at 0, named as the account setup shows them
// and where they are kept.
QString uifGapsText(const UifSetupGaps &gaps, bool english)
{
    QStringList named;
    if (gaps.noPercentage)
        named << (english ? QStringLiteral("the UIF percentage of every earning account is 0 (account setup, "
                                           "\"Werkloosheidversekering\" \"%\": REKENING accounts 1 to 10, WVF)")
                          : QStringLiteral("die WVF-persentasie van elke verdienste-rekening is 0 (rekening opstelling, "
                                           "\"Werkloosheidversekering\" \"%\": REKENING rekeninge 1 tot 10, WVF)"));
    if (gaps.noCeiling)
        named << (english ? QStringLiteral("the UIF ceiling of account 12 is 0 (account setup, "
                                           "\"Werkloosheidversekering\" \"Plafon\": REKENING account 12, Plafon)")
                          : QStringLiteral("die WVF-plafon van rekening 12 is 0 (rekening opstelling, "
                                           "\"Werkloosheidversekering\" \"Plafon\": REKENING rekening 12, Plafon)"));
    return named.join(english ? QStringLiteral(" and ") : QStringLiteral(" en "));
}

bool anyRegisteredForUif(Table &sheets)
{
    bool any = false;
    readInOneTransaction(sheets, [&sheets, &any] {
        // Only the pay sheets are read: the employee follows once, at the end.
        store::ControlsOff quiet(sheets);
        for (sheets.First(); !sheets.Eof() && !any; sheets.Next())
            any = registered(sheets, QStringLiteral("WVF"));
    });
    return any;
}

// With UIF chosen for a range that has employees registered for it, and a
// chart that gives no UIF, one question naming the missing setting; the run
// goes on only on Yes. A payroll of a country without the contribution
// (Eswatini) has nothing to set up, and is not asked.
bool uifSetupAccepted(data::TFormdata &module, const ProcessChoices &choices)
{
    if (!choices.uif || !anyRegisteredForUif(*module.Table16))
        return true;
    const data::TaxCountry country = data::taxCountryOf(detail::companyText(module,
                                                                            QStringLiteral("BelastingTabelle")));
    if (!data::statutoryFigures(country).socialSecurity)
        return true;
    const UifSetupGaps gaps = uifSetupGaps(*module.Table1);
    if (!gaps.any())
        return true;
    const bool english = data::mainWindow().Eng();
    const QString question =
        english ? QStringLiteral("UIF is chosen, but %1, so every employee's UIF would be 0. Process anyway?")
                : QStringLiteral("WVF is gekies, maar %1, sodat elke werknemer se WVF 0 sal wees. Verwerk nogtans?");
    return ui::MessageDlg(question.arg(uifGapsText(gaps, english)), ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// The employee follows the current pay sheet, and the pay sheet's
// calculated fields that read the employee are worked out again, as the
// move would have had them while its controls were on.
void followPaySheet(data::TFormdata &module)
{
    module.Table12->FollowMaster();
    module.Table16->CalculateFields();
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

void readInOneTransaction(Table &table, const std::function<void()> &read)
{
    store::Transaction reading(table.database());
    read();
    reading.commit();
}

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

namespace {

const QString kPaidFilter = QStringLiteral("( Betaal = 'Betaal' )");

// The numbers and work groups of a range, as a filter condition.
QString withinRange(int firstNumber, int lastNumber, const QString &firstGroup, const QString &lastGroup)
{
    return QStringLiteral("( Nommer >= %1 ) and ( Nommer <= %2 ) and ( Werkspan >= %3 ) and ( Werkspan <= %4 )")
        .arg(firstNumber)
        .arg(lastNumber)
        .arg(store::QuotedFilterText(firstGroup), store::QuotedFilterText(lastGroup));
}

constexpr int kMostNamedLeftOut = 20;

}  // namespace

QString processRangeFilter(int firstNumber, int lastNumber, const QString &firstGroup, const QString &lastGroup)
{
    return kPaidFilter + QStringLiteral(" and ") + withinRange(firstNumber, lastNumber, firstGroup, lastGroup);
}

QStringList paySheetsOutsideRange(Table &sheets, int firstNumber, int lastNumber, const QString &firstGroup,
                                  const QString &lastGroup)
{
    // The complement of the range's own condition, so that a pay sheet is
    // named here exactly when the run's filter leaves it out.
    const QString outside = kPaidFilter + QStringLiteral(" and not ( ")
                            + withinRange(firstNumber, lastNumber, firstGroup, lastGroup) + QStringLiteral(" )");
    store::ControlsOff quiet(sheets);
    const store::KeepRow row(sheets);
    QStringList named;
    readInOneTransaction(sheets, [&] {
        store::KeepFilter filter(sheets, outside);
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            named << sheets.FieldByName(QStringLiteral("Nommer")).AsString() + QStringLiteral(" - ")
                         + sheets.FieldByName(QStringLiteral("Naam")).AsString();
    });
    return named;
}

QString partRunQuestion(const QStringList &leftOut, bool english)
{
    const qsizetype count = leftOut.size();
    QString text = english ? (count == 1 ? QStringLiteral("The range leaves out 1 paid pay sheet, which will not be "
                                                          "processed:")
                                         : QStringLiteral("The range leaves out %1 paid pay sheets, which will not be "
                                                          "processed:")
                                               .arg(count))
                           : (count == 1 ? QStringLiteral("Die reeks laat 1 betaalde betaalstaat uit, wat nie verwerk "
                                                          "sal word nie:")
                                         : QStringLiteral("Die reeks laat %1 betaalde betaalstate uit, wat nie verwerk "
                                                          "sal word nie:")
                                               .arg(count));
    for (const QString &entry : leftOut.mid(0, kMostNamedLeftOut))
        text += QLatin1Char('\n') + entry;
    if (count > kMostNamedLeftOut)
        text +=
            QLatin1Char('\n')
            + (english ? QStringLiteral("and %1 more.") : QStringLiteral("en nog %1.")).arg(count - kMostNamedLeftOut);
    text += QLatin1Char('\n')
            + (english ? QStringLiteral("Process only the range?") : QStringLiteral("Verwerk slegs die reeks?"));
    return text;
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
    // The presets: UIF when anyone of the range is registered for UIF or
    // the union, PAYE when anyone is registered for PAYE. The walk ends
    // where both are known.
    bool uif = false;
    bool paye = false;
    readInOneTransaction(sheets, [&] {
        sheets.SetFilter(processRangeFilter(*first, *last, BWspan->currentText(), EWspan->currentText()));
        sheets.SetFiltered(true);
        progress.Progress->SetMax(sheets.RecordCount());
        // The presets read the pay sheets alone: the employee and the other
        // tables linked to the pay sheet follow once, to where the walk
        // ends, instead of to every pay sheet.
        store::ControlsOff quiet(sheets);
        NowAndThen events;
        for (sheets.First(); !sheets.Eof() && !(uif && paye); sheets.Next()) {
            uif = uif || registered(sheets, QStringLiteral("WVF")) || registered(sheets, QStringLiteral("Vakbond"));
            paye = paye || registered(sheets, QStringLiteral("LBS"));
            progress.Progress->StepIt();
            if (events.due())
                ui::Application::ProcessMessages();
        }
    });
    progress.Progress->SetPosition(progress.Progress->Max());
    WvfCheck->setChecked(uif);
    LbsCheck->setChecked(paye);
    // The calculated fields of the pay sheet where the walk ended read its
    // employee, who has only now followed it.
    if (!sheets.IsEmpty())
        sheets.CalculateFields();
    if (fd().Tablemagt->FieldByName(QStringLiteral("Afronding1")).AsString() == QStringLiteral("Na Onder"))
        AfrondCheck->setChecked(true);
}

bool TVerwerkWizForm::RunPayrollProcess()
{
    data::TFormdata &module = fd();
    // Every setting a step converts or divides by is checked before any pay
    // sheet is touched; a bad one stops the run with its name.
    ProcessSettings settings = validateProcessSettings(Choices());
    if (!uifSetupAccepted(module, settings.choices))
        return false;
    Table &sheets = *module.Table16;

    const int count = sheets.RecordCount();
    const std::array<ui::ProgressBar *, 7> bars{ProgressBar1, ProgressBar3, ProgressBar4, ProgressBar5,
                                                ProgressBar6, ProgressBar7, ProgressBar2};
    for (ui::ProgressBar *bar : bars) {
        bar->SetMin(0);
        bar->SetMax(count);
        bar->SetPosition(0);
        bar->SetStep(1);
    }
    ui::Application::ProcessMessages();

    // Each bar steps on every call; the bars are painted now and then.
    const auto repaints = std::make_shared<NowAndThen>();
    const auto repaintBars = [bars] {
        for (ui::ProgressBar *bar : bars)
            bar->repaint();
    };
    const auto tickOf = [this, repaints, repaintBars](ProcessStep step) -> ProgressTick {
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
        return [bar, repaints, repaintBars] {
            bar->StepIt();
            if (repaints->due())
                repaintBars();
        };
    };
    std::vector<std::pair<ProcessStep, ProgressTick>> steps;
    for (ProcessStep step : plannedSteps(settings.choices))
        steps.emplace_back(step, tickOf(step));
    // What every pay sheet reads alike is read once: the chart, the library.
    prepareWalk(settings, module);

    // Nothing that shows or follows the pay sheets is told of every field
    // set, post and move of the walk: the employee is brought to each pay
    // sheet here, and the rest follows once, to where the walk ends (also
    // after a failure, when the run's changes are undone).
    store::ControlsOff quiet(sheets);
    // The run is one action on the payroll: it lands whole or not at all.
    store::Transaction transaction(sheets.database());
    // The steps set many fields of each pay sheet; the post calculates.
    store::NoCalcOnEdit noCalc({module.Table16, module.Table12});
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            followPaySheet(module);
            processPaySheet(module, [&] {
                // One edit of the pay sheet for all its steps, posted once.
                sheets.Edit();
                for (const auto &[step, tick] : steps)
                    m_steps->run(step, module, settings, tick);
                roundDeductions(sheets);
                sheets.Post();
            });
        }
    } catch (...) {
        cancelOpenEdits(module);
        repaintBars();
        throw;
    }
    transaction.commit();
    repaintBars();
    return true;
}

}  // namespace kv::payrun
