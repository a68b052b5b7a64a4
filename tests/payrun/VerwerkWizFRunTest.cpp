// The processing range and the run: the filter, the order of the steps on
// each pay sheet, the rounding of the deductions, the checks before the
// run, and a failing step.

#include "WizardFixture.h"

#include "data/Unitdata.h"
#include "payrun/VerwerkWizFControls.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/PayRunDriving.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <sqlite3.h>

namespace kv::payrun::test {

namespace {

using P = TVerwerkWizForm::Page;

TEST(ProcessRange, TheEmployeeNumberIsTheTextBeforeTheFirstHyphen)
{
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"12 - Smith-Jones", 12}, {"7 - A", 7}, {"12- X", 12}, {"", std::nullopt},
        {" - Naam", std::nullopt}, {"12", std::nullopt}, {"x1 - Y", std::nullopt},
    };
    for (const auto &[entry, number] : cases)
        EXPECT_EQ(employeeNumberOfEntry(QString::fromUtf8(entry)), number) << entry;
}

TEST(ProcessRange, WorkGroupNamesAreQuotedInTheFilter)
{
    EXPECT_EQ(processRangeFilter(1, 24999, QStringLiteral("O'Brien"), QStringLiteral("Z")),
              "( Betaal = 'Betaal' ) and ( Nommer >= 1 ) and ( Nommer <= 24999 ) and "
              "( Werkspan >= 'O''Brien' ) and ( Werkspan <= 'Z' )");
}

TEST(ProcessRun, DeductionsAreRoundedToCentsWithTiesToEven)
{
    const std::pair<double, double> cases[] = {
        {0.125, 0.12}, {0.375, 0.38}, {-0.125, -0.12}, {1.2349, 1.23}, {1.7712, 1.77}, {0, 0}};
    for (const auto &[value, rounded] : cases)
        EXPECT_DOUBLE_EQ(RoundCurrencyToCents(value), rounded) << value;
}

TEST(ProcessRun, TheStepsFollowTheChoicesInTheirFixedOrder)
{
    ProcessChoices none;
    none.leaveBalances = false;
    ProcessChoices all;
    all.etiMode = EtiMode::ByNumber;
    all.bonus = all.leavePerHoursWorked = all.leaveEqualsIncrement = all.uif = all.paye = all.roundDown = true;
    ProcessChoices some;
    some.etiMode = EtiMode::ByAccounts;
    some.paye = true;

    const auto names = [](const ProcessChoices &c) {
        QStringList list;
        for (ProcessStep step : plannedSteps(c))
            list << stepName(step);
        return list.join(' ');
    };
    EXPECT_EQ(names(none), "hours sdl");
    EXPECT_EQ(names(ProcessChoices{}), "hours sdl balances");
    EXPECT_EQ(names(some), "hours eti paye sdl balances");
    EXPECT_EQ(names(all), "hours eti bonus leave/N leave=inc uif paye sdl round balances");
}

class WizardRun : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        for (const char *group : {"A", "B", "O'Brien", "O'Brienx"})
            addGroup(QString::fromUtf8(group));
        addSheet(1, QStringLiteral("Een"), {{"Werkspan", "A"}});
        addSheet(2, QStringLiteral("Twee"), {{"Werkspan", "A"}, {"Betaal", "Betaal nie"}, {"LBS", "Geregistreer"}});
        addSheet(3, QStringLiteral("Drie"), {{"Werkspan", "B"}, {"Vakbond", "Geregistreer"}});
        addSheet(4, QStringLiteral("Vier"), {{"Werkspan", "O'Brien"}});
        addSheet(5, QStringLiteral("Vyf"), {{"Werkspan", "O'Brienx"}});
        addSheet(6, QStringLiteral("Ses"), {{"Werkspan", "A"}});
        for (int n = 1; n <= 6; ++n)
            addEmployee(n);
        openPaySheetTables();
    }

    // Chooses the range on Opsies (list positions) and leaves the page,
    // saying Yes to the part run: each range of these tests leaves paid pay
    // sheets out.
    static void chooseRange(TVerwerkWizForm &wizard, int firstSheet, int lastSheet, const QString &firstGroup,
                            const QString &lastGroup)
    {
        dialogs().answer(ui::mrYes, "Verwerk slegs die reeks?");
        selectRange(wizard, firstSheet, lastSheet, firstGroup, lastGroup);
        wizard.NextButtonClick();
    }
    static void selectRange(TVerwerkWizForm &wizard, int firstSheet, int lastSheet, const QString &firstGroup,
                            const QString &lastGroup)
    {
        wizard.BKlok->setCurrentIndex(firstSheet);
        wizard.EKlok->setCurrentIndex(lastSheet);
        wizard.BWspan->setCurrentIndex(wizard.BWspan->findText(firstGroup));
        wizard.EWspan->setCurrentIndex(wizard.EWspan->findText(lastGroup));
    }

    // Paid pay sheets "Werker" numbered `first` to `last` in group A.
    static void addWorkers(int first, int last)
    {
        store::Table &sheets = *fd().Table16;
        sheets.database().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE "
                                              "i < %2) INSERT INTO BSTAAT (Nommer, Naam, Betaal, Werkspan) "
                                              "SELECT i, 'Werker', 'Betaal', 'A' FROM n")
                                   .arg(first)
                                   .arg(last));
        sheets.Refresh();
    }

    static QStringList rangeNumbers()
    {
        QStringList numbers;
        store::Table &sheets = *fd().Table16;
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            numbers << sheets.FieldByName("Nommer").AsString();
        return numbers;
    }
};

