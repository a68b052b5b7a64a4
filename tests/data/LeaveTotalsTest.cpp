#include "data/LeaveTotals.h"

#include "leave/LeaveFixture.h"

namespace kv::data {
namespace {

const QDate kMarch(2024, 3, 1);
const QDate kMarchEnd(2024, 3, 31);

// The one date rule of the processing run, the records dialog and the leave
// file form: inside only when the row begins and ends inside; an empty
// date, of the row or the range, is 30 December 1899.
TEST(LeaveRange, ARowCountsOnlyWhenItLiesInside)
{
    const QDate march(2024, 3, 1), endOfFebruary(2025, 2, 28);
    const struct {
        QDate rangeBegin, rangeEnd, begin, end;
        bool inside;
    } cases[] = {
        {march, endOfFebruary, {2024, 2, 15}, {2024, 3, 5}, false},  // begins before
        {march, endOfFebruary, march, endOfFebruary, true},          // the bounds count
        {march, endOfFebruary, {2025, 2, 28}, {2025, 3, 1}, false},  // ends after
        {march, endOfFebruary, {2024, 6, 1}, {}, true},              // no end date: the earliest
        {march, endOfFebruary, {}, {2024, 6, 1}, false},             // no begin date: the earliest
        {kMarch, kMarchEnd, {2024, 2, 25}, {2024, 3, 5}, false},     // overlaps only
        {kMarch, kMarchEnd, kMarch, kMarchEnd, true},
        {{}, kMarchEnd, {}, {2024, 3, 5}, true},  // an empty range start lets every row begin
        {{}, kMarchEnd, {1899, 12, 30}, {2024, 3, 5}, true},
        {kMarch, {}, {2024, 3, 5}, {2024, 3, 6}, false},  // an empty range end holds only rows
        {kMarch, {}, {2024, 3, 5}, {}, true},             // that end empty (or earlier)
        {kMarch, {}, {2024, 3, 5}, {1899, 12, 30}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ((LeaveRange{c.rangeBegin, c.rangeEnd}.holds(c.begin, c.end)), c.inside)
            << c.rangeBegin.toString().toStdString() << " " << c.begin.toString().toStdString() << " "
            << c.end.toString().toStdString();
    EXPECT_TRUE((LeaveRange{march, endOfFebruary}.complete()));
    EXPECT_FALSE((LeaveRange{endOfFebruary, march}.complete()));
    EXPECT_FALSE((LeaveRange{march, {}}.complete()));
}

class LeaveTotals : public leave::test::LeaveTest {
protected:
    LeaveTotals()
    {
        addEmployee(1, "Dlamini T");
        addEmployee(2, "Botha C");
        addEmployee(3, "Naidoo R");                     // no leave rows
        addEmployee(4, "Pillay S", {}, false);          // no pay sheet
        leave(1, {2024, 2, 25}, {2024, 3, 5}, 1.5, 1);  // overlaps March only
        leave(1, kMarch, kMarchEnd, 1.25, 2);
        leave(1, {2024, 4, 1}, {2024, 4, 30}, -0.25);  // a correction, summed like any row
        leave(2, kMarch, kMarchEnd, 2, 0.5);
        leave(4, kMarch, kMarchEnd, 9, 9);
        refreshTables();
    }

    // The calculated `Beskikb` (earned less paid leave) of the employee record.
    double available(int employee)
    {
        store::Table &staff = *fd().Table12;
        staff.Refresh();
        EXPECT_TRUE(staff.Locate(QStringLiteral("Nommer"), employee));
        return staff.FieldByName(QStringLiteral("Beskikb")).AsFloat();
    }
};

TEST_F(LeaveTotals, OverEveryRowOrTheRangeForEachPaySheetOnly)
{
    EXPECT_EQ(recalcLeaveTotals(fd(), std::nullopt), 3);
    EXPECT_EQ(totals(1), (std::vector<double>{2.5, 3, 0, 0, 0, 0}));
    EXPECT_EQ(totals(2), (std::vector<double>{2, 0.5, 0, 0, 0, 0}));
    EXPECT_EQ(totals(3), (std::vector<double>(6, 0.0)));
    EXPECT_EQ(totals(4), (std::vector<double>(6, 0.0)));  // no pay sheet: not visited
    EXPECT_EQ(available(3), 0.0);

    EXPECT_EQ(recalcLeaveTotals(fd(), LeaveRange{kMarch, kMarchEnd}), 3);
    EXPECT_EQ(totals(1), (std::vector<double>{1.25, 2, 0, 0, 0, 0}));
    EXPECT_EQ(available(1), -0.75);
}

TEST_F(LeaveTotals, WhileTheEmployeeFollowsThePaySheetTheLinkAndPositionStay)
{
    store::Table &staff = *fd().Table12;
    staff.SetMasterSource(fd().DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    fd().Table16->Locate(QStringLiteral("Nommer"), 2);
    ASSERT_EQ(staff.RecordCount(), 1);

    EXPECT_EQ(recalcLeaveTotals(fd(), std::nullopt), 3);
    EXPECT_EQ(totals(1)[0], 2.5);
    EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 2);
    EXPECT_EQ(staff.MasterSource(), fd().DataSource16);
    EXPECT_EQ(staff.RecordCount(), 1);
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), 2);
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Verlofopgehoop")).AsFloat(), 2.0);
}

TEST_F(LeaveTotals, AFilterOnThePaySheetsNarrowsWhoIsWritten)
{
    fd().Table16->SetFilter(QStringLiteral("(Nommer = 2)"));
    fd().Table16->SetFiltered(true);
    EXPECT_EQ(recalcLeaveTotals(fd(), std::nullopt), 1);
    fd().Table16->SetFiltered(false);
    EXPECT_EQ(totals(1)[0], 0.0);
    EXPECT_EQ(totals(2)[0], 2.0);
}

TEST_F(LeaveTotals, ConsolidationKeepsEverySumAndOnlyTheListedEmployees)
{
    put(QStringLiteral("LEAVE"),
        {{"KlokNr", 5}, {"BDatum", QDate(2023, 3, 1)}, {"EDatum", QDate(2023, 3, 31)}, {"Inkrement", 1.25}});
    put(QStringLiteral("LEAVE"),
        {{"KlokNr", 5}, {"BDatum", QDate(2023, 4, 1)}, {"EDatum", QDate(2023, 4, 30)}, {"Inkrement", 1.25}, {"BV", 2}});
    put(QStringLiteral("LEAVE"), {{"KlokNr", 5}, {"BDatum", kMarch}, {"EDatum", kMarchEnd}, {"Inkrement", 1}});
    put(QStringLiteral("LEAVE"),
        {{"KlokNr", 5}, {"BDatum", QDate(2023, 2, 15)}, {"EDatum", QDate(2023, 3, 15)}, {"Inkrement", 0.5}});
    const LeaveRange year{{2023, 3, 1}, {2024, 2, 29}};
    const std::optional<LeaveRange> all;
    const LeaveSums before = leaveSumsByEmployee(fd(), all).value(5);
    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(consolidateLeaveRows(fd(), {5, 3}, year, QStringLiteral("Consolidated")), 2);
        const auto rows = rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 5);
        ASSERT_EQ(rows.size(), 3u) << run;
        EXPECT_EQ(rows[0].value("BDatum").toDate(), kMarch);              // after the range: kept
        EXPECT_EQ(rows[1].value("BDatum").toDate(), QDate(2023, 2, 15));  // overlaps: kept
        EXPECT_EQ(rows[2].value("BDatum").toDate(), year.begin);
        EXPECT_EQ(rows[2].value("EDatum").toDate(), year.end);
        EXPECT_EQ(rows[2].value("Inkrement").toDouble(), 2.5);
        EXPECT_EQ(rows[2].value("BV").toDouble(), 2);
        EXPECT_EQ(rows[2].value("VerlofRede").toString(), QStringLiteral("Consolidated"));
        EXPECT_EQ(leaveSumsByEmployee(fd(), all).value(5), before);
        const auto none = rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 3);
        ASSERT_EQ(none.size(), 1u);  // no rows in the range: a row of zeros
        EXPECT_EQ(none[0].value("Inkrement").toDouble(), 0);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).size(), 3u);  // not listed
}

}  // namespace
}  // namespace kv::data
