// The clock form's work on the tables: the register built for the period,
// punches filed into it and into the pay sheets (nights across midnight, a
// double clocking, a missing OUT, a holiday, piecework), the reruns, the
// day hours and the pay-sheet summary, the full hours, the weekly table,
// the resets, and every command leaving the tables as they were on failure.

#include "ClockFixture.h"

#include "attendance/ClockReports.h"
#include "platform/report/Document.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"

namespace kv::attendance::test {
namespace {

// Week 1 of March 2025 starts on Monday 24 February: 3 March is "2M".
const QDate kMon(2025, 3, 3), kTue(2025, 3, 4), kWed(2025, 3, 5);

QTime hm(int h, int m = 0)
{
    return QTime(h, m);
}

using Day = std::initializer_list<std::pair<QTime, const char *>>;

class ClockRegister : public ClockData {
protected:
    static void punches(const QString &clock, const QDate &date, Day day)
    {
        for (const auto &[time, status] : day)
            punch(clock, date, time, QString::fromLatin1(status));
    }
};

TEST_F(ClockRegister, AResetBuildsOneRowPerDayOfThePeriodFromTheDayTable)
{
    addSheet(1, "Anna", "15", {{"1M", 4.0}, {"W1tot", 9.0}, {"6M", 3.0}});
    goTo(1);
    ClockTables t = tables();
    resetCurrentWorker(t, march());
    EXPECT_EQ(registerRows(1), 31);
    const QDate first(2025, 3, 1);
    EXPECT_EQ(registerValue(1, first, "DOW").toString(), "Saterday");
    EXPECT_EQ(registerValue(1, first, "Dagno").toString(), "1S");
    EXPECT_EQ(registerValue(1, first, "NHrs").toDouble(), 5);
    EXPECT_EQ(registerValue(1, QDate(2025, 3, 2), "Holiday").toBool(), true);
    EXPECT_EQ(registerValue(1, QDate(2025, 3, 31), "Dagno").toString(), "6M");
    EXPECT_TRUE(sheet(1, "1M").isNull());
    EXPECT_TRUE(sheet(1, "W1tot").isNull());
    EXPECT_EQ(sheet(1, "6M").toDouble(), 3);  // week 6 is not the register's
}

TEST_F(ClockRegister, WithoutTheCurrentPeriodInTheCalendarEveryPeriodCommandRefusesAndChangesNothing)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 2, 28), hm(8), "IN");
    punch("15", kMon, hm(8), "IN");
    fd().Tablemagt->First();
    fd().Tablemagt->Edit();
    fd().Tablemagt->FieldByName("Periode").SetAsInteger(9);
    fd().Tablemagt->Post();
    ClockTables t = tables();
    const ClockPeriod period = takeCurrentPeriod(t);
    EXPECT_FALSE(period.known());
    EXPECT_EQ(fd().Tablemagt->FieldByName("BPerDatum").AsDate(), march().first);
    goTo(1);
    EXPECT_THROW(trimPunches(t, period), KovaldiError);
    EXPECT_THROW(resetAllRegisters(t, period), KovaldiError);
    EXPECT_THROW(resetCurrentWorker(t, period), KovaldiError);
    EXPECT_THROW(processPunches(t, period, {}), KovaldiError);
    EXPECT_EQ(punchCount(), 2);
    EXPECT_EQ(registerRows(1), 0);
}

TEST_F(ClockRegister, TheCurrentPeriodIsCopiedIntoTheCompanyRecord)
{
    setPeriod(QDate(2025, 4, 3), QDate(2025, 4, 30));
    fd().Tablemagt->Edit();
    fd().Tablemagt->FieldByName("BPerDatum").SetValue(QDate(2020, 1, 1));
    fd().Tablemagt->Post();
    ClockTables t = tables();
    const ClockPeriod period = takeCurrentPeriod(t);
    EXPECT_EQ(period.first, QDate(2025, 4, 3));
    EXPECT_EQ(period.last, QDate(2025, 4, 30));
    EXPECT_EQ(fd().Tablemagt->FieldByName("BPerDatum").AsDate(), QDate(2025, 4, 3));
}

