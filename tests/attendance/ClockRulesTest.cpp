// The clock form's rules without tables: the day split, the pay-sheet sums,
// the full hours, the day codes and normal hours, the status windows, the
// double clockings, the filing of punches into a day's pairs, the printed
// week, the PDF names and the punches' stored dates and times.

#include "attendance/ClockRules.h"

#include "attendance/ClockFiling.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"

#include <gtest/gtest.h>

using namespace kv::attendance;

namespace {

constexpr double kEps = 1e-9;

// ---- the day split ---------------------------------------------------------------

struct SplitCase {
    const char *what;
    DaySplitSettings settings;
    double ure, nhrs;
    bool holiday;
    DayFigures expected;
};

TEST(DaySplit, NormalOvertimeAndHolidayHoursFollowTheStrictTests)
{
    const DaySplitSettings usual{60, 5, 30};
    const DaySplitSettings noLunch{0, 5, 30};
    const SplitCase cases[] = {
        {"24 minutes over: within the allowance", usual, 9.4, 9, false, {8, 0, 0, 0}},
        {"36 minutes over: the whole excess", usual, 9.6, 9, false, {8, 0.6, 0, 0}},
        {"exactly the allowance is forgiven", usual, 9.5, 9, false, {8, 0, 0, 0}},
        {"NHrs equal to the threshold keeps its lunch", usual, 5, 5, false, {5, 0, 0, 0}},
        {"Ure equal to the threshold keeps its lunch", usual, 5, 9, false, {5, 0, 0, 0}},
        {"clocking out for lunch deducts nothing", noLunch, 9.6, 9, false, {9, 0.6, 0, 0}},
        {"holiday short of its normal hours", usual, 3, 9, true, {0, 0, 3, 5}},
        {"a Sunday without normal hours", usual, 6, 0, true, {0, 0, 5, 0}},
        {"a holiday without clockings", usual, 0, 9, true, {0, 0, 0, 8}},
        {"a day without clockings", usual, 0, 8, false, {0, 0, 0, 0}},
    };
    for (const SplitCase &c : cases) {
        const DayFigures d = splitDayHours(c.settings, c.ure, c.nhrs, c.holiday);
        EXPECT_NEAR(d.WHrs, c.expected.WHrs, kEps) << c.what;
        EXPECT_NEAR(d.OT1, c.expected.OT1, kEps) << c.what;
        EXPECT_NEAR(d.OT2, c.expected.OT2, kEps) << c.what;
        EXPECT_NEAR(d.HHrs, c.expected.HHrs, kEps) << c.what;
    }
}

// ---- the pay-sheet sums -------------------------------------------------------------

TEST(SheetSums, TheHolidaySlotTakesTwiceTheHolidayTimeOfWorkingDaysPlusTheHoursNotWorked)
{
    const RegisterDay monday{0, 0, 6, 2, 8};  // public holiday on a Monday
    const RegisterDay sunday{0, 0, 5, 0, 0};
    const RegisterDay normal{8, 1, 0, 0, 9};
    SheetSums separate, together;
    for (const RegisterDay &day : {monday, sunday, normal}) {
        separate.add(day, true);
        together.add(day, false);
    }
    EXPECT_DOUBLE_EQ(separate.hoev1(), 10);
    EXPECT_DOUBLE_EQ(separate.hoev2(), 1);
    EXPECT_DOUBLE_EQ(separate.hoev3(), 5);
    EXPECT_DOUBLE_EQ(separate.holidaySlot(), 14);
    EXPECT_DOUBLE_EQ(separate.ureGewerk(), 22);
    EXPECT_DOUBLE_EQ(together.hoev1(), 10);
    EXPECT_DOUBLE_EQ(together.hoev3(), 11);
    EXPECT_DOUBLE_EQ(together.ureGewerk(), 22);
    EXPECT_DOUBLE_EQ(monday.total(), 8);
}

TEST(SheetSums, ADayCodeNamesItsFieldAndTheSixthWeekFoldsIntoTheFirst)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1M", "1M"}, {"3Th", "3Th"}, {"5Su", "5Su"}, {"6M", "1M"}, {"6T", "1T"}, {"6Su", "1Su"},
        {"7M", ""},   {"2X", ""},     {"", ""},       {"2th", ""},  {"0M", ""},
    };
    for (const auto &[code, field] : cases)
        EXPECT_EQ(dayField(QString::fromLatin1(code)), QString::fromLatin1(field)) << code;
}

