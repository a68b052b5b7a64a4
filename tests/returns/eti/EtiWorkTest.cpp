// The ETI work tables of a small monthly and a small weekly payroll: the
// month figures gathered from the history, the amounts under each month's
// bands, and the posting of the differences with its file, its EMP201 rows
// and its one transaction.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/eti/EtiPosting.h"
#include "returns/eti/EtiReport.h"
#include "returns/eti/EtiWork.h"
#include "returns/eti/UnitETI.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "support/UrlRecorder.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace kv::returns::eti::test {

namespace {

// Fixture for a payroll whose tables are filled by plain SQL and then read back the same way. One
// TestPayroll serves the whole suite because the pointer is static, so isolation between tests
// rests on SetUp(): it closes the tables, empties the rows and deletes the counter and differences
// files. The static helpers build calendars, employees and pay, and the tests hand fd() to the ETI
// functions. EtiForm derives from this class to drive the same data through the form.
class EtiWork : public ::testing::Test {
protected:
    // GoogleTest runs this once for each suite, and EtiForm counts as a suite of its own, so the
    // payroll is made anew for it. That is why TearDownTestSuite() sets the pointer back to null
    // after the delete.
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        // The program folder is a global that outlives the test, so its value is kept here and put
        // back in TearDown().
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        // The tables are closed before their rows are deleted by SQL, so that no open table still
        // shows rows of the test before.
        fd().closeAll();
        emptyPayroll();
        // Without this file the counter FileNr is absent and the first posting takes number 1,
        // which several tests expect. A test that wants another number writes it itself.
        QFile::remove(etiIniPath(s_payroll->payrollFolder()));
        for (const QString &f : QDir(s_payroll->payrollFolder()).entryList({QStringLiteral("ETI_Verskille.*")}))
            QFile::remove(QDir(s_payroll->payrollFolder()).filePath(f));
        // Answers left over and texts shown in an earlier test would otherwise be counted by
        // errors() and problems().
        s_payroll->dialogs().clear();
    }

    void TearDown() override
    {
        // The tables are closed while the program folder still points at the test payroll. The old
        // folder comes back afterwards.
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    // No employee, period or history; accounts 1 and 2 count for ETI.
    static void emptyPayroll()
    {
        // BSTAAT, ETIReport1 and ETIMaand are not in this list and keep their rows. A test that
        // depends on the current pay sheets in BSTAAT, or on an empty report table, deletes those
        // rows first.
        for (const char *table : {"PERIODES", "AANSTEL", "Ontslag", "Trsaksie", "Bstaat1", "ETI_split", "ETIReport"})
            exec(QStringLiteral("DELETE FROM %1").arg(name(table)));
        exec(QStringLiteral("DELETE FROM %1").arg(fd().EMP_Detail->qualifiedName()));
        // The flag is set on every account, not just switched on for two, so a test that changed
        // it for account 3 or 11 does not affect the next one. Accounts 11 (the deduction) and 24
        // (the booked ETI) therefore stay out of the gross.
        exec(QStringLiteral("UPDATE %1 SET ETI = CASE WHEN No IN (1, 2) THEN 1 ELSE 0 END").arg(name("REKENING")));
        // Tax year 2026 runs from March 2025 to February 2026, which is the year both calendars
        // below fill.
        exec(QStringLiteral("UPDATE %1 SET Belastingjaar = 2026").arg(name("FIRMA")));
    }
    // The differences files in the payroll folder, temporary ones included.
    static QStringList differencesFiles()
    {
        return QDir(s_payroll->payrollFolder()).entryList({QStringLiteral("ETI_Verskille*")}, QDir::Files, QDir::Name);
    }
    // Identifiers cannot be bound to a question mark in SQLite, so table names are quoted here and
    // put into the text with arg(). Values go through the bound list of exec() and scalar()
    // instead.
    static QString name(const char *table)
    {
        return store::quoteIdent(QStringLiteral("main")) + QLatin1Char('.')
               + store::quoteIdent(QString::fromLatin1(table));
    }
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        fd().Table12->database().exec(sql, values);
    }
    static QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return fd().Table12->database().scalar(sql, values);
    }

    static void monthlyCalendar(int postedUpTo)
    {
        // Period k is the month k - 1 after March 2025: period 1 is March, 10 is December, 11 is
        // January 2026 and 12 ends on 28 February 2026. Tests that speak of month 3 therefore mean
        // period 1. Periods above postedUpTo exist in the calendar but are marked as not
        // processed.
        for (int k = 1; k <= 12; ++k) {
            const QDate first = QDate(2025, 3, 1).addMonths(k - 1);
            addPeriod(k, first, QDate(first.year(), first.month(), first.daysInMonth()), k <= postedUpTo);
        }
    }
    static void weeklyCalendar(int postedUpTo)
    {
        // Week 1 runs from 4 to 10 March 2025 and each later week ends 7 days on. Week 4 ends on
        // 31 March, week 5 on 7 April, week 13 on 2 June and week 17 on 30 June. So March has
        // weeks 1 to 4, April 5 to 8, May 9 to 12 and June 13 to 17, counted by their end dates.
        for (int k = 1; k <= 52; ++k) {
            const QDate end = QDate(2025, 3, 10).addDays(7 * (k - 1));
            addPeriod(k, end.addDays(-6), end, k <= postedUpTo);
        }
    }
    static void addPeriod(int number, const QDate &begin, const QDate &end, bool posted)
    {
        exec(QStringLiteral("INSERT INTO %1 (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, ?)")
                 .arg(name("PERIODES")),
             {number, begin.toString(Qt::ISODate), end.toString(Qt::ISODate),
              posted ? QStringLiteral("JA") : QStringLiteral("NEE")});
    }
    // Makes the employee and one service record with the same start date; without a service record
    // the form refuses to work out ETI. Every employee gets the same ID number, so differences in
    // age between them come from the birth date column alone. An invalid end date means still
    // employed and is stored as NULL.
    static void addEmployee(int number, const QString &surname, const QDate &birth, const QDate &start,
                            const QDate &end = QDate())
    {
        exec(QStringLiteral("INSERT INTO %1 (Nommer, \"Van & voorletters\", Geboortedatum, \"ID nommer\", "
                            "\"Datum indiens\", Werksure) VALUES (?, ?, ?, ?, ?, 20)")
                 .arg(name("AANSTEL")),
             {number, surname, birth.toString(Qt::ISODate), QStringLiteral("0001155800085"),
              start.toString(Qt::ISODate)});
        // The record's Nr is the employee number, so tests that add further service records use
        // numbers from 10 upwards. Nr also gives the order in which the records were entered, and
        // the choice of the last employment depends on that order.
        exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum, Ontslagdatum) VALUES (?, ?, ?, ?)")
                 .arg(name("Ontslag")),
             {number, number, start.toString(Qt::ISODate),
              end.isValid() ? QVariant(end.toString(Qt::ISODate)) : QVariant()});
    }
    // The row carries no Kode. That keeps ETI booked by the pay run out of etiRows(), which reads
    // only rows with code 4118.
    static void addHistory(int employee, int period, int account, double debit, double credit)
    {
        exec(QStringLiteral("INSERT INTO %1 (Klok, Periode, Rekening, Debiet, Krediet) VALUES (?, ?, ?, ?, ?)")
                 .arg(name("Trsaksie")),
             {employee, period, account, debit, credit});
    }
    // A sheet holds a basic quantity and the hours worked separately. The quantity matters when
    // the hours are 0, and a sheet not marked "Betaal" adds nothing to the month.
    static void addPaySheet(int employee, int period, const char *paid, double quantity, double hours)
    {
        exec(QStringLiteral("INSERT INTO %1 (Nommer, Periode, Betaal, Hoev1, UreGewerk) VALUES (?, ?, ?, ?, ?)")
                 .arg(name("Bstaat1")),
             {employee, period, QString::fromLatin1(paid), quantity, hours});
    }
    // A month's paid period: gross on account 1, a PAYE deduction that does
    // not count, and the ETI the pay run booked.
    static void payPeriod(int employee, int period, double gross, double bookedEti, double hours)
    {
        addHistory(employee, period, 1, 0, gross);
        addHistory(employee, period, 11, 100, 0);
        // A booked ETI of 0 writes no row at all, so an employee without booked ETI has no history
        // on account 24 rather than a row of zero.
        if (bookedEti > 0)
            addHistory(employee, period, 24, bookedEti, 0);
        addPaySheet(employee, period, "Betaal", 0, hours);
    }

    // Month is the calendar month, 1 to 12, not the period number: the figures of the first period
    // of the year are under month 3. The result stays a QVariant so that a test can tell NULL, not
    // worked out, from 0.
    static QVariant monthField(int employee, int month, const char *field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE No = ? AND Month = ?")
                          .arg(store::quoteIdent(QString::fromLatin1(field)), name("ETIReport")),
                      {employee, month});
    }
    // A NULL field reads as 0 here. Where the difference matters, as after a refused run, the
    // tests call monthField() and check isNull() instead.
    static double money(int employee, int month, const char *field)
    {
        return monthField(employee, month, field).toDouble();
    }

    // Three employees of a monthly payroll with March to May paid.
    static void monthlyPayroll()
    {
        // Employee 1 is 25 and paid for three months with ETI booked too low. Employee 2 is 44, so
        // too old for ETI, yet has 500 booked. Employee 3 left on 15 April, has no booked ETI and
        // is in the second year of service. The three give a positive, a negative and a wholly
        // missing booking to settle.
        monthlyCalendar(3);
        addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2024, 11, 1));
        addEmployee(2, QStringLiteral("Smith, J"), QDate(1980, 6, 1), QDate(2020, 2, 1));
        addEmployee(3, QStringLiteral("Nkosi P"), QDate(1999, 1, 1), QDate(2023, 6, 1), QDate(2025, 4, 15));
        for (int period = 1; period <= 3; ++period)
            payPeriod(1, period, 2200, 1000, 160);
        payPeriod(2, 1, 5000, 500, 0);
        // A second sheet of the same employee and period, not paid. If it were counted, March
        // would hold 210 hours instead of 160.
        addPaySheet(2, 1, "Betaal nie", 0, 50);
        // No hours were entered on the paid sheet, so its quantity has to stand in: 20 days at a
        // factor of 8 give 160 hours. The condition on Betaal leaves the unpaid sheet alone.
        exec(QStringLiteral("UPDATE %1 SET Hoev1 = 20 WHERE Nommer = 2 AND Betaal = 'Betaal'").arg(name("Bstaat1")));
        payPeriod(3, 1, 3000, 0, 160);
        payPeriod(3, 2, 3000, 0, 160);
    }

    static PostingContext context()
    {
        // The dates are fixed so that results do not depend on the day of the run: today becomes
        // the last line of the differences file and user is what the posted rows carry in
        // Bygewerk.
        PostingContext c;
        c.payrollFolder = s_payroll->payrollFolder();
        c.payrollName = QStringLiteral("TOETS");
        c.user = QStringLiteral("Klerk");
        c.today = QDate(2025, 6, 10);
        c.stamp = QDateTime(c.today, QTime(9, 30));
        return c;
    }

    static int historyRows() { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Trsaksie"))).toInt(); }
    static QStringList etiRows()
    {
        // Gives each posted ETI row as one line of text, in the order of insertion, with "-" for
        // NULL. So "2 1 ETI ETI calculated - 500 Klerk 4118" is employee 2, period 1, no debit and
        // a credit of 500.
        QStringList rows;
        store::StatementLease st = fd().Table12->database().prepare(
            QStringLiteral("SELECT Klok, Periode, Verwysing, Beskrywing, Debiet, Krediet, Bygewerk, Kode FROM %1 "
                           "WHERE Rekening = 24 AND Kode = '4118' ORDER BY rowid")
                .arg(name("Trsaksie")));
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < 8; ++i)
                fields << (st.columnIsNull(i) ? QStringLiteral("-") : st.column(i).toString());
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }
    static QStringList declared()
    {
        // Gives the EMP201 rows as text in the order they were added: payroll, code, month, tax
        // year, amount, first and last period, and their dates. An empty list means that nothing
        // was declared.
        QStringList rows;
        store::StatementLease st = fd().Table12->database().prepare(
            QStringLiteral("SELECT Payroll, Code, Month, FinYear, Amount, BPer, EPer, BDate, EDate FROM %1 "
                           "ORDER BY Inc")
                .arg(fd().EMP_Detail->qualifiedName()));
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < 9; ++i)
                fields << st.column(i).toString();
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }

    static kv::test::TestPayroll *s_payroll;

