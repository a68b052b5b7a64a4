// The second clock form's register, whose slots hold the full date and time:
// a night shift counted on the day it began, the double clockings at the
// six-minute bound, Process sel. Data run twice over the same punches, the
// FROM date that counts only when the punch table starts before the period,
// the week-6 codes, the day split and the pay-sheet totals over this
// register, and the punches deleted up to a date.

#include "ClockFixture.h"

#include "attendance/Register5000B.h"
#include "data/Globals.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"

#include <memory>

namespace kv::attendance::test {
namespace {

// Week 1 of March 2025 starts on Monday 24 February: 3 March is "2M".
const QDate kMon(2025, 3, 3), kTue(2025, 3, 4), kWed(2025, 3, 5);

QDateTime at(const QDate &date, int h, int m = 0, int s = 0)
{
    return QDateTime(date, QTime(h, m, s));
}

TEST(MomentFiling, AnOutWithoutTheDaysFirstInClosesTheOpenPairOfTheDayBefore)
{
    std::vector<MomentSlots> days(3);
    EXPECT_TRUE(fileMoment(days, 0, "IN", at(kMon, 18)));
    EXPECT_TRUE(fileMoment(days, 1, "OUT", at(kTue, 6)));
    EXPECT_EQ(days[0].out[0], at(kTue, 6));
    EXPECT_FALSE(days[1].out[0]);
    EXPECT_EQ(clockedHours(days[0]), 12);
    // Monday's pair is closed now: a second OUT without an IN stays on Tuesday.
    EXPECT_TRUE(fileMoment(days, 1, "OUT", at(kTue, 6, 30)));
    EXPECT_EQ(days[1].out[0], at(kTue, 6, 30));
    // Tuesday's evening IN opens the day's first free pair (pair 0 holds an OUT).
    EXPECT_TRUE(fileMoment(days, 1, "IN", at(kTue, 18)));
    EXPECT_EQ(days[1].in[1], at(kTue, 18));
    // On the first day there is no day before: the OUT stays on its day.
    std::vector<MomentSlots> first(1);
    EXPECT_TRUE(fileMoment(first, 0, "OUT", at(kMon, 7)));
    EXPECT_EQ(first[0].out[0], at(kMon, 7));
    // Another code is no slot's.
    EXPECT_FALSE(fileMoment(first, 0, "BO5", at(kMon, 10)));
}

TEST(MomentFiling, TheEleventhInOrOutOfADayFindsNoSlot)
{
    std::vector<MomentSlots> days(1);
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(fileMoment(days, 0, "IN", at(kMon, 6, k)));
    EXPECT_FALSE(fileMoment(days, 0, "IN", at(kMon, 7)));
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(fileMoment(days, 0, "OUT", at(kMon, 8, k)));
    EXPECT_FALSE(fileMoment(days, 0, "OUT", at(kMon, 9)));
    EXPECT_NEAR(clockedHours(days[0]), 20, 1e-9);
}

TEST(MomentFiling, TheFromDateCountsOnlyWhenThePunchesStartBeforeThePeriod)
{
    const ClockPeriod march{QDate(2025, 3, 1), QDate(2025, 3, 31)};
    const struct {
        QDate firstPunch, from, start;
    } cases[] = {
        {QDate(2025, 2, 27), QDate(2025, 3, 10), QDate(2025, 3, 10)},
        {QDate(2025, 2, 27), QDate(2025, 2, 1), QDate(2025, 3, 1)},  // never before the period
        {QDate(2025, 3, 2), QDate(2025, 3, 10), QDate(2025, 3, 1)},  // a first punch inside: the whole period
        {QDate(), QDate(2025, 3, 10), QDate(2025, 3, 1)},            // no punches
    };
    for (const auto &c : cases)
        EXPECT_EQ(selectionStart(c.firstPunch, c.from, march), c.start) << c.firstPunch.toString().toStdString();
}

TEST(MomentFiling, DayFieldsAndTheClockNumberRange)
{
    EXPECT_EQ(registerDayField("2M", false), "2M");
    EXPECT_EQ(registerDayField("6W", true), "1W");
    EXPECT_EQ(registerDayField("6W", false), "");
    EXPECT_EQ(registerDayField("7M", true), "");
    EXPECT_EQ(clockRangeFilter("1", "99'9"), "(Magneetnr >= '1') and (Magneetnr <= '99''9')");
}

class Register5000B : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        m_register = openRegister2(data::payrollFolder(), fd().DataSource16);
        store::OpenFor open(*m_register);
        m_register->EmptyTable();
    }
    void TearDown() override
    {
        m_register.reset();
        ClockData::TearDown();
    }
    ClockTables t() { return tablesWithRegister(fd(), *m_register); }
    store::Table &reg() { return *m_register; }