// The punches of one employee, and what each day holds after Reset and Process.
TEST_F(ClockRegister, PunchesFillThePairsOfTheirDayAndTheDaysHoursReachThePaySheet)
{
    addSheet(1, "Anna", "15");
    // Monday: two pairs.
    punches("15", kMon, {{hm(8), "IN"}, {hm(12), "OUT"}, {hm(13), "IN"}, {hm(17), "OUT"}});
    // Tuesday: an OUT before the first IN, the day before closed.
    punches("15", kTue, {{hm(12), "OUT"}, {hm(13), "IN"}, {hm(17), "OUT"}});
    // Wednesday: a missing OUT after the first IN.
    punches("15", kWed, {{hm(8), "IN"}, {hm(13), "IN"}, {hm(17), "OUT"}});
    resetAndProcess();
    const DaySlots mon = dayOf(1, kMon);
    EXPECT_EQ(mon.in[0], hm(8));
    EXPECT_EQ(mon.out[1], hm(17));
    EXPECT_DOUBLE_EQ(sheet(1, "2M").toDouble(), 8);
    const DaySlots tue = dayOf(1, kTue);
    EXPECT_FALSE(tue.in[0]);
    EXPECT_EQ(tue.out[0], hm(12));
    EXPECT_DOUBLE_EQ(sheet(1, "2T").toDouble(), 4);
    const DaySlots wed = dayOf(1, kWed);
    EXPECT_EQ(wed.out[0], hm(17));
    EXPECT_EQ(wed.in[1], hm(13));
    EXPECT_DOUBLE_EQ(sheet(1, "2W").toDouble(), 9);
    EXPECT_DOUBLE_EQ(sheet(1, "2Th").toDouble(), 0);  // every register day writes its value
    EXPECT_EQ(detailRows(1), 10);
}

TEST_F(ClockRegister, ANightShiftIsSplitAtMidnightAndItsOpeningTimeSurvivesTheCleanup)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "22");
    punch("15", kMon, hm(22), "IN");
    punch("15", kTue, hm(6), "OUT");
    // The first day of the period: no day before to close.
    punch("22", march().first, hm(6), "OUT");
    resetAndProcess();
    const DaySlots mon = dayOf(1, kMon);
    EXPECT_EQ(mon.out[0], QTime(23, 59, 25, 440));
    EXPECT_NEAR(sheet(1, "2M").toDouble(), 1.9904, 1e-9);
    const DaySlots tue = dayOf(1, kTue);
    EXPECT_EQ(tue.in[0], QTime(0, 0));  // stays after the cleanup: midnight is no empty slot
    EXPECT_EQ(tue.out[0], hm(6));
    EXPECT_DOUBLE_EQ(sheet(1, "2T").toDouble(), 6);
    EXPECT_DOUBLE_EQ(registerValue(1, kTue, "Ure").toDouble(), 6);
    const DaySlots first = dayOf(2, march().first);
    EXPECT_FALSE(first.in[0]);
    EXPECT_EQ(first.out[0], hm(6));
    EXPECT_DOUBLE_EQ(sheet(2, "1S").toDouble(), 0);
}

TEST_F(ClockRegister, MatchingIsExactAndEveryPunchIsFiledForEachPaySheetItMatches)
{
    addSheet(1, "Anna", "15", {{"Alfanommer", "A7"}});
    addSheet(2, "Ben", "A7");
    addSheet(3, "Carl", "30");
    punch("A7", kMon, hm(8), "IN");
    punch("A7", kMon, hm(16), "OUT");
    punch("30", kMon, hm(8), "in");  // lower case: detail only
    punch("30", kMon, hm(9), "OUT");
    punch("15", QDate(2025, 4, 1), hm(8), "IN");  // after the period
    resetAndProcess();
    EXPECT_DOUBLE_EQ(sheet(1, "2M").toDouble(), 8);
    EXPECT_DOUBLE_EQ(sheet(2, "2M").toDouble(), 8);
    EXPECT_EQ(detailRows(1), 2);
    EXPECT_EQ(detailRows(3), 2);
    const DaySlots carl = dayOf(3, kMon);
    EXPECT_FALSE(carl.in[0]);
    EXPECT_EQ(carl.out[0], hm(9));
}

TEST_F(ClockRegister, TheEleventhInOfADayIsDroppedButItsClockDetailIsKept)
{
    addSheet(1, "Anna", "15");
    for (int k = 0; k < 11; ++k)
        punch("15", kMon, QTime(k + 1, 0), "IN");
    resetAndProcess();
    const DaySlots mon = dayOf(1, kMon);
    EXPECT_EQ(mon.in[9], QTime(10, 0));
    EXPECT_EQ(detailRows(1), 11);
}

