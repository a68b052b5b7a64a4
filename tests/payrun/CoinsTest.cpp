// The coin and note breakdown of the cash envelopes.

#include "StepsFixture.h"

#include "data/Money.h"
#include "data/PayRun.h"
#include "payrun/Coins.h"
#include "platform/rtl/Rounding.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <ios>

namespace kv::payrun::test {
namespace {

TEST(CountEnvelopeTest, GreedyFromTheLargestNoteAllowed)
{
    const struct {
        double amount;
        const char *largest;
        CoinCounts counts;  // R200 ... 1c
    } cases[] = {
        {1388.85, "R200", {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {1388.85, "R50", {0, 0, 27, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {1388.85, "R10", {0, 0, 0, 0, 138, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {1388.85, "", {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        // Binary residue of the subtractions loses no coin.
        {0.99, "R200", {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 0}},
        {0.03, "R20", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {0, "R200", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " " << c.largest);
        EXPECT_EQ(countEnvelope(c.amount, QLatin1String(c.largest)), c.counts);
    }
}

// Counted by division: at once for any net in the currency range, and the
// notes and coins add up to the net to the cent.
TEST(CountEnvelopeTest, AnyNetInTheCurrencyRangeIsCountedAtOnceAndAddsUp)
{
    QElapsedTimer timer;
    timer.start();
    for (const double net : {1e12, 1e12 + 0.85, 123456789012.34, 900000000000000.25, 922337203685477.5}) {
        SCOPED_TRACE(testing::Message() << std::fixed << net);
        const CoinCounts counts = countEnvelope(net, QStringLiteral("R200"));
        rtl::Currency sum;
        for (int i = 0; i < kDenominations; ++i)
            sum += rtl::Currency::fromUnits(counts[i] * rtl::ToCurrency(Denominations[i].value).units());
        EXPECT_EQ(sum, rtl::ToCurrency(data::RoundToCents(net)));
    }
    EXPECT_LT(timer.elapsed(), 100);  // milliseconds, for all of them
    const CoinCounts trillion{5'000'000'000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(countEnvelope(1e12, QStringLiteral("R200")), trillion);
    EXPECT_EQ(countEnvelope(1e12, QStringLiteral("R10"))[4], 100'000'000'000);
    EXPECT_EQ(countEnvelope(-5, QStringLiteral("R200")), CoinCounts{});
    EXPECT_EQ(countEnvelope(1e20, QStringLiteral("R200")), CoinCounts{});  // beyond the currency range
}

class CoinsTest : public StepsTest {
protected:
    CoinsTest()
    {
        setCompany({{"Afronding", "01c"}, {"Kleingeld_grootste", "R200"}, {"BKlok", 1}, {"EKlok", 10}, {"BWspan", "A"},
                    {"EWspan", "B"}, {"R5", 77.0}});
    }
    void addCash(int number, double net, const QVariantMap &more = {})
    {
        QVariantMap v{{"Betaalmetode", "Kontantuitbetaling"}, {"Werkspan", "A"}, {"Hoev1", 1.0}, {"Tarief1", net}};
        v.insert(more);
        addEmployee(number, QStringLiteral("Cash %1").arg(number), v);
    }
    double company(const char *field) { return fd().Tablemagt->FieldByName(QLatin1String(field)).AsFloat(); }
};

TEST_F(CoinsTest, OneEnvelopePerCashPaidPaySheetOfTheRange)
{
    addCash(1, 1388.85);
    addCash(2, 11.5, {{"Werkspan", "B"}});
    addCash(3, 500, {{"Betaalmetode", "Bankoorplasing"}});
    addCash(4, 500, {{"Betaal", "Betaal nie"}});
    addCash(11, 500);
    addCash(5, 500, {{"Werkspan", "C"}});
    const CoinBreakdown b = BreakDownCoins(fd());
    EXPECT_EQ(b.envelopes, 2);
    EXPECT_EQ(fd().Table2->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(b.total, 1400.35);
    // 1388.85 and 11.50: R10 2, R1 2, 50c 2 ...
    const CoinCounts expected{6, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 0, 0};
    EXPECT_EQ(b.counts, expected);
    EXPECT_DOUBLE_EQ(company("R200"), 1200);
    EXPECT_DOUBLE_EQ(company("R10"), 20);
    EXPECT_DOUBLE_EQ(company("50c"), 1);
    EXPECT_DOUBLE_EQ(company("5c"), 0.05);
    EXPECT_DOUBLE_EQ(company("Kleingeldtotaal"), 1400.35);
    fd().Table2->First();
    EXPECT_DOUBLE_EQ(fd().Table2->FieldByName(QStringLiteral("Bedrag")).AsFloat(), 1388.85);
    EXPECT_DOUBLE_EQ(fd().Table2->FieldByName(QStringLiteral("R200")).AsFloat(), 6);
}

TEST_F(CoinsTest, TheFormShowsTheTotalsAndAnEmptyRunLeavesNothingBehind)
{
    addCash(1, 1388.85);
    BreakDownCoins(fd());
    select(1);
    setSheet({{"Betaalmetode", "Bankoorplasing"}});
    TKleingeldform form;
    EXPECT_EQ(form.Breakdown().envelopes, 0);
    EXPECT_EQ(fd().Table2->Active(), true);
    EXPECT_EQ(fd().Table2->RecordCount(), 0);
    for (QLineEdit *edit : form.Edit)
        EXPECT_EQ(edit->text(), QStringLiteral("    0"));
    EXPECT_DOUBLE_EQ(company("R200"), 0);
    EXPECT_DOUBLE_EQ(company("R5"), 0);
    EXPECT_DOUBLE_EQ(company("Kleingeldtotaal"), 0);
}

TEST_F(CoinsTest, AnEnvelopeOfATrillionIsCountedInFullOnTheFormAndInTheCompanyRecord)
{
    addCash(1, 1e12 + 0.85);
    TKleingeldform form;
    const CoinCounts expected{5'000'000'000, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(form.Breakdown().counts, expected);
    EXPECT_EQ(form.Edit[0]->text(), QStringLiteral("5000000000"));
    EXPECT_EQ(form.Edit[8]->text(), QStringLiteral("    1"));
    EXPECT_DOUBLE_EQ(company("R200"), 1e12);
    EXPECT_DOUBLE_EQ(company("Kleingeldtotaal"), 1e12 + 0.85);
    fd().Table2->First();
    EXPECT_DOUBLE_EQ(fd().Table2->FieldByName(QStringLiteral("R200")).AsFloat(), 5e9);
}

}  // namespace
}  // namespace kv::payrun::test