    MomentSlots momentsOf(int number, const QDate &date)
    {
        goTo(number);
        reg().FollowMaster();
        MomentSlots day;
        if (!reg().Locate(QStringLiteral("Date"), date)) {
            ADD_FAILURE() << "no register row on " << date.toString().toStdString();
            return day;
        }
        for (int k = 0; k < 10; ++k) {
            const store::Field &in = reg().FieldByName(QStringLiteral("In%1").arg(k));
            const store::Field &out = reg().FieldByName(QStringLiteral("Out%1").arg(k));
            if (!in.IsNull())
                day.in[size_t(k)] = in.AsDateTime();
            if (!out.IsNull())
                day.out[size_t(k)] = out.AsDateTime();
        }
        return day;
    }
    double ureOf(int number, const QDate &date)
    {
        goTo(number);
        reg().FollowMaster();
        return reg().Locate(QStringLiteral("Date"), date) ? reg().FieldByName(QStringLiteral("Ure")).AsFloat() : -1;
    }
    QString registerText()
    {
        QStringList out;
        store::Table &sheets = *fd().Table16;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            reg().FollowMaster();
            for (reg().First(); !reg().Eof(); reg().Next()) {
                QStringList row;
                for (const QString &name : reg().FieldNames())
                    if (name != QLatin1String("Nr"))
                        row << name + QLatin1Char('=') + reg().FieldByName(name).AsString();
                out << row.join(QLatin1Char(' '));
            }
        }
        return out.join(QLatin1Char('\n')) + QLatin1Char('\n') + snapshot();
    }
    void resetAndProcess(MomentFiling filing = {})
    {
        ClockTables tables = t();
        resetAllRegisters(tables, march());
        fileMoments(tables, march(), filing);
    }

private:
    std::unique_ptr<store::Table> m_register;
};

TEST_F(Register5000B, AMondayNightShiftToTuesdaySixGivesMondayTwelveHours)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(18, 0), "IN");
    punch("15", kTue, QTime(6, 0), "OUT");
    resetAndProcess();
    EXPECT_EQ(momentsOf(1, kMon).out[0], at(kTue, 6));
    EXPECT_FALSE(momentsOf(1, kTue).out[0]);
    EXPECT_EQ(ureOf(1, kMon), 12);
    EXPECT_EQ(ureOf(1, kTue), 0);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 12);
    EXPECT_EQ(sheet(1, "2T").toDouble(), 0);  // a day of the period without hours gets 0, not blank
    EXPECT_EQ(detailRows(1), 2);
}

TEST_F(Register5000B, DoubleClockingsGoBelowSixMinutesAndStayAtSix)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "16");
    punch("15", kMon, QTime(7, 0, 0), "IN");
    punch("15", kMon, QTime(7, 5, 59), "IN");  // 5:59 after: goes
    punch("16", kMon, QTime(8, 0, 0), "IN");
    punch("16", kMon, QTime(8, 6, 0), "IN");  // 6:00 after: stays
    punch("15", kTue, QTime(7, 0), "IN");
    punch("15", kTue, QTime(7, 1), "IN");  // goes
    punch("15", kTue, QTime(7, 2), "IN");  // the reference after a deletion, unchecked: stays
    ClockTables tables = t();
    EXPECT_EQ(removePunchDoubles(tables, 6), 2);
    EXPECT_EQ(punchCount(), 5);
    resetAndProcess();
    EXPECT_EQ(momentsOf(1, kMon).in[1], std::nullopt);
    EXPECT_EQ(momentsOf(2, kMon).in[1], at(kMon, 8, 6));
    EXPECT_EQ(momentsOf(1, kTue).in[1], at(kTue, 7, 2));
}

