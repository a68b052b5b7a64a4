// The tax adjustment: the days of the run an employee worked, the report
// "Aanpassing.txt" byte for byte, the question to the tax-table library,
// hand-worked figures from the real library for a part-year and a full-year
// employee, and the runs that must change no pay sheet.

#include "StepsFixture.h"

#include "payrun/TaxAdjust.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"

#include <QFile>

namespace kv::payrun::test {
namespace {

// The line of 118 stars that opens and closes an employee's block in the report.
const QByteArray kStars(118, '*');

// ---- the days worked, without tables

// Periods 1 to 6 of a monthly payroll: 1 March to 31 August 2025, 184 days.
const AdjustmentRange kSixMonths{1, 6, QDate(2025, 3, 1), QDate(2025, 8, 31)};

// A case with 0 days or more is compared as a count. A negative count means the call must throw,
// and then `words` is the whole message.
struct DaysCase {
    const char *name;
    std::vector<EmploymentPeriod> periods;
    int days;           // -1: refused
    const char *words;  // of the refusal
};

// GoogleTest finds PrintTo by the type of its argument and prints the case's name in a failure,
// not the raw bytes of the struct.
void PrintTo(const DaysCase &c, std::ostream *os)
{
    *os << c.name;
}

class DaysWorkedTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysWorkedTest, CountsTheDaysOfTheRunInsideTheEmploymentPeriods)
{
    const DaysCase &c = GetParam();
    if (c.days >= 0) {
        EXPECT_EQ(daysWorked(5, c.periods, kSixMonths), c.days);
        return;
    }
    try {
        daysWorked(5, c.periods, kSixMonths);
        // FAIL returns from the test by itself, so a call that does not throw cannot slip through
        // to the handler below as a pass.
        FAIL() << "not refused";
    } catch (const KovaldiError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.words));
    }
}