TEST_F(ClockRegister, TheSixthWeekGoesIntoTheFirstWeeksFieldsAndPieceworkIsCounted)
{
    addSheet(1, "Anna", "15", {{"Hoev6", 7.0}});
    punch("15", QDate(2025, 3, 31), hm(8), "IN");  // "6M"
    punch("15", QDate(2025, 3, 31), hm(10), "OUT");
    for (int k = 0; k < 3; ++k)
        punch("15", kTue, QTime(10 + k, 0), "BO5");
    ProcessOptions options;
    options.piecework = {true, false, false, false};
    resetAndProcess(options);
    EXPECT_DOUBLE_EQ(sheet(1, "1M").toDouble(), 2);
    EXPECT_TRUE(sheet(1, "6M").isNull());
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev5").toDouble(), 3);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev6").toDouble(), 7);  // not ticked: kept
}

TEST_F(ClockRegister, ProcessingFromADateTwiceGivesTheSameRegisterAndPaySheets)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "22");
    punch("15", kMon, hm(22), "IN");
    punch("15", kTue, hm(6), "OUT");
    punch("15", kWed, hm(8), "IN");
    punch("15", kWed, hm(17), "OUT");
    punch("22", kWed, hm(7), "BO5");
    ProcessOptions all;
    all.piecework = {true, false, false, false};
    resetAndProcess(all);
    const QString full = snapshot();
    ProcessOptions fromTuesday = all;
    fromTuesday.from = kTue;
    ClockTables t = tables();
    processPunches(t, march(), fromTuesday);
    EXPECT_EQ(snapshot(), full);
    processPunches(t, march(), fromTuesday);
    EXPECT_EQ(snapshot(), full);
    EXPECT_NEAR(sheet(1, "2M").toDouble(), 1.9904, 1e-9);
    EXPECT_DOUBLE_EQ(sheet(1, "2T").toDouble(), 6);
    EXPECT_DOUBLE_EQ(sheet(1, "2W").toDouble(), 9);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev5").toDouble(), 1);
    EXPECT_EQ(detailRows(1), 4);
}

// Reset and Process with No to the register reset files the period's
// punches afresh: the day and the piecework are counted once, as the
// first run counted them.
TEST_F(ClockRegister, ARerunWithoutTheResetGivesWhatTheFirstRunGave)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, hm(8), "IN");
    punch("15", kMon, hm(12), "BO5");
    punch("15", kMon, hm(17), "OUT");
    ProcessOptions options;
    options.piecework = {true, false, false, false};
    resetAndProcess(options);
    const QString once = snapshot();
    ClockTables t = tables();
    processPunches(t, march(), options);
    EXPECT_EQ(snapshot(), once);
    EXPECT_DOUBLE_EQ(sheet(1, "2M").toDouble(), 9);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev5").toDouble(), 1);
    EXPECT_EQ(detailRows(1), 3);
}

TEST_F(ClockRegister, AFailureMidPassLeavesEveryTableAsItWas)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "22");
    punch("15", kMon, hm(8), "IN");
    punch("15", kMon, hm(17), "OUT");
    punch("22", kMon, hm(8), "IN");
    ClockTables t = tables();
    resetAllRegisters(t, march());
    const QString before = snapshot();
    store::DataSetEvent rule = fd().Table16->BeforePost;
    fd().Table16->BeforePost = [rule](store::DataSet &ds) {
        if (rule)
            rule(ds);
        if (ds.FieldByName("Nommer").AsInteger() == 2)
            throw KovaldiError("refused");
    };
    EXPECT_THROW(processPunches(t, march(), {}), KovaldiError);
    EXPECT_THROW(resetAllRegisters(t, march()), KovaldiError);
    fd().Table16->BeforePost = rule;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ClockRegister, TrimKeepsThePeriodsBoundsAndResetAllDataEmptiesTheThreeTables)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 2, 28), hm(8), "IN");
    punch("15", march().first, hm(8), "IN");
    punch("15", march().last, hm(8), "IN");
    punch("15", QDate(2025, 4, 1), hm(8), "IN");
    ClockTables t = tables();
    EXPECT_EQ(trimPunches(t, march()), 2);
    EXPECT_EQ(punchCount(), 2);
    resetAndProcess();
    ASSERT_GT(detailRows(1), 0);
    resetAllClockData(t);
    EXPECT_EQ(punchCount(), 0);
    EXPECT_EQ(registerRows(1), 0);
    EXPECT_EQ(detailRows(1), 0);
}

