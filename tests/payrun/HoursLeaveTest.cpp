// Hours worked, ETI hours, leave increments, leave balances and rounding
// the net pay down to the coin.

#include "StepsFixture.h"

#include "data/PayRun.h"
#include "payrun/HoursLeave.h"

namespace kv::payrun::test {
namespace {

class HoursLeaveTest : public StepsTest {};

TEST_F(HoursLeaveTest, HoursWorkedAddPieceworkHoursOnlyWhenTheyCountAsLeaveHours)
{
    // Slot 2 counts as leave hours: 160 of them.
    data::PayRunParams = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    addEmployee(1, QStringLiteral("Venter"), {{"Hoev2", 160.0}}, {{"Verlofbegin", 12.0}});
    for (const auto &[piecework, hours] : {std::pair{1, 172.0}, std::pair{0, 160.0}}) {
        data::PayRunParams[0] = piecework;
        CalcHoursWorked(fd());
        EXPECT_DOUBLE_EQ(sheetValue("TotUreGewerk"), hours) << piecework;
    }
}

TEST_F(HoursLeaveTest, EtiHoursFromTheTickedSlotsOrOneNumber)
{
    addEmployee(1, QStringLiteral("Venter"), {{"Hoev1", 21.5}, {"Hoev2", 10.0}, {"Hoev3", 4.0}, {"UreGewerk", 5.0}},
                {{"Verlofbegin", 6.0}});
    const struct {
        const char *name;
        EtiMode mode;
        std::array<bool, 10> ticked;
        bool piecework;
        double hours;
    } cases[] = {
        {"DaysTimesTheFactorPlusHours", EtiMode::ByAccounts, {true, true}, false, 203.5},
        {"WithPieceworkHours", EtiMode::ByAccounts, {false, true, true}, true, 20},
        {"NothingTicked", EtiMode::ByAccounts, {}, false, 0},
        {"ANumber", EtiMode::ByNumber, {true}, true, 160},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProcessChoices choices;
        choices.etiMode = c.mode;
        choices.etiSlots = c.ticked;
        choices.etiPieceworkHours = c.piecework;
        choices.etiHoursNumber = 160;
        choices.etiFactorText = QStringLiteral("9");
        FillEtiHours(fd(), defaults(choices));
        EXPECT_DOUBLE_EQ(sheetValue("UreGewerk"), c.hours);
    }
}

// By the hour, a salary entered as 1 x the salary (the employee's usual
// quantity 1) is a whole period of the normal hours; any other quantity of
// slot 1 is hours, and by the day (no period hours) every quantity is days.
TEST_F(HoursLeaveTest, EtiHoursOfASalaryAreThePeriodsNormalHours)
{
    const struct {
        const char *name;
        double usual, quantity;
        const char *factor, *periodHours;
        double hours;
    } cases[] = {
        {"a salary by the hour", 1, 1, "1", "195", 195},
        {"half a period of it", 1, 0.5, "1", "173.33", 86.665},
        {"an hourly wage", 45, 45, "1", "195", 45},
        {"a salary by the day", 1, 1, "9", "", 9},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addEmployee(++number, QStringLiteral("Venter"), {{"Hoev1", c.quantity}}, {{"Werksure", c.usual}});
        select(number);
        ProcessChoices choices;
        choices.etiMode = EtiMode::ByAccounts;
        choices.etiSlots = {true};
        choices.etiFactorText = QLatin1String(c.factor);
        choices.etiPeriodHoursText = QLatin1String(c.periodHours);
        FillEtiHours(fd(), defaults(choices));
        EXPECT_DOUBLE_EQ(sheetValue("UreGewerk"), c.hours);
    }
}

TEST_F(HoursLeaveTest, LeaveIncrementInHoursOrDays)
{
    addEmployee(1, QStringLiteral("Venter"), {{"TotUreGewerk", 170.0}});
    const struct {
        bool days;
        const char *hoursPerDay;
        double leave;
    } cases[] = {{false, "9", 10}, {true, "9", 170.0 / 17 / 9}, {true, "0", 10}, {true, "7.5", 170.0 / 17 / 7.5}};
    int ticks = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hoursPerDay);
        ProcessChoices choices;
        choices.leavePerHoursWorked = true;
        choices.convertLeaveToDays = c.days;
        choices.hoursPerDayText = QLatin1String(c.hoursPerDay);
        choices.leaveFactorText = QStringLiteral("17");
        CalcLeaveIncrement(fd(), defaults(choices), [&] { ++ticks; });
        EXPECT_DOUBLE_EQ(sheetValue("Verlofink"), c.leave);
    }
    EXPECT_EQ(ticks, 4);
}