// First and last days both count: from 1 June it is 30 + 31 + 31 = 92, and two periods inside the
// run add up, 31 days of March and 10 from 22 to 31 August making 41. A period that ends on 28
// February, the day before the run, gives 0 and is no error. Reversed dates, two open periods and
// an empty list are refused, the first and last with the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DaysWorkedTest,
    ::testing::Values(
        DaysCase{"FromJuneOpen", {{QDate(2025, 6, 1), {}}}, 92, ""},
        DaysCase{"Throughout", {{QDate(2019, 1, 1), {}}}, 184, ""},
        DaysCase{"NotTouchingTheRun", {{QDate(2019, 1, 1), QDate(2025, 2, 28)}}, 0, ""},
        DaysCase{"EndedBeforeAndBackWithin", {{QDate(2019, 1, 1), QDate(2024, 12, 31)}, {QDate(2025, 8, 1), {}}},
                 31, ""},
        DaysCase{"TwoPeriodsInside", {{QDate(2025, 3, 1), QDate(2025, 3, 31)}, {QDate(2025, 8, 22), {}}}, 41, ""},
        DaysCase{"StartAfterDismissalWithinTheRun",
                 {{QDate(2025, 7, 1), QDate(2025, 4, 1)}},
                 -1,
                 "Nommer 5 employment/dismissal dates are incorrect. Please fix"},
        DaysCase{"TwoOpenPeriods",
                 {{QDate(2020, 1, 1), {}}, {QDate(2025, 5, 1), {}}},
                 -1,
                 "Nommer 5 has more than one incomplete date of dismissal. Please correct."},
        DaysCase{"NoPeriods", {}, -1, "Nommer 5 employment/dismissal dates are incorrect. Please fix"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaxAdjustFigures, ReportNumbersAndPeriodsPerYear)
{
    // Halves round away from zero on both sides: 980.125 gives 980.13 and -30.125 gives -30.13.
    // The width is a minimum filled with spaces on the left, so 100 with two decimals takes six
    // characters although five were asked for.
    struct {
        double value;
        int width, decimals;
        const char *text;
    } const numbers[] = {{5280, 12, 2, "     5280.00"}, {100, 5, 2, "100.00"},  {6, 7, 3, "  6.000"},
                         {980.125, 12, 2, "      980.13"}, {-30.125, 12, 2, "      -30.13"}, {65.745, 4, 1, "65.7"}};
    for (const auto &n : numbers)
        EXPECT_EQ(reportNumber(n.value, n.width, n.decimals), QLatin1String(n.text)) << n.text;
    // The override swaps point and comma until the end of this test. The expected text has neither
    // a comma nor a thousand separator, so the report's numbers do not follow the regional
    // settings.
    rtl::RegionalSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    comma.thousandSeparator = QLatin1Char('.');
    rtl::RegionalOverride local(comma);
    EXPECT_EQ(reportNumber(1234.5, 9, 2), QLatin1String("  1234.50"));  // always a point

    // Three-weekly pay counts as exactly 17.33 periods, not 52 / 3, and the comparison is close
    // enough to tell them apart. A text that is not one of the known frequencies counts as one
    // period a year.
    const std::pair<const char *, double> frequencies[] = {
        {"Jaarliks", 1}, {"Maandeliks", 12}, {"Vier Weekliks", 13}, {"Drie Weekliks", 17.33},
        {"Twee Weekliks", 26}, {"Weekliks", 52}, {"Daagliks", 365}, {"Elke dag", 1}, {"", 1}};
    for (const auto &[text, periods] : frequencies)
        EXPECT_DOUBLE_EQ(adjustmentPeriodsPerYear(QString::fromLatin1(text)), periods) << text;
}

// ---- runs over the tables

class TaxAdjustTest : public StepsTest {
protected:
    // Runs after the StepsTest constructor, so the tables are already open and linked when the
    // accounts are changed. Each test starts from this chart, calendar and selection and overrides
    // what it needs.
    TaxAdjustTest()
    {
        // Accounts 1 to 10 and 13 to 20 fully taxable, PAYE and UIF not, the
        // medical scheme (15) decided by its "4005" rule.
        for (int k = 1; k <= 20; ++k)
            setAccount(k, {{"Bel", (k == 11 || k == 12 || k == 15) ? 0.0 : 100.0}});
        setAccount(15, {{"Kode", "4005"}});
        calendar(12);
        // Periods 1 to 6 of the twelve in the calendar are the same 184 days as kSixMonths, and
        // the numbers 0 to 9999 take in the employees of these tests.
        setCompany({{"BPeriode", 1}, {"EPeriode", 6}, {"BKlok", 0}, {"EKlok", 9999}, {"BWspan", ""},
                    {"EWspan", "zzzz"}, {"Periode", 6}});
    }

    store::Database &db() { return *store::Session::instance().database(folder()); }

    // Monthly periods from 1 March 2025.
    void calendar(int periods)
    {
        // The template's own periods go first, so that the calendar holds exactly the periods
        // asked for and a range beyond them is really outside it.
        db().exec(QStringLiteral("DELETE FROM PERIODES"));
        for (int n = 1; n <= periods; ++n) {
            // The end is the day before the next month begins, which keeps short months right:
            // period 12 runs from 1 to 28 February 2026.
            const QDate begin = QDate(2025, 3, 1).addMonths(n - 1);
            db().exec(QStringLiteral("INSERT INTO PERIODES (Periodenr, Begindatum, Einddatum, Opdateer) "
                                     "VALUES (?, ?, ?, 'JA')"),
                      {n, begin.toString(Qt::ISODate), begin.addMonths(1).addDays(-1).toString(Qt::ISODate)});
        }
    }
    // Adds one employment period; further calls for the same number add more. Without an end date
    // an empty value is stored, which leaves the period open.
    void employed(int number, const QDate &start, const QDate &end = {})
    {
        db().exec(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum, Ontslagdatum) VALUES (?, ?, ?)"),
                  {number, start.toString(Qt::ISODate), end.isValid() ? QVariant(end.toString(Qt::ISODate)) : QVariant()});
    }
    // One posted line of an employee, whose number goes into "Klok". The tests post earnings as a
    // credit and deductions, such as PAYE on account 11, as a debit.
    void history(int period, int number, int account, double debit, double credit)
    {
        db().exec(QStringLiteral("INSERT INTO Trsaksie (Periode, Klok, Rekening, Debiet, Krediet) VALUES (?, ?, ?, ?, ?)"),
                  {period, number, account, debit, credit});
    }
    // A registered employee paid this period.
    void addTaxpayer(int number, const QString &name, const QString &born, const QVariantMap &sheetValues)
    {
        // The codes of slots 13 to 20 are cleared so that no code from elsewhere affects the
        // taxable amount. The caller's values are inserted last and replace equal keys, so a test
        // that passes "Kode15" keeps its "4005". Registration is set on the pay sheet and on the
        // employee alike.
        QVariantMap values{{"LBS", "Geregistreer"}, {"Hoev1", 1.0}};
        for (int k = 13; k <= 20; ++k)
            values.insert(QStringLiteral("Kode%1").arg(k), QString());
        values.insert(sheetValues);
        addEmployee(number, name, values, {{"LBS", "Geregistreer"}, {"Geboortedatum", born}});
    }
    // Bedrag1 is the pay-sheet slot of account 11, where the run puts the adjusted tax. Reading it
    // also moves the current pay sheet to this employee.
    double paye(int number)
    {
        select(number);
        return sheetValue(QStringLiteral("Bedrag1"));
    }
    // The periods and the employee range come from the company record, so setCompany has to be
    // called before this. Without a second argument the real tax-table library is asked.
    void run(AdjustmentYear year, const QString &library = QStringLiteral(TAXTABLES_LIBRARY))
    {
        runTaxAdjustment(fd(), year, library);
    }
    // Written to the current folder, which the fixture has set to the payroll's, where the stub
    // looks for it. The bytes reach "Antwoord.txt" unchanged, line ends included.
    void stubAnswers(const QByteArray &answer) { writeFile(QStringLiteral("StubAnswer.txt"), answer); }
    static QString stub() { return QStringLiteral(STUB_TAXTABLES_LIBRARY); }
};

