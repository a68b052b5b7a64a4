// The UI19 runs on a payroll: the month's figures to the cent, the hours,
// the schedule rows, the employee fields, the company totals, the month
// check of the month-to-period table and the declaration mark.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/report/Document.h"
#include "platform/ui/ScriptedDialogs.h"
#include "returns/Joernl.h"
#include "returns/common/PayrollFiles.h"
#include "returns/ui19/Ui19Options.h"
#include "returns/ui19/Ui19Reports.h"
#include "returns/ui19/Ui19Run.h"
#include "returns/uif/UifReturn.h"
#include "setup/UnitPeriodMonthSetup.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

// One record of the schedule table in a form that can be compared whole. The default equality
// compares the two doubles exactly, without a tolerance, so an expected figure must be the very
// value that is read back.
struct Row {
    int employee, year;
    QString month;
    double remuneration, hours;
    QString contributor, reason;
    bool operator==(const Row &) const = default;
};

// It stands in the namespace of Row, where GoogleTest looks for it, and shows the figures of both
// sides when two schedules differ.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.employee << " " << row.year << " " << row.month.toStdString() << " " << row.remuneration << " "
         << row.hours << " " << row.contributor.toStdString() << " " << row.reason.toStdString();
}

// One payroll serves the whole suite, and SetUp() brings its tables back to the same fixture
// before each test, so the tests do not depend on their order. What the fixture does not rewrite,
// such as EmployerID.ini, can carry over from one test to the next.
class Ui19Run : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        // Saved before anything is changed, since TearDown() puts these back even when an
        // assertion below stops SetUp().
        m_programFolder = data::ProgramFolder;
        m_payrollName = data::mainWindow().Stelsel();
        data::ProgramFolder = s_payroll->programFolder();
        // The open payroll's name puts RESET.INI, VERWERK.INI and
        // EmployerID.ini in this process's own payroll folder; without it
        // they would land in the working folder that every test process
        // shares.
        data::mainWindow().SetStelsel(QDir(s_payroll->payrollFolder()).dirName());
        // A fatal check on purpose: if the path were wrong, SetUp() ends here, before the lines
        // below delete files in some other folder.
        ASSERT_EQ(QFileInfo(payrollFile(QStringLiteral("VERWERK.INI"))).absolutePath(),
                  QFileInfo(s_payroll->payrollFolder()).absoluteFilePath());
        // The shared tables are closed before setUpFixture() empties and refills the same tables
        // through table objects of its own.
        fd().closeAll();
        // Without RESET.INI the runs use their defaults, for example 9 hours for a day. A test
        // that needs another setting writes it itself.
        QFile::remove(payrollFile(QStringLiteral("RESET.INI")));
        QFile::remove(payrollFile(QStringLiteral("VERWERK.INI")));
        setUpFixture();
    }

    // The tables are closed while the globals still point at the test payroll; after that the
    // earlier name and folder return for whatever runs next in this process.
    void TearDown() override
    {
        fd().closeAll();
        data::mainWindow().SetStelsel(m_payrollName);
        data::ProgramFolder = m_programFolder;
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }

    // The table is returned closed and belongs to the caller, who must open it before use.
    static std::unique_ptr<store::Table> payrollTable(const char *name)
    {
        auto table = std::make_unique<store::Table>(QString::fromLatin1(name));
        table->SetDatabaseName(s_payroll->payrollFolder());
        table->SetTableName(QString::fromLatin1(name));
        return table;
    }

    static void emptyTable(const char *name)
    {
        store::Table table(QStringLiteral("t"));
        table.SetDatabaseName(s_payroll->payrollFolder());
        table.SetTableName(QString::fromLatin1(name));
        table.Open();
        table.EmptyTable();
        table.Close();
    }

    // Writes one record through a table of its own and closes it again. Fields that are not listed
    // stay as a new record has them, and an empty list posts a record without values.
    static void append(const char *tableName, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        store::Table table(QStringLiteral("t"));
        table.SetDatabaseName(s_payroll->payrollFolder());
        table.SetTableName(QString::fromLatin1(tableName));
        table.Open();
        table.Append();
        for (const auto &[field, value] : values)
            table.FieldByName(QString::fromLatin1(field)).SetValue(value);
        table.Post();
        table.Close();
    }

    // Periods 1 to 3 of a month each from March 2025, and the month table
    // with March to May filled; account 1, paid by the day, counts for UIF,
    // account 2 not;
    // employee 7 (with a reason) and employee 8 (without service records).
    void setUpFixture()
    {
        // These tables are emptied so that neither the base payroll nor an earlier test adds to
        // the figures.
        for (const char *name : {"PERIODES", "Rekon", "AANSTEL", "Ontslag", "Trsaksie", "Bstaat1", "UI19_schedule"})
            emptyTable(name);
        // Period 1 is March, period 2 April and period 3 May 2025. April is the month most tests
        // run.
        for (int number = 1; number <= 3; ++number) {
            const QDate begin = QDate(2025, 3, 1).addMonths(number - 1);
            append("PERIODES",
                   {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", begin.addMonths(1).addDays(-1)}});
        }
        const QStringList months = ui19MonthNames();
        for (int i = 0; i < months.size(); ++i) {
            // The nine months from June to February get a name but no bounds.
            if (i < 3)
                append("Rekon", {{"Month", months[i]}, {"StartPer", i + 1}, {"EndPer", i + 1}});
            else
                append("Rekon", {{"Month", months[i]}});
        }
        store::Table &accounts = *fd().Table1;
        store::OpenFor openAccounts(accounts);
        // Account 12 holds the UIF deduction and the ceiling, so it is added when the payroll
        // lacks it.
        if (!accounts.Locate(QStringLiteral("No"), 12)) {
            accounts.Append();
            accounts.FieldByName(QStringLiteral("No")).SetAsInteger(12);
            accounts.Post();
        }
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
            accounts.Edit();
            // WVF is written on each account and not just on the first, so that no account of the
            // base payroll counts towards the UIF remuneration by accident.
            accounts.FieldByName(QStringLiteral("WVF")).SetAsFloat(number == 1 ? 1 : 0);
            // With account 1 in days, Hoev1 is a number of days and has to be multiplied to give
            // hours.
            if (number == 1)
                accounts.FieldByName(QStringLiteral("Eenh")).SetAsString(QStringLiteral("Dag"));  // a day's wage
            if (number == 12)
                accounts.FieldByName(QStringLiteral("Plafon")).SetAsCurrency(17712);
            accounts.Post();
        }
        append("AANSTEL", {{"Nommer", 7},
                           {"Van & voorletters", QStringLiteral("Botha JP")},
                           {"Aktief", QStringLiteral("Aktief")},
                           {"UIFRedekode", QStringLiteral("06 = Other")}});
        // Employee 8 starts with a date of service and a reason, so that a run can be seen to
        // clear the first and to leave the second.
        append("AANSTEL", {{"Nommer", 8},
                           {"Van & voorletters", QStringLiteral("Zulu T")},
                           {"Aktief", QStringLiteral("Onaktief")},
                           {"UIFRedekode", QStringLiteral("06 = Other")},
                           {"Datum indiens", QDate(2010, 1, 1)}});
        append("Ontslag", {{"Nommer", 7},
                           {"Indiensdatum", QDate(2020, 3, 1)},
                           {"Ontslagdatum", QDate(2024, 5, 31)},
                           {"RedeVirOntslag", QStringLiteral("04 = Dismissed\r\n02 = No income")}});
        // This open span holds April 2025, so the reasons of the closed span above must not show
        // up in the schedule.
        append("Ontslag", {{"Nommer", 7}, {"Indiensdatum", QDate(2025, 2, 1)}});
        // April: 20 000.00 on account 1 less a 100.50 reversal, 3 000.00 on
        // account 2, 177.12 UIF less a 0.01 refund.
        history(2, 7, 1, 0, 20000);
        history(2, 7, 1, 100.50, 0);
        history(2, 7, 2, 0, 3000);
        history(2, 7, 12, 177.12, 0);
        history(2, 7, 12, 0, 0.01);
        history(2, 8, 1, 0, 5000);
        append("Bstaat1", {{"Nommer", 7}, {"Periode", 2}, {"Hoev1", 21.5}});
        append("Bstaat1", {{"Nommer", 8}, {"Periode", 2}, {"Hoev1", 21.5}, {"UreGewerk", 173.25}});
        // The records above were written through separate table objects, so the tables that the
        // shared form data holds open have to be read again.
        fd().refreshOpenTables();
    }

    // The debit comes before the credit. Earnings are credits, so a debit on account 1 is a
    // reversal; the deduction on account 12 is a debit, so a credit there is a refund.
    static void history(int period, int employee, int account, double debit, double credit)
    {
        append(
            "Trsaksie",
            {{"Periode", period}, {"Klok", employee}, {"Rekening", account}, {"Debiet", debit}, {"Krediet", credit}});
    }

    // A month that is not found fails the test, but the assertion leaves just this helper and the
    // test itself goes on.
    static void setMonthBound(const char *month, const char *field, int period)
    {
        const std::unique_ptr<store::Table> rekon = payrollTable("Rekon");
        rekon->Open();
        ASSERT_TRUE(rekon->Locate(QStringLiteral("Month"), QString::fromLatin1(month)));
        rekon->Edit();
        rekon->FieldByName(QString::fromLatin1(field)).SetAsInteger(period);
        rekon->Post();
    }

    static QVariant employeeValue(int number, const char *field)
    {
        return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    static QVariant companyValue(const char *field)
    {
        const std::unique_ptr<store::Table> companyHolder = payrollTable("FIRMA");
        store::Table &company = *companyHolder;
        company.Open();
        company.First();
        return company.FieldByName(QString::fromLatin1(field)).Value();
    }

    // Reads the schedule from the stored table and not from the result of the run. The rows come
    // in table order, and the expected lists rely on it.
    static std::vector<Row> schedule()
    {
        const std::unique_ptr<store::Table> tableHolder = payrollTable("UI19_schedule");
        store::Table &table = *tableHolder;
        table.Open();
        std::vector<Row> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back({table.FieldByName(QStringLiteral("KV_Nom")).AsInteger(),
                            table.FieldByName(QStringLiteral("Year")).AsInteger(),
                            table.FieldByName(QStringLiteral("Month")).AsString(),
                            table.FieldByName(QStringLiteral("Renumeration")).AsCurrency(),
                            table.FieldByName(QStringLiteral("Hours")).AsFloat(),
                            table.FieldByName(QStringLiteral("Contributor")).AsString(),
                            table.FieldByName(QStringLiteral("ReasonCode")).AsString()});
        return rows;
    }

    static kv::test::TestPayroll *s_payroll;

private:
    QString m_programFolder, m_payrollName;
};

kv::test::TestPayroll *Ui19Run::s_payroll = nullptr;

}  // namespace