TEST_F(WizardRun, ANameWithAnApostropheSelectsExactlyItsOwnPaySheets)
{
    TVerwerkWizForm wizard;
    chooseRange(wizard, 0, 5, "O'Brien", "O'Brien");
    EXPECT_EQ(rangeNumbers(), QStringList({"4"}));
    EXPECT_EQ(company("BWspan"), "O'Brien");
}

TEST_F(WizardRun, TheRangeTakesPaidPaySheetsWithinBothRangesAndPresetsTheChecks)
{
    TVerwerkWizForm wizard;
    chooseRange(wizard, 0, 4, "A", "B");  // numbers 1 to 5, groups A to B
    EXPECT_EQ(rangeNumbers(), QStringList({"1", "3"}));
    EXPECT_TRUE(wizard.WvfCheck->isChecked());   // 3 is union-registered
    EXPECT_FALSE(wizard.LbsCheck->isChecked());  // only 2 is PAYE-registered, and it is not paid
    EXPECT_FALSE(wizard.AfrondCheck->isChecked());

    // Back to Opsies and forward again replaces the range and the presets.
    setCompany({{"Afronding1", "Na Onder"}});
    fd().Tablemagt->Refresh();
    wizard.BackButtonClick();
    chooseRange(wizard, 0, 0, "A", "A");
    EXPECT_EQ(rangeNumbers(), QStringList({"1"}));
    EXPECT_FALSE(wizard.WvfCheck->isChecked());
    EXPECT_TRUE(wizard.AfrondCheck->isChecked());
}

// A range that leaves paid pay sheets out says so before anything is
// processed, naming them: No changes nothing, Yes goes on with the range
// alone. A pay sheet not paid this period is not one the range leaves out.
TEST_F(WizardRun, ARangeThatLeavesPaidPaySheetsOutAsksBeforeItIsProcessed)
{
    const QString question = "Die reeks laat 3 betaalde betaalstate uit, wat nie verwerk sal word nie:\n"
                             "4 - Vier\n5 - Vyf\n6 - Ses\nVerwerk slegs die reeks?";
    TVerwerkWizForm wizard;
    ASSERT_TRUE(fd().Table16->Locate("Nommer", 3));
    selectRange(wizard, 0, 4, "A", "B");  // numbers 1 to 5, groups A to B
    dialogs().answer(ui::mrNo, "Verwerk slegs die reeks?");
    wizard.NextButtonClick();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().text, question);
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    EXPECT_EQ(dialogs().last().buttons, ui::mbYesNo);
    EXPECT_EQ(dialogs().last().defaultButton, ui::mbNo);
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
    EXPECT_EQ(company("BKlok"), QVariant());
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_EQ(fd().Table16->FieldByName("Nommer").AsInteger(), 3);

    dialogs().answer(ui::mrYes, "Verwerk slegs die reeks?");
    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::ETIHours);
    EXPECT_EQ(rangeNumbers(), QStringList({"1", "3"}));

    // Back on Opsies, the pay sheets the range left filtered out are still named.
    wizard.BackButtonClick();
    dialogs().answer(ui::mrNo, "Verwerk slegs die reeks?");
    wizard.NextButtonClick();
    EXPECT_EQ(dialogs().last().text, question);
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
}

// The question names at most twenty pay sheets and counts the rest; one
// pay sheet is named in the singular. A paid pay sheet without a work group
// lies outside every range of work groups, the whole lists included.
TEST_F(WizardRun, TheQuestionNamesTwentyPaySheetsAndCountsTheRest)
{
    addWorkers(100, 124);
    ScopedLanguage english(true);
    {
        TVerwerkWizForm wizard;
        selectRange(wizard, 0, 4, "A", "B");
        dialogs().answer(ui::mrNo, "Process only the range?");
        wizard.NextButtonClick();
        QStringList expected{"The range leaves out 28 paid pay sheets, which will not be processed:", "4 - Vier",
                             "5 - Vyf", "6 - Ses"};
        for (int n = 100; n <= 116; ++n)
            expected << QStringLiteral("%1 - Werker").arg(n);
        expected << "and 8 more."
                 << "Process only the range?";
        EXPECT_EQ(dialogs().last().text.split('\n'), expected);
    }

    store::Table &sheets = *fd().Table16;
    sheets.database().exec(QStringLiteral("DELETE FROM BSTAAT WHERE Nommer >= 100"));
    sheets.Refresh();
    addSheet(8, "Agt");
    openPaySheetTables();
    TVerwerkWizForm wizard;
    selectRange(wizard, 0, wizard.EKlok->count() - 1, "A", "O'Brienx");  // the whole lists
    dialogs().answer(ui::mrNo, "Process only the range?");
    wizard.NextButtonClick();
    EXPECT_EQ(dialogs().last().text,
              "The range leaves out 1 paid pay sheet, which will not be processed:\n8 - Agt\nProcess only the range?");
}

