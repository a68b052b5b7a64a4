// The UI19 rules without tables: the month-to-period cleaning, the year of
// a month row, the hours, DEELTAL, the span of the month and the reason
// codes.

#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/Regional.h"
#include "returns/ui19/Ui19Rules.h"

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

// Periods 1 to 12, one a month from March 2025.
PeriodCalendar monthlyPeriods()
{
    PeriodCalendar periods;
    for (int number = 1; number <= 12; ++number) {
        // Counting from the first of March keeps each begin on the first of a month, whatever the
        // lengths of the months between.
        const QDate begin = QDate(2025, 3, 1).addMonths(number - 1);
        // The day before the next month begins: period 1 ends on 31 March 2025 and period 12 on 28
        // February 2026.
        periods.insert(number, {begin, begin.addMonths(1).addDays(-1)});
    }
    return periods;
}

// An empty optional stands for a bound that was not filled in.
MonthPeriods row(const char *month, std::optional<int> start, std::optional<int> end)
{
    return {QString::fromLatin1(month), start, end};
}

using Bounds = std::vector<std::pair<std::optional<int>, std::optional<int>>>;

// Reduces the rows to pairs that GoogleTest can compare and print. The month names are left out,
// so a case is judged by its bounds alone.
Bounds bounds(const std::vector<MonthPeriods> &rows)
{
    Bounds result;
    for (const MonthPeriods &r : rows)
        result.push_back({r.start, r.end});
    return result;
}

}  // namespace

// The rows are judged from the top, and a row that breaks the order takes the later ones with it.
// April ends at 8 and May starts at 8, which is not after 8, so May is cleared; June, from 10 to
// 10, would be in order by itself but goes too.
TEST(MonthPeriodsCheck, CleansTheTableAsTheRulesSay)
{
    const std::nullopt_t none = std::nullopt;
    struct Case {
        const char *name;
        std::vector<MonthPeriods> rows;
        Bounds expected;
        bool changed;
    };
    // The calendar holds periods 1 to 12, so 40 is an unknown period. In the two cases with empty
    // months the change reported is the loss of 3 to 3 in May, since the empty rows had nothing to
    // lose.
    const std::vector<Case> cases = {
        {"rising months stay",
         {row("Mar / Mrt", 1, 1), row("Apr", 2, 3), row("May / Mei", 4, 4)},
         {{1, 1}, {2, 3}, {4, 4}},
         false},
        {"April ending at 8 and May starting at 8: May and later lose their bounds",
         {row("Mar / Mrt", 1, 4), row("Apr", 5, 8), row("May / Mei", 8, 9), row("Jun", 10, 10)},
         {{1, 4}, {5, 8}, {none, none}, {none, none}},
         true},
        {"a month from 5 to 4 and every later one are cleared",
         {row("Mar / Mrt", 1, 3), row("Apr", 5, 4), row("May / Mei", 6, 7)},
         {{1, 3}, {none, none}, {none, none}},
         true},
        {"an unknown start loses both bounds", {row("Mar / Mrt", 40, 2)}, {{none, none}}, true},
        {"an unknown end loses both bounds", {row("Mar / Mrt", 1, 40)}, {{none, none}}, true},
        {"a half row loses its other bound", {row("Mar / Mrt", 1, none)}, {{none, none}}, true},
        {"an empty first month passes; a second empty month breaks the order",
         {row("Mar / Mrt", none, none), row("Apr", none, none), row("May / Mei", 3, 3)},
         {{none, none}, {none, none}, {none, none}},
         true},
        {"empty months after filled ones clear every later month",
         {row("Mar / Mrt", 1, 1), row("Apr", none, none), row("May / Mei", 3, 3)},
         {{1, 1}, {none, none}, {none, none}},
         true},
    };
    for (const Case &c : cases) {
        // The cleaning works in place, so it gets a copy of the constant case.
        std::vector<MonthPeriods> rows = c.rows;
        EXPECT_EQ(cleanMonthPeriods(rows, monthlyPeriods()), c.changed) << c.name;
        EXPECT_EQ(bounds(rows), c.expected) << c.name;
    }
}

// monthlyPeriods() starts at 1. With a period 0 added, a row without bounds counts as being in
// order, and the return value says that nothing was changed.
TEST(MonthPeriodsCheck, AnEmptyBoundStaysWhenPeriodZeroExists)
{
    PeriodCalendar periods = monthlyPeriods();
    periods.insert(0, {QDate(2025, 2, 1), QDate(2025, 2, 28)});
    std::vector<MonthPeriods> rows{row("Mar / Mrt", std::nullopt, std::nullopt)};
    EXPECT_FALSE(cleanMonthPeriods(rows, periods));
}