TEST_F(Ui19Run, TheMonthToTheCent)
{
    // A mark is set first, so that finding none at the end proves that the run removed it.
    setDeclarationMark(QStringLiteral("202504"));
    // The braces hold the first and last employee number, and the final argument chooses the
    // calculation over several months.
    const Ui19Result result = calculateUi19Month(QStringLiteral("Apr"), {1, 9999}, false);
    ASSERT_TRUE(result.periodsValid);
    EXPECT_EQ(result.year, 2025);
    EXPECT_DOUBLE_EQ(result.ceiling, 17712);
    // Employee 7: R = 20 000.00 - 100.50 = 19 899.50, cut to 17 712.00;
    // U = 177.11; 21.5 x 9 hours. Employee 8: 5 000.00, no UIF, the
    // recorded 173.25 hours.
    const std::vector<Row> expected{
        {7, 2025, QStringLiteral("Apr"), 17712, 193.5, QStringLiteral("YES"), QStringLiteral("#")},
        {8, 2025, QStringLiteral("Apr"), 5000, 173.25, QStringLiteral("NO"), QStringLiteral("#")}};
    EXPECT_EQ(schedule(), expected);
    // The gross is not cut at the ceiling and includes account 2: 19 899.50 + 3 000.00 = 22
    // 899.50.
    EXPECT_DOUBLE_EQ(employeeValue(7, "BBB").toDouble(), 22899.50);
    EXPECT_DOUBLE_EQ(employeeValue(7, "BUIF").toDouble(), 17712);
    // Twice the deduction of the employee: 2 x 177.11 = 354.22.
    EXPECT_DOUBLE_EQ(employeeValue(7, "UIF2").toDouble(), 354.22);
    EXPECT_EQ(employeeValue(7, "Datum indiens").toDate(), QDate(2025, 2, 1));  // the open second span
    EXPECT_TRUE(employeeValue(7, "Datum ontslag").isNull());
    // The deduction makes him a contributor, so this code replaces the "06 = Other" of the
    // fixture.
    EXPECT_EQ(employeeValue(7, "UIFRedekode").toString(), QStringLiteral("00 = Bydraer"));
    EXPECT_EQ(employeeValue(7, "Diensstatus").toString(), QStringLiteral("01 = Aktief"));
    // Without service records: empty dates; a non-contributor keeps his code.
    EXPECT_TRUE(employeeValue(8, "Datum indiens").isNull());
    EXPECT_EQ(employeeValue(8, "UIFRedekode").toString(), QStringLiteral("06 = Other"));
    // The company totals add up both employees: 22 899.50 + 5 000.00 here and 17 712.00 + 5 000.00
    // below. The last total equals employee 7's own figure, as employee 8 has no deduction.
    EXPECT_DOUBLE_EQ(companyValue("TBBB").toDouble(), 27899.50);
    EXPECT_DOUBLE_EQ(companyValue("TBUIF").toDouble(), 22712);
    EXPECT_DOUBLE_EQ(companyValue("TUIF2").toDouble(), 354.22);
    // The figures the UIF file is built from changed: its mark is gone.
    EXPECT_EQ(declarationMark(), QString());
}

