// The figures behind the entry points: every held table checked against the
// rules published tables obey, and the medical credits per month.

#include "taxtables/YearTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kv::taxtables::test {
namespace {

constexpr Country kCountries[] = {Country::SouthAfrica, Country::Namibia, Country::Eswatini};

struct HeldYear {
    Country country;
    int year;
    const YearTable *table;
};

std::vector<HeldYear> heldYears()
{
    std::vector<HeldYear> held;
    for (Country country : kCountries)
        for (int year = 1990; year <= 2100; ++year)
            if (const YearTable *table = yearTable(country, year).table)
                held.push_back({country, year, table});
    return held;
}

std::string nameOf(const HeldYear &h)
{
    return std::string(countryName(h.country)) + " " + std::to_string(h.year);
}

// A band's fixed amount is the tax on its lower bound by the band below.
// Published amounts are rounded to the rand (2020's 100 263 is 100 262.50
// by the rates), so a typing error shows as a difference of more than one.
TEST(YearTablesTest, EachFixedAmountIsTheTaxOnTheBandsLowerBound)
{
    const std::vector<HeldYear> held = heldYears();
    ASSERT_FALSE(held.empty());
    for (const HeldYear &h : held) {
        SCOPED_TRACE(nameOf(h));
        const auto &bands = h.table->bands;
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(bands.front().above, 0);
        EXPECT_EQ(bands.front().base, 0);
        for (size_t i = 1; i < bands.size(); ++i) {
            const Band &below = bands[i - 1];
            const double worked = below.base + below.percent * (bands[i].above - below.above) / 100.0;
            EXPECT_GT(bands[i].above, below.above) << "band " << i;
            EXPECT_LE(std::fabs(bands[i].base - worked), 1.0) << "band " << i << " worked out " << worked;
        }
    }
}

// The published threshold of an age group is the income whose tax by the
// first band equals the rebates of that group, to the rand.
TEST(YearTablesTest, EachThresholdAgreesWithTheRebatesOfItsAgeGroup)
{
    for (const HeldYear &h : heldYears()) {
        SCOPED_TRACE(nameOf(h));
        const int firstRate = h.table->bands.front().percent;
        for (const Threshold &t : h.table->thresholds) {
            double rebates = 0;
            for (const Rebate &r : h.table->rebates)
                if (t.fromAge >= r.fromAge)
                    rebates += r.amount;
            EXPECT_LE(std::fabs(t.income - rebates * 100 / firstRate), 1.0) << "from age " << t.fromAge;
        }
    }
}

// Per month: the member alone, with the first dependant, and each further
// dependant on top. South Africa only.
TEST(YearTablesTest, MedicalCreditsPerMonthByTheNumberOfDependants)
{
    const struct {
        Country country;
        int year;
        double alone, withOne, withThree;
    } cases[] = {
        {Country::SouthAfrica, 2020, 310, 620, 1038},  // 620 + 2 x 209
        {Country::SouthAfrica, 2021, 319, 638, 1068},
        {Country::SouthAfrica, 2022, 332, 664, 1112},
        {Country::SouthAfrica, 2023, 347, 694, 1162},
        {Country::SouthAfrica, 2024, 364, 728, 1220},
        {Country::SouthAfrica, 2025, 364, 728, 1220},
        {Country::SouthAfrica, 2026, 364, 728, 1220},
        {Country::SouthAfrica, 2027, 376, 752, 1260},  // a family of four: 752 + 508
        {Country::Namibia, 2026, 0, 0, 0},
        {Country::Namibia, 2027, 0, 0, 0},
        {Country::Eswatini, 2027, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const TableChoice choice = yearTable(c.country, c.year);
        SCOPED_TRACE(std::string(countryName(c.country)) + " " + std::to_string(c.year));
        ASSERT_NE(choice.table, nullptr) << choice.refusal;
        EXPECT_EQ(monthlyMedicalCredit(*choice.table, 0), c.alone);
        EXPECT_EQ(monthlyMedicalCredit(*choice.table, 1), c.withOne);
        EXPECT_EQ(monthlyMedicalCredit(*choice.table, 3), c.withThree);
    }
}

}  // namespace
}  // namespace kv::taxtables::test
