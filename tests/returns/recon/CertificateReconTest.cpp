// The reconciliation of the tax certificates with the statutory accounts:
// the month ranges, the month and year totals to the cent, the list of
// amounts no certificate carries, and the period checks.

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "returns/recon/CertificateRecon.h"
#include "../ReconFixture.h"
#include "support/TableRows.h"
#include "support/TestPayroll.h"

#include <gtest/gtest.h>

namespace kv::returns::test {

using rtl::Currency;

namespace {

Currency rand(double amount)
{
    return rtl::ToCurrency(amount);
}

}  // namespace

TEST(CertificateReconRules, MonthRangesAndEtiMonths)
{
    struct Case {
        std::optional<int> start, end;
        std::optional<std::pair<int, int>> range;
    };
    const Case cases[] = {
        {3, 4, std::pair{3, 4}},
        {5, std::nullopt, std::pair{5, 12}},
        {std::nullopt, 6, std::pair{12, 6}},
        // Both empty: nothing, not the last period again.
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monthRange({QStringLiteral("Mar"), c.start, c.end}, 12), c.range)
            << c.start.value_or(-1) << " " << c.end.value_or(-1);

    const std::pair<int, int> months[] = {{1, 3}, {10, 12}, {11, 1}, {12, 2}, {13, 2}, {14, 2}};
    for (const auto &[row, month] : months)
        EXPECT_EQ(etiCalendarMonth(row), month) << row;
}

TEST(CertificateReconRules, AmountText)
{
    EXPECT_EQ(reconAmountText(rand(125.40)), QStringLiteral("        125.40"));
    EXPECT_EQ(reconAmountText(rand(-25)), QStringLiteral("        -25.00"));
    EXPECT_EQ(reconAmountText(rand(0.005)), QStringLiteral("          0.01"));
    EXPECT_EQ(reconAmountText(rand(123456789012.5)), QStringLiteral("123456789012.50"));
}

TEST(CertificateReconRules, PeriodOrder)
{
    using Rows = std::vector<MonthPeriods>;
    auto row = [](std::optional<int> start, std::optional<int> end) { return MonthPeriods{QString(), start, end}; };
    struct Case {
        Rows rows;
        std::optional<int> fault;
    };
    const Case cases[] = {
        {{row(1, 3), row(4, 6), row(std::nullopt, std::nullopt), row(7, 9)}, std::nullopt},
        {{row(1, 3), row(5, 6)}, 2},
        {{row(4, 3)}, 1},
        {{row(1, 2), row(3, 3)}, std::nullopt},
        {{row(1, 2), row(2, 3)}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(periodOrderFault(c.rows), c.fault);
    EXPECT_EQ(periodOrderFaultLines(2).first(), QStringLiteral("Error at row 2:"));
}

class CertificateRecon : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        fd().closeAll();
        for (const char *name : {"PERIODES", "Rekon", "Trsaksie", "BSTAAT", "Tax", "ETIReport", "ETIMaand"})
            emptyTableOf(folder(), name);
        putMonthlyPeriods(folder(), 4);
        // May has no periods; June runs from period 3 to the last.
        put("Rekon", {{"Month", "Mar"}, {"StartPer", 1}, {"EndPer", 1}});
        put("Rekon", {{"Month", "Apr"}, {"StartPer", 2}, {"EndPer", 2}});
        put("Rekon", {{"Month", "May"}});
        put("Rekon", {{"Month", "Jun"}, {"StartPer", 3}});
        put("ETIMaand", {{"Nommer", 3}, {"BPer", 1}, {"EPer", 1}});
        put("ETIMaand", {{"Nommer", 4}, {"BPer", 2}, {"EPer", 2}});
        put("BSTAAT", {{"Nommer", 7}, {"Naam", "Botha JP"}});
    }

    void TearDown() override { fd().closeAll(); }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static QString folder() { return s_payroll->payrollFolder(); }

    static void put(const char *table, FieldValues values) { putValues(folder(), table, values); }

    static void history(std::optional<int> period, int employee, int account, const char *code, double debit,
                        double credit = 0)
    {
        QVariantMap row{{"Klok", employee},
                        {"Rekening", account},
                        {"Kode", QString::fromLatin1(code)},
                        {"Debiet", debit},
                        {"Krediet", credit}};
        if (period)
            row.insert(QStringLiteral("Periode"), *period);
        kv::test::putRow(folder(), QStringLiteral("Trsaksie"), row);
    }

    // Employee 7 has a pay sheet, employee 99 has none.
    static void fillPayroll()
    {
        history(1, 7, 11, "4101", 100);
        history(1, 7, 30, "4101", 5);  // coded PAYE on another account: the code total only
        history(2, 7, 11, "", 50);
        history(4, 7, 11, "4101", 25);
        history(std::nullopt, 99, 11, "4101", 20);
        history(1, 7, 12, "4141", 10);
        history(2, 99, 12, "4141", 3);
        history(2, 7, 21, "4142", 7.5);
        history(1, 7, 24, "4118", 500);
        history(2, 7, 24, "4118", 250);
        history(1, 99, 24, "4118", 40);
        history(2, 99, 24, "4118", 0, 5);
        put("Tax", {{"Nommer", 7}, {"Kode", "4101"}, {"Bedrag", 150}});
        put("Tax", {{"Nommer", 7}, {"Kode", "4102"}, {"Bedrag", 30}});
        put("Tax", {{"Nommer", 7}, {"Kode", "4141"}, {"Bedrag", 20}});
        put("Tax", {{"Nommer", 7}, {"Kode", "4142"}, {"Bedrag", 7.5}});
        put("Tax", {{"Nommer", 99}, {"Kode", "4101"}, {"Bedrag", 999}});
        put("ETIReport", {{"No", 7}, {"Month", 3}, {"StartPer", 1}, {"EndPer", 1}});
        put("ETIReport", {{"No", 7}, {"Month", 4}, {"StartPer", 2}, {"EndPer", 2}});
        put("ETIReport", {{"No", 99}, {"Month", 3}, {"StartPer", 1}, {"EndPer", 1}});
    }

    static inline kv::test::TestPayroll *s_payroll = nullptr;
};

TEST_F(CertificateRecon, YearFiguresAndMonthTotals)
{
    fillPayroll();
    int lastStep = 0, steps = 0;
    const CertificateReconResult result = reconcileCertificates(fd(), [&](int done, int total) {
        lastStep = done;
        steps = total;
    });
    const ReconFigures &f = result.figures;
    // Period 4 counts once, in June: the empty May row takes nothing.
    EXPECT_EQ(f.account11, rand(175));
    EXPECT_EQ(f.code4101, rand(130));
    EXPECT_EQ(f.certificateTax, rand(180));
    EXPECT_EQ(f.certificates, 1);
    EXPECT_EQ(f.account12, rand(13));
    EXPECT_EQ(f.code4141, rand(13));
    EXPECT_EQ(f.certificateUif, rand(20));
    EXPECT_EQ(f.account21, rand(7.5));
    EXPECT_EQ(f.code4142, rand(7.5));
    EXPECT_EQ(f.certificateSdl, rand(7.5));
    EXPECT_EQ(f.account24, rand(785));
    EXPECT_EQ(f.code4118, rand(785));
    EXPECT_EQ(f.certificateEti, rand(750));
    EXPECT_EQ(lastStep, steps);
    EXPECT_EQ(steps, 2 * 4 + 2 * 1 + 4 + 2 + 1 + 4);

    const std::vector<QVariantMap> rows = kv::test::rowsOf(folder(), QStringLiteral("Rekon"));
    ASSERT_EQ(rows.size(), 4u);
    const char *fields[] = {"Rek11Tot", "Tot4101", "Rek12Tot", "Tot4141", "Rek21Tot", "Tot4142", "Rek24Tot", "Tot4118"};
    const double expected[4][8] = {{100, 105, 10, 10, 0, 0, 540, 540},
                                   {50, 0, 3, 3, 7.5, 7.5, 245, 245},
                                   {0, 0, 0, 0, 0, 0, 0, 0},
                                   {25, 25, 0, 0, 0, 0, 0, 0}};
    for (int month = 0; month < 4; ++month)
        for (int field = 0; field < 8; ++field)
            EXPECT_DOUBLE_EQ(rows[month].value(QString::fromLatin1(fields[field])).toDouble(), expected[month][field])
                << month << " " << fields[field];
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings.first().contains(QStringLiteral("May"))) << result.warnings.first().toStdString();