private:
    QString m_programFolder;
    // Fixes the decimal point, the thousands comma and the date format for the life of the test
    // object. Expected texts such as "R2,250.00" and "2025/06/10" hold on a machine with other
    // settings because of it.
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

kv::test::TestPayroll *EtiWork::s_payroll = nullptr;

}  // namespace

// Follows one monthly payroll through gathering, the rule and the summary. The 8 given to
// prepareEtiData() is the hours a basic quantity stands for, and the counts of 36 are 3 employees
// times 12 periods and times 12 months.
TEST_F(EtiWork, MonthlyPayrollMonthFigures)
{
    monthlyPayroll();
    const PrepareCounts counts = prepareEtiData(fd(), 8);
    EXPECT_EQ(counts.employees, 3);
    EXPECT_EQ(counts.periodRows, 36);
    EXPECT_EQ(counts.monthRows, 36);

    EXPECT_EQ(money(1, 3, "Gross"), 2200);
    EXPECT_EQ(money(1, 3, "ETI"), 1000);
    EXPECT_EQ(money(1, 3, "Hrs"), 160);
    EXPECT_EQ(monthField(1, 3, "StartPer").toInt(), 1);
    EXPECT_EQ(monthField(1, 3, "EndPer").toInt(), 1);
    EXPECT_EQ(monthField(1, 3, "PerEndDate").toString(), QStringLiteral("2025-03-31"));
    EXPECT_EQ(monthField(1, 3, "StartDate").toString(), QStringLiteral("2024-11-01"));
    // Months of service count both ends: a start on 1 November 2024 makes March 2025 the fifth
    // month (November, December, January, February, March) and April the sixth.
    EXPECT_EQ(money(1, 3, "MNo"), 5);
    EXPECT_EQ(money(1, 4, "MNo"), 6);
    // The deduction account does not count; days times the hours factor
    // where no hours were entered; an unpaid sheet adds no hours.
    EXPECT_EQ(money(2, 3, "Gross"), 5000);
    EXPECT_EQ(money(2, 3, "Hrs"), 160);
    // The employment that ended on 15 April.
    EXPECT_EQ(money(3, 4, "FullHrs"), 1);
    EXPECT_EQ(money(3, 3, "FullHrs"), 0);
    // An employment ending inside a month is marked twice: on the month row and on the employee.
    // The January preparation further down marks only the month.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bklere9 FROM %1 WHERE Nommer = 3").arg(name("AANSTEL"))).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullHours FROM %1 WHERE Klok = 1 AND Periode = 1").arg(name("ETI_split")))
                  .toDouble(),
              160);

    // A minimum wage of 0 leaves nobody below it, so the list of warnings is empty and the amounts
    // depend on the bands alone.
    const QStringList warned = applyEtiRule(fd(), Rule::Current, qint64(0));
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(money(1, 3, "ETI_m"), 1500);  // March 2025: the 2022 bands
    EXPECT_EQ(money(1, 4, "ETI_m"), 1320);  // April 2025: 60 % of 2 200
    EXPECT_EQ(money(1, 5, "ETI_m"), 1320);
    EXPECT_EQ(money(2, 3, "ETI_m"), 0);    // 44 years old
    // From 1 June 2023 to March 2025 is 7 + 12 + 3 = 22 months, past the first twelve, so the 1
    // 500 for a gross of 3 000 is halved to 750.
    EXPECT_EQ(money(3, 3, "ETI_m"), 750);  // month 22: the second year
    EXPECT_EQ(money(3, 4, "ETI_m"), 750);

    const SummaryTotals totals = summarizeEti(fd());
    // March's booked total is 1 000 of employee 1 plus 500 of employee 2. The calculated total is
    // 1 500 + 0 + 750 = 2 250. The arrays are indexed by calendar month.
    EXPECT_EQ(totals.booked[3], 1500 * kUnitsPerRand);
    EXPECT_EQ(totals.calculated[3], 2250 * kUnitsPerRand);
    // Amounts are whole units of a ten-thousandth of a rand, so 5000 units are 50 cents. The text
    // is padded on the left to 12 characters, and the form's total fields show the same shape.
    EXPECT_EQ(totalText(12 * kUnitsPerRand + 5000), QStringLiteral("       12.50"));
    // February's period is in the calendar but not processed yet.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EPer FROM %1 WHERE Nommer = 2").arg(name("ETIMaand"))).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EPer FROM %1 WHERE Nommer = 5").arg(name("ETIMaand"))).toInt(), 3);
}

// The wage is far above the 2 200 and 3 000 paid, so employees 1 and 3 lose their ETI. Each is
// named once although more than one of their months falls short, and employee 2 with 5 000 is not
// named. Month 6 has no pay and also ends at 0, not at NULL.
TEST_F(EtiWork, MinimumWageZeroesAndListsOnce)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    const QStringList warned = applyEtiRule(fd(), Rule::Current, qint64(4067) * kUnitsPerRand);
    EXPECT_EQ(warned, QStringList({QStringLiteral("1, Dlamini T's Gross_m was under the minimum wage."),
                                   QStringLiteral("3, Nkosi P's Gross_m was under the minimum wage.")}));
    EXPECT_EQ(money(1, 3, "ETI_m"), 0);
    EXPECT_EQ(money(1, 6, "ETI_m"), 0);
}

TEST_F(EtiWork, MonthWithoutPeriodsHasNoDates)
{
    monthlyCalendar(3);
    exec(QStringLiteral("DELETE FROM %1 WHERE Periodenr = 3").arg(name("PERIODES")));  // no period in May
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2024, 11, 1), QDate(2025, 5, 20));
    prepareEtiData(fd(), 8);
    // Period 0 stands for no period, and the end date stays NULL. The employment ends on 20 May,
    // but a month without periods is not marked in FullHrs, unlike April in the monthly figures
    // above.
    EXPECT_EQ(monthField(1, 5, "StartPer").toInt(), 0);
    EXPECT_TRUE(monthField(1, 5, "PerEndDate").isNull());
    EXPECT_EQ(money(1, 5, "FullHrs"), 0);
}

// Weekly pay has to be added up per month before the bands apply. A week belongs to the month in
// which it ends, so week 13, which begins on 27 May, counts for June.
TEST_F(EtiWork, WeeklyPayrollMonthFigures)
{
    weeklyCalendar(17);
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2025, 3, 3));
    for (int period = 1; period <= 17; ++period)
        payPeriod(1, period, 600, 300, 40);
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    struct {
        int month;
        // April: 4 weeks of 600 are 2 400 in 160 hours, and 60 % of that is 1 440. June has 5
        // weeks, so 3 000 in 200 hours with 1 500 booked, and that gross falls where the amount is
        // a flat 1 500. Started on 3 March, the employee is in month 4 by June.
        double gross, hours, eti, mno, etiM;
    } cases[] = {
        {3, 2400, 160, 1200, 1, 1500},  // periods 1 to 4, the 2022 bands
        {4, 2400, 160, 1200, 2, 1440},  // periods 5 to 8, 60 % of 2 400
        {6, 3000, 200, 1500, 4, 1500},  // five periods end in June
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(money(1, c.month, "Gross"), c.gross);
        EXPECT_EQ(money(1, c.month, "Hrs"), c.hours);
        EXPECT_EQ(money(1, c.month, "ETI"), c.eti);
        EXPECT_EQ(money(1, c.month, "MNo"), c.mno);
        EXPECT_EQ(money(1, c.month, "ETI_m"), c.etiM);
    }
    EXPECT_EQ(monthField(1, 6, "StartPer").toInt(), 13);
    EXPECT_EQ(monthField(1, 6, "EndPer").toInt(), 17);
}

