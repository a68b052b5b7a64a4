// The weekly register's commands through the form's menus, on a filtered
// set of pay sheets: resets and speed entries, both overtime methods, the
// lunch deduction and the week-6 addition, both posts, the special
// calculation and post, the leave page's reset and the ETI hours fill, and
// the day grid's bold period days. Pay sheets outside the filter keep every
// value, each walk ends on the first pay sheet, and a failure on the way
// changes nothing.

#include "FastEntryFixture.h"

#include "data/PayRun.h"
#include "fastentry/SpoedFControls.h"
#include "fastentry/WeekRegister.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace kv::fastentry::test {
namespace {

// Gives the names of the 88 register fields of a pay sheet: for each of the eight weeks the seven
// day fields, such as "3Th", and then the totals "W3tot", "W3N", "W3O1" and "W3O2". The fill and
// the check for an empty filter both go by this list, so a field left out of it would be neither
// filled nor checked there.
QStringList allRegisterFields()
{
    QStringList fields;
    for (int week = 1; week <= kRegisterWeeks; ++week)
        fields += weekRegisterFields(week);
    return fields;
}

// Four people; the filter "Span A" leaves 1, 2 and 3.
class SpoedRegister : public FastEntry {
protected:
    void SetUp() override
    {
        FastEntry::SetUp();
        setDayTable();
        // Person 4 gets "Span B" in both value lists, so the filter drops that one pay sheet and
        // the tests have a row on which nothing may change.
        for (int n = 1; n <= 4; ++n)
            addPerson(n, QStringLiteral("Werker %1").arg(n),
                      {{"Werkspan", n == 4 ? "Span B" : "Span A"}}, {{"Werkspan", n == 4 ? "Span B" : "Span A"}});
    }

    // Shows the form filtered on "Span A", standing on pay sheet 3, and runs `drive`.
    void onSpanA(const std::function<void(TSpoedForm &)> &drive)
    {
        showSpoed(kQuantities, [&](TSpoedForm &form) {
            form.ComboBox4->addItem(QStringLiteral("Span A"));
            form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span A")));
            form.CheckBox1->setChecked(true);
            // An ASSERT leaves only this lambda, not the test. With a wrong list `drive` is not
            // run at all, while the checks a test makes after onSpanA still are.
            ASSERT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"1", "2", "3"}));
            // Starting on the last of the three sheets gives the later check for pay sheet 1 its
            // meaning: a command that never moved would still stand on 3.
            standOn(3);
            drive(form);
        });
    }

    static void standOn(int number)
    {
        // A failed ASSERT returns from this helper only, and the calling test carries on with the
        // cursor wherever it then stands.
        ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), number));
    }
    static int current() { return fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(); }

    // Triggers the menu item and comes back when its handler is done, dialogs included. The
    // answers therefore have to be queued with dialogs() before the call, and the results can be
    // read straight after it. An unknown item fails here without triggering anything, but the
    // calling test goes on.
    static void run(TSpoedForm &form, const char *item)
    {
        QAction *action = form.menuAction(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    static double hours(int number, const QString &field) { return stored(number, field).toDouble(); }
    // Checks the four stored totals of one week. They are separate figures, and the normal and
    // overtime hours need not add up to the total: a week with a holiday can hold 41 normal and 4
    // overtime 2 hours against a total of 40.
    static void expectWeek(int number, int week, double total, double normal, double overtime1, double overtime2)
    {
        SCOPED_TRACE(QStringLiteral("pay sheet %1, week %2").arg(number).arg(week).toStdString());
        EXPECT_EQ(stored(number, weekField(week, WeekPart::Total)), QVariant(total));
        EXPECT_EQ(stored(number, weekField(week, WeekPart::Normal)), QVariant(normal));
        EXPECT_EQ(stored(number, weekField(week, WeekPart::Overtime1)), QVariant(overtime1));
        EXPECT_EQ(stored(number, weekField(week, WeekPart::Overtime2)), QVariant(overtime2));
    }
    // Writes the seven days of one week, Monday first, and leaves the week's four totals as they
    // were, so these stay without a value until a command works them out. A day given as 0 is
    // stored as 0. The pay sheet has to exist, or the helper returns before Edit.
    static void setWeek(int number, int week, const WeekHours &days)
    {
        // The tests call this helper before the form is shown, so the guard has to see to it that
        // Table16 is open while the week is written.
        store::OpenFor open(*fd().Table16);
        store::Table &sheets = *fd().Table16;
        ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), number));
        sheets.Edit();
        for (int d = 0; d < kWeekDays; ++d)
            sheets.FieldByName(dayKey(week, d)).SetAsFloat(days[size_t(d)]);
        sheets.Post();
    }
    // Every pay sheet, whatever the form's filter, through a cursor of its own.
    static void fillRegister(double value)
    {
        // The tests also fill the register while the form is open and filtered. Going through
        // Table16 then would miss pay sheet 4 and move the position the test has just set.
        store::Table sheets(QStringLiteral("fill"));
        sheets.SetDatabaseName(payroll().payrollFolder());
        sheets.SetTableName(QStringLiteral("BSTAAT"));
        sheets.Open();
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            sheets.Edit();
            for (const QString &field : allRegisterFields())
                sheets.FieldByName(field).SetAsFloat(value);
            sheets.Post();
        }
        sheets.Close();
    }
};

