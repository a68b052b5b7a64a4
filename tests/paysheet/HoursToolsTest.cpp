// The hours and tariff tools of the pay-sheet form: the roundings of the
// conversions, the overtime tariffs, accumulating posted hours, adding hours
// to a group, the weekly clock tables and the tariffs back to the employee
// file, each through its button or menu item with its question.

#include "ToolsFixture.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "employees/Increase.h"
#include "paysheet/HoursTools.h"
#include "payslips/Opsies.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::paysheet::test {
namespace {

class HoursTools : public ToolsFixture {
protected:
    static void trigger(TFormbstaat &form, const char *action)
    {
        QAction *item = form.findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
};

TEST(HoursMinutesToDecimal, FractionsAreMinutesRoundedToCents)
{
    const std::pair<double, double> cases[] = {
        {10.15, 10.25}, {7.30, 7.5}, {8, 8}, {10.45, 10.75}, {10.25, 10.42},
        {0.59, 0.98},   {-1.30, -1}, {0, 0}, {12.6, 13}, {-0.5, 0},
    };
    for (const auto &[hours, decimal] : cases)
        EXPECT_DOUBLE_EQ(hoursMinutesToDecimal(hours), decimal) << hours;
}

TEST(HoursGroupTest, WorkGroupsCompareAsTextsAndOnlyPaidSheetsCount)
{
    HoursGroup group{QStringLiteral("1"), QStringLiteral("2"), 1, 3, 10, 20};
    EXPECT_TRUE(inHoursGroup(group, QStringLiteral("10"), 2, 15, QStringLiteral("Betaal")));  // "10" lies between "1" and "2"
    EXPECT_FALSE(inHoursGroup(group, QStringLiteral("3"), 2, 15, QStringLiteral("Betaal")));
    EXPECT_FALSE(inHoursGroup(group, QStringLiteral("1"), 4, 15, QStringLiteral("Betaal")));
    EXPECT_FALSE(inHoursGroup(group, QStringLiteral("1"), 2, 21, QStringLiteral("Betaal")));
    EXPECT_FALSE(inHoursGroup(group, QStringLiteral("1"), 2, 15, QStringLiteral("Betaal nie")));
    const HoursGroup empty{QString(), QString(), -9999, 9999, 0, 9999};
    EXPECT_TRUE(inHoursGroup(empty, QString(), -9999, 0, QStringLiteral("Betaal")));
    EXPECT_FALSE(inHoursGroup(empty, QStringLiteral("A"), 0, 0, QStringLiteral("Betaal")));
}

// "Skakel ure om na dae", "Convert Hours dot minutes ..." and "Bereken
// oortyd tariewe" through their menu items; each asks first. Hours become
// days by the hours per day (DEELTAL, 9); an hourly tariff 1 gives the
// overtime tariffs at the rates themselves (R30.00 at 1.5 and 2: R45.00 and
// R60.00), a day's wage divides by the hours per day first.
TEST_F(HoursTools, ConversionsAndOvertimeTariffs)
{
    addSheet(1, QStringLiteral("A"), {{"Hoev1", 45.0}, {"Tarief1", 72.0}});
    addSheet(2, QStringLiteral("B"), {{"Hoev1", 40.0}, {"Tarief1", 30.0}});
    setCompany({{"Oortydtarief1", 1.5}, {"Oortydtarief2", 2.0}});
    {
        TFormbstaat form;
        ASSERT_EQ(data::HoursFactor, 1);
        dialogs().answer(ui::mrYes);
        trigger(form, "Skakeluresomnadae1");
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev1")).toDouble(), 5);
        EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Hoev1")).toDouble(), 4.44);
        dialogs().answer(ui::mrYes);
        trigger(form, "Berekenoortydtariewe1");
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief2")).toDouble(), 108);
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief3")).toDouble(), 144);
        EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Tarief2")).toDouble(), 45);
        EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Tarief3")).toDouble(), 60);
        EXPECT_FALSE(form.ProgressBar2->isVisible());
    }
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"),
                 QStringLiteral("Day"));
    TFormbstaat form;
    ASSERT_EQ(data::HoursFactor, 9);
    dialogs().answer(ui::mrYes);
    form.BitBtn13->click();
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief2")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief3")).toDouble(), 16);
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Tarief2")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Tarief3")).toDouble(), 6.67);
    // 4.44 hours and minutes: 4 hours and 44 minutes.
    dialogs().answer(ui::mrYes);
    trigger(form, "Hoursdotminutesconverttodecimalhoursforaccount11");
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("Hoev1")).toDouble(), 4.73);
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_EQ(dialogs().texts(),
              (QStringList{QStringLiteral("Omskakeling van ure na dae. Deel Basiese hoeveelheid deur deeltal?"),
                           QStringLiteral("Opdateer oortyd tariewe ?"), QStringLiteral("Opdateer oortyd tariewe ?"),
                           QStringLiteral("Convert hours and minutes to decimal hours for account1?")}));
}