// A month counts its processed weeks only: weeks 1 to 5 are posted, week 5
// (1 to 7 April) the only one of April, and the weeks after it are in the
// calendar alone. The ETI claimed is in whole cents: 45 hours for R1 125 in
// April give 1 500 x 1 125 / 4 000 = 421.875, claimed as 421.88, and a
// month's amount typed as 100.005 is claimed as 100.01.
TEST_F(EtiWork, AMonthCountsItsProcessedWeeksAndTheClaimIsInCents)
{
    weeklyCalendar(5);
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2025, 3, 3));
    for (int period = 1; period <= 4; ++period)
        payPeriod(1, period, 600, 0, 40);
    // 45 hours is below 160, so the pay is first grossed up: 1 125 x 160 / 45 = 4 000. The band
    // gives 1 500 for that, and it is then cut back in the same proportion to 421.875.
    payPeriod(1, 5, 1125, 0, 45);
    prepareEtiData(fd(), 8);
    EXPECT_EQ(monthField(1, 4, "StartPer").toInt(), 5);
    EXPECT_EQ(monthField(1, 4, "EndPer").toInt(), 5);
    // The end date is that of the last processed week, not of the last week in the calendar. If
    // the later weeks of April counted, this would be 28 April and the last period 8.
    EXPECT_EQ(monthField(1, 4, "PerEndDate").toString(), QStringLiteral("2025-04-07"));
    EXPECT_EQ(monthField(1, 5, "StartPer").toInt(), 0);
    EXPECT_EQ(monthField(1, 5, "EndPer").toInt(), 0);

    applyEtiRule(fd(), Rule::Current, qint64(0));
    EXPECT_EQ(money(1, 4, "ETI_m"), 421.88);
    // The amount is written straight into the work table, as if typed there, to show that the
    // posting rounds it itself and does not rely on the rule having done so.
    exec(QStringLiteral("UPDATE %1 SET ETI_m = 100.005 WHERE No = 1 AND Month = 3").arg(name("ETIReport")));
    // The choice is from month, to month, from employee, to employee, and whether the rows are a
    // correction. No ETI was booked here, so the differences posted are the whole amounts. Each
    // goes into the month's last processed period: 4 for March and 5 for April.
    postEtiDifferences(fd(), {3, 4, 1, 1, false}, context());
    EXPECT_EQ(etiRows(), QStringList({"1 4 ETI ETI calculated 100.01 - Klerk 4118",
                                      "1 5 ETI ETI calculated 421.88 - Klerk 4118"}));
    EXPECT_EQ(declared(), QStringList({"TOETS ETI Mar 2026 100.01 1 4 2025-03-04 2025-03-31",
                                       "TOETS ETI Apr 2026 421.88 5 5 2025-04-01 2025-04-07"}));
}

// Posts March and April for three employees and checks every trace: the history rows, the EMP201
// rows, the counter, the work table and the file. Each employee and month gets a row, so 3 x 2 =
// 6, even where the difference is nothing.
TEST_F(EtiWork, PostingRowsFileAndDeclaration)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    ini::IniFile(etiIniPath(s_payroll->payrollFolder())).WriteString("ETI", "FileNr", "7");

    const PostingResult result = postEtiDifferences(fd(), {3, 4, 1, 3, false}, context());
    EXPECT_EQ(result.fileNumber, 7);
    EXPECT_EQ(result.rowsPosted, 6);
    // Each row holds worked-out less booked ETI: 1 500 - 1 000 = 500 and 1 320 - 1 000 = 320 for
    // employee 1. Employee 2 has 0 - 500, and a negative difference is posted as a credit of 500
    // instead of a negative debit. Employee 3 had nothing booked, so the whole 750 is posted.
    EXPECT_EQ(etiRows(), QStringList({
                             "1 1 ETI ETI calculated 500 - Klerk 4118",
                             "1 2 ETI ETI calculated 320 - Klerk 4118",
                             "2 1 ETI ETI calculated - 500 Klerk 4118",
                             "2 2 ETI ETI calculated 0 - Klerk 4118",
                             "3 1 ETI ETI calculated 750 - Klerk 4118",
                             "3 2 ETI ETI calculated 750 - Klerk 4118",
                         }));
    // The declaration takes the whole worked-out ETI and not the differences: 1 500 + 0 + 750 = 2
    // 250 for March and 1 320 + 0 + 750 = 2 070 for April.
    EXPECT_EQ(declared(), QStringList({"TOETS ETI Mar 2026 2250 1 1 2025-03-01 2025-03-31",
                                       "TOETS ETI Apr 2026 2070 2 2 2025-04-01 2025-04-30"}));
    EXPECT_EQ(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ReadString("ETI", "FileNr", ""),
              QStringLiteral("8"));
    // Settled: the booked ETI of the posted months is the worked-out ETI.
    EXPECT_EQ(money(1, 3, "ETI"), 1500);
    // May lies outside the chosen months, so its booked 1 000 is left as it was.
    EXPECT_EQ(money(1, 5, "ETI"), 1000);

    const QStringList lines = rtl::ReadTextFile(result.filePath);
    EXPECT_EQ(lines.first(), QStringLiteral("No, Beskrywing, ETI"));
    // The blank line between the accounts and the rows holds a single space, so a search for an
    // empty string would not find it.
    EXPECT_TRUE(lines.contains(QStringLiteral(" ")));
    EXPECT_EQ(lines.last(), QStringLiteral("2025/06/10"));
    const QStringList march = lines.filter(QStringLiteral("1, Dlamini T, "));
    // The file lists all twelve months of an employee even though two were posted. The lines run
    // from January, so index 2 is March: periods 1 to 1, service month 5, 160 hours, gross 2 200
    // and ETI 1 500.
    ASSERT_EQ(march.size(), 12);
    EXPECT_TRUE(march[2].endsWith(QStringLiteral(", 3, , 1, 1, 2025/03/31, False, 5, 160, False, 2200, 2200, 1500")))
        << march[2].toStdString();

    // A second posting of the same months posts zeros and updates the rows.
    postEtiDifferences(fd(), {3, 4, 1, 3, true}, context());
    const QStringList again = etiRows().mid(6);
    EXPECT_EQ(again.size(), 6);
    for (const QString &row : again)
        EXPECT_TRUE(row.endsWith(QStringLiteral("Correction ETI correction 0 - Klerk 4118"))) << row.toStdString();
    EXPECT_EQ(declared().size(), 2);
}

TEST_F(EtiWork, AFailedPostingChangesNothing)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    const int before = historyRows();
    PostingContext failing = context();
    // The hook throws once the history rows have been written, the point at which a partial
    // posting would show. Rows, declaration, settled figures, file and counter must all be as
    // before.
    failing.afterHistoryRows = [] { throw std::runtime_error("disk full"); };
    EXPECT_THROW(postEtiDifferences(fd(), {3, 4, 1, 3, false}, failing), std::runtime_error);
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    EXPECT_EQ(money(1, 3, "ETI"), 1000);
    EXPECT_FALSE(QFile::exists(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("ETI_Verskille.1"))));
    EXPECT_FALSE(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ValueExists("ETI", "FileNr"));

    // A counter that is not a number stops the posting before anything stays in the history. It is
    // not taken as 1.
    ini::IniFile(etiIniPath(s_payroll->payrollFolder())).WriteString("ETI", "FileNr", "x");
    EXPECT_ANY_THROW(postEtiDifferences(fd(), {3, 4, 1, 3, false}, context()));
    EXPECT_EQ(historyRows(), before);
}

// April could be posted but May has no period to post into. The refusal covers the whole choice,
// so April's rows are not left behind either, and the message names the month at fault.
TEST_F(EtiWork, AMonthWithoutPeriodsIsRefused)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    exec(QStringLiteral("DELETE FROM %1 WHERE Periodenr = 3").arg(name("PERIODES")));  // no period ends in May
    const int before = historyRows();
    try {
        postEtiDifferences(fd(), {4, 5, 1, 3, false}, context());
        // Reached only when nothing was thrown. The exception is caught by hand, not with
        // EXPECT_THROW, because its text is checked too.
        ADD_FAILURE() << "posted";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("month 5")) << e.message().toStdString();
    }
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    EXPECT_FALSE(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ValueExists("ETI", "FileNr"));
}

TEST_F(EtiWork, EmptyRangesPostNothing)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    const int before = historyRows();
    // From month 3 to month 2 and from employee 0 to 0 choose nothing. That is not an error: a
    // differences file is still written, with its fixed lines and no employee rows.
    const PostingResult result = postEtiDifferences(fd(), {3, 2, 0, 0, false}, context());
    EXPECT_EQ(result.rowsPosted, 0);
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    // The heading, the accounts, the blank line, the row heading and the date.
    const int accounts = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("REKENING"))).toInt();
    EXPECT_EQ(rtl::ReadTextFile(result.filePath).size(), 1 + accounts + 1 + 1 + 1);
}

TEST_F(EtiWork, AnExistingDifferencesFileIsNeverReplaced)
{
    // A posting whose counter could not be moved afterwards left FileNr at 7
    // beside its file ETI_Verskille.7: the next run takes 8.
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    const QString folder = s_payroll->payrollFolder();
    ini::IniFile(etiIniPath(folder)).WriteString("ETI", "FileNr", "7");
    // This text must still be there afterwards. The counter then moves to 9, one past the number
    // really used, not one past the 7 it held.
    rtl::WriteTextFile(QDir(folder).filePath("ETI_Verskille.7"), {"posted earlier"});

    const PostingResult result = postEtiDifferences(fd(), {3, 3, 1, 3, false}, context());
    EXPECT_EQ(result.fileNumber, 8);
    EXPECT_EQ(result.filePath, QDir(folder).filePath("ETI_Verskille.8"));
    EXPECT_TRUE(result.counterError.isEmpty());
    EXPECT_EQ(rtl::ReadTextFile(QDir(folder).filePath("ETI_Verskille.7")), QStringList({"posted earlier"}));
    EXPECT_EQ(rtl::ReadTextFile(result.filePath).first(), QStringLiteral("No, Beskrywing, ETI"));
    EXPECT_EQ(ini::IniFile(etiIniPath(folder)).ReadString("ETI", "FileNr", ""), QStringLiteral("9"));
}