TEST_F(TaxAdjustTest, TheReportHoldsEveryLineOfTheWorkingByteForByte)
{
    // 65 and 272 days on 28 February 2026: the medical scheme counts in full.
    addTaxpayer(7, QStringLiteral("Jan Smit"), QStringLiteral("1960-06-01"),
                {{"Tarief1", 1000.0}, {"Bedrag1", 50.0}, {"Bedrag5", 120.0}, {"Kode15", "4005"}});
    // Employed since 2020 without an end, so all 184 days count and the periods worked are 184 /
    // 184 x 6 = 6.
    employed(7, QDate(2020, 1, 1));
    history(1, 7, 1, 0, 5000);
    history(2, 7, 11, 400, 0);
    history(3, 7, 15, 600, 0);
    history(4, 7, 25, 30, 0);   // posting's additional credit from 65: no slot of the totals
    history(7, 7, 1, 0, 999);   // after the run
    history(2, 8, 1, 0, 777);   // another employee's
    // The third decimal tells rounding in print from rounding in the result: the report shows
    // 980.13 while the pay sheet must keep 580.125. The line end after the number must not disturb
    // the reading.
    stubAnswers("980.125\r\n");
    run(AdjustmentYear::Current, stub());

    QByteArray expected = kStars + "\r\n";
    expected += "7 / Jan Smit\r\n";
    expected += "Aantal dae in geselekteerde periodes = 184 Aantal geselekteerde periodes =  6 Aantal dae gewerk = 184"
                " Aantal periodes gewerk =  6.000\r\n";
    expected += "Faktor=(aantaldae gewerk/aantal dae in periodes)*aantal periodes//Aantalper=eindperno - beginperno "
                "gekies + 1\r\n";
    // 5000.00 is the credit of period 1 and 1000.00 the current Hoev1 x Tarief1, 1 x 1000. The 999
    // of period 7 or the 777 of employee 8 would show up in the first figure if the selection let
    // them in.
    expected += "Rekening nr01 : JTD =     5000.00 Bedrag huidige periode =     1000.00 %Bel : 100.00 Belasbare bedrag ="
                "     6000.00\r\n";
    for (const char *k : {"02", "03", "04", "05", "06", "07", "08", "09", "10"})
        expected += QByteArray("Rekening nr") + k + " : JTD =        0.00 Bedrag huidige periode =        0.00 %Bel : "
                    "100.00 Belasbare bedrag =        0.00\r\n";
    // The lines of accounts 11 and 12 end after the percentage; that of account 15 does show a
    // taxable amount, 0.00, although its percentage is also 0.
    expected += "Rekening nr11 : JTD =      400.00 Bedrag huidige periode =       50.00 %Bel :  0.00\r\n";
    expected += "Rekening nr12 : JTD =        0.00 Bedrag huidige periode =        0.00 %Bel :  0.00\r\n";
    for (const char *k : {"13", "14"})
        expected += QByteArray("Rekening nr") + k + " : JTD =        0.00 Bedrag huidige periode =        0.00 %Bel : "
                    "100.00 Belasbare bedrag =        0.00\r\n";
    expected += "Rekening nr15 : JTD =      600.00 Bedrag huidige periode =      120.00 %Bel :  0.00 Belasbare bedrag ="
                "        0.00\r\n";
    for (const char *k : {"16", "17", "18", "19", "20"})
        expected += QByteArray("Rekening nr") + k + " : JTD =        0.00 Bedrag huidige periode =        0.00 %Bel : "
                    "100.00 Belasbare bedrag =        0.00\r\n";
    // This extra line carries the amount that the age rule takes off: 600 posted plus 120 on the
    // current pay sheet is 720.
    expected += "Rekening nr15 is 4005 bo 65. vorige periodes:       600.00 Huidige periode:       120.00 Totaal : "
                "      720.00\r\n";
    // 5000 + 1000 - (600 + 120)
    expected += "Belasbare bedrag =     5280.00 Belastingjaar = 2026 Ouderdom =65.7 Jaarekw =12.00Tabelle =R.S.A.\r\n";
    expected += "Nuwe jaar ekwivalent = normale jaarekwivalent deel deur aantal periodes gewerk\r\n";
    // Tax already paid is the 400 from the history. The 50 that stood in the current PAYE slot is
    // not counted, since the adjustment replaces it.
    expected += "Geregistreer vir belasting =Geregistreer Belasting te betaal =      980.13 Belasting reeds betaal =      "
                "400.00\r\n";
    expected += "Die belasbare bedrag hierbo word omgeskakel na die jaarlikse belasbare ekwivalent = (belasb bedrag * "
                "nuwe jaarekwivalent\r\n";
    expected += "Vanuit bogenoemde is die belastingbedrag verkry vir die jaar en weer terug verwerk vir die werklike "
                "aantal per gewerk\r\n";
    expected += "Belasting te betaal = (jaarlikse belasting bereken / nuwe jaarekwivalent \r\n";
    expected += kStars + "\r\n";
    // The last figure is printed with its own decimals, unlike the fixed two of the others. The 30
    // posted on account 25 does not appear among the credits, which stay 0.00.
    expected += "Medical Tax Credits previous periods =         0.00 Med Tax Credit this Period =         0.00 Belasting "
                "nou te betaal = 580.125\r\n";
    // Compared as std::string so that GoogleTest can show the differing lines of a long text.
    EXPECT_EQ(fileBytes(QStringLiteral("Aanpassing.txt")).toStdString(), expected.toStdString());
    EXPECT_DOUBLE_EQ(paye(7), 580.125);  // 980.125 - 400, not rounded
}