// ---------------------------------------------------------------- resets

TEST_F(SpoedRegister, EachResetEmptiesItsWeeksOnTheFilteredSheetsAndEndsOnTheFirst)
{
    struct Case {
        const char *item;
        const char *question;
        QList<int> weeks;
    };
    // The item names do not follow the weeks they empty: "Week21" is week 2, "Re1" is week 6 and
    // "Resetweek72" is week 8. The list of weeks is what the check goes by, so a menu item tied to
    // the wrong week fails here.
    const Case cases[] = {
        {"Alleweke1", "Reset all weeks of register?", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Week11", "Reset week 1?", {1}},
        {"Week21", "Reset week 2?", {2}},
        {"Week51", "Reset week 5?", {5}},
        {"Re1", "Reset week 6?", {6}},
        {"Resetweek71", "Reset week 7?", {7}},
        {"Resetweek72", "Reset week 8?", {8}},
    };
    onSpanA([&](TSpoedForm &form) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.item);
            fillRegister(2.5);
            // The Yes run of the round before left the form on pay sheet 1. Without going back to
            // 3, the check that No does not move the form would fail from the second round on.
            standOn(3);
            // No comes first, while all four sheets still hold 2.5, so one register field is
            // enough to show that nothing was emptied. The same question is then answered Yes on
            // the same data.
            dialogs().answer(ui::mrNo, QString::fromLatin1(c.question));
            run(form, c.item);
            EXPECT_EQ(current(), 3);
            EXPECT_EQ(storedColumn(QStringLiteral("W8O2")), (QStringList{"2.5", "2.5", "2.5", "2.5"}));
            dialogs().answer(ui::mrYes, QString::fromLatin1(c.question));
            run(form, c.item);
            EXPECT_EQ(dialogs().last().type, ui::mtInformation);
            EXPECT_EQ(current(), 1);
            EXPECT_FALSE(form.ProgressBar2->isVisible());
            // Goes through all the weeks, not only those of the case, so a reset that reaches too
            // far is caught as well. For "Week21" the fields of week 2 must read "", "", "",
            // "2.5", and those of week 3 must read "2.5" four times.
            for (int week = 1; week <= kRegisterWeeks; ++week) {
                for (const QString &field : weekRegisterFields(week)) {
                    const QString cleared = c.weeks.contains(week) ? QString() : QStringLiteral("2.5");
                    EXPECT_EQ(storedColumn(field), (QStringList{cleared, cleared, cleared, "2.5"})) << field.toStdString();
                }
            }
        }
    });
}

// ---------------------------------------------------------------- speed entries

TEST_F(SpoedRegister, ASpeedEntryReadsTheHoursWithAFullStopAndEmptiesTheWeeksTotals)
{
    struct Case {
        const char *typed;
        bool read;
        double hours;
    };
    // A blank in front is accepted but one behind is not, and a comma is refused. There is no
    // check on the range: -2 and 30 both go in as typed, and "1.5E1" is read as 15.
    const Case cases[] = {{"7.5", true, 7.5},  {" 8", true, 8},     {"7,5", false, 0}, {"8 ", false, 0},
                          {"", false, 0},      {"-2", true, -2},    {"30", true, 30},  {"1.5E1", true, 15},
                          {"0", true, 0}};
    // A comma for decimals on this computer does not change what is read.
    const rtl::RegionalOverride commas({QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy")});
    onSpanA([&](TSpoedForm &form) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            // Filled again for each entry, because an accepted one empties week 3's totals and the
            // next case needs them back at 3 to show whether it changed them.
            fillRegister(3);
            standOn(3);
            // Two dialogs follow each other, the question and then the hours box, and both replies
            // have to be waiting before the command runs.
            dialogs().answer(ui::mrYes, QStringLiteral("Fill Thursday week3?"))
                .input(QString::fromLatin1(c.typed), QStringLiteral("Number of hours worked ?"));
            run(form, "Thursday3");
            // A refused text is found out before the first pay sheet is touched: the form has not
            // moved from 3 and the old totals are still there.
            if (!c.read) {
                EXPECT_EQ(dialogs().last().text, QStringLiteral("Invalid number of hours!"));
                EXPECT_EQ(current(), 3);
                EXPECT_EQ(storedColumn(QStringLiteral("W3tot")), (QStringList{"3", "3", "3", "3"}));
                continue;
            }
            EXPECT_EQ(current(), 1);
            for (int n = 1; n <= 3; ++n) {
                EXPECT_EQ(stored(n, QStringLiteral("3Th")), QVariant(c.hours));
                // The four totals were worked out from the old Thursday. They are left without a
                // value, not set to 0, until a calculation is run again.
                for (const char *total : {"W3tot", "W3N", "W3O1", "W3O2"})
                    EXPECT_TRUE(stored(n, QString::fromLatin1(total)).isNull()) << total;
                // Samples from both sides: other days of the same week, the same day in the weeks
                // before and after, and the totals of those weeks.
                for (const char *kept : {"3M", "3W", "3F", "3Su", "2Th", "4Th", "W2tot", "W4tot"})
                    EXPECT_EQ(stored(n, QString::fromLatin1(kept)), QVariant(3.0)) << kept;
            }
            EXPECT_EQ(stored(4, QStringLiteral("3Th")), QVariant(3.0));
            EXPECT_EQ(stored(4, QStringLiteral("W3tot")), QVariant(3.0));
        }
        // No, and Cancel in the hours box, change nothing.
        fillRegister(3);
        dialogs().answer(ui::mrNo, QStringLiteral("Fill Monday week1?"));
        run(form, "Monday1");
        dialogs().answer(ui::mrYes, QStringLiteral("Fill Sunday week5?")).cancelInput();
        run(form, "Sunday5");
        EXPECT_EQ(storedColumn(QStringLiteral("1M")), (QStringList{"3", "3", "3", "3"}));
        EXPECT_EQ(storedColumn(QStringLiteral("5Su")), (QStringList{"3", "3", "3", "3"}));
        EXPECT_EQ(storedColumn(QStringLiteral("W5tot")), (QStringList{"3", "3", "3", "3"}));
        // A typed 0 is 0; a reset is no value.
        dialogs().answer(ui::mrYes).input(QStringLiteral("0"));
        run(form, "Monday1");
        EXPECT_EQ(stored(1, QStringLiteral("1M")), QVariant(0.0));
        // Run straight after the typed 0, so the same field goes from a stored 0.0 to no value at
        // all.
        dialogs().answer(ui::mrYes);
        run(form, "Week11");
        EXPECT_TRUE(stored(1, QStringLiteral("1M")).isNull());
    });
}

