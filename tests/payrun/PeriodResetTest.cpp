// The reset of the pay sheets for a new period: the slot rules with and
// without the time card, the loan instalment that runs out, the pay status
// from the employee's state, the registrations handed back, the cleared
// leave fields, and the reset of all pay sheets as one action.

#include "WizardFixture.h"

#include "data/Unitdata.h"
#include "payrun/PeriodReset.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"

namespace kv::payrun::test {

namespace {

class PeriodReset : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        addEmployee(1, {{"Aktief", "Aktief"}, {"Werksure", 160.0}, {"Uurtarief", 25.0}, {"Verlofinkrement", 1.25},
                        {"Verlofbegin", 12.0}, {"LBS", "Ongeregistreer"}, {"WVF", "Ongeregistreer"},
                        {"Vakbond", "Ongeregistreer"}});
    }

    static ResetTables tables() { return {*fd().Table16, *fd().Table12}; }

    // Resets pay sheet 1 alone, as the period close does for each pay sheet.
    static void resetSheetOne(bool timeCard)
    {
        openPaySheetTables();
        ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 1));
        ResetPaySheetForNewPeriod(tables(), timeCard, nullptr);
    }

    static double num(int number, const QString &field) { return sheet(number, field).toDouble(); }
    static QVariant employee(int number, const QString &field) { return stored("AANSTEL", "Nommer", number, field); }
};

// Earning slot n carries quantity n and tariff 10 n; the employee works 160
// hours at 25 an hour.
struct EarningCase {
    int slot;
    int code;
    double quantityOff, tariffOff;  // time card off
    double quantityOn, tariffOn;    // time card on
};

const EarningCase kEarnings[] = {
    {1, 6, 160, 25, 1, 25},   // rule 6: the card keeps the hours of slots 1 to 3
    {2, 0, 0, 0, 2, 0},       // rule 0: the tariff goes even with the card
    {3, 4, 0, 30, 3, 30},     // rule 4: overtime keeps its rate
    {4, 6, 160, 25, 160, 25}, // slots 4 to 10 do not come from the card
    {5, 0, 0, 0, 0, 0},
    {6, 4, 0, 60, 0, 60},
    {7, 5, 7, 0, 7, 0},       // rule 5: the quantity stays, the rate goes
    {8, 1, 8, 80, 8, 80},
    {9, 3, 9, 90, 9, 90},     // an earning with the loan rule stays as it was
    {10, 2, 10, 100, 10, 100},
};

// Writes the slots of the cases on pay sheet 1.
void writeEarningSlots(store::Table &sheets)
{
    store::OpenFor open(sheets);
    ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 1));
    sheets.Edit();
    for (const EarningCase &c : kEarnings) {
        sheets.FieldByName(QStringLiteral("Vas%1").arg(c.slot)).SetAsInteger(c.code);
        sheets.FieldByName(QStringLiteral("Hoev%1").arg(c.slot)).SetAsFloat(c.slot);
        sheets.FieldByName(QStringLiteral("Tarief%1").arg(c.slot)).SetAsCurrency(10.0 * c.slot);
    }
    sheets.Post();
}

TEST_F(PeriodReset, EachEarningRuleWithAndWithoutTheTimeCard)
{
    for (bool timeCard : {false, true}) {
        SCOPED_TRACE(timeCard ? "time card on" : "time card off");
        fd().closeAll();
        {
            store::Table &sheets = *fd().Table16;
            sheets.Open();
            sheets.EmptyTable();
            sheets.Close();
        }
        addSheet(1, QStringLiteral("Een"));
        writeEarningSlots(*fd().Table16);
        resetSheetOne(timeCard);
        fd().closeAll();
        for (const EarningCase &c : kEarnings) {
            SCOPED_TRACE(QStringLiteral("slot %1 rule %2").arg(c.slot).arg(c.code).toStdString());
            EXPECT_DOUBLE_EQ(num(1, QStringLiteral("Hoev%1").arg(c.slot)), timeCard ? c.quantityOn : c.quantityOff);
            EXPECT_DOUBLE_EQ(num(1, QStringLiteral("Tarief%1").arg(c.slot)), timeCard ? c.tariffOn : c.tariffOff);
        }
    }
}

