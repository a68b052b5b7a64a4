// The other table rules of the data module, exercised through the tables'
// own operations (insert, edit, post, delete, read) on a payroll made from
// the template.

#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableLayouts.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace kv;
using namespace kv::data;

namespace {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;



class TableRules : public ::testing::Test {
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
        UserLevel = 5;
        PaySheetOpen = false;
        setRulesToday(QDate(2025, 6, 1));
    }

    void TearDown() override
    {
        setMainWindow(nullptr);
        fd().closeAll();
        UserLevel = 0;
        PaySheetOpen = false;
        setRulesToday(QDate());
        EmployeeFormUpdate = nullptr;
        ShowRuleError = nullptr;
        PieceworkForm = {};
        setHistoryViewPeriods(fd(), 0, 0);
    }

    static TFormdata &fd() { return s_payroll->formdata(); }

    // Opens the table emptied.
    static store::Table &fresh(store::Table *t)
    {
        t->Open();
        t->EmptyTable();
        return *t;
    }

    static void setValues(store::DataSet &ds, Values values)
    {
        for (const auto &[field, value] : values)
            ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
    }

    static void append(store::DataSet &ds, Values values)
    {
        ds.Append();
        setValues(ds, values);
        ds.Post();
    }

    static void edit(store::DataSet &ds, Values values)
    {
        ds.Edit();
        setValues(ds, values);
        ds.Post();
    }

    // A row written past the data module's rules, as an import would.
    void appendUnguarded(const QString &table, Values values)
    {
        store::Table raw;
        raw.SetDatabaseName(s_payroll->payrollFolder());
        raw.SetTableName(table);
        raw.Open();
        append(raw, values);
    }

    static test::TestPayroll *s_payroll;
};

test::TestPayroll *TableRules::s_payroll = nullptr;

// ---- pay sheets --------------------------------------------------------------

TEST_F(TableRules, TheBalanceOfAnUnchangedSlotFollowsItsDeduction)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 1}, {"Bal1", 1000}, {"Bedrag3", 100}, {"Bal9", 500}, {"Bedrag1", 20}, {"Bal7", 70}});
    edit(sheets, {{"Bedrag3", 150}, {"Bedrag1", 10}});
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 950);
    EXPECT_EQ(sheets.FieldByName("Bal9").AsFloat(), 510);  // deduction slot 1 pays off Bal9
    EXPECT_EQ(sheets.FieldByName("Bal7").AsFloat(), 70);
    EXPECT_TRUE(sheets.FieldByName("Bal10").IsNull());     // untouched slots stay empty

    edit(sheets, {{"Bedrag3", 200}, {"Bal1", 900}});  // a typed balance stays as typed
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 900);

    // Balances are compared to the cent: 900.004 reads 900.00 like the
    // remembered 900, so it counts as untouched and is worked out again.
    edit(sheets, {{"Bal1", 900.004}});
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 900);
    edit(sheets, {{"Bedrag3", 100}});
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 1000);
}

// The rules find their fields once per field set: a second cursor on the
// pay sheets with its fields in another order, edited in turn with the data
// module's, and the data module's cursor closed and opened again, each
// follow their own fields.
TEST_F(TableRules, TheBalanceRuleFollowsEachCursorsOwnFields)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 1}, {"Bal1", 1000}, {"Bedrag3", 100}});
    QStringList reversed;
    for (const store::FieldDef &f : findTableLayout("BSTAAT")->fieldDefs())
        reversed.prepend(f.name);
    store::Table other("other");
    other.SetDatabaseName(s_payroll->payrollFolder());
    other.SetTableName("BSTAAT");
    other.SetLayout(findTableLayout("BSTAAT")->subset(reversed));
    other.BeforeEdit = Table16BeforeEdit;
    other.BeforePost = Table16BeforePost;
    other.Open();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        edit(sheets, {{"Bedrag3", 100 + 10 * round}});
        other.Refresh();
        edit(other, {{"Bedrag3", 100 + 20 * round}});
        sheets.Refresh();
        sheets.Close();
        sheets.Open();
    }
    EXPECT_EQ(sheets.FieldByName("Bedrag3").AsFloat(), 140);
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 960);
}