TEST_F(TaxAdjustTest, APartYearEmployeeIsAskedWithTheFactorOfThePeriodsWorked)
{
    // Employed from 1 June of the six months: 92 of 184 days, 3 periods
    // worked, so the factor is 12 / 3 = 4.
    addTaxpayer(3, QStringLiteral("Part Year"), QStringLiteral("1986-02-28"), {{"Tarief1", 0.0}});
    employed(3, QDate(2025, 6, 1));
    for (int period = 4; period <= 6; ++period) {
        history(period, 3, 1, 0, 20000);
        history(period, 3, 11, 1000, 0);
    }
    stubAnswers("980.125");
    // Account 23 holds medical credit already given in earlier periods, which comes off the tax
    // together with the PAYE paid.
    history(5, 3, 23, 50, 0);
    // addTaxpayer left this pay sheet current, so its fields can be set without selecting it
    // again.
    setSheet({{"Medcapped", 0.0}});
    run(AdjustmentYear::Previous, stub());
    // The question is four lines: taxable amount, age, factor and tax year. Here they are 3 x
    // 20000, the 40 years reached on 28 February 2026, 12 / 3 and 2026.
    EXPECT_EQ(fileBytes(QStringLiteral("Vraag.txt")), "60000\r\n40\r\n4\r\n2026\r\n");
    // 980.125 - 3000 - 50 = -2069.875: the result may be negative when more was deducted than is
    // due, and it is not cut off at zero.
    EXPECT_DOUBLE_EQ(paye(3), 980.125 - 3000 - 50);
    EXPECT_TRUE(fileBytes(QStringLiteral("Aanpassing.txt")).contains(" Aantal dae gewerk =  92 Aantal periodes gewerk =  3.000"));
}