// Many punches go at once: the deletes run in batches of rows, and exactly
// the punches outside the period or doubled go.
TEST_F(ClockRegister, TrimAndDoubleClockingsDeleteExactlyTheirPunchesWhenThousandsGo)
{
    for (int n = 0; n < 700; ++n) {
        const QTime at = QTime(6, 0).addSecs(2 * n);
        const QString clock = QString::number(n);
        punch(clock, QDate(2025, 2, 28), at, "IN");  // before the period
        punch(clock, kMon, at, "IN");
        punch(clock, kMon, at.addSecs(1), "IN");  // its double clocking
    }
    punch("kept", QDate(2025, 3, 31), QTime(23, 0), "OUT");
    ClockTables t = tables();
    EXPECT_EQ(trimPunches(t, march()), 700);
    EXPECT_EQ(removePunchDoubles(t, 6), 700);
    EXPECT_EQ(punchCount(), 701);
    store::Table &punches = *fd().Tablekdata;
    EXPECT_EQ(punches.RecordCount(), 701);
    int onMonday = 0;
    for (punches.First(); !punches.Eof(); punches.Next()) {
        const QDate date = punches.FieldByName("Datum").AsDate();
        const QTime time = punches.FieldByName("Tyd").AsTime();
        if (date == kMon) {
            ++onMonday;
            EXPECT_EQ(time.second() % 2, 0) << punches.FieldByName("Magneetnr").AsString().toStdString();
        }
    }
    EXPECT_EQ(onMonday, 700);
}

TEST_F(ClockRegister, DoubleClockingsGoFromThePunchesAndRepeatedTimesFromTheRegister)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(7, 58, 10), "IN");
    punch("15", kMon, QTime(8, 2), "IN");
    punch("15", kMon, QTime(17, 0), "OUT");
    ClockTables t = tables();
    EXPECT_EQ(removePunchDoubles(t, 6), 1);
    EXPECT_EQ(punchCount(), 2);
    resetAllRegisters(t, march());
    goTo(1);
    store::Table &reg = *fd().TableRegister;
    ASSERT_TRUE(reg.Locate("Date", kMon));
    reg.Edit();
    for (const char *slot : {"In0", "In1", "In2"})
        reg.FieldByName(slot).SetValue(hm(7));
    reg.FieldByName("In3").SetValue(QTime(0, 0));
    reg.Post();
    removeRegisterDoubles(t);
    const DaySlots mon = dayOf(1, kMon);
    EXPECT_EQ(mon.in[0], hm(7));
    EXPECT_FALSE(mon.in[1]);
    EXPECT_FALSE(mon.in[2]);
    EXPECT_EQ(mon.in[3], QTime(0, 0));
}

TEST_F(ClockRegister, StatusesByWindowsChronologicallyAndSwapped)
{
    addSheet(1, "O'Brien", "15");
    for (int k = 0; k < 5; ++k)
        punch("15", kMon.addDays(k / 3), QTime(8 + k, 0), "BO5");
    ClockTables t = tables();
    fillNames(t);
    enterStatusesChronologically(t);
    QStringList statuses;
    for (fd().Tablekdata->First(); !fd().Tablekdata->Eof(); fd().Tablekdata->Next())
        statuses << fd().Tablekdata->FieldByName("Status").AsString();
    EXPECT_EQ(statuses.join(','), "IN,OUT,IN,OUT,IN");
    EXPECT_FALSE(fd().Tablekdata->Filtered());
    fd().Tablekdata->First();
    fd().Tablekdata->Next();
    changeFollowingStatuses(t);
    statuses.clear();
    for (fd().Tablekdata->First(); !fd().Tablekdata->Eof(); fd().Tablekdata->Next())
        statuses << fd().Tablekdata->FieldByName("Status").AsString();
    EXPECT_EQ(statuses.join(','), "IN,IN,OUT,IN,OUT");
    const TimeSlots slotsOfDay{{hm(7), hm(9)}, {hm(7), hm(9)}, {hm(10), hm(12)}, {hm(10), hm(12)}};
    setStatusesBySlots(t, slotsOfDay);
    statuses.clear();
    for (fd().Tablekdata->First(); !fd().Tablekdata->Eof(); fd().Tablekdata->Next())
        statuses << fd().Tablekdata->FieldByName("Status").AsString();
    EXPECT_EQ(statuses.join(','), "IN,IN,OUT,OUT,OUT");
}

