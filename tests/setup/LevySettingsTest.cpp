// The settings files of the levy, ETI and leave forms: skills.ini,
// EarningAccounts.ini, PieceWorkSetup.ini, RESET.INI and VERWERK.INI, read
// with the pay run's defaults and stored as the pay run reads them.

#include "LevyFixture.h"

#include "data/Globals.h"
#include "payrun/ProcessSteps.h"
#include "setup/SkillsF.h"
#include "setup/UnitETICalcSetup.h"
#include "setup/UnitLeaveSetup.h"
#include "setup/UnitSDLSetup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kv::setup::test {
namespace {

// Adds the paths of the five settings files and a reader that plays the part of the pay run, so a
// test can save through a form and then check what a run would make of the result.
class Settings : public LevyFixture {
protected:
    QString skills() { return payrollFile("skills.ini"); }
    QString verwerk() { return payrollFile("VERWERK.INI"); }
    QString pieceWork() { return payrollFile("PieceWorkSetup.ini"); }
    QString reset() { return payrollFile("RESET.INI"); }
    // This file lies in the program folder, while the four above lie in the payroll's own folder.
    QString earning() { return programFile("EarningAccounts.ini"); }

    // The pay run's choices as its wizard takes them from the files.
    payrun::ProcessSettings payRunSettings()
    {
        // Both files are opened anew on each call, so the result reflects what the forms have
        // stored up to then.
        const ini::IniFile s(skills());
        const ini::IniFile v(verwerk());
        payrun::ProcessChoices c;
        c.sdlPercentageText = s.ReadString(QStringLiteral("SkillSPer"), QStringLiteral("PER"), QStringLiteral("1"));
        // The keys count from 0, so REK0 belongs to account 1. Without a stored key the first ten
        // accounts are on and the other ten are off.
        for (int i = 0; i < 20; ++i)
            c.sdlAccounts[i] = s.ReadBool(QStringLiteral("REKENINGE"), QStringLiteral("REK%1").arg(i), i < 10);
        c.leavePerHoursWorked = v.ReadBool(QStringLiteral("KEUSE"), QStringLiteral("VERLOF17"), false);
        c.leaveEqualsIncrement = v.ReadBool(QStringLiteral("KEUSE"), QStringLiteral("VERLOFADD"), false);
        c.convertLeaveToDays = v.ReadBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), true);
        c.leaveFactorText = v.ReadString(QStringLiteral("REGISTER"), QStringLiteral("VERLOFFAKTOR"), QStringLiteral("17"));
        c.hoursPerDayText = v.ReadString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"), QStringLiteral("9"));
        // Turns the texts into numbers: a percentage of "1.5" comes back as the rate 0.015, and a
        // leave factor of "20" as 20.0.
        return payrun::validateProcessSettings(c);
    }
};

// ---------------------------------------------------------------- SDL setup

TEST_F(Settings, SdlFormShowsThePayRunDefaultsAndStoresWhatThePayRunReads)
{
    setAccount(3, {{"Beskrywing", "Sondag"}});
    // A percentage under another section, which the SDL form must neither show nor change: the box
    // below still shows 1, and this key still holds 4 after saving.
    write(skills(), "ALGEMEEN", "PERSENTASIE", "4");
    {
        TFormSDLSetup form;
        EXPECT_EQ(form.Edit1->text(), "1");
        for (QCheckBox *box : form.CheckBox)
            EXPECT_TRUE(box->isChecked());
        // The boxes count from 0 and the accounts from 1, so account 3 is box 2.
        EXPECT_EQ(form.CheckBox[2]->text(), "Sondag");
        form.Edit1->setText(QStringLiteral("1.5"));
        form.CheckBox[1]->setChecked(false);
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrYes);
    }
    EXPECT_EQ(read(skills(), "SkillSPer", "PER"), "1.5");
    // The box cleared above is stored as "0", not left out. A missing REK1 would fall back to the
    // pay run's default, which is on for the first ten accounts.
    EXPECT_EQ(read(skills(), "REKENINGE", "REK1"), "0");
    EXPECT_EQ(read(skills(), "REKENINGE", "REK9"), "1");
    // An account past the tenth is stored as "0" as well, although the test did not touch it.
    EXPECT_EQ(read(skills(), "REKENINGE", "REK15"), "0");
    EXPECT_EQ(read(skills(), "ALGEMEEN", "PERSENTASIE"), "4");
    const payrun::ProcessSettings run = payRunSettings();
    EXPECT_DOUBLE_EQ(run.sdlRate, 0.015);
    EXPECT_FALSE(run.choices.sdlAccounts[1]);
    EXPECT_TRUE(run.choices.sdlAccounts[0]);
    EXPECT_FALSE(run.choices.sdlAccounts[10]);
    // The shared table must be closed again once the form is gone.
    EXPECT_FALSE(fd().Table1->Active());
}