// The presets' walk over a large range lets the window handle its events
// now and then (every 50 ms), not on every pay sheet.
TEST_F(WizardRun, TheRangeWalkLetsTheWindowWorkNowAndThenNotOnEveryPaySheet)
{
    // 3,000 more paid pay sheets in group A, nobody registered for PAYE, so
    // that the walk goes to the end of the range.
    addWorkers(100, 3099);
    TVerwerkWizForm wizard;
    int wakes = 0;
    QObject counter;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                     [&wakes] { ++wakes; });
    QElapsedTimer timer;
    timer.start();
    chooseRange(wizard, 0, wizard.EKlok->count() - 1, "A", "B");
    const qint64 elapsedMs = timer.elapsed();
    EXPECT_LE(wakes, 5 + elapsedMs / 50) << elapsedMs << " ms";
    EXPECT_EQ(rangeNumbers().size(), 3003);     // 1, 3, 6 and the 3,000
    EXPECT_TRUE(wizard.WvfCheck->isChecked());  // 3 is union-registered
    EXPECT_FALSE(wizard.LbsCheck->isChecked());
}

TEST_F(WizardRun, EachPaySheetOfTheRangeRunsTheChosenStepsInOrderThenRoundsItsDeductions)
{
    RecordingSteps::Log log;
    log.action = [](ProcessStep step, data::TFormdata &module) {
        if (step != ProcessStep::SkillsLevy)
            return;
        store::Table &sheet = *module.Table16;
        sheet.Edit();
        sheet.FieldByName("Bedrag3").SetAsCurrency(0.125);
        sheet.FieldByName("Bedrag4").SetAsCurrency(0.375);
        sheet.Post();
    };
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    chooseRange(wizard, 0, 4, "A", "B");
    wizard.RadioGroup1->Item(1)->click();
    wizard.Edit4->setText("160");
    wizard.NextButtonClick();  // ETIHours
    wizard.NextButtonClick();  // LeaveHrs
    wizard.BonusCheck->setChecked(true);
    wizard.CheckBox1->click();
    wizard.LbsCheck->setChecked(true);
    wizard.AfrondCheck->setChecked(true);
    wizard.NextButtonClick();  // Keuse
    ASSERT_EQ(wizard.ActivePage(), P::Bonus);
    wizard.NextButtonClick();
    ASSERT_EQ(wizard.ActivePage(), P::Verwerk);

    const QString order = "hours eti bonus leave/N uif paye sdl round balances";
    QStringList expected;
    for (const char *number : {"1", "3"})
        for (const QString &step : order.split(' '))
            expected << QString::fromLatin1(number) + ':' + step;
    EXPECT_EQ(log.calls, expected);
    for (int n : {1, 3}) {
        EXPECT_DOUBLE_EQ(sheet(n, "Bedrag3").toDouble(), 0.12) << n;
        EXPECT_DOUBLE_EQ(sheet(n, "Bedrag4").toDouble(), 0.38) << n;
    }
    for (int n : {2, 4, 5, 6})
        EXPECT_EQ(sheet(n, "Bedrag3"), QVariant()) << n;
    for (ui::ProgressBar *bar : {wizard.ProgressBar1, wizard.ProgressBar2, wizard.ProgressBar3, wizard.ProgressBar4,
                                 wizard.ProgressBar5, wizard.ProgressBar6, wizard.ProgressBar7}) {
        EXPECT_EQ(bar->Max(), 2);
        EXPECT_EQ(bar->Position(), 2);
    }
    EXPECT_TRUE(wizard.L1->isEnabled());
    EXPECT_TRUE(wizard.L4->isEnabled());

    // Back and Next again repeats the whole run over the same range.
    log.calls.clear();
    wizard.BackButtonClick();
    wizard.BackButtonClick();
    ASSERT_EQ(wizard.ActivePage(), P::Keuse);
    wizard.BonusCheck->setChecked(false);
    wizard.NextButtonClick();
    EXPECT_EQ(log.calls.count(), 2 * 8);
}

