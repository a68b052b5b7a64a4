/*
 * Checks how posted hours become leave rows: a run takes a period and a range of workers from the
 * form, divides the hours on their posted pay sheets by the hours that earn one hour of leave, and
 * writes the result to LEAVE. The fixture fills its own payroll folder, the tests set the form's
 * controls and call its button handler directly, and the outcome is read back from the stored
 * table. Answers to message boxes are queued before the click that raises them.
 */
#include "leave/LeaveAccrual.h"
#include "leave/UnitCalcLeave.h"

#include "LeaveFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kv::leave {
namespace {

TEST(PeriodOfItem, TheNumberAtTheStartOfTheItem)
{
    // The number ends at the first character that is not a digit, so one to three digits work
    // alike, and text without a leading number gives 0.
    const struct {
        const char *item;
        int period;
    } cases[] = {{"7 - 2024/03/01 | 2024/03/31", 7},
                 {"12 - 2025/02/01 | 2025/02/28", 12},
                 {"105 - 2026/01/01 | 2026/01/31", 105},
                 {"", 0},
                 {"x", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(periodOfItem(QString::fromLatin1(c.item)), c.period) << c.item;
}

class CalcLeave : public test::LeaveTest {
protected:
    CalcLeave()
    {
        put(QStringLiteral("PERIODES"),
            {{"Periodenr", 6}, {"Begindatum", QDate(2024, 8, 1)}, {"Einddatum", QDate(2024, 8, 31)}});
        put(QStringLiteral("PERIODES"),
            {{"Periodenr", 7}, {"Begindatum", QDate(2024, 9, 1)}, {"Einddatum", QDate(2024, 9, 30)}});
        addEmployee(3, "Dlamini T");
        addEmployee(5, "Botha C");
        addEmployee(9, "Naidoo R");
        // Worker 5 gets 0 hours to show that a row is still written. Worker 9 has the same 170
        // hours as worker 3, so a missing row for 9 can come from nothing but the chosen range.
        for (int number : {3, 5, 9})
            put(QStringLiteral("Bstaat1"),
                {{"Periode", 7}, {"Nommer", number}, {"UreGewerk", number == 5 ? 0.0 : 170.0}});
        // A second sheet for worker 3 in another period: if it were counted too, the result would
        // be 255 / 17 = 15 and not 10.
        put(QStringLiteral("Bstaat1"), {{"Periode", 6}, {"Nommer", 3}, {"UreGewerk", 85.0}});
        refreshTables();
    }

    // The values come in entry order, so back() is the row of the latest run. It needs at least
    // one row to exist.
    std::vector<double> earned(int employee)
    {
        std::vector<double> values;
        for (const auto &row : rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), employee))
            values.push_back(row.value("Inkrement").toDouble());
        return values;
    }

    // Chooses period 7 and workers 3 to 5 on the form.
    static void choose(TFormCalcLeave &form)
    {
        form.ComboBox1->setCurrentIndex(1);
        form.StartWorker->setCurrentIndex(0);
        form.EndWorker->setCurrentIndex(1);
    }
};

TEST_F(CalcLeave, HoursOfLeaveOrDaysForEachPostedPaySheetOfTheRange)
{
    const struct {
        bool first, second;
        const char *perDay;
        double leave;
    } cases[] = {
        {false, false, "9", 10.0},          // 170 / 17 hours
        {true, true, "9", 170.0 / 17 / 9},  // 1.111... days, unrounded
        {true, true, "0", 10.0},            // 0 hours a day counts as 1
        {false, true, "9", 10.0},           // the panel hidden: no conversion
    };
    for (const auto &c : cases) {
        // A new form for each case, so no tick or typed number carries over from the case before.
        TFormCalcLeave form;
        ASSERT_EQ(form.ComboBox1->count(), 2);
        EXPECT_EQ(form.ComboBox1->itemText(1), QStringLiteral("7 - 2024/09/01 | 2024/09/30"));
        choose(form);
        form.CheckBox1->setChecked(c.first);
        form.CheckBox2->setChecked(c.second);
        form.HoursPerDayEdit->setText(QString::fromLatin1(c.perDay));
        dialogs().answer(ui::mrYes);  // when asked about the earlier run's rows
        form.SpeedButton2Click();
        // Compared exactly as doubles, so the expected value divides in the same order as the
        // comment shows: by 17 first, then by 9.
        EXPECT_EQ(earned(3).back(), c.leave) << c.perDay;
        EXPECT_EQ(earned(5).back(), 0.0);  // no hours: a row of 0
        for (const auto &row : rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 3)) {
            EXPECT_EQ(row.value("BDatum").toDate(), QDate(2024, 9, 1));
            EXPECT_EQ(row.value("EDatum").toDate(), QDate(2024, 9, 30));
        }
    }
    EXPECT_TRUE(earned(9).empty());  // outside the range
}

TEST_F(CalcLeave, ASecondRunIsAskedAboutAndBadChoicesAreRefused)
{
    TFormCalcLeave form;
    form.SpeedButton2Click();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Choose the period, the start worker and the end worker first."));
    choose(form);
    // The choices are valid from here on, so the refusals that follow are due to the hours alone.
    form.HoursEdit->setText(QStringLiteral("0"));
    form.SpeedButton2Click();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("The hours worked for one hour of leave must be above 0."));
    form.HoursEdit->setText(QStringLiteral("seventeen"));
    form.SpeedButton2Click();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("\"seventeen\"")));
    EXPECT_TRUE(rowsOf(QStringLiteral("LEAVE")).empty());

    form.HoursEdit->setText(QStringLiteral("17"));
    form.SpeedButton2Click();
    // One row for worker 3 and one of 0 for worker 5.
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE")).size(), 2u);
    dialogs().answer(ui::mrNo, QStringLiteral("Period 7 holds 2 leave rows"));
    form.SpeedButton2Click();
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE")).size(), 2u);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

}  // namespace
}  // namespace kv::leave
