/*
 * Runs the interview, confidential record and contract dialogs against a test payroll and checks
 * what they store and print. A callback put in place by the fixture keeps the latest employee
 * report in m_shown, where the tests read it after a print click. Answers to questions are queued
 * before the click that asks them. The dialogs follow the current employee, so the fixture ends
 * its setup on the first one. Stored values are read back through separate cursors, which shows
 * that they were really saved.
 */
#include "personnel/KontrakteF.h"
#include "personnel/Krim.h"
#include "personnel/Onderh.h"

#include "PersonnelFixture.h"
#include "employees/EmployeeReports.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "support/TestMainWindow.h"

#include <QLineEdit>

#include <optional>

namespace kv::personnel {
namespace {

using test::PersonnelTest;

// The percentage is the weighted mean of marks out of ten, times ten. For weights 2 and 3 with
// marks 8 and 6 it is (16 + 18) / 5 x 10 = 68.
TEST(InterviewScore, WeightedMarksOutOfTen)
{
    const struct {
        // Each mark is a pair of weight and points, in that order.
        QList<InterviewMark> marks;
        double percentage, weights;
        // The weight total in two decimals, filled with spaces on the left to ten characters.
        const char *shown;
    } cases[] = {
        {{{2, 8}, {3, 6}}, 68, 5, "      5.00"},
        {{}, 0, 0, "      0.00"},
        {{{1, 10}, {7.5, 10}}, 100, 8.5, "      8.50"},
        {{{0, 9}}, 0, 0, "      0.00"},
    };
    // No marks at all, or weights that add up to zero, must give 0 and not a division by zero.
    for (const auto &c : cases) {
        const InterviewScore s = interviewScore(c.marks);
        EXPECT_NEAR(s.percentage, c.percentage, 1e-9) << c.shown;
        EXPECT_EQ(s.weightTotal, c.weights);
        EXPECT_EQ(weightTotalText(s.weightTotal), QString::fromLatin1(c.shown));
    }
}

// Sets up two employees and catches the printed reports for the tests of the three dialogs.
class Dialogs : public PersonnelTest {
protected:
    Dialogs()
    {
        // The lambda holds this fixture, so the earlier preview is kept and put back in the
        // destructor. Otherwise a later report would call into a fixture that is gone.
        m_previousPreview = employees::setEmployeeReportPreview([this](const employees::EmployeeReport &r) { m_shown = r; });
        // The tariff and hours give the contract its pay of 37.5 x 160 = 6000. Both identity
        // numbers are filled in, so the contract has to choose between them.
        addEmployee(1, "Dlamini T", {{"ID nommer", "8001015009087"}, {"Paspoortno", "P123"}, {"Uurtarief", 37.5},
                                     {"Werksure", 160}, {"Posadreslyn1", "Posbus 1"}, {"Betaalmetode", "Bankoorplasing"},
                                     {"Verlofinkrement", 1.25}});
        addEmployee(2, "Botha C");
        // Adding rows moves the cursor, and the tests expect the dialogs to work on employee 1.
        staff().First();
    }
    ~Dialogs() override { employees::setEmployeeReportPreview(m_previousPreview); }

