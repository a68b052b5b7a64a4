// The pay sheet's calculated fields, read through the data module's pay-sheet
// table on a payroll made from the template.

#include "support/TestPayroll.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/PaySheetCalc.h"
#include "data/Unitdata.h"

#include <gtest/gtest.h>

#include <utility>

using namespace kv;
using namespace kv::data;

namespace {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class PaySheetCalc : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        resetPayRunState();
        for (int slot = 1; slot <= kPaySheetSlots; ++slot)
            PaySheetColumns[slot].moneyFlag = 1;
        for (store::Table *t : {fd().Table16, fd().Table12, fd().Tablemagt, fd().Table1}) {
            t->Open();
            if (t != fd().Tablemagt && t != fd().Table1)
                t->EmptyTable();
        }
        setCompany({{"Afronding", "01c"}, {"Afronding1", "Na Bo"}});
    }

    void TearDown() override
    {
        fd().closeAll();
        resetPayRunState();
        mainWindow().SetLabourCosting(false);
    }

    static TFormdata &fd() { return s_payroll->formdata(); }
    static store::Table &sheets() { return *fd().Table16; }

    static void setValues(store::DataSet &ds, Values values)
    {
        for (const auto &[field, value] : values)
            ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
    }

    // A new pay sheet, posted and read back.
    static void postSheet(Values values)
    {
        sheets().Append();
        sheets().FieldByName("Nommer").SetAsInteger(1);
        setValues(sheets(), values);
        sheets().Post();
        sheets().Refresh();
    }

    static void setCompany(Values values)
    {
        fd().Tablemagt->Edit();
        setValues(*fd().Tablemagt, values);
        fd().Tablemagt->Post();
    }

    static double value(const char *field) { return sheets().FieldByName(field).AsFloat(); }
    static bool isEmpty(const char *field) { return sheets().FieldByName(field).IsNull(); }

    static test::TestPayroll *s_payroll;
};

test::TestPayroll *PaySheetCalc::s_payroll = nullptr;

TEST_F(PaySheetCalc, LineAmountsRoundTheirCentsWithTiesToEven)
{
    const struct {
        double quantity, tariff, expected;
    } cases[] = {{8.5, 12.345, 104.93}, {1, 0.125, 0.12}, {3, 0.125, 0.38}, {1, 0.135, 0.14}, {0, 99, 0}};
    postSheet({});
    sheets().Edit();
    for (const auto &c : cases) {
        setValues(sheets(), {{"Hoev4", c.quantity}, {"Tarief4", c.tariff}});
        EXPECT_EQ(value("Bedr4"), c.expected) << c.quantity << " x " << c.tariff;
    }
    sheets().Post();
    EXPECT_EQ(value("Bedr4"), 0);
    EXPECT_EQ(value("TotVerd"), 0);
}

TEST_F(PaySheetCalc, OnlyMoneyAccountsReachTheCashEarningsAndTheNet)
{
    PaySheetColumns[2].moneyFlag = 0;   // earning slot 2 paid in kind
    PaySheetColumns[13].moneyFlag = 0;  // deduction slot 3 an employer contribution
    postSheet({{"Hoev1", 10}, {"Tarief1", 100}, {"Hoev2", 1}, {"Tarief2", 250}, {"Bedrag1", 100}, {"Bedrag3", 50}});
    EXPECT_EQ(value("TotVerd"), 1250);
    EXPECT_EQ(value("Kontver"), 1000);
    EXPECT_EQ(value("TotAft"), 100);
    EXPECT_EQ(value("Netto"), 900);
}

TEST_F(PaySheetCalc, TheNetIsRoundedHalfUpToCents)
{
    postSheet({{"Hoev1", 1}, {"Tarief1", 1000}, {"Bedrag1", 0.135}});
    EXPECT_EQ(value("Netto"), 999.87);  // line rounding would give 999.86
}