// Runs unless No; only on Yes for the overtime tariffs; hours of tariff 1's
// unit that are not above 0 are refused before anything changes.
TEST_F(HoursTools, AnswersAndAFactorNotAboveZeroChangeNothing)
{
    addSheet(1, QStringLiteral("A"), {{"Hoev1", 45.0}, {"Tarief1", 72.0}, {"Tarief2", 1.0}});
    TFormbstaat form;
    dialogs().answer(ui::mrNo);
    form.BitBtn21->click();
    dialogs().closeWindow();  // the overtime tariffs run only on Yes
    form.BitBtn13->click();
    for (const double factor : {0.0, -9.0}) {
        data::HoursFactor = factor;
        dialogs().answer(ui::mrYes);
        form.BitBtn13->click();
    }
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev1")).toDouble(), 45);
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief2")).toDouble(), 1);
    const QString refused = QStringLiteral("Die ure per dag (DEELTAL) moet groter as 0 wees. Niks is verander nie.");
    EXPECT_EQ(dialogs().texts().count(refused), 2);
}

// "Ure Opgehoop" sums the posted hours of the company's period range per
// employee; "Dra oor na hoev" then replaces the chosen quantity.
TEST_F(HoursTools, AccumulatedHoursOfThePeriodRangeAndTheirCarry)
{
    setPeriods(4, 4);
    for (int period = 1; period <= 3; ++period) {
        addPosted(period, 4, QStringLiteral("Dlamini"), {{"UreGewerk", 10.0 * period}});
        addPosted(period, 9, QStringLiteral("Pieterse"), {{"UreGewerk", 1.5}});
    }
    addPosted(2, 4, QStringLiteral("Dlamini"), {{"UreGewerk", 0.25}});  // two rows in one period both count
    addSheet(4, QStringLiteral("Dlamini"), {{"UreOpgehoop", 99.0}, {"Hoev4", 7.0}});
    addSheet(9, QStringLiteral("Pieterse"), {{"Hoev4", 7.0}});
    addSheet(12, QStringLiteral("Nuwe"), {{"UreOpgehoop", 5.0}, {"Hoev4", 7.0}});
    setCompany({{"BPeriode", 2}, {"EPeriode", 3}});
    TFormbstaat form;
    form.BitBtn48->click();
    EXPECT_DOUBLE_EQ(stored(4, QStringLiteral("UreOpgehoop")).toDouble(), 50.25);
    EXPECT_DOUBLE_EQ(stored(9, QStringLiteral("UreOpgehoop")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stored(12, QStringLiteral("UreOpgehoop")).toDouble(), 0);

    // Without an account chosen nothing is carried.
    dialogs().answer(ui::mrYes);
    form.BitBtn49->click();
    EXPECT_DOUBLE_EQ(stored(4, QStringLiteral("Hoev4")).toDouble(), 7);
    form.ComboBox2->setCurrentText(QStringLiteral("4"));
    dialogs().answer(ui::mrNo);
    form.BitBtn49->click();
    EXPECT_DOUBLE_EQ(stored(4, QStringLiteral("Hoev4")).toDouble(), 7);
    dialogs().answer(ui::mrYes);
    form.BitBtn49->click();
    EXPECT_DOUBLE_EQ(stored(4, QStringLiteral("Hoev4")).toDouble(), 50.25);
    EXPECT_DOUBLE_EQ(stored(12, QStringLiteral("Hoev4")).toDouble(), 0);

    // A range without posted rows gives 0 everywhere.
    editCompany({{"BPeriode", 7}, {"EPeriode", 9}});
    form.BitBtn48->click();
    EXPECT_DOUBLE_EQ(stored(4, QStringLiteral("UreOpgehoop")).toDouble(), 0);
}

// "Ure bytel": the options dialog chooses the group; only pay sheets to be
// paid in the work-group, pay-group and number ranges get the hours.
// Closing the dialog without "Accept" changes nothing.
TEST_F(HoursTools, AddingHoursToTheChosenGroup)
{
    addSheet(1, QStringLiteral("A"), {{"Werkspan", "Oes"}, {"BetaalGrp", 2}, {"Hoev3", 1.0}});
    addSheet(2, QStringLiteral("B"), {{"Werkspan", "Oes"}, {"BetaalGrp", 7}, {"Hoev3", 1.0}});
    addSheet(3, QStringLiteral("C"), {{"Werkspan", "Oes"}, {"BetaalGrp", 2}, {"Hoev3", 1.0}, {"Betaal", "Betaal nie"}});
    addSheet(4, QStringLiteral("D"), {{"Werkspan", "Pak"}, {"BetaalGrp", 2}, {"Hoev3", 1.0}});
    addSheet(50, QStringLiteral("E"), {{"Werkspan", "Oes"}, {"BetaalGrp", 2}, {"Hoev3", 1.0}});
    setCompany({{"BWspan", "Oes"}, {"EWspan", "Oes"}, {"BKlok", 1}, {"EKlok", 10}});
    TFormbstaat form;
    form.Edit44->setText(QStringLiteral("2.5"));
    form.ComboBox3->setCurrentText(QStringLiteral("3"));

    dialogs().answer(ui::mrYes);
    {
        const ui::ScopedModalHook options([](ui::Form &) { return int(ui::mrCancel); });
        form.BitBtn50->click();
    }
    for (int number : {1, 2, 3, 4, 50})
        EXPECT_DOUBLE_EQ(stored(number, QStringLiteral("Hoev3")).toDouble(), 1) << number;

    dialogs().answer(ui::mrYes);
    {
        const ui::ScopedModalHook options([](ui::Form &shown) {
            auto &dialog = dynamic_cast<payslips::TBSOpsies &>(shown);
            dialog.UsePayGroups->setChecked(true);
            dialog.StartPayGroup->setText(QStringLiteral("1"));
            dialog.EndPayGroup->setText(QStringLiteral("3"));
            dialog.AcceptClick();
            return int(ui::mrOk);
        });
        form.BitBtn50->click();
    }
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev3")).toDouble(), 3.5);
    for (int number : {2, 3, 4, 50})
        EXPECT_DOUBLE_EQ(stored(number, QStringLiteral("Hoev3")).toDouble(), 1) << number;
    EXPECT_FALSE(form.CDS_BSOpsies->Active());
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Done"));

    // A text that is no number stops before the dialog.
    form.Edit44->setText(QStringLiteral("twee"));
    dialogs().answer(ui::mrYes);
    bool optionsShown = false;
    {
        const ui::ScopedModalHook options([&](ui::Form &) {
            optionsShown = true;
            return int(ui::mrOk);
        });
        EXPECT_FALSE(ui::guarded(&form, [&] { form.BitBtn50Click(); }));
    }
    EXPECT_FALSE(optionsShown);
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev3")).toDouble(), 3.5);
}

// "Ure vanaf Week1" .. "Week5": each week from its own clock table; an
// employee missing there keeps his days, and no week total changes.
TEST_F(HoursTools, WeekHoursComeFromEachWeeksClockTable)
{
    addSheet(1, QStringLiteral("A"), {{"1M", 1.0}, {"W1tot", 40.0}, {"3Su", 2.0}});
    addSheet(2, QStringLiteral("B"), {{"1M", 1.0}, {"3M", 1.0}});
    addRow(QStringLiteral("Name"), {{"No", 1}, {"Ma", 8.0}, {"Di", 8.5}, {"Wo", 9.0}, {"Do", 7.0}, {"Vr", 6.0},
                                    {"Sa", 4.0}, {"So", 0.0}});
    addRow(QStringLiteral("Name2"), {{"No", 2}, {"Ma", 5.5}, {"So", 3.0}});
    TFormbstaat form;
    dialogs().answer(ui::mrYes);
    trigger(form, "UrevanafWeek11");
    dialogs().answer(ui::mrYes);
    trigger(form, "UrevanafWeek31");
    const std::pair<const char *, double> sheet1[] = {{"1M", 8},  {"1T", 8.5}, {"1W", 9}, {"1Th", 7},
                                                      {"1F", 6},  {"1S", 4},   {"1Su", 0}, {"W1tot", 40},
                                                      {"3Su", 2}};
    for (const auto &[field, value] : sheet1)
        EXPECT_DOUBLE_EQ(stored(1, QString::fromLatin1(field)).toDouble(), value) << field;
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("1M")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("3M")).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("3Su")).toDouble(), 3);
    EXPECT_TRUE(stored(2, QStringLiteral("3T")).isNull());  // the clock row's empty day
    EXPECT_EQ(dialogs().texts(), (QStringList{QStringLiteral("Dra ure oor vanaf week1 - is u seker?"),
                                              QStringLiteral("Dra ure oor vanaf week3 - is u seker?")}));
}