// ---------------------------------------------------------------- overtime

TEST_F(SpoedRegister, BothOvertimeMethodsSplitWeeksOneToSixByTheDayTable)
{
    // The first list names the holidays, the second gives normal hours that differ from the
    // standard. Week 6 gets a Monday of 7 hours in place of 9, so a split by another week's row
    // would show.
    setDayTable({"2W"}, {{"6M", 7}});
    setWeek(1, 1, {10, 9, 8, 9, 9, 6, 4});
    setWeek(1, 2, {9, 9, 4, 9, 9, 0, 0});  // Wednesday a holiday
    setWeek(2, 1, {12, 6, 9, 9, 9, 0, 0});
    setWeek(2, 6, {10, 0, 0, 0, 0, 0, 0});  // by the week-6 row, normal hours 7
    setWeek(2, 7, {10, 0, 0, 0, 0, 0, 0});
    // Marker values in weeks 7 and 8. Both overtime commands must pass these weeks by, so the 1
    // and the 2 have to survive, and W7N must stay without a value although Monday of week 7 holds
    // 10 hours.
    setSheet(2, {{"W7tot", 1.0}, {"W8N", 2.0}});
    // The same hours as week 1 of pay sheet 1, so that only the filter can be the reason why pay
    // sheet 4 gets no totals.
    setWeek(4, 1, {10, 9, 8, 9, 9, 6, 4});
    onSpanA([&](TSpoedForm &form) {
        run(form, "Overtimedaytotday1");
        EXPECT_EQ(current(), 1);
        EXPECT_FALSE(form.ProgressBar2->isVisible());
        // Day by day against 9 hours, and 5 on Saturday: Monday gives 9 and 1 over, Wednesday only
        // 8, Saturday 5 and 1 over. That makes 49 normal and 2 overtime 1, and the 4 Sunday hours
        // are overtime 2.
        expectWeek(1, 1, 55, 49, 2, 4);
        // The 4 hours on the holiday are overtime 2, and the 5 hours left of its normal 9 are
        // still added to the normal hours: 4 x 9 + 5 = 41.
        expectWeek(1, 2, 40, 41, 0, 4);
        expectWeek(2, 1, 45, 42, 3, 0);
        expectWeek(2, 6, 10, 7, 3, 0);
        expectWeek(3, 4, 0, 0, 0, 0);  // empty days give 0, not nothing

        // Runs over the results of the first method. The totals are built anew from the days and
        // not added to, so 55 stays 55 and only the division changes: the 51 hours outside Sunday
        // are set against 50 for the whole week, which leaves 1 over.
        run(form, "Overtimeafterfullhours1");
        expectWeek(1, 1, 55, 50, 1, 4);
        expectWeek(1, 2, 40, 45, 0, 4);
        expectWeek(2, 1, 45, 45, 0, 0);
        expectWeek(2, 6, 10, 10, 0, 0);  // week 6 holds 7 + 4 x 9 + 5 normal hours
        expectWeek(3, 5, 0, 0, 0, 0);
    });
    // Weeks 7 and 8 and the pay sheet outside the filter are left alone.
    EXPECT_EQ(stored(2, QStringLiteral("W7tot")), QVariant(1.0));
    EXPECT_EQ(stored(2, QStringLiteral("W8N")), QVariant(2.0));
    EXPECT_TRUE(stored(2, QStringLiteral("W7N")).isNull());
    EXPECT_TRUE(stored(4, QStringLiteral("W1tot")).isNull());
}