    for (const QVariantMap &eti : kv::test::rowsOf(folder(), QStringLiteral("ETIReport"))) {
        if (eti.value(QStringLiteral("No")).toInt() == 7)
            EXPECT_EQ(eti.value(QStringLiteral("Minimum")), QVariant(0.0));
        else
            EXPECT_TRUE(eti.value(QStringLiteral("Minimum")).isNull());
    }
}

TEST_F(CertificateRecon, ExceptionsListAmountsWithoutPaySheet)
{
    fillPayroll();
    const QStringList lines = reconcileCertificates(fd()).exceptions;
    const QString dashes(29, QLatin1Char('-'));
    const QStringList expected{
        (dashes + "PAYE").leftJustified(74, '-'),
        "PAYE not reflected on IRP Certificates are listed below",
        "99 = R         20.00",
        "Totaal hierbo gelys het geen betaalleggers = : R         20.00",
        "Verskil tussen Rekening 11 en die op sertifikate =         -25.00",
        (dashes + "PAYE END").leftJustified(74, '-'),
        "",
        "",
        "",
        (dashes + "UIF").leftJustified(74, '-'),
        "UIF not reflected on IRP Certificates are listed below",
        "99 = R          3.00",
        "Totaal hierbo gelys het geen betaalleggers = : R          3.00",
        "Verskil tussen Rekening 12 en die op sertifikate =           0.00",
        (dashes + "UIF END").leftJustified(74, '-'),
        "",
        "",
        "",
        (dashes + "SDL").leftJustified(74, '-'),
        "SDL not reflected on IRP Certificates are listed below",
        "Totaal hierbo gelys het geen betaalleggers = : R          0.00",
        "Verskil tussen Rekening 21 en die op sertifikate =           0.00",
        (dashes + "SDL END").leftJustified(74, '-'),
        "",
        "",
        "",
        "",
        "",
        "",
        (dashes + "ETI").leftJustified(74, '-'),
        "ETI not reflected on IRP Certificates are listed below",
        // The credit of 5.00 is not listed but enters the sum.
        "99 = R         40.00",
        "Totaal hierbo gelys het geen betaalleggers = : R         35.00",
        "Verskil tussen Rekening 24 en die op sertifikate =         750.00",
        (dashes + "ETI END").leftJustified(74, '-'),
    };
    EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
    // A second run gives the same list.
    EXPECT_EQ(reconcileCertificates(fd()).exceptions, expected);
}