TEST_F(TaxAdjustTest, TheRealLibraryGivesTheHandWorkedDifferenceForPartAndFullYear)
{
    // South Africa 2026: 240 000 a year is taxed 42 678 + 26% of 2 900 less
    // the primary rebate 17 235 = 26 197.
    // Part year: 60 000 over 3 of 6 periods, factor 4: 26 197 / 4 = 6 549.25,
    // less the 3 x 1 000 deducted.
    addTaxpayer(3, QStringLiteral("Part Year"), QStringLiteral("1986-02-28"), {{"Tarief1", 20000.0}});
    employed(3, QDate(2025, 6, 1));
    for (int period = 4; period <= 6; ++period) {
        history(period, 3, 1, 0, 20000);
        history(period, 3, 11, 1000, 0);
    }
    // For the previous year the current pay sheet is left out. Its 20 000 would otherwise make the
    // taxable amount 80 000 instead of the 60 000 the expected figure rests on.
    run(AdjustmentYear::Previous);
    EXPECT_NEAR(paye(3), 3549.25, 1e-9);

    // Full year, current: eleven posted months of 20 000 with 2 183.08 PAYE
    // each and the current 20 000: factor 1, 26 197 less 24 013.88.
    setCompany({{"EPeriode", 12}, {"Periode", 12}});
    addTaxpayer(4, QStringLiteral("Full Year"), QStringLiteral("1986-02-28"), {{"Tarief1", 20000.0}});
    employed(4, QDate(2019, 1, 1));
    // Employee 3 gets a different employment history for the second run. With the old period
    // removed, the one that ended in 2019 gives no days in the run, while the three deductions of
    // 1 000 stay posted.
    db().exec(QStringLiteral("DELETE FROM Ontslag WHERE Nommer = 3"));
    employed(3, QDate(2019, 1, 1), QDate(2019, 12, 31));  // outside the run: nothing worked, not asked
    for (int period = 1; period <= 11; ++period) {
        history(period, 4, 1, 0, 20000);
        history(period, 4, 11, 2183.08, 0);
    }
    run(AdjustmentYear::Current);
    // This comes to 2 183.12, four cents more than a usual month, because the last month takes up
    // the cents lost by rounding in the eleven before it.
    EXPECT_NEAR(paye(4), 26197 - 11 * 2183.08, 1e-6);
    EXPECT_EQ(fileBytes(QStringLiteral("Vraag.txt")), "240000\r\n40\r\n1\r\n2026\r\n");
    EXPECT_NEAR(paye(3), -3000, 1e-9);  // tax 0 less what was deducted
    EXPECT_TRUE(fileBytes(QStringLiteral("Aanpassing.txt")).contains(" Aantal periodes gewerk = 12.000"));
}

// The medical scheme from 65 lowers the taxable amount in full; below 65 the
// current period's credit is taken off the tax instead.
struct MedicalAgeCase {
    const char *born;  // the age on 28 February 2026
    // The beginning of the question, compared only as far as it goes. "64.99" leaves later
    // decimals of the age open, while "65" followed by a line end demands exactly 65.
    QByteArray taxable;
    double paye;
};

void PrintTo(const MedicalAgeCase &c, std::ostream *os)
{
    *os << "born " << c.born;
}