// A filter that leaves no pay sheet: every command runs its bar from 0 to
// 0 and writes nothing.
TEST_F(SpoedRegister, AFilterWithoutPaySheetsChangesNothing)
{
    struct Case {
        const char *item;
        bool asks;         // a question answered Yes
        const char *typed; // then an input box, or none
    };
    // Both the resets and the posts ask first, while the calculations start at once. `typed`
    // stands for a second dialog, which only the speed entry and the lunch deduction have.
    const Case cases[] = {
        {"Alleweke1", true, nullptr},           {"Resetweek72", true, nullptr},
        {"Thursday3", true, "4"},               {"Overtimedaytotday1", false, nullptr},
        {"Overtimeafterfullhours1", false, nullptr}, {"Specialcalculation1", false, nullptr},
        {"Addweek61", false, nullptr},          {"Deductlunchhours1", true, "30"},
        {"Converthrstodays1", true, nullptr},   {"Donotconverthrs1", true, nullptr},
        {"SpecialPost1", true, nullptr},
    };
    fillRegister(2.5);
    showSpoed(kQuantities, [&](TSpoedForm &form) {
        // No person has this span, so the filter is a valid choice that leaves an empty list.
        form.ComboBox4->addItem(QStringLiteral("Span C"));
        form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span C")));
        form.CheckBox1->setChecked(true);
        ASSERT_TRUE(listed(QStringLiteral("Nommer")).isEmpty());
        // A usable number of hours per day, so that the two converting posts have no reason to
        // show a message of their own, which would upset the dialog count below.
        form.Edit2->setText(QStringLiteral("9"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.item);
            if (c.asks)
                dialogs().answer(ui::mrYes);
            if (c.typed)
                dialogs().input(QString::fromLatin1(c.typed));
            // A maximum that no command would leave by chance. Finding 0 afterwards proves that
            // the command came as far as setting up its bar and did not simply stop early.
            form.ProgressBar2->SetMax(7);
            run(form, c.item);
            EXPECT_EQ(form.ProgressBar2->Max(), 0);
            EXPECT_EQ(dialogs().problems(), QString());
            // Two dialogs for a question with an input box, one for a question alone and none for
            // the calculations: "Thursday3" shows 2, "Alleweke1" 1 and "Addweek61" 0.
            EXPECT_EQ(dialogs().shown().size(), size_t(c.asks ? (c.typed ? 2 : 1) : 0));
            dialogs().clear();
        }
    });
    for (const QString &field : allRegisterFields())
        EXPECT_EQ(storedColumn(field), (QStringList{"2.5", "2.5", "2.5", "2.5"})) << field.toStdString();
    // A sample of the fields that the posts write outside the register. Nobody filled them, so
    // they must still be empty.
    for (const char *field : {"Hoev1", "Hoev10", "Beskr1", "UreGewerk", "Bedrag9"})
        EXPECT_EQ(storedColumn(QString::fromLatin1(field)), (QStringList{"", "", "", ""})) << field;
}

// A week total too large for a stored number fails on pay sheet 2: pay
// sheet 1, already passed, keeps its old week fields too.
TEST_F(SpoedRegister, AFailureOnTheWayLeavesEveryPaySheetAsItWas)
{
    setWeek(1, 1, {10, 9, 8, 9, 9, 6, 4});
    // Each day can be stored by itself, and only their sum of 1e15 is too large. The failure
    // therefore comes from writing the week's total, after the work on pay sheet 1.
    setWeek(2, 1, {5e14, 5e14, 0, 0, 0, 0, 0});
    onSpanA([&](TSpoedForm &form) {
        run(form, "Overtimedaytotday1");
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("W1tot"))) << dialogs().last().text.toStdString();
    });
    // Pay sheet 1 alone would have got a total of 55. That it has none shows that the whole walk
    // is undone, not just the sheet that failed.
    EXPECT_EQ(storedColumn(QStringLiteral("W1tot")), (QStringList{"", "", "", ""}));
    EXPECT_EQ(storedColumn(QStringLiteral("W1N")), (QStringList{"", "", "", ""}));
}

// ---------------------------------------------------------------- lunch and the week-6 addition

