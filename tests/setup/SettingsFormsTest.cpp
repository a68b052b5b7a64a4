/*
 * Checks two settings forms against the places they write to: RESET.INI, the company record and
 * the units in the chart of accounts. A typical test opens a form in its own scope, works its
 * boxes, lets it close, and then reads the stored values back, so it sees what was kept and not
 * what a box still shows. The factor and number rules behind the overtime settings are also tested
 * alone, without a payroll. Where a save must be refused, old values are planted first so that a
 * write would show.
 */
#include "setup/SetupSettings.h"
#include "setup/UnitMandatorySetup.h"
#include "setup/UnitOvertimeCalc.h"

#include "CalendarFixture.h"

#include "platform/ini/IniFile.h"

namespace kv::setup::test {
namespace {

class SettingsForms : public CalendarFixture {
protected:
    static ini::IniFile resetIni() { return ini::IniFile(payrollFile(QStringLiteral("RESET.INI"))); }

    static QString read(const char *section, const char *key)
    {
        return resetIni().ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
    }

    // The units of accounts 1 to 3.
    static QStringList units()
    {
        store::Table t;
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(QStringLiteral("REKENING"));
        t.SetIndexName(QStringLiteral("numeries"));
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof() && out.size() < 3; t.Next())
            out << t["Eenh"].AsString();
        return out;
    }

