// The register's rules without tables: the week template's normal hours,
// the pairs of a day, the daily split and the settings file.

#include "attendance/registers/RegisterRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::attendance::registers {
namespace {

// QTime::fromString returns an invalid time when the text does not fit HH:mm. That equals QTime(),
// which these tests use for a field left empty, so a mistyped time would silently test the empty
// case.
QTime at(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm"));
}

TEST(RegisterRules, PairsCountOnlyWithBothEndsAndOnlyTheThirdCrossesMidnight)
{
    // The bare difference from 22:00 to 06:00 is 6 - 22 = -16 hours. The third pair, index 2, adds
    // a day and gives 8. The other two pairs have no times and add nothing.
    DayTimes night;
    night.begin[2] = at("22:00");
    night.end[2] = at("06:00");
    EXPECT_DOUBLE_EQ(hoursWorked(night), 8);
    // The same times in the first pair keep the bare difference, so a begin after its end shows up
    // as -16 hours instead of passing for a night shift.
    DayTimes backwards;
    backwards.begin[0] = at("22:00");
    backwards.end[0] = at("06:00");
    EXPECT_DOUBLE_EQ(hoursWorked(backwards), -16);
    // 07:00 to 12:00 gives 5 and 13:00 to 17:30 gives 4.5. The third pair has a begin but no end
    // and adds nothing, so the day comes to 9.5.
    DayTimes shifts;
    shifts.begin = {at("07:00"), at("13:00"), at("18:00")};
    shifts.end = {at("12:00"), at("17:30"), QTime()};
    EXPECT_DOUBLE_EQ(hoursWorked(shifts), 9.5);
}

TEST(RegisterRules, WeekTemplateNormalHours)
{
    // Sunday gives -1 under either name, even with times filled in: 07:00 to 12:00 does not count
    // as 5. The value must differ from the 0 of a weekday without a complete pair, because the
    // daily split treats -1 and 0 differently.
    EXPECT_EQ(weekNormal(QStringLiteral("sunday"), at("07:00"), at("12:00"), QTime(), QTime()), -1);
    EXPECT_EQ(weekNormal(QStringLiteral("Sondag"), QTime(), QTime(), QTime(), QTime()), -1);
    EXPECT_EQ(weekNormal(QStringLiteral("Maandag"), at("07:00"), QTime(), QTime(), QTime()), 0);
    EXPECT_DOUBLE_EQ(weekNormal(QStringLiteral("Maandag"), at("07:00"), at("12:00"), at("12:30"), at("16:30")), 9);
    EXPECT_EQ(weekdayName(QDate(2024, 3, 3)), QStringLiteral("Sondag"));
    EXPECT_EQ(weekdayName(QDate(2024, 3, 9)), QStringLiteral("Saterdag"));
}

// One line of the daily split: the day, N, W, the leave, U, and the five
// results with -99 for a field left empty.
struct SplitCase {
    const char *what;
    QDate date;
    // A normalHours of -1 marks a Sunday or a holiday, and the date decides between the two: with
    // kTuesday it is a holiday. From 0 upwards it is a working day.
    double normalHours, worked, leave, u;
    double normal, overtime, doubleHours, doubleDays, absent;
};

constexpr double E = -99;  // empty
const QDate kSunday(2024, 3, 3);
const QDate kTuesday(2024, 3, 5);

// Turning an empty result into E lets one EXPECT_EQ check both whether a field is filled and its
// value. It works because no expected result in the table is -99.
double shown(const std::optional<double> &value)
{
    return value ? *value : E;
}

TEST(RegisterRules, TheDailySplitTakesTheFirstMatchingLine)
{
    // The order of the rules shows where two could apply. A holiday of 4 hours at 3 a day gives
    // one double day, while 6 hours at 3 a day gives 6 double hours. Absence is normal less worked
    // less leave, so 8 - 6 - 3 = -1 stays negative and is not cut off at zero.
    const SplitCase cases[] = {
        {"Sunday not worked", kSunday, -1, 0, 0, 9, E, E, E, E, E},
        {"Sunday half an hour", kSunday, -1, 0.5, 0, 9, E, E, 1, E, E},
        {"Sunday 1.5 hours", kSunday, -1, 1.5, 0, 9, E, E, 1.5, E, E},
        {"Sunday 3 hours", kSunday, -1, 3, 0, 9, 9, E, E, E, E},
        {"Sunday 5 hours", kSunday, -1, 5, 0, 9, 9, E, E, E, E},
        {"Sunday 7 hours", kSunday, -1, 7, 0, 9, E, E, E, 1, E},
        {"Sunday 10 hours", kSunday, -1, 10, 0, 9, E, E, 10, E, E},
        {"holiday not worked", kTuesday, -1, 0, 0, 9, 9, E, E, E, E},
        {"holiday 1 hour", kTuesday, -1, 1, 0, 9, 8, E, 1, E, E},
        {"holiday 1.5 hours", kTuesday, -1, 1.5, 0, 9, 7.5, E, 1.5, E, E},
        {"holiday 4 hours", kTuesday, -1, 4, 0, 9, E, E, E, 1, E},
        {"holiday 9 hours", kTuesday, -1, 9, 0, 9, E, E, E, 1, E},
        {"holiday 10 hours", kTuesday, -1, 10, 0, 9, E, E, 10, E, E},
        {"holiday 4 hours at 3 a day: the 2-to-5 line wins", kTuesday, -1, 4, 0, 3, E, E, E, 1, E},
        {"holiday 6 hours at 3 a day", kTuesday, -1, 6, 0, 3, E, E, 6, E, E},
        {"overtime", kTuesday, 8, 10, 0, 9, 8, 2, E, E, E},
        {"short, covered by leave", kTuesday, 8, 6, 2, 9, 6, E, E, E, E},
        {"short, absent", kTuesday, 8, 6, 0, 9, 6, E, E, E, 2},
        {"short, more leave than missing", kTuesday, 8, 6, 3, 9, 6, E, E, E, -1},
        {"exact", kTuesday, 8, 8, 0, 9, 8, E, E, E, E},
        {"no normal hours: all overtime", kTuesday, 0, 5, 0, 9, E, 5, E, E, E},
        {"normal day not worked", kTuesday, 8, 0, 0, 9, E, E, E, E, 8},
    };
    for (const SplitCase &c : cases) {
        const DaySplit split = splitDay(c.date, c.normalHours, c.worked, c.leave, c.u);
        EXPECT_EQ(shown(split.normal), c.normal) << c.what;
        EXPECT_EQ(shown(split.overtime), c.overtime) << c.what;
        EXPECT_EQ(shown(split.doubleHours), c.doubleHours) << c.what;
        EXPECT_EQ(shown(split.doubleDays), c.doubleDays) << c.what;
        EXPECT_EQ(shown(split.absent), c.absent) << c.what;
        // The hours worked are handed back with the split, but a day of 0 hours must leave that
        // field empty too.
        EXPECT_EQ(shown(split.worked), c.worked == 0 ? E : c.worked) << c.what;
    }
}

TEST(RegisterRules, TheHoursPerDayMustBeANumberAboveZero)
{
    // Text, zero, a negative number and an empty field all get the same message. An empty answer
    // means that the value is accepted.
    for (const char *bad : {"abc", "0", "-9", ""})
        EXPECT_EQ(
            hoursPerDayProblem(QString::fromLatin1(bad)),
            QStringLiteral("Gemiddelde Normale ure werksure per dag is ongeldig - sien die bladsy WEEK OPSTELLING"))
            << bad;
    EXPECT_EQ(hoursPerDayProblem(QStringLiteral("9")), QString());
    EXPECT_EQ(hoursPerDayOf(QStringLiteral("abc")), 0);
    EXPECT_EQ(hoursPerDayOf(QStringLiteral(" 8 ")), 8);
}

TEST(RegisterRules, SettingsDefaultAndRoundTrip)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("VERWERK.INI"));
    // Nothing has written the settings yet, so this read shows the defaults: 9 hours a day and
    // leave in days.
    RegisterSettings settings = readRegisterSettings(path);
    EXPECT_EQ(settings.hoursPerDay, QStringLiteral("9"));
    EXPECT_TRUE(settings.leaveInDays);
    settings.hoursPerDay = QStringLiteral("8.5");
    settings.leaveInDays = false;
    writeRegisterSettings(path, settings);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw text is checked as well as the round trip. If the writer and the reader both changed
    // a key in the same way, the values would still come back, but existing settings would no
    // longer be found.
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("UREPERDAG=8.5")) << text.constData();
    EXPECT_TRUE(text.contains("OMSKAKEL=0")) << text.constData();
    const RegisterSettings back = readRegisterSettings(path);
    EXPECT_EQ(back.hoursPerDay, QStringLiteral("8.5"));
    EXPECT_FALSE(back.leaveInDays);
}

}  // namespace
}  // namespace kv::attendance::registers