TEST_F(TableRules, ANewPaySheetIsNotFollowedUp)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 1}, {"Bal1", 1000}, {"Bedrag3", 100}});
    EXPECT_EQ(sheets.FieldByName("Bal1").AsFloat(), 1000);
}

TEST_F(TableRules, DeletingAPaySheetNeedsLevelThreeOrFive)
{
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 4}, {"Magneetnr", "OUD"}});
    store::Table &sheets = fresh(fd().Table16);
    const struct {
        int level;
        bool allowed;
    } cases[] = {{1, false}, {2, false}, {4, false}, {3, true}, {5, true}};
    for (const auto &c : cases) {
        append(sheets, {{"Nommer", 4}, {"Magneetnr", QStringLiteral("K%1").arg(c.level)}});
        UserLevel = c.level;
        if (c.allowed) {
            EXPECT_NO_THROW(sheets.Delete()) << c.level;
            EXPECT_TRUE(sheets.IsEmpty()) << c.level;
            EXPECT_EQ(employees.FieldByName("Magneetnr").AsString(), QStringLiteral("K%1").arg(c.level));
        } else {
            try {
                sheets.Delete();
                ADD_FAILURE() << "level " << c.level << " deleted a pay sheet";
            } catch (const AbortError &) {
                ADD_FAILURE() << "level " << c.level << " refused silently";
            } catch (const KovaldiError &e) {
                EXPECT_EQ(e.message(), "Ongemagtigde operasie - te lae wagwoord");
            }
            EXPECT_EQ(sheets.RecordCount(), 1) << c.level;
            UserLevel = 5;
            sheets.Delete();
        }
    }
}

TEST_F(TableRules, TheEmptyFirstSheetIsRemovedAtAnyLevel)
{
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 4}, {"Magneetnr", "K4"}});
    fresh(fd().Table16);
    appendUnguarded("BSTAAT", {{"Naam", "Leeg"}, {"Magneetnr", "X"}});
    appendUnguarded("BSTAAT", {{"Nommer", 4}});
    store::Table &sheets = *fd().Table16;
    sheets.Refresh();
    UserLevel = 1;
    EXPECT_TRUE(removeEmptyFirstPaySheet(sheets));
    EXPECT_EQ(sheets.RecordCount(), 1);
    EXPECT_EQ(employees.FieldByName("Magneetnr").AsString(), "K4");
    EXPECT_FALSE(removeEmptyFirstPaySheet(sheets));
    EXPECT_THROW(sheets.Delete(), KovaldiError);  // the guard itself still holds
}

TEST_F(TableRules, RowsPostedWithoutTheirKeyAreCancelledSilently)
{
    for (store::Table *t : {fd().Table16, fd().Table12, fd().Table6}) {
        store::Table &table = fresh(t);
        table.Append();
        EXPECT_THROW(table.Post(), AbortError) << t->Name().toStdString();
        EXPECT_EQ(table.State(), store::DataSetState::Browse) << t->Name().toStdString();
        EXPECT_TRUE(table.IsEmpty()) << t->Name().toStdString();
    }
}

TEST_F(TableRules, NoNewPaySheetWhileThePaySheetFormIsOpen)
{
    store::Table &sheets = fresh(fd().Table16);
    sheets.Append();
    EXPECT_FALSE(sheets.FieldByName("Opstelling").AsBoolean());
    EXPECT_FALSE(sheets.FieldByName("Opstelling").IsNull());
    EXPECT_EQ(sheets.FieldByName("Betaal").AsString(), "Betaal");
    sheets.Cancel();
    PaySheetOpen = true;
    EXPECT_THROW(sheets.Append(), AbortError);
    EXPECT_EQ(sheets.State(), store::DataSetState::Browse);
}