TEST_F(WizardRun, AFailingStepLeavesEveryPaySheetAsItWas)
{
    RecordingSteps::Log log;
    log.action = [](ProcessStep step, data::TFormdata &module) {
        store::Table &sheet = *module.Table16;
        if (step == ProcessStep::HoursWorked) {
            sheet.Edit();
            sheet.FieldByName("Bedrag5").SetAsCurrency(9.99);
            sheet.Post();
        }
        if (step == ProcessStep::SkillsLevy && sheet.FieldByName("Nommer").AsInteger() == 3) {
            sheet.Edit();
            sheet.FieldByName("Bedrag6").SetAsCurrency(1);
            throw KovaldiError(QStringLiteral("The levy failed for 3"));
        }
    };
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    chooseRange(wizard, 0, 4, "A", "B");
    wizard.NextButtonClick();
    wizard.NextButtonClick();
    wizard.NextButton->click();  // Keuse: the run, through the event boundary
    EXPECT_EQ(wizard.ActivePage(), P::Verwerk);
    EXPECT_EQ(dialogs().last().text, "The levy failed for 3.");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    for (QPushButton *button : {wizard.BackButton, wizard.NextButton, wizard.CancelButton})
        EXPECT_TRUE(button->isEnabled());
    for (int n : {1, 3}) {
        EXPECT_EQ(sheet(n, "Bedrag5"), QVariant()) << n;
        EXPECT_EQ(sheet(n, "Bedrag6"), QVariant()) << n;
    }
    EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
    EXPECT_EQ(rangeNumbers(), QStringList({"1", "3"}));
}

TEST_F(WizardRun, AResultTheFieldCannotHoldStopsTheRunNamingTheEmployeeAndTheField)
{
    struct Case {
        const char *what;
        std::function<void(store::Table &)> fail;
        const char *named;  // besides the employee
    };
    const Case cases[] = {
        {"refused by the field", [](store::Table &sheet) { sheet.FieldByName("Bedrag6").SetAsCurrency(1e300); },
         "'Bedrag6'"},
        {"an overflow on the way",
         [](store::Table &) { throw rtl::ConversionError(QStringLiteral("Invalid floating point operation")); },
         "Invalid floating point operation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSteps::Log log;
        log.action = [&c](ProcessStep step, data::TFormdata &module) {
            store::Table &sheet = *module.Table16;
            if (step == ProcessStep::SkillsLevy && sheet.FieldByName("Nommer").AsInteger() == 3) {
                sheet.Edit();
                c.fail(sheet);
            }
        };
        TVerwerkWizForm wizard;
        wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
        chooseRange(wizard, 0, 4, "A", "B");
        wizard.NextButtonClick();
        wizard.NextButtonClick();
        dialogs().clear();
        wizard.NextButton->click();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const QString message = dialogs().last().text;
        EXPECT_TRUE(message.startsWith("Die betaalstaat van werknemer 3 - Drie kon nie verwerk word nie: "))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
        EXPECT_EQ(sheet(3, "Bedrag6"), QVariant());
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
    }
}

TEST_F(WizardRun, ABadSettingStopsTheRunBeforeAnyPaySheetIsChanged)
{
    struct Case {
        std::function<void(TVerwerkWizForm &)> choose;
        const char *named;
    } cases[] = {
        {[](TVerwerkWizForm &w) {
             w.CheckBox1->setChecked(true);
             w.Edit3->setText("0");
         },
         "VERWERK.INI [REGISTER] VERLOFFAKTOR"},
        {[](TVerwerkWizForm &w) {
             w.CheckBox1->setChecked(true);
             w.Edit3->setText("17");
             w.Edit1->setText("nege");
         },
         "VERWERK.INI [REGISTER] UREPERDAG"},
        {[](TVerwerkWizForm &w) { w.SkillsIni().WriteString("SkillSPer", "PER", "1%"); }, "skills.ini [SkillSPer] PER"},
    };
    for (const Case &c : cases) {
        RecordingSteps::Log log;
        TVerwerkWizForm wizard;
        wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
        chooseRange(wizard, 0, 4, "A", "B");
        wizard.NextButtonClick();
        wizard.NextButtonClick();
        c.choose(wizard);
        dialogs().clear();
        wizard.NextButton->click();
        EXPECT_TRUE(log.calls.isEmpty()) << c.named;
        ASSERT_FALSE(dialogs().shown().empty()) << c.named;
        EXPECT_TRUE(dialogs().last().text.contains(QString::fromLatin1(c.named))) << dialogs().last().text.toStdString();
        EXPECT_TRUE(wizard.NextButton->isEnabled());
    }
}

TEST_F(WizardRun, AnEmptyRangeRunsNoStep)
{
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    chooseRange(wizard, 1, 1, "A", "A");  // pay sheet 2: not paid
    EXPECT_EQ(rangeNumbers(), QStringList());
    wizard.NextButtonClick();
    wizard.NextButtonClick();
    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Verwerk);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(WizardRun, NextOnTheReportsPageShowsTheChosenReportsOneAfterAnother)
{
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    chooseRange(wizard, 0, 4, "A", "B");
    for (int i = 0; i < 4; ++i)
        wizard.NextButtonClick();  // to Verslae, through the run
    ASSERT_EQ(wizard.ActivePage(), P::Verslae);
    int previews = 0;
    payroll().onModal([&](ui::Form &shown) {
        EXPECT_NE(qobject_cast<report::TPreviewForm *>(&shown), nullptr);
        ++previews;
        return int(ui::mrCancel);
    });
    wizard.NextButtonClick();
    // Coin analysis, pay-period summary, payroll summary and cash list.
    EXPECT_EQ(previews, 4);
    EXPECT_EQ(wizard.NextButton->text(), "VOLTOOI");
    EXPECT_EQ(QFileInfo(payrollFile("EMP_Detail.dat")).size(), 24);
    EXPECT_FALSE(fd().Table16->Filtered());
}

// UIF chosen while the chart of accounts gives none: one warning before the
// run that names the missing setting; No goes back to the choices with
// nothing processed, Yes processes.
class UifSetupWarning : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        addGroup("A");
        addSheet(1, QStringLiteral("Een"), {{"Werkspan", "A"}, {"WVF", "Geregistreer"}});
        addSheet(2, QStringLiteral("Twee"), {{"Werkspan", "A"}, {"Vakbond", "Geregistreer"}});
        addEmployee(1);
        addEmployee(2);
        openPaySheetTables();
    }
    void TearDown() override
    {
        setChart(1, 17712);  // as the template holds it
        WizardTest::TearDown();
    }

    static void setChart(double percentage, double ceiling, int percentageOnlyOn = 0)
    {
        for (int account = 1; account <= 10; ++account)
            setAccount(account, {{"WVF", percentageOnlyOn == 0 || account == percentageOnlyOn ? percentage : 0.0}});
        setAccount(12, {{"Plafon", ceiling}});
    }

    // Runs the wizard over both pay sheets up to the run (Keuse), with UIF
    // ticked or not; returns the steps run.
    static QStringList runTo(TVerwerkWizForm &wizard, RecordingSteps::Log &log, bool uif)
    {
        wizard.NextButtonClick();  // Opsies: both pay sheets, group A
        wizard.NextButtonClick();
        wizard.NextButtonClick();
        EXPECT_EQ(wizard.ActivePage(), P::Keuse);
        wizard.WvfCheck->setChecked(uif);
        wizard.NextButton->click();
        return log.calls;
    }
};

