// The processing wizard's pages, page flow, checks and settings files.

#include "WizardFixture.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizFControls.h"
#include "platform/ini/IniFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"

#include <QComboBox>
#include <QFile>

namespace kv::payrun::test {

namespace {

using P = TVerwerkWizForm::Page;

// Seeds the payroll that the positions in these tests refer to: pay sheets 3, 7 and 12 stand at
// list positions 0, 1 and 2, and work groups A and B at 0 and 1. Sheet 3 is in group A, the other
// two in B. Changing this data shifts nearly every expected index and caption below.
class WizardPages : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        addGroup(QStringLiteral("A"));
        addGroup(QStringLiteral("B"));
        addSheet(3, QStringLiteral("Smith-Jones"), {{"Werkspan", "A"}});
        addSheet(7, QStringLiteral("Botha"), {{"Werkspan", "B"}});
        addSheet(12, QStringLiteral("Mokoena"), {{"Werkspan", "B"}});
        // An employee row goes with each pay sheet, under the same number. Tests that only look at
        // the lists add sheets without employees; the one that runs the payroll on added sheets
        // adds both.
        for (int n : {3, 7, 12})
            addEmployee(n);
        openPaySheetTables();
    }

    // Next through the pages, each run of the Verwerk page recorded.
    static void next(TVerwerkWizForm &wizard, int times = 1)
    {
        // A click that a page refuses leaves the wizard where it was, and the loop does not
        // notice, so callers check ActivePage afterwards.
        for (int i = 0; i < times; ++i)
            wizard.NextButtonClick();
    }
};

// Gives the whole file as text, or an empty string when it cannot be opened, so that a missing
// file shows up as a failed search for the expected line.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// No settings are written first, so these are the values a wizard takes when its files hold
// nothing. The wizard is never shown: construction alone must fill the lists and choices.
TEST_F(WizardPages, AFreshPayrollCoversEverythingWithTheDefaultChoices)
{
    TVerwerkWizForm wizard;
    EXPECT_EQ(wizard.Caption(), "Verwerk");
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
    EXPECT_FALSE(wizard.BackButton->isEnabled());
    EXPECT_EQ(wizard.BKlok->count(), 3);
    EXPECT_EQ(wizard.BKlok->currentText(), "3 - Smith-Jones");
    EXPECT_EQ(wizard.EKlok->currentText(), "12 - Mokoena");
    EXPECT_EQ(wizard.BWspan->currentText(), "A");
    EXPECT_EQ(wizard.EWspan->currentText(), "B");
    EXPECT_FALSE(wizard.BonusCheck->isChecked());
    EXPECT_FALSE(wizard.CheckBox1->isChecked());
    EXPECT_FALSE(wizard.CheckBox4->isChecked());
    EXPECT_TRUE(wizard.CheckBox2->isChecked());
    EXPECT_EQ(wizard.Edit1->text(), "9");
    EXPECT_EQ(wizard.Edit3->text(), "17");
    EXPECT_EQ(wizard.BonusGroup->ItemIndex(), 0);
    EXPECT_EQ(wizard.HoevEdit->text(), "1");
    EXPECT_EQ(wizard.BedragEdit->text(), "1.00");
    EXPECT_EQ(wizard.PersentasieEdit->text(), "1");
    EXPECT_FALSE(wizard.TjekCheck->isChecked());
    EXPECT_FALSE(wizard.OorplasingCheck->isChecked());
    EXPECT_FALSE(wizard.CheckBox6->isChecked());
    for (QCheckBox *always : {wizard.KleingeldCheck, wizard.OpsommingCheck, wizard.KontantCheck, wizard.CheckBox7,
                              wizard.VerlofCheck})
        EXPECT_TRUE(always->isChecked()) << always->text().toStdString();
    EXPECT_FALSE(wizard.CheckBox3->isChecked());
    EXPECT_FALSE(wizard.CheckBox5->isChecked());
    // The twenty accounts of the template; earnings liable to SDL.
    ASSERT_EQ(wizard.RekList->topLevelItemCount(), 20);
    // Positions 0 to 9 must be ticked and 10 to 19 not; the position is printed on failure,
    // because the loop otherwise hides which account differs.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(wizard.RekList->topLevelItem(i)->checkState(0) == Qt::Checked, i < 10) << i;
    EXPECT_EQ(wizard.Edit2->text(), "1");
    EXPECT_TRUE(wizard.LeaveSlotChecks[0]->isChecked());
    EXPECT_FALSE(wizard.LeaveSlotChecks[1]->isChecked());
    EXPECT_EQ(wizard.RadioGroup1->ItemIndex(), 2);
    // Time work is paid by the hour: slot 1's quantity is hours already,
    // but a salary's 1 is a period of the overtime setup's normal hours.
    EXPECT_EQ(wizard.Edit5->text(), "1");
    EXPECT_EQ(wizard.Edit7->text(), "1");
    EXPECT_DOUBLE_EQ(wizard.ConversionFactor, 1);
    EXPECT_EQ(wizard.Choices().etiPeriodHoursText, "195");
}

