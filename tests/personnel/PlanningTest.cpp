/*
 * Checks the manpower planning figures, first through the compute functions and then through the
 * dialog that shows them. Planned activities give man hours, which are divided by the hours per
 * member of a job to get members and cost, and the staff records give the matching figures in
 * service. The compute functions write their results into the rows of the planning tables and
 * return the totals, so the tests look at both. All expected numbers come from the one small plan
 * that the fixture sets up.
 */
#include "personnel/Beplan.h"
#include "personnel/Planning.h"

#include "PersonnelFixture.h"

#include <QLineEdit>

namespace kv::personnel {
namespace {

// The planned man hours are 20 + 5 + 5 + 10 = 40, and every expected share is a part of that.
class Planning : public test::PersonnelTest {
protected:
    Planning()
    {
        // The compute functions and the rows added below work on these tables, so they must be
        // open first.
        for (store::Table *t : {fd().Table9, fd().Table10, fd().Table11})
            t->Open();
        job("Klerk", 8, 50);    // hours per member, tariff
        job("Voorman", 2, 100);
        // Zero hours would be the divisor for the number of members, so this job tests that case.
        job("Los", 0, 40);      // no hours per member
        addRow(*fd().Table9, {{"Departement", "Kantoor"}});
        addRow(*fd().Table9, {{"Departement", "Werf"}});
        addRow(*fd().Table9, {{"Departement", "Leeg"}});
        activity("Pos", "Klerk", "Kantoor", 2, 10);   // 20 man hours
        activity("Lei", "Voorman", "Werf", 1, 5);     // 5
        activity("Lei", "Voorman", "Kantoor", 1, 5);  // 5
        activity("Dra", "Los", "Werf", 10, 1);        // 10
        // Hours times tariff give costs in service of 8000, 8000 and 2400 for the three employees.
        addEmployee(1, "Dlamini T", {{"Posbenaming", "Klerk"}, {"Departement", "Kantoor"}, {"Werksure", 160},
                                     {"Uurtarief", 50}});
        addEmployee(2, "Botha C", {{"Posbenaming", "Voorman"}, {"Departement", "Werf"}, {"Werksure", 100},
                                   {"Uurtarief", 80}});
        // Inactive, yet expected in the counts, hours and costs in service.
        addEmployee(3, "Naidoo R", {{"Posbenaming", "Klerk"}, {"Departement", "Kantoor"}, {"Werksure", 40},
                                    {"Uurtarief", 60}, {"Aktief", "Onaktief"}});
    }

