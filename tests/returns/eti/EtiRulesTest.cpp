// The ETI of one month worked out without tables: the bands of each set at
// their edges, the choice of set by month, the age and date tests, reduced
// hours, the relief rules, the month-to-period map and the month numbers.

#include "returns/eti/EtiRules.h"

#include <gtest/gtest.h>

namespace kv::returns::eti::test {

namespace {

qint64 units(double rand)
{
    return qint64(std::llround(rand * kUnitsPerRand));
}

// A full-time month of a 25-year-old first employed in 2020.
MonthFigures month(double gross, double monthNumber, QDate perEnd = QDate(2024, 6, 28))
{
    MonthFigures row;
    row.month = perEnd.month();
    row.gross = units(gross);
    row.hours = 160;
    row.startDate = QDate(2020, 1, 6);
    row.perEndDate = perEnd;
    row.monthNumber = monthNumber;
    return row;
}

EmployeeFacts young()
{
    EmployeeFacts e;
    e.birthDate = QDate(1999, 5, 1);
    e.firstAfterStart = true;
    return e;
}

double etiOf(Rule rule, const MonthFigures &row, const EmployeeFacts &e = young())
{
    return double(applyRule(rule, row, e).etiM) / kUnitsPerRand;
}

struct EdgeCase {
    Rule rule;
    QDate perEnd;
    double t1, t2, t3;
    // first-year and second-year amounts at T1 - 0.01, T1, T2 - 0.01, T2, T3 - 0.01, T3
    std::array<double, 6> first, second;
};

}  // namespace

TEST(EtiBands, EachSetAtItsEdgesForEveryMonthCount)
{
    const EdgeCase cases[] = {
        {Rule::Current,
         QDate(2024, 6, 28),
         2000,
         4500,
         6500,
         {1499.9925, 1500, 1500, 1500, 0.0075, 0},
         {749.9962, 750, 750, 750, 0.0038, 0}},
        {Rule::Current,
         QDate(2025, 6, 27),
         2500,
         5500,
         7500,
         {1499.9940, 1500, 1500, 1500, 0.0075, 0},
         {749.9970, 750, 750, 750, 0.0038, 0}},
        {Rule::From2019,
         QDate(2020, 6, 26),
         2000,
         4500,
         6500,
         {999.9950, 1000, 1000, 1000, 0.0050, 0},
         {499.9975, 500, 500, 500, 0.0025, 0}},
        {Rule::Limit6000,
         QDate(2018, 6, 29),
         2000,
         4000,
         6000,
         {999.9950, 1000, 1000, 1000, 0.0050, 0},
         {499.9975, 500, 500, 500, 0.0025, 0}},
    };
    for (const EdgeCase &c : cases) {
        const double g[6] = {c.t1 - 0.01, c.t1, c.t2 - 0.01, c.t2, c.t3 - 0.01, c.t3};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 gross %2").arg(c.perEnd.toString(Qt::ISODate)).arg(g[i]).toStdString());
            for (double m : {1.0, 12.0})
                EXPECT_DOUBLE_EQ(etiOf(c.rule, month(g[i], m, c.perEnd)), c.first[i]) << "m " << m;
            for (double m : {13.0, 24.0})
                EXPECT_DOUBLE_EQ(etiOf(c.rule, month(g[i], m, c.perEnd)), c.second[i]) << "m " << m;
            for (double m : {0.0, 25.0})
                EXPECT_EQ(etiOf(c.rule, month(g[i], m, c.perEnd)), 0) << "m " << m;
        }
    }
}