TEST_F(Ui19Run, MultiMonthRangeDeeltalAndRerun)
{
    append("Rekon", {});  // a stray row without a month changes nothing
    // A DEELTAL of 0 turns the hours of the expected row into 0.
    ini::IniFile(payrollFile(QStringLiteral("RESET.INI")))
        .WriteString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("0"));
    // This run leaves rows for both employees. The second, for employee 7 alone, has to remove
    // them, or employee 8 would still be in the table.
    calculateUi19Month(QStringLiteral("Apr"), {1, 9999}, false);
    const Ui19Result result = calculateUi19Month(QStringLiteral("Apr"), {7, 7}, true);
    // 177.11 x 100 = 17 711, one less than the ceiling that the same month gives in the other
    // calculation.
    const std::vector<Row> expected{
        {7, 2025, QStringLiteral("Apr"), 17711, 0, QStringLiteral("YES"), QStringLiteral("#")}};
    EXPECT_EQ(schedule(), expected);  // U x 100, no ceiling; every run starts empty
    EXPECT_EQ(result.lines.size(), 1u);
}

// Where time work is paid by the hour, the basic quantity is the hours.
TEST_F(Ui19Run, HoursPaidByTheHourAreCountedAsHours)
{
    // Account 1 is still in "Dag", yet under this setting its quantity of 21.5 is taken as hours
    // and no longer multiplied by 9.
    ini::IniFile(payrollFile(QStringLiteral("RESET.INI")))
        .WriteString(QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"), QStringLiteral("Hour"));
    calculateUi19Month(QStringLiteral("Apr"), {7, 7}, false);
    ASSERT_EQ(schedule().size(), 1u);
    EXPECT_DOUBLE_EQ(schedule().front().hours, 21.5);

    // A salary's quantity 1 is the period's normal hours.
    store::Database &db = *store::Session::instance().database(s_payroll->payrollFolder());
    // Both updates go straight to the database, and the next run has to pick them up.
    db.exec(QStringLiteral("UPDATE AANSTEL SET Werksure = 1 WHERE Nommer = 7"));
    db.exec(QStringLiteral("UPDATE Bstaat1 SET Hoev1 = 1 WHERE Nommer = 7"));
    calculateUi19Month(QStringLiteral("Apr"), {7, 7}, false);
    // The figure used while RESET.INI has no NormalHoursPerPeriod. The next step sets that to
    // 173.33, and the hours follow it.
    EXPECT_DOUBLE_EQ(schedule().front().hours, 195);
    ini::IniFile(payrollFile(QStringLiteral("RESET.INI")))
        .WriteString(QStringLiteral("OverTimeCalc"), QStringLiteral("NormalHoursPerPeriod"), QStringLiteral("173.33"));
    calculateUi19Month(QStringLiteral("Apr"), {7, 7}, false);
    EXPECT_DOUBLE_EQ(schedule().front().hours, 173.33);
}

TEST_F(Ui19Run, ARefusedMonthChangesNothing)
{
    // No period 40 exists, so the bounds of April cannot be resolved, and both kinds of run
    // refuse.
    setMonthBound("Apr", "EndPer", 40);
    setDeclarationMark(QStringLiteral("202504"));
    EXPECT_FALSE(calculateUi19Month(QStringLiteral("Apr"), {1, 9999}, false).periodsValid);
    EXPECT_FALSE(calculateWorkSchedule({1, 9999}, false).periodsValid);
    EXPECT_TRUE(calculateUi19Month(QStringLiteral("Maart"), {1, 9999}, false).lines.empty());  // no such row
    // The mark may go only when figures have changed. It is still there after two refusals and a
    // month that has no row.
    EXPECT_EQ(declarationMark(), QStringLiteral("202504"));
    // The fixture appends the employee without this field, so an untouched record may read as null
    // or as zero.
    EXPECT_TRUE(employeeValue(7, "BBB").isNull() || employeeValue(7, "BBB").toDouble() == 0);
}

TEST_F(Ui19Run, ABadDeeltalStopsBeforeAnyChange)
{
    // Fills the schedule with two April rows that the failing run for May must leave in place.
    calculateUi19Month(QStringLiteral("Apr"), {1, 9999}, false);
    ini::IniFile(payrollFile(QStringLiteral("RESET.INI")))
        .WriteString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("nine"));
    EXPECT_THROW(calculateUi19Month(QStringLiteral("May / Mei"), {1, 9999}, false), KovaldiError);
    // Two rows, still of April, show that DEELTAL was read before the schedule was emptied.
    EXPECT_EQ(schedule().size(), 2u);
    EXPECT_EQ(schedule().front().month, QStringLiteral("Apr"));
}

