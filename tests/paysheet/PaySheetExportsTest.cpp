// The lists the clerk opens in a spreadsheet and the exchange files of the
// sibling piecework product, read back byte for byte; a recorder stands in
// for the desktop's program.

#include "ToolsFixture.h"

#include "data/Unitdata.h"
#include "paysheet/PaySheetExports.h"
#include "platform/store/Table.h"
#include "support/UrlRecorder.h"

#include <QAction>
#include <QDir>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

// Pay sheets around one selection, employee numbers 1 to 10 and work groups "1" to "2". Sheet 4
// falls outside by its group and 50 by its number, 3 is marked as not paid and 5 has a negative
// ETI, so the lines of a list show which rules it applies.
class Exports : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        for (int account = 1; account <= 20; ++account)
            setAccount(account, {{"Beskrywing", QStringLiteral("Acc%1").arg(account)}});
        setAccount(1, {{"Beskrywing", "Basic, wage"}});
        setCompany({{"BWspan", "1"}, {"EWspan", "2"}, {"BKlok", 1}, {"EKlok", 10}});
        // Only employee 1 is added as an employee; the columns taken from that record stay blank
        // for the other pay sheets.
        addEmployee(1, QStringLiteral("Smit, J"),
                    {{"Geboortedatum", QDate(1995, 3, 10)}, {"Datum indiens", QDate(2020, 1, 15)},
                     {"Posbenaming", "Klerk"}, {"Bekwaamheid", 4}, {"Betroubaar", 5}});
        // 10 times 12.5 gives the 125 earned in slot 1, and less the 20 deducted it leaves the 105
        // net that the wage list expects.
        addSheet(1, QStringLiteral("Smit, J"),
                 {{"Werkspan", "1"}, {"Hoev1", 10.0}, {"Tarief1", 12.5}, {"Bedrag1", 20.0}, {"UreGewerk", 10.0},
                  {"ETI", 100.25}});
        // Work groups are compared as text, so "10" lies between "1" and "2" and this sheet is
        // selected. The quotes in the name have to be doubled in the file.
        addSheet(2, QStringLiteral("Naidoo \"Ray\""),
                 {{"Werkspan", "10"}, {"Hoev1", 1.0}, {"Tarief1", 100.0}, {"ETI", 50.0}});
        addSheet(3, QStringLiteral("Betaal nie"), {{"Werkspan", "1"}, {"Betaal", "Betaal nie"}, {"ETI", 70.0}});
        addSheet(4, QStringLiteral("Ander span"), {{"Werkspan", "3"}, {"ETI", 70.0}});
        addSheet(5, QStringLiteral("Negatief"), {{"Werkspan", "2"}, {"ETI", -10.0}});
        addSheet(50, QStringLiteral("Buite"), {{"Werkspan", "1"}, {"ETI", 70.0}});
    }

    // The ASSERT returns only from this helper, so after an unknown action name the calling test
    // goes on with its own checks.
    static void trigger(TFormbstaat &form, const char *action)
    {
        QAction *item = form.findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    kv::test::UrlRecorder m_desktop;
};

TEST_F(Exports, TheWageListIsQuotedWhereNeededAndOpened)
{
    TFormbstaat form;
    trigger(form, "VoerloneuitnaExcel1");
    // Empty earnings are written as 0 but empty deductions and hours as nothing. Sheets 3, 4 and
    // 50 have no line.
    EXPECT_EQ(fileBytes(kWageListFile).toStdString(),
              "Lone en Salarisse,Vanaf datum:,2025/03/01,Tot datum:,2025/03/31\r\n"
              "Nommer,Naam,\"Basic, wage\",Acc2,Acc3,Acc4,Acc5,Acc6,Acc7,Acc8,Acc9,Acc10,Bruto,Kontantverdienste,"
              "Acc11,Acc12,Acc13,Acc14,Acc15,Acc16,Acc17,Acc18,Acc19,Acc20,Netto Kontant,Ure gewerk\r\n"
              "1,\"Smit, J\",125,0,0,0,0,0,0,0,0,0,125,125,20,,,,,,,,,,105,10\r\n"
              "2,\"Naidoo \"\"Ray\"\"\",100,0,0,0,0,0,0,0,0,0,100,100,,,,,,,,,,,100,\r\n"
              "5,Negatief,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,,,,,,0,\r\n");
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened[0].toLocalFile(), payrollFile(kWageListFile));
}