TEST_F(TableRules, NewRowsGetTheirDefaults)
{
    store::Table &employees = fresh(fd().Table12);
    employees.Append();
    const struct {
        const char *field;
        QVariant value;
    } expected[] = {{"LBS", "Ongeregistreer"},   {"WVF", "Geregistreer"},         {"Vakbond", "Ongeregistreer"},
                    {"Aktief", "Aktief"},       {"Betaalmetode", "Kontantuitbetaling"}, {"Taalvoorkeur", "Afrikaans"},
                    {"Terminated", false},      {"Promoted", false},             {"Recruited", true},
                    {"Equity", true},           {"Permanent", false},            {"Trained", false},
                    {"Disabled", false},        {"Geboortedatum", QDate(1985, 6, 1)}};
    for (const auto &e : expected)
        EXPECT_EQ(employees.FieldByName(e.field).Value(), e.value) << e.field;
    employees.Cancel();

    store::Table &periods = fresh(fd().Table6);
    periods.Append();
    EXPECT_EQ(periods.FieldByName("Opdateer").AsString(), "NEE");
    periods.Cancel();

    store::Table &days = fresh(fd().TableBSUre);
    days.Append();
    EXPECT_FALSE(days.FieldByName("Holiday").IsNull());
    EXPECT_FALSE(days.FieldByName("Holiday").AsBoolean());
    days.Cancel();
}

TEST_F(TableRules, TheCompanyRecordGetsATaxTableWhenItHasNone)
{
    store::Table &company = *fd().Tablemagt;
    company.Open();
    edit(company, {{"BelastingTabelle", QVariant()}});
    EXPECT_EQ(company.FieldByName("BelastingTabelle").AsString(), "R.S.A.");
    edit(company, {{"BelastingTabelle", "Namibia"}});
    EXPECT_EQ(company.FieldByName("BelastingTabelle").AsString(), "Namibia");
}

// ---- employees ---------------------------------------------------------------

TEST_F(TableRules, TheIdNumberMustBeginWithTheBirthDate)
{
    kv::test::TestMainWindow window(false);
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 1}, {"ID nommer", "8503175800085"}, {"Geboortedatum", QDate(1985, 3, 17)}});
    EXPECT_TRUE(employees.FieldByName("IDGebore").IsNull());
    edit(employees, {{"Geboortedatum", QDate(1985, 3, 18)}});
    EXPECT_EQ(employees.FieldByName("IDGebore").AsString(), "ID korrespondeer nie met die geboortedatum nie !");
    window.english = true;
    employees.Refresh();
    EXPECT_EQ(employees.FieldByName("IDGebore").AsString(), "ID number does not correspond with date of birth !");
}

TEST_F(TableRules, TheAgeIsTakenAtTheTaxYearEndFromSixtyFive)
{
    store::Table &employees = fresh(fd().Table12);
    const struct {
        QVariant born;
        double age;
    } cases[] = {{QDate(1960, 12, 1), 65.24}, {QDate(1970, 12, 1), 54.50}, {QVariant(), 0}};
    append(employees, {{"Nommer", 1}});
    for (const auto &c : cases) {
        edit(employees, {{"Geboortedatum", c.born}});
        EXPECT_NEAR(employees.FieldByName("Ouderdom1").AsFloat(), c.age, 0.005) << c.born.toString().toStdString();
    }
    setRulesToday(QDate(2026, 1, 15));  // January: the tax year ends this February
    edit(employees, {{"Geboortedatum", QDate(1961, 2, 1)}});
    EXPECT_NEAR(employees.FieldByName("Ouderdom1").AsFloat(), 65.07, 0.005);
}

TEST_F(TableRules, TheEmployeesOtherFigures)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 1}, {"Hoev1", 40}, {"Tarief1", 30}});
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 1}, {"Werksure", 40}, {"Uurtarief", 25}, {"Benutting", 30},
                       {"Verlofopgehoop", 15}, {"BV", 4}, {"Verlofinkrement", 1.25},
                       {"Datum indiens", QDate(2013, 10, 1)}, {"Bekwaamheid", 5}, {"Betroubaar", 6}});
    auto f = [&](const char *field) { return employees.FieldByName(field).AsFloat(); };
    EXPECT_EQ(f("Pers"), 75);
    EXPECT_EQ(f("Beskikb"), 11);
    EXPECT_EQ(f("Verlofbal"), 12.25);
    EXPECT_EQ(f("Tot"), 1000);
    EXPECT_TRUE(employees.FieldByName("Totaal").IsNull());
    EXPECT_EQ(f("evalpunt"), 1);
    EXPECT_TRUE(employees.FieldByName("ETICandidate").AsBoolean());

    PaySheetOpen = true;
    edit(employees, {{"Werksure", 0}, {"Datum indiens", QDate(2013, 9, 30)}});
    EXPECT_DOUBLE_EQ(f("Pers"), 3000000);
    EXPECT_EQ(f("Totaal"), 1200);
    EXPECT_FALSE(employees.FieldByName("ETICandidate").AsBoolean());
}