TEST_F(UifSetupWarning, NamesTheSettingThatLeavesUifAtZero)
{
    const QString percentage = QStringLiteral("REKENING accounts 1 to 10, WVF");
    const QString ceiling = QStringLiteral("REKENING account 12, Plafon");
    const struct {
        const char *what;
        double percentage, ceiling;
        int percentageOnlyOn;
        bool uif;
        QStringList named;  // empty: no warning
    } cases[] = {
        {"set up", 1, 17712, 0, true, {}},
        {"one earning account with a percentage is enough", 1, 17712, 7, true, {}},
        {"no percentage", 0, 17712, 0, true, {percentage}},
        {"no ceiling", 1, 0, 0, true, {ceiling}},
        {"neither", 0, 0, 0, true, {percentage, ceiling}},
        {"UIF not chosen", 0, 0, 0, false, {}},
    };
    ScopedLanguage english(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setChart(c.percentage, c.ceiling, c.percentageOnlyOn);
        RecordingSteps::Log log;
        TVerwerkWizForm wizard;
        wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
        dialogs().clear();
        if (!c.named.isEmpty())
            dialogs().answer(ui::mrNo, "Process anyway?");
        const QStringList calls = runTo(wizard, log, c.uif);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(dialogs().shown().empty()) << dialogs().texts().join(" | ").toStdString();
            EXPECT_EQ(wizard.ActivePage(), P::Verwerk);
            EXPECT_FALSE(calls.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs().shown().size(), 1u);  // one warning for the run, not one per pay sheet
        const ui::ShownDialog &warning = dialogs().last();
        EXPECT_EQ(warning.type, ui::mtWarning);
        EXPECT_EQ(warning.buttons, ui::mbYesNo);
        for (const QString &setting : {percentage, ceiling})
            EXPECT_EQ(warning.text.contains(setting), c.named.contains(setting)) << warning.text.toStdString();
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_EQ(wizard.ActivePage(), P::Keuse);
        EXPECT_TRUE(wizard.NextButton->isEnabled());

        // Yes: the run goes on.
        dialogs().answer(ui::mrYes, "Process anyway?");
        wizard.NextButton->click();
        EXPECT_EQ(wizard.ActivePage(), P::Verwerk);
        EXPECT_TRUE(log.calls.contains("1:uif"));
    }
}