// Only amounts above 0 count; the total stands right-aligned in twelve
// places after "R ".
TEST_F(Exports, TheEtiListCountsAndTotalsThePositiveAmounts)
{
    TFormbstaat form;
    trigger(form, "VoerETIlysuitnaExcel1");
    // The last line also ends in a line break, so the split gives an empty eighth element after
    // the title, the headings, three employees and two closing lines.
    const QStringList lines = QString::fromLatin1(fileBytes(kEtiListFile)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("ETI verslag,Vanaf datum:,2025/03/01,Tot datum:,2025/03/31"));
    EXPECT_EQ(lines[1], QStringLiteral("Number,Name,Acc1,Acc2,Acc3,Acc4,Acc5,Acc6,Acc7,Acc8,Acc9,Acc10,Total,"
                                       "ETI amount,DOB,Age,DateEnrolled,Post,ETICandidate"));
    // The age is a number of days divided by 365.25: 10958 / 365.25 = 30.00136892..., and 10958
    // days run from 10 March 1995 to 10 March 2025.
    EXPECT_EQ(lines[2].toStdString(), "1,\"Smit, J\",125,0,0,0,0,0,0,0,0,0,125,100.25,1995/03/10,30.0013689253936,2020/01/15,Klerk,True");
    EXPECT_EQ(lines[3], QStringLiteral("2,\"Naidoo \"\"Ray\"\"\",100,0,0,0,0,0,0,0,0,0,100,50,,,,,"));
    EXPECT_EQ(lines[4], QStringLiteral("5,Negatief,0,0,0,0,0,0,0,0,0,0,0,-10,,,,,"));
    EXPECT_EQ(lines[5], QStringLiteral("Number of ETI employee,Total Amount"));
    // The -10 of sheet 5 is listed above but left out here, so the count is 2 and the total 100.25
    // + 50 = 150.25.
    EXPECT_EQ(lines[6], QStringLiteral("2,R       150.25"));
    EXPECT_EQ(lines[7], QString());
}

TEST_F(Exports, AnEmptySelectionStillWritesTheHeadersAndClosingLines)
{
    // No sheet has a number from 900 to 999, so four lines remain: title, headings and the two
    // closing lines.
    setCompany({{"BKlok", 900}, {"EKlok", 999}});
    TFormbstaat form;
    const QStringList lines = etiListLines(fd());
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.last(), QStringLiteral("0,R         0.00"));
}

// A list that cannot be written ends the command before the desktop is
// asked, and the file there stays as it was.
TEST_F(Exports, AListThatCannotBeWrittenIsNotOpened)
{
    // A folder of the same name makes writing the file fail without any change to access rights.
    // The rmdir at the end succeeds only if the folder is still there and empty.
    ASSERT_TRUE(QDir(payroll().payrollFolder()).mkdir(kWageListFile));
    TFormbstaat form;
    trigger(form, "VoerloneuitnaExcel1");
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_TRUE(dialogs().last().text.contains(kWageListFile));
    ASSERT_TRUE(QDir(payroll().payrollFolder()).rmdir(kWageListFile));
}

// Column 3 is the competence score under its own heading; every pay sheet
// of the range counts, paid or not.
TEST_F(Exports, TheEvaluationList)
{
    TFormbstaat form;
    form.SpeedButton40->click();
    EXPECT_EQ(fileBytes(kEvaluationFile).toStdString(),
              "Nommer,Naam,Bekwaamheid,Kwaliteit,Werktempo,Netheid,Teenwoordig,Gedrag,Houding,Lojaliteit,Fisiek,"
              "Geestes toestand,Betroubaarheid\r\n"
              "1,\"Smit, J\",4,,,,,,,,,,5\r\n"
              "2,\"Naidoo \"\"Ray\"\"\",,,,,,,,,,,\r\n"
              "3,Betaal nie,,,,,,,,,,,\r\n"
              "5,Negatief,,,,,,,,,,,\r\n");
    ASSERT_EQ(m_desktop.opened.size(), 1);
}