// Nearly every choice is moved off its default, saved by one wizard and read by a second. A value
// that was not stored would come back as the default and fail, which is why a new setting should
// be given a value here that differs from its default.
TEST_F(WizardPages, EverySettingComesBackInTheNextWizard)
{
    // These three are in place before the wizard is built, since it reads them while being
    // constructed. With time work paid per day, one unit counts as the 8.5 hours stored here, so
    // the conversion factor becomes 8.5 instead of the 1 that applies to hourly pay.
    writeSetting("RESET.INI", "RESET", "DEELTAL", "8.5");
    writeSetting("RESET.INI", "OverTimeCalc", "TimeWorkPaidPer", "Day");
    writeSetting("VERWERK.INI", "REGISTER", "UREPERDAG", "7.5");
    {
        // The block ends this wizard's life before the next one is built, so the second can only
        // know the choices through the files.
        TVerwerkWizForm wizard;
        showAndDrive(wizard, [&] {
            wizard.BKlok->setCurrentIndex(1);
            wizard.EKlok->setCurrentIndex(1);
            // Only the first work group is moved. The last one already stands at position 1 by
            // default, so the range becomes group B alone.
            wizard.BWspan->setCurrentIndex(1);
            wizard.BonusCheck->setChecked(true);
            wizard.CheckBox1->setChecked(true);
            wizard.CheckBox2->setChecked(false);
            wizard.Edit3->setText("20");
            wizard.BonusGroup->SetItemIndex(1);
            wizard.LaterCheck->setChecked(true);
            wizard.HoevEdit->setText("45");
            wizard.BedragEdit->setText("2.50");
            wizard.PersentasieEdit->setText("10");
            wizard.TjekCheck->setChecked(true);
            wizard.CheckBox6->setChecked(true);
            wizard.OorplasingCheck->setChecked(true);
            // One account ticked by default is cleared and one that was clear is ticked, so both
            // directions have to survive the round trip.
            wizard.RekList->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            wizard.RekList->topLevelItem(10)->setCheckState(0, Qt::Checked);
            wizard.Edit2->setText("1.5");
            wizard.LeaveSlotChecks[0]->setChecked(false);
            wizard.LeaveSlotChecks[3]->setChecked(true);
            wizard.CheckBox12->setChecked(true);
            wizard.EtiSlotChecks[1]->setChecked(true);
            wizard.CheckBox23->setChecked(true);
            wizard.RadioGroup1->Item(0)->click();
            wizard.BackButtonClick();  // on Opsies: saves, nothing else
            EXPECT_EQ(wizard.ActivePage(), P::Opsies);
        });
    }
    // The file is searched as plain text, which pins the exact spelling of keys and values but not
    // their section or order.
    const QString verwerk = fileText(payrollFile("VERWERK.INI"));
    // Each range end is stored as a position, as the entry it stood on, and as a flag for the edge
    // of its list. Position 1 of 3, 7, 12 gives BEGINKLOKNOMMER=7, and both employee flags are 0
    // because 1 is neither the first nor the last position. Group B is the last of two, so
    // EINDWERKSPANLAASTE is 1.
    for (const char *line : {"BEGINKLOK=1",
                             "EINDKLOK=1",
                             "BEGINWERKSPAN=1",
                             "EINDWERKSPAN=1",
                             "BONUS=1",
                             "VERLOF17=1",
                             "VERLOFADD=0",
                             "OMSKAKEL=0",
                             "VERLOFFAKTOR=20",
                             "KEUSE=1",
                             "HOEV=45",
                             "BEDRAG=2.50",
                             "PERSENTASIE=10",
                             "KLEINGELD=1",
                             "OPOMMING=1",
                             "TJEKLYS=1",
                             "KONTANTLYS=1",
                             "KONTANTLYSSONDERNETTO=1",
                             "OORPLASINGSLYS=1",
                             "PAYROLLSUMMARY=1",
                             "UREPERDAG=7.5",
                             "BEGINKLOKNOMMER=7",
                             "BEGINKLOKEERSTE=0",
                             "EINDKLOKLAASTE=0",
                             "BEGINWERKSPANNAAM=B",
                             "EINDWERKSPANLAASTE=1"})
        EXPECT_TRUE(verwerk.contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(readSetting(payrollFile("skills.ini"), "REKENINGE", "REK0"), "0");
    EXPECT_EQ(readSetting(payrollFile("skills.ini"), "REKENINGE", "REK10"), "1");
    EXPECT_EQ(readSetting(payrollFile("PieceWorkSetup.ini"), "PieceWork", "5"), "1");
    EXPECT_EQ(readSetting(payrollFile("PieceWorkSetup.ini"), "ETICol", "Option"), "0");
    EXPECT_EQ(readSetting(programFile("EarningAccounts.ini"), "Verdienste", "2"), "1");

    TVerwerkWizForm again;
    EXPECT_EQ(again.BKlok->currentIndex(), 1);
    EXPECT_EQ(again.EKlok->currentIndex(), 1);
    EXPECT_EQ(again.BWspan->currentIndex(), 1);
    EXPECT_EQ(again.EWspan->currentIndex(), 1);
    EXPECT_TRUE(again.BonusCheck->isChecked());
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_FALSE(again.CheckBox2->isChecked());
    // The cleared CheckBox2 locks the field, yet the field still shows the 7.5 stored under
    // UREPERDAG.
    EXPECT_FALSE(again.Edit1->isEnabled());
    EXPECT_EQ(again.Edit1->text(), "7.5");
    EXPECT_EQ(again.Edit3->text(), "20");
    EXPECT_EQ(again.BonusGroup->ItemIndex(), 1);
    EXPECT_TRUE(again.LaterCheck->isChecked());
    EXPECT_EQ(again.HoevEdit->text(), "45");
    EXPECT_EQ(again.BedragEdit->text(), "2.50");
    EXPECT_EQ(again.PersentasieEdit->text(), "10");
    EXPECT_TRUE(again.TjekCheck->isChecked());
    EXPECT_TRUE(again.CheckBox6->isChecked());
    EXPECT_TRUE(again.OorplasingCheck->isChecked());
    EXPECT_FALSE(again.CheckBox5->isChecked());
    EXPECT_EQ(again.RekList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(again.RekList->topLevelItem(10)->checkState(0), Qt::Checked);
    EXPECT_EQ(again.Edit2->text(), "1.5");
    EXPECT_FALSE(again.LeaveSlotChecks[0]->isChecked());
    EXPECT_TRUE(again.LeaveSlotChecks[3]->isChecked());
    EXPECT_TRUE(again.CheckBox12->isChecked());
    EXPECT_TRUE(again.EtiSlotChecks[1]->isChecked());
    EXPECT_TRUE(again.CheckBox23->isChecked());
    EXPECT_EQ(again.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(again.Edit5->text(), "8.5");
    EXPECT_DOUBLE_EQ(again.ConversionFactor, 8.5);

    // Choices() must hand on the same values that the controls show: account 0 off, account 10 on,
    // and the factors as the text typed or derived, not as numbers.
    const ProcessChoices choices = again.Choices();
    EXPECT_FALSE(choices.sdlAccounts[0]);
    EXPECT_TRUE(choices.sdlAccounts[10]);
    EXPECT_EQ(choices.leaveFactorText, "20");
    EXPECT_EQ(choices.etiFactorText, "8.5");
    EXPECT_EQ(choices.etiPeriodHoursText, "");  // by the day a salary's quantity is a day too
    EXPECT_EQ(choices.etiMode, EtiMode::ByAccounts);
    EXPECT_EQ(choices.bonusFormula, BonusFormula::QuantityTimesPercentageOfTariff);
}

// The stored positions are not pulled back into the list. With entries 0 to 2, a stored 7 selects
// nothing, and neither does -1; Next then refuses the range instead of processing one the clerk
// did not choose.
TEST_F(WizardPages, AStoredPositionBeyondTheListLeavesNoSelection)
{
    writeSetting("VERWERK.INI", "OPSIES", "EINDKLOK", "7");
    writeSetting("VERWERK.INI", "OPSIES", "BEGINWERKSPAN", "-1");
    TVerwerkWizForm wizard;
    EXPECT_EQ(wizard.EKlok->currentIndex(), -1);
    EXPECT_EQ(wizard.BWspan->currentIndex(), -1);

    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
    EXPECT_EQ(dialogs().last().text, "Kies die eerste en laaste werknemer en werkspan van die reeks.");
    // An invalid QVariant means the field is still empty: the refusal came before anything was
    // posted to the company record.
    EXPECT_EQ(company("BKlok"), QVariant());
}

// A range that ended at the first or last entry of its list ends there
// again when entries are added beyond it: an employee added since the last
// run is in the next one, with nothing asked.
TEST_F(WizardPages, ARangeAtTheEdgesOfItsListsTakesInWhatIsAddedBeyondThem)
{
    {
        // Nothing is selected by hand, so what gets saved is the default range, 3 to 12 and A to
        // B, with every end at the edge of its list.
        TVerwerkWizForm wizard;
        wizard.BackButtonClick();  // on Opsies: saves the whole lists
    }
    // The new entries must sort outside the old ones for the test to mean anything: 0 before A, C
    // after B, sheet 1 before 3 and sheet 15 after 12.
    addGroup(QStringLiteral("0"));
    addGroup(QStringLiteral("C"));
    addSheet(1, QStringLiteral("Eerste"), {{"Werkspan", "0"}});
    addSheet(15, QStringLiteral("Nuut"), {{"Werkspan", "C"}});
    for (int n : {1, 15})
        addEmployee(n);
    openPaySheetTables();

    // Declared before the wizard, so that it is destroyed after it: the wizard owns the step
    // runner, and the runner writes into this log.
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    EXPECT_EQ(wizard.BKlok->currentText(), "1 - Eerste");
    EXPECT_EQ(wizard.EKlok->currentText(), "15 - Nuut");
    EXPECT_EQ(wizard.BWspan->currentText(), "0");
    EXPECT_EQ(wizard.EWspan->currentText(), "C");
    next(wizard, 4);  // Opsies, ETIHours, LeaveHrs, Keuse: the run
    EXPECT_EQ(wizard.ActivePage(), P::Verwerk);
    // The range leaves no pay sheet out, so there is nobody to name and no question to ask before
    // the run.
    EXPECT_TRUE(dialogs().shown().empty()) << dialogs().texts().join(" | ").toStdString();
    for (const char *number : {"1", "3", "7", "12", "15"})
        EXPECT_TRUE(log.calls.contains(QString::fromLatin1(number) + ":hours")) << number;
}

// An end inside its list stays on its employee or work group when entries
// are added before it; when its entry is gone, the nearest entry inside the
// range it bounded is chosen.
TEST_F(WizardPages, ARangeEndInsideItsListStaysOnItsEntry)
{
    addGroup(QStringLiteral("C"));
    addSheet(9, QStringLiteral("Nege"), {{"Werkspan", "B"}});
    addSheet(15, QStringLiteral("Vyftien"), {{"Werkspan", "C"}});
    {
        TVerwerkWizForm wizard;  // 3, 7, 9, 12, 15; A, B, C
        // Positions 1 and 3 of 3, 7, 9, 12, 15 are sheets 7 and 12; position 1 of A, B, C is group
        // B. None of these ends touches an edge of its list.
        wizard.BKlok->setCurrentIndex(1);
        wizard.EKlok->setCurrentIndex(3);
        wizard.BWspan->setCurrentIndex(1);
        wizard.EWspan->setCurrentIndex(1);
        wizard.BackButtonClick();
    }
    // Sheet 5 pushes 7 from position 1 to 2, and AA does the same to B. Reading the stored
    // positions alone would now give 5 and AA, so the entries themselves have to be found again.
    addSheet(5, QStringLiteral("Vyf"), {{"Werkspan", "A"}});
    addGroup(QStringLiteral("AA"));
    {
        TVerwerkWizForm wizard;
        EXPECT_EQ(wizard.BKlok->currentText(), "7 - Botha");
        EXPECT_EQ(wizard.EKlok->currentText(), "12 - Mokoena");
        EXPECT_EQ(wizard.BWspan->currentText(), "B");
        EXPECT_EQ(wizard.EWspan->currentText(), "B");
    }
    store::Table &sheets = *fd().Table16;
    for (int gone : {7, 12}) {
        // Delete removes the record the table stands on, so a failed Locate has to stop the test
        // before the wrong sheet is lost.
        ASSERT_TRUE(sheets.Locate("Nommer", gone));
        sheets.Delete();
    }
    ASSERT_TRUE(fd().Table4->Locate("Werkspan", "B"));
    fd().Table4->Delete();
    addSheet(10, QStringLiteral("Tien"), {{"Werkspan", "C"}});
    // Each end moves inwards: the start from the missing 7 up to 9, the end from the missing 12
    // down to 10. The group range was B alone, so nothing is left inside it and its ends cross:
    // the start goes up to C, the end down to AA.
    TVerwerkWizForm wizard;  // 3, 5, 9, 10, 15; A, AA, C
    EXPECT_EQ(wizard.BKlok->currentText(), "9 - Nege");
    EXPECT_EQ(wizard.EKlok->currentText(), "10 - Tien");
    EXPECT_EQ(wizard.BWspan->currentText(), "C");
    EXPECT_EQ(wizard.EWspan->currentText(), "AA");
}

// A file of an older version holds the positions alone: they are read as
// positions, and the pay sheet added past the stored end is named before
// the run.
TEST_F(WizardPages, AnOlderFilesPositionsAreReadAndWhoTheyLeaveOutIsAsked)
{
    // Only the position keys are written, without the number and edge keys beside them. Position 1
    // is therefore sheet 7, and 12 falls outside the range.
    writeSetting("VERWERK.INI", "OPSIES", "BEGINKLOK", "0");
    writeSetting("VERWERK.INI", "OPSIES", "EINDKLOK", "1");
    TVerwerkWizForm wizard;
    EXPECT_EQ(wizard.EKlok->currentText(), "7 - Botha");
    // The answer is set up before the click, because the question is asked and answered while
    // NextButtonClick runs.
    dialogs().answer(ui::mrNo, "12 - Mokoena");
    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
    EXPECT_EQ(company("EKlok"), QVariant());
    // Answering No keeps the page and leaves the company record empty, but the choices are saved
    // all the same, now with the employee's number beside the position.
    EXPECT_EQ(readSetting(payrollFile("VERWERK.INI"), "OPSIES", "EINDKLOKNOMMER"), "7");
}

// A payroll without work groups cannot choose a range: the clerk is told
// where they are set up, in the form's language.
TEST_F(WizardPages, WithoutWorkGroupsTheRangeIsRefusedNamingWhereTheyAreSetUp)
{
    fd().Table4->Open();
    fd().Table4->EmptyTable();
    for (const bool english : {false, true}) {
        // The language is switched before the wizard is built and, being declared first, is
        // switched back only after the wizard is gone.
        ScopedLanguage language(english);
        TVerwerkWizForm wizard;
        EXPECT_EQ(wizard.BWspan->count(), 0);
        wizard.NextButtonClick();
        EXPECT_EQ(wizard.ActivePage(), P::Opsies);
        EXPECT_TRUE(dialogs().last().text.contains(english ? "No work groups are set up" : "Geen werkspanne"))
            << dialogs().last().text.toStdString();
        EXPECT_EQ(company("BKlok"), QVariant());
    }
}

// The error is thrown out of the constructor, so no half-built wizard is left with a made-up
// factor. Its message must give the file, section, key and offending text, which is what the user
// needs to find the entry.
TEST_F(WizardPages, AnUnreadableHoursPerDayStopsTheWizardFromOpening)
{
    writeSetting("RESET.INI", "RESET", "DEELTAL", "nege");
    try {
        TVerwerkWizForm wizard;
        FAIL() << "the wizard opened";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("RESET.INI [RESET] DEELTAL")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("nege"));
    }
}

TEST_F(WizardPages, TheCaptionsFollowTheLanguage)
{
    {
        // Without a ScopedLanguage the captions are Afrikaans. The block removes this wizard
        // before the language changes, so the English captions are checked on a newly built one.
        TVerwerkWizForm wizard;
        EXPECT_EQ(wizard.NextButton->text(), "Volgende >");
        EXPECT_EQ(wizard.BackButton->text(), "< Vorige");
        EXPECT_EQ(wizard.Label1->text(), "Begin werknemernommer");
        EXPECT_EQ(wizard.BonusGroup->Item(1)->text(), "Hoeveelheid x Persentasie van Tarief");
        EXPECT_EQ(wizard.L4->text(), "PAYE calculation");
    }
    ScopedLanguage english(true);
    TVerwerkWizForm wizard;
    EXPECT_EQ(wizard.Caption(), "Process");
    EXPECT_EQ(wizard.NextButton->text(), "Next >");
    EXPECT_EQ(wizard.BackButton->text(), "< Back");
    EXPECT_EQ(wizard.CancelButton->text(), "Cancel");
    EXPECT_EQ(wizard.Label4->text(), "End with work group");
    EXPECT_EQ(wizard.AfrondCheck->text(), "Rounding off");
    EXPECT_EQ(wizard.BonusGroup->title(), " Bonus formula ");
    EXPECT_EQ(wizard.BonusGroup->Item(0)->text(), "Quantity x Fixed amount");
    EXPECT_EQ(wizard.L3->text(), "UIF and formulas");
    EXPECT_EQ(wizard.OorplasingCheck->text(), "Transmission list");
    EXPECT_EQ(wizard.GroupBox1->title(), " Payment lists ");
    // Not in the English set: both languages show the design caption.
    EXPECT_EQ(wizard.L7->text(), "Leave calculation");
}

// Walks the order Opsies, ETIHours, LeaveHrs, Keuse, Bonus, Verwerk, Verslae, where Bonus appears
// only while BonusCheck is ticked. Arriving at Verwerk by Next performs the run, and Next on
// Verslae prints without leaving the page.
TEST_F(WizardPages, NextAndBackWalkThePagesAndSkipTheBonusPageWhenItIsOff)
{
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    // The printer is replaced by a counter, so the test can tell a second printing from a mere
    // change of caption.
    int printed = 0;
    wizard.SetReportPrinter([&] { ++printed; });

    next(wizard);
    EXPECT_EQ(wizard.ActivePage(), P::ETIHours);
    EXPECT_TRUE(wizard.BackButton->isEnabled());
    next(wizard, 2);
    EXPECT_EQ(wizard.ActivePage(), P::Keuse);
    next(wizard);
    EXPECT_EQ(wizard.ActivePage(), P::Verwerk);  // BonusCheck is off
    EXPECT_EQ(log.calls.count(), 3 * 3);  // the run: three pay sheets, three steps each
    EXPECT_TRUE(wizard.NextButton->isEnabled());
    EXPECT_TRUE(wizard.BackButton->isEnabled());
    next(wizard);
    EXPECT_EQ(wizard.ActivePage(), P::Verslae);
    next(wizard);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(wizard.NextButton->text(), "VOLTOOI");
    EXPECT_EQ(wizard.ActivePage(), P::Verslae);

    // Back after the reports only gives the caption back; Next prints again.
    wizard.BackButtonClick();
    EXPECT_EQ(wizard.NextButton->text(), "Volgende >");
    EXPECT_EQ(wizard.ActivePage(), P::Verslae);
    next(wizard);
    EXPECT_EQ(printed, 2);
    // After a printing, the first Back only restores the caption. A second Back is needed to leave
    // the page.
    wizard.BackButtonClick();

    wizard.BackButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Keuse);  // past Verwerk, past Bonus
    // The tick is looked at when Next is pressed on Keuse, so changing it midway through the
    // wizard takes effect at once.
    wizard.BonusCheck->setChecked(true);
    next(wizard);
    EXPECT_EQ(wizard.ActivePage(), P::Bonus);
    // Four steps back: Keuse, LeaveHrs, ETIHours, Opsies.
    wizard.BackButtonClick();
    wizard.BackButtonClick();
    wizard.BackButtonClick();
    wizard.BackButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
    EXPECT_FALSE(wizard.BackButton->isEnabled());

    // The Skills page leads to ETIHours and back to Opsies.
    wizard.ShowPage(P::Skills);
    next(wizard);
    EXPECT_EQ(wizard.ActivePage(), P::ETIHours);
    wizard.ShowPage(P::Skills);
    wizard.BackButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Opsies);
}

