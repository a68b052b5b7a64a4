// Cost allocation: the shares of the earnings, the totals per project,
// activity and department of the selected employees, the history update of
// a period asked before it is replaced, and the period totals.

#include "piecework/CostAllocation.h"
#include "piecework/ToedeelForm.h"

#include "platform/ui/Dialogs.h"

#include <QComboBox>

#include "PieceworkFixture.h"

namespace kv::piecework {
namespace {

class CostAllocation : public test::PieceworkTest {
protected:
    CostAllocation()
    {
        for (store::Table *t : {fd().Table9, fd().Table50, fd().Table51, fd().Table52, fd().Table53})
            if (!t->Active())
                t->Open();
        setCompany({{"BWspan", "1"}, {"EWspan", "2"}, {"BKlok", 1}, {"EKlok", 100}});
        addRow(*fd().Table50, {{"Nr", 1}, {"Projek", "Dam"}});
        addRow(*fd().Table50, {{"Nr", 2}, {"Projek", "Road"}});
        addRow(*fd().Table51, {{"Nr", 1}, {"Aktiwiteit", "Dig"}});
        addRow(*fd().Table9, {{"Departement", "Farm"}});
        worker(7, "1", "Betaal", 1000);
        worker(8, "10", "Betaal", 500);     // "10" lies between "1" and "2"
        worker(9, "1", "Betaal nie", 400);  // not paid: left out
        worker(10, "3", "Betaal", 300);     // outside the work groups
        line(7, "Dam", "Dig", 3);
        line(7, "Dam", "", 1);
        line(9, "Dam", "Dig", 1, 55);
        line(10, "Dam", "Dig", 2, 66);
    }