TEST_F(SpoedRegister, LunchTimeComesOffTheNormalHoursEachTimeItRuns)
{
    // Only days of 5 hours or more count, so week 1 has five lunches: its Saturday of 4 hours is
    // left out. Week 6 has seven long days and must still keep its 40 normal hours, since the
    // deduction stops at week 5.
    setWeek(1, 1, {9, 9, 9, 9, 9, 4, 0});
    setWeek(1, 2, {5, 4.99, 0, 0, 0, 0, 0});
    setWeek(1, 6, {9, 9, 9, 9, 9, 9, 9});
    setSheet(1, {{"W1tot", 49.0}, {"W1N", 45.0}, {"W1O1", 1.0}, {"W1O2", 2.0}, {"W2N", 9.99}, {"W6N", 40.0}});
    onSpanA([&](TSpoedForm &form) {
        dialogs().answer(ui::mrNo, QStringLiteral("Bring into account - unpaid lunch hours ? "));
        run(form, "Deductlunchhours1");
        dialogs().answer(ui::mrYes).cancelInput(QStringLiteral("Lunch time in minutes per day"));
        run(form, "Deductlunchhours1");
        // The minutes have to be a whole number. The text is turned down before the walk starts,
        // which the next checks show: W1N is still 45, and pay sheet 2 has no value where a walk
        // would have left 0.
        dialogs().answer(ui::mrYes).input(QStringLiteral("half an hour"));
        run(form, "Deductlunchhours1");
        EXPECT_EQ(dialogs().last().text, QStringLiteral("\"half an hour\" is not a valid integer value"));
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_EQ(stored(1, QStringLiteral("W1N")), QVariant(45.0));
        EXPECT_TRUE(stored(2, QStringLiteral("W1N")).isNull());

        // Five lunches of 30 minutes are 2.5 hours, taken from whatever W1N holds at the time: 45
        // becomes 42.5 and then 40. Nothing remembers that the deduction was already made. Week 2
        // loses half an hour in each run, from 9.99 to 8.99.
        for (double expected : {42.5, 40.0}) {
            dialogs().answer(ui::mrYes).input(QStringLiteral("30"));
            run(form, "Deductlunchhours1");
            EXPECT_EQ(stored(1, QStringLiteral("W1N")), QVariant(expected));
        }
        EXPECT_EQ(current(), 1);
    });
    EXPECT_EQ(stored(1, QStringLiteral("W2N")), QVariant(8.99));  // 5 hours count, 4.99 do not
    EXPECT_EQ(stored(1, QStringLiteral("W3N")), QVariant(0.0));   // an empty week becomes 0
    EXPECT_EQ(stored(2, QStringLiteral("W1N")), QVariant(0.0));
    for (const auto &[field, value] : {std::pair{"W1tot", 49.0}, {"W1O1", 1.0}, {"W1O2", 2.0}, {"W6N", 40.0}})
        EXPECT_EQ(stored(1, QString::fromLatin1(field)), QVariant(value)) << field;
    EXPECT_TRUE(stored(4, QStringLiteral("W1N")).isNull());
}

TEST_F(SpoedRegister, TheWeekSixAdditionAddsTheWeekOneDaysEachTimeItRuns)
{
    // Monday is 1 hour over its 9. The 5 Saturday hours go into the total only, and the 6 Sunday
    // hours into the total and overtime 2. Onto totals of 1 this gives 1 + 21 = 22, 1 + 9 = 10, 1
    // + 1 = 2 and 1 + 6 = 7.
    setWeek(1, 1, {10, 0, 0, 0, 0, 5, 6});
    setSheet(1, {{"W1tot", 1.0}, {"W1N", 1.0}, {"W1O1", 1.0}, {"W1O2", 1.0}});
    onSpanA([&](TSpoedForm &form) {
        run(form, "Addweek61");
        expectWeek(1, 1, 22, 10, 2, 7);
        run(form, "Addweek61");
        expectWeek(1, 1, 43, 19, 3, 13);
        EXPECT_EQ(current(), 1);
    });
    expectWeek(2, 1, 0, 0, 0, 0);
    EXPECT_EQ(stored(1, QStringLiteral("1M")), QVariant(10.0));
    EXPECT_TRUE(stored(4, QStringLiteral("W1tot")).isNull());
}

// ---------------------------------------------------------------- posts

TEST_F(SpoedRegister, BothPostsReplaceTheFirstThreeQuantitiesAndTheHoursWorked)
{
    // The posts add up weeks 1 to 6: normal hours 20 + 25 = 45, overtime 1 1 + 2 = 3, overtime 2 4
    // and worked hours 30 + 22 = 52. The hundreds in weeks 7 and 8 are there to spoil these sums
    // if those weeks were counted.
    setSheet(1, {{"W1N", 20.0}, {"W2N", 25.0}, {"W1O1", 1.0}, {"W6O1", 2.0}, {"W3O2", 4.0}, {"W1tot", 30.0},
                 {"W6tot", 22.0}, {"W7N", 100.0}, {"W8O1", 100.0}, {"W7tot", 100.0}, {"Tarief1", 50.0},
                 {"Hoev4", 7.0}});
    setSheet(2, {{"W1N", 40.0}});
    // Old quantities with an empty register. The post has to write 0 over them, since leaving them
    // would pay hours that the register no longer has.
    setSheet(3, {{"Hoev1", 3.0}, {"Hoev2", 3.0}, {"Hoev3", 3.0}, {"UreGewerk", 3.0}});
    setSheet(4, {{"W1N", 45.0}});
    onSpanA([&](TSpoedForm &form) {
        form.Edit2->setText(QStringLiteral("9"));
        dialogs().answer(ui::mrNo, QStringLiteral("Post totals to paysheet and convert hrs to days?"));
        run(form, "Converthrstodays1");
        EXPECT_FALSE(form.ProgressBar2->isVisible());
        // Posting twice must give the same 45 / 9 = 5 and not 10: the quantities are replaced,
        // never added to.
        for (int twice = 0; twice < 2; ++twice) {
            dialogs().answer(ui::mrYes, QStringLiteral("Post totals to paysheet and convert hrs to days?"));
            run(form, "Converthrstodays1");
            EXPECT_EQ(stored(1, QStringLiteral("Hoev1")), QVariant(5.0));
        }
        EXPECT_TRUE(form.ProgressBar2->isVisible());  // left on screen
        EXPECT_EQ(current(), 1);
        EXPECT_EQ(stored(2, QStringLiteral("Hoev1")), QVariant(40.0 / 9));
        EXPECT_EQ(stored(1, QStringLiteral("Hoev2")), QVariant(3.0));
        EXPECT_EQ(stored(1, QStringLiteral("Hoev3")), QVariant(4.0));
        EXPECT_EQ(stored(1, QStringLiteral("UreGewerk")), QVariant(52.0));
        for (const char *field : {"Hoev1", "Hoev2", "Hoev3", "UreGewerk"})
            EXPECT_EQ(stored(3, QString::fromLatin1(field)), QVariant(0.0)) << field;

        dialogs().answer(ui::mrYes, QStringLiteral("Post totals to paysheet and do not convert hrs to days?"));
        run(form, "Donotconverthrs1");
        EXPECT_EQ(stored(1, QStringLiteral("Hoev1")), QVariant(45.0));
        EXPECT_EQ(stored(2, QStringLiteral("Hoev1")), QVariant(40.0));
        EXPECT_EQ(stored(1, QStringLiteral("UreGewerk")), QVariant(52.0));
    });
    // The tariff and the fourth quantity lie outside what these posts write.
    EXPECT_EQ(stored(1, QStringLiteral("Tarief1")), QVariant(50.0));
    EXPECT_EQ(stored(1, QStringLiteral("Hoev4")), QVariant(7.0));
    EXPECT_TRUE(stored(4, QStringLiteral("Hoev1")).isNull());
}