// Amount A and paired balance B as posting left them; what the reset stores.
struct DeductionCase {
    const char *what;
    int slot;
    int code;
    double amount, balance;
    double newAmount, newBalance;
};

QString balanceOf(int slot)
{
    return QStringLiteral("Bal%1").arg(slot <= 2 ? slot + 8 : slot - 2);
}

TEST_F(PeriodReset, EachDeductionRuleAndTheInstalmentThatRunsOut)
{
    const DeductionCase cases[] = {
        {"rule 0 gives the amount back to the debt", 3, 0, 300, 700, 0, 1000},
        {"rule 0 on slot 1, whose balance is Bal9", 1, 0, 300, 700, 0, 1000},
        {"rule 0 on slot 2, whose balance is Bal10", 2, 0, 40, 60, 0, 100},
        {"rule 5 on a deduction clears it", 4, 5, 300, 700, 0, 1000},
        {"rule 6 on a deduction clears it", 5, 6, 300, 700, 0, 1000},
        {"rule 1 keeps", 6, 1, 300, 700, 300, 700},
        {"rule 4 on a deduction keeps", 7, 4, 300, 700, 300, 700},
        {"instalment with debt left", 3, 3, 300, 400, 300, 400},
        {"instalment, debt nearly paid: the last one is what is left", 3, 3, 300, -200, 100, 0},
        {"instalment paid off exactly", 3, 3, 100, -100, 0, 0},
        {"instalment overpaid", 8, 3, 300, -400, 0, -100},
        {"negative instalment", 10, 3, -50, 200, 0, 150},
        {"instalment already 0 stays 0", 9, 3, 0, 0, 0, 0},
    };
    for (const DeductionCase &c : cases) {
        SCOPED_TRACE(c.what);
        fd().closeAll();
        {
            store::Table &sheets = *fd().Table16;
            sheets.Open();
            sheets.EmptyTable();
            sheets.Close();
        }
        const QByteArray rule = "A_Vas" + QByteArray::number(c.slot);
        const QByteArray amount = "Bedrag" + QByteArray::number(c.slot);
        const QByteArray balance = balanceOf(c.slot).toLatin1();
        addSheet(1, QStringLiteral("Een"),
                 {{rule.constData(), c.code}, {amount.constData(), c.amount}, {balance.constData(), c.balance}});
        resetSheetOne(false);
        fd().closeAll();
        EXPECT_DOUBLE_EQ(num(1, QString::fromLatin1(amount)), c.newAmount);
        EXPECT_DOUBLE_EQ(num(1, balanceOf(c.slot)), c.newBalance);
    }
}

TEST_F(PeriodReset, PayStatusFollowsTheEmployeesStateExactly)
{
    addEmployee(2, {{"Aktief", "Onaktief"}});
    addEmployee(3, {{"Aktief", "aktief"}});
    addSheet(1, QStringLiteral("Een"), {{"Betaal", "Betaal nie"}});
    addSheet(2, QStringLiteral("Twee"), {{"Betaal", "Betaal"}});
    addSheet(3, QStringLiteral("Drie"), {{"Betaal", "Betaal"}});
    openPaySheetTables();
    resetAllPaySheets(tables(), false, nullptr);
    fd().closeAll();
    EXPECT_EQ(sheet(1, "Betaal").toString(), "Betaal");
    EXPECT_EQ(sheet(2, "Betaal").toString(), "Betaal nie");
    EXPECT_EQ(sheet(3, "Betaal").toString(), "Betaal nie");
}

TEST_F(PeriodReset, LeaveAndRegistrationsAreHandedOverAndTheLeaveFieldsCleared)
{
    addSheet(1, QStringLiteral("Een"),
             {{"Betaal", "Betaal nie"}, {"LBS", "Geregistreer"}, {"WVF", "Geregistreer"},
              {"Vakbond", "Geregistreer"}, {"BV", 1.0}, {"OV", 2.0}, {"SV", 3.0}, {"MV", 4.0}, {"Afwesig", 5.0},
              {"Opmerking", "Siek"}, {"Verlofink", 9.0}, {"UreGewerk", 170.0}, {"Beskr1", "Basies"}});
    resetSheetOne(false);
    fd().closeAll();
    EXPECT_DOUBLE_EQ(num(1, "Verlofink"), 1.25);
    for (const char *field : {"BV", "OV", "SV", "MV", "Afwesig"})
        EXPECT_TRUE(sheet(1, field).isNull()) << field;
    EXPECT_EQ(sheet(1, "Opmerking").toString(), "");
    EXPECT_DOUBLE_EQ(num(1, "UreGewerk"), 170.0);
    EXPECT_EQ(sheet(1, "Beskr1").toString(), "Basies");
    for (const char *field : {"LBS", "WVF", "Vakbond"})
        EXPECT_EQ(employee(1, field).toString(), "Geregistreer") << field;
    EXPECT_DOUBLE_EQ(employee(1, "Verlofbegin").toDouble(), 0.0);
}