TEST_F(Settings, SdlFormRefusesAPercentageThePayRunCannotUse)
{
    // A valid percentage stored beforehand shows whether a refused save overwrites it.
    write(skills(), "SkillSPer", "PER", "2");
    // The cases are empty, zero, negative, not a number and above 100.
    for (const char *bad : {"", "0", "-1", "een", "101"}) {
        SCOPED_TRACE(bad);
        // The dialogs collect over the whole test, so without this the count of one below would
        // fail from the second value on.
        dialogs().clear();
        TFormSDLSetup form;
        form.Edit1->setText(QString::fromUtf8(bad));
        // A second change on the form, so that the check on REK0 below catches a save that writes
        // the accounts before it refuses the percentage.
        form.CheckBox[0]->setChecked(false);
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);  // stays open
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("SDL percentage")));
        EXPECT_EQ(read(skills(), "SkillSPer", "PER"), "2");
        EXPECT_EQ(read(skills(), "REKENINGE", "REK0"), "<none>");
    }
}

TEST_F(Settings, SdlCancelWritesNothing)
{
    {
        TFormSDLSetup form;
        form.Edit1->setText(QStringLiteral("3"));
        form.BitBtn2->click();
    }
    // The file itself must not appear, which is stricter than checking single keys.
    EXPECT_EQ(contents(skills()), "<absent>");
}

// ---------------------------------------------------------------- skills levy form