// A posting that does not stand leaves no differences file and uses no
// number: the commit refused while another copy holds its lock on the
// payroll (writing, or reading), and the program killed between the file
// and the commit. The next posting takes the number and is alone in the
// folder.
TEST_F(EtiWork, APostingThatDoesNotStandLeavesNoFileAndNoNumberUsed)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    const int before = historyRows();
    const auto unchanged = [&] {
        // The pattern takes finished files only, a name ending in the number. After the program is
        // killed a temporary file may remain, and that does not count as a differences file.
        EXPECT_EQ(differencesFiles().filter(QRegularExpression(QStringLiteral("^ETI_Verskille\\.[0-9]+$"))),
                  QStringList());
        EXPECT_EQ(historyRows(), before);
        EXPECT_TRUE(declared().isEmpty());
        EXPECT_EQ(money(1, 3, "ETI"), 1000);  // not settled
        EXPECT_FALSE(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ValueExists("ETI", "FileNr"));
    };

    sqlite3 *own = fd().Table21->database().handle();
    // The connection normally waits for a lock held by another. 200 milliseconds makes the refused
    // commit fail quickly, and the wait is set to 10 seconds again after the loop.
    sqlite3_busy_timeout(own, 200);
    // BEGIN IMMEDIATE takes the write lock at once. A SELECT inside an open transaction keeps a
    // read lock until the transaction ends, and that also holds up a commit to the database file.
    // The two fail the posting at different steps, and both must leave nothing behind.
    for (const char *lock : {"BEGIN IMMEDIATE", "BEGIN; SELECT count(*) FROM Trsaksie"}) {
        SCOPED_TRACE(lock);
        // Opened inside the loop, so the copy and its open transaction last for one pass and the
        // next lock starts from a free database.
        store::SqliteHandle copy(QDir(s_payroll->payrollFolder()).filePath(store::databaseFileName()),
                                 SQLITE_OPEN_READWRITE);
        ASSERT_EQ(sqlite3_exec(copy.get(), lock, nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_THROW(postEtiDifferences(fd(), {3, 4, 1, 3, false}, context()), KovaldiError);
        // A posting that fails while the program is still running also clears away its temporary
        // file, so here the folder must hold no file of any kind. The killed program below cannot
        // do that.
        EXPECT_EQ(differencesFiles(), QStringList());
        unchanged();
    }
    sqlite3_busy_timeout(own, 10000);

    // The child process works on the same payroll, so this program lets go of its tables first.
    // The helper is a separate program because it has to die in the middle of a posting.
    fd().closeAll();
    QProcess child;
    child.start(QStringLiteral(ETI_POSTING_KILL_HELPER), {s_payroll->programFolder(), s_payroll->payrollFolder()});
    ASSERT_TRUE(child.waitForFinished(20000));
    // CrashExit means the helper was ended by a signal. A normal exit would mean that it never
    // reached the kill, and the checks after it would prove nothing.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().constData();
    EXPECT_EQ(differencesFiles().filter(QStringLiteral(".tmp")).size(), 1);  // held by nobody now
    unchanged();

    // The leftover temporary file belongs to a posting that never committed, so this run removes
    // it and takes number 1 for itself. The six rows counted are those of this run alone.
    const PostingResult result = postEtiDifferences(fd(), {3, 4, 1, 3, false}, context());
    EXPECT_EQ(result.fileNumber, 1);
    EXPECT_EQ(differencesFiles(), QStringList{"ETI_Verskille.1"});
    EXPECT_EQ(historyRows(), before + 6);
    EXPECT_EQ(declared().size(), 2);
}

// A posting killed after its commit stands with its differences file: the
// next posting puts the file in place and takes the next number.
TEST_F(EtiWork, APostingKilledAfterItsCommitKeepsItsFileAndItsNumber)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    const int before = historyRows();
    fd().closeAll();
    QProcess child;
    // The third argument moves the kill to just after the commit. The rows and the declaration are
    // then in the database, but the file still has its temporary name.
    child.start(QStringLiteral(ETI_POSTING_KILL_HELPER),
                {s_payroll->programFolder(), s_payroll->payrollFolder(), QStringLiteral("after-commit")});
    ASSERT_TRUE(child.waitForFinished(20000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().constData();
    EXPECT_EQ(historyRows(), before + 6);
    EXPECT_EQ(declared().size(), 2);

    // Number 1 belongs to the killed posting although the counter was never moved, so this run
    // takes 2. It must also finish the other file: both names are in the folder afterwards, with
    // no temporary file.
    const PostingResult result = postEtiDifferences(fd(), {3, 4, 1, 3, false}, context());
    EXPECT_EQ(result.fileNumber, 2);
    EXPECT_EQ(differencesFiles(), QStringList({"ETI_Verskille.1", "ETI_Verskille.2"}));
    const QStringList killed = rtl::ReadTextFile(QDir(s_payroll->payrollFolder()).filePath("ETI_Verskille.1"));
    EXPECT_EQ(killed.first(), QStringLiteral("No, Beskrywing, ETI"));
    EXPECT_EQ(killed.size(), rtl::ReadTextFile(result.filePath).size());  // the same choice's lines
}

// A file on its way into place whose posting has committed is held by its
// program: another posting leaves it alone and takes the next number.
TEST_F(EtiWork, AFileOnItsWayIntoPlaceKeepsItsNumber)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    const QString moving =
        QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("ETI_Verskille.1.staged.0badf00d.tmp"));
    rtl::WriteTextFile(moving, {"posted, not yet in place"});
    // The descriptor hides the fixture's fd() in this test, which is why the posting below is
    // called with this->fd().
    const int fd = ::open(QFile::encodeName(moving).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed fields make the lock cover the whole file from its start, and an open file
    // description lock requires l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // This kind of lock belongs to the open file and not to the process. An ordinary fcntl lock
    // would not conflict with the posting's own check, since both run in this one process, so the
    // test could not stand in for another program.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    const PostingResult result = postEtiDifferences(this->fd(), {3, 3, 1, 3, false}, context());
    ::close(fd);
    EXPECT_EQ(result.fileNumber, 2);
    EXPECT_EQ(differencesFiles(), QStringList({"ETI_Verskille.1.staged.0badf00d.tmp", "ETI_Verskille.2"}));
}

// Posting a single month works differently from posting differences. It books the whole worked-out
// ETI for employees whose current sheet in BSTAAT is paid, and it writes no file, no EMP201 row
// and no settlement in the work table.
TEST_F(EtiWork, OneMonthPostsTheWholeAmountOfPaidSheets)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    // emptyPayroll() leaves this table alone, so the sheets that decide who is posted are set
    // here. Employee 3 has 750 worked out for April but an unpaid sheet, which shows that the
    // sheet decides.
    exec(QStringLiteral("DELETE FROM %1").arg(name("BSTAAT")));
    for (const auto &[employee, paid] : {std::pair{1, "Betaal"}, std::pair{2, "Betaal"}, std::pair{3, "Betaal nie"}})
        exec(QStringLiteral("INSERT INTO %1 (Nommer, Betaal) VALUES (?, ?)").arg(name("BSTAAT")),
             {employee, QString::fromLatin1(paid)});
    exec(QStringLiteral("UPDATE %1 SET ETI_m = 1234.5678 WHERE No = 2 AND Month = 4").arg(name("ETIReport")));
    const int before = historyRows();

    // Month 0 posts nothing and returns 0 without an error, while a month that has no period
    // throws, as the end of the test shows.
    EXPECT_EQ(postMonthEti(fd(), 0, context()), 0);  // no month chosen
    PostingContext failing = context();
    failing.afterHistoryRows = [] { throw std::runtime_error("disk full"); };
    EXPECT_THROW(postMonthEti(fd(), 4, failing), std::runtime_error);
    EXPECT_EQ(historyRows(), before);

    // April's whole ETI_m, in whole cents, in April's last period; the unpaid sheet of 3 none.
    EXPECT_EQ(postMonthEti(fd(), 4, context()), 2);
    EXPECT_EQ(etiRows(),
              QStringList({"1 2 ETI ETI calculated 1320 - Klerk 4118", "2 2 ETI ETI calculated 1234.57 - Klerk 4118"}));
    EXPECT_TRUE(declared().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("ETI_Verskille.1"))));
    EXPECT_EQ(money(1, 4, "ETI"), 1000);  // nothing settled

    exec(QStringLiteral("DELETE FROM %1 WHERE Periodenr = 3").arg(name("PERIODES")));  // no period ends in May
    EXPECT_THROW(postMonthEti(fd(), 5, context()), KovaldiError);
    EXPECT_EQ(historyRows(), before + 2);
}

// Added to the payroll in June although paid since March: the service
// record first carries the day of adding; the date employed typed on the
// employee afterwards is the one the month figures count from.
TEST_F(EtiWork, TheDateEmployedTypedOnTheEmployeeCountsTheMonths)
{
    monthlyCalendar(3);
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2025, 6, 10));
    for (int period = 1; period <= 3; ++period)
        payPeriod(1, period, 2200, 0, 160);
    // The date is changed through the table, the way a clerk's edit arrives, and not with exec().
    // The employee and the service record both began with 10 June 2025, so the figures below show
    // that the typed date is the one in force.
    store::Table &staff = *fd().Table12;
    staff.Open();
    ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 1));
    staff.Edit();
    staff.FieldByName(QStringLiteral("Datum indiens")).SetValue(QDate(2025, 3, 1));
    staff.Post();
    staff.Close();

    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));

    EXPECT_EQ(monthField(1, 3, "StartDate").toString(), QStringLiteral("2025-03-01"));
    // Counted from 1 March, the paid months are service months 1 to 3. From 10 June they would all
    // lie before the employment.
    EXPECT_EQ(money(1, 3, "MNo"), 1);
    EXPECT_EQ(money(1, 5, "MNo"), 3);
    EXPECT_EQ(money(1, 3, "ETI_m"), 1500);
    EXPECT_EQ(money(1, 4, "ETI_m"), 1320);
}