    void worker(int n, const char *group, const char *paid, double wage)
    {
        addRow(*fd().Table12, {{"Nommer", n}, {"Departement", "Farm"}});
        addRow(*fd().Table16, {{"Nommer", n},
                               {"Naam", QStringLiteral("W%1").arg(n)},
                               {"Werkspan", group},
                               {"Betaal", paid},
                               {"Hoev1", 1},
                               {"Tarief1", wage}});
    }
    void line(int person, const char *project, const char *activity, double qty, double allocated = 0)
    {
        store::Table lines;
        lines.SetDatabaseName(m_payroll.payrollFolder());
        lines.SetTableName("ToeDet");
        lines.Open();
        addRow(lines, {{"Persoon", person},
                       {"Projek", project},
                       {"Aktiwiteit", activity},
                       {"Hoev", qty},
                       {"Toegedeel", allocated}});
    }
    std::vector<double> allocated()
    {
        store::Table lines;
        lines.SetDatabaseName(m_payroll.payrollFolder());
        lines.SetTableName("ToeDet");
        lines.Open();
        std::vector<double> out;
        for (lines.First(); !lines.Eof(); lines.Next())
            out.push_back(lines["Toegedeel"].AsFloat());
        return out;
    }
    std::pair<double, double> totals(store::Table &t, const char *key, const char *name)
    {
        EXPECT_TRUE(t.Locate(QString::fromLatin1(key), QString::fromLatin1(name))) << name;
        return {t["Hoev"].AsFloat(), t["Bedrag"].AsFloat()};
    }
    int historyRows()
    {
        return store::Session::instance()
            .database(m_payroll.payrollFolder())
            ->scalar("SELECT COUNT(*) FROM MToedeel")
            .toInt();
    }
};

TEST(AllocationShares, QuantitiesShareTheEarnings)
{
    EXPECT_EQ(*allocationShares({3, 1}, 1000), (std::vector<double>{750, 250}));
    EXPECT_EQ(allocationShares({1, 1, 1}, 100)->at(0), 100.0 / 3);  // not rounded to cents
    EXPECT_FALSE(allocationShares({2, -2}, 100));
    AllocationRange range{"1", "2", 1, 100};
    EXPECT_TRUE(range.includes("10", 5, "Betaal"));
    EXPECT_FALSE(range.includes("3", 5, "Betaal"));
    EXPECT_FALSE(range.includes("1", 5, "Betaal nie"));
    EXPECT_FALSE(range.includes("1", 101, "Betaal"));
}

TEST_F(CostAllocation, TheRunAllocatesAndTotalsTheSelectedEmployees)
{
    runAllocation(fd(), false);
    EXPECT_EQ(allocated(), (std::vector<double>{750, 250, 55, 66}));  // 9 and 10 keep theirs
    EXPECT_EQ(totals(*fd().Table50, "Projek", "Dam"), (std::pair<double, double>{4, 1000}));
    EXPECT_EQ(totals(*fd().Table50, "Projek", "Road"), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(totals(*fd().Table51, "Aktiwiteit", "Dig"), (std::pair<double, double>{3, 750}));
    // Worker 8 has no lines: the earnings count for the department only.
    EXPECT_EQ(totals(*fd().Table9, "Departement", "Farm"), (std::pair<double, double>{4, 1500}));
}

TEST_F(CostAllocation, ASecondHistoryUpdateReplacesThePeriod)
{
    runAllocation(fd(), false);
    EXPECT_FALSE(periodInHistory(fd(), 3));
    updateHistory(fd(), false);
    EXPECT_EQ(historyRows(), 4);
    EXPECT_TRUE(periodInHistory(fd(), 3));
    updateHistory(fd(), true);
    EXPECT_EQ(historyRows(), 4);  // replaced, not doubled

    EXPECT_EQ(periodTotals(fd(), "3", "3"), QString());
    EXPECT_EQ(totals(*fd().Table50, "Projek", "Dam"), (std::pair<double, double>{7, 1000 + 55 + 66}));
    EXPECT_EQ(periodTotals(fd(), "4", "3"), QString());
    EXPECT_EQ(totals(*fd().Table50, "Projek", "Dam"), (std::pair<double, double>{0, 0}));
    EXPECT_TRUE(periodTotals(fd(), "", "3").startsWith("Tik die eerste en laaste periode"));
}

TEST_F(CostAllocation, SpeedEntriesGiveEverySelectedEmployeeALine)
{
    EXPECT_EQ(speedEntries(fd(), "Road", "Dig", "0"), "Hoeveelheid is nie ingevul nie");
    EXPECT_EQ(speedEntries(fd(), "Road", "Dig", ""), "Hoeveelheid is nie ingevul nie");
    EXPECT_EQ(speedEntries(fd(), "Road", "Dig", "2"), QString());
    EXPECT_EQ(allocated().size(), 6u);  // workers 7 and 8
    resetAllocations(fd());
    EXPECT_TRUE(allocated().empty());
}

TEST_F(CostAllocation, TheFormAsksBeforeItReplacesAPeriodsHistory)
{
    TFormToedeel form;
    form.show();
    EXPECT_EQ(form.ProjekBox->count(), 2);
    dialogs().answer(ui::mrYes, "Toedelings word volgens die opsies gedoen.  Gaan voort?");
    form.SpeedButton3Click();
    EXPECT_EQ(allocated(), (std::vector<double>{750, 250, 55, 66}));
    dialogs().answer(ui::mrYes, "Opdateer?");
    form.SpeedButton4Click();
    EXPECT_EQ(historyRows(), 4);
    dialogs().answer(ui::mrYes, "Opdateer?").answer(ui::mrNo, "reeds toedelings van periode 3");
    form.SpeedButton4Click();
    EXPECT_EQ(historyRows(), 4);
    dialogs().answer(ui::mrYes, "Opdateer?").answer(ui::mrYes, "Vervang");
    form.SpeedButton4Click();
    EXPECT_EQ(historyRows(), 4);
    form.BPeriodeEdit->setText(QString());
    form.SpeedButton5Click();
    EXPECT_TRUE(dialogs().last().text.startsWith("Tik die eerste en laaste periode"));
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(CostAllocation, TheLinesOfferTheProjectsAndActivitiesAndTheOptionsTheirLists)
{
    addRow(*fd().Table4, {{"Werkspan", "1"}});
    addRow(*fd().Table4, {{"Werkspan", "2"}});
    store::Table &calendar = *fd().Table6;
    while (!calendar.IsEmpty()) {
        calendar.First();
        calendar.Delete();
    }
    addRow(calendar, {{"Periodenr", 3}, {"Begindatum", QDate(2026, 3, 1)}, {"Einddatum", QDate(2026, 3, 31)}});
    addRow(calendar, {{"Periodenr", 4}, {"Begindatum", QDate(2026, 4, 1)}, {"Einddatum", QDate(2026, 4, 30)}});
    TFormToedeel form;
    form.show();
    EXPECT_EQ(form.DBGrid2->Column("Projek").pickList, (QStringList{"Dam", "Road"}));
    EXPECT_EQ(form.DBGrid2->Column("Aktiwiteit").pickList, QStringList{"Dig"});

    // Typing into a project cell offers the projects.
    fd().Table16->Locate("Nommer", 7);
    const QModelIndex cell = form.DBGrid2->model()->index(0, 0);
    form.DBGrid2->setCurrentIndex(cell);
    form.DBGrid2->edit(cell);
    auto *editor = qobject_cast<QComboBox *>(form.DBGrid2->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(editor->itemText(1), "Road");
    editor->setCurrentIndex(1);
    ASSERT_TRUE(form.DBGrid2->finishTyping(true));
    EXPECT_EQ(fd().Table53->FieldByName("Projek").AsString(), "Road");

    // The period and the work groups are chosen from their lists.
    EXPECT_EQ(form.PeriodeEdit->count(), 2);
    EXPECT_EQ(form.BWspanEdit->count(), 2);
    form.PeriodeEdit->setCurrentIndex(1);
    Q_EMIT form.PeriodeEdit->activated(1);
    EXPECT_EQ(fd().Tablemagt->FieldByName("Periode").AsInteger(), 4);
}

}  // namespace
}  // namespace kv::piecework