// "Tarief aanpassing" raises the tariffs through the increase dialog, then
// works the overtime tariffs out with its own question; "Pos aangepaste
// tariewe na personeelêer" hands tariff and hours to the employee file.
TEST_F(HoursTools, TariffAdjustmentAndTheTariffsBackToTheEmployees)
{
    addEmployee(1, QStringLiteral("A"), {{"Uurtarief", 50.0}});
    addSheet(1, QStringLiteral("A"), {{"Hoev1", 160.0}, {"Tarief1", 50.0}});
    addSheet(2, QStringLiteral("B"), {{"Hoev1", 20.0}, {"Tarief1", 30.0}});  // no employee record
    setCompany({{"Oortydtarief1", 1.5}, {"Oortydtarief2", 2.0}});
    TFormbstaat form;
    QStringList shown;
    {
        const ui::ScopedModalHook increase([&](ui::Form &f) {
            shown << QString::fromLatin1(f.metaObject()->className());
            const auto *dialog = dynamic_cast<employees::TVerhoging *>(&f);
            EXPECT_TRUE(dialog && dialog->leading() == employees::LeadingTable::PaySheets);
            return int(ui::mrCancel);
        });
        dialogs().answer(ui::mrYes);
        trigger(form, "Tariefaanpassing1");
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("kv::employees::TVerhoging")});
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief2")).toDouble(), 75);  // the hourly 50.00 at 1.5

    trigger(form, "Posaangepastetariewenapersoneeler1");
    EXPECT_DOUBLE_EQ(storedIn(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1, QStringLiteral("Uurtarief"))
                         .toDouble(),
                     50);
    EXPECT_DOUBLE_EQ(storedIn(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1, QStringLiteral("Werksure"))
                         .toDouble(),
                     160);
    EXPECT_EQ(rowCount(QStringLiteral("AANSTEL")), 1);  // no record made for number 2
    EXPECT_TRUE(form.ProgressBar1->isVisibleTo(&form));
    EXPECT_EQ(form.ProgressBar1->Position(), 0);
}

}  // namespace
}  // namespace kv::paysheet::test
