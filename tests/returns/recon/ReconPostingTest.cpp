// Recording the reconciled figures: the R10.00 gate of every figure, both
// ways, the UIF of the certificates beside twice the coded UIF, the four
// rows and the one transaction.

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "returns/recon/ReconPosting.h"
#include "../ReconFixture.h"
#include "support/TableRows.h"
#include "support/TestPayroll.h"

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

rtl::Currency rand(double amount)
{
    return rtl::ToCurrency(amount);
}

// Figures that agree to the cent.
ReconFigures agreeing()
{
    ReconFigures f;
    f.account11 = f.code4101 = f.certificateTax = rand(5000);
    f.account12 = f.code4141 = rand(200);
    f.certificateUif = rand(400);
    f.account21 = f.code4142 = f.certificateSdl = rand(300);
    f.account24 = f.code4118 = f.certificateEti = rand(1500);
    f.certificates = 3;
    return f;
}

}  // namespace

TEST(ReconPostingGate, TenRandEdgeOfEveryFigure)
{
    const QString uif = QStringLiteral("UIF does not Reconcile. Reconcile First.");
    struct Figure {
        const char *name;
        rtl::Currency ReconFigures::*field;
        QString refusal;
    };
    const Figure figures[] = {
        {"account 12", &ReconFigures::account12, uif},
        {"UIF certificates", &ReconFigures::certificateUif, uif},
        {"SDL certificates", &ReconFigures::certificateSdl, QStringLiteral("SDL does not Reconcile. Reconcile First.")},
        {"PAYE certificates", &ReconFigures::certificateTax,
         QStringLiteral("PAYE does not Reconcile. Reconcile First.")},
        {"ETI certificates", &ReconFigures::certificateEti, QStringLiteral("ETI does not Reconcile. Reconcile First.")},
    };
    const struct {
        double gap;
        bool passes;
    } gaps[] = {{10.00, true}, {-10.00, true}, {10.01, false}, {-10.01, false}, {9.99, true}};
    EXPECT_EQ(reconPostRefusal(agreeing()), std::nullopt);
    for (const Figure &figure : figures) {
        for (const auto &gap : gaps) {
            ReconFigures f = agreeing();
            f.*figure.field += rand(gap.gap);
            const std::optional<QString> refusal = reconPostRefusal(f);
            if (gap.passes) {
                EXPECT_EQ(refusal, std::nullopt) << figure.name << " " << gap.gap;
            } else {
                ASSERT_TRUE(refusal) << figure.name << " " << gap.gap;
                EXPECT_TRUE(refusal->startsWith(figure.refusal)) << figure.name << " " << refusal->toStdString();
            }
        }
    }
}

TEST(ReconPostingGate, FirstFigureOutIsNamed)
{
    // Account 12 200.00 beside coded UIF 190.00 passes, 189.99 does not.
    ReconFigures f = agreeing();
    f.code4141 = rand(190);
    f.certificateUif = rand(380);
    EXPECT_EQ(reconPostRefusal(f), std::nullopt);
    f.code4141 = rand(189.99);
    f.certificateUif = rand(379.98);
    EXPECT_EQ(reconPostRefusal(f), QStringLiteral("UIF does not Reconcile. Reconcile First."));
    // UIF and ETI both out: only UIF.
    f.certificateEti = rand(0);
    EXPECT_EQ(reconPostRefusal(f), QStringLiteral("UIF does not Reconcile. Reconcile First."));
    // The certificates' UIF names both figures.
    f = agreeing();
    f.certificateUif = rand(200);
    ASSERT_TRUE(reconPostRefusal(f));
    EXPECT_TRUE(reconPostRefusal(f)->contains(QStringLiteral("R 200.00"))) << reconPostRefusal(f)->toStdString();
}

class ReconPosting : public ::testing::Test {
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
        emptyTableOf(s_payroll->programFolder(), "Recon_Detail");
    }
    void TearDown() override { fd().closeAll(); }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static std::vector<QVariantMap> details()
    {
        return kv::test::rowsOf(s_payroll->programFolder(), QStringLiteral("Recon_Detail"));
    }
    static ReconPostChoice choice()
    {
        return {2026, QStringLiteral("FEB"), QStringLiteral("TOETS"), QDateTime(QDate(2026, 3, 2), QTime(9, 30)), {}};
    }

    static inline kv::test::TestPayroll *s_payroll = nullptr;
};

TEST_F(ReconPosting, FourRowsInOrderAndAgainBeside)
{
    ReconFigures f = agreeing();
    f.certificateTax = rand(5010);
    postReconciliation(fd(), f, choice());
    std::vector<QVariantMap> rows = details();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        const char *code;
        double coded, certificate;
    } expected[] = {{"UIF", 200, 400}, {"SDL", 300, 300}, {"ETI", 1500, 1500}, {"PAYE", 5000, 5010}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].value("Code").toString(), QString::fromLatin1(expected[i].code));
        EXPECT_DOUBLE_EQ(rows[i].value("CodedAmount").toDouble(), expected[i].coded) << expected[i].code;
        EXPECT_DOUBLE_EQ(rows[i].value("CertAmount").toDouble(), expected[i].certificate) << expected[i].code;
        EXPECT_EQ(rows[i].value("FinYear").toString(), QStringLiteral("2026"));
        EXPECT_EQ(rows[i].value("Return").toString(), QStringLiteral("FEB"));
        EXPECT_EQ(rows[i].value("Payroll").toString(), QStringLiteral("TOETS"));
        EXPECT_EQ(rows[i].value("DateStamp").toDateTime(), choice().stamp);
    }
    postReconciliation(fd(), f, choice());
    EXPECT_EQ(details().size(), 8u);
}

TEST_F(ReconPosting, RefusalOrFailureWritesNothing)
{
    ReconFigures out = agreeing();
    out.certificateTax = rand(5010.01);
    EXPECT_THROW(postReconciliation(fd(), out, choice()), KovaldiError);
    EXPECT_TRUE(details().empty());

    ReconPostChoice failing = choice();
    failing.afterRow = [](int row) {
        if (row == 2)
            throw KovaldiError(QStringLiteral("disk full"));
    };
    EXPECT_THROW(postReconciliation(fd(), agreeing(), failing), KovaldiError);
    EXPECT_TRUE(details().empty());
    postReconciliation(fd(), agreeing(), choice());
    EXPECT_EQ(details().size(), 4u);
}

}  // namespace kv::returns::test