// ---- the day hours and the pay-sheet summary ----------------------------------------

TEST_F(ClockRegister, TheDayHoursAndThePaySheetSummaryCarryHolidaysAndOvertimeIntoTheSlots)
{
    addSheet(1, "Anna", "15", {{"Hoev4", 99.0}});
    // Monday 3 March a public holiday with 6 hours worked; Sunday 9 March 5
    // hours; Tuesday 9.6 hours (36 minutes overtime after lunch).
    punch("15", kMon, hm(8), "IN");
    punch("15", kMon, hm(14), "OUT");
    punch("15", QDate(2025, 3, 9), hm(8), "IN");
    punch("15", QDate(2025, 3, 9), hm(13), "OUT");
    punch("15", kTue, hm(7, 24), "IN");
    punch("15", kTue, hm(17), "OUT");
    ClockTables t = tables();
    resetAllRegisters(t, march());
    goTo(1);
    store::Table &reg = *fd().TableRegister;
    ASSERT_TRUE(reg.Locate("Date", kMon));
    reg.Edit();
    reg.FieldByName("Holiday").SetAsBoolean(true);
    reg.Post();
    processPunches(t, march(), {});
    CalcRegisterDayHours(t, Scope::All, {60, 5, 30});
    EXPECT_NEAR(registerValue(1, kTue, "OT1").toDouble(), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(registerValue(1, kMon, "OT2").toDouble(), 5);
    EXPECT_DOUBLE_EQ(registerValue(1, kMon, "HHrs").toDouble(), 3);
    SummarizeRegisterToPaySheets(t, Scope::All, 4);
    // Weekdays without clockings give nothing; Tuesday gives 8 normal hours.
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev1").toDouble(), 8 + 3);
    EXPECT_NEAR(sheet(1, "Hoev2").toDouble(), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev3").toDouble(), 5);          // Sunday: 5 hours, not above the threshold
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev4").toDouble(), 2 * 5 + 3);  // the Monday holiday
    EXPECT_NEAR(sheet(1, "UreGewerk").toDouble(), 8 + 0.6 + 5 + 3 + 5, 1e-9);
    EXPECT_DOUBLE_EQ(sheet(1, "2M").toDouble(), 8);  // 5 worked + 3 not worked
    SummarizeRegisterToPaySheets(t, Scope::All, 0);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev3").toDouble(), 10);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev4").toDouble(), 13);  // no slot: left as it was
}

TEST_F(ClockRegister, SummarizeFromADateKeepsTheEarlierRowsAndTheSinglePersonScopeOnlyItsSheet)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "22");
    punch("15", kMon, hm(8), "IN");
    punch("15", kMon, hm(18), "OUT");
    punch("15", kWed, hm(8), "IN");
    punch("15", kWed, hm(18), "OUT");
    punch("22", kMon, hm(8), "IN");
    punch("22", kMon, hm(18), "OUT");
    resetAndProcess();
    ClockTables t = tables();
    CalcRegisterDayHours(t, Scope::All, {60, 5, 30}, kTue);
    EXPECT_DOUBLE_EQ(registerValue(1, kMon, "WHrs").toDouble(), 0);
    EXPECT_DOUBLE_EQ(registerValue(1, kWed, "WHrs").toDouble(), 8);
    goTo(2);
    CalcRegisterDayHours(t, Scope::Current, {60, 5, 30});
    SummarizeRegisterToPaySheets(t, Scope::Current, 0);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev1").toDouble(), 8);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev2").toDouble(), 1);
    EXPECT_TRUE(sheet(1, "Hoev1").isNull());
}