TEST_F(HoursLeaveTest, LeaveIncrementCopiedFromTheEmployee)
{
    addEmployee(1, QStringLiteral("Venter"), {{"Verlofink", 3.0}}, {{"Verlofinkrement", 1.25}});
    ProcessChoices choices;
    choices.leaveEqualsIncrement = true;
    CopyLeaveIncrement(fd(), defaults(choices));
    EXPECT_DOUBLE_EQ(sheetValue("Verlofink"), 1.25);
}

TEST_F(HoursLeaveTest, LeaveBalancesFromTheLeaveFileAndThePaySheet)
{
    addEmployee(1, QStringLiteral("Venter"), {{"Verlofink", 1.25}, {"BV", 2.0}});
    addEmployee(2, QStringLiteral("Botha"), {{"Verlofink", 1.25}, {"BV", 2.0}}, {{"Verlofopgehoop", 40.0}, {"SV", 3.0}});
    select(1);
    store::Table &leave = *fd().Table34;
    for (const QVariantMap &row : {QVariantMap{{"Inkrement", 15.0}, {"BV", 5.0}, {"SV", 1.0}},
                                   QVariantMap{{"Inkrement", 1.25}, {"OV", 2.0}, {"MV", 0.5}, {"ASV", 1.0}}}) {
        leave.Append();
        for (auto it = row.begin(); it != row.end(); ++it)
            leave.FieldByName(it.key()).SetValue(it.value());
        leave.Post();
    }
    int ticks = 0;
    UpdateLeaveBalances(fd(), [&] { ++ticks; });
    // 1.25 + (16.25 - 5) - 2: only paid leave lowers the balance.
    EXPECT_DOUBLE_EQ(sheetValue("Verlofbal"), 10.5);
    const std::pair<const char *, double> totals[] = {{"Verlofopgehoop", 16.25}, {"BV", 5}, {"OV", 2},
                                                      {"SV", 1},              {"MV", 0.5}, {"ASV", 1}};
    for (const auto &[field, total] : totals)
        EXPECT_DOUBLE_EQ(staffValue(QLatin1String(field)), total) << field;

    // Without leave rows the totals become 0.
    select(2);
    UpdateLeaveBalances(fd(), [&] { ++ticks; });
    EXPECT_DOUBLE_EQ(sheetValue("Verlofbal"), -0.75);
    EXPECT_DOUBLE_EQ(staffValue("Verlofopgehoop"), 0);
    EXPECT_DOUBLE_EQ(staffValue("SV"), 0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(HoursLeaveTest, RoundingDownPutsThePartBelowTheCoinInSlot10)
{
    setCompany({{"Afronding", "50c"}, {"Afronding1", "Na Onder"}});
    addEmployee(1, QStringLiteral("Venter"), {{"Hoev1", 1.0}, {"Tarief1", 1240.56}, {"Bedrag3", 6.0}, {"Bedrag10", 5.0}});
    int ticks = 0;
    RoundNetDown(fd(), [&] { ++ticks; });
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag10"), 0.06);
    EXPECT_DOUBLE_EQ(sheetValue("Netto"), 1234.5);
    EXPECT_EQ(ticks, 1);
}

TEST_F(HoursLeaveTest, WithoutACoinSettingRoundingDownClearsSlot10)
{
    addEmployee(1, QStringLiteral("Venter"), {{"Hoev1", 1.0}, {"Tarief1", 1234.56}, {"Bedrag10", 5.0}});
    RoundNetDown(fd());
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag10"), 0);
    EXPECT_DOUBLE_EQ(sheetValue("Netto"), 1234.56);
}

}  // namespace
}  // namespace kv::payrun::test