TEST_F(TableRules, AnEmployeePostRunsTheEmployeeFormsUpdate)
{
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 1}});
    int updates = 0;
    EmployeeFormUpdate = [&] { ++updates; };
    edit(employees, {{"Werksure", 45}});
    append(employees, {{"Nommer", 2}});
    EXPECT_EQ(updates, 2);
}

// ---- the date employed and the service records ----------------------------------

// An employee and the service records (start, dismissal) of number 1; the
// service records' cursor follows the employee, as on the employee form.
class DateEmployed : public TableRules {
protected:
    using Period = std::pair<QDate, QDate>;

    void SetUp() override
    {
        TableRules::SetUp();
        fresh(fd().Table12);
        fresh(fd().TableOntslag);
    }

    void addEmployee(const QDate &engaged, const QList<Period> &periods)
    {
        append(employees(), {{"Nommer", 1}, {"Datum indiens", engaged.isValid() ? QVariant(engaged) : QVariant()}});
        for (const auto &[start, end] : periods)
            appendUnguarded("Ontslag", {{"Nommer", 1},
                                        {"Indiensdatum", start.isValid() ? QVariant(start) : QVariant()},
                                        {"Ontslagdatum", end.isValid() ? QVariant(end) : QVariant()}});
        fd().TableOntslag->Refresh();
    }

    store::Table &employees() { return *fd().Table12; }

    // The starts of number 1's service records, in the order entered.
    QList<QDate> starts()
    {
        QList<QDate> out;
        store::StatementLease st =
            employees().database().prepare(QStringLiteral("SELECT Indiensdatum FROM %1 WHERE Nommer = 1 ORDER BY rowid")
                                               .arg(fd().TableOntslag->qualifiedName()));
        while (st.step())
            out << QDate::fromString(st.columnText(0), Qt::ISODate);
        return out;
    }
};