// The begin date decides. 15 December is 16 days before the 31st and gives the new year; 14
// December is 17 days before it and gives the old one. Without a valid begin the year of the end
// date is taken, and without either date the result is 0.
TEST(MonthRowYear, FollowsTheSixteenDayRule)
{
    struct Case {
        QDate begin, end;
        int year;
    };
    const Case cases[] = {
        {QDate(2025, 12, 29), QDate(2026, 1, 25), 2026},
        {QDate(2025, 12, 1), QDate(2026, 1, 4), 2025},
        {QDate(2025, 12, 15), QDate(2026, 1, 11), 2026},  // exactly 16 days before 31 December
        {QDate(2025, 12, 14), QDate(2026, 1, 10), 2025},
        {QDate(2025, 6, 1), QDate(2025, 6, 30), 2025},
        {QDate(), QDate(2025, 6, 30), 2025},
        {QDate(), QDate(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monthRowYear(c.begin, c.end), c.year) << c.begin.toString(Qt::ISODate).toStdString();
}

// The begin comes from period 40 and the end from period 43, the same dates as the first case
// above. Periods 41 and 42 are absent from the calendar, so the result rests on the two bounds.
TEST(MonthRowYear, ReadsTheBoundsOfTheRow)
{
    PeriodCalendar periods;
    periods.insert(40, {QDate(2025, 12, 29), QDate(2026, 1, 4)});
    periods.insert(43, {QDate(2026, 1, 19), QDate(2026, 1, 25)});
    EXPECT_EQ(monthRowYear(row("Jan", 40, 43), periods), 2026);
}

// The arguments are the quantity, the recorded hours and DEELTAL. 21.5 x 9 = 193.5; recorded hours
// take the place of that product, but a DEELTAL of 0 gives 0 even when hours were recorded.
TEST(Ui19Hours, BasicQuantityRecordedHoursAndDeeltal)
{
    EXPECT_DOUBLE_EQ(hoursWorked(21.5, 0, 9), 193.5);
    EXPECT_DOUBLE_EQ(hoursWorked(21.5, 173.25, 9), 173.25);
    EXPECT_DOUBLE_EQ(hoursWorked(21.5, 173.25, 0), 0);
    EXPECT_DOUBLE_EQ(hoursWorked(0, 0, 9), 0);
}

TEST(Ui19Hours, DeeltalIsCutToFiveCharactersAndReadRegionally)
{
    rtl::RegionalSettings fullStop = rtl::regional();
    // Just the decimal separator is replaced, so that the outcome does not hang on the settings of
    // the machine that runs the test.
    fullStop.decimalSeparator = QLatin1Char('.');
    const rtl::RegionalOverride overridden(fullStop);
    const QString path = QStringLiteral("C:/Pay/TOETS/RESET.INI");
    EXPECT_DOUBLE_EQ(ui19Deeltal(QStringLiteral("9"), path), 9);
    EXPECT_DOUBLE_EQ(ui19Deeltal(QStringLiteral("12.345"), path), 12.34);  // the third decimal is cut
    EXPECT_DOUBLE_EQ(ui19Deeltal(QStringLiteral("0"), path), 0);
    // A plain EXPECT_THROW could not look into the message, which has to name both the setting and
    // the file it was read from.
    try {
        ui19Deeltal(QStringLiteral("9,0"), path);
        ADD_FAILURE() << "9,0 was read under a full-stop locale";
    } catch (const rtl::ConversionError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("DEELTAL")));
        EXPECT_TRUE(error.message().contains(path));
    }
}

