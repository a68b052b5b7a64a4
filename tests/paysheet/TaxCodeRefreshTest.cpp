/*
 * Checks the pay-sheet form's tax-code and ETI helpers against the tables of a test payroll. One
 * payroll serves a whole suite, and the base fixture empties its tables before each test, so a
 * test sees just the rows it adds. The code tests turn a button name into a slot and the slot into
 * a field, then read back what was stored there. The ETI tests add employees and history first,
 * link the employees to the pay sheets after that, run the refresh and read the result through a
 * separate cursor.
 */
#include "paysheet/TaxCodeRefresh.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace kv::paysheet {
namespace {

using store::Table;

class PayrollTest : public ::testing::Test {
protected:
    // gtest runs this once for each suite derived from the fixture, so TaxCodes and EtiRefresh
    // each get a payroll of their own through the same static pointer.
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        // These globals outlive a test, so they are set again each time rather than trusted to
        // hold their first values.
        data::UserLevel = 5;
        data::PaySheetOpen = false;
        // Rows stay in the shared payroll between tests. Without the emptying, record counts and
        // Locate calls would meet the rows of an earlier test.
        for (Table *t : {fd().Table16, fd().Table12, fd().TableOntslag, fd().Table43}) {
            t->Open();
            t->EmptyTable();
        }
    }

    void TearDown() override { fd().closeAll(); }

    data::TFormdata &fd() { return s_payroll->formdata(); }

    // Only the number is filled in, since that is the field the employees are linked by.
    void addPaySheet(int number)
    {
        fd().Table16->Append();
        (*fd().Table16)["Nommer"].SetAsInteger(number);
        fd().Table16->Post();
    }

    static test::TestPayroll *s_payroll;
};

test::TestPayroll *PayrollTest::s_payroll = nullptr;

// ---- the code list ---------------------------------------------------------------

class TaxCodes : public PayrollTest {
protected:
    // The base fixture goes first because it opens and empties the tables. The two codes cover
    // both kinds the tests need, one that is a number and one that is not, and the single pay
    // sheet is the current record the code is written to.
    void SetUp() override
    {
        PayrollTest::SetUp();
        addCode(36, "3601");
        addCode(38, "ABC");
        addPaySheet(5);
    }

    void addCode(int group, const char *code)
    {
        Table &codes = *fd().Table43;
        codes.Append();
        codes["Grp"].SetAsInteger(group);
        codes["Kode"].SetAsString(QString::fromLatin1(code));
        codes.Post();
    }

    // The pay sheet's codes that are not empty, by field.
    std::map<QString, QString> filledCodes()
    {
        // Reads the current pay sheet only. Empty slots are left out, so comparing with a map of
        // one entry also proves that the other nineteen slots hold nothing.
        std::map<QString, QString> out;
        for (int slot = 1; slot <= 20; ++slot) {
            const QString field = codeFieldOfSlot(slot);
            const QString code = (*fd().Table16)[field].AsString();
            if (!code.isEmpty())
                out[field] = code;
        }
        return out;
    }
};