// The selected entries are posted as values, not positions: positions 0 and 1 become employee
// numbers 3 and 7, and group position 1 becomes "B". The pay sheet table is narrowed to that range
// at the same time.
TEST_F(WizardPages, NextOnTheOptionsPagePostsTheRangeIntoTheCompanyRecord)
{
    TVerwerkWizForm wizard;
    wizard.BKlok->setCurrentIndex(0);  // "3 - Smith-Jones": the name's hyphen does not count
    wizard.EKlok->setCurrentIndex(1);
    wizard.BWspan->setCurrentIndex(1);
    wizard.EWspan->setCurrentIndex(1);
    dialogs().answer(ui::mrYes, "Verwerk slegs die reeks?");  // 3 is in group A, 12 past the range
    wizard.NextButtonClick();
    EXPECT_EQ(company("BKlok"), 3);
    EXPECT_EQ(company("EKlok"), 7);
    EXPECT_EQ(company("BWspan"), "B");
    EXPECT_EQ(company("EWspan"), "B");
    EXPECT_EQ(company("BPerDatum").toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), QDate(2025, 3, 31));
    // The count respects the filter. Sheet 3 lies within 3 to 7 but belongs to group A, and 12 is
    // past the end, which leaves one sheet.
    EXPECT_EQ(fd().Table16->RecordCount(), 1);  // pay sheet 7, group B
}