TEST_F(CertificateRecon, FaultyEtiMonthWritesNothing)
{
    fillPayroll();
    put("ETIMaand", {{"Nommer", 13}, {"BPer", 1}, {"EPer", 1}});
    EXPECT_THROW(reconcileCertificates(fd()), KovaldiError);
    for (const QVariantMap &row : kv::test::rowsOf(folder(), QStringLiteral("Rekon")))
        EXPECT_TRUE(row.value(QStringLiteral("Rek11Tot")).isNull());
    for (const QVariantMap &eti : kv::test::rowsOf(folder(), QStringLiteral("ETIReport")))
        EXPECT_TRUE(eti.value(QStringLiteral("Minimum")).isNull());
}

TEST_F(CertificateRecon, EtiRowWithoutPeriodsCountsNothingWithWarning)
{
    fillPayroll();
    put("ETIReport", {{"No", 7}, {"Month", 5}, {"StartPer", 1}});
    const CertificateReconResult result = reconcileCertificates(fd());
    EXPECT_EQ(result.figures.certificateEti, rand(750));
    ASSERT_EQ(result.warnings.size(), 2);
    EXPECT_TRUE(result.warnings.last().contains(QStringLiteral("7 (month 5)")));
}

TEST_F(CertificateRecon, RowsWithoutPeriodOrCode)
{
    history(std::nullopt, 12, 1, "3601", 0, 100);
    history(3, 5, 13, "", 1);
    history(std::nullopt, 40, 11, "4101", 1);
    history(std::nullopt, 12, 12, "4141", 1);
    history(2, 8, 1, "", 0, 10);
    history(2, 8, 12, "", 1);
    history(2, 8, 21, "", 1);
    history(2, 8, 24, "", 1);
    EXPECT_EQ(employeesWithoutPeriod(fd()), (QList<int>{12, 12, 40}));
    EXPECT_EQ(uncodedHistoryRows(fd()), (QStringList{"2,8,1", "2,8,12", "2,8,21"}));
}

}  // namespace kv::returns::test