// Two work groups with one pay sheet each; the sheet marked as not paid is exported all the same.
// Oes is stored before Blom, while the file is expected to list Blom first.
class Exchange : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        setPeriods(2, 2);
        addRow(QStringLiteral("WSPAN"), {{"Werkspan", "Oes"}});
        addRow(QStringLiteral("WSPAN"), {{"Werkspan", "Blom"}});
        addSheet(7, QStringLiteral("Mokoena T"), {{"Werkspan", "Oes"}, {"Tarief1", 25.5}});
        addSheet(8, QStringLiteral("Betaal Nie"), {{"Werkspan", "Blom"}, {"Betaal", "Betaal nie"}});
    }

    // The order matters: the question, one message per file and the closing one. A later test
    // replaces entry 2, the message for the workers.
    static QStringList exportedMessages()
    {
        return {QStringLiteral("Are you sure you want to export files for Haskveld?"), QStringLiteral("Exported Periods.hv2"),
                QStringLiteral("Exported Workers.hv2"), QStringLiteral("Exported Workgroups.hv2"), QStringLiteral("Done")};
    }
};

TEST_F(Exchange, TheThreeFilesStayExact)
{
    TFormbstaat form;
    dialogs().answer(ui::mrOk);
    form.Haskveld1Click();
    EXPECT_EQ(fileBytes(kPeriodsFile).toStdString(), "1,2025/02/01,2025/02/28,True\r\n2,2025/03/01,2025/03/31,False\r\n");
    EXPECT_EQ(fileBytes(kWorkersFile).toStdString(), "7,Mokoena T,Oes,25.5\r\n8,Betaal Nie,Blom,\r\n");
    EXPECT_EQ(fileBytes(kWorkGroupsFile).toStdString(), "Blom\r\nOes\r\n");
    EXPECT_EQ(dialogs().texts(), exportedMessages());
}

// A comma in a name or work group is listed first: No writes nothing, Yes
// writes blanks in its place.
TEST_F(Exchange, ACommaInANameOrWorkGroupIsAskedAbout)
{
    // Both the name and the work group of this sheet hold a comma, so it is listed twice, and the
    // WSPAN row adds a third entry.
    addSheet(9, QStringLiteral("Smit, J"), {{"Werkspan", "Oes,2"}});
    addRow(QStringLiteral("WSPAN"), {{"Werkspan", "Oes,2"}});
    writeFile(kWorkersFile, "old");
    TFormbstaat form;
    dialogs().answer(ui::mrOk).answer(ui::mrNo);
    form.Haskveld1Click();
    EXPECT_EQ(fileBytes(kWorkersFile), QByteArray("old"));
    EXPECT_EQ(fileBytes(kPeriodsFile), QByteArray("<missing>"));
    const QString question = dialogs().texts().last();
    EXPECT_TRUE(question.contains(QStringLiteral("Employee 9 (Smit, J): name\nEmployee 9 (Smit, J): work group\n"
                                                 "Work group \"Oes,2\"")));

    dialogs().clear();
    dialogs().answer(ui::mrOk).answer(ui::mrYes);
    form.Haskveld1Click();
    // Each comma becomes one blank, so "Smit, J" ends up with two. The work group changes the same
    // way in both files, so the worker's group still matches the list.
    EXPECT_EQ(fileBytes(kWorkersFile).toStdString(),
              "7,Mokoena T,Oes,25.5\r\n8,Betaal Nie,Blom,\r\n9,Smit  J,Oes 2,\r\n");
    EXPECT_EQ(fileBytes(kWorkGroupsFile).toStdString(), "Blom\r\nOes\r\nOes 2\r\n");
}

// Cancel writes nothing; a file that cannot be written is told and the
// others are still written.
TEST_F(Exchange, CancelAndAFileThatCannotBeWritten)
{
    TFormbstaat form;
    dialogs().answer(ui::mrCancel);
    form.Haskveld1Click();
    EXPECT_EQ(fileBytes(kPeriodsFile), QByteArray("<missing>"));
    // Only the workers' file is blocked, so its message turns into an error while the other
    // messages stay as in a full export.
    ASSERT_TRUE(QDir(payroll().payrollFolder()).mkdir(kWorkersFile));
    dialogs().clear();
    dialogs().answer(ui::mrOk);
    form.Haskveld1Click();
    QStringList expected = exportedMessages();
    expected[2] = QStringLiteral("Error while exporting Workers.hv2");
    EXPECT_EQ(dialogs().texts(), expected);
    EXPECT_EQ(fileBytes(kWorkGroupsFile).toStdString(), "Blom\r\nOes\r\n");
    ASSERT_TRUE(QDir(payroll().payrollFolder()).rmdir(kWorkersFile));
}

}  // namespace
}  // namespace kv::paysheet::test