TEST(Ui19Span, ChoosesTheSpanOfTheMonth)
{
    const QDate p(2025, 6, 30);
    // The first closed before P, the second open: the second is chosen.
    const std::vector<ServiceRecord> rehired{
        {QDate(2020, 1, 1), QDate(2024, 5, 31), QStringLiteral("04 = Dismissed\r\nsecond line")},
        {QDate(2025, 2, 1), QDate(), QString()}};
    // The first span ended on 31 May 2024, before P; the second began on 1 February 2025 and has
    // no end, so it holds P. The reason of the first span must not come along.
    ChosenSpan span = chooseSpan(rehired, p);
    EXPECT_EQ(span.employed, QDate(2025, 2, 1));
    EXPECT_FALSE(span.dismissed.isValid());
    EXPECT_EQ(span.line1, QString());

    // No span holds P: the last one read.
    const std::vector<ServiceRecord> left{
        {QDate(2020, 1, 1), QDate(2024, 5, 31), QStringLiteral("04 = Dismissed\r\nsecond line")}};
    span = chooseSpan(left, p);
    EXPECT_EQ(span.dismissed, QDate(2024, 5, 31));
    // The stored reason is one text, split at its line break into the two lines.
    EXPECT_EQ(span.line1, QStringLiteral("04 = Dismissed"));
    EXPECT_EQ(span.line2, QStringLiteral("second line"));

    // Without records: empty dates and reason lines.
    span = chooseSpan({}, p);
    EXPECT_FALSE(span.employed.isValid());
    EXPECT_FALSE(span.dismissed.isValid());
    EXPECT_TRUE(span.line1.isEmpty() && span.line2.isEmpty());
}

// The schedule keeps both reasons in one text: the first line, a "#", and for a non-contributor
// the second line. The termination code is read before the "#" and the non-contributor code after
// it, so a text without "#" yields no non-contributor code.
TEST(Ui19ReasonCodes, ScheduleTerminationAndNonContributorCodes)
{
    ChosenSpan span;
    span.line1 = QStringLiteral("04 = Dismissed");
    span.line2 = QStringLiteral("02 = No income");
    EXPECT_EQ(scheduleReasonCode(span, true), QStringLiteral("04 = Dismissed#"));
    EXPECT_EQ(scheduleReasonCode(span, false), QStringLiteral("04 = Dismissed#02 = No income"));
    EXPECT_EQ(scheduleReasonCode(ChosenSpan(), true), QStringLiteral("#"));

    EXPECT_EQ(terminationReasonCode(QStringLiteral("04 = Dismissed#")), QStringLiteral("04"));
    EXPECT_EQ(terminationReasonCode(QStringLiteral("#")), QString());
    EXPECT_EQ(nonContributorReasonCode(QStringLiteral("04 = Dismissed#02 = No income")), QStringLiteral("02"));
    EXPECT_EQ(nonContributorReasonCode(QStringLiteral("#")), QString());
    EXPECT_EQ(nonContributorReasonCode(QStringLiteral("no hash")), QString());
}

TEST(Ui19Figures, CeilingSwitchesAndMultiMonth)
{
    UifAccounts accounts;
    accounts.percentage[1] = 1;
    // A percentage works as a switch and not as a rate: with 0.01 the whole 500.25 of account 2
    // counts, so 10 000 + 500.25 = 10 500.25.
    accounts.percentage[2] = 0.01;
    accounts.percentage[3] = 0;
    accounts.ceiling = 17712;
    HistorySums sums;
    sums.add(1, 11, 0, 10000);
    sums.add(2, 11, 0, 500.25);
    sums.add(3, 11, 0, 1000);
    // Account 12 carries the deduction, here a debit of 1.50; over several months the remuneration
    // is worked back from it as 1.50 x 100 = 150.
    sums.add(12, 11, 1.50, 0);
    UifFigures figures = uifFigures(accounts, sums, false);
    EXPECT_DOUBLE_EQ(figures.gross, 11500.25);
    EXPECT_DOUBLE_EQ(figures.remuneration, 10500.25);  // account 3 has no switch
    // Account 1 now stands at 20 000.00, which with account 2 makes 20 500.25, above the ceiling.
    sums.add(1, 11, 0, 10000);
    EXPECT_DOUBLE_EQ(uifFigures(accounts, sums, false).remuneration, 17712);  // cut at the ceiling
    EXPECT_DOUBLE_EQ(uifFigures(accounts, sums, true).remuneration, 150);     // U x 100, no ceiling
    accounts.ceiling = 0;                                                     // no account 12
    EXPECT_DOUBLE_EQ(uifFigures(accounts, sums, false).remuneration, 0);
    // Any deduction above zero makes a contributor, even one cent.
    sums.deduction = 0.01;
    EXPECT_TRUE(uifFigures(accounts, sums, false).contributor());
    sums.deduction = -0.50;  // a net refund
    EXPECT_FALSE(uifFigures(accounts, sums, false).contributor());
}

}  // namespace kv::returns::test