    void job(const char *name, double hours, double tariff)
    {
        addRow(*fd().Table10, {{"Posbenaming", name}, {"Ure", hours}, {"Uurtarief", tariff}});
    }
    void activity(const char *what, const char *job, const char *department, double quantity, double span)
    {
        addRow(*fd().Table11, {{"Aktiwiteit", what}, {"Pos", job}, {"Dept", department}, {"Hoev", quantity},
                               {"Tydsduur", span}});
    }
    // Copies the whole row, so the checks do not depend on where the cursor goes afterwards. Note
    // that it moves the cursor of the table. A value that is not found fails the test but does not
    // stop it.
    QVariantMap rowOf(store::Table &t, const char *field, const char *value)
    {
        EXPECT_TRUE(t.Locate(QString::fromLatin1(field), QString::fromLatin1(value))) << value;
        QVariantMap row;
        for (const QString &name : t.FieldNames())
            row.insert(name, t.FieldByName(name).Value());
        return row;
    }
};

TEST_F(Planning, ActivitiesShareThePlannedManHours)
{
    // Returns the total and also writes each activity's share to its row, for example 20 / 40 = 50
    // percent.
    EXPECT_EQ(computeActivities(fd()), 40.0);
    store::Table &a = *fd().Table11;
    std::vector<double> shares;
    for (a.First(); !a.Eof(); a.Next())
        shares.push_back(a.FieldByName("Pers").AsFloat());
    EXPECT_EQ(shares, (std::vector<double>{50, 12.5, 12.5, 25}));
    // The second argument is the width, filled with spaces on the left, and the third the number
    // of decimals.
    EXPECT_EQ(planningFigure(40, 8, 1), QStringLiteral("    40.0"));

    a.First();
    // Delete moves on to a neighbouring row, so the loop needs no Next and ends when the table is
    // empty.
    while (!a.IsEmpty())
        a.Delete();
    // Without activities the total is 0.
    EXPECT_EQ(computeActivities(fd()), 0.0);
    EXPECT_EQ(planningFigure(0, 8, 1), QStringLiteral("     0.0"));
}

TEST_F(Planning, JobDescriptionsInWholeMembers)
{
    const JobTotals totals = computeJobDescriptions(fd());
    store::Table &jobs = *fd().Table10;
    const QVariantMap klerk = rowOf(jobs, "Posbenaming", "Klerk");
    EXPECT_EQ(klerk.value("BManure").toDouble(), 20);
    EXPECT_EQ(klerk.value("BLede").toInt(), 2);  // 20 / 8 = 2.5: half to even
    // The cost follows the rounded 2 members and not the 2.5 that were worked out.
    EXPECT_EQ(klerk.value("BKoste").toDouble(), 2 * 8 * 50);
    EXPECT_EQ(klerk.value("WManure").toDouble(), 200);  // every record counts, active or not
    EXPECT_EQ(klerk.value("WKoste").toDouble(), 160 * 50 + 40 * 60);
    EXPECT_EQ(klerk.value("WLede").toDouble(), 2);
    EXPECT_EQ(klerk.value("Bpers").toDouble(), 50);
    // Klerk has 160 + 40 of the 300 hours in service.
    EXPECT_NEAR(klerk.value("WPers").toDouble(), 200.0 / 300 * 100, 1e-9);
    const QVariantMap voorman = rowOf(jobs, "Posbenaming", "Voorman");
    EXPECT_EQ(voorman.value("BLede").toInt(), 5);  // 10 / 2
    const QVariantMap los = rowOf(jobs, "Posbenaming", "Los");
    EXPECT_EQ(los.value("BManure").toDouble(), 10);
    EXPECT_EQ(los.value("BLede").toInt(), 0);  // no hours per member: none planned
    EXPECT_EQ(los.value("BKoste").toDouble(), 0);
    EXPECT_EQ(los.value("WLede").toDouble(), 0);
    // The sum of the rounded members per job: 2 + 5 + 0.
    EXPECT_EQ(totals.plannedMembers, 7);
    EXPECT_EQ(totals.plannedCost, 800 + 5 * 2 * 100);
    EXPECT_EQ(totals.membersInService, 3);
    EXPECT_EQ(totals.costInService, 8000 + 2400 + 8000);
    EXPECT_EQ(planningFigure(totals.plannedCost, 12, 2), QStringLiteral("     1800.00"));
}

TEST_F(Planning, DepartmentsAddFractionalPersonsBeforeRounding)
{
    // Kantoor: 20 h of Klerk (2.5 persons) and 5 h of Voorman (2.5): 5.
    // Werf: 5 h of Voorman (2.5) and 10 h of Los (none): 2.5, to even 2.
    const DepartmentTotals totals = computeDepartments(fd());
    store::Table &departments = *fd().Table9;
    const QVariantMap kantoor = rowOf(departments, "Departement", "Kantoor");
    EXPECT_EQ(kantoor.value("BManure").toDouble(), 25);
    EXPECT_EQ(kantoor.value("BLede").toInt(), 5);
    // Here the cost uses the fractions, 1000 + 500. That is why the planned cost of the
    // departments comes to 2000 while the jobs give 1800.
    EXPECT_EQ(kantoor.value("BKoste").toDouble(), 2.5 * 8 * 50 + 2.5 * 2 * 100);
    EXPECT_EQ(kantoor.value("WLede").toInt(), 2);
    EXPECT_EQ(kantoor.value("WManure").toDouble(), 200);
    const QVariantMap werf = rowOf(departments, "Departement", "Werf");
    EXPECT_EQ(werf.value("BLede").toInt(), 2);
    EXPECT_EQ(werf.value("BKoste").toDouble(), 2.5 * 2 * 100);
    EXPECT_NEAR(werf.value("BPers").toDouble(), 15.0 / 40 * 100, 1e-9);
    // A department without activities or staff must get zeros.
    const QVariantMap leeg = rowOf(departments, "Departement", "Leeg");
    EXPECT_EQ(leeg.value("BManure").toDouble(), 0);
    EXPECT_EQ(leeg.value("BPers").toDouble(), 0);
    EXPECT_EQ(leeg.value("WLede").toInt(), 0);
    EXPECT_EQ(totals.plannedCost, 1500 + 500);
    // The same as the job descriptions give, since both add up the same three employees.
    EXPECT_EQ(totals.costInService, 18400);
}

TEST_F(Planning, TheDialogShowsTheTotalsAndClosesItsTables)
{
    {
        // The inner block ends the dialog before the tables are checked.
        TTabbedBeplanDlg dialog;
        dialog.SpeedButton1Click();
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("    40.0"));
        dialog.SpeedButton3Click();
        EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("    7.00"));
        dialog.SpeedButton5Click();
        EXPECT_EQ(dialog.Edit7->text(), QStringLiteral("    18400.00"));
        dialog.FormClose();
    }
    // The employee table is among them, although the fixture and not the dialog opened it.
    for (store::Table *t : {fd().Table9, fd().Table10, fd().Table11, fd().Table12, fd().Tablemagt})
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
}

}  // namespace
}  // namespace kv::personnel