TEST(EtiBands, TheCurrentRuleTakesTheSetOfEachMonth)
{
    // A 2026 tax year: March 2025 under the 2022 set, April 2025 on under
    // the 2025 set, and the months after March 2026 still under it.
    EXPECT_EQ(etiOf(Rule::Current, month(2200, 1, QDate(2025, 3, 28))), 1500);
    EXPECT_EQ(etiOf(Rule::Current, month(2200, 1, QDate(2025, 4, 25))), 1320);
    EXPECT_EQ(etiOf(Rule::Current, month(7000, 1, QDate(2025, 3, 31))), 0);
    EXPECT_EQ(etiOf(Rule::Current, month(7000, 1, QDate(2025, 4, 30))), 375);
    EXPECT_EQ(etiOf(Rule::Current, month(7000, 1, QDate(2026, 5, 29))), 375);
    // A month whose last period ends on 30 April takes the set of April.
    EXPECT_STREQ(bandSetOn(QDate(2025, 3, 31), ordinaryBandSets()).name, "Process ETI from Mar 2022");
    EXPECT_STREQ(bandSetOn(QDate(2025, 4, 1), ordinaryBandSets()).name, "ETI from 1 April 2025");
}

TEST(EtiBands, HalfToEvenOnTheExactAmount)
{
    EXPECT_EQ(divideHalfEven(5, 10), 0);
    EXPECT_EQ(divideHalfEven(15, 10), 2);
    EXPECT_EQ(divideHalfEven(25, 10), 2);
    EXPECT_EQ(divideHalfEven(-25, 10), -2);
    EXPECT_EQ(divideHalfEven(26, 10), 3);
    // 0.0002 * 0.75 = 0.00015: a tie, to the even 0.0002.
    EXPECT_EQ(applyRule(Rule::Current, month(0.0002, 1), young()).etiM, 2);
}

TEST(EtiQualification, AgeLimitsInDays)
{
    const QDate perEnd(2024, 6, 28);
    struct {
        qint64 days;
        bool gets;
    } cases[] = {{6574, false}, {6575, true}, {10592, true}, {10593, false}};
    for (const auto &c : cases) {
        EmployeeFacts e = young();
        e.birthDate = perEnd.addDays(-c.days);
        EXPECT_EQ(etiOf(Rule::Current, month(3000, 1, perEnd), e), c.gets ? 1500 : 0) << c.days;
    }
    EmployeeFacts noBirthDate = young();
    noBirthDate.birthDate = QDate();
    EXPECT_EQ(etiOf(Rule::Current, month(3000, 1), noBirthDate), 0);
}

TEST(EtiQualification, StartDateFlagAndDisqualification)
{
    MonthFigures early = month(3000, 1);
    early.startDate = QDate(2013, 9, 30);
    EXPECT_EQ(etiOf(Rule::Current, early), 0);
    EXPECT_EQ(etiOf(Rule::From2019, early), 0);
    early.startDate = QDate(2013, 10, 1);
    EXPECT_EQ(etiOf(Rule::Current, early), 1500);

    EmployeeFacts notFlagged = young();
    notFlagged.firstAfterStart = false;
    EXPECT_EQ(etiOf(Rule::Current, month(3000, 1), notFlagged), 0);
    EXPECT_EQ(etiOf(Rule::From2019, month(3000, 1, QDate(2021, 6, 25)), notFlagged), 1000);

    MonthFigures marked = month(3000, 1);
    marked.disqualified = true;
    EXPECT_EQ(etiOf(Rule::Current, marked), 0);
}

TEST(EtiReducedHours, FullTimeEquivalentAndScaleBack)
{
    struct {
        double hours, gross;
        bool partTime;
        double grossM, eti;
    } cases[] = {
        {160, 3000, false, 3000, 1500},                          // 160 hours is full time
        {80, 2000, false, 4000, 750},                            // 1500 scaled back by 2000 / 4000
        {200, 5000, true, 4000, 1500},                           // part time above 160 hours: no scale-back
        {200, 5000, false, 5000, 1125}, {0, 2000, false, 0, 0},  // no hours and never worked out
    };
    for (const auto &c : cases) {
        MonthFigures row = month(c.gross, 1);
        row.hours = c.hours;
        EmployeeFacts e = young();
        e.partTime = c.partTime;
        const RuleResult r = applyRule(Rule::Current, row, e);
        EXPECT_EQ(r.grossM, units(c.grossM)) << c.hours << " " << c.gross;
        EXPECT_EQ(r.etiM, units(c.eti)) << c.hours << " " << c.gross;
    }
    // Reduced hours keep a full-time equivalent already held when no hours.
    MonthFigures kept = month(2000, 1);
    kept.hours = 0;
    kept.grossM = units(4000);
    EXPECT_EQ(applyRule(Rule::Current, kept, young()).etiM, units(750));
}