TEST(EtiEarlierMonths, CountedFromTheStartLeavingTheLatestPeriodOut)
{
    // The last period in the list is the current employment and is left out; its end date is open.
    // Only the periods before it add to the months already used up.
    const ServicePeriod latest{QDate(2016, 3, 1), QDate()};
    struct {
        const char *name;
        ServicePeriod earlier;
        int months;
    } cases[] = {
        {"a year after the start", {QDate(2014, 1, 1), QDate(2014, 12, 31)}, 12},
        {"counted from 1 October 2013", {QDate(2013, 1, 1), QDate(2013, 12, 31)}, 3},
        {"one month", {QDate(2014, 3, 1), QDate(2014, 3, 31)}, 1},
        {"ended before the start", {QDate(2013, 1, 1), QDate(2013, 9, 30)}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(earlierEtiMonths({c.earlier, latest}), c.months);
    }
    EXPECT_EQ(earlierEtiMonths({latest}), 0);
    EXPECT_EQ(earlierEtiMonths({}), 0);
    // An earlier period with the latest one's dates counts nothing either.
    const ServicePeriod closed{QDate(2014, 1, 1), QDate(2014, 12, 31)};
    EXPECT_EQ(earlierEtiMonths({closed, closed}), 0);
}

TEST(EtiStartDates, ChosenFromTheEmploymentPeriods)
{
    // The periods stand in the order entered. The first one starting on or after 1 October 2013 is
    // the second, from 2014. When none does, as with the 2010 period alone, that period's own
    // start is used. An empty list gives an invalid date.
    const QList<ServicePeriod> services{
        {QDate(2010, 1, 1), QDate(2012, 1, 1)}, {QDate(2014, 2, 1), QDate(2015, 1, 1)}, {QDate(2016, 3, 1), QDate()}};
    EXPECT_EQ(chosenStartDate(services, StartChoice::First), QDate(2010, 1, 1));
    EXPECT_EQ(chosenStartDate(services, StartChoice::Last), QDate(2016, 3, 1));
    EXPECT_EQ(chosenStartDate(services, StartChoice::FirstAfterStart), QDate(2014, 2, 1));
    EXPECT_EQ(chosenStartDate(services.mid(0, 1), StartChoice::FirstAfterStart), QDate(2010, 1, 1));
    EXPECT_EQ(chosenStartDate({{QDate(2013, 10, 1), QDate()}}, StartChoice::FirstAfterStart), QDate(2013, 10, 1));
    EXPECT_FALSE(chosenStartDate({}, StartChoice::First).isValid());
}

TEST_F(EtiWork, QualificationToolsOnTheTables)
{
    monthlyPayroll();
    // Employee 2 now has three records, in the order 2020, 2014, 2016. The order entered differs
    // from the order of the dates, which is what the choices of a start date further down depend
    // on.
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum, Ontslagdatum) VALUES (10, 2, '2014-01-01', "
                        "'2014-12-31')")
             .arg(name("Ontslag")));
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (11, 2, '2016-03-01')").arg(name("Ontslag")));
    calcEarlierMonths(fd());
    auto emonth = [](int employee) {
        return scalar(QStringLiteral("SELECT Oorpakgrootte FROM %1 WHERE Nommer = ?").arg(name("AANSTEL")), {employee})
            .toString();
    };
    EXPECT_EQ(emonth(1), QStringLiteral("0"));
    // 2020 to its open end reads as ended on the zero date: nothing; 2014: 12.
    EXPECT_EQ(emonth(2), QStringLiteral("12"));

    prepareEtiData(fd(), 8);
    exec(QStringLiteral("UPDATE %1 SET PerEndDate = '2015-01-01' WHERE No = 1 AND Month = 3").arg(name("ETIReport")));
    exec(QStringLiteral("UPDATE %1 SET PerEndDate = '2015-01-02' WHERE No = 1 AND Month = 4").arg(name("ETIReport")));
    // One row changes: the hours of a month whose period ends on or before 1 January 2015 become
    // 180. The row ending a day later keeps its 160.
    EXPECT_EQ(ignoreEarlyWorkingHours(fd()), 1);
    EXPECT_EQ(money(1, 3, "Hrs"), 180);
    EXPECT_EQ(money(1, 4, "Hrs"), 160);

    setPeriodStartDates(fd(), StartChoice::Last);
    auto start = [](int employee) {
        // DISTINCT joins the start dates of the employee's period rows into one text, so a single
        // date proves that all of them were set alike. NULL is shown as "-".
        return scalar(QStringLiteral("SELECT group_concat(DISTINCT coalesce(StartDate, '-')) FROM %1 WHERE Klok = ?")
                          .arg(name("ETI_split")),
                      {employee})
            .toString();
    };
    EXPECT_EQ(start(1), QStringLiteral("2024-11-01"));
    EXPECT_EQ(start(2), QStringLiteral("2016-03-01"));
    // The earliest in the order entered that starts on or after 1 October 2013.
    setPeriodStartDates(fd(), StartChoice::FirstAfterStart);
    // The 2014 record also starts after 1 October 2013 and is earlier by date, but the 2020 record
    // was entered first and is taken.
    EXPECT_EQ(start(2), QStringLiteral("2020-02-01"));
    exec(QStringLiteral("DELETE FROM %1").arg(name("Ontslag")));
    setPeriodStartDates(fd(), StartChoice::First);
    // Without service records the old dates are cleared and not left standing.
    EXPECT_EQ(start(1), QStringLiteral("-"));
}

// Completes existing work tables instead of rebuilding them. Missing periods at the end are added,
// rows already there keep what was typed into them, and an employee with a hole in the middle is
// reported and left as it is.
TEST_F(EtiWork, InPlacePreparationAppendsAndKeepsRows)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    // With all twelve periods processed each month has a period, so the month rows can be checked
    // against the calendar, January with period 11 and July with period 5.
    exec(QStringLiteral("UPDATE %1 SET Opdateer = 'JA'").arg(name("PERIODES")));  // the whole year processed
    const QString split = name("ETI_split");
    exec(QStringLiteral("DELETE FROM %1 WHERE Klok = 1 AND Periode > 10").arg(split));
    exec(QStringLiteral("UPDATE %1 SET Gross = 99, BeginDatum = NULL WHERE Klok = 1 AND Periode = 1").arg(split));
    exec(QStringLiteral("DELETE FROM %1 WHERE Klok = 3 AND Periode = 5").arg(split));  // a gap
    // The wrong month number and the period 0 are there to be put right: the rows are numbered
    // again from their order, and the periods follow from the new number.
    exec(QStringLiteral("UPDATE %1 SET Month = 7, StartPer = 0 WHERE No = 1 AND Month = 1").arg(name("ETIReport")));
    exec(QStringLiteral("DELETE FROM %1 WHERE No = 2 AND Month = 12").arg(name("ETIReport")));

    // Employee 3 lacks period 5 and is the one returned. Employee 1 lacks periods 11 and 12, which
    // only continue the series, so they are added without a report.
    EXPECT_EQ(prepareInPlace(fd()), QList<int>({3}));
    auto count = [&](int employee) {
        return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Klok = ?").arg(split), {employee}).toInt();
    };
    EXPECT_EQ(count(1), 12);
    EXPECT_EQ(count(3), 11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gross FROM %1 WHERE Klok = 1 AND Periode = 1").arg(split)).toDouble(), 99);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BeginDatum FROM %1 WHERE Klok = 1 AND Periode = 1").arg(split)).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT EindDatum FROM %1 WHERE Klok = 1 AND Periode = 12").arg(split)).toString(),
              QStringLiteral("2026-02-28"));
    // An added period row has its dates but no figures. Gross stays NULL until it is filled in.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Gross FROM %1 WHERE Klok = 1 AND Periode = 12").arg(split)).isNull());
    // The month rows numbered again in their order, with the map's periods.
    EXPECT_EQ(monthField(1, 1, "StartPer").toInt(), 11);
    EXPECT_TRUE(monthField(1, 7, "StartPer").toInt() == 5);
    // A missing month row, unlike a missing last period, is not added again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE No = 2").arg(name("ETIReport"))).toInt(), 11);
}

TEST_F(EtiWork, JanuaryPreparationCountsEarningsAndEMonth)
{
    monthlyPayroll();
    exec(QStringLiteral("UPDATE %1 SET ETI = 1 WHERE No = 11").arg(name("REKENING")));  // a deduction that counts
    prepareEtiData(fd(), 8);
    // With account 11 counting, its debit of 100 is taken off the credit: 2 200 - 100 = 2 100. The
    // January preparation counts earnings only and gives 2 200 again.
    EXPECT_EQ(money(1, 3, "Gross"), 2100);
    EXPECT_EQ(money(1, 3, "MNo"), 5);
    exec(QStringLiteral("UPDATE %1 SET Bklere9 = 0").arg(name("AANSTEL")));
    exec(QStringLiteral("UPDATE %1 SET Oorpakgrootte = 'x' WHERE Nommer = 1").arg(name("AANSTEL")));
    // The text in Oorpakgrootte cannot be read as a number. The old gross of 2 100 afterwards
    // shows that the work tables were not yet touched when it was refused.
    EXPECT_THROW(prepareJanuary(fd(), 8), rtl::ConversionError);
    EXPECT_EQ(money(1, 3, "Gross"), 2100);

    exec(QStringLiteral("UPDATE %1 SET Oorpakgrootte = '3' WHERE Nommer = 1").arg(name("AANSTEL")));
    // A false figure is planted in the period rows. Gross comes out as 5 000 for employee 2, so
    // the preparation gathers from the history again and does not add up old rows.
    exec(QStringLiteral("UPDATE %1 SET Gross = 7 WHERE Klok = 2").arg(name("ETI_split")));
    EXPECT_TRUE(prepareJanuary(fd(), 8).isEmpty());
    EXPECT_EQ(money(1, 3, "Gross"), 2200);  // the deduction left out
    EXPECT_EQ(money(1, 3, "ETI"), 1000);
    EXPECT_EQ(money(1, 3, "Hrs"), 160);
    EXPECT_EQ(money(1, 3, "MNo"), 8);  // 5 months and EMonth 3
    EXPECT_EQ(money(2, 3, "Gross"), 5000);
    EXPECT_EQ(money(2, 3, "MNo"), 62);  // 1 885 days, EMonth empty
    EXPECT_EQ(money(3, 4, "FullHrs"), 1);
    // The end of employee 3's employment is marked on the April row, but the flag on the employee,
    // set to 0 above, stays 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(Bklere9) FROM %1").arg(name("AANSTEL"))).toInt(), 0);
}

// ---- through the form -----------------------------------------------------