class MedicalAgeTest : public TaxAdjustTest, public ::testing::WithParamInterface<MedicalAgeCase> {};

// Both ages have the same history and pay sheet: 200 posted and 100 current for the scheme, 20
// credit posted and 70 current. The amount asked about and the tax taken off it therefore differ
// through the birthday alone.
TEST_P(MedicalAgeTest, DecidesBetweenTheDeductionAndTheCredit)
{
    addTaxpayer(9, QStringLiteral("Medical"), QLatin1String(GetParam().born),
                {{"Tarief1", 1000.0}, {"Bedrag5", 100.0}, {"Kode15", "4005"}, {"Medcapped", 70.0}});
    employed(9, QDate(2020, 1, 1));
    history(1, 9, 15, 200, 0);
    history(1, 9, 23, 20, 0);
    stubAnswers("500");
    run(AdjustmentYear::Current, stub());
    EXPECT_EQ(fileBytes(QStringLiteral("Vraag.txt")).left(GetParam().taxable.size()), GetParam().taxable);
    EXPECT_DOUBLE_EQ(paye(9), GetParam().paye);
}

// Born on 1 March 1961 the employee is a day short of 65: the 1000 stays taxable and both credits
// come off, 500 - 20 - 70 = 410. Born a day earlier, 65 is reached: 1000 - 200 - 100 = 700 is
// taxable and only the posted credit comes off, leaving 480.
INSTANTIATE_TEST_SUITE_P(Ages, MedicalAgeTest,
                         ::testing::Values(MedicalAgeCase{"1961-03-01", "1000\r\n64.99", 500 - 20 - 70},
                                           MedicalAgeCase{"1961-02-28", "700\r\n65\r\n", 500 - 20}),
                         [](const auto &info) {
                             return "Born" + QString::fromLatin1(info.param.born).remove('-').toStdString();
                         });

// Every failure of the library names the employee and leaves every pay sheet
// as it was, also the one handled before it.
struct LibraryFailure {
    const char *name;
    bool missingLibrary;
    const char *answer;  // nullptr: the library writes nothing
};

void PrintTo(const LibraryFailure &c, std::ostream *os)
{
    *os << c.name;
}

class LibraryFailureTest : public TaxAdjustTest, public ::testing::WithParamInterface<LibraryFailure> {};