TEST_F(Ui19Run, TheWorkScheduleTakesTheLastPeriodForMonthsToCome)
{
    const Ui19Result result = calculateWorkSchedule({7, 7}, false);
    ASSERT_TRUE(result.periodsValid);
    const std::vector<Row> rows = schedule();
    // One row for each of the twelve months from March to February, although just three of them
    // have bounds.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].month, QStringLiteral("Mar / Mrt"));
    // March has valid bounds but no history in period 1, so there is no deduction and no
    // contributor.
    EXPECT_EQ(rows[0].contributor, QStringLiteral("NO"));
    EXPECT_DOUBLE_EQ(rows[1].remuneration, 17712);
    // June onwards: period 3 (May), which has no history.
    EXPECT_EQ(rows[3].month, QStringLiteral("Jun"));
    EXPECT_EQ(rows[3].year, 2025);
    EXPECT_DOUBLE_EQ(rows[3].remuneration, 0);
    EXPECT_EQ(rows[11].month, QStringLiteral("Feb"));
    // The record keeps the last month's figures, and the contributor's code
    // of April although the months after it had no deduction.
    EXPECT_DOUBLE_EQ(employeeValue(7, "BBB").toDouble(), 0);
    EXPECT_EQ(employeeValue(7, "UIFRedekode").toString(), QStringLiteral("00 = Bydraer"));
    EXPECT_DOUBLE_EQ(companyValue("TBBB").toDouble(), 0);
}