TEST_F(ClockRegister, FullHoursBeforeOvertimeOverThePaySheets)
{
    addSheet(1, "A", "1", {{"Hoev1", 40.0}, {"Hoev2", 8.0}});
    addSheet(2, "B", "2", {{"Hoev1", 50.0}, {"Hoev2", 0.0}});
    addSheet(3, "C", "3", {{"Hoev1", -5.0}, {"Hoev2", 3.0}});
    ClockTables t = tables();
    ApplyFullHoursBeforeOvertime(t, 45);
    ApplyFullHoursBeforeOvertime(t, 45);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev1").toDouble(), 45);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev2").toDouble(), 3);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev2").toDouble(), 5);
    EXPECT_DOUBLE_EQ(sheet(3, "Hoev1").toDouble(), -2);
    EXPECT_DOUBLE_EQ(sheet(3, "Hoev2").toDouble(), 0);
}

TEST_F(ClockRegister, TheWeeklyTableOfAThursdayStartAndAWorkgroupWithAnApostrophe)
{
    rtl::RegionalSettings settings = rtl::regional();
    settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
    rtl::RegionalOverride regional(settings);
    const QDate start(2025, 4, 3);
    setPeriod(start, QDate(2025, 4, 30));
    dateDayTable(*fd().TableBSUre, start);
    addSheet(1, "Anna", "15",
             {{"Werkspan", "Jan's span"}, {"2Th", 1.0}, {"2Su", 4.0}, {"3M", 5.0}, {"3W", 7.0}, {"Hoev1", 40.0}});
    addSheet(2, "Ben", "22", {{"Werkspan", "Packers"}});
    fd().Table16->SetFilter("(Werkspan = " + store::QuotedFilterText("Jan's span") + ")");
    fd().Table16->SetFiltered(true);
    ClockTables t = tables();
    const WeeklyHeading heading = fillWeeklyHours(t, start, 2);
    EXPECT_EQ(heading.days.join(','), "Thu,Fri,Sat,Sun,Mon,Tue,Wed");
    EXPECT_EQ(heading.first, "2025/04/10");
    EXPECT_EQ(heading.last, "2025/04/16");
    store::Table &weekly = *fd().Table27;
    ASSERT_EQ(weekly.RecordCount(), 1);
    weekly.First();
    QStringList values;
    for (const char *day : {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"})
        values << weekly.FieldByName(day).AsString();
    EXPECT_EQ(values.join(','), "1,0,0,4,5,0,7");
    EXPECT_EQ(weekly.FieldByName("NUre").AsFloat(), 40);

    const auto r = weeklyHoursReport(t, heading, {"Kovaldi Boerdery", "Jan's span"});
    const report::Document doc = report::Prepare(*r);
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages.front();
    EXPECT_EQ(page.width, 297);
    EXPECT_EQ(page.texts(report::BandKind::ReportTitle).join('|'),
              "REPORT : WORKING HOURS CLOCKED|Kovaldi Boerdery|Period : from|2025/04/10|to|2025/04/16|Workgroup :|"
              "Jan's span");
    EXPECT_EQ(page.texts(report::BandKind::PageHeader).join('|'),
              "No|Name|Clockno|Thu|Fri|Sat|Sun|Mon|Tue|Wed|NHrs|Ot1|Ot2");
    EXPECT_EQ(page.texts(report::BandKind::MasterData).join('|'),
              "1|Anna|15|1.0|0.0|0.0|4.0|5.0|0.0|7.0|40.00|0.00|0.00");
    const report::PlacedItem *sunday = page.find("Label14");
    ASSERT_NE(sunday, nullptr);
    EXPECT_EQ(sunday->rect.left, 10 + 146);
}

TEST_F(ClockRegister, TheClockTimesReportListsEachPaySheetWithItsDays)
{
    addSheet(1, "Anna", "15");
    punches("15", kMon, {{hm(8), "IN"}, {hm(17), "OUT"}});
    resetAndProcess();
    ClockTables t = tables();
    const auto r = clockTimesReport(t);
    const report::Document doc = report::Prepare(*r);
    ASSERT_GE(doc.pageCount(), 1);
    const report::Page &page = doc.pages.front();
    EXPECT_EQ(page.width, 450);
    EXPECT_EQ(page.height, 297);
    EXPECT_NE(page.findText("REPORT -  CLOCK TIMES :"), nullptr);
    EXPECT_NE(page.findText("08:00:00"), nullptr);
    EXPECT_NE(page.findText("17:00:00"), nullptr);
    EXPECT_NE(page.findText("Anna"), nullptr);
}

}  // namespace
}  // namespace kv::attendance::test