TEST(EtiRelief, MonthsAgesAndBrackets)
{
    const QDate may(2020, 5, 29);
    MonthFigures march = month(3000, 1, QDate(2020, 3, 27));
    march.etiM = units(123);
    EXPECT_FALSE(applyRule(Rule::ReliefApr2020, march, young()).touched);

    EmployeeFacts forty = young();
    forty.birthDate = QDate(1980, 1, 1);
    EXPECT_EQ(etiOf(Rule::ReliefApr2020, month(3000, 1, may), forty), 750);

    EmployeeFacts old = young();
    old.birthDate = QDate(1950, 1, 1);
    MonthFigures kept = month(3000, 1, may);
    kept.etiM = units(99);
    EXPECT_EQ(etiOf(Rule::ReliefApr2020, kept, old), 99);

    EXPECT_EQ(etiOf(Rule::ReliefApr2020, month(5500, 1, may)), 875);
    EXPECT_EQ(etiOf(Rule::ReliefApr2020, month(5500, 13, may)), 625);
    EXPECT_EQ(etiOf(Rule::ReliefApr2020, month(3000, 30, may)), 750);
    EXPECT_EQ(etiOf(Rule::ReliefAug2021, month(3000, 30, QDate(2021, 11, 26))), 750);
    EXPECT_FALSE(applyRule(Rule::ReliefAug2021, month(3000, 1, QDate(2021, 12, 31)), young()).touched);

    MonthFigures before = month(3000, 1, may);
    before.startDate = QDate(2013, 9, 30);
    EXPECT_EQ(etiOf(Rule::ReliefApr2020, before), 750);
}

TEST(EtiMinimumWage, ReadStrictly)
{
    EXPECT_EQ(readMinimumWage(QStringLiteral("4067.00")), units(4067));
    EXPECT_EQ(readMinimumWage(QStringLiteral("0")), 0);
    for (const char *bad : {"4 067,00", "", "R4067", "-1", "abc"})
        EXPECT_FALSE(readMinimumWage(QString::fromLatin1(bad)).has_value()) << bad;
}

namespace {

// Weekly periods from 4 March 2025, each ending a week after the last:
// period 52 ends on 2 March 2026.
QList<PayPeriod> weeklyCalendar(int postedUpTo)
{
    QList<PayPeriod> periods;
    for (int k = 1; k <= 52; ++k) {
        const QDate end = QDate(2025, 3, 10).addDays(7 * (k - 1));
        periods.append({k, end.addDays(-6), end, k <= postedUpTo});
    }
    return periods;
}

}  // namespace