TEST_F(Ui19Run, CheckMonthPeriodsCleansTheTableThroughItsCursor)
{
    // April ends at period 2, so a May that starts at 2 is not after it. May and the months behind
    // it lose their bounds.
    setMonthBound("May / Mei", "StartPer", 2);  // overlaps April
    const std::unique_ptr<store::Table> rekonHolder = payrollTable("Rekon");
    store::Table &rekon = *rekonHolder;
    EXPECT_TRUE(CheckMonthPeriods(rekon));
    // Read again from the stored table, which shows that the changes were posted and not just held
    // in the cursor.
    std::vector<MonthPeriods> rows = readMonthPeriods();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1].end, std::optional<int>(2));
    EXPECT_FALSE(rows[2].start || rows[2].end);
    // A second pass finds nothing more to clear, so the check can be repeated without changing the
    // table again.
    EXPECT_FALSE(CheckMonthPeriods(rekon));
}

// No fixture is needed, because the check works on the typed texts alone and returns the first
// warning that applies, or an empty text. Equal numbers such as 7 and 7 form a valid range.
// Without a month field the month is not asked for. The whole entry must be a number, so one that
// merely begins with a digit is refused.
TEST(Ui19OptionsChecks, WarnInTheirOrder)
{
    const QString month = QStringLiteral("Please select month first.");
    const QString numbers = QStringLiteral("Fill out the fields with valid numbers.");
    const QString order = QStringLiteral("The from employee number cannot be bigger than the to employee number.");
    struct Case {
        bool withMonth;
        const char *month, *from, *to;
        QString problem;
    };
    const Case cases[] = {
        {true, "Apr", "1", "9999", QString()},
        {true, "Apr", "7", "7", QString()},
        {true, "", "1a", "x", month},  // the month is asked first
        {true, "Apr", "1a", "9999", numbers},
        {true, "Apr", "", "9999", numbers},
        {true, "Apr", "5) OR (1=1", "9999", numbers},
        {true, "Apr", "20", "10", order},
        {false, "", "1", "9999", QString()},
        {false, "", "20", "10", order},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui19OptionsProblem(c.withMonth, QString::fromLatin1(c.month), QString::fromLatin1(c.from),
                                     QString::fromLatin1(c.to)),
                  c.problem)
            << c.from << " " << c.to;
}