TEST_F(DateEmployed, ATypedDateReachesTheLastServiceRecord)
{
    const QDate added(2025, 6, 1);
    const struct {
        const char *what;
        QList<Period> periods;
        QDate typed;
        QList<QDate> starts;
    } cases[] = {
        {"the open record of the day the employee was added", {{added, {}}}, {2025, 3, 1}, {{2025, 3, 1}}},
        {"engaged again: only the last period moves",
         {{{2010, 3, 1}, {2011, 6, 30}}, {added, {}}},
         {2014, 2, 1},
         {{2010, 3, 1}, {2014, 2, 1}}},
        {"a period that ended", {{{2020, 1, 1}, {2024, 12, 31}}}, {2019, 5, 1}, {{2019, 5, 1}}},
        {"a record without a start", {{{}, {2016, 1, 31}}}, {2015, 7, 1}, {{2015, 7, 1}}},
        {"no record: none is made", {}, {2025, 3, 1}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        addEmployee(added, c.periods);

        edit(employees(), {{"Datum indiens", c.typed}});

        EXPECT_EQ(starts(), c.starts);
        EXPECT_EQ(employees().FieldByName("Datum indiens").AsDate(), c.typed);
        // The service records shown beside the employee show it too.
        store::Table &shown = *fd().TableOntslag;
        shown.Last();
        EXPECT_EQ(shown.IsEmpty() ? QDate() : shown.FieldByName("Indiensdatum").AsDate(),
                  c.starts.isEmpty() ? QDate() : c.starts.last());
    }
}

TEST_F(DateEmployed, OnlyATypedDateMovesTheRecord)
{
    // The stored date differs from the record's, as in a payroll from before
    // the two were kept together: saving another field leaves the record.
    addEmployee(QDate(2012, 1, 1), {{QDate(2025, 6, 1), {}}});
    edit(employees(), {{"Werksure", 45}});
    EXPECT_EQ(starts(), QList<QDate>{QDate(2025, 6, 1)});
    // An emptied date leaves the record as it is.
    edit(employees(), {{"Datum indiens", QVariant()}});
    EXPECT_EQ(starts(), QList<QDate>{QDate(2025, 6, 1)});
    EXPECT_TRUE(employees().FieldByName("Datum indiens").IsNull());
}

TEST_F(DateEmployed, ADateThatWouldBreakThePeriodsIsRefused)
{
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    const struct {
        QList<Period> periods;
        QDate typed;
        const char *message;
    } cases[] = {
        {{{{2020, 1, 1}, {2024, 12, 31}}},
         {2025, 3, 1},
         "Date employed 2025/03/01 is after the dismissal date 2024/12/31 of the last service record of employee 1. "
         "Reappoint the employee to start a new period of service."},
        {{{{2010, 3, 1}, {2011, 6, 30}}, {{2014, 2, 1}, {}}},
         {2011, 1, 1},
         "Date employed 2011/01/01 is before the dismissal date 2011/06/30 of the previous service record of "
         "employee 1."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        addEmployee(c.periods.last().first, c.periods);
        const QList<QDate> before = starts();
        QStringList shown;
        ShowRuleError = [&](const QString &message) { shown << message; };

        employees().Edit();
        employees().FieldByName("Datum indiens").SetValue(c.typed);
        EXPECT_THROW(employees().Post(), AbortError);

        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(employees().State(), store::DataSetState::Edit);  // the typed date stays for a correction
        employees().Cancel();
        EXPECT_EQ(starts(), before);
        EXPECT_EQ(employees().FieldByName("Datum indiens").AsDate(), c.periods.last().first);
    }
}

TEST_F(TableRules, DeletingAnEmployeeDeletesOnlyTheirNotes)
{
    store::Table &employees = fresh(fd().Table12);
    fresh(fd().Table17).Close();
    appendUnguarded("AANSTEL1", {{"Kloknr", 1}, {"Onderwerp", "a"}});
    appendUnguarded("AANSTEL1", {{"Kloknr", 1}, {"Onderwerp", "b"}});
    appendUnguarded("AANSTEL1", {{"Kloknr", 2}, {"Onderwerp", "c"}});
    append(employees, {{"Nommer", 1}});
    append(employees, {{"Nommer", 2}});
    ASSERT_TRUE(employees.Locate("Nommer", 1));
    employees.Delete();
    EXPECT_FALSE(fd().Table17->Active());  // opened for the cascade only
    fd().Table17->Open();
    ASSERT_TRUE(employees.Locate("Nommer", 2));
    EXPECT_EQ(fd().Table17->RecordCount(), 1);
    store::Table all;
    all.SetDatabaseName(s_payroll->payrollFolder());
    all.SetTableName("AANSTEL1");
    all.Open();
    EXPECT_EQ(all.RecordCount(), 1);
}

// ---- calculated fields of the other tables -------------------------------------

TEST_F(TableRules, CalculatedFieldsOfThePlanningAndReferenceTables)
{
    store::Table &titles = fresh(fd().Table10);
    append(titles, {{"Posbenaming", "Klerk"}, {"BManure", 100}, {"Ure", 40}, {"Uurtarief", 50}});
    EXPECT_EQ(titles.FieldByName("BLede").AsInteger(), 2);  // 2.5, ties to even
    EXPECT_EQ(titles.FieldByName("BKoste").AsFloat(), 4000);
    edit(titles, {{"Ure", 0}});
    EXPECT_EQ(titles.FieldByName("BKoste").AsFloat(), 0);

    store::Table &activities = fresh(fd().Table11);
    append(activities, {{"Hoev", 3}, {"Tydsduur", 2.5}});
    EXPECT_EQ(activities.FieldByName("Manuur").AsFloat(), 7.5);

    store::Table &bundles = fresh(fd().TablePWMain);
    append(bundles, {{"No", 1}, {"HrsWorked", 8}, {"WorkerQty", 12}});
    EXPECT_EQ(bundles.FieldByName("ManHours").AsFloat(), 96);
    edit(bundles, {{"WorkerQty", QVariant()}});
    EXPECT_EQ(bundles.FieldByName("ManHours").AsFloat(), 0);

    store::Table &codes = fresh(fd().Table43);
    const struct {
        const char *code, *outside;
    } cases[] = {{"3601", "3651"}, {"abc", ""}, {"", ""}, {"-60", "-10"}, {"12.5", ""}};
    for (const auto &c : cases) {
        append(codes, {{"Grp", 1}, {"Kode", c.code}});
        EXPECT_EQ(codes.FieldByName("BuiteKode").AsString(), QString::fromLatin1(c.outside)) << c.code;
    }
}

TEST_F(TableRules, DutiesAddUpTheirMinutes)
{
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 3}});
    store::Table &duties = fresh(fd().Table35);
    append(duties, {{"Minute", 15}, {"Freq", 4}});
    EXPECT_EQ(duties.FieldByName("Subtot").AsFloat(), 60);
}