namespace {

// Runs the same payroll through the form's own buttons, with the answers to its questions queued
// beforehand. An answer must be queued before the click that needs it, because the click does not
// return until the handler and its dialogs are done.
class EtiForm : public EtiWork {
protected:
    void SetUp() override
    {
        // The base class empties the tables first; the other way round the payroll would be wiped
        // before the test began.
        EtiWork::SetUp();
        monthlyPayroll();
    }
    ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    // Opens the form as the main window's button does, until `drive` ends.
    void withForm(const std::function<void(TFormETI &)> &drive)
    {
        TFormETI form;
        form.show();
        drive(form);
        form.done(0);
    }
    // "Prepare ETI data" and its two questions answered Yes, minimum wage 0.
    void prepare(TFormETI &form)
    {
        // The wage is set for the later click on "Determine ETI values ?" as well, so a test that
        // wants a bad or a different wage changes Edit10 after this call.
        form.Edit10->setText(QStringLiteral("0"));
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrYes, "Create new working tables?");
        form.BitBtn2->click();
    }
    // Picks the error messages out of all dialogs shown since the last clear(). Questions and
    // plain messages are left out, so an empty list means no step failed.
    static QStringList errors(const ui::ScriptedDialogs &d)
    {
        QStringList texts;
        for (const auto &shown : d.shown())
            if (shown.type == ui::mtError)
                texts << shown.text;
        return texts;
    }
    kv::test::UrlRecorder m_desktop;
};

}  // namespace

TEST_F(EtiForm, PrepareProcessPostAndReport)
{
    withForm([&](TFormETI &form) {
        prepare(form);
        EXPECT_TRUE(form.Button3->isEnabled());
        // The booked ETI of the year: 3 x 1 000 for employee 1 and 500 for employee 2.
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("     3500.00"));
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_FALSE(form.Button3->isEnabled());
        EXPECT_EQ(money(1, 4, "ETI_m"), 1320);

        form.Edit3->setText(QStringLiteral("3"));
        form.Edit4->setText(QStringLiteral("4"));
        form.Edit5->setText(QStringLiteral("1"));
        form.Edit6->setText(QStringLiteral("3"));
        dialogs().answer(ui::mrYes, "Adjust ETI").answer(ui::mrYes, "Final Warning");
        form.BitBtn3->click();
        EXPECT_EQ(etiRows().size(), 6);
        EXPECT_EQ(declared().size(), 2);
        // March and April are settled, so what is left is May: 1 000 booked less 1 320 worked out.
        EXPECT_EQ(form.Edit7->text(), QStringLiteral("     -320.00"));  // May not yet posted

        // The comma in the name makes the CSV field need quotes, as the second data row below
        // shows.
        exec(QStringLiteral("UPDATE %1 SET \"Van & voorletters\" = 'Nkosi, P' WHERE Nommer = 3").arg(name("AANSTEL")));
        exec(QStringLiteral("UPDATE %1 SET \"Belasting nr\" = 123456782 WHERE Nommer = 1").arg(name("AANSTEL")));
        form.ComboBox1->setCurrentIndex(2);  // March
        form.Button3->click();
        // Employee 2 has no ETI for March after the rule, so the report holds employees 1 and 3.
        // Their 1 500 and 750 are the R2,250.00 printed as its total.
        EXPECT_EQ(fd().Table_etirep1->RecordCount(), 2);
        EXPECT_EQ(reportTitle(fd(), 3), QStringLiteral("MARCH 2025"));
        // February belongs to the second calendar year of tax year 2026, while March is still in
        // 2025.
        EXPECT_EQ(reportTitle(fd(), 2), QStringLiteral("FEBRUARY 2026"));
        const report::Document printed = report::Prepare(*monthReportLayout(fd(), reportTitle(fd(), 3)));
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_NE(printed.pages[0].findText("ETI REPORT - BASED ON MONTHLY CACULATIONS   Period : MARCH 2025"),
                  nullptr);
        EXPECT_NE(printed.pages[0].findText("Nkosi, P"), nullptr);
        EXPECT_NE(printed.pages[0].findText("0123456782"), nullptr);  // the tax number's leading zero
        EXPECT_NE(printed.pages[0].findText("R2,250.00"), nullptr);
        form.Button5->click();
        const QStringList csv = rtl::ReadTextFile(QDir(s_payroll->payrollFolder()).filePath("ETICSV.csv"));
        EXPECT_EQ(csv,
                  QStringList({"ETI CSV FILE", "Number,Name,IDNumber,StartDate,BirthDate,Month,Gross,ETI,HrsWorked",
                               "1,Dlamini T,0001155800085,2024/11/01,2000/01/15,3,2200,1500,160",
                               "3,\"Nkosi, P\",0001155800085,2023/06/01,1999/01/01,3,3000,750,160"}));

        form.Button14->click();
        const excel::WorkbookValues book =
            excel::ReadWorkbook(QDir(s_payroll->payrollFolder()).filePath("ETI DATA QUERY SHEET.xlsx"));
        const excel::SheetValues &sheet = book.sheet(QStringLiteral("ETI DATA QUERY SHEET"));
        EXPECT_EQ(sheet.cell(9, 9).toText(), QStringLiteral("ID Number"));
        EXPECT_EQ(sheet.cell(10, 1).toText(), QStringLiteral("1"));
        EXPECT_EQ(sheet.cell(10, 3).toText(), QStringLiteral("2025/03/31"));     // the year of March's period
        EXPECT_EQ(sheet.cell(10, 9).toText(), QStringLiteral("0001155800085"));  // the leading 0 stays
        EXPECT_EQ(sheet.cell(11, 14).toNumber(), 750);
        EXPECT_TRUE(sheet.cell(12, 1).isEmpty());
        EXPECT_EQ(sheet.cell(13, 1).toText(), QStringLiteral("ETI for 2025/03"));
        // The reader returns the total as a number, and the check on the built workbook further
        // down shows that the cell holds a formula. Rows and columns count from 1, so row 9,
        // column 15 is cell O9.
        EXPECT_EQ(sheet.cell(13, 14).toNumber(), 2250);
        const std::unique_ptr<excel::Workbook> built = queryWorkbook(fd());
        const excel::CellStyle o9 = built->sheet(0).style(9, 15);
        EXPECT_EQ(o9.fillColour, 0xC0C0C0);
        EXPECT_EQ(o9.top, excel::Border::Thin);
        EXPECT_EQ(built->sheet(0).kind(9, 15), excel::CellKind::Empty);
        EXPECT_EQ(built->sheet(0).kind(13, 14), excel::CellKind::Formula);
    });
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_TRUE(errors(dialogs()).isEmpty()) << errors(dialogs()).join('\n').toStdString();
}

// A basic quantity without hours entered counts by how time work is paid:
// employee 2's 20 are hours by the hour, 20 days of DEELTAL's 8 hours by
// the day.
TEST_F(EtiForm, TheBasicQuantityCountsByHowTimeWorkIsPaid)
{
    const QString reset = QDir(s_payroll->payrollFolder()).filePath("RESET.INI");
    // The settings file is removed at both ends: without it the factor is 1 and employee 2's
    // quantity of 20 stays 20 hours, and settings left behind would alter the hours in later
    // tests.
    QFile::remove(reset);
    withForm([&](TFormETI &form) {
        prepare(form);
        EXPECT_EQ(form.Deeltal, 1);
    });
    EXPECT_EQ(money(2, 3, "Hrs"), 20);
    ini::IniFile(reset).WriteString("RESET", "DEELTAL", "8");
    ini::IniFile(reset).WriteString("OverTimeCalc", "TimeWorkPaidPer", "Day");
    withForm([&](TFormETI &form) { prepare(form); });
    EXPECT_EQ(money(2, 3, "Hrs"), 160);
    QFile::remove(reset);
}

// A salary entered as 1 x the salary is a whole period of work: where time
// work is paid by the hour its quantity counts the period's normal hours
// (the overtime setup's, 195 until saved), not one hour, so that the pay of
// a full month is not grossed up as the pay of an hour. An hourly wage's
// quantity stays hours, and by the day a quantity is a day of DEELTAL.
TEST_F(EtiForm, ASalaryOfOneTimesTheSalaryCountsThePeriodsNormalHours)
{
    addEmployee(4, QStringLiteral("Mokoena T"), QDate(2002, 6, 10), QDate(2025, 3, 1));
    // Werksure 1 marks the salary of this employee, while addEmployee() gives the others 20. The
    // same quantity column is therefore read in two ways in one run.
    exec(QStringLiteral("UPDATE %1 SET Werksure = 1 WHERE Nommer = 4").arg(name("AANSTEL")));
    for (int period = 1; period <= 3; ++period) {
        addHistory(4, period, 1, 0, 5000);
        addPaySheet(4, period, "Betaal", 1, 0);
    }
    const QString reset = QDir(s_payroll->payrollFolder()).filePath("RESET.INI");
    const struct {
        const char *what;
        std::vector<std::array<const char *, 3>> settings;
        // By the day the salary's quantity of 1 is 1 x 8 = 8 hours and the wage's 20 are 20 x 8 =
        // 160. By the hour the salary takes the normal hours of the period, and the wage keeps its
        // 20.
        double salaryHours, hourlyHours;  // a period's, of employee 4 (1 x 5 000) and 2 (20 x the tariff)
    } cases[] = {
        {"by the hour, the setup never saved", {}, 195, 20},
        {"by the hour, 173.33 normal hours a period", {{"OverTimeCalc", "NormalHoursPerPeriod", "173.33"}}, 173.33, 20},
        {"by the day", {{"RESET", "DEELTAL", "8"}, {"OverTimeCalc", "TimeWorkPaidPer", "Day"}}, 8, 160},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a settings file, so the factor of one case cannot reach the
        // next.
        QFile::remove(reset);
        for (const auto &[section, key, value] : c.settings)
            ini::IniFile(reset).WriteString(section, key, value);
        withForm([&](TFormETI &form) { prepare(form); });
        EXPECT_DOUBLE_EQ(money(4, 3, "Hrs"), c.salaryHours);
        EXPECT_DOUBLE_EQ(money(2, 3, "Hrs"), c.hourlyHours);
        EXPECT_DOUBLE_EQ(
            scalar(QStringLiteral("SELECT FullHours FROM %1 WHERE Klok = 4 AND Periode = 1").arg(name("ETI_split")))
                .toDouble(),
            c.salaryHours);
    }
    QFile::remove(reset);
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
    });
    // The run uses the default 195 hours. That is above 160, so the pay is not grossed up and the
    // 5 000 goes to the bands as it is. At one hour it would have become 800 000 and given no ETI.
    EXPECT_EQ(money(4, 3, "Gross_m"), 5000);
    EXPECT_EQ(money(4, 3, "ETI_m"), 1125);  // March 2025: 1 500 less 0.75 x 500
    EXPECT_EQ(money(4, 4, "ETI_m"), 1500);  // April 2025: the 2025 bands
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Done"));
    EXPECT_EQ(dialogs().problems(), QString());
}

