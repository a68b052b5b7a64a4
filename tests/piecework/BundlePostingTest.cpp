// "Post All Bundles": the period's bundles summed per account and worker,
// written into the pay sheets' slots and the workers' piecework hours in one
// transaction; a repeat after a worker left every bundle clears that
// worker's slot; an account two activities share becomes one unit at the
// slot's amount; a bundle changed since its calculation is refused.

#include "piecework/BundlePosting.h"
#include "piecework/Bundles.h"

#include "PieceworkFixture.h"

namespace kv::piecework {
namespace {

class Posting : public test::PieceworkTest {
protected:
    Posting()
    {
        addActivity("A", 3, 2.00);
        addActivity("B", 3, 2.50);
        addActivity("C", 4, 2.00);
        addActivity("Far", 12, 1.00);
        for (int n : {17, 18, 19})
            addWorker(n, {{"Hoev3", 5}, {"Tarief3", 9}, {"Hoev4", 6}, {"Tarief4", 7}});
    }
};

TEST(PostingEntries, AWorkerInTwoBundlesOfOneAccount)
{
    const PostingEntries two =
        collectEntries({{1, 3, {{17, 40, 2, 80, 4}}}, {2, 3, {{17, 20, 2.5, 50, 3}}}, {3, 0, {{17, 99, 1, 99, 9}}}});
    ASSERT_EQ(two.entries.size(), 1u);
    const PostingEntry &e = two.entries.front();
    EXPECT_EQ(e.qty, 60);
    EXPECT_EQ(e.subTot, 130);
    EXPECT_DOUBLE_EQ(e.tariff, 130.0 / 60);
    EXPECT_EQ(e.hours, 7);

    const PostingEntries zero = collectEntries({{1, 3, {{17, 5, 2, 10, 1}}}, {2, 3, {{17, -5, 2, -10, 1}}}});
    EXPECT_TRUE(zero.entries.empty());
    EXPECT_EQ(zero.refusal, "The quantities of worker 17 on account 3 add up to 0 with bundle 2: no tariff can be "
                            "worked out. Correct the bundles first.");
}

TEST_F(Posting, TwoActivitiesOfOneAccountGiveOneUnitAtTheSlotsAmount)
{
    addBundle(1, "A", {{17, 40, 2.00, 80.00, 6}});
    addBundle(2, "B", {{17, 20, 2.50, 50.00, 2}});
    addBundle(3, "Far", {{18, 10, 1, 10, 5}});
    addBundle(4, "C", {{18, 10, 2, 20, 1}}, 2);  // another period
    ASSERT_EQ(postAllBundles(fd(), 3), QString());

    EXPECT_EQ(sheetValue(17, "Hoev3").toDouble(), 1);
    EXPECT_EQ(sheetValue(17, "Tarief3").toDouble(), 130.00);
    EXPECT_EQ(employeeValue(17, "Verlofbegin").toDouble(), 8);
    // Worker 18's activity pays into no slot; its hours still count.
    EXPECT_EQ(sheetValue(18, "Hoev4").toDouble(), 6);
    EXPECT_EQ(employeeValue(18, "Verlofbegin").toDouble(), 5);
    // The shared slot of a pay sheet without piecework: one unit at its amount.
    EXPECT_EQ(sheetValue(19, "Hoev3").toDouble(), 1);
    EXPECT_EQ(sheetValue(19, "Tarief3").toDouble(), 45);
    EXPECT_EQ(employeeValue(19, "Verlofbegin").toDouble(), 0);
    for (int bundle : {1, 2, 3})
        EXPECT_TRUE(bundleValue(bundle, "Posted").toBool()) << bundle;
    EXPECT_FALSE(bundleValue(4, "Posted").toBool());
    EXPECT_FALSE(fd().TablePWMain->Filtered());

    // Posting again changes nothing: slots and hours are set, not added.
    ASSERT_EQ(postAllBundles(fd(), 3), QString());
    EXPECT_EQ(sheetValue(17, "Hoev3").toDouble(), 1);
    EXPECT_EQ(sheetValue(17, "Tarief3").toDouble(), 130.00);
    EXPECT_EQ(employeeValue(17, "Verlofbegin").toDouble(), 8);
}

TEST_F(Posting, ARepeatClearsTheSlotOfAWorkerWhoLeftEveryBundle)
{
    addBundle(1, "C", {{17, 10, 2, 20, 4}, {18, 12.5, 2, 25, 5}});
    ASSERT_EQ(postAllBundles(fd(), 3), QString());
    EXPECT_EQ(sheetValue(18, "Hoev4").toDouble(), 12.5);
    EXPECT_EQ(sheetValue(18, "Tarief4").toDouble(), 2);

    ASSERT_TRUE(fd().TablePWMain->Locate("No", 1));
    store::Table &lines = *fd().TablePWDetail;
    ASSERT_TRUE(lines.Locate("WorkerNo", 18));
    lines.Delete();
    ASSERT_EQ(postAllBundles(fd(), 3), QString());
    EXPECT_EQ(sheetValue(17, "Hoev4").toDouble(), 10);
    EXPECT_EQ(sheetValue(18, "Hoev4").toDouble(), 0);
    EXPECT_EQ(sheetValue(18, "Tarief4").toDouble(), 0);
    EXPECT_EQ(employeeValue(18, "Verlofbegin").toDouble(), 0);
    // A worker no posting wrote keeps the slot.
    EXPECT_EQ(sheetValue(19, "Hoev4").toDouble(), 6);
}

TEST_F(Posting, AQuantityThatAddsUpTo0WritesNothing)
{
    addBundle(1, "C", {{17, 5, 2, 10, 1}});
    addBundle(2, "C", {{17, -5, 2, -10, 1}});
    EXPECT_EQ(postAllBundles(fd(), 3), "The quantities of worker 17 on account 4 add up to 0 with bundle 2: no "
                                       "tariff can be worked out. Correct the bundles first.");
    EXPECT_FALSE(bundleValue(1, "Posted").toBool());
    EXPECT_EQ(sheetValue(17, "Hoev4").toDouble(), 6);
    EXPECT_TRUE(employeeValue(17, "Verlofbegin").isNull());
}

TEST_F(Posting, AFailureHalfWayLeavesEverythingAsItWas)
{
    addBundle(1, "C", {{17, 10, 2, 20, 4}, {19, 10, 2, 20, 4}});
    // The pay sheet of worker 19 refuses its post half way through the walk.
    const store::DataSetEvent rules = fd().Table16->BeforePost;
    fd().Table16->BeforePost = [rules](store::DataSet &ds) {
        if (ds.FieldByName("Nommer").AsInteger() == 19)
            throw std::runtime_error("refused");
        if (rules)
            rules(ds);
    };
    EXPECT_ANY_THROW(postAllBundles(fd(), 3));
    fd().Table16->BeforePost = rules;
    EXPECT_FALSE(bundleValue(1, "Posted").toBool());
    EXPECT_EQ(sheetValue(17, "Hoev4").toDouble(), 6);
    EXPECT_TRUE(employeeValue(17, "Verlofbegin").isNull());
}

TEST_F(Posting, TheCheckFindsTheFirstUncalculatedBundle)
{
    addBundle(1, "C", {{17, 10, 2, 20, 4}});
    addBundle(2, "C", {{18, 10, 2, 20, 4}});
    addBundle(5, "C", {{17, 10, 2, 20, 4}}, 2);
    fd().TablePWDetail->Edit();
    fd().TablePWDetail->FieldByName("SubTot").Clear();
    fd().TablePWDetail->Post();
    ASSERT_TRUE(fd().TablePWMain->Locate("No", 2));
    fd().TablePWDetail->Edit();
    fd().TablePWDetail->FieldByName("SubTot").Clear();
    fd().TablePWDetail->Post();
    EXPECT_EQ(bundleWithoutAmounts(fd(), 3), 2);
    EXPECT_TRUE(fd().TablePWMain->Filtered());
    EXPECT_EQ(fd().TablePWMain->FieldByName("No").AsInteger(), 2);
    fd().TablePWMain->SetFiltered(false);
    ASSERT_TRUE(fd().TablePWMain->Locate("No", 2));
    fd().TablePWDetail->Edit();
    fd().TablePWDetail->FieldByName("SubTot").SetAsFloat(20);
    fd().TablePWDetail->Post();
    EXPECT_EQ(bundleWithoutAmounts(fd(), 3), std::nullopt);  // bundle 5 is of another period
    EXPECT_FALSE(fd().TablePWMain->Filtered());
}

TEST_F(Posting, ABundleChangedSinceItsCalculationIsRefusedUntilCalculatedAgain)
{
    addBundle(1, "C", {{17, 10, 2, 20, 4}, {18, 12, 2, 24, 5}});
    ASSERT_EQ(calculateCurrentBundle(fd()), QString());
    ASSERT_EQ(shareQuantity(fd(), "30"), QString());  // 15 each, priced still at 10 and 12
    const QString refused = "Bundle 1 has changed since it was calculated: its amounts are not those its quantities, "
                            "hours and sliding scale give now. Recalculate the bundle (and apply the minimum wage "
                            "again where it is due) before posting.";
    EXPECT_EQ(postingRefusal(fd(), 3), refused);
    EXPECT_EQ(fd().TablePWMain->FieldByName("No").AsInteger(), 1);  // the list stands on it
    EXPECT_EQ(postAllBundles(fd(), 3), refused);
    EXPECT_FALSE(bundleValue(1, "Posted").toBool());
    EXPECT_EQ(sheetValue(17, "Hoev4").toDouble(), 6);
    EXPECT_TRUE(employeeValue(17, "Verlofbegin").isNull());

    ASSERT_EQ(calculateCurrentBundle(fd()), QString());
    ASSERT_EQ(postAllBundles(fd(), 3), QString());
    EXPECT_EQ(sheetValue(17, "Hoev4").toDouble(), 15);
    EXPECT_EQ(sheetValue(18, "Hoev4").toDouble(), 15);
    EXPECT_EQ(sheetValue(18, "Tarief4").toDouble(), 2);
}

TEST_F(Posting, ATopUpIsPostedAndHoursChangedAfterItAreRefused)
{
    addWorker(20, {{"Tarief1", 240}});  // 30 an hour over 8 hours a day
    addBundle(1, "C", {{20, 40, 5, 200, 8}});
    data::PieceworkForm = {true, "8"};
    ASSERT_EQ(calculateCurrentBundle(fd()), QString());
    ASSERT_EQ(applyMinimumWage(fd(), "8"), QString());  // 240 for 8 hours
    ASSERT_EQ(enterHoursForAll(fd(), "10"), QString());
    EXPECT_TRUE(postAllBundles(fd(), 3).startsWith("Bundle 1 has changed since it was calculated"));

    ASSERT_EQ(calculateCurrentBundle(fd()), QString());
    ASSERT_EQ(applyMinimumWage(fd(), "8"), QString());  // 300 for 10 hours
    ASSERT_EQ(postAllBundles(fd(), 3), QString());
    EXPECT_EQ(sheetValue(20, "Hoev4").toDouble(), 40);
    EXPECT_EQ(sheetValue(20, "Tarief4").toDouble(), 7.5);
    EXPECT_EQ(employeeValue(20, "Verlofbegin").toDouble(), 10);
}

}  // namespace
}  // namespace kv::piecework