TEST_F(TableRules, MoneyDifferencesAreExactInFourDecimals)
{
    store::Table &periods = fresh(fd().Table6);
    append(periods, {{"Periodenr", 1}, {"PayableUIF", 0.1}, {"PayableSDL", 0.2}, {"PAYE", 0.3}});
    EXPECT_EQ(periods.FieldByName("Total").AsFloat(), 0.6);

    const struct {
        store::Table *table;
        const char *minuend, *subtrahend;
    } cases[] = {{fd().EMP_Detail, "Amount", "Declared"},
                 {fd().Table_ETIsummary, "ETI_per", "ETI_m"}};
    for (const auto &c : cases) {
        store::Table &t = fresh(c.table);
        append(t, {{c.minuend, 0.3}, {c.subtrahend, 0.1}});
        EXPECT_EQ(t.FieldByName("Difference").AsFloat(), 0.2) << c.table->Name().toStdString();
    }
    store::Table &employees = fresh(fd().Table12);
    append(employees, {{"Nommer", 5}});
    store::Table &eti = fresh(fd().TableETI_pers);
    append(eti, {{"ETI", 0.3}, {"ETI_m", 0.1}});
    EXPECT_EQ(eti.FieldByName("Difference").AsFloat(), 0.2);
}

TEST_F(TableRules, PostedPaySheetsShowTheirTariffPerHour)
{
    store::Table &periods = fresh(fd().Table6);
    append(periods, {{"Periodenr", 3}});
    store::Table &posted = fresh(fd().Table3);
    append(posted, {{"Nommer", 1}, {"Totverd", 1000}, {"UreGewerk", 40}});
    EXPECT_EQ(posted.FieldByName("FinalTariff").AsFloat(), 25);
    edit(posted, {{"UreGewerk", 0}});
    EXPECT_TRUE(posted.FieldByName("FinalTariff").IsNull());
}

TEST_F(TableRules, TheRegisterAddsTheHoursOfCompletePairs)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 1}});
    store::Table &days = fresh(fd().TableRegister);
    append(days, {{"Date", QDate(2025, 6, 2)}, {"In0", QTime(8, 0)}, {"Out0", QTime(17, 0)}});
    EXPECT_EQ(days.FieldByName("Ure").AsFloat(), 9);
    edit(days, {{"In1", QTime(18, 0)}, {"In2", QTime(13, 0)}, {"Out2", QTime(12, 30)}});
    EXPECT_EQ(days.FieldByName("Ure").AsFloat(), 8.5);  // a lone time counts 0, a reversed pair negative
}

