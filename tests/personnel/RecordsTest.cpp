#include "personnel/LeaveOptions.h"
#include "personnel/RecordsWork.h"
#include "personnel/Rekord.h"

#include "PersonnelFixture.h"
#include "support/TestMainWindow.h"

#include <QTabWidget>

namespace kv::personnel {
namespace {

using test::PersonnelTest;

const QDate kBegin(2024, 3, 1);
const QDate kEnd(2025, 2, 28);

class Records : public PersonnelTest {
protected:
    Records()
    {
        setCompany({{"BPerDatum", kBegin}, {"EPerDatum", kEnd}});
        addEmployee(1, "Dlamini T");
        addEmployee(2, "Botha C");
        addEmployee(3, "Naidoo R");  // no records at all
        leave(1, {2024, 2, 15}, {2024, 3, 5}, 1.5, 1);  // outside
        leave(1, kBegin, {2024, 3, 31}, 1.25, 2, 1, 0.5);
        leave(1, {2024, 4, 1}, {2024, 4, 30}, 1.25, 0, 0, 1, 2, 1);
        leave(2, {2024, 5, 1}, {2024, 5, 31}, 2, 3);
        staff().First();
    }

    void leave(int employee, QDate begin, QDate end, double earned, double paid = 0, double unpaid = 0,
               double sick = 0, double compassionate = 0, double absent = 0)
    {
        put("LEAVE", {{"KlokNr", employee}, {"BDatum", begin}, {"EDatum", end}, {"Inkrement", earned}, {"BV", paid},
                      {"OV", unpaid}, {"SV", sick}, {"MV", compassionate}, {"ASV", absent}});
    }