TEST_F(TaxCodes, TheChosenCodeGoesIntoTheSlotOfItsButton)
{
    // A foreign row expects a code 50 higher than the one chosen: 3601 becomes 3651. The button
    // number is not the slot number, so SpeedButton29 leads to slot 15 and Kode15.
    struct Case {
        const char *button;
        const char *code;  // the code row double-clicked
        bool foreign;
        const char *field;
        const char *written;
    } const cases[] = {
        {"SpeedButton29", "3601", false, "Kode15", "3601"},
        {"SpeedButton29", "3601", true, "Kode15", "3651"},
        {"SpeedButton1", "3601", false, "Kode01", "3601"},
        {"SpeedButton25", "3601", true, "Kode10", "3651"},
        {"SpeedButton22", "3601", false, "Kode11", "3601"},
        {"SpeedButton34", "3601", false, "Kode20", "3601"},
        {"SpeedButton15", "ABC", false, "Kode05", "ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.foreign ? " foreign" : ""));
        Table &sheets = *fd().Table16;
        sheets.Edit();
        // Clears what the previous case wrote. A code left in another slot would show up as a
        // second entry in the map.
        for (int slot = 1; slot <= 20; ++slot)
            sheets[codeFieldOfSlot(slot)].Clear();
        sheets.Post();
        // The code is taken from the current row of the code table, so the row must be found
        // before the call.
        ASSERT_TRUE(fd().Table43->Locate("Kode", QString::fromLatin1(c.code)));

        writeChosenCode(sheets, codeSlotOfButton(QString::fromLatin1(c.button)), *fd().Table43, c.foreign);

        // Browse means that the call posted its edit itself. The Refresh after it makes the
        // comparison read the stored record.
        EXPECT_EQ(sheets.State(), store::DataSetState::Browse);
        sheets.Refresh();
        EXPECT_EQ(filledCodes(), (std::map<QString, QString>{{c.field, c.written}}));
    }
}

TEST_F(TaxCodes, AForeignCodeOfNoNumberIsWrittenEmpty)
{
    Table &sheets = *fd().Table16;
    sheets.Edit();
    // Kode05 starts out filled, so an empty result shows that the old code was overwritten and not
    // merely left alone. "ABC" has no number to which the foreign 50 could be added.
    sheets["Kode05"].SetAsString("3601");
    sheets.Post();
    ASSERT_TRUE(fd().Table43->Locate("Kode", "ABC"));

    writeChosenCode(sheets, 5, *fd().Table43, true);

    EXPECT_TRUE(filledCodes().empty());
}

TEST_F(TaxCodes, PendingEditsArePostedWithTheCodeAndWithoutOne)
{
    Table &sheets = *fd().Table16;
    ASSERT_TRUE(fd().Table43->Locate("Kode", "3601"));
    // Slot 12 is a real slot, while 0 and 21 lie just outside 1 to 20. For those two no code is
    // written, yet the clerk's open edit must still be stored.
    for (const int slot : {12, 0, 21}) {
        SCOPED_TRACE(slot);
        sheets.Edit();
        // Gives each pass its own value, 12.5, 0.5 or 21.5, so that a value stored by an earlier
        // pass cannot satisfy the check. Halves are exact in binary, which allows a plain equality
        // test.
        sheets["Hoev1"].SetAsFloat(slot + 0.5);
        // Removes the code of the slot 12 pass. Otherwise the passes for 0 and 21 would find
        // "3601" still there.
        sheets["Kode12"].Clear();

        writeChosenCode(sheets, slot, *fd().Table43, false);

        sheets.Refresh();
        EXPECT_EQ(sheets["Hoev1"].AsFloat(), slot + 0.5);
        EXPECT_EQ(sheets["Kode12"].AsString(), slot == 12 ? "3601" : "");
    }
}

TEST_F(TaxCodes, WithoutAPaySheetNothingIsWritten)
{
    // With no current record the call must neither append a row nor leave the table in an edit
    // state.
    fd().Table16->EmptyTable();

    writeChosenCode(*fd().Table16, 1, *fd().Table43, false);

    EXPECT_TRUE(fd().Table16->IsEmpty());
    EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
}

TEST(CodeSlots, OnlyTheTwentyCodeButtonsHaveSlots)
{
    EXPECT_EQ(codeSlotOfButton("SpeedButton5"), 0);  // no code button
    // The lookup minds upper and lower case. A name it does not know gives slot 0, and slot 0 in
    // turn gives an empty field name.
    EXPECT_EQ(codeSlotOfButton("speedbutton1"), 0);
    EXPECT_EQ(codeFieldOfSlot(0), "");
    EXPECT_EQ(codeFieldOfSlot(21), "");
    QStringList fields;
    // The buttons stand in slot order, not in the order of their numbers: SpeedButton22 comes
    // after 25 because it belongs to slot 11.
    for (const char *b : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton15",
                          "SpeedButton16", "SpeedButton17", "SpeedButton23", "SpeedButton24", "SpeedButton25",
                          "SpeedButton22", "SpeedButton26", "SpeedButton27", "SpeedButton28", "SpeedButton29",
                          "SpeedButton30", "SpeedButton31", "SpeedButton32", "SpeedButton33", "SpeedButton34"})
        fields << codeFieldOfSlot(codeSlotOfButton(QString::fromLatin1(b)));
    QStringList expected;
    for (int n = 1; n <= 20; ++n)
        expected << QStringLiteral("Kode%1").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(fields, expected);
}