TEST_F(UifSetupWarning, NoWarningWhenNobodyInTheRangeIsRegisteredForUif)
{
    setChart(0, 0);
    {
        store::Table &sheets = *fd().Table16;
        sheets.Locate("Nommer", 1);
        sheets.Edit();
        sheets.FieldByName("WVF").SetAsString("Ongeregistreer");
        sheets.Post();
    }
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    EXPECT_FALSE(runTo(wizard, log, true).isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

// Eswatini has no such contribution: its chart gives none, and that is no
// setting to name.
TEST_F(UifSetupWarning, APayrollOfACountryWithoutTheContributionIsNotAsked)
{
    setChart(0, 0);
    setCompany({{"BelastingTabelle", "Swaziland"}});
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    EXPECT_TRUE(runTo(wizard, log, true).contains("1:uif"));
    EXPECT_TRUE(dialogs().shown().empty()) << dialogs().texts().join(" | ").toStdString();
}

TEST_F(UifSetupWarning, TheWarningIsInAfrikaansToo)
{
    setChart(0, 17712);
    ScopedLanguage afrikaans(false);
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    dialogs().answer(ui::mrNo, "Verwerk nogtans?");
    EXPECT_TRUE(runTo(wizard, log, true).isEmpty());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(dialogs().last().text.contains("REKENING rekeninge 1 tot 10, WVF")) << dialogs().last().text.toStdString();
}

// The real calculations over a small payroll, with the figures worked out
// by hand: monthly pay of R10 000.00, fully taxable, 2026 tables.
class RealRun : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(payroll().payrollFolder());
        addGroup("A");
        setAccount(1, {{"Bel", 100}, {"WVF", 1}});
        for (int account = 11; account <= 20; ++account)
            setAccount(account, {{"Bel", 0}});
        setAccount(12, {{"Vloer", 0}, {"Plafon", 177.12}});
        const Values paid{{"Werkspan", "A"},        {"Hoev1", 1},          {"Tarief1", 10000},
                          {"LBS", "Geregistreer"},  {"WVF", "Geregistreer"}, {"A_Vas1", 2},
                          {"A_Vas2", 2}};
        addSheet(1, "Een", paid);
        addSheet(2, "Twee", paid);
        setCompany({{"Afronding1", "Na Bo"}});
        {
            store::Table &sheets = *fd().Table16;
            sheets.Open();
            sheets.Locate("Nommer", 2);
            sheets.Edit();
            sheets.FieldByName("Betaal").SetAsString("Betaal nie");
            sheets.Post();
            sheets.Close();
        }
        addEmployee(1, {{"SkillsDev", "Geregistreer"}});
        addEmployee(2, {{"SkillsDev", "Geregistreer"}});
        openPaySheetTables();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousFolder);
        WizardTest::TearDown();
    }

private:
    QString m_previousFolder;
};