// ---- full hours before overtime -------------------------------------------------------

TEST(FullHours, TheTwoPassesFillNormalHoursAndMoveTheExcessToOvertime)
{
    struct Case {
        SlotHours before;
        SlotHours expected;
    };
    const Case cases[] = {
        {{40, 8}, {45, 3}}, {{30, 5}, {35, 0}}, {{50, 0}, {45, 5}},
        {{45, 0}, {45, 0}}, {{0, 0}, {0, 0}},   {{-5, 3}, {-2, 0}},
    };
    for (const Case &c : cases) {
        SlotHours h = c.before;
        if (firstPassTakes(h, 45))
            h = fullHoursSplit(h, 45);
        if (secondPassTakes(h))
            h = fullHoursSplit(h, 45);
        EXPECT_DOUBLE_EQ(h.normal, c.expected.normal) << c.before.normal << "/" << c.before.overtime;
        EXPECT_DOUBLE_EQ(h.overtime, c.expected.overtime) << c.before.normal << "/" << c.before.overtime;
        const SlotHours again = secondPassTakes(h) ? fullHoursSplit(h, 45) : h;
        EXPECT_DOUBLE_EQ(again.normal, h.normal);
    }
    EXPECT_FALSE(secondPassTakes({-2, 0}));
}

// ---- day codes and normal hours -------------------------------------------------------

TEST(DayTable, TheFirstMondayAndTheDayCodes)
{
    EXPECT_EQ(firstMonday(QDate(2025, 3, 2)), QDate(2025, 2, 24));  // a Sunday: six days back
    EXPECT_EQ(firstMonday(QDate(2025, 3, 3)), QDate(2025, 3, 3));
    EXPECT_EQ(firstMonday(QDate(2025, 4, 3)), QDate(2025, 3, 31));
    EXPECT_EQ(dayCode(0), "1M");
    EXPECT_EQ(dayCode(10), "2Th");
    EXPECT_EQ(dayCode(41), "6Su");
    EXPECT_EQ(weekdayOfCode("1Th"), 3);
    EXPECT_EQ(weekdayOfCode("1X"), -1);
    for (const char *workday : {"1M", "2T", "3W", "2Th", "4F", "1th"})
        EXPECT_TRUE(isWorkdayCode(QString::fromLatin1(workday))) << workday;
    for (const char *weekend : {"1S", "1Su"})
        EXPECT_FALSE(isWorkdayCode(QString::fromLatin1(weekend))) << weekend;
    EXPECT_EQ(registerWeekdayName(QDate(2025, 3, 1)), "Saterday");
    EXPECT_EQ(registerWeekdayName(QDate(2025, 3, 2)), "Sunday");
}

TEST(DayTable, NormalHoursOfADayAndOfThePeriod)
{
    EXPECT_DOUBLE_EQ(workdayNormalHours(QTime(7, 30), QTime(16, 40), false, 60), 9.2);
    EXPECT_NEAR(workdayNormalHours(QTime(7, 30), QTime(16, 40), true, 60), 8.2, kEps);
    // Five weekdays of 9 hours, a Saturday of 5 (not above the threshold) and a Sunday of 0.
    std::vector<PeriodDay> days;
    const QDate monday(2025, 3, 3);
    for (int i = 0; i < 7; ++i)
        days.push_back({monday.addDays(i), i < 5 ? 9.0 : i == 5 ? 5.0 : 0.0});
    days.push_back({monday.addDays(7), 9});  // outside the period
    EXPECT_DOUBLE_EQ(periodNormalHours(days, monday, monday.addDays(6), false, 60, 5), 45);
    EXPECT_DOUBLE_EQ(periodNormalHours(days, monday, monday.addDays(6), true, 60, 5), 50);
}

