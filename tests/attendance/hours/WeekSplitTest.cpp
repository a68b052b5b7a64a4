/*
 * Checks how splitWeek divides seven days of worked hours into normal, overtime, holiday and
 * absent hours, and how hoursPerDayProblem turns a typed answer into a number or a message. The
 * split tests start from the week fiveNines returns by value, so a test can change its own copy.
 * Inputs of one shape sit in a table, where a failure names its row.
 */
#include "attendance/hours/WeekHours.h"

#include <gtest/gtest.h>

namespace kv::attendance::hours {
namespace {

// Monday to Friday 9 hours, Saturday and Sunday none, no holiday.
WeekSetup fiveNines()
{
    // Index 0 is Monday. The loop fills 0 to 4, so the empty braces give the weekend its 0 hours.
    WeekSetup setup{};
    for (size_t day = 0; day < 5; ++day)
        setup[day].normal = 9;
    return setup;
}

struct SplitCase {
    const char *what;
    WeekHours hours;
    WeekSplit expected;
};

TEST(WeekSplit, EachDayBySplitRuleAndAbsenceFromTheWeeksNormalTotal)
{
    // In the second row 10 and 7 hours against 9 give 9 + 7 + 27 = 43 normal and 1 overtime.
    // Absence is 45 - 43 = 2: overtime does not make up for a short day.
    const SplitCase cases[] = {
        {"the normal week", {9, 9, 9, 9, 9, 0, 0}, {45, 0, 0, 0}},
        {"one long and one short day", {10, 7, 9, 9, 9, 0, 0}, {43, 1, 0, 2}},
        {"exactly the normal hours give no overtime", {9, 9, 9, 9, 9, 0, 0}, {45, 0, 0, 0}},
        {"weekend hours above a normal of 0 are overtime", {9, 9, 9, 9, 9, 4, 3}, {45, 7, 0, 0}},
        {"nothing worked: the whole week absent", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 45}},
        {"fractions unrounded", {9.25, 8.5, 9, 9, 9, 0, 0}, {44.5, 0.25, 0, 0.5}},
    };
    for (const SplitCase &c : cases) {
        const WeekSplit split = splitWeek(c.hours, fiveNines());
        EXPECT_DOUBLE_EQ(split.normal, c.expected.normal) << c.what;
        EXPECT_DOUBLE_EQ(split.overtime, c.expected.overtime) << c.what;
        EXPECT_DOUBLE_EQ(split.holiday, c.expected.holiday) << c.what;
        EXPECT_DOUBLE_EQ(split.absent, c.expected.absent) << c.what;
    }
}

TEST(WeekSplit, HolidayHoursAllGoToO2AndItsNormalHoursStillCountAsAbsence)
{
    WeekSetup setup = fiveNines();
    setup[2].holiday = true;  // Wednesday
    // Four days of 9 give 36 normal hours, and 45 - 36 = 9 are absent, so the 4 hours worked on
    // the holiday do not lower the absence.
    const WeekSplit split = splitWeek({9, 9, 4, 9, 9, 0, 0}, setup);
    EXPECT_DOUBLE_EQ(split.normal, 36);
    EXPECT_DOUBLE_EQ(split.overtime, 0);
    EXPECT_DOUBLE_EQ(split.holiday, 4);
    EXPECT_DOUBLE_EQ(split.absent, 9);  // the holiday's 9 normal hours
}

TEST(WeekSplit, AbsenceIsNeverNegative)
{
    WeekSetup setup = fiveNines();
    setup[0].normal = -5;  // a mistyped setup gives a normal total below the normal sum
    const WeekSplit split = splitWeek({0, 9, 9, 9, 9, 0, 0}, setup);
    EXPECT_DOUBLE_EQ(split.absent, 0);
}

struct HoursPerDayCase {
    const char *answer;
    int hoursPerDay;  // 0: refused
    const char *message;
};

TEST(HoursPerDay, OnlyAWholeNumberOfOneOrMoreIsTaken)
{
    const HoursPerDayCase cases[] = {
        {"8", 8, ""},
        {" 9 ", 9, ""},
        {"7.5", 0, "7.5 is nie 'n geldige hoeveelheid ure nie."},
        {"agt", 0, "agt is nie 'n geldige hoeveelheid ure nie."},
        {"", 0, " is nie 'n geldige hoeveelheid ure nie."},
        {"0", 0, "Ongeldige aantal ure per dag : 0"},
        {"-8", 0, "Ongeldige aantal ure per dag : -8"},
    };
    for (const HoursPerDayCase &c : cases) {
        // Starts at 0 for each row, so a number taken from an earlier answer cannot show up in a
        // refused one.
        int hoursPerDay = 0;
        EXPECT_EQ(hoursPerDayProblem(QString::fromLatin1(c.answer), hoursPerDay), QString::fromLatin1(c.message))
            << c.answer;
        EXPECT_EQ(hoursPerDay, c.hoursPerDay) << c.answer;
    }
}

}  // namespace
}  // namespace kv::attendance::hours
