// The skills development levy, and the settings check the run makes
// before it changes any pay sheet.

#include "StepsFixture.h"

#include "payrun/Skills.h"
#include "platform/rtl/Errors.h"

namespace kv::payrun::test {
namespace {

class SkillsTest : public StepsTest {
protected:
    void addLeviable(const QVariantMap &sheetValues, const QString &skillsDev = QStringLiteral("Geregistreer"),
                     int number = 1)
    {
        addEmployee(number, QStringLiteral("Mokoena"), sheetValues, {{"SkillsDev", skillsDev}});
    }
    // The callback counts how often the calculation reports progress. It only adds to ticks, so a
    // test that calls this more than once has to reset the counter itself.
    void calc(const ProcessChoices &choices = {}) { CalcSkillsLevy(fd(), defaults(choices), [this] { ++ticks; }); }
    int ticks = 0;
};

TEST_F(SkillsTest, DefaultSettingsLevyOnePercentOfTheEarnings)
{
    // 1 x 400 + 2 x 25 = 450, and one percent of that is 4.50. The deduction of 50 in Bedrag1 is
    // not ticked by default and leaves the leviable amount alone.
    addLeviable({{"Hoev1", 1.0}, {"Tarief1", 400.0}, {"Hoev2", 2.0}, {"Tarief2", 25.0}, {"Bedrag1", 50.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("SDLCalcTot"), 450);
    EXPECT_DOUBLE_EQ(sheetValue("SDLAmount"), 4.5);
    EXPECT_EQ(ticks, 1);
}

struct LevyCase {
    const char *name;
    const char *percentage;
    char separator;
    bool deductionSlot1;
    double earnings;
    double leviable;
    double levy;
};

// Lets a failure show the name of the case; googletest would otherwise print the raw bytes of the
// struct.
void PrintTo(const LevyCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the SkillsTest fixture, so the cases can use its helpers.
class LevyTest : public SkillsTest, public ::testing::WithParamInterface<LevyCase> {};

TEST_P(LevyTest, IsThePercentageOfTheTickedAccountsInFourDecimals)
{
    const LevyCase &c = GetParam();
    rtl::RegionalSettings regional;
    regional.decimalSeparator = QLatin1Char(c.separator);
    regional.thousandSeparator = QLatin1Char(' ');
    // Must be in force before calc runs, because the percentage is text and "0,5" is a number only
    // where the comma is the decimal separator. The destructor puts the former settings back.
    rtl::RegionalOverride local(regional);
    ProcessChoices choices;
    choices.sdlPercentageText = QLatin1String(c.percentage);
    // Entry 10 is the first deduction slot. Once ticked, its 50 comes off the earnings: 450 - 50 =
    // 400, a levy of 4.
    choices.sdlAccounts[10] = c.deductionSlot1;
    addLeviable({{"Hoev1", 1.0}, {"Tarief1", c.earnings}, {"Bedrag1", 50.0}});
    calc(choices);
    EXPECT_DOUBLE_EQ(sheetValue("SDLCalcTot"), c.leviable);
    EXPECT_DOUBLE_EQ(sheetValue("SDLAmount"), c.levy);
}

// 1.23456 percent of 10 is 0.123456, which four decimals make 0.1235 and two would make 0.12.
// Earnings of 20 less a ticked deduction of 50 leave -30, and the levy follows at -0.30 and is not
// cut off at zero. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevyTest,
    ::testing::Values(LevyCase{"DeductionTicked", "1", '.', true, 450, 400, 4},
                      LevyCase{"HalfAPercent", "0.5", '.', false, 450, 450, 2.25},
                      LevyCase{"HalfAPercentWithAComma", "0,5", ',', false, 450, 450, 2.25},
                      LevyCase{"FourDecimalsNotTwo", "1.23456", '.', false, 10, 10, 0.1235},
                      LevyCase{"NegativeLeviableStaysNegative", "1", '.', true, 20, -30, -0.3},
                      LevyCase{"NoLevy", "0", '.', false, 450, 450, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The employee's registration decides the levy of a paid pay sheet: the
// spelling older records hold counts as registered, and an employee who is
// not registered loses the levy an earlier run left. A pay sheet that is
// not paid this period keeps its figures.
TEST_F(SkillsTest, TheRegistrationDecidesTheLevyOfAPaidPaySheet)
{
    struct Case {
        const char *skillsDev;
        const char *betaal;
        double leviable, levy;
    } cases[] = {
        {"Gerigistreer", "Betaal", 450, 4.5},    {"Ongeregistreer", "Betaal", 0, 0},
        {"Ongerigistreer", "Betaal", 0, 0},      {"", "Betaal", 0, 0},
        {"Geregistreer", "Betaal nie", 7, 0.07}, {"Ongeregistreer", "Betaal nie", 7, 0.07},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.skillsDev, c.betaal).toStdString());
        // 7 and 0.07 stand for the figures of an earlier run. They must become 0 for a paid
        // employee who is not registered, and stay untouched where the sheet is not paid.
        addLeviable(
            {{"Hoev1", 1.0}, {"Tarief1", 450.0}, {"Betaal", c.betaal}, {"SDLCalcTot", 7.0}, {"SDLAmount", 0.07}},
            QLatin1String(c.skillsDev), ++number);
        ticks = 0;
        calc();
        EXPECT_DOUBLE_EQ(sheetValue("SDLCalcTot"), c.leviable);
        EXPECT_DOUBLE_EQ(sheetValue("SDLAmount"), c.levy);
        // Progress is reported only for the sheet that gets a levy, not for one that is cleared or
        // passed over; 4.5 marks that case.
        EXPECT_EQ(ticks, c.levy == 4.5 ? 1 : 0);
    }
}

// ---- the settings check before the run

struct SettingCase {
    const char *name;
    ProcessChoices choices;
    const char *setting;  // named in the message; nullptr: accepted
};

void PrintTo(const SettingCase &c, std::ostream *os)
{
    *os << c.name;
}

// Starts from the default choices and changes only what the case is about, so a refusal can come
// from nothing else.
ProcessChoices with(const std::function<void(ProcessChoices &)> &change)
{
    ProcessChoices c;
    change(c);
    return c;
}

class SettingsCheckTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingsCheckTest, RefusesABadValueByName)
{
    // The settings are looked for in the message by their English names, so the language has to be
    // fixed first.
    EnglishWindow english;
    rtl::RegionalSettings regional;
    // Default settings instead of the machine's, so that "9,5" is refused everywhere.
    rtl::RegionalOverride local(regional);
    const SettingCase &c = GetParam();
    if (!c.setting) {
        EXPECT_NO_THROW(validateProcessSettings(c.choices));
        return;
    }
    try {
        validateProcessSettings(c.choices);
        // FAIL returns from the test and does not throw, so the handler below never sees it. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "accepted";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(c.setting))) << e.message().toStdString();
    }
}

// A setting is checked only when the run will use it: a leave factor of 0 is refused with
// leavePerHoursWorked on and accepted with it off. Zero hours per day pass, but a negative number
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCheckTest,
    ::testing::Values(
        SettingCase{"FreshPayroll", {}, nullptr},
        SettingCase{"SdlPercentSign", with([](auto &c) { c.sdlPercentageText = "1%"; }), "SDL percentage"},
        SettingCase{"SdlEmpty", with([](auto &c) { c.sdlPercentageText = ""; }), "SDL percentage"},
        SettingCase{"SdlNegative", with([](auto &c) { c.sdlPercentageText = "-1"; }), "SDL percentage"},
        SettingCase{"SdlAboveHundred", with([](auto &c) { c.sdlPercentageText = "101"; }), "SDL percentage"},
        SettingCase{"LeaveFactorZero",
                    with([](auto &c) { c.leavePerHoursWorked = true; c.leaveFactorText = "0"; }), "VERLOFFAKTOR"},
        SettingCase{"LeaveFactorText",
                    with([](auto &c) { c.leavePerHoursWorked = true; c.leaveFactorText = "17 uur"; }), "VERLOFFAKTOR"},
        SettingCase{"LeaveFactorUnused", with([](auto &c) { c.leaveFactorText = "0"; }), nullptr},
        SettingCase{"HoursPerDayNegative",
                    with([](auto &c) { c.leavePerHoursWorked = true; c.hoursPerDayText = "-9"; }), "UREPERDAG"},
        SettingCase{"HoursPerDayZeroMeansOne",
                    with([](auto &c) { c.leavePerHoursWorked = true; c.hoursPerDayText = "0"; }), nullptr},
        SettingCase{"HoursPerDayWithoutConversion",
                    with([](auto &c) {
                        c.leavePerHoursWorked = true;
                        // With the conversion to days off, the hours per day are not needed, so
                        // even a word is accepted.
                        c.convertLeaveToDays = false;
                        c.hoursPerDayText = "nege";
                    }),
                    nullptr},
        SettingCase{"EtiFactorText",
                    with([](auto &c) { c.etiMode = EtiMode::ByAccounts; c.etiFactorText = "9,5"; }), "DEELTAL"},
        SettingCase{"BonusMinimum", with([](auto &c) { c.bonus = true; c.bonusMinimumText = "x"; }),
                    "Minimum quantity"}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain TEST can reuse this suite name because the parameterized one is registered with its
// prefix, as Cases/SettingsCheckTest.
TEST(SettingsCheckTest, TheMessageNamesTheSettingInAfrikaansToo)
{
    ProcessChoices c;
    c.sdlPercentageText = QStringLiteral("1%");
    try {
        validateProcessSettings(c);
        FAIL() << "accepted";
    } catch (const KovaldiError &e) {
        // Compared in full, so the place of the setting, the refused value and the closing
        // statement that nothing was processed are all fixed.
        EXPECT_EQ(e.message(), QStringLiteral("Die instelling \"SDL-persentasie\" (skills.ini [SkillSPer] PER) bevat "
                                              "\"1%\": dit is nie 'n getal nie. Niks is verwerk nie."));
    }
}

}  // namespace
}  // namespace kv::payrun::test