// ---- statuses ------------------------------------------------------------------------------

TEST(Statuses, TheOutWindowsWinTheBoundsBelongAndSecondsAreWhole)
{
    const TimeSlots usual{{QTime(7, 0), QTime(9, 0)},
                          {QTime(7, 0), QTime(9, 0)},
                          {QTime(17, 0), QTime(18, 0)},
                          {QTime(17, 0), QTime(18, 0)}};
    const std::pair<QTime, const char *> cases[] = {
        {QTime(6, 59, 59), "BO5"}, {QTime(7, 0), "IN"},   {QTime(9, 0, 0, 900), "IN"},
        {QTime(12, 30), "BO5"},    {QTime(17, 0), "OUT"}, {QTime(18, 0, 1), "BO5"},
    };
    for (const auto &[time, status] : cases)
        EXPECT_EQ(statusBySlots(usual, time, QStringLiteral("BO5")), QString::fromLatin1(status))
            << time.toString().toStdString();
    const TimeSlots overlap{{QTime(3, 0), QTime(9, 0)},
                            {QTime(8, 0), QTime(8, 0)},
                            {QTime(8, 0), QTime(10, 0)},
                            {QTime(16, 0), QTime(16, 0)}};
    EXPECT_EQ(statusBySlots(overlap, QTime(8, 30), "IN"), "OUT");
    const TimeSlots reversed{{QTime(9, 0), QTime(7, 0)}, {}, {}, {}};
    EXPECT_EQ(statusBySlots(reversed, QTime(8, 0), "OUT"), "OUT");
    EXPECT_EQ(swappedStatus("IN"), "OUT");
    EXPECT_EQ(swappedStatus("OUT"), "IN");
    EXPECT_EQ(swappedStatus("BO5"), "BO5");
    EXPECT_EQ(swappedStatus("in"), "in");
}

// ---- double clockings ---------------------------------------------------------------------------