    // Fixes the separators and the date form, so that "6,000.00" and "2024/05/02" do not depend on
    // the settings of the machine.
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
    employees::EmployeeReportPreview m_previousPreview;
    // Empty until something is printed. It keeps the last report, so after a second click the
    // checks must look for something that differs from the first.
    std::optional<employees::EmployeeReport> m_shown;
};

TEST_F(Dialogs, TheInterviewScoresSavesAndPrints)
{
    put("POSNAAM", {{"Posbenaming", "Klerk"}, {"Uurtarief", 40}});
    put("POSNAAM", {{"Posbenaming", "Leeg"}});
    // Questions belong to a job title through Pos, so both rows show under "Klerk" and none under
    // "Leeg".
    put("VRAELYS", {{"Pos", "Klerk"}, {"Eienskap", "Netheid"}, {"Gewig", 2}, {"Punt", 8}, {"Opmerking", "Goed"}});
    put("VRAELYS", {{"Pos", "Klerk"}, {"Eienskap", "Stiptelik"}, {"Gewig", 3}, {"Punt", 6}});
    TOnderhoud form;
    ASSERT_TRUE(form.jobTitles().Locate("Posbenaming", QStringLiteral("Klerk")));
    EXPECT_EQ(form.questions().RecordCount(), 2);
    // The record is left in edit with no Post here. The name can only reach the stored table
    // through the clicks that follow.
    fd().Tablemagt->Edit();
    fd().Tablemagt->FieldByName("Aansoeker").SetAsString(QStringLiteral("Piet Pompies"));
    form.Vandagsedatum1Click();
    form.SpeedButton2Click();
    // The edit box shows the total weight, 2 + 3, while the percentage goes to the company record.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("      5.00"));
    EXPECT_EQ(kv::test::storedValue(m_payroll.payrollFolder(), "FIRMA", {}, {}, "AansoekerPunt").toDouble(), 68);
    EXPECT_EQ(kv::test::storedValue(m_payroll.payrollFolder(), "FIRMA", {}, {}, "Aansoeker").toString(),
              QStringLiteral("Piet Pompies"));
    EXPECT_EQ(kv::test::storedValue(m_payroll.payrollFolder(), "FIRMA", {}, {}, "Verslagdatum").toDate(),
              QDate::currentDate());

    form.PrintClick();
    // Fatal, since the lines below read through the optional.
    ASSERT_TRUE(m_shown);
    EXPECT_TRUE(m_shown->heading.contains(QStringLiteral("Naam van Aansoeker: Piet Pompies")));
    EXPECT_TRUE(m_shown->heading.contains(QStringLiteral("Posbenaming: Klerk")));
    EXPECT_TRUE(m_shown->heading.contains(QStringLiteral("% Punt: 68.00")));
    EXPECT_EQ(m_shown->columns, QStringList({"Eienskap", "Toetsvraag", "Gewig / Punt", "Opmerking"}));
    ASSERT_EQ(m_shown->sections.size(), 1);
    // Weight and points share one column, and a question or remark that was not filled in prints
    // as an empty cell.
    EXPECT_EQ(m_shown->sections[0].lines, (QList<QStringList>{{"Netheid", "", "2 / 8", "Goed"},
                                                              {"Stiptelik", "", "3 / 6", ""}}));

    // A job title without questions must overwrite the stored 68 with 0, so that no score of an
    // earlier interview remains.
    ASSERT_TRUE(form.jobTitles().Locate("Posbenaming", QStringLiteral("Leeg")));
    form.SpeedButton2Click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("      0.00"));
    EXPECT_EQ(kv::test::storedValue(m_payroll.payrollFolder(), "FIRMA", {}, {}, "AansoekerPunt").toDouble(), 0);
}

TEST_F(Dialogs, ConfidentialRecordsGoForOneEmployeeOnly)
{
    // Both employees get the same kinds of rows, so a removal that reaches too far shows up at
    // employee 2.
    for (int n : {1, 2}) {
        put("WAARSKU", {{"KlokNr", n}, {"Opmerking", "Laat"}});
        put("AANPRYS", {{"KlokNr", n}, {"Prys", "Beste werker"}});
        // Only the good side is filled in, so these notes belong in the list of good behaviour and
        // not in the other one.
        put("PERSOPM", {{"KlokNr", n}, {"Datum", QDate(2024, 5, n)}, {"Krediete", "Gehelp"}, {"Debiete", ""}});
    }
    TTabbedKrimDlg dialog;
    EXPECT_EQ(fd().Table13->RecordCount(), 1);  // the current employee's only
    // The removal asks twice. Yes followed by no must leave everything in place.
    dialogs().answer(ui::mrYes).answer(ui::mrNo);
    dialog.BitBtn1Click();
    EXPECT_EQ(rowsOf("WAARSKU", "KlokNr", 1).size(), 1u);
    // With the texts given, the order of the two warnings is checked as well.
    dialogs().answer(ui::mrYes, QStringLiteral("Werknemer word ontslaan - verwyder alle rekords op die blad ?"))
        .answer(ui::mrYes, QStringLiteral("LAASTE WAARSKYWING - verwyder alle rekords op die blad ?"));
    dialog.BitBtn1Click();
    // One confirmed click clears all three tables for the current employee, not just the one on
    // view.
    for (const char *table : {"WAARSKU", "AANPRYS", "PERSOPM"}) {
        EXPECT_TRUE(rowsOf(table, "KlokNr", 1).empty()) << table;
        EXPECT_EQ(rowsOf(table, "KlokNr", 2).size(), 1u) << table;
    }
    EXPECT_EQ(fd().Table13->RecordCount(), 0);

    // The notes of everyone: good behaviour of employee 2; nobody's bad.
    dialogs().answer(ui::mrYes, QStringLiteral("Druk almal uit ?"));
    dialog.SpeedButton3Click();
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_shown->title, QStringLiteral("Aantekeninge oor goeie gedrag"));
    // Each employee has a section, even without notes. Employee 1 has just lost his, so the first
    // section is empty.
    ASSERT_EQ(m_shown->sections.size(), 2);
    EXPECT_TRUE(m_shown->sections[0].lines.isEmpty());
    EXPECT_EQ(m_shown->sections[1].lines, (QList<QStringList>{{"2024/05/02", "Gehelp"}}));
    // No to printing everyone leaves one section, for the current employee.
    dialogs().answer(ui::mrNo);
    dialog.SpeedButton2Click();
    EXPECT_EQ(m_shown->sections.size(), 1);
    EXPECT_TRUE(m_shown->sections[0].lines.isEmpty());
    {
        // Lives only in this block, so the rest of the test is outside the English window.
        kv::test::TestMainWindow english(true);
        dialogs().answer(ui::mrNo);
        dialog.SpeedButton2Click();
        EXPECT_EQ(m_shown->title, QStringLiteral("Notes about unacceptable behavious"));
    }
    dialog.FormClose();
    EXPECT_FALSE(fd().Table15->Active());
}