TEST_F(PaySheetCalc, NothingIsStoredTheFiguresFollowTheSettings)
{
    postSheet({{"Hoev1", 2}, {"Tarief1", 50}, {"Bedrag2", 10}});
    EXPECT_EQ(value("Netto"), 90);
    PaySheetColumns[1].moneyFlag = 0;
    sheets().Refresh();
    EXPECT_EQ(value("Kontver"), 0);
    EXPECT_EQ(value("Netto"), -10);
    PaySheetColumns[1].moneyFlag = 1;
    Table16CalcFields(sheets());  // the direct call of the forms, without a read
    EXPECT_EQ(value("Netto"), 90);
}

TEST_F(PaySheetCalc, ADirectCallRecomputesTheCurrentSheetInAnyState)
{
    postSheet({{"Hoev1", 1}, {"Tarief1", 80}});
    sheets().Edit();
    PaySheetColumns[1].moneyFlag = 0;
    Table16CalcFields(sheets());
    EXPECT_EQ(sheets().State(), store::DataSetState::Edit);
    EXPECT_EQ(value("Kontver"), 0);
    sheets().Cancel();

    store::Table cursor;  // a cursor of its own, without the data module's handler
    cursor.SetDatabaseName(s_payroll->payrollFolder());
    cursor.SetTableName("BSTAAT");
    cursor.Open();
    EXPECT_TRUE(cursor.FieldByName("TotVerd").IsNull());
    Table16CalcFields(cursor);
    EXPECT_EQ(cursor.FieldByName("TotVerd").AsFloat(), 80);
    EXPECT_FALSE(cursor.OnCalcFields);
}

TEST_F(PaySheetCalc, TheNetRoundedToTheCoinFollowsTheCompanyRecord)
{
    postSheet({{"Hoev1", 1}, {"Tarief1", 123.47}});
    EXPECT_EQ(value("NKleing"), 123.47);
    setCompany({{"Afronding", "05c"}, {"Afronding1", "Na Bo"}});
    Table16CalcFields(sheets());
    EXPECT_EQ(value("NKleing"), 123.50);
    setCompany({{"Afronding1", "Na Onder"}});
    sheets().Refresh();
    EXPECT_EQ(value("NKleing"), 123.45);
    setCompany({{"Afronding", "R5"}, {"Afronding1", "Na Bo"}});
    sheets().Refresh();
    EXPECT_EQ(value("NKleing"), 125);
    setCompany({{"Afronding", QVariant()}});
    sheets().Refresh();
    EXPECT_TRUE(isEmpty("NKleing"));
    EXPECT_EQ(value("Netto"), 123.47);
}

TEST_F(PaySheetCalc, TheCoinSettingsAreTakenWhenTheCompanyTableOpens)
{
    setCompany({{"Afronding", "R10"}});
    fd().Tablemagt->Close();
    NetCoinRounding = {};
    fd().Tablemagt->Open();
    EXPECT_EQ(NetCoinRounding.coin, Coin::Rand10);
    fd().Tablemagt->Close();
    NetCoinRounding = {};
    fillPayRunState(fd());
    EXPECT_EQ(NetCoinRounding.coin, Coin::Rand10);
    EXPECT_FALSE(fd().Tablemagt->Active());
}

TEST_F(PaySheetCalc, AbsenceIsContractedHoursLessWorkAndLeaveAndBlankWhenNone)
{
    fd().Table12->Append();
    setValues(*fd().Table12, {{"Nommer", 1}, {"Werksure", 45}});
    fd().Table12->Post();
    postSheet({{"Hoev1", 40}, {"BV", 3}});
    EXPECT_EQ(value("PersoneelHoev"), 45);
    EXPECT_EQ(value("ASV"), 2);
    sheets().Edit();
    sheets().FieldByName("Hoev1").SetAsFloat(42);
    EXPECT_TRUE(isEmpty("ASV"));  // exactly 0
    sheets().FieldByName("Hoev1").SetAsFloat(46);
    EXPECT_TRUE(isEmpty("ASV"));  // below 0
    sheets().Cancel();
}