TEST(SlotColumns, TheDescriptionsReachTheShownColumnGroup)
{
    // The panel is declared first so that it is destroyed last. The other way round it would
    // delete its children, which live on the stack.
    QWidget panel;
    QWidget descriptions(&panel), amounts(&panel), codes(&panel);
    descriptions.setGeometry(8, 0, 100, 300);
    amounts.setGeometry(260, 0, 200, 300);
    codes.setGeometry(180, 0, 200, 300);

    showSlotColumns(descriptions, codes, amounts);
    // The descriptions stretch from their own left edge to that of the shown group: 180 - 8 = 172
    // here, and 260 - 8 = 252 once the amounts are shown.
    EXPECT_EQ(descriptions.width(), 172);
    // isHidden tells whether the widget itself was hidden. isVisible would be false for all of
    // them, as the panel is not on screen.
    EXPECT_FALSE(codes.isHidden());
    EXPECT_TRUE(amounts.isHidden());

    showSlotColumns(descriptions, amounts, codes);
    EXPECT_EQ(descriptions.width(), 252);
    EXPECT_FALSE(amounts.isHidden());
    EXPECT_TRUE(codes.isHidden());
    EXPECT_FALSE(descriptions.isHidden());
}

// ---- the ETI date refresh ----------------------------------------------------

struct Employee {
    QDate engaged;
    QString eti;
    bool operator==(const Employee &) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Employee.
// It makes a failed comparison show the date and the mark.
void PrintTo(const Employee &e, std::ostream *os)
{
    *os << "{" << e.engaged.toString(Qt::ISODate).toStdString() << ", \"" << e.eti.toStdString() << "\"}";
}

// The employees follow the pay sheets and their history rows the employees,
// as the pay-sheet form links them while it is open.
class EtiRefresh : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        // Pins the day the data rules work with, so that the results do not depend on when the
        // test runs.
        data::setRulesToday(QDate(2025, 6, 1));
    }

    void TearDown() override
    {
        Table &staff = *fd().Table12;
        // The data module lives as long as the suite. A link left on would narrow the employee
        // table for the next test, so the source, the fields and the index are all put back before
        // the tables close.
        staff.SetMasterSource(nullptr);
        staff.SetMasterFields(QString());
        staff.SetIndexName(QStringLiteral("Numeries"));
        data::setRulesToday(QDate());
        PayrollTest::TearDown();
    }

    void addEmployee(int number, const QDate &engaged, const QString &eti)
    {
        Table &staff = *fd().Table12;
        staff.Append();
        staff["Nommer"].SetAsInteger(number);
        staff["Datum indiens"].SetValue(engaged);
        staff["ETI"].SetAsString(eti);
        staff.Post();
    }

    void addHistory(int number, const QDate &engaged, const QDate &dismissed)
    {
        // Works through a table object of its own, so the module's history cursor stays where it
        // is.
        Table rows;
        rows.SetDatabaseName(fd().Table12->DatabaseName());
        rows.SetTableName(QStringLiteral("Ontslag"));
        rows.Open();
        rows.Append();
        rows["Nommer"].SetAsInteger(number);
        // An invalid date is stored as an empty field. That is how a test makes a row without a
        // dismissal, or one without an engagement date.
        for (const auto &[field, date] : {std::pair{"Indiensdatum", engaged}, std::pair{"Ontslagdatum", dismissed}})
            date.isValid() ? rows[field].SetValue(date) : rows[field].Clear();
        rows.Post();
    }

    void linkAsThePaySheetFormDoes()
    {
        Table &staff = *fd().Table12;
        // The index and the field are set before the source, so that both are in place when the
        // link takes hold. From then on the employee table shows the employee of the current pay
        // sheet.
        staff.SetIndexName(QStringLiteral("Snumeries"));
        staff.SetMasterFields(QStringLiteral("Nommer"));
        staff.SetMasterSource(fd().DataSource16);
    }

    Employee employee(int number)
    {
        // A fresh cursor reads what is stored, whatever the link on the module's own table lets
        // through.
        Table staff;
        staff.SetDatabaseName(fd().Table12->DatabaseName());
        staff.SetTableName(QStringLiteral("AANSTEL"));
        staff.Open();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(staff.Locate("Nommer", number));
        return {staff["Datum indiens"].AsDate(), staff["ETI"].AsString()};
    }
};