    std::vector<double> totals(int employee)
    {
        std::vector<double> values;
        for (const char *field : {"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"})
            values.push_back(employeeValue(employee, field).toDouble());
        return values;
    }
};

TEST_F(Records, LeaveTotalsInTheWindowOrOverEveryRow)
{
    computeLeaveTotals(fd(), leaveWindow(fd()));
    EXPECT_EQ(totals(1), (std::vector<double>{2.5, 2, 1, 1.5, 2, 1}));
    EXPECT_EQ(totals(2), (std::vector<double>{2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(totals(3), (std::vector<double>(6, 0.0)));

    computeLeaveTotals(fd(), std::nullopt);
    EXPECT_EQ(totals(1), (std::vector<double>{4, 3, 1, 1.5, 2, 1}));
    EXPECT_EQ(totals(3), (std::vector<double>(6, 0.0)));
    EXPECT_EQ(staff().FieldByName("Nommer").AsInteger(), 1);  // the cursor stays
}

TEST_F(Records, ConsolidationTwiceLeavesOneRowOfTheSameSums)
{
    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(consolidateLeave(fd(), leaveWindow(fd()), QStringLiteral("Gekonsolideer")), 3);
        const auto one = rowsOf("LEAVE", "KlokNr", 1);
        ASSERT_EQ(one.size(), 2u) << run;
        EXPECT_EQ(one[0].value("BDatum").toDate(), QDate(2024, 2, 15));  // outside: kept
        EXPECT_EQ(one[1].value("BDatum").toDate(), kBegin);
        EXPECT_EQ(one[1].value("EDatum").toDate(), kEnd);
        EXPECT_EQ(one[1].value("Inkrement").toDouble(), 2.5);
        EXPECT_EQ(one[1].value("BV").toDouble(), 2);
        EXPECT_EQ(one[1].value("MV").toDouble(), 2);
        EXPECT_EQ(one[1].value("VerlofRede").toString(), QStringLiteral("Gekonsolideer"));
        // Every employee gets a row, one without leave a row of zeros.
        const auto none = rowsOf("LEAVE", "KlokNr", 3);
        ASSERT_EQ(none.size(), 1u) << run;
        EXPECT_EQ(none[0].value("Inkrement").toDouble(), 0);
        EXPECT_EQ(rowsOf("LEAVE", "KlokNr", 2).size(), 1u);
    }
}

TEST_F(Records, UtilisationAndRemoval)
{
    put("PLIGTE", {{"KlokNr", 1}, {"Beskrywing", "Vee die vloer"}, {"Freq", 4}, {"Minute", 30}});
    put("PLIGTE", {{"KlokNr", 2}, {"Beskrywing", "Eerste"}, {"Freq", 1}, {"Minute", 45}});
    put("PLIGTE", {{"KlokNr", 2}, {"Beskrywing", "Tweede"}, {"Freq", 2}, {"Minute", 15}});
    computeUtilisation(fd());
    EXPECT_EQ(employeeValue(1, "Benutting").toDouble(), 2.0);
    EXPECT_EQ(employeeValue(2, "Benutting").toDouble(), 1.25);
    EXPECT_EQ(employeeValue(3, "Benutting").toDouble(), 0.0);

    put("VORDER", {{"KlokNr", 1}, {"Posnaam", "Klerk"}});
    put("KURSUSSE", {{"KlokNr", 1}, {"Kursusbeskrywing", "Eerstehulp"}});
    put("VORDER", {{"KlokNr", 2}, {"Posnaam", "Voorman"}});
    removeEmployeeRecords(fd(), 1);
    for (const char *table : {"VORDER", "KURSUSSE", "LEAVE", "PLIGTE"})
        EXPECT_TRUE(rowsOf(table, "KlokNr", 1).empty()) << table;
    EXPECT_EQ(rowsOf("VORDER", "KlokNr", 2).size(), 1u);
    EXPECT_EQ(rowsOf("PLIGTE", "KlokNr", 2).size(), 2u);
    EXPECT_EQ(rowsOf("LEAVE", "KlokNr", 2).size(), 1u);
    EXPECT_EQ(employeeValue(1, "Van & voorletters").toString(), QStringLiteral("Dlamini T"));
}

TEST_F(Records, TheDialogAsksAndRefusesAnIncompleteWindow)
{
    TTabbedRekordsDlg dialog;
    EXPECT_EQ(dialog.TabbedNotebook1->currentIndex(), 4);

    // "Ontslag" asks twice; No to the second keeps everything.
    dialogs().answer(ui::mrYes, QStringLiteral("Werknemer word ontslaan - verwyder alle rekords op die blad ?"))
        .answer(ui::mrNo, QStringLiteral("LAASTE WAARSKYWING - verwyder alle rekords op die blad ?"));
    dialog.BitBtn2Click();
    EXPECT_EQ(rowsOf("LEAVE", "KlokNr", 1).size(), 3u);
    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    dialog.BitBtn2Click();
    EXPECT_TRUE(rowsOf("LEAVE", "KlokNr", 1).empty());

    dialogs().answer(ui::mrNo, QStringLiteral("Konsolideer verlof met datum soos ingelees ?"));
    dialog.BitBtn1Click();
    EXPECT_EQ(rowsOf("LEAVE").size(), 1u);

    setCompany({{"EPerDatum", QVariant()}});
    dialog.SpeedButton16Click();
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Vul eers die begin- en einddatum in")));
    dialog.BitBtn1Click();
    EXPECT_EQ(employeeValue(2, "BV").toDouble(), 0.0);
    EXPECT_EQ(rowsOf("LEAVE").size(), 1u);

    dialog.Vandagsedatum2Click();
    EXPECT_EQ(fd().Tablemagt->FieldByName("EPerDatum").AsDate(), QDate::currentDate());
    dialog.SpeedButton17Click();  // "B" needs no window
    EXPECT_EQ(employeeValue(2, "BV").toDouble(), 3.0);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

TEST_F(Records, EnglishCaptionsOnEveryPageAndGrid)
{
    kv::test::TestMainWindow english(true);
    TTabbedRekordsDlg dialog;
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Dlamini T"));  // the caption follows the employee
    QStringList pages;
    for (int i = 0; i < dialog.TabbedNotebook1->count(); ++i)
        pages << dialog.TabbedNotebook1->tabText(i);
    EXPECT_EQ(pages, QStringList({"Employee", "Utilisation", "Courses", "Promotions", "Leave"}));
    EXPECT_EQ(dialog.Notebook1->tabText(0), QStringLiteral("Summary"));
    const auto titles = [](ui::DBGrid *grid) {
        QStringList t;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            t << grid->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    EXPECT_EQ(titles(dialog.DBGrid1),
              QStringList({"Number", "Surname and initials", "Hours", "Tariff", "Utilisation", "Percentage"}));
    EXPECT_EQ(titles(dialog.DBGrid2),
              QStringList({"Description", "Routine", "Activity", "Frequency", "Minutes", "SubTot", "Number"}));
    EXPECT_EQ(titles(dialog.DBGrid3), QStringList({"Description", "Date", "Time frame", "%", "Return work", "Number"}));
    EXPECT_EQ(titles(dialog.DBGrid4),
              QStringList({"Date", "Position", "Grade", "Department", "Tariff", "Remarks", "Number"}));
    EXPECT_EQ(titles(dialog.DBGrid5), QStringList({"Number", "Surname and initials", "Balance", "Accum", "PL", "UL",
                                                   "ML", "HL", "AWOL", "Avail", "Increment"}));
    EXPECT_EQ(titles(dialog.DBGrid6), QStringList({"BDate", "EDate", "Increment", "PL", "UL", "ML", "HL", "AWOL",
                                                   "Reason for leave", "Number"}));
}

TEST_F(Records, WorkGroupOptionsLeaveTheEmployeesUnfiltered)
{
    EXPECT_EQ(workGroupFilter(QStringLiteral("O'Brien se span")), QStringLiteral("(Werkspan = 'O''Brien se span')"));
    put("WSPAN", {{"Werkspan", "O'Brien se span"}});
    setCompany({{"BWspan", "O'Brien se span"}});
    staff().SetFilter(QStringLiteral("(Aktief = 'Aktief')"));
    staff().SetFiltered(true);
    {
        TFormWerkspan form;
        form.BitBtn1Click();
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    EXPECT_FALSE(staff().Filtered());
    EXPECT_TRUE(staff().Filter().isEmpty());
    EXPECT_FALSE(fd().Table4->Active());

    // Leaving without a pick changes nothing.
    { TFormVerlofDet form; }
    { TFormWerkspan form; }
    EXPECT_EQ(fd().Tablemagt->State(), store::DataSetState::Browse);
}

}  // namespace
}  // namespace kv::personnel