TEST_F(PaySheetCalc, SickLeaveAccruesOneDayPerTwentySixWorked)
{
    postSheet({{"TotHoev1", 52}, {"SV", 0.5}});
    EXPECT_EQ(value("SickCalc"), 2);
    EXPECT_EQ(value("SickBal"), 1.5);
}

TEST_F(PaySheetCalc, FinalTariffIsEarningsPerHourWorkedAndBlankWithoutHours)
{
    postSheet({{"Hoev1", 10}, {"Tarief1", 100}, {"UreGewerk", 0}});
    EXPECT_TRUE(isEmpty("FinalTariff"));
    sheets().Edit();
    sheets().FieldByName("UreGewerk").SetAsFloat(40);
    EXPECT_EQ(value("FinalTariff"), 25);
    sheets().Cancel();
}

TEST_F(PaySheetCalc, LeaveHoursCountTheChosenSlotsWithDaysInHours)
{
    HoursFactor = 8;
    PayRunParams = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    postSheet({{"Hoev1", 5}, {"Hoev2", 3}, {"Hoev3", 7}, {"Hoev10", 2}});
    EXPECT_EQ(value("LeaveHrs"), 5 * 8 + 3 + 2);
}

TEST_F(PaySheetCalc, CostingAmountOnlyOnceLabourCostingHasBeenShown)
{
    postSheet({{"Hoev1", 1}, {"Tarief1", 100}, {"Hoev3", 1}, {"Tarief3", 30}, {"Hoev4", 1}, {"Tarief4", 7}});
    LabourCostingChoices[0] = LabourCostingChoices[2] = true;
    sheets().Refresh();
    EXPECT_TRUE(isEmpty("CostingAmount"));
    mainWindow().SetLabourCosting(true);
    sheets().Refresh();
    EXPECT_EQ(value("CostingAmount"), 130);
    LabourCostingChoices.fill(false);
    sheets().Refresh();
    EXPECT_FALSE(isEmpty("CostingAmount"));
    EXPECT_EQ(value("CostingAmount"), 0);
    EXPECT_TRUE(isEmpty("ETIcandidate"));
}

TEST_F(PaySheetCalc, AColumnTableFilledFromTheChartOfAccounts)
{
    store::Table &accounts = *fd().Table1;
    ASSERT_TRUE(accounts.Locate("No", 2));
    accounts.Edit();
    setValues(accounts, {{"Natura", 0}, {"Vaste", 1}, {"Beskrywing", "Kos"}, {"Eenh", "Maal"}, {"WVF", 50}});
    accounts.Post();
    ASSERT_TRUE(accounts.Locate("No", 13));
    accounts.Edit();
    setValues(accounts, {{"Natura", 2}});
    accounts.Post();
    ASSERT_TRUE(accounts.Locate("No", 20));
    accounts.Delete();
    accounts.First();
    fillPaySheetColumns(accounts);
    EXPECT_EQ(PaySheetColumns[1].moneyFlag, 1);
    EXPECT_EQ(PaySheetColumns[2].moneyFlag, 0);
    EXPECT_EQ(PaySheetColumns[2].resetRule, 1);
    EXPECT_EQ(PaySheetColumns.descriptions[1], "Kos");
    EXPECT_EQ(PaySheetColumns.units[1], "Maal");
    EXPECT_EQ(PaySheetColumns.uifPercentages[1], 50);
    EXPECT_EQ(PaySheetColumns.taxPercentages[0], 100);
    EXPECT_EQ(PaySheetColumns[11].resetRule, 2);
    EXPECT_EQ(PaySheetColumns.codes[10], "4101");
    EXPECT_EQ(PaySheetColumns[13].moneyFlag, 0);
    EXPECT_EQ(PaySheetColumns[20].moneyFlag, 0);  // no account 20 left
    EXPECT_EQ(accounts.FieldByName("No").AsInteger(), 1);  // the cursor is put back
}

}  // namespace