TEST_F(Ui19Run, TheOptionsKeepTheEmployerEvenOnCancel)
{
    // SetUp() does not remove this file, so it is deleted here to make the first form open empty.
    QFile::remove(employerIdFile());
    {
        // The inner block ends before the second form is made, so what that form shows must come
        // from the stored file. The two forms are of different types and share the employer.
        TFormWorkSched options;
        EXPECT_EQ(options.Edit4->text(), QString());
        options.Edit3->setText(QStringLiteral("8001015009087"));
        options.Edit4->setText(QStringLiteral("J Smith"));
        // The hook acts in place of a user while the form is modal. The cast relies on the options
        // form being the one form shown during its life.
        const ui::ScopedModalHook hook([](ui::Form &form) {
            static_cast<Ui19OptionsForm &>(form).SpeedButton1->click();
            return form.ModalResult();
        });
        options.ShowModal();
        EXPECT_FALSE(options.chosen());
    }
    TFormUI19Options options;
    EXPECT_EQ(options.Edit3->text(), QStringLiteral("8001015009087"));
    EXPECT_EQ(options.Edit4->text(), QStringLiteral("J Smith"));
    EXPECT_EQ(options.ComboBox1->currentIndex(), -1);
    // Earlier messages are cleared, so that the list compared below holds just the warning of this
    // click.
    s_payroll->dialogs().clear();
    options.SpeedButton2->click();  // no month chosen: the warning, nothing chosen
    EXPECT_EQ(s_payroll->dialogs().texts(), QStringList{QStringLiteral("Please select month first.")});
    EXPECT_FALSE(options.chosen());
    options.ComboBox1->setCurrentText(QStringLiteral("May / Mei"));
    options.Edit1->setText(QStringLiteral("7"));
    options.Edit2->setText(QStringLiteral("07"));
    options.SpeedButton2->click();
    ASSERT_TRUE(options.chosen());
    EXPECT_EQ(options.chosen()->month, QStringLiteral("May / Mei"));
    EXPECT_EQ(options.chosen()->toEmployee, QStringLiteral("07"));  // kept as typed
    // The typed text "07" stays in the choice, and range() turns it into the number 7.
    EXPECT_EQ(options.chosen()->range().to, 7);
    // The recorded dialogs belong to the payroll that the suite shares, so none are left for the
    // next test.
    s_payroll->dialogs().clear();
}

TEST_F(Ui19Run, TheDeclarationPrintsContributorsWithTheirCodes)
{
    // Employee 8 contributes in April too, without an ID number; employee 7
    // left with a reason.
    history(2, 8, 12, 50, 0);
    {
        // The block closes this table before the run reads the employees.
        const std::unique_ptr<store::Table> staffHolder = payrollTable("AANSTEL");
        store::Table &staff = *staffHolder;
        staff.Open();
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 8));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Paspoortno")).SetAsString(QStringLiteral("P1234567"));
        staff.Post();
    }
    // Replaces both spans of employee 7 by one that ends on 15 April 2025, within the month, so
    // that the declaration has a termination to print.
    emptyTable("Ontslag");
    append("Ontslag", {{"Nommer", 7},
                       {"Indiensdatum", QDate(2020, 3, 1)},
                       {"Ontslagdatum", QDate(2025, 4, 15)},
                       {"RedeVirOntslag", QStringLiteral("04 = Dismissed\r\n")}});
    const Ui19Result result = calculateUi19Month(QStringLiteral("Apr"), {1, 9999}, false);
    ASSERT_EQ(result.lines.size(), 2u);
    // A contributor keeps the first reason line and nothing after the "#".
    EXPECT_EQ(result.lines[0].reasonCode, QStringLiteral("04 = Dismissed#"));

    // The stored heading is completed by hand with the year, the month and the declarant, which
    // the declaration prints.
    Ui19Heading heading = readUi19Heading();
    heading.year = QStringLiteral("2025");
    heading.month = QStringLiteral("Apr");
    heading.declarantName = QStringLiteral("J Smith");
    heading.declarantId = QStringLiteral("8001015009087");
    const std::unique_ptr<store::ClientDataSet> lines = ui19DeclarationLines(QStringLiteral("Apr"), {1, 9999});
    // The three layouts have to carry the same facts. The texts of all their pages are gathered
    // first, so it does not matter on which page a layout puts them.
    for (Ui19Layout layout : {Ui19Layout::Portrait, Ui19Layout::PerWorker, Ui19Layout::Landscape}) {
        const report::Document document = report::Prepare(*FR_UI19(layout, *lines, heading));
        QStringList texts;
        for (const report::Page &page : document.pages)
            for (const report::PlacedItem &item : page.items)
                texts << item.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF: 2025 Apr")));
        EXPECT_TRUE(texts.contains(QStringLiteral("04")));        // employee 7's termination code
        EXPECT_TRUE(texts.contains(QStringLiteral("P1234567")));  // employee 8 has no ID number
        // The remuneration of employee 7 after the cut at the ceiling, printed with two decimals.
        EXPECT_TRUE(texts.contains(QStringLiteral("17712.00")));
        EXPECT_FALSE(document.pages.front().find(QStringLiteral("Signature")));  // `Use` is off
        // The declaration sentence is searched for inside longer texts, so the words around it may
        // differ between the layouts.
        const bool declared = std::any_of(texts.begin(), texts.end(), [](const QString &text) {
            return text.contains(
                QStringLiteral("J Smith (ID 8001015009087), declare that the above information is true "
                               "and correct."));
        });
        EXPECT_TRUE(declared);
    }
    // Two contributors in April give two pages, one for each.
    EXPECT_EQ(report::Prepare(*FR_UI19(Ui19Layout::PerWorker, *lines, heading)).pageCount(), 2);
    heading.useSignature = true;
    const report::Document signed_ = report::Prepare(*FR_UI19(Ui19Layout::Landscape, *lines, heading));
    // Looked for on the last page of the form.
    EXPECT_TRUE(signed_.pages.back().find(QStringLiteral("Signature")));
    const report::Document portrait = report::Prepare(*FR_UI19(Ui19Layout::Portrait, *lines, heading));
    EXPECT_FALSE(portrait.pages.back().find(QStringLiteral("Signature")));  // the portrait form has none
}