// Without a personnel record the pay sheet is reset as if that record were
// empty; no personnel record is made for it.
TEST_F(PeriodReset, APaySheetWithoutPersonnelRecordReadsAnEmptyOne)
{
    addSheet(5, QStringLiteral("Vyf"), {{"Vas1", 6}, {"Hoev1", 8.0}, {"Tarief1", 40.0}, {"Verlofink", 2.0}});
    openPaySheetTables();
    resetAllPaySheets(tables(), false, nullptr);
    fd().closeAll();
    EXPECT_EQ(sheet(5, "Betaal").toString(), "Betaal nie");
    EXPECT_DOUBLE_EQ(num(5, "Hoev1"), 0.0);
    EXPECT_DOUBLE_EQ(num(5, "Tarief1"), 0.0);
    EXPECT_DOUBLE_EQ(num(5, "Verlofink"), 0.0);
    EXPECT_EQ(employee(5, "Nommer").toString(), "<no row>");
}

// Neither the order nor a filter left on the pay sheets leaves one out.
TEST_F(PeriodReset, AllPaySheetsAreResetAndTheBarStepsOncePerSheet)
{
    addEmployee(2, {{"Aktief", "Aktief"}});
    addEmployee(3, {{"Aktief", "Aktief"}});
    for (int n : {3, 1, 2})
        addSheet(n, QStringLiteral("Sheet %1").arg(n), {{"Betaal", "Betaal nie"}, {"Vas2", 0}, {"Hoev2", 5.0}});
    openPaySheetTables();
    fd().Table16->SetIndexFieldNames(QStringLiteral("Naam"));
    fd().Table16->SetFilter(QStringLiteral("( Nommer <= 1 )"));
    fd().Table16->SetFiltered(true);
    ui::ProgressBar bar;
    bar.SetPosition(7);
    resetAllPaySheets(tables(), false, &bar);
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.Position(), 3);
    fd().closeAll();
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(sheet(n, "Betaal").toString(), "Betaal") << n;
        EXPECT_DOUBLE_EQ(num(n, "Hoev2"), 0.0) << n;
    }
}

// A store that a table rule cancels silently ends the reset with a message
// naming the pay sheet; the pay sheets reset before it are as they were.
TEST_F(PeriodReset, AnAbortPartWayIsReportedAndUndoesEveryReset)
{
    addEmployee(2, {{"Aktief", "Aktief"}});
    addSheet(1, QStringLiteral("Een"), {{"Betaal", "Betaal nie"}, {"Opmerking", "een"}});
    addSheet(2, QStringLiteral("Twee"), {{"Betaal", "Betaal nie"}, {"Opmerking", "twee"}});
    openPaySheetTables();
    store::Table &staff = *fd().Table12;
    const auto rule = staff.BeforePost;
    staff.BeforePost = [rule](store::DataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Nommer")).AsInteger() == 2)
            Abort();
        if (rule)
            rule(ds);
    };
    try {
        resetAllPaySheets(tables(), false, nullptr);
        ADD_FAILURE() << "the reset went through";
    } catch (const AbortError &) {
        ADD_FAILURE() << "the abort was passed on silently";
    } catch (const KovaldiError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("pay sheet 2"))) << error.message().toStdString();
    }
    staff.BeforePost = rule;
    EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
    EXPECT_EQ(staff.State(), store::DataSetState::Browse);
    fd().closeAll();
    EXPECT_EQ(sheet(1, "Betaal").toString(), "Betaal nie");
    EXPECT_EQ(sheet(1, "Opmerking").toString(), "een");
    EXPECT_DOUBLE_EQ(employee(1, "Verlofbegin").toDouble(), 12.0);
}

