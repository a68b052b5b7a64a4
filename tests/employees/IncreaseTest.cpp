#include "employees/Increase.h"

#include "EmployeePaySheetTest.h"
#include "platform/rtl/Regional.h"

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

TEST(TariffPercentage, ReadsTheFirstTwentyCharactersAsADecimalNumber)
{
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {"10", 10},
        {"12.5", 12.5},
        {" 7.25", 7.25},
        {"-5", -5},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12a", 0},
        {"1,000", 0},
        // Only the first twenty characters count.
        {"12345678901234567890", 12345678901234567890.0},
        {QStringLiteral("10") + QString(18, QLatin1Char(' ')) + QStringLiteral("5"), 10},
        {"1234567890123456789012", 12345678901234567890.0},
    };
    rtl::RegionalOverride dot({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")});
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(percentageOf(c.text), c.expected) << c.text.toStdString();

    rtl::RegionalOverride comma({QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd/MM/yyyy")});
    EXPECT_DOUBLE_EQ(percentageOf(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(percentageOf(QStringLiteral("12.5")), 12.5);
}

class TariffIncrease : public EmployeeTablesTest {
protected:
    TariffIncrease()
    {
        addEmployee(1, QStringLiteral("Een A"), {{"Uurtarief", 50.0}});
        addEmployee(2, QStringLiteral("Twee B"), {{"Uurtarief", 33.33}});
        addEmployee(3, QStringLiteral("Drie C"), {{"Uurtarief", 20.0}});  // no pay sheet
        addPaySheet(1, {{"Tarief1", 50.0}, {"Tarief2", 75.0}});
        addPaySheet(2, {{"Tarief1", 33.33}});
    }
    // Runs "Process" with the percentage for the current pay sheet or
    // everyone, with the pay sheets (as both openers have it) or the
    // employees leading.
    void process(const QString &percentage, bool everyone, LeadingTable leading = LeadingTable::PaySheets)
    {
        TVerhoging dialog(leading);
        dialog.Edit1->setText(percentage);
        (everyone ? dialog.Everyone : dialog.CurrentEmployee)->setChecked(true);
        dialog.SpeedButton1Click();
        EXPECT_FALSE(dialog.ProgressBar1->isVisibleTo(&dialog));
    }

    double tariff(int number) { return paySheetOf(number).value("Tarief1").toDouble(); }
    double rate(int number)
    {
        return rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), number).at(0).value("Uurtarief").toDouble();
    }
};

TEST_F(TariffIncrease, DialogStartsWithTenPercentForTheCurrentEmployee)
{
    TVerhoging dialog(LeadingTable::PaySheets);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Tariff adjustment"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("10"));
    EXPECT_TRUE(dialog.CurrentEmployee->isChecked());
    EXPECT_FALSE(dialog.ProgressBar1->isVisibleTo(&dialog));
}

TEST_F(TariffIncrease, CurrentPaySheetAndItsEmployeeRiseTogether)
{
    ASSERT_TRUE(sheets().FindKey({1}));
    goToEmployee(3);  // the employee table need not stand on the pay sheet's employee
    process(QStringLiteral("10"), false);

    EXPECT_NEAR(tariff(1), 55.0, 1e-12);
    EXPECT_NEAR(rate(1), 55.0, 1e-12);
    EXPECT_EQ(tariff(1), rate(1));
    EXPECT_EQ(paySheetOf(1).value("Tarief2").toDouble(), 75.0);  // only the first slot
    EXPECT_EQ(tariff(2), 33.33);
    EXPECT_EQ(rate(3), 20.0);
    EXPECT_TRUE(dialogs().shown().empty());
}

// Not rounded to cents: 33.33 x 1.125 = 37.49625 is held to the four
// decimals of the currency fields, the tie to the even 37.4962.
TEST_F(TariffIncrease, NewTariffIsNotRounded)
{
    ASSERT_TRUE(sheets().FindKey({2}));
    process(QStringLiteral("12.5"), false);
    EXPECT_EQ(tariff(2), 37.4962);
    EXPECT_EQ(rate(2), 37.4962);
}

TEST_F(TariffIncrease, EveryoneWithAPaySheet)
{
    process(QStringLiteral("10"), true);
    process(QStringLiteral("10"), true);
    EXPECT_NEAR(tariff(1), 60.5, 1e-9);  // 21 per cent in all
    EXPECT_NEAR(rate(1), 60.5, 1e-9);
    EXPECT_NEAR(tariff(2), 33.33 * 1.21, 1e-9);
    EXPECT_EQ(rate(3), 20.0);  // no pay sheet: not touched
}

TEST_F(TariffIncrease, ZeroNegativeAndUnreadablePercentages)
{
    const struct {
        QString percentage;
        double expected;
    } cases[] = {{"0", 50.0}, {"-20", 40.0}, {"tien", 40.0}};
    for (const auto &c : cases) {
        ASSERT_TRUE(sheets().FindKey({1}));
        process(c.percentage, false);
        EXPECT_NEAR(tariff(1), c.expected, 1e-9) << c.percentage.toStdString();
        EXPECT_NEAR(rate(1), c.expected, 1e-9) << c.percentage.toStdString();
    }
}

// With the employee table leading, its current employee's pay sheet rises.
TEST_F(TariffIncrease, EmployeeTableLeadsWhenTheDialogIsToldSo)
{
    ASSERT_TRUE(sheets().FindKey({1}));
    goToEmployee(2);
    process(QStringLiteral("10"), false, LeadingTable::Employees);
    EXPECT_EQ(tariff(1), 50.0);
    EXPECT_NEAR(tariff(2), 36.663, 1e-9);
    EXPECT_NEAR(rate(2), 36.663, 1e-9);

    goToEmployee(3);  // without a pay sheet nothing changes
    process(QStringLiteral("10"), false, LeadingTable::Employees);
    EXPECT_EQ(rate(3), 20.0);
}

TEST_F(TariffIncrease, BackCloses)
{
    TVerhoging dialog(LeadingTable::PaySheets);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.ModalResult(), ui::mrOk);
}

}  // namespace
}  // namespace kv::employees