TEST_F(TableRules, PieceworkLinesCompareWithTheNormalHourTariff)
{
    store::Table &sheets = fresh(fd().Table16);
    append(sheets, {{"Nommer", 7}, {"Tarief1", 200}});
    append(sheets, {{"Nommer", 8}, {"Tarief1", 100}});
    store::Table &bundles = fresh(fd().TablePWMain);
    append(bundles, {{"No", 1}});
    store::Table &lines = fresh(fd().TablePWDetail);
    append(lines, {{"WorkerNo", 7}, {"HrTariff", 20}});
    EXPECT_TRUE(lines.FieldByName("NormalHrTariff").IsNull());  // the piecework form is not open
    EXPECT_TRUE(lines.FieldByName("UnderHrWage").IsNull());

    PieceworkForm = {true, "3"};
    lines.Refresh();
    EXPECT_EQ(lines.FieldByName("NormalHrTariff").AsFloat(), 66.6667);
    EXPECT_EQ(lines.FieldByName("UnderHrWage").AsFloat(), 46.6667);
    EXPECT_EQ(sheets.FieldByName("Nommer").AsInteger(), 7);  // the pay sheet moved to the worker

    edit(lines, {{"HrTariff", 70}});
    EXPECT_TRUE(lines.FieldByName("UnderHrWage").IsNull());
    edit(lines, {{"WorkerNo", 9}});  // no pay sheet
    EXPECT_TRUE(lines.FieldByName("NormalHrTariff").IsNull());
    PieceworkForm.hoursPerDay.clear();
    edit(lines, {{"WorkerNo", 8}});
    EXPECT_TRUE(lines.FieldByName("NormalHrTariff").IsNull());
}

// ---- contracts and history -------------------------------------------------------

TEST_F(TableRules, AContractTypeGetsItsThreeLanguagesOnce)
{
    store::Table &types = fresh(fd().Table30);
    store::Table &languages = fresh(fd().Table54);
    append(types, {{"SoortDK", "Tydelik"}});
    append(types, {{"SoortDK", "Permanent"}});
    for (const char *type : {"Tydelik", "Permanent"}) {
        ASSERT_TRUE(types.Locate("SoortDK", type));
        QStringList names;
        for (languages.First(); !languages.Eof(); languages.Next())
            names << languages.FieldByName("Taal").AsString();
        EXPECT_EQ(names, QStringList({"Afrikaans", "Engels", "Tswana"})) << type;
    }
    edit(types, {{"SoortDK", "Permanent"}});
    EXPECT_EQ(types.FieldByName("SoortDK").AsString(), "Permanent");  // the posted type stays current
    EXPECT_EQ(languages.RecordCount(), 3);
}

TEST_F(TableRules, TheAfrikaansAndEnglishContractLanguagesCannotBeEdited)
{
    store::Table &types = fresh(fd().Table30);
    store::Table &languages = fresh(fd().Table54);
    append(types, {{"SoortDK", "Tydelik"}});
    QStringList shown;
    ShowRuleError = [&](const QString &message) { shown << message; };
    for (languages.First(); !languages.Eof(); languages.Next()) {
        if (languages.FieldByName("Taal").AsString() == "Tswana") {
            EXPECT_NO_THROW(languages.Edit());
            languages.Cancel();
        } else {
            EXPECT_THROW(languages.Edit(), AbortError);
            EXPECT_EQ(languages.State(), store::DataSetState::Browse);
        }
    }
    EXPECT_EQ(shown, QStringList({"Die Afrikaanse dienskontrak se taal kan nie verander word nie",
                                  "Die Engelse dienskontrak se taal kan nie verander word nie"}));
}

TEST_F(TableRules, TheHistoryViewShowsTheDetailReportsPeriods)
{
    store::Table &employees = fresh(fd().Table22);
    append(employees, {{"Nommer", 1}});
    store::Table &accounts = fresh(fd().Table23);
    append(accounts, {{"Nommer", 1}, {"Rekening", 1}});
    fresh(fd().Table21).Close();
    for (int period = 1; period <= 5; ++period)
        appendUnguarded("Trsaksie", {{"Klok", 1}, {"Rekening", 1}, {"Periode", period}});
    setHistoryViewPeriods(fd(), 2, 4);
    store::Table &view = *fd().Table24;
    view.Open();
    auto periods = [&view] {
        QList<int> shown;
        for (view.First(); !view.Eof(); view.Next())
            shown << view.FieldByName("Periode").AsInteger();
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    EXPECT_EQ(periods(), QList<int>({2, 3, 4}));
    // A new range takes effect on the open view at once.
    setHistoryViewPeriods(fd(), 5, 5);
    EXPECT_EQ(periods(), QList<int>({5}));
}

}  // namespace
