// The weekly register's arithmetic without the form: the day table read
// once, the two overtime methods, the special calculation and the week-6
// addition, the lunch time, the attendance days and the daily-rate tariffs.

#include "fastentry/WeekRegister.h"

#include "platform/store/ClientDataSet.h"

#include <QDate>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kv::fastentry::test {
namespace {

// One row for the test's day table. The key is the week number followed by the day's letters, as
// in "1Th", and upper and lower case count as different keys.
struct DayRow {
    QString key;
    double normalHours;
    bool holiday;
};

// Holds a day table in memory for DayTable::read. The rows get consecutive dates from `first` in
// the order given, whatever their keys say, so duplicate or odd keys can be tested too.
class DayRows {
public:
    explicit DayRows(const std::vector<DayRow> &rows, QDate first = QDate(2025, 2, 24))
    {
        m_days.FieldDefs().str("Day", 4).field("Date", store::FieldType::Date).field("Nhrs", store::FieldType::Float)
            .field("Holiday", store::FieldType::Boolean);
        // The data set is created from the field definitions, so these have to be complete before
        // this call.
        m_days.CreateDataSet();
        QDate date = first;
        for (const DayRow &row : rows) {
            m_days.Append();
            m_days["Day"] = row.key;
            m_days["Date"] = date;
            m_days["Nhrs"] = row.normalHours;
            m_days["Holiday"] = row.holiday;
            m_days.Post();
            date = date.addDays(1);
        }
    }
    store::ClientDataSet &dataSet() { return m_days; }
    DayTable table() { return DayTable::read(m_days); }

private:
    store::ClientDataSet m_days;
};

// Nhrs 9 Monday to Friday, 5 on Saturday, 0 on Sunday, for weeks 1 to 6;
// `holidays` lists the holiday keys.
std::vector<DayRow> standardWeeks(std::initializer_list<const char *> holidays = {})
{
    std::vector<DayRow> rows;
    for (int week = 1; week <= kSplitWeeks; ++week) {
        for (int d = 0; d < kWeekDays; ++d) {
            const QString key = dayKey(week, d);
            bool holiday = false;
            // A holiday is only marked; it keeps its normal hours, which the overtime methods need
            // for the part of the day not worked.
            for (const char *h : holidays)
                holiday = holiday || key == QLatin1String(h);
            // Gives each week 5 x 9 + 5 = 50 normal hours, the limit that the weekly method works
            // with.
            rows.push_back({key, d < 5 ? 9.0 : d == kSaturday ? 5.0 : 0.0, holiday});
        }
    }
    return rows;
}

// Compares doubles with EXPECT_EQ, so without any tolerance. The tests on rounding depend on that:
// a last digit that is off must fail.
void expectSplit(const WeekSplit &split, double total, double normal, double overtime1, double overtime2)
{
    EXPECT_EQ(split.total, total);
    EXPECT_EQ(split.normal, normal);
    EXPECT_EQ(split.overtime1, overtime1);
    EXPECT_EQ(split.overtime2, overtime2);
}

// ---------------------------------------------------------------- the day table

TEST(DayTable, LooksUpLikeAScanFromTheFirstRow)
{
    DayRows rows({{"1m", 1, false}, {"1M", 9, false}, {"1M", 4, true}, {"1T", 8, true}, {"7M", 3, false}});
    // Moves to the third row on purpose. Reading the table goes through all the rows and must
    // afterwards put the cursor back there.
    rows.dataSet().First();
    rows.dataSet().Next();
    rows.dataSet().Next();
    const DayTable table = rows.table();
    EXPECT_EQ(rows.dataSet().RecNo(), 3);  // left where it stood
    const SetupDay monday = table.find(QStringLiteral("1M"));
    EXPECT_TRUE(monday.found);
    EXPECT_EQ(monday.normalHours, 9);  // the first "1M", not "1m" nor the second
    EXPECT_FALSE(monday.holiday);
    EXPECT_TRUE(table.find(QStringLiteral("1T")).holiday);
    EXPECT_FALSE(table.find(QStringLiteral("1W")).found);
    EXPECT_FALSE(table.find(QStringLiteral("1t")).found);
    // The week sums count every row of the week, both "1M" rows and "1m";
    // a week-7 row counts for no week.
    EXPECT_EQ(table.normalHours(1), 1 + 9 + 4 + 8);
    EXPECT_EQ(table.holidayHours(1), 4 + 8);
    // The row "7M" exists and holds 3 hours, yet the sum for week 7 is 0, because sums are kept
    // for weeks 1 to 6 only.
    EXPECT_EQ(table.normalHours(7), 0);
    EXPECT_EQ(table.firstDate(), QDate(2025, 2, 24));
    // Five rows from 24 February end on the 28th, so the "7M" row does count for the last date.
    EXPECT_EQ(table.lastDate(), QDate(2025, 2, 28));

    DayRows none({});
    const DayTable empty = none.table();
    EXPECT_FALSE(empty.find(QStringLiteral("1M")).found);
    EXPECT_EQ(empty.normalHours(1), 0);
    EXPECT_FALSE(empty.firstDate().isValid());
}

// The day table has rows for six weeks, so the special calculation has to borrow a week for 7 and
// 8. It takes week 5 and not week 6, the nearest one.
TEST(DayTable, WeeksSevenAndEightSplitByWeekFive)
{
    EXPECT_EQ(specialKeyWeek(1), 1);
    EXPECT_EQ(specialKeyWeek(5), 5);
    EXPECT_EQ(specialKeyWeek(6), 6);
    EXPECT_EQ(specialKeyWeek(7), 5);
    EXPECT_EQ(specialKeyWeek(8), 5);
}

// ---------------------------------------------------------------- the overtime methods

TEST(OvertimeSplit, DailyAndWeeklyMethodsAsTheRegisterExamplesHaveThem)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> holidays;
        WeekHours hours;
        double daily[4];   // total, normal, overtime 1, overtime 2
        double weekly[4];
    };
    // On a holiday the hours worked are overtime 2, and what is left of the day's normal 9 is
    // added to the normal hours. In the daily method 4 hours worked add 5, none add 9, and 10 add
    // nothing. The weekly method adds the full 9 each time, so its normal hours stay at 45.
    const Case cases[] = {
        {"long and short days", {}, {10, 9, 8, 9, 9, 6, 4}, {55, 49, 2, 4}, {55, 50, 1, 4}},
        {"a short Tuesday offsets a long Monday", {}, {12, 6, 9, 9, 9, 0, 0}, {45, 42, 3, 0}, {45, 45, 0, 0}},
        {"Wednesday a holiday worked 4 hours", {"1W"}, {9, 9, 4, 9, 9, 0, 0}, {40, 41, 0, 4}, {40, 45, 0, 4}},
        {"Wednesday a holiday not worked", {"1W"}, {9, 9, 0, 9, 9, 0, 0}, {36, 45, 0, 0}, {36, 45, 0, 0}},
        {"Wednesday a holiday worked 10 hours", {"1W"}, {9, 9, 10, 9, 9, 0, 0}, {46, 36, 0, 10}, {46, 45, 0, 10}},
        {"empty days", {}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a negative entry", {}, {-2, 9, 9, 9, 9, 0, 0}, {34, 34, 0, 0}, {34, 34, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DayRows rows(standardWeeks(c.holidays));
        const DayTable table = rows.table();
        expectSplit(dailySplit(table.week(1), c.hours), c.daily[0], c.daily[1], c.daily[2], c.daily[3]);
        expectSplit(weeklySplit(table.week(1), table.normalHours(1), table.holidayHours(1), c.hours), c.weekly[0],
                    c.weekly[1], c.weekly[2], c.weekly[3]);
    }
}

