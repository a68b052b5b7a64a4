// The attendance bonus of the run and the annual bonus from the history.

#include "StepsFixture.h"

#include "payrun/Bonus.h"
#include "payrun/BonusBerekeningF.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSetGuards.h"

#include <optional>
#include <utility>

#include <QComboBox>
#include <QLineEdit>

namespace kv::payrun::test {
namespace {

class AttendanceBonusTest : public StepsTest {
protected:
    ProcessSettings settings(BonusFormula formula, bool payLater, const char *minimum = "45")
    {
        ProcessChoices c;
        c.bonus = true;
        c.bonusFormula = formula;
        c.bonusPayLater = payLater;
        c.bonusMinimumText = QLatin1String(minimum);
        c.bonusAmountText = QStringLiteral("2.00");
        c.bonusPercentageText = QStringLiteral("10");
        return defaults(c);
    }
};

struct AttendanceCase {
    const char *name;
    double quantity;  // Hoev1, at a tariff of 20.00
    BonusFormula formula;
    bool payLater;
    double hoev4;
    double tarief4;
    double bedrag9;
    const char *abeskr9;
};

void PrintTo(const AttendanceCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttendanceCasesTest : public AttendanceBonusTest, public ::testing::WithParamInterface<AttendanceCase> {};

TEST_P(AttendanceCasesTest, EarnsInSlot4AndKeepsBackInSlot9)
{
    const AttendanceCase &c = GetParam();
    addEmployee(1, QStringLiteral("Zulu"), {{"Hoev1", c.quantity}, {"Tarief1", 20.0}});
    // On its own, and as the run calls it: without the calculated fields
    // worked out again on every assignment.
    for (const bool calculateOnEdit : {true, false}) {
        SCOPED_TRACE(calculateOnEdit ? "calculating on edit" : "as the run calls it");
        sheet().Edit();
        for (const auto &[field, value] : {std::pair{"Hoev4", QVariant(3.0)}, std::pair{"Tarief4", QVariant(7.0)},
                                           std::pair{"Bedrag9", QVariant(11.0)}, std::pair{"ABeskr9", QVariant("Lening")}})
            sheet().FieldByName(QLatin1String(field)).SetValue(value);
        sheet().Post();
        std::optional<store::NoCalcOnEdit> noCalc;
        if (!calculateOnEdit)
            noCalc.emplace(std::initializer_list<store::DataSet *>{&sheet()});
        int ticks = 0;
        CalcAttendanceBonus(fd(), settings(c.formula, c.payLater), [&] { ++ticks; });
        EXPECT_DOUBLE_EQ(sheetValue("Hoev4"), c.hoev4);
        EXPECT_DOUBLE_EQ(sheetValue("Tarief4"), c.tarief4);
        EXPECT_DOUBLE_EQ(sheetValue("Bedrag9"), c.bedrag9);
        EXPECT_EQ(sheet().FieldByName(QStringLiteral("ABeskr9")).AsString(), QLatin1String(c.abeskr9));
        EXPECT_EQ(ticks, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttendanceCasesTest,
    ::testing::Values(
        AttendanceCase{"AtTheMinimum", 45, BonusFormula::QuantityTimesFixedAmount, false, 45, 2, 0, "Lening"},
        AttendanceCase{"BelowTheMinimum", 44.99, BonusFormula::QuantityTimesFixedAmount, false, 0, 7, 11, "Lening"},
        AttendanceCase{"PercentageOfTariff", 45, BonusFormula::QuantityTimesPercentageOfTariff, false, 45, 2, 0,
                       "Lening"},
        // 45 x 2.00 = 90.00 earned and kept back.
        AttendanceCase{"PayLater", 45, BonusFormula::QuantityTimesFixedAmount, true, 45, 2, 90, "Bonus Spaar"},
        AttendanceCase{"PayLaterBelowTheMinimum", 44.99, BonusFormula::QuantityTimesFixedAmount, true, 0, 7, 0,
                       "Bonus Spaar"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AttendanceBonusTest, IgnoringTheFixedAmountKeepsTheTariff)
{
    addEmployee(1, QStringLiteral("Zulu"), {{"Hoev1", 50.0}, {"Tarief4", 7.0}});
    ProcessSettings s = settings(BonusFormula::QuantityTimesFixedAmount, false);
    s.choices.bonusIgnoreFixedAmount = true;
    CalcAttendanceBonus(fd(), s);
    EXPECT_DOUBLE_EQ(sheetValue("Hoev4"), 50);
    EXPECT_DOUBLE_EQ(sheetValue("Tarief4"), 7);
}

// ---- annual bonus

class AnnualBonusTest : public StepsTest {
protected:
    AnnualBonusTest()
    {
        addEmployee(1, QStringLiteral("Paid"), {{"Werkspan", "A"}, {"Hoev8", 5.0}, {"Tarief8", 1.0}});
        addEmployee(2, QStringLiteral("Not paid"), {{"Werkspan", "A"}, {"Betaal", "Betaal nie"}, {"Hoev8", 5.0}});
        addEmployee(3, QStringLiteral("Other group"), {{"Werkspan", "C"}, {"Hoev8", 5.0}});
        addEmployee(4, QStringLiteral("No history"), {{"Werkspan", "B"}, {"Hoev8", 5.0}});
        // Employee 1: 12 periods of 15 on account 1, and rows that do not count.
        for (int period = 1; period <= 12; ++period)
            addHistory(1, 1, period, 15);
        addHistory(1, 1, 13, 100);
        addHistory(1, 2, 5, 100);
        addHistory(2, 1, 5, 100);
        addHistory(3, 1, 5, 100);
        select(4);
    }

    void addHistory(int employee, int account, int period, double quantity)
    {
        store::Table &h = *fd().Table21;
        h.Append();
        h.FieldByName(QStringLiteral("Klok")).SetAsInteger(employee);
        h.FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
        h.FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
        h.FieldByName(QStringLiteral("Hoev")).SetAsFloat(quantity);
        h.Post();
    }

    AnnualBonusChoices choices(const QString &tariff = QStringLiteral("50.00"))
    {
        return {1, 4, QStringLiteral("A"), QStringLiteral("B"), 1, 12, 1, 8, tariff};
    }

    std::pair<double, double> slot8(int employee)
    {
        select(employee);
        return {sheetValue("Hoev8"), sheetValue("Tarief8")};
    }
};

TEST_F(AnnualBonusTest, TotalsTheSourceAccountOverThePeriodsIntoTheTargetSlot)
{
    EXPECT_EQ(CalcAnnualBonus(fd(), choices()), 2);
    EXPECT_EQ(sheet().FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);  // where it was
    EXPECT_EQ(slot8(1), std::pair(180.0, 50.0));
    EXPECT_EQ(slot8(2), std::pair(5.0, 0.0));  // "Betaal nie"
    EXPECT_EQ(slot8(3), std::pair(5.0, 0.0));  // outside the work groups
    EXPECT_EQ(slot8(4), std::pair(0.0, 50.0)); // no history: quantity 0
}

TEST_F(AnnualBonusTest, ATariffThatIsNoAmountChangesNothing)
{
    EXPECT_THROW(CalcAnnualBonus(fd(), choices(QStringLiteral("R50"))), rtl::ConversionError);
    EXPECT_EQ(slot8(1), std::pair(5.0, 1.0));
    EXPECT_EQ(slot8(4), std::pair(5.0, 0.0));
}

TEST_F(AnnualBonusTest, SourceAndTargetMayBeTheSameAccount)
{
    AnnualBonusChoices c = choices();
    c.targetAccount = 1;
    CalcAnnualBonus(fd(), c);
    select(1);
    EXPECT_DOUBLE_EQ(sheetValue("Hoev1"), 180);
}

// ---- the dialog

class BonusDialogTest : public AnnualBonusTest {
protected:
    BonusDialogTest()
    {
        store::Table &calendar = *fd().Table6;
        calendar.Open();
        for (int period = 1; period <= 13; ++period) {
            if (calendar.Locate(QStringLiteral("Periodenr"), period))
                continue;
            calendar.Append();
            calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(period);
            calendar.Post();
        }
        store::Table &groups = *fd().Table4;
        groups.Open();
        for (const char *group : {"A", "B", "C"}) {
            groups.Append();
            groups.FieldByName(QStringLiteral("Werkspan")).SetAsString(QLatin1String(group));
            groups.Post();
        }
    }
    static void choose(QComboBox *list, const QString &prefix)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).startsWith(prefix))
                return list->setCurrentIndex(i);
        FAIL() << "no entry " << prefix.toStdString();
    }
};

TEST_F(BonusDialogTest, ListsTheRangesAndCalculatesFromTheChosenEntries)
{
    TBonusBerekeningForm form;
    EXPECT_EQ(form.BWerknemer->currentText(), QStringLiteral("1 - Paid"));
    EXPECT_EQ(form.EWerknemer->currentText(), QStringLiteral("4 - No history"));
    EXPECT_EQ(form.VanList->count(), 10);
    EXPECT_TRUE(form.BPerList->currentText().startsWith(QStringLiteral("1 - ")));
    choose(form.EPerList, QStringLiteral("12 - "));
    choose(form.NaList, QStringLiteral("8 - "));
    EXPECT_EQ(form.BWerkspan->currentText(), QStringLiteral("A"));
    EXPECT_EQ(form.EWerkspan->currentText(), QStringLiteral("C"));
    form.EWerkspan->setCurrentText(QStringLiteral("B"));
    form.TariefEdit->setText(QStringLiteral("50.00"));
    form.BitBtn2Click();
    EXPECT_EQ(slot8(1), std::pair(180.0, 50.0));
    EXPECT_EQ(slot8(3), std::pair(5.0, 0.0));
}

TEST_F(BonusDialogTest, AReversedRangeIsRefusedBeforeAnythingChanges)
{
    TBonusBerekeningForm form;
    form.BWerknemer->setCurrentIndex(form.BWerknemer->count() - 1);
    form.EWerknemer->setCurrentIndex(0);
    form.TariefEdit->setText(QStringLiteral("50.00"));
    form.BitBtn2Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Die eerste werknemer lê na die laaste: niks is bereken nie."));
    EXPECT_EQ(slot8(1), std::pair(5.0, 1.0));
}

}  // namespace
}  // namespace kv::payrun::test