TEST_F(RealRun, PayeUifAndTheLevyLandOnThePaidPaySheetsOfTheRange)
{
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    wizard.NextButtonClick();  // Opsies: the presets find UIF and PAYE registered
    EXPECT_TRUE(wizard.WvfCheck->isChecked());
    EXPECT_TRUE(wizard.LbsCheck->isChecked());
    wizard.NextButtonClick();
    wizard.NextButtonClick();
    wizard.NextButton->click();  // Keuse: the run
    ASSERT_EQ(wizard.ActivePage(), P::Verwerk);
    ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();

    // 120 000 a year at 18 % less the primary rebate of 17 235, over 12.
    EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1").toDouble(), 363.75);
    EXPECT_DOUBLE_EQ(sheet(1, "BelasbareBedr").toDouble(), 10000);
    // 1 % of the ceiling 177.12: 1.7712, rounded to cents at the end of the pay sheet.
    EXPECT_DOUBLE_EQ(sheet(1, "Bedrag2").toDouble(), 1.77);
    EXPECT_DOUBLE_EQ(sheet(1, "SDLCalcTot").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(sheet(1, "SDLAmount").toDouble(), 100);
    // The pay sheet marked "Betaal nie" is left alone.
    EXPECT_EQ(sheet(2, "Bedrag1"), QVariant());
    EXPECT_EQ(sheet(2, "SDLAmount"), QVariant());
}

// The run writes each pay sheet of the range once, whatever steps it takes,
// and the employee at most once (the leave totals, when they change).
TEST_F(RealRun, EveryStepTakenWritesEachPaySheetOnce)
{
    addSheet(3, "Drie",
             {{"Werkspan", "A"},
              {"Hoev1", 2},
              {"Tarief1", 9000},
              {"LBS", "Geregistreer"},
              {"WVF", "Geregistreer"},
              {"A_Vas1", 2},
              {"A_Vas2", 2}});
    addEmployee(3, {{"SkillsDev", "Geregistreer"}});
    openPaySheetTables();
    QMap<QString, QMap<qint64, int>> writes;  // table -> rowid -> rows written
    sqlite3 *db = fd().Table16->database().handle();
    sqlite3_update_hook(
        db,
        [](void *counts, int, const char *, const char *table, sqlite3_int64 row) {
            (*static_cast<QMap<QString, QMap<qint64, int>> *>(counts))[QString::fromUtf8(table).toUpper()][row]++;
        },
        &writes);
    {
        TVerwerkWizForm wizard;
        wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
        const bool ran = kv::test::driveEveryStep(wizard);
        sqlite3_update_hook(db, nullptr, nullptr);
        ASSERT_TRUE(ran);
        ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();
    }
    EXPECT_EQ(writes.value("BSTAAT").size(), 2);  // sheets 1 and 3; sheet 2 is not paid
    for (const int times : writes.value("BSTAAT"))
        EXPECT_EQ(times, 1);
    for (const int times : writes.value("AANSTEL"))
        EXPECT_EQ(times, 1);
    EXPECT_GT(sheet(3, "Bedrag1").toDouble(), 0);
    EXPECT_GT(sheet(3, "SDLAmount").toDouble(), 0);
}

// The chart of accounts is read once for the run, not for every pay sheet:
// its reads do not grow with the pay sheets of the range.
TEST_F(RealRun, TheChartIsReadForTheRunNotForEveryPaySheet)
{
    for (int n = 10; n < 30; ++n) {
        addSheet(n, "Werker",
                 {{"Werkspan", "A"},
                  {"Hoev1", 1},
                  {"Tarief1", 10000},
                  {"LBS", "Geregistreer"},
                  {"WVF", "Geregistreer"},
                  {"A_Vas1", 2},
                  {"A_Vas2", 2}});
        addEmployee(n);
    }
    openPaySheetTables();
    const int accounts = fd().Table1->RecordCount();
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    int chartReads = 0;
    sqlite3 *db = fd().Table16->database().handle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *, void *sql) {
            if (QString::fromUtf8(static_cast<const char *>(sql)).contains("REKENING", Qt::CaseInsensitive))
                ++*static_cast<int *>(count);
            return 0;
        },
        &chartReads);
    const bool ran = kv::test::driveEveryStep(wizard);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();
    // A few walks of the chart for the whole run (the pages, the UIF check,
    // the walk's chart), not two for each of the 21 pay sheets.
    EXPECT_LE(chartReads, 4 * (accounts + 1)) << accounts << " accounts";
    EXPECT_GT(sheet(29, "Bedrag1").toDouble(), 0);
    EXPECT_EQ(sheet(29, "Bedrag1"), sheet(1, "Bedrag1"));
}

// A line amount on a tie of the amount the clerk typed: 1 x 2.675 is paid as
// 2.68 (the tie to the even cent), though the double nearest 2.675 lies just
// below the tie. The run adds the attendance bonus of slot 4 (1 x 1.00).
TEST_F(RealRun, ALineAmountOnATieIsPaidToTheEvenCent)
{
    addSheet(3, "Drie", {{"Werkspan", "A"}, {"Hoev1", 1}, {"Tarief1", 2.675}, {"LBS", "Ongeregistreer"},
                         {"WVF", "Ongeregistreer"}});
    addEmployee(3);
    openPaySheetTables();
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    ASSERT_TRUE(kv::test::driveEveryStep(wizard));
    ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();
    store::Table &sheets = *fd().Table16;
    ASSERT_TRUE(sheets.Locate("Nommer", 3));
    EXPECT_EQ(sheets["Bedr1"].AsFloat(), 2.68);
    EXPECT_EQ(sheets["Bedr4"].AsFloat(), 1);
    EXPECT_EQ(sheets["Netto"].AsFloat(), 3.68);
    EXPECT_EQ(sheets["NKleing"].AsFloat(), 3.68);
}

// The tax year in force is offered and processed: 120 000 a year in 2027
// at 18 % less the primary rebate of 17 820 is 3 780, a twelfth 315.00.
TEST_F(RealRun, TheTaxYearInForceIsOfferedAndProcessed)
{
    setCompany({{"Belastingjaar", 2027}});
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    EXPECT_EQ(wizard.JaarCombo->currentText(), QStringLiteral("2027"));
    // The note beside the box says what the year chosen covers.
    EXPECT_EQ(wizard.TaxYearNote->text(),
              QStringLiteral("Belasting jaar 2027 geld vanaf 1 Mrt 2026 tot 28 Feb 2027 . "));
    wizard.JaarCombo->setCurrentText(QStringLiteral("2024"));
    EXPECT_EQ(wizard.TaxYearNote->text(),
              QStringLiteral("Belasting jaar 2024 geld vanaf 1 Mrt 2023 tot 29 Feb 2024 . "));
    wizard.JaarCombo->setCurrentText(QStringLiteral("2027"));
    for (int step = 0; step < 3; ++step)
        wizard.NextButtonClick();
    wizard.NextButton->click();
    ASSERT_EQ(wizard.ActivePage(), P::Verwerk);
    ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();
    EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1").toDouble(), 315);
    EXPECT_DOUBLE_EQ(sheet(1, "BelasbareBedr").toDouble(), 10000);
}