TEST(OvertimeSplit, ASundayWithNormalHoursAndADayTableWithoutRows)
{
    DayRows sunday({{"2Su", 3, false}});
    // The first 3 of the 5 Sunday hours count as normal although all 5 are overtime 2 as well, so
    // the parts come to more than the total.
    expectSplit(dailySplit(sunday.table().week(2), {0, 0, 0, 0, 0, 0, 5}), 5, 3, 0, 5);

    // Without rows the daily method keeps only the totals; the weekly
    // method has no normal hours, so every hour is overtime 1.
    DayRows none({});
    const DayTable empty = none.table();
    const WeekHours hours{10, 9, 8, 9, 9, 6, 4};
    expectSplit(dailySplit(empty.week(1), hours), 55, 0, 0, 0);
    expectSplit(weeklySplit(empty.week(1), empty.normalHours(1), empty.holidayHours(1), hours), 55, 0, 55, 0);
}

// Sums in extended precision: added in doubles these seven days give
// 36.099999999999994; the countable hours are compared with the normal
// hours before either is rounded, so no overtime of 7e-15 appears.
TEST(OvertimeSplit, SumsAndTheComparisonAreExtendedPrecision)
{
    DayRows rows(standardWeeks());
    const DayTable table = rows.table();
    const WeekHours hours{0.3, 8.3, 0.1, 9.7, 9.1, 8.3, 0.3};
    EXPECT_EQ(dailySplit(table.week(1), hours).total, 36.1);
    EXPECT_EQ(weeklySplit(table.week(1), table.normalHours(1), table.holidayHours(1), hours).total, 36.1);

    // The week has 28.3 normal hours, 18 of them on holidays, which leaves 10.3 for the other
    // days. The hours worked there are 0.3 + 10, also 10.3, so the two sides must come out equal
    // and give no overtime.
    DayRows odd({{"1M", 0, false},
                 {"1T", 0.1, false},
                 {"1W", 9, true},
                 {"1Th", 5, false},
                 {"1F", 0.2, false},
                 {"1S", 9, true},
                 {"1Su", 5, false}});
    const DayTable oddTable = odd.table();
    const WeekSplit split =
        weeklySplit(oddTable.week(1), oddTable.normalHours(1), oddTable.holidayHours(1), {0, 0, 10, 0.3, 10, 0.1, 9.7});
    EXPECT_EQ(split.overtime1, 0);
    // The double nearest to the sum worked out in extended precision, one step below 28.3.
    // Rounding the parts earlier could change this last digit.
    EXPECT_EQ(split.normal, 28.299999999999997);
}