TEST_F(Dialogs, ContractLinesAndPrint)
{
    // The identity number goes before the passport number, which is used only when the first is
    // empty.
    EXPECT_EQ(contractIdentityLine(QStringLiteral("P123"), QStringLiteral("8001015009087")),
              QStringLiteral("Identity Number : 8001015009087"));
    EXPECT_EQ(contractIdentityLine(QStringLiteral("P123"), QString()), QStringLiteral("Passport Number : P123"));
    EXPECT_EQ(contractIdentityLine(QString(), QString()), QStringLiteral("No Identity/Passport Number"));
    EXPECT_EQ(contractCommencementLine(QStringLiteral("1ste"), QStringLiteral("Maart"), QStringLiteral("2006")),
              QStringLiteral("Commencing on the 1ste day of Maart in the year 2006."));

    setCompany({{"FirmaNaam", "Kovaldi Toets"}, {"BetaalPeriode", "Maandeliks"}});
    TKontrakteForm form;
    // A new type gets its three languages; Tswana may be renamed, Afrikaans not.
    addRow(*fd().Table30, {{"SoortDK", "Permanent"}});
    // The languages of the current contract type, filled in when the type was added.
    store::Table &languages = *fd().Table54;
    QStringList names;
    for (languages.First(); !languages.Eof(); languages.Next())
        names << languages.FieldByName("Taal").AsString();
    EXPECT_EQ(names, QStringList({"Afrikaans", "Engels", "Tswana"}));
    ASSERT_TRUE(languages.Locate("Taal", QStringLiteral("Afrikaans")));
    // The refusal comes at Edit, before any field can change.
    EXPECT_THROW(languages.Edit(), KovaldiError);
    ASSERT_TRUE(languages.Locate("Taal", QStringLiteral("Tswana")));
    languages.Edit();
    languages.Cancel();

    // Prepares the contract while the record is still alive, because the layout draws on it. The
    // date texts come from the form, and since the test enters none, the expected commencement
    // date is what the form starts with.
    const auto prepared = [&] {
        store::ClientDataSet record;
        fillContractRecord(fd(), record, form.EditDay->text(), form.EditMonth->text(), form.EditYear->text());
        EXPECT_EQ(record.FieldByName("Label11").AsFloat(), 6000.0);
        return report::Prepare(*contractLayout(fd(), record));
    };
    // Without paragraphs: the contract without blocks.
    report::Document doc = prepared();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList head = doc.pages[0].texts(report::BandKind::ReportTitle);
    EXPECT_EQ(head.first(), QStringLiteral("SERVICE CONTRACT"));
    EXPECT_TRUE(head.contains(QStringLiteral("Identity Number : 8001015009087")));
    EXPECT_TRUE(head.contains(QStringLiteral("Commencing on the 1ste day of Maart in the year 2006.")));
    EXPECT_TRUE(head.contains(QStringLiteral("Dlamini T")));
    EXPECT_TRUE(head.contains(QStringLiteral("6,000.00")));
    EXPECT_TRUE(head.contains(QStringLiteral("Maandeliks")));
    EXPECT_TRUE(head.contains(QStringLiteral("1.25")));
    EXPECT_TRUE(doc.pages[0].texts(report::BandKind::MasterData).isEmpty());
    EXPECT_EQ(doc.pages[0].texts(report::BandKind::Summary),
              QStringList({"Employer", "Employee", "Witness 1", "Witness 2", "Date"}));

    // The paragraphs below name no language themselves, so the cursor has to be on the right one
    // before they are added.
    ASSERT_TRUE(languages.Locate("Taal", QStringLiteral("Engels")));
    store::Table &paragraphs = *fd().Table55;
    // A text of 600 letters cannot fit on one line, so the block has to grow.
    addRow(paragraphs, {{"No", "1."}, {"Afdeling", "Working hours"}, {"Paragraaf", QString(600, QLatin1Char('w'))}});
    addRow(paragraphs, {{"No", "2."}, {"Afdeling", "Leave"}, {"Paragraaf", "Leave as the law gives."}});
    doc = prepared();
    EXPECT_EQ(doc.pages[0].texts(report::BandKind::MasterData),
              QStringList({"1.", "Working hours", QString(600, QLatin1Char('w')), "2.", "Leave",
                           "Leave as the law gives."}));
    // Finding the whole text as one item shows that it was not cut or split.
    const report::PlacedItem *longText = doc.pages[0].findText(QString(600, QLatin1Char('w')));
    ASSERT_TRUE(longText);
    EXPECT_GT(longText->rect.height, 10);  // the block grows with its text
}

}  // namespace
}  // namespace kv::personnel
