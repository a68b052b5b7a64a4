// The evaluation dialog: the weighted marks of the calculator (a project
// from its qualities, an employee from the projects), the removal of an
// employee's evaluation behind its two questions, and the two languages.

#include "employees/IndiensTest.h"

#include "employees/Evalu.h"
#include "platform/store/Database.h"
#include "support/TestMainWindow.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kv::employees::test {
namespace {

TEST(EvaluationMarks, WeightedMarksOutOfTenGiveTheProjectAndTheEmployeeMark)
{
    EXPECT_NEAR(projectMark({{2, 8}, {1, 5}}), 7.0, 1e-12);
    EXPECT_EQ(projectMark({}), 0);
    EXPECT_NEAR(employeeMark({{3, 7}, {1, 9}}), 75.0, 1e-12);
    EXPECT_EQ(employeeMark({{0, 7}, {0, 9}}), 0);  // all weights 0: no division by zero
    EXPECT_EQ(employeeMark({}), 0);
}

class Evaluation : public EmployeeFormTest {
protected:
    Evaluation()
    {
        addEmployees({{1, "Botha A"}, {2, "Cele B", "Onaktief"}, {3, "Dube C"}, {4, "Ernst D"}});
        store::Transaction transaction(db());
        // 1: "Dak" worked out from two qualities, "Muur" typed in.
        project(1, "Dak", 3, 1, 0);
        project(1, "Muur", 1, 0, 9);
        quality(1, "Dak", "Netheid", 2, 8);
        quality(1, "Dak", "Stiptelik", 1, 5);
        // 2 (inactive): one project worked out without qualities.
        project(2, "Hek", 1, 1, 6);
        // 3: projects that weigh nothing.
        project(3, "Dak", 0, 0, 7);
        project(3, "Muur", 0, 0, 9);
        db().exec("UPDATE main.AANSTEL SET Punt = 50");
        transaction.commit();
    }

    store::Database &db() { return staff().database(); }
    void project(int no, const char *name, double weight, int calc, double mark)
    {
        db().exec("INSERT INTO main.PROJEKTE (Persoon, Projek, Gewig, Calc, Punt) VALUES (?, ?, ?, ?, ?)",
                  {no, name, weight, calc, mark});
    }
    void quality(int no, const char *projectName, const char *name, double weight, double mark)
    {
        db().exec("INSERT INTO main.EIENSKAP (Persoon, Projek, Eienskap, Gewig, Punt) VALUES (?, ?, ?, ?, ?)",
                  {no, projectName, name, weight, mark});
    }
    double mark(int no) { return db().scalar("SELECT Punt FROM main.AANSTEL WHERE Nommer = ?", {no}).toDouble(); }
    double projectMarkOf(int no, const char *name)
    {
        return db().scalar("SELECT Punt FROM main.PROJEKTE WHERE Persoon = ? AND Projek = ?", {no, name}).toDouble();
    }
    int count(const char *table, int no)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM main.%1 WHERE Persoon = ?").arg(table), {no}).toInt();
    }
};

TEST_F(Evaluation, TheCalculatorMarksEveryEmployeeActiveOrNot)
{
    TTabbedevalueerDlg dialog;
    dialog.SpeedButton2->click();
    EXPECT_NEAR(projectMarkOf(1, "Dak"), 7.0, 1e-9);
    EXPECT_EQ(projectMarkOf(1, "Muur"), 9);   // typed in: kept
    EXPECT_NEAR(mark(1), 75.0, 1e-9);         // (3 x 7 + 1 x 9) / 4, in percent
    EXPECT_EQ(projectMarkOf(2, "Hek"), 0);    // worked out without qualities
    EXPECT_EQ(mark(2), 0);
    EXPECT_EQ(mark(3), 0);                    // weights of 0
    EXPECT_EQ(mark(4), 0);                    // no projects
    // The dialog shows the fresh marks, the project's out of 10 as "7.00".
    ASSERT_TRUE(dialog.Table1.FindKey({1}));
    dialog.Table2.First();
    EXPECT_EQ(dialog.Table2.FieldByName("Projek").AsString(), "Dak");
    EXPECT_EQ(dialog.Table2.FieldByName("Punt").DisplayText(), "7.00");
    EXPECT_NEAR(staff().FieldByName("Punt").AsFloat(), mark(staff().FieldByName("Nommer").AsInteger()), 1e-9);
}

TEST_F(Evaluation, RemovingAnEvaluationTakesEveryProjectAndQualityOfTheEmployeeAfterTwoYeses)
{
    TTabbedevalueerDlg dialog;
    ASSERT_TRUE(dialog.Table1.FindKey({1}));
    dialog.Table2.Last();  // another project on screen than the one with qualities
    dialogs().answer(ui::mrYes, "Werknemer word ontslaan - verwyder alle rekords op die blad ?")
        .answer(ui::mrNo, "LAASTE WAARSKYWING - verwyder alle rekords op die blad ?");
    dialog.BitBtn1->click();
    EXPECT_EQ(count("PROJEKTE", 1), 2);
    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    dialog.BitBtn1->click();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(count("PROJEKTE", 1), 0);
    EXPECT_EQ(count("EIENSKAP", 1), 0);
    EXPECT_EQ(count("PROJEKTE", 3), 2);
    EXPECT_TRUE(dialog.Table2.IsEmpty());
}

TEST_F(Evaluation, TheDialogOpensOnTheSetupPageInTheInterfacesLanguage)
{
    const struct {
        bool english;
        const char *caption, *setup, *evaluation, *projects, *remove;
    } cases[] = {
        {false, "Evaluering van Personeel", "Opstelling", "Evaluering", "Projekte", "Ontslag"},
        {true, "Evaluation of employees", "Setup", "Evaluation", "Projects", "Remove"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        kv::test::TestMainWindow window(c.english);
        TTabbedevalueerDlg dialog;
        EXPECT_EQ(dialog.Caption(), c.caption);
        EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.SetupPage);
        EXPECT_EQ(dialog.PageControl1->tabText(0), c.setup);
        EXPECT_EQ(dialog.PageControl1->tabText(1), c.evaluation);
        EXPECT_EQ(dialog.findChild<QGroupBox *>("ProjectsBox")->title(), c.projects);
        EXPECT_EQ(dialog.BitBtn1->text(), c.remove);
        EXPECT_TRUE(dialog.Table5.Active());
        dialog.show();
        EXPECT_FALSE(dialog.HelpText->isVisible());
        dialog.PageControl1->setCurrentWidget(dialog.EvaluationPage);
        dialog.SpeedButton1->click();
        EXPECT_TRUE(dialog.HelpText->isVisible());
        EXPECT_TRUE(dialog.HelpText->toPlainText().startsWith("Kies OPSTELLING om Projekte en Eienskappe op te stel."));
    }
}

}  // namespace
}  // namespace kv::employees::test
