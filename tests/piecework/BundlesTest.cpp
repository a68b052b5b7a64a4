// The bundle operations on the payroll's tables: numbering, saving a new
// bundle with its workers, the refusals that leave everything as it was,
// the calculation written back and the top-up through the rows' own normal
// hourly tariff.

#include "piecework/Bundles.h"

#include "PieceworkFixture.h"

namespace kv::piecework {
namespace {

class Bundles : public test::PieceworkTest {
protected:
    // Starts a new bundle in insert, as "Add" on the list does.
    void startBundle(const QString &workgroup, const QString &activity)
    {
        fd().TablePWMain->Append();
        setAll(*fd().TablePWMain, {{"Workgroup", workgroup}, {"Activity", activity}, {"CostingAccount", "Orchard"}});
    }
    NewBundle input(const QString &number, int type = 0)
    {
        NewBundle b;
        b.number = number;
        b.period = 3;
        b.date = QDate(2026, 12, 27);
        b.type = type;
        b.slidingScale = 0;
        return b;
    }
    int rowCount(const char *table)
    {
        return store::Session::instance()
            .database(m_payroll.payrollFolder())
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
};

TEST(BundleNumbers, TheFirstFreeNumberFromTheBundleCount)
{
    struct Case {
        std::vector<int> numbers;
        int next;
    } const cases[] = {{{}, 1}, {{1, 2, 5}, 3}, {{1, 2, 3}, 4}, {{2}, 1}, {{3, 4}, 2}, {{2, 3}, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(nextBundleNumber(c.numbers), c.next) << c.numbers.size();
    EXPECT_EQ(dayName(QDate(2026, 12, 27)), "Sun");
    EXPECT_EQ(dayName(QDate(2026, 12, 26)), "Sat");
}

TEST_F(Bundles, ANewBundleGetsThePaidWorkersOfItsWorkgroup)
{
    addActivity("Apples", 3, 2.25);
    addWorker(7, {{"Tarief1", 40}});
    addWorker(8, {{"Tarief1", 50}, {"Betaal", "Betaal nie"}});
    addWorker(9, {{"Tarief1", 60}, {"Werkspan", "B"}});
    addWorker(10, {{"Tarief1", 70}});
    EXPECT_EQ(nextBundleNumber(*fd().TablePWMain), 1);

    startBundle("A", "Apples");
    ASSERT_EQ(saveNewBundle(fd(), input("1")), QString());
    startBundle("A", "Apples");
    ASSERT_EQ(saveNewBundle(fd(), input("2", 1)), QString());

    EXPECT_EQ(bundleValue(1, "DayOfWeek").toString(), "Sun");
    EXPECT_EQ(bundleValue(1, "Type").toString(), "Piecework");
    EXPECT_EQ(bundleValue(2, "Type").toString(), "Timework");
    EXPECT_FALSE(bundleValue(1, "Posted").toBool());
    store::Table &lines = *fd().TablePWDetail;
    ASSERT_TRUE(fd().TablePWMain->Locate("No", 1));
    std::vector<std::pair<int, double>> piece, time;
    for (lines.First(); !lines.Eof(); lines.Next())
        piece.emplace_back(lines["WorkerNo"].AsInteger(), lines["Tariff"].AsFloat());
    ASSERT_TRUE(fd().TablePWMain->Locate("No", 2));
    for (lines.First(); !lines.Eof(); lines.Next())
        time.emplace_back(lines["WorkerNo"].AsInteger(), lines["Tariff"].AsFloat());
    EXPECT_EQ(piece, (std::vector<std::pair<int, double>>{{7, 2.25}, {10, 2.25}}));
    EXPECT_EQ(time, (std::vector<std::pair<int, double>>{{7, 40}, {10, 70}}));
    EXPECT_EQ(nextBundleNumber(*fd().TablePWMain), 3);
}

TEST_F(Bundles, RefusedBundlesStayInInsertAndWriteNothing)
{
    addActivity("Apples", 3, 2);
    addWorker(7);
    addWorker(8, {{"Werkspan", "B"}, {"Betaal", "Betaal nie"}});
    startBundle("A", "Apples");
    ASSERT_EQ(saveNewBundle(fd(), input("4")), QString());

    struct Case {
        const char *workgroup;
        NewBundle bundle;
        QString warning;
    } const cases[] = {
        {"A", input(""), "No Number given to the Bundle"},
        {"A", input("5", -1), "No Type selected"},
        // A number in use would give both bundles the same rows.
        {"A", input("4"), "Bundle number 4 is already in use. Give the bundle another number."},
        {"A", input("99999999999"), "The bundle number 99999999999 is not a whole number the table can hold."},
        {"B", input("5"), "Workgroup B has no paid employees: the bundle would have no workers."},
    };
    for (const Case &c : cases) {
        startBundle(QString::fromLatin1(c.workgroup), "Apples");
        EXPECT_EQ(saveNewBundle(fd(), c.bundle), c.warning);
        EXPECT_EQ(fd().TablePWMain->State(), store::DataSetState::Insert) << c.warning.toStdString();
        fd().TablePWMain->Cancel();
    }
    startBundle("A", "");
    EXPECT_EQ(saveNewBundle(fd(), input("5")), "No Activity selected");
    fd().TablePWMain->Cancel();
    EXPECT_EQ(rowCount("PWMain"), 1);
    EXPECT_EQ(rowCount("PWDetail"), 1);
}

TEST_F(Bundles, TheActivityGivesItsScaleAndTheLimitsItHas)
{
    addActivity("Apples", 3, 2, {{"SlidingScale", 2}, {"HighTariff", 3}, {"LowQty", 10}});
    addActivity("Pears", 4, 2);
    startBundle("A", "Apples");
    EXPECT_EQ(takeOverActivity(fd(), "Apples"), 2);
    EXPECT_EQ(fd().TablePWMain->FieldByName("SS_HighTariff").AsFloat(), 3);
    EXPECT_EQ(fd().TablePWMain->FieldByName("SS_LowerLimit").AsFloat(), 10);
    EXPECT_TRUE(fd().TablePWMain->FieldByName("SS_UpperLimit").IsNull());
    EXPECT_EQ(takeOverActivity(fd(), "Pears"), 0);
    fd().TablePWMain->Cancel();
}

TEST_F(Bundles, SharingHoursAndTheCalculationOfTheCurrentBundle)
{
    addWorker(7);
    addWorker(8);
    addWorker(9);
    addBundle(1, "Apples", {{7, 0, 2, 0, 0}, {8, 0, 2, 0, 0}, {9, 0, 2, 0, 0}});
    EXPECT_EQ(shareQuantity(fd(), "abc"), "The value entered is not a valid number.");
    EXPECT_EQ(shareQuantity(fd(), "100"), QString());
    EXPECT_EQ(enterHoursForAll(fd(), "8"), QString());
    store::Table &lines = *fd().TablePWDetail;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        EXPECT_EQ(lines["Qty"].AsFloat(), 100.0 / 3);  // not rounded
        EXPECT_EQ(lines["HrsWorked"].AsFloat(), 8);
    }

    EXPECT_EQ(calculateCurrentBundle(fd()), QString());
    EXPECT_EQ(bundleValue(1, "Cost").toDouble(), 200.0001);  // 66.6667 three times
    EXPECT_EQ(bundleValue(1, "WorkerQty").toDouble(), 3);
    EXPECT_EQ(bundleValue(1, "HrsWorked").toDouble(), 8);
    EXPECT_DOUBLE_EQ(bundleValue(1, "TotQty").toDouble(), 100);
    EXPECT_EQ(fd().TablePWMain->FieldByName("ManHours").AsFloat(), 24);
    EXPECT_EQ(searchCurrentBundleBand(fd()), QString());
    EXPECT_EQ(bundleValue(1, "Std_PercentWithin").toDouble(), 100);

    // The scale out of range and the posted bundle change nothing.
    fd().TablePWMain->Edit();
    fd().TablePWMain->FieldByName("SlidingScale").SetAsInteger(-1);
    fd().TablePWMain->Post();
    EXPECT_EQ(calculateCurrentBundle(fd()), "Make sure the Bundle has a selected Sliding Scale between 0 and 5.");
    fd().TablePWMain->Edit();
    setAll(*fd().TablePWMain, {{"SlidingScale", 0}, {"Posted", true}});
    fd().TablePWMain->Post();
    for (auto *operation : {&calculateCurrentBundle, &searchCurrentBundleBand})
        EXPECT_EQ(operation(fd()), "Bundle has been posted before.");
    EXPECT_EQ(applyMinimumWage(fd(), "8"), "Bundle has been posted before.");
}

TEST_F(Bundles, ABundleWithoutWorkersIsRefusedEverywhere)
{
    addBundle(6, "Apples", {});
    const QString refused = "Bundle 6 has no workers.";
    EXPECT_EQ(calculateCurrentBundle(fd()), refused);
    EXPECT_EQ(searchCurrentBundleBand(fd()), refused);
    EXPECT_EQ(applyMinimumWage(fd(), "8"), refused);
    EXPECT_EQ(shareQuantity(fd(), "10"), refused);
    EXPECT_EQ(enterHoursForAll(fd(), "10"), refused);
    EXPECT_TRUE(bundleValue(6, "WorkerQty").isNull());
}

TEST_F(Bundles, TheTopUpUsesTheRowsNormalHourlyTariff)
{
    addWorker(7, {{"Tarief1", 240}});  // 30 an hour over 8 hours a day
    addWorker(8, {{"Tarief1", 240}});
    addBundle(1, "Apples", {{7, 40, 5, 200, 8}, {8, 0, 5, 0, 8}});
    data::PieceworkForm = {true, "8"};
    ASSERT_EQ(calculateCurrentBundle(fd()), QString());

    // Worker 8 made nothing: the top-up cannot give a tariff to no quantity.
    EXPECT_EQ(applyMinimumWage(fd(), "8"), "Worker 8 (Worker 8) of bundle 1 has no adjusted quantity: calculate "
                                           "the bundle before the minimum wage is applied.");
    EXPECT_EQ(bundleValue(1, "Cost").toDouble(), 200);
    for (const char *divisor : {"0", "-8", "acht"})
        EXPECT_TRUE(applyMinimumWage(fd(), divisor).startsWith("The hours per day")) << divisor;

    store::Table &lines = *fd().TablePWDetail;
    lines.Last();
    lines.Delete();
    ASSERT_EQ(applyMinimumWage(fd(), "8"), QString());
    lines.First();
    EXPECT_EQ(lines["SubTot"].AsFloat(), 240);
    EXPECT_EQ(lines["AdjTariff"].AsFloat(), 6);
    EXPECT_EQ(lines["HrTariff"].AsFloat(), 30);
    EXPECT_TRUE(lines["UnderHrWage"].IsNull());
    EXPECT_EQ(bundleValue(1, "Cost").toDouble(), 240);
}

TEST_F(Bundles, DeletingABundleTakesOnlyItsOwnRows)
{
    addBundle(1, "Apples", {{7, 1, 1, 1, 1}, {8, 1, 1, 1, 1}});
    addBundle(2, "Apples", {{9, 1, 1, 1, 1}});
    ASSERT_TRUE(fd().TablePWMain->Locate("No", 1));
    deleteCurrentBundle(fd());
    EXPECT_EQ(rowCount("PWMain"), 1);
    EXPECT_EQ(rowCount("PWDetail"), 1);
    EXPECT_EQ(bundleValue(2, "No").toInt(), 2);
}

}  // namespace
}  // namespace kv::piecework