TEST(EtiMonthMap, WeeklyCalendar)
{
    const MonthMap whole = monthMap(weeklyCalendar(52));
    EXPECT_EQ(whole.start[3], 1);
    EXPECT_EQ(whole.end[3], 4);
    EXPECT_EQ(whole.start[4], 5);
    EXPECT_EQ(whole.end[4], 8);
    EXPECT_EQ(whole.start[2], 48);
    EXPECT_EQ(whole.end[2], 52);  // the period ending 2 March 2026 counts to February
    EXPECT_EQ(whole.start[12], 39);
    EXPECT_EQ(whole.end[12], 43);

    // A month counts its posted periods only: with 50 posted, February ends
    // at 50; with 5 posted, April has period 5 alone and May none.
    EXPECT_EQ(monthMap(weeklyCalendar(50)).end[2], 50);
    const MonthMap fifth = monthMap(weeklyCalendar(5));
    EXPECT_EQ(fifth.start[4], 5);
    EXPECT_EQ(fifth.end[4], 5);
    EXPECT_EQ(fifth.start[5], 0);
    EXPECT_EQ(fifth.end[5], 0);

    // Nothing posted yet: no month has a period, February (which the walk
    // back would give the first March periods) among them.
    const MonthMap early = monthMap(weeklyCalendar(0));
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(early.start[month], 0) << month;
        EXPECT_EQ(early.end[month], 0) << month;
    }
    // With the first March period posted, February still has none.
    const MonthMap first = monthMap(weeklyCalendar(1));
    EXPECT_EQ(first.end[3], 1);
    EXPECT_EQ(first.end[2], 0);

    // Fewer than 12 periods: no March period goes to February.
    const MonthMap shortCalendar = monthMap(weeklyCalendar(11).mid(0, 11));
    EXPECT_EQ(shortCalendar.end[2], 0);
}

TEST(EtiMonthMap, MonthlyCalendarAndMonthsWithoutPeriods)
{
    QList<PayPeriod> periods;
    for (int k = 1; k <= 12; ++k) {
        const QDate first = QDate(2025, 3, 1).addMonths(k - 1);
        periods.append({k, first, QDate(first.year(), first.month(), first.daysInMonth()), k <= 3});
    }
    MonthMap map = monthMap(periods);
    for (int month = 1; month <= 12; ++month) {
        const int k = (month + 9) % 12 + 1;
        EXPECT_EQ(map.start[month], k <= 3 ? k : 0) << month;  // March to May posted
        EXPECT_EQ(map.end[month], k <= 3 ? k : 0) << month;
    }
    periods.removeAt(2);  // no period ends in May
    map = monthMap(periods);
    EXPECT_EQ(map.start[5], 0);
    EXPECT_EQ(map.end[5], 0);
}

TEST(EtiEmployment, MonthNumbersAndEarlierEmployment)
{
    const QList<ServicePeriod> open{{QDate(2016, 3, 15), QDate()}};
    struct {
        QDate perEnd;
        double mno;
    } cases[] = {{QDate(2016, 3, 31), 1}, {QDate(2016, 4, 30), 2}, {QDate(2016, 5, 31), 3}, {QDate(2017, 2, 28), 12}};
    for (const auto &c : cases) {
        const MonthEmployment e = monthEmployment(open, c.perEnd);
        EXPECT_EQ(e.startDate, QDate(2016, 3, 15));
        EXPECT_EQ(e.monthNumber, c.mno) << c.perEnd.toString(Qt::ISODate).toStdString();
    }

    const QList<ServicePeriod> again{{QDate(2013, 9, 1), QDate(2014, 5, 31)}, {QDate(2016, 3, 1), QDate()}};
    const MonthEmployment later = monthEmployment(again, QDate(2016, 3, 31));
    EXPECT_EQ(later.startDate, QDate(2016, 3, 1));
    EXPECT_EQ(later.monthNumber, 1 + 8);
    // Before the employment in force the month takes the first start.
    const MonthEmployment before = monthEmployment(again, QDate(2013, 8, 30));
    EXPECT_EQ(before.startDate, QDate(2013, 9, 1));
    EXPECT_LE(before.monthNumber, 0);

    EXPECT_TRUE(dismissedWithin(again, QDate(2014, 5, 1), QDate(2014, 5, 31)));
    EXPECT_FALSE(dismissedWithin(again, QDate(2014, 6, 1), QDate(2014, 6, 30)));
    EXPECT_FALSE(firstEmployedAfterStart({{QDate(2013, 10, 1), QDate()}}));
    EXPECT_TRUE(firstEmployedAfterStart({{QDate(2013, 10, 2), QDate()}}));
    EXPECT_FALSE(firstEmployedAfterStart({}));
}

}  // namespace kv::returns::eti::test