// A run that works out no ETI for any month says why, where the tables
// tell it; one that gives ETI says only "Done".
TEST_F(EtiForm, ARunWithoutAnyEtiSaysWhy)
{
    const struct {
        const char *what;
        const char *change;  // a statement on the payroll of the fixture, %1 the table
        const char *table;
        const char *said;  // after "Done. No month of any employee has ETI: "
    } cases[] = {
        {"some ETI", "", "", nullptr},
        {"no account counts", "UPDATE %1 SET ETI = 0", "REKENING", "no account counts for ETI"},
        {"no pay", "DELETE FROM %1", "Trsaksie", "no month holds pay that counts for ETI"},
        {"nobody of age", "UPDATE %1 SET Geboortedatum = '1970-01-01'", "AANSTEL", "no employee qualifies"},
        {"an hour a period", "UPDATE %1 SET UreGewerk = 1", "Bstaat1",
         "the qualifying employees have months of fewer than 160 hours worked (1.0 the fewest), whose pay grossed "
         "up to 160 hours reaches the ETI limit."},
        {"no hours", "UPDATE %1 SET UreGewerk = 0, Hoev1 = 0", "Bstaat1",
         "the qualifying employees have months without hours worked"},
        {"paid too much", "UPDATE %1 SET Krediet = 9000 WHERE Rekening = 1", "Trsaksie",
         "the qualifying employees have months whose pay reaches the ETI limit."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The changes below spoil the payroll, so it is built again for each case. emptyPayroll()
        // also sets the ETI flags of the accounts back, which the second case clears.
        emptyPayroll();
        monthlyPayroll();
        if (*c.change)
            exec(QString::fromLatin1(c.change).arg(name(c.table)));
        // Without this, the texts and answers of the case before would still be there.
        dialogs().clear();
        withForm([&](TFormETI &form) {
            prepare(form);
            dialogs().answer(ui::mrYes, "Determine ETI values ?");
            form.BitBtn7->click();
        });
        const QString done = dialogs().texts().last();
        // A run that gives ETI must say exactly "Done". For the others the start of the sentence
        // is compared, since more text may follow the reason.
        if (!c.said)
            EXPECT_EQ(done, QStringLiteral("Done"));
        else
            EXPECT_TRUE(done.startsWith(QStringLiteral("Done. No month of any employee has ETI: ")
                                        + QString::fromLatin1(c.said)))
                << done.toStdString();
        EXPECT_EQ(dialogs().problems(), QString());
    }
}

// The pay-sheet form leaves the employees following the pay sheet on show;
// the form lists every employee all the same, on "Employees" and on
// "Personal file summary", and the link is back once it is closed.
TEST_F(EtiForm, EveryEmployeeIsListedWhateverLinkTheEmployeeTableHas)
{
    exec(QStringLiteral("DELETE FROM %1").arg(name("BSTAAT")));
    for (int number : {1, 2, 3})
        exec(QStringLiteral("INSERT INTO %1 (Nommer, Betaal) VALUES (?, 'Betaal')").arg(name("BSTAAT")), {number});
    store::Table &staff = *fd().Table12;
    // Links the employee table to the current pay sheet, so that it would show just the employee
    // of that sheet. Three rows in the form's lists then prove that the link is set aside while
    // the form is open.
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.SetMasterSource(fd().DataSource16);
    withForm([&](TFormETI &form) {
        for (QWidget *page : {form.TabSheetEmployees, form.TabSheetPersonal}) {
            // The page is searched for the grid that shows the employee table, so the test does
            // not depend on the grid's name.
            const ui::DBGrid *list = nullptr;
            for (const ui::DBGrid *grid : page->findChildren<ui::DBGrid *>())
                if (grid->DataSource() == fd().DataSource12)
                    list = grid;
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->dataSetModel()->rowCount(), 3);
            EXPECT_EQ(list->dataSetModel()->data(list->dataSetModel()->index(2, 0)).toString(), QStringLiteral("3"));
        }
    });
    // The form has closed and the link is as it was found. The test then takes it off, because the
    // table is shared with the tests that follow.
    EXPECT_EQ(staff.MasterSource(), fd().DataSource16);
    staff.SetMasterSource(nullptr);
    staff.SetMasterFields(QString());
}

TEST_F(EtiForm, BadInputChangesNothing)
{
    withForm([&](TFormETI &form) {
        // Agreeing to the first question and declining the second must leave the month table empty
        // and the report button off.
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrNo, "Create new working tables?");
        form.BitBtn2->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("ETIReport"))).toInt(), 0);
        EXPECT_FALSE(form.Button3->isEnabled());

        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrYes, "Create new working tables?");
        form.BitBtn2->click();
        // The space and the decimal comma do not fit the regional settings of the fixture. The run
        // is refused and ETI_m stays NULL, so no amount is worked out with a misread wage.
        form.Edit10->setText(QStringLiteral("4 067,00"));
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());

        // Edit3 holds the first month of the range. Both warnings have been answered Yes, so the
        // text itself is what stops the posting, and the error names the field.
        form.Edit3->setText(QStringLiteral("x"));
        const int before = historyRows();
        dialogs().answer(ui::mrYes, "Adjust ETI").answer(ui::mrYes, "Final Warning");
        form.BitBtn3->click();
        EXPECT_EQ(historyRows(), before);
    });
    const QStringList shown = errors(dialogs());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("4 067,00")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("From Month")) << shown[1].toStdString();
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(EtiForm, PaidWithoutServiceRecordsOrWithABadFactor)
{
    // An employee with pay but no service record has no start date to count from. The preparation
    // still runs; working out ETI is refused for everybody, and the message lists the employee's
    // number.
    exec(QStringLiteral("DELETE FROM %1 WHERE Nommer = 2").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());

        ini::IniFile(QDir(s_payroll->payrollFolder()).filePath("RESET.INI")).WriteString("RESET", "DEELTAL", "abc");
        exec(QStringLiteral("DELETE FROM %1").arg(name("ETIReport")));
        // One answer is enough here, because the bad factor stops the preparation before it asks
        // about new working tables. The month table, emptied just above, therefore stays empty.
        dialogs().answer(ui::mrYes, "Prepare ETI data");
        form.BitBtn2->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("ETIReport"))).toInt(), 0);
    });
    QFile::remove(QDir(s_payroll->payrollFolder()).filePath("RESET.INI"));
    const QStringList shown = errors(dialogs());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("no service records") && shown[0].contains(": 2.")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("DEELTAL (\"abc\")")) << shown[1].toStdString();
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(EtiForm, EmploymentFaultStopsTheRule)
{
    // A second employment starts while the first has no end date, so the months of service cannot
    // be told. The rule stops before writing any ETI.
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (10, 1, '2024-12-01')").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(form.EmploymentDataError);
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());
    });
    EXPECT_EQ(errors(dialogs()), QStringList({"Missing dismissal date for employee 1"}));
}

TEST_F(EtiForm, UnusableServiceRowsAreListedFirst)
{
    exec(QStringLiteral("DELETE FROM %1 WHERE Nommer = 2").arg(name("Ontslag")));
    // Employee 2 now has one record without a start date and one good record. With those of
    // employees 1 and 3 that makes the 4 rows counted after "No", and 3 once the unusable one is
    // removed.
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer) VALUES (20, 2)").arg(name("Ontslag")));
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (21, 2, '2020-02-01')").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?").answer(ui::mrNo, "Remove them?");
        form.BitBtn7->click();
        EXPECT_TRUE(form.EmploymentDataError);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Ontslag"))).toInt(), 4);
        // The same click continues with the rule once the rows are removed, so no third run is
        // needed for the 1 500.
        dialogs().answer(ui::mrYes, "Determine ETI values ?").answer(ui::mrYes, "Remove them?");
        form.BitBtn7->click();
        EXPECT_FALSE(form.EmploymentDataError);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Ontslag"))).toInt(), 3);
        EXPECT_EQ(money(1, 3, "ETI_m"), 1500);
    });
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(EtiForm, HiddenGenerateReportPreparesFirst)
{
    exec(QStringLiteral("DELETE FROM %1").arg(name("ETIReport1")));
    withForm([&](TFormETI &form) {
        EXPECT_TRUE(form.BitBtn9->isHidden());
        form.ComboBox1->setCurrentIndex(2);  // March
        form.Memo3->setPlainText(QStringLiteral("old lines"));
        // click() works on a hidden button as long as it is enabled. Declining the new tables
        // leaves the report empty, but the old text in Memo3 is cleared all the same.
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrNo, "Create new working tables?");
        form.BitBtn9->click();
        EXPECT_EQ(fd().Table_etirep1->RecordCount(), 0);
        EXPECT_TRUE(form.Memo3->toPlainText().isEmpty());

        form.Edit10->setText(QStringLiteral("0"));
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrYes, "Create new working tables?");
        form.BitBtn9->click();
        // This path prepares without applying the rule, so the rows come from booked ETI: 1 000
        // for employee 1 and 500 for employee 2. After the rule the report would hold employees 1
        // and 3 instead.
        EXPECT_EQ(fd().Table_etirep1->RecordCount(), 2);  // booked ETI in March: 1 and 2
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet11);
        EXPECT_TRUE(form.Button3->isEnabled());
    });
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_TRUE(errors(dialogs()).isEmpty()) << errors(dialogs()).join('\n').toStdString();
}