TEST_F(Ui19Run, TheWorkScheduleShowsEachLinesOwnCode)
{
    // The reason begins with a line break, so its first line is empty and the code stands in the
    // second, the one used for a non-contributor. Employee 8 has no deduction in any month, so the
    // code applies to his twelve lines.
    append("Ontslag", {{"Nommer", 8},
                       {"Indiensdatum", QDate(2020, 3, 1)},
                       {"RedeVirOntslag", QStringLiteral("\r\n01 = Less than 24 hours")}});
    calculateWorkSchedule({1, 9999}, false);
    const std::unique_ptr<store::ClientDataSet> lines = ui19ScheduleLines({1, 9999}, false);
    // Two employees with twelve months each.
    EXPECT_EQ(lines->RecordCount(), 24);
    const report::Document document = report::Prepare(*FR_WorkSched(*lines, readUi19Heading()));
    ASSERT_EQ(document.pageCount(), 2);  // one page an employee
    QStringList codes;
    // The second page belongs to employee 8, as the pages follow the employee numbers.
    for (const report::PlacedItem &item : document.pages[1].items)
        codes << item.text;
    EXPECT_EQ(codes.count(QStringLiteral("01")), 12);  // employee 8's own code, on each line
    // The annual UI19 lists contributor months only: employee 7's April.
    const std::unique_ptr<store::ClientDataSet> annual = ui19ScheduleLines({1, 9999}, true);
    EXPECT_EQ(annual->RecordCount(), 1);
    EXPECT_EQ(report::Prepare(*FR_UI19Sum(*annual, readUi19Heading())).pageCount(), 1);
}

TEST_F(Ui19Run, ThePrintButtonCleansAsksRunsAndShows)
{
    kv::test::TestMainWindow window(true);
    bool exitPayRoll = false;
    TTabbedJoernaalDlg dialog(exitPayRoll);
    dialog.showUifOnly();
    dialog.show();
    setMonthBound("May / Mei", "StartPer", 2);  // overlaps April: the check clears May before the options open
    QStringList shown;
    // Answers whatever form opens during the click. The options form gets a month and is
    // confirmed; any other form is cancelled, so that the test does not wait for a user.
    const ui::ScopedModalHook hook([&](ui::Form &form) {
        shown << form.Caption();
        if (auto *options = qobject_cast<TFormUI19Options *>(&form)) {
            options->ComboBox1->setCurrentText(QStringLiteral("Apr"));
            options->SpeedButton2->click();
        } else {
            form.SetModalResult(ui::mrCancel);
        }
        return form.ModalResult();
    });
    dialog.BitBtn50Click();
    // A fatal check, as the captions are read by index below: the options first, then the form
    // that shows the report.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("UI19 Options"));
    EXPECT_TRUE(dialog.PrintUI19Report);
    EXPECT_EQ(dialog.Label144, QStringLiteral("2025"));
    EXPECT_EQ(dialog.Label145, QStringLiteral("Apr"));
    // After the run the button can be used again and the progress bar is gone.
    EXPECT_TRUE(dialog.BitBtn50->isEnabled());
    EXPECT_FALSE(dialog.ProgressBar6->isVisible());
    // April kept its bounds when May was cleared, so both employees have a row.
    EXPECT_EQ(schedule().size(), 2u);
    EXPECT_FALSE(readMonthPeriods()[2].start);

    // May has no bounds now: the warning, and no report.
    shown.clear();
    s_payroll->dialogs().clear();
    // This hook cancels nothing: a second form would add its caption to the list and fail the
    // comparison below.
    const ui::ScopedModalHook mayHook([&](ui::Form &form) {
        shown << form.Caption();
        if (auto *options = qobject_cast<TFormUI19Options *>(&form)) {
            options->ComboBox1->setCurrentText(QStringLiteral("May / Mei"));
            options->SpeedButton2->click();
        }
        return form.ModalResult();
    });
    dialog.BitBtn50Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("UI19 Options")});
    EXPECT_EQ(s_payroll->dialogs().texts(), QStringList{monthPeriodsWarning()});
    s_payroll->dialogs().clear();
}