TEST_F(Register5000B, ProcessingFromADateTwiceGivesTheSameRegisterAndPaySheets)
{
    addSheet(1, "Anna", "15");
    addSheet(2, "Ben", "16");
    punch("15", QDate(2025, 2, 27), QTime(8, 0), "IN");  // before the period: the FROM date counts
    for (const QDate &d : {kMon, kTue, kWed}) {
        punch("15", d, QTime(8, 0), "IN");
        punch("15", d, QTime(12, 0), "BO5");
        punch("15", d, QTime(17, 0), "OUT");
    }
    punch("16", kMon, QTime(18, 0), "IN");
    punch("16", kTue, QTime(6, 0), "OUT");  // carried into Monday, before the FROM date
    resetAndProcess();
    ClockTables tables = t();
    const QDate from = selectionStart(firstPunchDate(tables), kTue, march());
    ASSERT_EQ(from, kTue);
    const MomentFiling selected{from, {true, false, false, false}, false};
    fileMoments(tables, march(), selected);
    const QString once = registerText();
    fileMoments(tables, march(), selected);
    EXPECT_EQ(registerText(), once);
    EXPECT_EQ(sheet(1, "Hoev5").toDouble(), 3);
    EXPECT_EQ(detailRows(1), 9);
    EXPECT_EQ(momentsOf(2, kMon).out[0], at(kTue, 6));
    EXPECT_EQ(sheet(2, "2M").toDouble(), 12);
}

// Reset and Process with No to the register reset files the period's
// punches afresh, as the clock form's does.
TEST_F(Register5000B, ARerunWithoutTheResetGivesWhatTheFirstRunGave)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(18, 0), "IN");
    punch("15", kTue, QTime(6, 0), "OUT");
    punch("15", kTue, QTime(12, 0), "BO5");
    const MomentFiling all{march().first, {true, false, false, false}};
    resetAndProcess(all);
    const QString once = registerText();
    ClockTables tables = t();
    fileMoments(tables, march(), all);
    EXPECT_EQ(registerText(), once);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 12);
    EXPECT_EQ(sheet(1, "Hoev5").toDouble(), 1);
    EXPECT_EQ(detailRows(1), 3);
}

TEST_F(Register5000B, ResetAndProcessFoldsTheSixthWeekAndProcessSelDataPassesItOver)
{
    addSheet(1, "Anna", "15");
    const QDate lastMonday(2025, 3, 31);  // "6M"
    punch("15", lastMonday, QTime(8, 0), "IN");
    punch("15", lastMonday, QTime(10, 0), "OUT");
    resetAndProcess();
    EXPECT_EQ(sheet(1, "1M").toDouble(), 2);
    ClockTables tables = t();
    tables.sheets.First();
    tables.sheets.Edit();
    tables.sheets.FieldByName("1M").SetAsFloat(7);
    tables.sheets.Post();
    fileMoments(tables, march(), {march().first, {}, false});
    EXPECT_EQ(sheet(1, "1M").toDouble(), 7);
}

TEST_F(Register5000B, TheDaySplitAndThePaySheetTotalsWorkOverTheFullMoments)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(20, 0), "IN");
    punch("15", kTue, QTime(6, 30), "OUT");  // 10.5 hours on Monday (9 normal)
    resetAndProcess();
    ClockTables tables = t();
    CalcRegisterDayHours(tables, Scope::All, {60, 5, 0});
    SummarizeRegisterToPaySheets(tables, Scope::All, 0);
    goTo(1);
    reg().FollowMaster();
    ASSERT_TRUE(reg().Locate(QStringLiteral("Date"), kMon));
    EXPECT_EQ(reg().FieldByName("WHrs").AsFloat(), 8);
    EXPECT_EQ(reg().FieldByName("OT1").AsFloat(), 1.5);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 9.5);
    EXPECT_EQ(sheet(1, "Hoev2").toDouble(), 1.5);
    // The full time first: 45 hours before overtime, only the first pass.
    tables.sheets.First();
    tables.sheets.Edit();
    tables.sheets.FieldByName("Hoev1").SetAsFloat(40);
    tables.sheets.FieldByName("Hoev2").SetAsFloat(8);
    tables.sheets.Post();
    ApplyFullHoursBeforeOvertime(tables, 45, FullHoursPasses::First);
    EXPECT_EQ(sheet(1, "Hoev1").toDouble(), 45);
    EXPECT_EQ(sheet(1, "Hoev2").toDouble(), 3);
}

TEST_F(Register5000B, ResetToDateDeletesThatDaysPunchesAndStopsAtTheNextDay)
{
    punch("15", kMon, QTime(8, 0), "IN");
    punch("15", kTue, QTime(23, 59), "IN");
    punch("15", kWed, QTime(0, 0), "IN");
    punch("15", kWed, QTime(8, 0), "IN");
    ClockTables tables = t();
    EXPECT_EQ(deletePunchesTo(tables, kTue), 2);
    EXPECT_EQ(punchCount(), 2);
    EXPECT_EQ(firstPunchDate(tables), kWed);
}

}  // namespace
}  // namespace kv::attendance::test