// Counts what a dataset tells its controls and details.
class Events : public store::DataSetListener {
public:
    explicit Events(store::DataSet &ds) : m_ds(ds) { m_ds.addListener(this); }
    ~Events() override { m_ds.removeListener(this); }
    void dataSetEvent(store::DataSet &, store::DataEvent) override { ++count; }
    int count = 0;

private:
    store::DataSet &m_ds;
};

// While the pay-sheet form is open the employees follow the pay sheet. The
// walk still meets each pay sheet's own employee (rule 6 takes the hours and
// rate from it), tells the controls nothing per pay sheet, and leaves the
// employees following the pay sheets with the shown figures worked out.
TEST_F(PeriodReset, TheWalkMeetsEachEmployeeAndTellsTheControlsOnce)
{
    for (int n = 2; n <= 6; ++n)
        addEmployee(n, {{"Aktief", "Aktief"}, {"Werksure", 100.0 + n}, {"Uurtarief", 10.0 * n}});
    for (int n = 1; n <= 6; ++n)
        addSheet(n, QStringLiteral("Sheet %1").arg(n), {{"Vas1", 6}, {"Hoev1", 1.0}, {"Tarief1", 1.0}});
    openPaySheetTables();
    store::Table &staff = *fd().Table12;
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.SetMasterSource(fd().DataSource16);
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 3));

    Events sheets(*fd().Table16), employees(staff);
    resetAllPaySheets(tables(), false, nullptr);
    EXPECT_LE(sheets.count, 2);
    EXPECT_LE(employees.count, 8);  // the link taken off and put back, nothing per pay sheet

    EXPECT_EQ(staff.MasterSource(), fd().DataSource16);
    EXPECT_EQ(staff.IndexName(), QStringLiteral("SNumeries"));
    const int shown = fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger();
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), shown);
    // Bedr1 is worked out from the reset quantity and tariff.
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName(QStringLiteral("Bedr1")).AsFloat(), (100.0 + shown) * 10.0 * shown);
    staff.SetMasterSource(nullptr);
    staff.SetMasterFields(QString());
    fd().closeAll();
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(num(n, "Hoev1"), n == 1 ? 160.0 : 100.0 + n);
        EXPECT_DOUBLE_EQ(num(n, "Tarief1"), n == 1 ? 25.0 : 10.0 * n);
    }
}

// A personnel record that already holds what the reset gives it is not
// stored again; one whose registration the pay sheet changed is.
TEST_F(PeriodReset, APersonnelRecordThatHoldsItAlreadyIsNotStoredAgain)
{
    addEmployee(2, {{"Aktief", "Aktief"}, {"Verlofbegin", 0.0}, {"LBS", "Geregistreer"}, {"WVF", "Geregistreer"},
                    {"Vakbond", "Ongeregistreer"}});
    addSheet(1, QStringLiteral("Een"), {{"LBS", "Ongeregistreer"}, {"WVF", "Ongeregistreer"}, {"Vakbond", "Ongeregistreer"}});
    addSheet(2, QStringLiteral("Twee"), {{"LBS", "Geregistreer"}, {"WVF", "Ongeregistreer"}, {"Vakbond", "Ongeregistreer"}});
    openPaySheetTables();
    store::Table &staff = *fd().Table12;
    QList<int> stores;
    const auto rule = staff.BeforePost;
    staff.BeforePost = [&stores, rule](store::DataSet &ds) {
        stores << ds.FieldByName(QStringLiteral("Nommer")).AsInteger();
        if (rule)
            rule(ds);
    };
    resetAllPaySheets(tables(), false, nullptr);
    EXPECT_EQ(stores, (QList<int>{1, 2}));  // 1: piecework hours 12; 2: the UIF registration
    stores.clear();
    resetAllPaySheets(tables(), false, nullptr);
    // Compared by emptiness: equality of two empty lists hands memcmp a null pointer.
    EXPECT_TRUE(stores.isEmpty()) << stores.size() << " rows stored";
    staff.BeforePost = rule;
    fd().closeAll();
    EXPECT_EQ(employee(2, "WVF").toString(), "Ongeregistreer");
    EXPECT_DOUBLE_EQ(employee(1, "Verlofbegin").toDouble(), 0.0);
}

}  // namespace

}  // namespace kv::payrun::test