TEST_F(Ui19Run, TheTabsShowTheScheduleOfTheEmployeeAndPeriodsChoosesTheBounds)
{
    kv::test::TestMainWindow window(true);
    bool exitPayRoll = false;
    TTabbedJoernaalDlg dialog(exitPayRoll);
    dialog.showUifOnly();
    dialog.show();
    calculateWorkSchedule({1, 9999}, false);
    // The dialog had its schedule table before the run wrote through another one, so it has to
    // read the new rows.
    dialog.TableSchedule->Refresh();
    // Finds the column by its field name, so the test does not depend on the order of the columns
    // in a grid.
    auto cell = [](ui::DBGrid *grid, int row, const char *field) {
        const int column = grid->dataSetModel()->columnOf(QString::fromLatin1(field));
        return grid->model()->data(grid->model()->index(row, column)).toString();
    };
    // Moving this shared table to an employee is what makes the two grids below show that
    // employee's twelve months; the test never sets a filter itself.
    store::Table &staff = *fd().Table12;
    for (int employee : {7, 8}) {
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), employee));
        for (ui::DBGrid *grid : {dialog.DBGrid17, dialog.DBGrid20}) {
            ASSERT_EQ(grid->model()->rowCount(), 12) << employee;
            EXPECT_EQ(cell(grid, 1, "Month"), QStringLiteral("Apr"));
            // Row 1 is April, the one month in which employee 7 has a deduction. Employee 8 has
            // none.
            EXPECT_EQ(cell(grid, 1, "Contributor"), employee == 7 ? QStringLiteral("YES") : QStringLiteral("NO"));
        }
    }
    for (ui::DBGrid *grid : {dialog.Ui19Employees, dialog.DBGrid18})
        EXPECT_EQ(grid->model()->rowCount(), 2);
    for (ui::DBGrid *grid : {dialog.Ui19Months, dialog.DBGrid19}) {
        EXPECT_EQ(grid->model()->rowCount(), 12);
        EXPECT_TRUE(grid->ReadOnly());
    }

    // "Periods": the setup's form without its Export and Cancel, the
    // reconciliation's totals beside the bounds; a choice is posted at once.
    setup::TFormPeriodMonthSetup *editor = dialog.PeriodEditor;
    // Fatal, because the pointer is used in the lines that follow.
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ButtonExport->isHidden());
    EXPECT_TRUE(editor->ButtonCancel->isHidden());
    // A column number of 0 or more means that the grid has the field.
    EXPECT_GE(editor->DBGrid1->dataSetModel()->columnOf(QStringLiteral("Tot4141")), 0);
    EXPECT_GE(editor->DBGrid2->dataSetModel()->columnOf(QStringLiteral("LeviableUIF")), 0);
    // Rows count from 0 with March, so June is row 3. It had no bounds in the fixture, so a 3
    // found there later comes from this choice.
    const int june = 3, start = editor->DBGrid1->dataSetModel()->columnOf(QStringLiteral("StartPer"));
    // The cell is selected first, as the value chosen in the box goes into the current cell of the
    // grid.
    editor->DBGrid1->setCurrentIndex(editor->DBGrid1->model()->index(june, start));
    editor->ComboBox1->setCurrentIndex(editor->ComboBox1->findText(QStringLiteral("3")));
    editor->ComboBox1Change();
    // readMonthPeriods() reads the stored table, so finding the 3 there shows that the choice was
    // posted without a separate step to save it.
    EXPECT_EQ(readMonthPeriods()[june].start, std::optional<int>(3));
}

}  // namespace kv::returns::test