TEST_F(SpoedRegister, TheHoursPerDayFactorIsReadBeforeAnythingIsPosted)
{
    setSheet(1, {{"W1N", 45.0}, {"Hoev1", 1.0}});
    struct Case {
        const char *factor;
        const char *message;  // the start of the message shown
        QVariant days;        // Hoev1 afterwards
        ui::DialogType type;
    };
    // Only 0 has a fallback, 45 / 9 = 5 days. A negative number or a text stops the post, so Hoev1
    // keeps the 1 it was given, and 7.5 is used as it is: 45 / 7.5 = 6.
    const Case cases[] = {
        {"0", "Hours per day is invalid and now took as 9", QVariant(5.0), ui::mtCustom},
        {"-9",
         "Hours per day is -9: a negative number of hours per day cannot turn hours into days. Set the hours per day "
         "under Setup, \"Overtime Calculation\", first. Nothing was posted.",
         QVariant(1.0), ui::mtError},
        {"nege", "'nege' is not a valid floating point value", QVariant(1.0), ui::mtError},
        {"7.5", nullptr, QVariant(6.0), ui::mtCustom},
    };
    onSpanA([&](TSpoedForm &form) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.factor);
            // Puts the 1 back, so that a result left by an accepted factor cannot be taken for the
            // outcome of a refused one.
            setSheet(1, {{"Hoev1", 1.0}});
            form.Edit2->setText(QString::fromLatin1(c.factor));
            for (const char *item : {"Converthrstodays1", "SpecialPost1"}) {
                // Drops the dialogs of the run before, so that the first text is this run's
                // question and the second the message about the factor.
                dialogs().clear();
                dialogs().answer(ui::mrYes);
                run(form, item);
                const QStringList shown = dialogs().texts();
                if (c.message) {
                    ASSERT_EQ(shown.size(), 2) << item;  // the factor's message once a run
                    EXPECT_TRUE(shown[1].startsWith(QString::fromLatin1(c.message))) << shown[1].toStdString();
                    EXPECT_EQ(dialogs().last().type, c.type);
                } else {
                    EXPECT_EQ(shown.size(), 1) << item;
                }
                EXPECT_EQ(stored(1, QStringLiteral("Hoev1")), c.days) << item;
            }
        }
    });
}

// ---------------------------------------------------------------- the special calculation and post