// The mark is stored as the certificate and the reconciliation file read
// it: the "X" the employee form once offered is the clerk's "Y".
TEST_F(EtiRefresh, EngagementDatesComeFromTheLastHistoryRowAndMarksAreStoredAsRead)
{
    addEmployee(1, QDate(2012, 1, 1), "X");      // history: engaged again in 2014
    addHistory(1, QDate(2010, 3, 1), QDate(2011, 6, 30));
    addHistory(1, QDate(2014, 2, 1), QDate());
    addEmployee(2, QDate(2012, 5, 5), "Y");      // no history
    addEmployee(3, QDate(2015, 7, 1), "N");      // last history row without an engagement date
    addHistory(3, QDate(2009, 1, 1), QDate(2010, 1, 1));
    // The last row counts even when its engagement date is empty. The employee then keeps 1 July
    // 2015, and the 2009 row is not used instead.
    addHistory(3, QDate(), QDate(2016, 1, 31));
    addEmployee(4, QDate(2016, 8, 1), "X");      // no history, old mark
    addEmployee(5, QDate(2016, 8, 1), "y");      // typed into the list
    addEmployee(6, QDate(2016, 8, 1), "n");
    addEmployee(8, QDate(2016, 8, 1), "?");            // no mark the program knows: left alone
    for (const int number : {1, 2, 3, 4, 5, 6, 7, 8})  // pay sheet 7 has no employee record
        addPaySheet(number);
    linkAsThePaySheetFormDoes();

    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);

    EXPECT_TRUE(fd().Table16->Eof());
    // The pay sheet without an employee neither stops the walk nor loses its row.
    EXPECT_EQ(fd().Table16->RecordCount(), 8);
    EXPECT_EQ(employee(1), (Employee{QDate(2014, 2, 1), "Y"}));
    EXPECT_EQ(employee(2), (Employee{QDate(2012, 5, 5), "Y"}));
    EXPECT_EQ(employee(3), (Employee{QDate(2015, 7, 1), "N"}));
    EXPECT_EQ(employee(4), (Employee{QDate(2016, 8, 1), "Y"}));
    EXPECT_EQ(employee(5), (Employee{QDate(2016, 8, 1), "Y"}));
    EXPECT_EQ(employee(6), (Employee{QDate(2016, 8, 1), "N"}));
    EXPECT_EQ(employee(8), (Employee{QDate(2016, 8, 1), "?"}));
    // Engaged before October 2013 until the refresh, a candidate after it.
    ASSERT_TRUE(fd().Table16->Locate("Nommer", 1));
    // Read through the link: locating pay sheet 1 brings up employee 1 in the module's own table.
    EXPECT_TRUE((*fd().Table12)["ETICandidate"].AsBoolean());
}

// Counts what a dataset tells its controls.
class Events : public store::DataSetListener {
public:
    explicit Events(store::DataSet &ds) : m_ds(ds) { m_ds.addListener(this); }
    // The dataset outlives this counter, so it must not keep a pointer to it.
    ~Events() override { m_ds.removeListener(this); }
    void dataSetEvent(store::DataSet &, store::DataEvent) override { ++count; }
    int count = 0;

private:
    store::DataSet &m_ds;
};

TEST_F(EtiRefresh, TheWalkTellsTheControlsOnceAndStoresAllOrNothing)
{
    for (int number = 1; number <= 6; ++number) {
        // Every employee has an old mark to convert, so the walk has six stores to make and the
        // fifth is sure to come.
        addEmployee(number, QDate(2012, 1, number), "X");
        addPaySheet(number);
    }
    addHistory(4, QDate(2019, 4, 1), QDate());
    linkAsThePaySheetFormDoes();

    // The fifth employee's store fails: none of the six is changed.
    int posts = 0;
    // Takes the place of the module's own handler. Four stores succeed before the throw, and the
    // check below shows that these are undone too.
    fd().Table12->BeforePost = [&posts](store::DataSet &) {
        if (++posts == 5)
            throw KovaldiError(QStringLiteral("disk full"));
    };
    EXPECT_THROW(refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag), KovaldiError);
    // The lambda refers to a local counter, so it must not stay on a table that lives longer than
    // the test.
    fd().Table12->BeforePost = data::Table12BeforePost;
    for (int number = 1; number <= 6; ++number)
        EXPECT_EQ(employee(number), (Employee{QDate(2012, 1, number), "X"})) << number;

    // Listening starts after the failed walk, so only the events of the successful one are
    // counted.
    Events sheets(*fd().Table16), staff(*fd().Table12);
    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);
    EXPECT_LE(sheets.count, 1);
    EXPECT_LT(staff.count, 6);  // taking the link off and on again, nothing per pay sheet
    EXPECT_EQ(employee(4), (Employee{QDate(2019, 4, 1), "Y"}));
    EXPECT_EQ(employee(6), (Employee{QDate(2012, 1, 6), "Y"}));
    // The employees follow the pay sheet the walk ended on.
    EXPECT_EQ((*fd().Table12)["Nommer"].AsInteger(), 6);
    // Moving the pay sheets must move the employees again, which proves that the link was put
    // back.
    fd().Table16->First();
    EXPECT_EQ((*fd().Table12)["Nommer"].AsInteger(), 1);
}