    // Gives each account the same unit, so that a unit the form writes, or one it must leave
    // alone, stands out afterwards.
    static void setUnits(const QString &unit)
    {
        store::Table t;
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(QStringLiteral("REKENING"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t["Eenh"].SetAsString(unit);
            t.Post();
        }
    }
};

// ---- mandatory settings -------------------------------------------------------

TEST_F(SettingsForms, TheTimeCardFlagIsWrittenOnEveryCloseAndReadBack)
{
    {
        TFormMandatorySetup form;  // no RESET.INI: not used
        EXPECT_FALSE(form.CheckBox1->isChecked());
        form.done(ui::mrOk);
    }
    EXPECT_EQ(read("RESET", "KLOKKAART"), "NEE");
    {
        TFormMandatorySetup form;
        form.CheckBox1->setChecked(true);
    }  // freed without a button: still written
    EXPECT_EQ(read("RESET", "KLOKKAART"), "JA");
    EXPECT_TRUE(TFormMandatorySetup().CheckBox1->isChecked());

    // The temporary form in the line above writes the flag again when it is freed, so the
    // lower-case text has to be put in after it has gone.
    resetIni().WriteString(QStringLiteral("RESET"), QStringLiteral("KLOKKAART"), QStringLiteral("ja"));
    EXPECT_TRUE(TFormMandatorySetup().CheckBox1->isChecked());  // anything but "NEE" is used
    EXPECT_FALSE(company().Active());
}

TEST_F(SettingsForms, TheCompanyChoicesArePostedOnClose)
{
    {
        TFormMandatorySetup form;
        // Each choice is written when its box is left.
        const auto choose = [](ui::DBComboBox *box, const char *text) {
            box->setCurrentText(QString::fromUtf8(text));
            box->UpdateRecord();
        };
        choose(form.DBComboBox1, "R5");
        choose(form.DBComboBox2, "R200");
        choose(form.DBComboBox3, "Namibia");
        // The list runs to the tax year in force.
        EXPECT_EQ(form.DBComboBox4->itemText(0), QStringLiteral("2016"));
        EXPECT_EQ(form.DBComboBox4->itemText(form.DBComboBox4->count() - 1), QStringLiteral("2027"));
        form.DBComboBox4->setCurrentText(QStringLiteral("2025"));  // still in the box: written on close
        form.done(ui::mrOk);
    }
    company().Open();
    EXPECT_EQ(company()["Afronding"].AsString(), "R5");
    EXPECT_EQ(company()["Kleingeld_grootste"].AsString(), "R200");
    EXPECT_EQ(company()["BelastingTabelle"].AsString(), "Namibia");
    EXPECT_EQ(company()["Belastingjaar"].AsFloat(), 2025.0);
}

// ---- overtime and the factor DEELTAL -------------------------------------------

TEST(OvertimeFactor, FollowsTheUnitOfTimeWork)
{
    // With 8 hours a day and 195 a period, Hour gives 1, Day gives the 8 and Period the 195. The
    // other texts here give an empty factor, and case counts, so hour is as unknown as Week.
    struct Case {
        const char *unit;
        const char *factor;
    } const cases[] = {{"Hour", "1"}, {"Day", "8"}, {"Period", "195"}, {"", ""}, {"Week", ""}, {"hour", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(overtimeFactor(QString::fromUtf8(c.unit), QStringLiteral("8"), QStringLiteral("195")),
                  QString::fromUtf8(c.factor))
            << c.unit;
}

TEST(PositiveNumberSetting, AcceptsOnlyDecimalNumbersAboveZero)
{
    for (const char *good : {"1", "8", "7.5", " 195 ", "0.01"})
        EXPECT_TRUE(isPositiveNumber(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "0", "0.0", "-3", "abc", "8 hours", "inf", "nan"})
        EXPECT_FALSE(isPositiveNumber(QString::fromUtf8(bad))) << bad;
    double value = 0;
    ASSERT_TRUE(isPositiveNumber(QStringLiteral("7.5"), &value));
    EXPECT_EQ(value, 7.5);
}

TEST_F(SettingsForms, WithoutResetIniTheFormShowsTheDefaults)
{
    TFormOvertimeCalc form;
    EXPECT_EQ(form.Edit3->text(), "");
    EXPECT_EQ(form.TimeWorkUnit(), "");
    EXPECT_EQ(form.Edit1->text(), "9");
    EXPECT_EQ(form.Edit2->text(), "195");
    // The company record is put into Edit on opening, which is why leaving without saving has to
    // cancel it.
    EXPECT_EQ(company().State(), store::DataSetState::Edit);
}

TEST_F(SettingsForms, SaveWritesResetIniAndTheUnitsAndIsReadBack)
{
    setUnits(QStringLiteral("Stuk"));
    {
        TFormOvertimeCalc form;
        form.ComboBox1->setCurrentText(QStringLiteral("Day"));
        form.Edit1->setText(QStringLiteral("8"));
        form.Edit2->setText(QStringLiteral("180"));
        form.DBEdit1->setText(QStringLiteral("1.5"));
        form.DBEdit1->UpdateRecord();  // left
        form.DBEdit2->setText(QStringLiteral("2"));
        // DBEdit2 has not been left, so its 2 reaches the record only if the save itself writes
        // out the box.
        form.BitBtn2Click();
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    EXPECT_EQ(read("RESET", "DEELTAL"), "8");
    EXPECT_EQ(read("OverTimeCalc", "TimeWorkPaidPer"), "Day");
    EXPECT_EQ(read("REGISTER", "UREPERDAG"), "8");
    EXPECT_EQ(read("OverTimeCalc", "NormalHoursPerPeriod"), "180");
    // With Day chosen, account 1 takes Day while accounts 2 and 3 get Hour; no Stuk is left among
    // them.
    EXPECT_EQ(units(), (QStringList{"Day", "Hour", "Hour"}));
    company().Open();
    EXPECT_EQ(company()["Oortydtarief1"].AsFloat(), 1.5);
    EXPECT_EQ(company()["Oortydtarief2"].AsFloat(), 2.0);
    company().Close();

    TFormOvertimeCalc again;
    EXPECT_EQ(again.TimeWorkUnit(), "Day");
    EXPECT_EQ(again.Edit3->text(), "8");
    EXPECT_EQ(again.Edit1->text(), "8");
    EXPECT_EQ(again.Edit2->text(), "180");
}

TEST_F(SettingsForms, CancelDropsTheRateChanges)
{
    {
        TFormOvertimeCalc form;
        form.DBEdit1->setText(QStringLiteral("3"));
        // The 3 is already in the record's edit buffer here, so Cancel has to undo the record and
        // not just the box.
        form.DBEdit1->UpdateRecord();
        form.BitBtn1Click();
    }
    company().Open();
    EXPECT_NE(company()["Oortydtarief1"].AsFloat(), 3.0);
    EXPECT_EQ(read("RESET", "DEELTAL"), "<none>");
}

// The pay run divides by DEELTAL: a factor that is no number above 0 is
// refused and the old factor, the accounts and the company stay as they were.
TEST_F(SettingsForms, ABadFactorIsRefusedAndTheOldValueKept)
{
    struct Case {
        const char *name;
        const char *unit;
        const char *hoursPerDay;
    } const cases[] = {
        {"no unit chosen", "", "8"},
        {"unknown unit", "Week", "8"},
        {"hours per day not a number", "Day", "agt"},
        {"hours per day zero", "Day", "0"},
        {"hours per day negative", "Day", "-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has run SetUp once already. Running it again for each case sets the payroll
        // up anew, so a case does not start from what the one before it left.
        SetUp();
        setUnits(QStringLiteral("Stuk"));
        // 9 is a factor that none of the cases would yield, so finding it afterwards shows that
        // nothing was written over it.
        resetIni().WriteString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9"));
        {
            TFormOvertimeCalc form;
            form.ComboBox1->setCurrentText(QString::fromUtf8(c.unit));
            form.Edit1->setText(QString::fromUtf8(c.hoursPerDay));
            form.BitBtn2Click();
            EXPECT_EQ(form.ModalResult(), ui::mrNone);  // the form stays open
            EXPECT_EQ(dialogs().last().type, ui::mtError);
            EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Deeltal"))) << dialogs().last().text.toStdString();
        }
        EXPECT_EQ(read("RESET", "DEELTAL"), "9");
        // The hours per day and the units are untouched as well, so the factor has to be checked
        // before the first value is stored; a refusal leaves no half-saved settings.
        EXPECT_EQ(read("REGISTER", "UREPERDAG"), "<none>");
        EXPECT_EQ(units(), (QStringList{"Stuk", "Stuk", "Stuk"}));
    }
}

}  // namespace
}  // namespace kv::setup::test