TEST_F(EtiForm, HiddenAndDisabledTools)
{
    exec(QStringLiteral("DELETE FROM %1").arg(name("BSTAAT")));
    // One paid sheet in BSTAAT limits the posting of the selected month to employee 1, so one row
    // is expected although employee 3 has ETI for April too.
    exec(QStringLiteral("INSERT INTO %1 (Nommer, Betaal) VALUES (1, 'Betaal')").arg(name("BSTAAT")));
    withForm([&](TFormETI &form) {
        EXPECT_TRUE(form.Panel6->isHidden());
        EXPECT_TRUE(form.Button2->isHidden());
        EXPECT_TRUE(form.Button7->isHidden());
        EXPECT_FALSE(form.Button4->isEnabled());
        EXPECT_FALSE(form.MainMenu1->isVisible());
        EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheetNotice)));
        EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheetPaysheets)));
        EXPECT_EQ(form.SpeedButtons.size(), 4);
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();

        form.ComboBox2->setCurrentIndex(3);  // April
        dialogs().answer(ui::mrYes, "Post ETI values for the SELECTED MONTH?");
        form.BitBtn14->click();
        ASSERT_EQ(etiRows().size(), 1);
        EXPECT_TRUE(etiRows()[0].startsWith("1 2 ETI ETI calculated 1320 - ")) << etiRows()[0].toStdString();

        exec(QStringLiteral("UPDATE %1 SET PerEndDate = '2014-12-31' WHERE No = 1 AND Month = 3")
                 .arg(name("ETIReport")));
        dialogs().answer(ui::mrYes, "Ignore the hrs worked  ?");
        form.Button2->click();
        EXPECT_EQ(money(1, 3, "Hrs"), 180);

        dialogs().answer(ui::mrYes, "Calculate EMonth");
        // The button is disabled and would ignore click(), so its handler is called directly.
        form.Button4Click();
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Oorpakgrootte FROM %1 WHERE Nommer = 3").arg(name("AANSTEL"))).toString(),
            QStringLiteral("0"));

        exec(QStringLiteral("UPDATE %1 SET Oorpakgrootte = '2' WHERE Nommer = 1").arg(name("AANSTEL")));
        dialogs()
            .answer(ui::mrYes, "Get ETI data for JANUARY")
            .answer(ui::mrYes, "Preparing tables for ETI Calculation?");
        form.January1->trigger();
        // Five months of service up to March plus the 2 entered in Oorpakgrootte.
        EXPECT_EQ(money(1, 3, "MNo"), 7);

        dialogs().answer(ui::mrYes, "Set Start date to the start date of the last employment period?");
        form.PopupMenu1->actions().at(1)->trigger();
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT StartDate FROM %1 WHERE Klok = 3 AND Periode = 1").arg(name("ETI_split")))
                .toString(),
            QStringLiteral("2023-06-01"));
    });
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_TRUE(errors(dialogs()).isEmpty()) << errors(dialogs()).join('\n').toStdString();
}

// "ETI Account Setup" asks for a 1 in the ETI column: the clerk can type it
// there, and the next preparation counts the account.
TEST_F(EtiForm, TheAccountSetupTakesTheEtiFlagTyped)
{
    addHistory(1, 1, 3, 0, 500);  // account 3 does not count yet
    withForm([&](TFormETI &form) {
        ui::DataSetModel &grid = *form.GridAccounts->dataSetModel();
        int row = -1;
        // The row is looked up by account number, since its place in the grid depends on the
        // accounts of the payroll. A row of -1 means not found and ends the test.
        for (int r = 0; r < grid.rowCount() && row < 0; ++r)
            if (grid.data(grid.index(r, grid.columnOf(QStringLiteral("No")))).toString() == QLatin1String("3"))
                row = r;
        ASSERT_GE(row, 0);
        const QModelIndex flag = grid.index(row, grid.columnOf(QStringLiteral("ETI")));
        EXPECT_FALSE(grid.flags(grid.index(row, grid.columnOf(QStringLiteral("No")))) & Qt::ItemIsEditable);
        EXPECT_FALSE(grid.flags(grid.index(row, grid.columnOf(QStringLiteral("Beskrywing")))) & Qt::ItemIsEditable);
        ASSERT_TRUE(grid.flags(flag) & Qt::ItemIsEditable);

        // Only 1 or 0: the flag multiplies the account's amounts.
        ASSERT_TRUE(grid.setData(flag, QStringLiteral("2"), Qt::EditRole));
        form.PageControl1->setCurrentWidget(form.TabSheetEmployees);
        EXPECT_EQ(errors(dialogs()),
                  QStringList{"The ETI column of account 3 takes 1 (the account counts for ETI) or 0, not 2."});
        fd().Table1->Cancel();
        EXPECT_EQ(scalar(QStringLiteral("SELECT ETI FROM %1 WHERE No = 3").arg(name("REKENING"))).toInt(), 0);
        dialogs().clear();

        form.PageControl1->setCurrentWidget(form.TabSheetAccounts);
        ASSERT_TRUE(grid.setData(flag, QStringLiteral("1"), Qt::EditRole));
        prepare(form);  // the row typed into is stored first
        EXPECT_EQ(scalar(QStringLiteral("SELECT ETI FROM %1 WHERE No = 3").arg(name("REKENING"))).toInt(), 1);
        // Account 3 now counts, so its credit of 500 joins the 2 200 of account 1.
        EXPECT_EQ(money(1, 3, "Gross"), 2700);
    });
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_TRUE(errors(dialogs()).isEmpty()) << errors(dialogs()).join('\n').toStdString();
}

// Every amount of money the form's grids show has its two decimals.
TEST_F(EtiForm, TheGridsShowAmountsWithCents)
{
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        form.ComboBox1->setCurrentIndex(2);  // March
        // The report button is off after the rule has run, until the differences are posted, so
        // the handler is called directly.
        form.Button3Click();
        const struct {
            ui::DBGrid *grid;
            QStringList fields;
        } grids[] = {
            {form.GridPersonal, {"Gross", "Gross_m", "ETI", "ETI_m", "Difference"}},
            {form.GridSummary, {"ETI_per", "ETI_m", "Difference"}},
            {form.GridReport, {"Gross", "ETI"}},
        };
        const QRegularExpression cents(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
        for (const auto &g : grids) {
            ui::DataSetModel &model = *g.grid->dataSetModel();
            ASSERT_GT(model.rowCount(), 0);
            for (const QString &field : g.fields) {
                SCOPED_TRACE(field.toStdString());
                int amounts = 0;
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QString text = model.data(model.index(row, model.columnOf(field))).toString();
                    // Empty cells are passed over, for instance months without a figure. The count
                    // after the loop makes sure that at least one amount was really compared in
                    // each column.
                    if (text.isEmpty())
                        continue;
                    ++amounts;
                    EXPECT_TRUE(cents.match(text).hasMatch()) << text.toStdString();
                }
                EXPECT_GT(amounts, 0);
            }
        }
        EXPECT_EQ(form.GridSummary->dataSetModel()->data(form.GridSummary->dataSetModel()->index(2, 4)).toString(),
                  QStringLiteral("1500.00"));  // March: 1000 + 500 booked
    });
    EXPECT_EQ(dialogs().problems(), QString());
}

// On the screen the program is made for, every page of the form can be
// reached with the mouse, also after a page far along was chosen: the tab
// row scrolls with its arrows.
TEST_F(EtiForm, EveryPageCanBeReachedWithTheMouse)
{
    withForm([&](TFormETI &form) {
        form.resize(1024, 768);
        QTabBar &tabs = *form.PageControl1->tabBar();
        // Qt's tab bar keeps its two scroll arrows as child tool buttons without a public
        // accessor. They are sorted by position so that index 0 is the left one and 1 the right
        // one.
        QList<QToolButton *> arrows = tabs.findChildren<QToolButton *>();
        ASSERT_EQ(arrows.size(), 2);
        std::sort(arrows.begin(), arrows.end(),
                  [](QToolButton *a, QToolButton *b) { return a->geometry().x() < b->geometry().x(); });
        // The part of the row the arrows leave free.
        const auto shown = [&](int index) {
            // A tab counts as reachable only when the whole of it lies in the free part. With
            // hidden arrows that is the full width of the bar.
            const QRect free(0, 0, arrows[0]->isVisible() ? arrows[0]->geometry().left() : tabs.width(), tabs.height());
            return free.contains(tabs.tabRect(index));
        };
        // Starting from a page far along leaves the row scrolled, so the first tabs have to be
        // brought back with the left arrow.
        form.PageControl1->setCurrentWidget(form.TabSheetSummary);
        QApplication::processEvents();
        for (int index = 0; index < tabs.count(); ++index) {
            if (!tabs.isTabVisible(index))
                continue;
            SCOPED_TRACE(tabs.tabText(index).toStdString());
            // The number of clicks is limited to the number of tabs. If an arrow did not move the
            // row, the loop would end and the check below would fail instead of the test hanging.
            for (int step = 0; step < tabs.count() && !shown(index); ++step) {
                // A left edge below 0 means the tab has been scrolled out on the left; otherwise
                // it is cut off on the right.
                QToolButton *arrow = tabs.tabRect(index).left() < 0 ? arrows[0] : arrows[1];
                ASSERT_TRUE(arrow->isEnabled()) << "step " << step;
                QTest::mouseClick(arrow, Qt::LeftButton);
            }
            ASSERT_TRUE(shown(index));
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
            EXPECT_EQ(form.PageControl1->currentIndex(), index);
        }
    });
    EXPECT_EQ(dialogs().problems(), QString());
}

// The setting is text from a file, so reading it may fail. Empty text and words give no value,
// which lets the caller tell a bad setting from a number. Just five characters are read:
// "8.00000001" becomes "8.000".
TEST(EtiSettings, DeeltalIsCheckedWhenRead)
{
    EXPECT_EQ(readDeeltal(QStringLiteral("9")), 9.0);
    EXPECT_EQ(readDeeltal(QStringLiteral("8.5")), 8.5);
    EXPECT_EQ(readDeeltal(QStringLiteral("8.00000001")), 8.0);  // the first five characters
    EXPECT_FALSE(readDeeltal(QString()).has_value());
    EXPECT_FALSE(readDeeltal(QStringLiteral("nine")).has_value());
}

}  // namespace kv::returns::eti::test