TEST_F(SpoedRegister, TheSpecialCalculationAndPostLayTheSlotsOutForADailyRate)
{
    // Week 5 gets a Monday of 8 hours and week 6 one of 7. The same 10 hours are then split as 8
    // and 2 or as 7 and 3, which shows whose row was used.
    setDayTable({"2W"}, {{"6M", 7}, {"5M", 8}});
    setWeek(1, 1, {8, 8, 8, 8, 8, 6, 5});
    setWeek(1, 2, {10, 9, 9, 9, 9, 4.5, 0});
    // The daily rate of 180 includes a ration of 18, so the basic rate is 162. Hoev2, Tarief6 and
    // Beskr3 hold old values that the post must replace, while the quantities in slots 3, 4, 8 and
    // 9 must come through unchanged.
    setSheet(1, {{"Tarief1", 180.0}, {"Tarief3", 18.0}, {"Hoev3", 21.0}, {"Hoev4", 2.0}, {"Tarief4", 3.5},
                 {"Hoev8", 1.0}, {"Tarief8", 180.0}, {"Hoev9", 4.0}, {"Tarief9", 2.0}, {"Bal7", 100.0},
                 {"Hoev2", 9.0}, {"Tarief6", 1.0}, {"Beskr3", "Rantsoen"}});
    setWeek(2, 6, {10, 0, 0, 0, 0, 0, 0});
    setWeek(2, 7, {10, 0, 0, 0, 0, 0, 0});  // split by week 5's Monday, 8 normal hours
    setWeek(2, 8, {0, 0, 0, 0, 0, 0, 4});
    setSheet(2, {{"Tarief1", 200.0}});
    onSpanA([&](TSpoedForm &form) {
        run(form, "Specialcalculation1");
        EXPECT_FALSE(form.ProgressBar2->isVisible());
        EXPECT_EQ(current(), 1);
        // The Saturday hours are left out even of the total, 5 x 8 + 5 = 45. The special post
        // picks them up from the day fields for a slot of their own.
        expectWeek(1, 1, 45, 40, 0, 5);
        expectWeek(1, 2, 46, 36, 1, 9);
        expectWeek(1, 3, 0, 0, 0, 0);
        expectWeek(2, 6, 10, 7, 3, 0);
        expectWeek(2, 7, 10, 8, 2, 0);
        expectWeek(2, 8, 4, 0, 0, 4);

        form.Edit2->setText(QStringLiteral("9"));
        for (int twice = 0; twice < 2; ++twice) {
            dialogs().answer(ui::mrYes, QStringLiteral("Post totals to paysheet and convert hrs to days?"));
            run(form, "SpecialPost1");
            // The bonus is 11 days at 5, so 55, and the balance goes from 100 to 45. Posting again
            // must not take the 55 off a second time.
            EXPECT_EQ(stored(1, QStringLiteral("Bal7")), QVariant(45.0)) << "the balance moves once";
        }
        EXPECT_TRUE(form.ProgressBar2->isVisible());
    });
    const QStringList descriptions{"TOTAL DAILY RATE", "Basic Daily Rate", "Ration",           "Pack Rate",
                                   "Saturday",         "Normal Overtime",  "Special Overtime", "Leave / Sick Leave",
                                   "Piece Work",       "Attendance Bonus"};
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(stored(1, QStringLiteral("Beskr%1").arg(slot)).toString(), descriptions[slot - 1]);
    // Normal hours 40 + 36 = 76 and Saturdays 6 + 4.5 = 10.5 are turned into days by 9. Overtime 2
    // is 5 + 9 = 14 hours. The bonus counts 6 days for week 1 and 5 for week 2, whose Saturday is
    // too short. UreGewerk is 45 + 46 = 91, without the Saturdays.
    const std::tuple<const char *, QVariant> expected[] = {
        {"Hoev1", 76.0 / 9},  {"Hoev2", 0.0},      {"Hoev3", 21.0},    {"Hoev4", 2.0},     {"Hoev5", 10.5 / 9},
        {"Hoev6", 1.0},       {"Hoev7", 14.0},     {"Hoev8", 1.0},     {"Hoev9", 4.0},     {"Hoev10", 11.0},
        {"Tarief1", 180.0},   {"Tarief2", 162.0},  {"Tarief3", 18.0},  {"Tarief4", 3.5},   {"Tarief5", 270.0},
        {"Tarief6", 27.0},    {"Tarief7", 36.0},   {"Tarief8", 180.0}, {"Tarief9", 2.0},   {"Tarief10", 5.0},
        {"UreGewerk", 91.0},  {"Bedrag9", 55.0},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(stored(1, QString::fromLatin1(field)), value) << field;
    EXPECT_EQ(stored(2, QStringLiteral("Tarief2")), QVariant(200.0));
    EXPECT_EQ(stored(2, QStringLiteral("Tarief6")), QVariant(33.3333));
    EXPECT_EQ(stored(2, QStringLiteral("Tarief7")), QVariant(44.4444));
    // The 7 normal hours of week 6 and the 8 of week 7 make 15, so unlike the two plain posts this
    // one does count the weeks after 6.
    EXPECT_EQ(stored(2, QStringLiteral("Hoev1")), QVariant(15.0 / 9));
    EXPECT_EQ(stored(2, QStringLiteral("Hoev10")), QVariant(0.0));
    EXPECT_TRUE(stored(4, QStringLiteral("Beskr1")).isNull());
}

TEST_F(SpoedRegister, EightQualifyingWeeksGiveFortyEightBonusDays)
{
    for (int week = 1; week <= kRegisterWeeks; ++week)
        setWeek(1, week, {8, 8, 8, 8, 8, 6, 9});
    setSheet(1, {{"Tarief1", 100.0}});
    onSpanA([&](TSpoedForm &form) {
        // The calculation has to come first: the post takes the normal hours from the week totals,
        // and setWeek wrote only the days.
        run(form, "Specialcalculation1");
        form.Edit2->setText(QStringLiteral("8"));
        dialogs().answer(ui::mrYes);
        run(form, "SpecialPost1");
    });
    EXPECT_EQ(stored(1, QStringLiteral("Hoev10")), QVariant(48.0));
    EXPECT_EQ(stored(1, QStringLiteral("Bedrag9")), QVariant(240.0));
    // Bal7 had no value and is taken as 0, so the bonus of 48 x 5 = 240 makes it negative.
    EXPECT_EQ(stored(1, QStringLiteral("Bal7")), QVariant(-240.0));
    EXPECT_EQ(stored(1, QStringLiteral("Hoev1")), QVariant(40.0));       // 8 x 40 normal hours / 8
    EXPECT_EQ(stored(1, QStringLiteral("Hoev5")), QVariant(48.0 / 9));   // the Saturdays always by 9
}

// ---------------------------------------------------------------- leave page and ETI hours

TEST_F(SpoedRegister, TheLeaveResetAndTheEtiHoursFillTakeTheFilteredSheets)
{
    const Values leave{{"BV", 1.0}, {"OV", 2.0}, {"SV", 3.0}, {"MV", 4.0}, {"Afwesig", 5.0}, {"Opmerking", "Siek"},
                       {"Verlofink", 1.25}, {"Verlofbal", 12.5}, {"Hoev1", 21.0}, {"UreGewerk", 1.0}};
    for (int n = 1; n <= 4; ++n)
        setSheet(n, leave);
    // A sheet without normal hours, for which the fill must write 0 and not keep the old 1.
    setSheet(3, {{"Hoev1", QVariant()}});
    onSpanA([&](TSpoedForm &form) {
        dialogs().answer(ui::mrNo, QStringLiteral("Reset leave ?"));
        run(form, "Resetpage1");
        EXPECT_EQ(stored(1, QStringLiteral("BV")), QVariant(1.0));
        dialogs().answer(ui::mrYes, QStringLiteral("Reset leave ?"));
        run(form, "Resetpage1");
        EXPECT_EQ(dialogs().last().type, ui::mtConfirmation);
        EXPECT_EQ(current(), 1);

        // The fill multiplies Hoev1 by this shared factor, not by the number in the form's Edit2:
        // 21 becomes 189 with 9 and 21 with 1. It has to be set before the command runs.
        for (double factor : {9.0, 1.0}) {
            data::HoursFactor = factor;
            standOn(3);
            dialogs().answer(ui::mrYes, QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan normale ure alleen ?"));
            run(form, "LeaveCalc");
            EXPECT_EQ(current(), 1);
            EXPECT_EQ(storedColumn(QStringLiteral("UreGewerk")),
                      (QStringList{QString::number(21 * factor), QString::number(21 * factor), "0", "1"}));
        }
        dialogs().answer(ui::mrNo);
        // With the factor at 9 again, a fill that went ahead in spite of the No would give 189, so
        // finding 21 proves that it did not run.
        data::HoursFactor = 9;
        run(form, "LeaveCalc");
        EXPECT_EQ(stored(1, QStringLiteral("UreGewerk")), QVariant(21.0));
    });
    for (const char *field : {"BV", "OV", "SV", "MV", "Afwesig", "Opmerking", "Verlofink"}) {
        EXPECT_EQ(storedColumn(QString::fromLatin1(field)).mid(0, 3), (QStringList{"", "", ""})) << field;
        EXPECT_FALSE(stored(4, QString::fromLatin1(field)).isNull()) << field;
    }
    // The leave balance is not part of the reset, on the filtered sheets either.
    EXPECT_EQ(storedColumn(QStringLiteral("Verlofbal")), (QStringList{"12.5", "12.5", "12.5", "12.5"}));
}

// ---------------------------------------------------------------- the day grid

TEST_F(SpoedRegister, TheDayGridShowsTheDaysOfThePeriodInBold)
{
    // The period runs from Saturday 1 March to Monday 31 March 2025; the
    // rows are dated from Monday 24 February.
    showSpoed(kQuantities, [&](TSpoedForm &form) {
        auto *delegate = dynamic_cast<controls::SetupDayDelegate *>(form.DBGrid5->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        QAbstractItemModel *model = form.DBGrid5->model();
        const int nhrs = form.DBGrid5->dataSetModel()->columnOf(QStringLiteral("Nhrs"));
        const int date = form.DBGrid5->dataSetModel()->columnOf(QStringLiteral("Date"));
        // Row 0 is 24 February, so row 5 is 1 March and row 35 is 31 March. Rows 4 and 36 lie just
        // outside the period on either side. Hours inside it are shown padded and with two
        // decimals, outside it as the plain number.
        const std::tuple<int, const char *, bool, const char *> rows[] = {
            {4, "2025/02/28", false, "9"},  {5, "2025/03/01", true, "  5.00"}, {7, "2025/03/03", true, "  9.00"},
            {35, "2025/03/31", true, "  9.00"}, {36, "2025/04/01", false, "9"}, {41, "2025/04/06", false, "0"}};
        for (const auto &[row, shownDate, bold, hoursText] : rows) {
            EXPECT_EQ(model->index(row, date).data().toString(), QString::fromLatin1(shownDate));
            EXPECT_EQ(delegate->inPeriod(row), bold) << row;
            EXPECT_EQ(delegate->shownText(model->index(row, nhrs)), QString::fromLatin1(hoursText)) << row;
        }
    });
}

}  // namespace
}  // namespace kv::fastentry::test
