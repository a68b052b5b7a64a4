// The chart of accounts: where each account lives on a pay sheet, the reset
// rules for a new period, the account setup form with its pass into the pay
// sheets, the period reset form and the accounts hub.

#include "data/Globals.h"
#include "data/PayRun.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "data/AccountSlots.h"
#include "data/ResetRules.h"
#include "setup/URekOpstel.h"
#include "setup/UnitAccountsSetup.h"
#include "setup/UnitPeriodReset.h"
#include "support/TestPayroll.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace kv::setup {
namespace {

using store::Table;
using namespace data;

// ---------------------------------------------------------------- slot fields

TEST(AccountSlots, EachAccountHasItsSlotFields)
{
    // Earning accounts 1 to 10 use their own number in the field names. Deductions 11 to 20 start
    // again at 1 behind an A, so account 12 is ABeskr2 and A_Vas2. The code field keeps the
    // account number, padded to two digits, and deductions have no indicator, so that name is
    // empty.
    struct Case {
        int account;
        const char *description, *rule, *code, *indicator;
    };
    const Case cases[] = {
        {1, "Beskr1", "Vas1", "Kode01", "Ind1"},      {9, "Beskr9", "Vas9", "Kode09", "Ind9"},
        {10, "Beskr10", "Vas10", "Kode10", "Ind10"},  {11, "ABeskr1", "A_Vas1", "Kode11", ""},
        {12, "ABeskr2", "A_Vas2", "Kode12", ""},      {20, "ABeskr10", "A_Vas10", "Kode20", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(slotDescriptionField(c.account), QLatin1String(c.description));
        EXPECT_EQ(slotRuleField(c.account), QLatin1String(c.rule));
        EXPECT_EQ(slotCodeField(c.account), QLatin1String(c.code));
        EXPECT_EQ(slotIndicatorField(c.account), QLatin1String(c.indicator));
    }
    // 0 and 21 lie just outside the chart and must throw rather than yield the name of a field
    // that no slot has.
    EXPECT_THROW(slotRuleField(0), KovaldiError);
    EXPECT_THROW(slotRuleField(21), KovaldiError);
}

TEST(AccountSlots, DeductionBalancesPutTaxAndUifLast)
{
    // Slots 1 and 2 take Bal9 and Bal10, and the rest are shifted down by two: slot 3 uses Bal1
    // and slot 10 uses Bal8. Code that pairs a slot with the balance of the same number reads
    // another deduction's balance.
    const std::pair<int, const char *> cases[] = {{1, "Bal9"}, {2, "Bal10"}, {3, "Bal1"}, {10, "Bal8"}};
    for (auto [slot, field] : cases)
        EXPECT_EQ(deductionBalanceField(slot), QLatin1String(field)) << slot;
}

TEST(AccountSetupForm, RoleNotesAndNatureList)
{
    EXPECT_EQ(accountRoleNote(1), "Reserveer vir Basiese Loon");
    EXPECT_EQ(accountRoleNote(12), "Reserveer vir WVF, tensy almal ongeregistreer");
    EXPECT_EQ(accountRoleNote(19), "Gereserveer om Bonus te spaar indien gebruik");
    EXPECT_EQ(accountRoleNote(5), "");
    EXPECT_EQ(accountRoleNote(20), "");
    // Stored nature 1 (money) is the first item, 0 (in kind) the second, 2 (employer) the third.
    const std::pair<int, int> natures[] = {{1, 0}, {0, 1}, {2, 2}, {5, -1}, {-1, -1}};
    // Known natures must survive the trip to a list position and back. An unknown one gives -1,
    // meaning no selection, and is not converted back.
    for (auto [natura, index] : natures) {
        EXPECT_EQ(natureListIndex(natura), index) << natura;
        if (index >= 0) {
            EXPECT_EQ(naturaOfListIndex(index), natura);
        }
    }
}

// ---------------------------------------------------------------- reset rules

TEST(ResetRules, EarningLineByRuleSlotAndTimeCard)
{
    const EmployeeHours employee{195.0, 42.5};
    const EarningLine line{10, 30};
    struct Case {
        int rule, slot;
        bool timeCard;
        EarningLine expected;
    };
    // Without a time card, rule 0 clears quantity and tariff, 4 clears the quantity, 5 clears the
    // tariff and 6 takes both from the employee. Rules 1, 2 and 3 leave the line alone, and so do
    // the unknown numbers 7 and -1.
    const Case cases[] = {
        {0, 5, false, {0, 0}},     {1, 5, false, {10, 30}},  {2, 5, false, {10, 30}},
        {3, 5, false, {10, 30}},   {4, 5, false, {0, 30}},   {5, 5, false, {10, 0}},
        {6, 1, false, {195, 42.5}}, {7, 5, false, {10, 30}}, {-1, 5, false, {10, 30}},
        // the time card keeps the quantities of slots 1 to 3 under rules 0, 4 and 6
        {0, 1, true, {10, 0}},     {4, 2, true, {10, 30}},   {6, 3, true, {10, 42.5}},
        {5, 3, true, {10, 0}},     {0, 4, true, {0, 0}},     {6, 4, true, {195, 42.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " slot " << c.slot << " card " << c.timeCard);
        const EarningLine got = resetEarningLine(c.rule, c.slot, c.timeCard, line, employee);
        EXPECT_DOUBLE_EQ(got.quantity, c.expected.quantity);
        EXPECT_DOUBLE_EQ(got.tariff, c.expected.tariff);
    }
}

TEST(ResetRules, DeductionAmountByRuleAndBalance)
{
    struct Case {
        int rule;
        double amount, balance, expected;
    };
    // Rules 0, 5 and 6 clear the amount; 1, 2, 4 and the unknown 9 keep it. Rule 3 adds a negative
    // balance to the amount and stops at 0: 300 with -200 gives 100, and 300 with -500 gives 0. A
    // zero or positive balance leaves 300 as it is, but an amount of -50 still becomes 0.
    const Case cases[] = {
        {0, 300, -200, 0},   {1, 300, -200, 300}, {2, 300, -200, 300}, {4, 300, -200, 300},
        {5, 300, -200, 0},   {6, 300, -200, 0},   {9, 300, -200, 300},
        {3, 300, -200, 100}, {3, 300, -500, 0},   {3, 300, 0, 300},    {3, 300, 50, 300},
        {3, 300, -300, 0},   {3, 100.10, -0.05, 100.05}, {3, -50, 200, 0}, {3, -50, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(resetDeductionAmount(c.rule, c.amount, c.balance), c.expected)
            << "rule " << c.rule << " balance " << c.balance;
}

// ---------------------------------------------------------------- payroll fixture

class Chart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The payroll comes first because it supplies the program folder, and the globals are set
        // before the tables are opened. The pay-run state is global too, so it is reset here and
        // again in TearDown to keep one test's leftovers out of the next.
        m_payroll = std::make_unique<kv::test::TestPayroll>();
        data::ProgramFolder = m_payroll->programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        data::UserLevel = 5;
        data::resetPayRunState();
        accounts().Open();
        company().Open();
        sheets().Open();
    }
    void TearDown() override
    {
        m_payroll.reset();
        data::resetPayRunState();
    }

    data::TFormdata &fd() { return m_payroll->formdata(); }
    // These are the data module's own tables, shared with the forms, so their position and state
    // after a form has closed are part of what the tests check.
    Table &accounts() { return *fd().Table1; }
    Table &sheets() { return *fd().Table16; }
    Table &company() { return *fd().Tablemagt; }
    kv::test::TestPayroll &payroll() { return *m_payroll; }

    // Posts through the shared chart table and leaves it standing on this account. A failed ASSERT
    // ends just this helper: the test is marked as failed, but the caller runs on.
    void setAccount(int no, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        ASSERT_TRUE(accounts().Locate(QStringLiteral("No"), no));
        accounts().Edit();
        for (const auto &[field, value] : values)
            accounts().FieldByName(QLatin1String(field)).SetValue(value);
        accounts().Post();
    }
    // Opens a second table, so the answer is what was posted and not an edit pending in the shared
    // one, and the shared table keeps its place. A missing account gives an invalid QVariant,
    // which toInt() turns into 0, so a check for 0 cannot tell the two apart.
    QVariant account(int no, const char *field)
    {
        Table t;
        t.SetDatabaseName(accounts().DatabaseName());
        t.SetTableName(QStringLiteral("REKENING"));
        t.Open();
        return t.Locate(QStringLiteral("No"), no) ? t.FieldByName(QLatin1String(field)).Value() : QVariant();
    }
    // Fills every account slot with recognisable old values: a name starting with Oud, rule 1, a
    // code starting with 9 and, for earnings, indicator N. Whatever a pass writes then stands out.
    // ownSetup marks a sheet that the pass has to skip, and the caller's values go in last so that
    // they can replace the old ones.
    void addSheet(int number, bool ownSetup, std::initializer_list<std::pair<const char *, QVariant>> values = {})
    {
        sheets().Append();
        sheets().FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        sheets().FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(number));
        sheets().FieldByName(QStringLiteral("Opstelling")).SetAsBoolean(ownSetup);
        for (int a = 1; a <= kAccountCount; ++a) {
            sheets().FieldByName(slotDescriptionField(a)).SetAsString(QStringLiteral("Oud %1").arg(a));
            sheets().FieldByName(slotRuleField(a)).SetAsInteger(1);
            // 9 followed by the account in three digits: account 3 gives 9003 and account 20 gives
            // 9020.
            sheets().FieldByName(slotCodeField(a)).SetAsString(QStringLiteral("9%1").arg(a, 3, 10, QLatin1Char('0')));
            if (isEarningAccount(a))
                sheets().FieldByName(slotIndicatorField(a)).SetAsString(QStringLiteral("N"));
        }
        for (const auto &[field, value] : values)
            sheets().FieldByName(QLatin1String(field)).SetValue(value);
        sheets().Post();
    }
    QVariant sheet(int number, const QString &field)
    {
        Table t;
        t.SetDatabaseName(sheets().DatabaseName());
        t.SetTableName(QStringLiteral("BSTAAT"));
        t.Open();
        return t.Locate(QStringLiteral("Nommer"), number) ? t.FieldByName(field).Value() : QVariant();
    }
    // Sheets 1, 3 and 5 follow the general setup, and 2 and 4 have their own. Because they
    // alternate, a pass that stopped at the first own setup, rather than stepping over it, would
    // miss 3 and 5.
    void addStandardSheets()
    {
        addSheet(1, false, {{"Hoev3", 4.0}, {"Tarief3", 80.0}});
        addSheet(2, true, {{"Hoev3", 5.0}});
        addSheet(3, false);
        addSheet(4, true);
        addSheet(5, false);
    }

    // Shows the account setup form for `no` and lets `drive` work it.
    void withAccountForm(int no, const std::function<void(TFRekOpstel &)> &drive)
    {
        // The handler must be in place before showAccountSetup, which brings up the form it works
        // on. It returns mrNone, so each drive ends by pressing a button that closes the form. The
        // cast to a reference throws if a different form appears.
        payroll().onModal([&](ui::Form &f) {
            drive(dynamic_cast<TFRekOpstel &>(f));
            return ui::mrNone;
        });
        showAccountSetup(no, nullptr);
    }

    static void type(ui::DBEdit *edit, const QString &text)
    {
        // setText alone changes the box; UpdateRecord puts the text into the field, as leaving the
        // box does. A refused text fails the test here.
        edit->setText(text);
        ASSERT_TRUE(edit->UpdateRecord());
    }

private:
    std::unique_ptr<kv::test::TestPayroll> m_payroll;
};

// ---------------------------------------------------------------- account setup form and its pass

TEST_F(Chart, RenamingAnAccountWithNewRuleAndCodeReachesEveryGeneralPaySheet)
{
    addStandardSheets();
    // The shared table is placed on sheet 3 so that the check at the end can tell whether the pass
    // came back to it after walking the others.
    ASSERT_TRUE(sheets().Locate(QStringLiteral("Nommer"), 3));
    withAccountForm(3, [&](TFRekOpstel &form) {
        EXPECT_EQ(form.Label20->text(), "Reserveer vir Sondag Oortyd");
        EXPECT_FALSE(form.DBEdit6->isHidden());  // the Sunday overtime factor
        type(form.DBEdit3, QStringLiteral("Sondag oortyd"));
        // The argument is the position in the rule list, which is also the rule number: 4 ends up
        // in Vaste and in Vas3.
        form.ComboBox3Click(4);
        type(form.DBEdit11, QStringLiteral("3607"));
        form.BitBtn3Click();
    });
    for (int number : {1, 3, 5}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(sheet(number, "Beskr3").toString(), "Sondag oortyd");
        EXPECT_EQ(sheet(number, "Vas3").toInt(), 4);
        EXPECT_EQ(sheet(number, "Kode03").toString(), "3607");
        EXPECT_EQ(sheet(number, "Beskr2").toString(), "Oud 2");  // other slots untouched
    }
    for (int number : {2, 4}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(sheet(number, "Beskr3").toString(), "Oud 3");
        EXPECT_EQ(sheet(number, "Vas3").toInt(), 1);
        EXPECT_EQ(sheet(number, "Kode03").toString(), "9003");
    }
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev3").toDouble(), 4.0);  // quantities and tariffs stay
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief3").toDouble(), 80.0);
    EXPECT_EQ(account(3, "Beskrywing").toString(), "Sondag oortyd");
    EXPECT_EQ(account(3, "Vaste").toInt(), 4);
    // the pay-sheet table is back on the employee it stood on
    EXPECT_EQ(sheets().FieldByName(QStringLiteral("Nommer")).AsInteger(), 3);
    EXPECT_EQ(sheets().State(), store::DataSetState::Browse);
}

TEST_F(Chart, DeductionAccountsWriteTheirDeductionSlot)
{
    addStandardSheets();
    struct Case {
        int account;
        const char *description, *rule, *code;
    };
    // 11 and 20 are the first and last deductions, the two ends where a wrong offset from account
    // to slot would show.
    for (const Case &c : {Case{11, "ABeskr1", "A_Vas1", "Kode11"}, Case{20, "ABeskr10", "A_Vas10", "Kode20"}}) {
        SCOPED_TRACE(c.account);
        setAccount(c.account, {{"Beskrywing", "Nuut"}, {"Vaste", 3}, {"Kode", "4474"}});
        ASSERT_TRUE(accounts().Locate(QStringLiteral("No"), c.account));
        carryAccountIntoPaySheets(c.account, true, nullptr);
        EXPECT_EQ(sheet(1, c.description).toString(), "Nuut");
        EXPECT_EQ(sheet(1, c.rule).toInt(), 3);
        EXPECT_EQ(sheet(1, c.code).toString(), "4474");
        EXPECT_EQ(sheet(2, c.description).toString(), QStringLiteral("Oud %1").arg(c.account));
    }
}

TEST_F(Chart, EarningIndicatorIsCarriedAndMoneyFlagFollowsTheNatureList)
{
    addStandardSheets();
    setAccount(6, {{"Indikator", "J"}, {"Natura", 1}});
    data::PaySheetColumns[6].moneyFlag = 1;
    withAccountForm(6, [&](TFRekOpstel &form) {
        EXPECT_EQ(form.ComboBox4->currentIndex(), 0);
        // Item 1 of the list is nature 0, so both the account and the money flag, set to 1 above,
        // must end at 0.
        form.ComboBox4->setCurrentIndex(1);  // paid in kind
        form.ComboBox4Click(1);
        form.BitBtn3Click();
    });
    EXPECT_EQ(sheet(1, "Ind6").toString(), "J");
    EXPECT_EQ(sheet(2, "Ind6").toString(), "N");
    EXPECT_EQ(account(6, "Natura").toInt(), 0);
    EXPECT_EQ(data::PaySheetColumns[6].moneyFlag, 0);
}

TEST_F(Chart, CancelDropsPendingEditsButKeepsTheFixedTaxValues)
{
    addStandardSheets();
    // The code and Bel are given other values than the fixed ones. Opening account 11 sets them to
    // 4101 and 0 and stores that at once, so they hold even after Cancel, whereas the typed name
    // is dropped.
    setAccount(11, {{"Kode", "4102"}, {"Bel", 100.0}, {"Beskrywing", "Belasting"}});
    const double factor = company().FieldByName(QStringLiteral("Oortydtarief1")).AsFloat();
    withAccountForm(11, [&](TFRekOpstel &form) {
        EXPECT_TRUE(form.DBEdit11->ReadOnly());
        EXPECT_TRUE(form.GroupBox1->isHidden());
        EXPECT_TRUE(form.GroupBox2->isHidden());
        type(form.DBEdit3, QStringLiteral("Verander"));
        form.ComboBox3Click(0);
        form.BitBtn1Click();
    });
    EXPECT_EQ(account(11, "Kode").toString(), "4101");
    EXPECT_DOUBLE_EQ(account(11, "Bel").toDouble(), 0.0);
    EXPECT_EQ(account(11, "Beskrywing").toString(), "Belasting");
    EXPECT_EQ(accounts().State(), store::DataSetState::Browse);
    EXPECT_EQ(accounts().FieldByName(QStringLiteral("Beskrywing")).AsString(), "Belasting");
    EXPECT_EQ(sheet(1, "ABeskr1").toString(), "Oud 11");

    // the company record's overtime factor typed on account 2 is dropped too
    withAccountForm(2, [&](TFRekOpstel &form) {
        // DBEdit5 belongs to the company record and not to the account, so Cancel has two tables
        // to take back.
        type(form.DBEdit5, QStringLiteral("9.5"));
        form.BitBtn1Click();
    });
    EXPECT_EQ(company().State(), store::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(company().FieldByName(QStringLiteral("Oortydtarief1")).AsFloat(), factor);
}

TEST_F(Chart, OpeningTheUifAccountStoresItAsNotTaxable)
{
    setAccount(12, {{"Bel", 50.0}});
    withAccountForm(12, [&](TFRekOpstel &form) {
        EXPECT_FALSE(form.UifLimits->isHidden());
        EXPECT_TRUE(form.UifPercentRow->isHidden());
        EXPECT_TRUE(form.DBEdit12->ReadOnly());
        form.BitBtn1Click();
    });
    // The form was left by Cancel, so the 0 must have been stored on opening.
    EXPECT_DOUBLE_EQ(account(12, "Bel").toDouble(), 0.0);
}

TEST_F(Chart, UnknownRuleAndNatureShowNoSelectionAndStay)
{
    setAccount(7, {{"Vaste", 7}, {"Natura", 5}});
    withAccountForm(7, [&](TFRekOpstel &form) {
        EXPECT_EQ(form.ComboBox3->currentIndex(), -1);
        EXPECT_EQ(form.ComboBox4->currentIndex(), -1);
        // Saving with no selection must not write -1 or a default over the stored 7 and 5, which
        // merely lie outside the lists.
        form.BitBtn3Click();
    });
    EXPECT_EQ(account(7, "Vaste").toInt(), 7);
    EXPECT_EQ(account(7, "Natura").toInt(), 5);
}

TEST_F(Chart, CodeListGivesDomesticOrForeignCode)
{
    Table &codes = *fd().Table43;
    codes.Open();
    // Emptied first, so the one code added below is the record the grid stands on when it is
    // double-clicked.
    codes.EmptyTable();
    codes.Append();
    codes.FieldByName(QStringLiteral("Grp")).SetAsInteger(1);
    codes.FieldByName(QStringLiteral("Kode")).SetAsString(QStringLiteral("3601"));
    codes.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("Salaris"));
    codes.Post();
    withAccountForm(5, [&](TFRekOpstel &form) {
        form.BitBtn2Click();
        form.BuiteCheck->setChecked(true);
        form.BuiteCheckClick();
        EXPECT_EQ(form.chosenCodeColumn(), 1);
        form.DBGrid9DblClick();
        EXPECT_TRUE(form.Panel3->isHidden());
        form.BitBtn3Click();
    });
    // The foreign code here is the domestic one plus 50, so 3601 is stored as 3651; the
    // description comes from the list unchanged.
    EXPECT_EQ(account(5, "Kode").toString(), "3651");
    EXPECT_EQ(account(5, "KodeBeskrywing").toString(), "Salaris");
    withAccountForm(5, [&](TFRekOpstel &form) {
        form.BitBtn7Click();
        form.BitBtn3Click();
    });
    EXPECT_EQ(account(5, "Kode").toString(), "");
}

// ---------------------------------------------------------------- number versus position

// The account setup form works by account number; the period reset form by
// position in the chart. With account 5 missing, row 5 of the reset form is
// account 6 and writes slot 5 of the pay sheets.
TEST_F(Chart, GapInTheChartShiftsThePeriodResetRowsButNotTheAccountForm)
{
    addStandardSheets();
    ASSERT_TRUE(accounts().Locate(QStringLiteral("No"), 5));
    accounts().Delete();
    setAccount(6, {{"Beskrywing", "Ses"}, {"Vaste", 0}});
    setAccount(7, {{"Vaste", QVariant()}});  // row 6 shows no rule: slot 6 keeps its own

    payroll().onModal([&](ui::Form &f) {
        auto &form = dynamic_cast<TFormPeriodReset &>(f);
        EXPECT_EQ(form.AccountName[4]->text(), "Ses");
        EXPECT_EQ(form.ResetList[4]->currentIndex(), 0);
        EXPECT_EQ(form.AccountName[19]->text(), "");  // only nineteen accounts
        form.ResetList[4]->setCurrentIndex(5);
        form.BitBtn3->click();
        return ui::mrNone;
    });
    showPeriodReset(nullptr);
    // The choice lands in two different places: in the chart on account 6, which row 5 shows, and
    // on the pay sheets in slot 5, which is the row's own number.
    EXPECT_EQ(account(6, "Vaste").toInt(), 5);
    EXPECT_EQ(sheet(1, "Vas5").toInt(), 5);
    EXPECT_EQ(sheet(1, "Vas6").toInt(), 1);

    // the account form for account 6 writes slot 6
    withAccountForm(6, [&](TFRekOpstel &form) {
        EXPECT_EQ(form.account(), 6);
        form.BitBtn3Click();
    });
    EXPECT_EQ(sheet(1, "Beskr6").toString(), "Ses");
    EXPECT_EQ(sheet(1, "Beskr5").toString(), "Oud 5");

    // a missing account opens no form
    payroll().onModal([](ui::Form &) -> int {
        ADD_FAILURE() << "no form expected";
        return ui::mrCancel;
    });
    // Dialogs from the steps above are dropped, so the count below is just the message for the
    // missing account.
    payroll().dialogs().clear();
    showAccountSetup(5, nullptr);
    ASSERT_EQ(payroll().dialogs().shown().size(), 1u);
}

// ---------------------------------------------------------------- period reset form

TEST_F(Chart, PeriodResetListsOfferOnlyTheirRules)
{
    // The lists offer rules from 0 up: 0 to 6 for account 1, 0 to 5 for the other earnings checked
    // here, and 0 to 3 for the deductions.
    EXPECT_EQ(resetItemsOffered(1), 7);
    EXPECT_EQ(resetItemsOffered(2), 6);
    EXPECT_EQ(resetItemsOffered(10), 6);
    EXPECT_EQ(resetItemsOffered(11), 4);
    EXPECT_EQ(resetItemsOffered(20), 4);

    addStandardSheets();
    // Accounts 2 and 14 get rules their lists do not offer, so they show no selection and Save has
    // to leave them as they are. Account 1 gets the same rule 6 as account 2 and can show it.
    setAccount(2, {{"Vaste", 6}});
    setAccount(14, {{"Vaste", 5}});
    setAccount(1, {{"Vaste", 6}});
    payroll().onModal([&](ui::Form &f) {
        auto &form = dynamic_cast<TFormPeriodReset &>(f);
        EXPECT_EQ(form.ResetList[0]->currentIndex(), 6);
        EXPECT_EQ(form.ResetList[1]->currentIndex(), -1);
        EXPECT_EQ(form.ResetList[13]->currentIndex(), -1);
        EXPECT_EQ(form.ResetList[10]->currentIndex(), 2);
        form.ResetList[3]->setCurrentIndex(4);
        form.BitBtn1->click();  // Save: the chart only
        return ui::mrNone;
    });
    showPeriodReset(nullptr);
    EXPECT_EQ(account(2, "Vaste").toInt(), 6);
    EXPECT_EQ(account(14, "Vaste").toInt(), 5);
    EXPECT_EQ(account(4, "Vaste").toInt(), 4);
    EXPECT_EQ(sheet(1, "Vas4").toInt(), 1);
    EXPECT_TRUE(accounts().Active());  // open before the form, so left open
}

TEST_F(Chart, PeriodResetApplySkipsOwnSetupsAndCancelStoresNothing)
{
    addStandardSheets();
    payroll().onModal([&](ui::Form &f) {
        auto &form = dynamic_cast<TFormPeriodReset &>(f);
        form.ResetList[11]->setCurrentIndex(0);
        form.BitBtn2->click();
        return ui::mrNone;
    });
    showPeriodReset(nullptr);
    // 2 is the rule account 12 already had in the test chart; the chosen 0 was dropped.
    EXPECT_EQ(account(12, "Vaste").toInt(), 2);

    payroll().onModal([&](ui::Form &f) {
        auto &form = dynamic_cast<TFormPeriodReset &>(f);
        // Index 11 is account 12, which is deduction slot 2 and so A_Vas2; index 0 is account 1
        // and so Vas1.
        form.ResetList[11]->setCurrentIndex(3);
        form.ResetList[0]->setCurrentIndex(6);
        form.BitBtn3->click();
        return ui::mrNone;
    });
    showPeriodReset(nullptr);
    for (int number : {1, 3, 5}) {
        EXPECT_EQ(sheet(number, "A_Vas2").toInt(), 3) << number;
        EXPECT_EQ(sheet(number, "Vas1").toInt(), 6) << number;
    }
    for (int number : {2, 4}) {
        EXPECT_EQ(sheet(number, "A_Vas2").toInt(), 1) << number;
        EXPECT_EQ(sheet(number, "Vas1").toInt(), 1) << number;
    }
}

// ---------------------------------------------------------------- the reset on pay sheets

TEST_F(Chart, EachResetRuleOnSamplePaySheets)
{
    // One pay sheet per rule: every slot carries the rule, quantity 10,
    // tariff 30, deduction 300 and balance -200.
    for (int rule = 0; rule < kResetRuleCount; ++rule) {
        sheets().Append();
        sheets().FieldByName(QStringLiteral("Nommer")).SetAsInteger(100 + rule);
        for (int slot = 1; slot <= 10; ++slot) {
            sheets().FieldByName(QStringLiteral("Vas%1").arg(slot)).SetAsInteger(rule);
            sheets().FieldByName(QStringLiteral("A_Vas%1").arg(slot)).SetAsInteger(rule);
            sheets().FieldByName(QStringLiteral("Hoev%1").arg(slot)).SetAsFloat(10);
            sheets().FieldByName(QStringLiteral("Tarief%1").arg(slot)).SetAsFloat(30);
            sheets().FieldByName(QStringLiteral("Bedrag%1").arg(slot)).SetAsFloat(300);
            sheets().FieldByName(QStringLiteral("Bal%1").arg(slot)).SetAsFloat(-200);
        }
        sheets().Post();
    }
    const EmployeeHours employee{195, 42.5};
    struct Expected {
        double quantity, tariff, amount;
    };
    // One row per rule, for a slot that the time card does not touch. Rule 3 gives 300 - 200 =
    // 100, and rule 6 takes 195 and 42.5 from the employee but clears the deduction.
    const Expected expected[kResetRuleCount] = {
        {0, 0, 0}, {10, 30, 300}, {10, 30, 300}, {10, 30, 100}, {0, 30, 300}, {10, 0, 0}, {195, 42.5, 0},
    };
    for (bool timeCard : {false, true}) {
        for (int rule = 0; rule < kResetRuleCount; ++rule) {
            SCOPED_TRACE(testing::Message() << "rule " << rule << " card " << timeCard);
            ASSERT_TRUE(sheets().Locate(QStringLiteral("Nommer"), 100 + rule));
            sheets().Edit();
            // Changes the record in hand without posting it. The caller opens the edit, and the
            // Cancel below restores the sheet for the run with the time card.
            resetPaySheet(sheets(), employee, timeCard);
            const Expected &e = expected[rule];
            // Slot 2 is one of the three slots whose quantity a time card keeps, so rules 0, 4 and
            // 6 leave its 10; slot 4 is outside them and follows the table.
            const double cardQuantity = (rule == 0 || rule == 4 || rule == 6) && timeCard ? 10 : e.quantity;
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Hoev2")).AsFloat(), cardQuantity);
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Hoev4")).AsFloat(), e.quantity);
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Tarief2")).AsFloat(), e.tariff);
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Tarief9")).AsFloat(), e.tariff);
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Bedrag1")).AsFloat(), e.amount);  // Bal9
            EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Bedrag10")).AsFloat(), e.amount);  // Bal8
            sheets().Cancel();
        }
    }
}

TEST_F(Chart, LoanInstalmentReadsTheBalanceOfItsOwnSlot)
{
    sheets().Append();
    sheets().FieldByName(QStringLiteral("Nommer")).SetAsInteger(7);
    sheets().FieldByName(QStringLiteral("A_Vas1")).SetAsInteger(3);
    sheets().FieldByName(QStringLiteral("A_Vas3")).SetAsInteger(3);
    sheets().FieldByName(QStringLiteral("Bedrag1")).SetAsFloat(300);
    sheets().FieldByName(QStringLiteral("Bedrag3")).SetAsFloat(300);
    sheets().FieldByName(QStringLiteral("Bal9")).SetAsFloat(-500);  // slot 1's balance
    sheets().FieldByName(QStringLiteral("Bal1")).SetAsFloat(-200);  // slot 3's balance
    sheets().FieldByName(QStringLiteral("Bal3")).SetAsFloat(-1);    // slot 5's, not slot 3's
    // The new sheet has not been posted, so the reset works on the values in the edit buffer. The
    // empty employee does not matter, as only deductions are checked.
    resetPaySheet(sheets(), {}, false);
    EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Bedrag1")).AsFloat(), 0);
    // 300 - 200 = 100 with Bal1. Reading Bal3 by mistake would give 299, and for slot 1 reading
    // Bal1 would give 100 instead of 0.
    EXPECT_DOUBLE_EQ(sheets().FieldByName(QStringLiteral("Bedrag3")).AsFloat(), 100);
    sheets().Cancel();
}

// ---------------------------------------------------------------- accounts hub

TEST_F(Chart, HubHidesBehindItsFormAndComesBack)
{
    bool sawHidden = false;
    int shown = 0;
    // The one handler is entered twice, nested: first for the hub, whose Button8Click opens the
    // reset form and so brings the handler up again before it returns.
    payroll().onModal([&](ui::Form &f) -> int {
        ++shown;
        if (auto *hub = dynamic_cast<TFormAccoutsSetup *>(&f)) {
            hub->Button8Click();
            EXPECT_FALSE(hub->hiddenBehindChild());
            EXPECT_TRUE(hub->isEnabled());
            hub->SpeedButton2Click();
            return ui::mrNone;
        }
        auto *reset = dynamic_cast<TFormPeriodReset *>(&f);
        EXPECT_NE(reset, nullptr);
        auto *hub = dynamic_cast<TFormAccoutsSetup *>(f.parentWidget());
        // The hub is hidden and disabled only while its child is up, so the state is read inside
        // the child's call and checked after both forms have closed.
        sawHidden = hub && hub->hiddenBehindChild() && !hub->isEnabled();
        return ui::mrCancel;
    });
    showAccountsSetup(nullptr);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(sawHidden);
}

}  // namespace
}  // namespace kv::setup