TEST(DoubleClockings, ThePunchAfterADeletedOneIsTheReferenceUnchecked)
{
    const QDate day(2025, 3, 3);
    const auto at = [&](int h, int m, int s = 0) { return QDateTime(day, QTime(h, m, s)); };
    struct Case {
        const char *what;
        std::vector<PunchKey> punches;
        std::vector<int> deleted;
    };
    const Case cases[] = {
        {"four minutes apart", {{"15", at(7, 58, 10)}, {"15", at(8, 2)}}, {1}},
        {"almost seven minutes apart", {{"15", at(7, 58, 10)}, {"15", at(8, 5)}}, {}},
        {"exactly the limit apart", {{"15", at(8, 0)}, {"15", at(8, 6)}}, {}},
        {"three in a row", {{"15", at(7, 58)}, {"15", at(8, 0)}, {"15", at(8, 2)}}, {1}},
        {"not neighbours", {{"15", at(8, 0)}, {"22", at(8, 1)}, {"15", at(8, 2)}}, {}},
        {"across midnight", {{"15", at(23, 59, 30)}, {"15", QDateTime(day.addDays(1), QTime(0, 0, 30))}}, {1}},
        {"a later reference", {{"15", at(9, 0)}, {"15", at(8, 0)}}, {1}},
        {"first 20 characters", {{"123456789012345678901", at(8, 0)}, {"123456789012345678902", at(8, 1)}}, {1}},
        {"case counts", {{"a1", at(8, 0)}, {"A1", at(8, 1)}}, {}},
        {"an undated punch", {{"15", QDateTime()}, {"15", at(8, 0)}}, {1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(doubleClockings(c.punches, 6), c.deleted) << c.what;
}

// ---- filing punches into a day's pairs ------------------------------------------------------

DaySlots slotsOf(std::initializer_list<std::pair<const char *, QTime>> punches)
{
    DaySlots day;
    for (const auto &[status, time] : punches) {
        if (QString::fromLatin1(status) == QLatin1String("IN"))
            fileIn(day, time);
        else
            fileOut(day, time);
    }
    return day;
}

TEST(Filing, PunchesFillTheFirstFreePairOrTheFirstFreeOut)
{
    const DaySlots usual =
        slotsOf({{"IN", QTime(8, 0)}, {"OUT", QTime(12, 0)}, {"IN", QTime(13, 0)}, {"OUT", QTime(17, 0)}});
    EXPECT_EQ(usual.in[0], QTime(8, 0));
    EXPECT_EQ(usual.out[1], QTime(17, 0));
    EXPECT_DOUBLE_EQ(clockedHours(usual), 8);

    const DaySlots outFirst = slotsOf({{"OUT", QTime(12, 0)}, {"IN", QTime(13, 0)}, {"OUT", QTime(17, 0)}});
    EXPECT_FALSE(outFirst.in[0]);
    EXPECT_EQ(outFirst.out[0], QTime(12, 0));
    EXPECT_EQ(outFirst.in[1], QTime(13, 0));
    EXPECT_DOUBLE_EQ(clockedHours(outFirst), 4);

    const DaySlots twoIns = slotsOf({{"IN", QTime(8, 0)}, {"IN", QTime(13, 0)}, {"OUT", QTime(17, 0)}});
    EXPECT_EQ(twoIns.out[0], QTime(17, 0));
    EXPECT_EQ(twoIns.in[1], QTime(13, 0));
    EXPECT_FALSE(twoIns.out[1]);
    EXPECT_DOUBLE_EQ(clockedHours(twoIns), 9);
}

TEST(Filing, TheEleventhPunchFindsNoSlot)
{
    DaySlots day;
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(fileIn(day, QTime(k, 0)));
    EXPECT_FALSE(fileIn(day, QTime(11, 0)));
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(fileOut(day, QTime(12 + k, 0)));
    EXPECT_FALSE(fileOut(day, QTime(23, 0)));
}

TEST(Filing, ANightShiftClosesAtTheCarryOverTimeAndTheNextDayOpensAtMidnight)
{
    DaySlots before = slotsOf({{"IN", QTime(22, 0)}});
    ASSERT_TRUE(closeOpenPair(before));
    EXPECT_EQ(before.out[0], QTime(23, 59, 25, 440));
    EXPECT_NEAR(clockedHours(before), 1.9904, 1e-12);
    DaySlots closed = slotsOf({{"IN", QTime(8, 0)}, {"OUT", QTime(17, 0)}});
    EXPECT_FALSE(closeOpenPair(closed));
}

TEST(Filing, RepeatedTimesKeepTheirFirstEntryAndMidnightIsATime)
{
    DaySlots day;
    day.in = {QTime(7, 0), QTime(7, 0), QTime(7, 0)};
    day.out = {QTime(17, 0), QTime(17, 0)};
    clearRepeatedTimes(day);
    EXPECT_EQ(day.in[0], QTime(7, 0));
    EXPECT_FALSE(day.in[1]);
    EXPECT_FALSE(day.in[2]);
    EXPECT_FALSE(day.out[1]);

    // The night shift's opening time 00:00:00 stays: an empty slot is no midnight.
    DaySlots night;
    night.in[0] = QTime(0, 0);
    night.out[0] = QTime(6, 0);
    const DaySlots kept = night;
    clearRepeatedTimes(night);
    EXPECT_EQ(night, kept);
    EXPECT_DOUBLE_EQ(clockedHours(night), 6);
}

// ---- shifts too long for a day's work ------------------------------------------------------

TEST(LongShifts, AForgottenOutAndInJoinedPastMidnightIsOneLongShift)
{
    const QDate mon(2025, 3, 3), tue(2025, 3, 4), wed(2025, 3, 5);
    const QTime carried = carryOverClosingTime(), midnight(0, 0);
    const struct {
        const char *what;
        std::vector<DaySlots> days;
        std::vector<LongShift> expected;
    } cases[] = {
        {"a night shift of 8 hours",
         {slotsOf({{"IN", QTime(22, 0)}, {"OUT", carried}}), slotsOf({{"IN", midnight}, {"OUT", QTime(6, 0)}}), {}},
         {}},
        {"an OUT and the next day's IN forgotten: 15.99 and 17 hours as one shift",
         {slotsOf({{"IN", QTime(8, 0)}, {"OUT", carried}}), slotsOf({{"IN", midnight}, {"OUT", QTime(17, 0)}}), {}},
         {{mon, tue, 32.9904}}},
        {"the carried shift's second day counts once, its later pair on its own",
         {slotsOf({{"IN", QTime(8, 0)}, {"OUT", carried}}),
          slotsOf({{"IN", midnight}, {"OUT", QTime(12, 0)}, {"IN", QTime(13, 0)}, {"OUT", QTime(17, 0)}}),
          {}},
         {{mon, tue, 27.9904}}},
        {"exactly 14 hours in one day is a day's work",
         {slotsOf({{"IN", QTime(6, 0)}, {"OUT", QTime(20, 0)}}), {}, {}},
         {}},
        {"15 hours in one day", {{}, {}, slotsOf({{"IN", QTime(6, 0)}, {"OUT", QTime(21, 0)}})}, {{wed, wed, 15}}},
    };
    for (const auto &c : cases) {
        const std::vector<LongShift> found = longShifts({mon, tue, wed}, c.days);
        ASSERT_EQ(found.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].first, c.expected[i].first) << c.what;
            EXPECT_EQ(found[i].last, c.expected[i].last) << c.what;
            EXPECT_NEAR(found[i].hours, c.expected[i].hours, 1e-6) << c.what;
        }
    }
}

TEST(LongShifts, AMomentPairIsAsLongAsItsTwoMomentsApart)
{
    const QDate mon(2025, 3, 3), tue(2025, 3, 4);
    std::vector<Pairs<QDateTime>> days(2);
    days[0].in[0] = QDateTime(mon, QTime(18, 0));
    days[0].out[0] = QDateTime(tue, QTime(6, 0));  // a night shift of 12 hours
    days[0].in[1] = QDateTime(mon, QTime(8, 0));
    days[0].out[1] = QDateTime(tue, QTime(17, 0));  // an OUT and an IN forgotten
    const std::vector<LongShift> found = longShifts({mon, tue}, days);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (LongShift{mon, tue, 33}));
}