// ---------------------------------------------------------------- the special rules

TEST(SpecialSplit, SaturdaysStayOutAndSundaysAndHolidaysAreRateTwo)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> holidays;
        WeekHours hours;
        double special[4];
        double addedOntoOnes[4];  // the week-6 addition onto totals of 1, 1, 1, 1
    };
    // A special holiday adds nothing for the part not worked: 8 hours on Wednesday give 0 normal
    // hours, where the daily method would give 1. Saturday is left out altogether, but the week-6
    // addition does put it in the total, and on a holiday in overtime 2 as well.
    const Case cases[] = {
        {"a long Monday", {}, {10, 0, 0, 0, 0, 0, 0}, {10, 9, 1, 0}, {11, 10, 2, 1}},
        {"the normal hours exactly, and a short day", {}, {9, 4, 0, 0, 0, 0, 0}, {13, 13, 0, 0}, {14, 14, 1, 1}},
        {"a holiday Wednesday", {"1W"}, {0, 0, 8, 0, 0, 0, 0}, {8, 0, 0, 8}, {9, 1, 1, 9}},
        {"a Sunday", {}, {0, 0, 0, 0, 0, 0, 5}, {5, 0, 0, 5}, {6, 1, 1, 6}},
        {"a Saturday", {}, {0, 0, 0, 0, 0, 5, 0}, {0, 0, 0, 0}, {6, 1, 1, 1}},
        {"a holiday Saturday", {"1S"}, {0, 0, 0, 0, 0, 3, 0}, {0, 0, 0, 0}, {4, 1, 1, 4}},
        {"a negative weekday", {}, {-2, 0, 0, 0, 0, 0, 0}, {-2, -2, 0, 0}, {-1, -1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DayRows rows(standardWeeks(c.holidays));
        const WeekDays days = rows.table().week(1);
        expectSplit(specialSplit(days, c.hours), c.special[0], c.special[1], c.special[2], c.special[3]);
        expectSplit(addSpecialWeek(days, {1, 1, 1, 1}, c.hours), c.addedOntoOnes[0], c.addedOntoOnes[1],
                    c.addedOntoOnes[2], c.addedOntoOnes[3]);
    }
    // A day without a row adds its hours to the total only.
    DayRows none({});
    expectSplit(specialSplit(none.table().week(1), {8, 0, 0, 0, 0, 0, 0}), 8, 0, 0, 0);
}

// ---------------------------------------------------------------- lunch, attendance, tariffs

TEST(WeekRegister, LunchTimeCountsTheDaysOfFiveHoursOrMore)
{
    // The limit includes 5.0 itself, and minutes need not be whole here: two days of 22.5 make 45
    // minutes, 0.75 hour. The results can be held exactly in binary, so they can be compared
    // without a tolerance.
    const std::tuple<WeekHours, double, long double> cases[] = {
        {{9, 9, 9, 9, 9, 4, 0}, 30, 2.5L},
        {{5.0, 4.99, 0, 0, 0, 0, 0}, 30, 0.5L},
        {{8, 8, 0, 0, 0, 0, 0}, 22.5, 0.75L},
        {{0, 0, 0, 0, 0, 0, 0}, 30, 0},
    };
    for (const auto &[hours, minutes, lunch] : cases)
        EXPECT_EQ(weekLunchHours(hours, minutes), lunch) << minutes;
}

TEST(WeekRegister, AttendanceDaysNeedEveryWeekdayOverSixHours)
{
    // A Monday of exactly 6 hours loses the whole week, even with 9 on Saturday. Five good
    // weekdays give 5, and a Saturday of 6 or more adds the sixth, so there 6 is enough. Sunday
    // hours make no difference.
    const std::pair<WeekHours, int> cases[] = {
        {{8, 8, 8, 8, 8, 6, 0}, 6},   {{8, 8, 8, 8, 8, 5.5, 0}, 5}, {{6, 8, 8, 8, 8, 9, 0}, 0},
        {{8, 8, 8, 8, 6.01, 0, 9}, 5}, {{0, 0, 0, 0, 0, 9, 9}, 0},
    };
    for (const auto &[hours, days] : cases)
        EXPECT_EQ(qualifyingDays(hours), days) << hours[0] << " " << hours[4] << " " << hours[5];
}

TEST(WeekRegister, DailyRateTariffsInFourDecimals)
{
    struct Case {
        double total, ration;
        double basic, saturday, normalOvertime, specialOvertime;
    };
    // The basic rate is the total less the ration, and Saturday is 1.5 times the total. The two
    // overtime rates are per hour, from a ninth of the basic rate: 162 / 9 = 18, times 1.5 is 27
    // and times 2 is 36.
    const Case cases[] = {
        {180, 18, 162, 270, 27, 36},
        {200, 0, 200, 300, 33.3333, 44.4444},
        {100, 0, 100, 150, 16.6667, 22.2222},
        {180.00004, 17.99996, 162, 270, 27, 36},  // each read in four decimals first
        // 270.28125 and 30.03125 are exact ties: to the even last digit.
        {180.1875, 0, 180.1875, 270.2812, 30.0312, 40.0417},
    };
    for (const Case &c : cases) {
        const DailyRateTariffs t = dailyRateTariffs(c.total, c.ration);
        EXPECT_EQ(t.basic, c.basic) << c.total;
        EXPECT_EQ(t.saturday, c.saturday) << c.total;
        EXPECT_EQ(t.normalOvertime, c.normalOvertime) << c.total;
        EXPECT_EQ(t.specialOvertime, c.specialOvertime) << c.total;
    }
}

TEST(WeekRegister, FieldNames)
{
    // Days are counted from 0 for Monday, so 3 is Thursday and 6 is Sunday, while weeks start at
    // 1.
    EXPECT_EQ(dayKey(3, 3), QStringLiteral("3Th"));
    EXPECT_EQ(dayKey(8, 6), QStringLiteral("8Su"));
    EXPECT_EQ(weekRegisterFields(2), (QStringList{"2M", "2T", "2W", "2Th", "2F", "2S", "2Su", "W2tot", "W2N", "W2O1",
                                                  "W2O2"}));
}

}  // namespace
}  // namespace kv::fastentry::test