// The refresh runs at every showing of the pay-sheet form: an employee
// whose date and mark are as the last refresh left them is not stored again.
TEST_F(EtiRefresh, ALaterRefreshStoresOnlyTheEmployeesThatChange)
{
    for (int number = 1; number <= 4; ++number) {
        addEmployee(number, QDate(2012, 1, number), number == 3 ? "X" : "");
        addPaySheet(number);
    }
    addHistory(2, QDate(2018, 2, 1), QDate());
    linkAsThePaySheetFormDoes();
    // This first run does the real work: employee 2 takes the date of the history row and the mark
    // of employee 3 becomes "Y". The second run should then find nothing to store.
    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);

    QList<int> stores;
    // Notes the number and passes the row on to the module's handler, so the stores behave as they
    // do in the program.
    fd().Table12->BeforePost = [&stores](store::DataSet &ds) {
        stores << ds["Nommer"].AsInteger();
        data::Table12BeforePost(ds);
    };
    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);
    // Compared by emptiness: equality of two empty lists hands memcmp a null pointer.
    EXPECT_TRUE(stores.isEmpty()) << stores.size() << " rows stored";
    // One new history row should cause one store, that of employee 4.
    addHistory(4, QDate(2020, 6, 1), QDate());
    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);
    fd().Table12->BeforePost = data::Table12BeforePost;
    EXPECT_EQ(stores, QList<int>{4});
    EXPECT_EQ(employee(2), (Employee{QDate(2018, 2, 1), ""}));
    EXPECT_EQ(employee(3), (Employee{QDate(2012, 1, 3), "Y"}));
    EXPECT_EQ(employee(4), (Employee{QDate(2020, 6, 1), ""}));
}

// A date typed on the employee is kept where the refresh reads it: it
// survives every showing of the pay-sheet form, and the ETI figures read it.
TEST_F(EtiRefresh, ADateTypedOnTheEmployeeSurvivesTheRefresh)
{
    addEmployee(1, QDate(2013, 9, 30), "");  // the service record's date, a day before ETI began
    addHistory(1, QDate(2013, 9, 30), QDate());
    addEmployee(2, QDate(2012, 5, 5), "");  // no service record
    for (const int number : {1, 2})
        addPaySheet(number);
    Table &staff = *fd().Table12;
    // The dates are typed before the link is made, while Locate can still reach each employee. For
    // employee 1 the date must get through to the service record as well, because the refresh
    // reads it there and would otherwise put 30 September back.
    for (const auto &[number, typed] : {std::pair{1, QDate(2013, 10, 1)}, std::pair{2, QDate(2014, 3, 1)}}) {
        ASSERT_TRUE(staff.Locate("Nommer", number));
        staff.Edit();
        staff["Datum indiens"].SetValue(typed);
        staff.Post();
    }
    linkAsThePaySheetFormDoes();

    // The second showing catches a refresh that keeps the date once but leaves behind something
    // that undoes it the next time.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);
        EXPECT_EQ(employee(1), (Employee{QDate(2013, 10, 1), ""}));
        EXPECT_EQ(employee(2), (Employee{QDate(2014, 3, 1), ""}));
        ASSERT_TRUE(fd().Table16->Locate("Nommer", 1));
        EXPECT_TRUE((*fd().Table12)["ETICandidate"].AsBoolean());
    }
}

}  // namespace
}  // namespace kv::paysheet