// ---- the printed week -------------------------------------------------------------------------

TEST(WeeklyPrint, DayPositionsStartOnThePeriodsFirstWeekday)
{
    // 3 April 2025 is a Thursday: week 2 shows 2Th, 2F, 2S, 2Su, 3M, 3T, 3W.
    const char *expected[] = {"2Th", "2F", "2S", "2Su", "3M", "3T", "3W"};
    QStringList headings;
    for (int k = 0; k < 7; ++k) {
        const WeekDay d = printedDay(2, 3, k);
        EXPECT_EQ(QString::number(d.week) + weekdayLetters(d.weekday), QString::fromLatin1(expected[k]));
        headings << dayHeading(3 + k);
    }
    EXPECT_EQ(headings.join(','), "Thu,Fri,Sat,Sun,Mon,Tue,Wed");
    const WeekDay monday = printedDay(1, 0, 6);
    EXPECT_EQ(monday.week, 1);
    EXPECT_EQ(monday.weekday, 6);
    // Past Sunday of week 5 the print stays within the 35 fields.
    const WeekDay last = printedDay(5, 3, 5);
    EXPECT_EQ(last.week, 5);
    EXPECT_EQ(last.weekday, 1);
}

// ---- PDF names ----------------------------------------------------------------------------------

TEST(PdfNames, PunctuationGoesAndHyphensAndBlanksStay)
{
    EXPECT_EQ(clockPdfName("2025/01/01", "2025/01/31", "_RAW.pdf"), "Clk_20250101_20250131_RAW.pdf");
    EXPECT_EQ(clockPdfName("01-01-2025", "31-01-2025", ".pdf"), "Clk_01-01-2025_31-01-2025.pdf");
    EXPECT_EQ(RemoveCharsInSet(QStringLiteral("!\"#$%&'()*,./:;@[]^_|a -+~\u00e9\u20ac")),
              QStringLiteral("a -+~\u00e9\u20ac"));
}