TEST_F(WizardPages, TheEtiHoursNumberIsReadWithADecimalPoint)
{
    // The regional setting makes the comma the decimal sign. The field must ignore that: "160,5"
    // is refused and "160.5" accepted, whatever the machine is set to.
    rtl::RegionalOverride comma({QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy")});
    TVerwerkWizForm wizard;
    wizard.ShowPage(P::ETIHours);
    wizard.RadioGroup1->Item(1)->click();
    // The wizard is not shown here, and Qt reports every child of an unshown window as not
    // visible. isHidden tells whether the panel itself was hidden.
    EXPECT_FALSE(wizard.Panel4->isHidden());
    EXPECT_TRUE(wizard.Panel5->isHidden());
    for (const char *bad : {"", "160,5", "abc"}) {
        wizard.Edit4->setText(bad);
        wizard.NextButtonClick();
        EXPECT_EQ(wizard.ActivePage(), P::ETIHours) << bad;
        EXPECT_EQ(dialogs().last().text, "Invalid value!");
    }
    wizard.Edit4->setText("160.5");
    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::LeaveHrs);
    EXPECT_DOUBLE_EQ(wizard.EtiHoursNumber, 160.5);

    wizard.RadioGroup1->Item(2)->click();
    EXPECT_TRUE(wizard.Panel4->isHidden());
    EXPECT_TRUE(wizard.Panel5->isHidden());
    // No button is pressed after the click on item 2, so the option is written to the file by the
    // click itself.
    EXPECT_EQ(readSetting(payrollFile("PieceWorkSetup.ini"), "ETICol", "Option"), "2");
}

// Only the figures the chosen formula uses are checked. Formula 0 reads quantity and amount, so a
// percentage of "x" passes; formula 1 reads quantity and percentage, so an amount of "x" passes.
TEST_F(WizardPages, TheBonusPageRefusesFiguresThatAreNoNumbers)
{
    struct Case {
        int formula;
        const char *quantity, *amount, *percentage;
        const char *message;  // empty: accepted
    } cases[] = {
        {0, "4x", "1.00", "1", "4x is not a valid quantity"},
        {0, "45", "R5", "x", "R5 is not a valid amount"},
        {0, "45", "5", "x", ""},
        {1, "45", "x", "10%", "10% is not a valid percentage"},
        {1, "45.5", "x", "10", ""},
    };
    RecordingSteps::Log log;
    TVerwerkWizForm wizard;
    // An accepted case goes on to Verwerk and so starts a run; the recording steps take the place
    // of the real ones.
    wizard.SetStepRunner(std::make_unique<RecordingSteps>(log));
    for (const Case &c : cases) {
        // An accepted case leaves the wizard on Verwerk, so every case starts by returning to the
        // Bonus page. The dialogs are cleared as well, to let the count below cover this case
        // alone.
        wizard.ShowPage(P::Bonus);
        dialogs().clear();
        wizard.BonusGroup->Item(c.formula)->click();
        wizard.HoevEdit->setText(c.quantity);
        // The amount field is disabled under formula 1, but setText still fills it, which is how
        // an unusable amount gets behind that formula.
        wizard.BedragEdit->setText(c.amount);
        wizard.PersentasieEdit->setText(c.percentage);
        if (*c.message) {
            wizard.NextButtonClick();
            EXPECT_EQ(wizard.ActivePage(), P::Bonus) << c.message;
            ASSERT_EQ(dialogs().shown().size(), 1u);
            EXPECT_EQ(dialogs().last().text, c.message);
            EXPECT_EQ(dialogs().last().type, ui::mtError);
        } else {
            wizard.BonusCheck->setChecked(false);
            wizard.NextButtonClick();
            EXPECT_EQ(wizard.ActivePage(), P::Verwerk) << c.quantity;
        }
    }
    EXPECT_FALSE(wizard.BedragEdit->isEnabled());  // formula 1 chosen last
    EXPECT_TRUE(wizard.PersentasieEdit->isEnabled());
}

// Ticking either box clears the other, and Panel1 is shown only while CheckBox1 is ticked. click()
// is used because it acts like the user's click and emits clicked, which setChecked does not.
TEST_F(WizardPages, TheTwoLeaveIncrementChoicesExcludeEachOther)
{
    TVerwerkWizForm wizard;
    wizard.CheckBox1->click();
    EXPECT_TRUE(wizard.CheckBox1->isChecked());
    EXPECT_FALSE(wizard.Panel1->isHidden());
    wizard.CheckBox4->click();
    EXPECT_TRUE(wizard.CheckBox4->isChecked());
    EXPECT_FALSE(wizard.CheckBox1->isChecked());
    EXPECT_TRUE(wizard.Panel1->isHidden());
    wizard.CheckBox1->click();
    EXPECT_FALSE(wizard.CheckBox4->isChecked());
    EXPECT_FALSE(wizard.Panel1->isHidden());
    // CheckBox2 starts ticked, so this click clears it and locks Edit1.
    wizard.CheckBox2->click();
    EXPECT_FALSE(wizard.Edit1->isEnabled());
}

// The files can hold both choices although the form never lets a user tick both. Showing the form
// settles it in favour of CheckBox1.
TEST_F(WizardPages, BothLeaveChoicesStoredGiveTheHourlyOneWhenShown)
{
    writeSetting("VERWERK.INI", "KEUSE", "VERLOF17", "1");
    writeSetting("VERWERK.INI", "KEUSE", "VERLOFADD", "1");
    TVerwerkWizForm wizard;
    showAndDrive(wizard, [&] {
        EXPECT_TRUE(wizard.CheckBox1->isChecked());
        EXPECT_FALSE(wizard.CheckBox4->isChecked());
        // The dataset is open only while the form is shown. A failed ASSERT leaves just this
        // lambda, so the check after it still runs.
        ASSERT_TRUE(wizard.CDS_Stelselnaam->Active());
        EXPECT_EQ(wizard.CDS_Stelselnaam->FieldByName("Stelsilnaam").AsString(), "TOETS");
    });
    EXPECT_FALSE(wizard.CDS_Stelselnaam->Active());
}

TEST_F(WizardPages, TheLeaveHoursPageSetsThePayRunParameters)
{
    TVerwerkWizForm wizard;
    wizard.ShowPage(P::LeaveHrs);
    wizard.LeaveSlotChecks[0]->setChecked(false);
    wizard.LeaveSlotChecks[3]->setChecked(true);  // CheckBox8: slot 4
    wizard.LeaveSlotChecks[9]->setChecked(true);  // CheckBox29: slot 10
    wizard.CheckBox12->setChecked(true);
    wizard.NextButtonClick();
    EXPECT_EQ(wizard.ActivePage(), P::Keuse);
    // Slot n sits at element n, so slots 4 and 10 set elements 4 and 10, and the cleared slot 1
    // leaves element 1 at 0. Element 0 belongs to no slot and is 1 here, with CheckBox12 ticked.
    const std::array<qint32, 11> expected{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    // The result lands in a variable shared with the pay run, not in the wizard, so it outlives
    // the form.
    EXPECT_EQ(data::PayRunParams, expected);
}

TEST_F(WizardPages, CancelAsksFirst)
{
    TVerwerkWizForm wizard;
    showAndDrive(wizard, [&] {
        // Each answer is set before its click, since the question is dealt with inside the click.
        // No keeps the form open; Yes closes it.
        dialogs().answer(ui::mrNo, "Is u seker u wil die verwerking verlaat ?");
        wizard.CancelButton->click();
        EXPECT_TRUE(wizard.isVisible());
        dialogs().answer(ui::mrYes);
        wizard.CancelButton->click();
        EXPECT_FALSE(wizard.isVisible());
    });
}

// Next on Opsies filters the shared pay sheet table, and the wizard must undo that when it is
// destroyed, or later users of the table would see only the last range.
TEST_F(WizardPages, FreeingTheWizardLeavesThePaySheetsUnfiltered)
{
    {
        TVerwerkWizForm wizard;
        wizard.NextButtonClick();
        EXPECT_TRUE(fd().Table16->Filtered());
    }
    EXPECT_FALSE(fd().Table16->Filtered());
    // The default range takes in all three sheets, so the record count alone would not reveal a
    // filter left behind; the flag and the filter text are checked too.
    EXPECT_EQ(fd().Table16->Filter(), QString());
    EXPECT_EQ(fd().Table16->RecordCount(), 3);
}

}  // namespace

}  // namespace kv::payrun::test