// Employee 1 needs no question and would get 0 - 300 = -300. That the slot still holds 11 after
// employee 2 fails shows that no result may be stored until the whole run has been worked out.
TEST_P(LibraryFailureTest, StopsTheRunNamingTheEmployeeAndChangesNoPaySheet)
{
    addTaxpayer(1, QStringLiteral("Not Worked"), QStringLiteral("1986-02-28"), {{"Bedrag1", 11.0}});
    employed(1, QDate(2019, 1, 1), QDate(2019, 2, 1));  // handled first without a question
    history(2, 1, 11, 300, 0);
    addTaxpayer(2, QStringLiteral("Asked"), QStringLiteral("1986-02-28"), {{"Tarief1", 500.0}, {"Bedrag1", 22.0}});
    employed(2, QDate(2019, 1, 1));
    // This is a readable number, so a run that failed to clear it before asking would take 123 as
    // employee 2's tax when the library is missing or writes nothing.
    writeFile(QStringLiteral("Antwoord.txt"), "123\r\n");  // an earlier answer is never taken
    // A null answer leaves out "StubAnswer.txt" and the stub writes nothing; an empty text makes
    // the file, so the stub writes an answer of no bytes. The two cases stay distinct.
    if (GetParam().answer)
        stubAnswers(GetParam().answer);
    const QString library = GetParam().missingLibrary ? folder() + QStringLiteral("/none.so") : stub();
    try {
        run(AdjustmentYear::Current, library);
        FAIL() << "no error";
    } catch (const KovaldiError &e) {
        // The spaces around number and name make sure that employee 2 is meant, and not a longer
        // number that ends in 2.
        EXPECT_TRUE(e.message().contains(QStringLiteral(" 2 - Asked "))) << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(paye(1), 11);
    EXPECT_DOUBLE_EQ(paye(2), 22);
}

INSTANTIATE_TEST_SUITE_P(Failures, LibraryFailureTest,
                         ::testing::Values(LibraryFailure{"CannotBeLoaded", true, nullptr},
                                           LibraryFailure{"WritesNothing", false, nullptr},
                                           LibraryFailure{"AnswersText", false, "geen belasting\r\n"},
                                           LibraryFailure{"AnswersEmpty", false, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TaxAdjustTest, ARangeWithoutDaysOrOutsideTheCalendarIsRefusedBeforeTheRun)
{
    addTaxpayer(1, QStringLiteral("One"), QStringLiteral("1986-02-28"), {{"Bedrag1", 11.0}});
    employed(1, QDate(2019, 1, 1));
    // A usable answer is in place, so a refusal can only come from the range and not from the
    // library.
    stubAnswers("500");
    // Period 6 to 1 is backwards and has no days, 13 lies beyond the twelve periods and 0 before
    // the first. The absent report shows that the refusal comes before anything is written.
    for (const auto &[first, last] : {std::pair{6, 1}, std::pair{1, 13}, std::pair{0, 6}}) {
        setCompany({{"BPeriode", first}, {"EPeriode", last}});
        EXPECT_THROW(run(AdjustmentYear::Current, stub()), KovaldiError) << first << " to " << last;
        EXPECT_DOUBLE_EQ(paye(1), 11);
        EXPECT_FALSE(QFile::exists(QStringLiteral("Aanpassing.txt")));
    }
}

TEST_F(TaxAdjustTest, OnlyRegisteredPaidEmployeesInTheRangesAreAdjusted)
{
    // Narrows both ranges so that either end can exclude someone: numbers 2 to 5 and work groups B
    // to C. The periods remain 1 to 6.
    setCompany({{"BKlok", 2}, {"EKlok", 5}, {"BWspan", "B"}, {"EWspan", "C"}});
    struct Who {
        int number;
        const char *group, *paid, *sheetLbs, *staffLbs;
        bool adjusted;
    } const people[] = {
        {1, "B", "Betaal", "Geregistreer", "Geregistreer", false},      // below the number range
        {2, "B", "Betaal", "Geregistreer", "Geregistreer", true},
        {3, "D", "Betaal", "Geregistreer", "Geregistreer", false},      // after the work groups
        {4, "C", "Betaal nie", "Geregistreer", "Geregistreer", false},  // not paid
        {5, "C", "Betaal", "Geregistreer", "Nie geregistreer", false},  // employee not registered
    };
    // Except for employee 2, each row breaks a single condition, so a missing check shows up as
    // one wrong amount under that number.
    for (const Who &w : people) {
        // Calls addEmployee directly because payment and registration vary here; "Betaal" from the
        // row replaces the value addEmployee sets first.
        addEmployee(w.number, QStringLiteral("E%1").arg(w.number),
                    {{"Werkspan", w.group}, {"Betaal", w.paid}, {"LBS", w.sheetLbs}, {"Bedrag1", 1.0}},
                    {{"LBS", w.staffLbs}, {"Geboortedatum", "1986-02-28"}});
        employed(w.number, QDate(2019, 1, 1));
    }
    stubAnswers("500");
    run(AdjustmentYear::Current, stub());
    // Without history nothing is deducted, so the adjusted employee gets the stub's 500 as it is.
    // The others keep the 1.00 they started with.
    for (const Who &w : people)
        EXPECT_DOUBLE_EQ(paye(w.number), w.adjusted ? 500 : 1) << w.number;
}

// No employment period is added for this employee. The message is not the one daysWorked gives for
// an empty list, so the missing date has to be noticed before the days are counted.
TEST_F(TaxAdjustTest, AnEmployeeWithoutAStartDateStopsTheRunFirst)
{
    addTaxpayer(1, QStringLiteral("One"), QStringLiteral("1986-02-28"), {{"Bedrag1", 11.0}});
    try {
        run(AdjustmentYear::Current, stub());
        FAIL() << "no error";
    } catch (const KovaldiError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Werknemer 1 het nie 'n datum van indiensneming nie."));
    }
    EXPECT_DOUBLE_EQ(paye(1), 11);
}

}  // namespace
}  // namespace kv::payrun::test
