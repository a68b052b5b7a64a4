// UIF, union and formula deductions: the UIF between its floor and the UIF
// percentage of the period's ceiling, and the union and formula slots
// within their account's floor and ceiling.

#include "StepsFixture.h"

#include "data/Money.h"
#include "data/PeriodDates.h"
#include "payrun/Uif.h"

#include <QDir>
#include <QFileInfo>

namespace kv::payrun::test {
namespace {

class UifTest : public StepsTest {
protected:
    void addWorker(const QVariantMap &values, int number = 1)
    {
        QVariantMap v{{"WVF", "Geregistreer"}, {"Vakbond", "Geregistreer"}, {"A_Vas2", 2}, {"Hoev1", 1.0}};
        v.insert(values);
        addEmployee(number, QStringLiteral("Dlamini"), v);
    }
    void calc() { CalcUifAndFormulas(fd(), defaults(), [this] { ++ticks; }); }
    int ticks = 0;
};

struct UifCase {
    const char *name;
    const char *period;
    double earnings;
    double floor;
    double ceiling;
    double uif;
    double percentage = 1;  // of every earning account
};

void PrintTo(const UifCase &c, std::ostream *os)
{
    *os << c.name;
}

class UifBoundsTest : public UifTest, public ::testing::WithParamInterface<UifCase> {};

TEST_P(UifBoundsTest, AtLeastTheFloorAndAtMostOnePercentOfTheCeiling)
{
    const UifCase &c = GetParam();
    setCompany({{"BetaalPeriode", c.period}});
    setAccount(1, {{"WVF", 1.0}});
    setAccount(12, {{"Vloer", c.floor}, {"Plafon", c.ceiling}});
    addWorker({{"Tarief1", c.earnings}, {"Bedrag2", 99.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag2"), c.uif);
    EXPECT_EQ(ticks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UifBoundsTest,
    ::testing::Values(
        // 1 % of 500 is 5.00; the ceiling 177.12 allows 1.7712 (the run rounds it later).
        UifCase{"CeilingBelowTheContribution", "Maandeliks", 500, 0, 177.12, 1.7712},
        UifCase{"CeilingAboveTheContribution", "Maandeliks", 500, 0, 1000, 5},
        UifCase{"ContributionEqualToTheCeiling", "Maandeliks", 1000, 0, 1000, 10},
        // Weekly: 130.00 x 3/13 = 30.00, so at most 0.30.
        UifCase{"WeeklyCeiling", "Weekliks", 5000, 0, 130, 0.30},
        // Daily: 12/364 of 17 712 is 583.91, so at most 5.8391.
        UifCase{"DailyCeiling", "Daagliks", 1000, 0, 17712, 5.8391},
        UifCase{"FloorAboveTheContribution", "Maandeliks", 150, 2, 1000, 2},
        // The floor wins even where the ceiling gave less.
        UifCase{"FloorAboveTheCeiling", "Maandeliks", 150, 2, 100, 2},
        // An unknown frequency has no ceiling: only the floor is left.
        UifCase{"UnknownFrequency", "Maand", 500, 0, 1000, 0},
        UifCase{"UnknownFrequencyWithAFloor", "Maand", 150, 2, 1000, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Where the chart's UIF percentage is not 1, the most is that percentage of
// the period's ceiling.
class UifPercentageBoundsTest : public UifBoundsTest {};

TEST_P(UifPercentageBoundsTest, AtMostThePercentageOfTheCeiling)
{
    const UifCase &c = GetParam();
    setCompany({{"BetaalPeriode", c.period}});
    for (int account = 1; account <= 10; ++account)
        setAccount(account, {{"WVF", c.percentage}});
    setAccount(12, {{"Vloer", c.floor}, {"Plafon", c.ceiling}});
    addWorker({{"Tarief1", c.earnings}, {"Bedrag2", 99.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag2"), c.uif);
}

INSTANTIATE_TEST_SUITE_P(Cases, UifPercentageBoundsTest,
                         ::testing::Values(
                             // Namibia: 0.9 %, at least N$2.70 and at most N$81.00 (0.9 % of N$9 000) a month.
                             UifCase{"NinePerMilleBelowTheCeiling", "Maandeliks", 8000, 2.70, 9000, 72, 0.9},
                             UifCase{"NinePerMilleAboveTheCeiling", "Maandeliks", 25000, 2.70, 9000, 81, 0.9},
                             UifCase{"NinePerMilleFarAboveTheCeiling", "Maandeliks", 90000, 2.70, 9000, 81, 0.9},
                             UifCase{"NinePerMilleRaisedToTheMinimum", "Maandeliks", 200, 2.70, 9000, 2.70, 0.9},
                             UifCase{"OneDollarRaisedToTheMinimum", "Maandeliks", 1, 2.70, 9000, 2.70, 0.9},
                             // The minimum is that of a remuneration: no pay, no contribution.
                             UifCase{"NoRemunerationNoMinimum", "Maandeliks", 0, 2.70, 9000, 0, 0.9},
                             UifCase{"NegativeRemunerationNoMinimum", "Maandeliks", -500, 2.70, 9000, 0, 0.9},
                             // Weekly: 1 300.00 x 3/13 = 300.00, so at most 2.70.
                             UifCase{"NinePerMilleWeeklyCeiling", "Weekliks", 5000, 0, 1300, 2.70, 0.9}),
                         [](const auto &info) { return std::string(info.param.name); });

// A payroll made for Namibia deducts social security by the published rule
// and one made for Eswatini none: the chart of such a payroll, made from
// the template beside this one, drives the step.
TEST_F(UifTest, ANewPayrollDeductsByItsCountrysRule)
{
    const struct {
        const char *country;
        double earnings, uif;
    } cases[] = {{"Namibia", 8000, 72}, {"Namibia", 25000, 81}, {"Namibia", 90000, 81},   {"Namibia", 100, 2.70},
                 {"Namibia", 0, 0},     {"Swaziland", 8000, 0}, {"R.S.A.", 25000, 177.12}};
    const QString program = QFileInfo(folder()).absolutePath();
    setCompany({{"BetaalPeriode", "Maandeliks"}});
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.earnings));
        const QString made = kv::test::addPayrollOfCountry(program, QStringLiteral("LAND%1").arg(++number),
                                                           QString::fromLatin1(c.country));
        for (int account = 1; account <= 12; ++account) {
            QVariantMap fields;
            for (const char *field : {"WVF", "Vloer", "Plafon"})
                fields.insert(QString::fromLatin1(field),
                              kv::test::storedValue(made, "REKENING", "No", account, QString::fromLatin1(field)));
            setAccount(account, fields);
        }
        addWorker({{"Tarief1", c.earnings}, {"Bedrag2", 99.0}}, number);
        calc();
        EXPECT_DOUBLE_EQ(data::RoundToCents(sheetValue("Bedrag2")), c.uif);
    }
}

// Pay that bears no contribution (an account without a UIF percentage) is
// no remuneration for the minimum either.
TEST_F(UifTest, PayOnAnAccountWithoutAPercentageTakesNoMinimum)
{
    setCompany({{"BetaalPeriode", "Maandeliks"}});
    setAccount(1, {{"WVF", 0.0}});
    setAccount(2, {{"WVF", 0.9}});
    setAccount(12, {{"Vloer", 2.70}, {"Plafon", 9000.0}});
    addWorker({{"Tarief1", 500.0}, {"Bedrag2", 99.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag2"), 0);
}

TEST_F(UifTest, AnUnregisteredEmployeeGetsNoUifWhereTheSlotIsAFormula)
{
    setAccount(1, {{"WVF", 1.0}});
    setAccount(12, {{"Plafon", 1000.0}});
    for (const auto &[rule, uif] : {std::pair{2, 0.0}, std::pair{0, 7.5}}) {
        SCOPED_TRACE(rule);
        addWorker({{"WVF", "Ongeregistreer"}, {"A_Vas2", rule}, {"Tarief1", 500.0}, {"Bedrag2", 7.5}}, 10 + rule);
        calc();
        EXPECT_DOUBLE_EQ(sheetValue("Bedrag2"), uif);
    }
}

struct BoundedCase {
    const char *name;
    double percentage;  // of earnings 800.00
    double floor;
    double ceiling;
    int resetRule;
    const char *registration;
    double amount;      // written to the slot; 33.00 is the typed amount
};

void PrintTo(const BoundedCase &c, std::ostream *os)
{
    *os << c.name;
}

class BoundedSlotTest : public UifTest, public ::testing::WithParamInterface<BoundedCase> {};

TEST_P(BoundedSlotTest, UnionAndFormulaSlotsStayWithinTheirBounds)
{
    const BoundedCase &c = GetParam();
    // The union percentage feeds slot 3, Rek17 the formula deduction of slot 7.
    setAccount(1, {{"Vakb", c.percentage}, {"Rek17", c.percentage}});
    for (int account : {13, 17})
        setAccount(account, {{"Vloer", c.floor}, {"Plafon", c.ceiling}});
    addWorker({{"Vakbond", c.registration}, {"Tarief1", 800.0}, {"A_Vas3", c.resetRule}, {"A_Vas7", c.resetRule},
               {"Bedrag3", 33.0}, {"Bedrag7", 33.0}});
    calc();
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag3"), c.amount);
    EXPECT_DOUBLE_EQ(sheetValue("Bedrag7"), c.amount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedSlotTest,
    ::testing::Values(BoundedCase{"RaisedToTheFloor", 1, 10, 50, 2, "Geregistreer", 10},
                      BoundedCase{"WithinTheBounds", 2.5, 10, 50, 2, "Geregistreer", 20},
                      BoundedCase{"CutToTheCeiling", 10, 10, 50, 2, "Geregistreer", 50},
                      BoundedCase{"EqualToTheCeiling", 6.25, 10, 50, 2, "Geregistreer", 50},
                      BoundedCase{"EqualToTheFloor", 1.25, 10, 50, 2, "Geregistreer", 10},
                      BoundedCase{"RoundedToCents", 1.00123, 0, 50, 2, "Geregistreer", 8.01},
                      BoundedCase{"NoCeilingKeepsTheAmount", 1, 10, 0, 2, "Geregistreer", 33},
                      BoundedCase{"TypedSlotKeepsTheAmount", 1, 10, 50, 0, "Geregistreer", 33},
                      BoundedCase{"UnregisteredKeepsTheAmount", 1, 10, 50, 2, "Ongeregistreer", 33}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MonthsPerPeriodTest, ByTheExactText)
{
    const std::pair<const char *, double> cases[] = {
        {"Jaarliks", 12},           {"Maandeliks", 1},         {"Vier Weekliks", 12.0 / 13},
        {"Drie Weekliks", 9.0 / 13}, {"Twee Weekliks", 6.0 / 13}, {"Weekliks", 3.0 / 13},
        {"Daagliks", 3.0 / 91},     {"Weekly", 0}};
    for (const auto &[text, months] : cases)
        EXPECT_EQ(data::monthsPerPeriod(QLatin1String(text)), months) << text;
}

}  // namespace
}  // namespace kv::payrun::test