// ---- stored dates and times ------------------------------------------------------------------

// The punches' dates and times read without the engine's cursor come out as
// the cursor reads them, for the engine's own text and for any other.
TEST(StoredPunchText, DatesAndTimesReadAsTheCursorReadsThem)
{
    using kv::store::FieldType;
    const std::shared_ptr<kv::store::Database> db = kv::store::Database::openMemory();
    const auto cursorReads = [&](const char *text, FieldType type) {
        kv::store::StatementLease st = db->prepare(QStringLiteral("SELECT ?"));
        st.bind(1, QString::fromLatin1(text));
        st.step();
        const QVariant v = kv::store::fromStorage(st, 0, type);
        st.reset();
        return v;
    };
    for (const char *text : {"2025-03-27", "2025-03-27T08:00:00.000", "2024-02-29", "2025-02-29", "0000-01-01",
                             "9999-12-31", "2025-3-27", "2025/03/27", "20250327", "2025-03-2x", "", "+025-03-27"}) {
        const QDate expected = cursorReads(text, FieldType::Date).toDate();
        const QDate read = kv::attendance::filing::storedDate(QString::fromLatin1(text));
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(read.isValid(), expected.isValid()) << text;
    }
    for (const char *text :
         {"07:00:00.000", "00:00:00.000", "23:59:59.999", "16:30:15.250", "24:00:00.000", "07:60:00.000", "07:00:00",
          "7:00:00.000", "07:00", "07:00:00.5", "07:00:00,000", "", "0a:00:00.000", "07:00:00.0000"}) {
        const QTime expected = cursorReads(text, FieldType::Time).toTime();
        const QTime read = kv::attendance::filing::storedTime(QString::fromLatin1(text));
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(read.isValid(), expected.isValid()) << text;
    }
    for (const char *text : {"2025-03-27T07:00:00.000", "2025-03-28T23:59:59.999", "0001-01-01T00:00:00.000",
                             "2025-02-29T07:00:00.000", "2025-03-27T24:00:00.000", "2025-03-27T07:00:00",
                             "2025-03-27 07:00:00.000", "2025-03-27T7:00:00.000", "2025-03-27", ""}) {
        const QDateTime expected = cursorReads(text, FieldType::DateTime).toDateTime();
        const QDateTime read = kv::attendance::filing::storedMoment(QString::fromLatin1(text));
        EXPECT_EQ(read.isValid(), expected.isValid()) << text;
        EXPECT_EQ(read.date(), expected.date()) << text;
        EXPECT_EQ(read.time(), expected.time()) << text;
    }
}

// A moment and a time of day are written as the engine writes them.
TEST(StoredPunchText, MomentsAndTimesAreWrittenAsTheEngineWritesThem)
{
    kv::store::FieldDef stamp, time;
    stamp.type = kv::store::FieldType::DateTime;
    time.type = kv::store::FieldType::Time;
    const QDate dates[] = {QDate(2025, 3, 27),  QDate(1, 1, 1),     QDate(999, 12, 31),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate()};
    const QTime times[] = {QTime(0, 0), QTime(7, 5, 9, 7), QTime(23, 59, 59, 999), QTime(16, 30, 15, 250)};
    for (const QTime &t : times)
        EXPECT_EQ(kv::attendance::filing::timeText(t), kv::store::toStorage(time, t).toString())
            << t.toString().toStdString();
    for (const QDate &date : dates)
        for (const QTime &t : times) {
            const QDateTime moment = kv::attendance::filing::wallMoment(date, t);
            EXPECT_EQ(kv::attendance::filing::momentText(moment),
                      kv::store::toStorage(stamp, QDateTime(date, t)).toString())
                << date.toString().toStdString() << " " << t.toString().toStdString();
        }
}

}  // namespace