TEST_F(Settings, SkillsFormSavesOnlyOnAcceptWithThePayRunDefaults)
{
    // This percentage belongs to the SDL form. The skills form keeps its own under ALGEMEEN, so it
    // shows 1 here and leaves this 2 alone when it saves 7.
    write(skills(), "SkillSPer", "PER", "2");
    {
        TSkillsForm form;
        EXPECT_EQ(form.CheckListBox1->count(), 10);  // accounts 1 to 10
        for (int i = 0; i < form.CheckListBox1->count(); ++i)
            EXPECT_EQ(form.CheckListBox1->item(i)->checkState(), Qt::Checked) << i;
        EXPECT_EQ(form.Edit1->text(), "1");
        form.CheckListBox1->item(3)->setCheckState(Qt::Unchecked);
        form.Edit1->setText(QStringLiteral("7"));
        form.BitBtn2->click();  // "Kanselleer"
    }
    {
        TSkillsForm form;  // freed without a button
        // The form goes out of scope with a changed percentage and no button pressed, which must
        // count as a cancel.
        form.Edit1->setText(QStringLiteral("8"));
    }
    // Neither of the two forms above may have left a trace, neither the cancelled one nor the one
    // simply destroyed.
    EXPECT_EQ(read(skills(), "REKENINGE", "REK3"), "<none>");
    EXPECT_EQ(read(skills(), "ALGEMEEN", "PERSENTASIE"), "<none>");
    {
        TSkillsForm form;
        form.CheckListBox1->item(3)->setCheckState(Qt::Unchecked);
        form.Edit1->setText(QStringLiteral("7"));
        form.BitBtn1->click();  // "Gaan Voort"
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    EXPECT_EQ(read(skills(), "REKENINGE", "REK3"), "0");
    EXPECT_EQ(read(skills(), "REKENINGE", "REK0"), "1");
    // The list has ten items, so the keys end at REK9.
    EXPECT_EQ(read(skills(), "REKENINGE", "REK10"), "<none>");
    EXPECT_EQ(read(skills(), "ALGEMEEN", "PERSENTASIE"), "7");
    EXPECT_EQ(read(skills(), "SkillSPer", "PER"), "2");
    // Both forms store their accounts under the same REKENINGE keys, so a choice made on this form
    // reaches the pay run too.
    EXPECT_FALSE(payRunSettings().choices.sdlAccounts[3]);
    EXPECT_FALSE(fd().Table1->Active());
}

// ---------------------------------------------------------------- ETI calculation setup

TEST_F(Settings, EtiCalcDefaultsSaveAndCancel)
{
    setAccount(2, {{"Beskrywing", "Oortyd"}});
    {
        TFormETICalcSetup form;
        EXPECT_EQ(form.RadioGroupIndex(), 2);  // "Ignore"
        for (QCheckBox *box : form.CheckBox)
            EXPECT_FALSE(box->isChecked());
        // The hours box shows 9 when no file has been written yet.
        EXPECT_EQ(form.Edit2->text(), "9");
        EXPECT_EQ(form.CheckBox[1]->text(), "Oortyd");
        // Checked while the form is still open: it has read the account descriptions by now and
        // must not keep the shared table active.
        EXPECT_FALSE(fd().Table1->Active());
        form.Option[0]->setChecked(true);
        form.BitBtn2->click();
    }
    EXPECT_EQ(contents(pieceWork()), "<absent>");
    EXPECT_EQ(contents(earning()), "<absent>");
    // A value stored in advance, to show that the 40 typed into Edit1 below does not replace it.
    write(reset(), "RESET", "DEELTAL", "8");
    {
        TFormETICalcSetup form;
        form.Option[1]->setChecked(true);
        form.Edit1->setText(QStringLiteral("40"));
        form.CheckBox[0]->setChecked(true);
        form.CheckBox[10]->setChecked(true);  // "PieceWHrs"
        form.BitBtn1->click();
    }
    EXPECT_EQ(read(pieceWork(), "ETICol", "Option"), "1");
    // The keys here count from 1, one more than the box: box 0 is stored as "1" and box 10 as
    // "11". The untouched box 1 is written as "0".
    EXPECT_EQ(read(earning(), "Verdienste", "1"), "1");
    EXPECT_EQ(read(earning(), "Verdienste", "2"), "0");
    EXPECT_EQ(read(earning(), "Verdienste", "11"), "1");
    EXPECT_EQ(read(reset(), "RESET", "DEELTAL"), "8");
    // The typed 40 is not stored in this file either.
    EXPECT_FALSE(contents(pieceWork()).contains("40"));

    // A second form has to find the saved option and boxes in the files, since it shares nothing
    // with the first.
    TFormETICalcSetup again;
    EXPECT_EQ(again.RadioGroupIndex(), 1);
    EXPECT_TRUE(again.CheckBox[10]->isChecked());
}

// ---------------------------------------------------------------- leave setup

TEST_F(Settings, LeaveSetupWithoutFilesShowsTheDefaults)
{
    TFormLeaveSetup form;
    // The expected state of the eleven boxes when no file exists: the first three and the last are
    // ticked.
    const bool ticked[] = {true, true, true, false, false, false, false, false, false, false, true};
    for (int box = 0; box < 11; ++box)
        EXPECT_EQ(form.LeaveHrs[box]->isChecked(), ticked[box]) << box;
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.Edit2->text(), "9");
    EXPECT_EQ(form.Edit1->text(), "17");
    // The factor's panel stays hidden while neither leave rule is chosen, though Edit1 already
    // holds 17.
    EXPECT_TRUE(form.Panel1->isHidden());
    EXPECT_TRUE(form.Edit2->isReadOnly());
    EXPECT_FALSE(fd().Table1->Active());
}