// Namibia 2027 is taxed by the table of the 2024 amendment: N$30 000 a
// month, 360 000 a year, 59 000 + 28 % of 10 000 = 61 800, a twelfth 5 150.
TEST_F(RealRun, Namibia2027IsProcessedWithTheTableInForce)
{
    setCompany({{"Belastingjaar", 2027}, {"BelastingTabelle", "Namibia"}});
    {
        store::Table &sheets = *fd().Table16;
        sheets.Locate("Nommer", 1);
        sheets.Edit();
        sheets.FieldByName("Tarief1").SetAsFloat(30000);
        sheets.Post();
    }
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    for (int step = 0; step < 3; ++step)
        wizard.NextButtonClick();
    wizard.NextButton->click();
    ASSERT_EQ(wizard.ActivePage(), P::Verwerk);
    ASSERT_TRUE(dialogs().shown().empty()) << dialogs().last().text.toStdString();
    EXPECT_DOUBLE_EQ(sheet(1, "BelasbareBedr").toDouble(), 30000);
    EXPECT_DOUBLE_EQ(sheet(1, "Bedrag1").toDouble(), 5150);
}

// No Namibian table for 2028 is held: the run stops and says so, naming the
// year and the years held, and no pay sheet changes.
TEST_F(RealRun, AYearWhoseTableIsNotHeldStopsTheRunNamingTheYear)
{
    setCompany({{"Belastingjaar", 2028}, {"BelastingTabelle", "Namibia"}});
    TVerwerkWizForm wizard;
    wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
    for (int step = 0; step < 3; ++step)
        wizard.NextButtonClick();
    wizard.NextButton->click();
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    // The library's reason in its own words, within the program's message.
    EXPECT_EQ(dialogs().last().text.toStdString(),
              "Die LBS van werknemer 1 - Een kon nie bereken word nie: die belastingtabel-biblioteek het geen "
              "belasting gegee nie: the tax table for Namibia 2028 (year of assessment March 2027 to February 2028) "
              "is not held yet; this library holds Namibia 2020 to 2027. Die verwerking is gestaak; hierdie "
              "betaalstaat behou sy vorige LBS.");
    EXPECT_EQ(sheet(1, "Bedrag1"), QVariant());
    EXPECT_EQ(sheet(1, "SDLAmount"), QVariant());
}

TEST_F(RealRun, AValueThatCannotBeWorkedWithStopsTheRunNamingTheEmployeeAndTheField)
{
    struct Case {
        const char *what;
        std::function<void(store::Table &)> spoil;  // on pay sheet 1
        const char *field;
    };
    const Case cases[] = {
        // Each within range, their product is not.
        {"line amount", [](store::Table &sheets) {
             sheets.Edit();
             sheets.FieldByName("Hoev1").SetAsFloat(1e9);
             sheets.FieldByName("Tarief1").SetAsCurrency(1e9);
             sheets.Post();
         }, "Bedr1"},
        // A stored infinity, as no control lets it in any more.
        {"stored infinity", [](store::Table &sheets) {
             sheets.database().exec(QStringLiteral("UPDATE BSTAAT SET Tarief3 = 9e999 WHERE Nommer = 1"));
             sheets.Refresh();
         }, "Tarief3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        store::Table &sheets = *fd().Table16;
        ASSERT_TRUE(sheets.Locate("Nommer", 1));
        const QVariant tariff1 = sheets.FieldByName("Tarief1").Value();
        c.spoil(sheets);
        dialogs().clear();
        {
            TVerwerkWizForm wizard;
            wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
            wizard.NextButtonClick();
            wizard.NextButtonClick();
            wizard.NextButtonClick();
            wizard.NextButton->click();  // Keuse: the run, through the event boundary
            ASSERT_FALSE(dialogs().shown().empty());
            const QString message = dialogs().last().text;
            EXPECT_EQ(dialogs().last().type, ui::mtError);
            EXPECT_TRUE(message.contains("1 - Een")) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(c.field))) << message.toStdString();
            EXPECT_FALSE(message.contains("Invalid floating point operation")) << message.toStdString();
        }
        EXPECT_EQ(sheet(1, "Bedrag1"), QVariant());  // nothing of the run landed
        EXPECT_EQ(sheet(1, "SDLAmount"), QVariant());
        // Mend the pay sheet for the next case.
        ASSERT_TRUE(sheets.Locate("Nommer", 1));
        sheets.Edit();
        sheets.FieldByName("Hoev1").SetAsFloat(1);
        sheets.FieldByName("Tarief1").SetValue(tariff1);
        sheets.FieldByName("Tarief3").Clear();
        sheets.Post();
    }
}

}  // namespace

}  // namespace kv::payrun::test