TEST_F(Settings, LeaveRulesExcludeEachOther)
{
    // Both rules are switched on in the file, a state the form itself does not allow, to see which
    // one it keeps when loading.
    write(verwerk(), "KEUSE", "VERLOF17", "1");
    write(verwerk(), "KEUSE", "VERLOFADD", "1");
    write(verwerk(), "REGISTER", "OMSKAKEL", "0");
    TFormLeaveSetup form;
    EXPECT_FALSE(form.CheckBox1->isChecked());  // the fixed increment wins, as in the pay run
    EXPECT_TRUE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.Panel1->isHidden());
    // With OMSKAKEL at 0 the conversion to days is off, so the hours per day cannot be edited.
    EXPECT_FALSE(form.Edit2->isEnabled());

    // click() toggles the box as a user would. Choosing this rule must clear the other and bring
    // up the panel, and the second click on CheckBox4 below must undo both.
    form.CheckBox1->click();
    EXPECT_FALSE(form.CheckBox4->isChecked());
    EXPECT_FALSE(form.Panel1->isHidden());
    form.CheckBox2->click();
    EXPECT_TRUE(form.Edit2->isEnabled());
    form.CheckBox4->click();
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.Panel1->isHidden());
}

TEST_F(Settings, LeaveSetupStoresWhatThePayRunReads)
{
    // Stored values that differ from the defaults or lie outside the form, so a save that resets
    // them would show.
    write(verwerk(), "REGISTER", "UREPERDAG", "8");
    write(verwerk(), "BONUS", "HOEV", "3");
    {
        TFormLeaveSetup form;
        form.LeaveHrs[0]->setChecked(false);
        form.LeaveHrs[6]->setChecked(true);   // account 7: key "8"
        form.LeaveHrs[10]->setChecked(false); // piecework hours: key "12"
        form.CheckBox1->setChecked(true);
        form.Edit1->setText(QStringLiteral("20"));
        form.BitBtn2->click();
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    // A box is stored under its index plus 2: box 0 as "2", box 6 as "8", box 10 as "12". Keys "3"
    // and "11" belong to boxes 1 and 9, left at their defaults of on and off.
    const std::pair<const char *, const char *> keys[] = {{"2", "0"}, {"3", "1"}, {"8", "1"}, {"11", "0"}, {"12", "0"}};
    for (auto [key, value] : keys)
        EXPECT_EQ(read(pieceWork(), "PieceWork", key), value) << key;
    // Since the keys start at "2", nothing may be written under "1".
    EXPECT_EQ(read(pieceWork(), "PieceWork", "1"), "<none>");
    EXPECT_EQ(read(verwerk(), "KEUSE", "VERLOF17"), "1");
    // The rule that was not chosen is stored as "0", so the pay run finds a single rule switched
    // on.
    EXPECT_EQ(read(verwerk(), "KEUSE", "VERLOFADD"), "0");
    EXPECT_EQ(read(verwerk(), "REGISTER", "OMSKAKEL"), "1");
    EXPECT_EQ(read(verwerk(), "REGISTER", "UREPERDAG"), "8");
    EXPECT_EQ(read(verwerk(), "BONUS", "HOEV"), "3");  // other keys stay
    const payrun::ProcessSettings run = payRunSettings();
    EXPECT_EQ(run.leaveFactor, 20.0);
    // The 8 from the file went through the form and back unchanged; the default would have been 9.
    EXPECT_EQ(run.hoursPerDay, 8.0);
    EXPECT_TRUE(run.choices.leavePerHoursWorked);
}

TEST_F(Settings, LeaveSetupCancelAndBadFactorWriteNothing)
{
    // Creates the file, so its bytes can be compared before and after.
    write(verwerk(), "REGISTER", "VERLOFFAKTOR", "17");
    const QByteArray before = contents(verwerk());
    {
        TFormLeaveSetup form;
        form.CheckBox4->setChecked(true);
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    }
    for (const char *bad : {"", "0", "-17", "sewentien"}) {
        SCOPED_TRACE(bad);
        dialogs().clear();
        TFormLeaveSetup form;
        // The factor belongs to this rule, so the rule is chosen before a bad factor is entered.
        form.CheckBox1->setChecked(true);
        form.Edit1->setText(QString::fromUtf8(bad));
        form.BitBtn2->click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        // The message has to name the setting at fault by its key.
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("VERLOFFAKTOR")));
    }
    // One comparison covers the cancelled form and the four refused ones, because any write would
    // have changed the bytes.
    EXPECT_EQ(contents(verwerk()), before);
    EXPECT_EQ(contents(pieceWork()), "<absent>");
}

}  // namespace
}  // namespace kv::setup::test
