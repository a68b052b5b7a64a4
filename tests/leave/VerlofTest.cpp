/*
 * Drives the leave form, its consolidate and options dialogs and the reports against a small
 * payroll, and checks what ends up in the pay sheets, the LEAVE rows and the totals. The company
 * record is shared state: its report dates and number range steer the summary, the consolidation
 * and the reports, so several tests check that it is put back. Modal forms are answered by a
 * handler and message boxes by queued answers, both of which must be set before the click that
 * opens them. Results are mostly read from the stored tables and not from the form.
 */
#include "leave/ConsolidateOptions.h"
#include "leave/LeaveOptions.h"
#include "leave/LeaveReports.h"
#include "leave/LeaveRules.h"
#include "leave/UnitVerlof.h"

#include "LeaveFixture.h"
#include "payslips/PayslipPrint.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/DataControls.h"
#include "support/TestMainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kv::leave {
namespace {

// The dates of period 1, also used as the company's report dates and for the fixture's leave rows.
// Tests that change the report dates compare with these to see them restored.
const QDate kBegin(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

class Verlof : public test::LeaveTest {
protected:
    // Three employees cover the payout cases: 1 has a balance to pay, 12 has none, and 17 has one
    // but is marked "Betaal nie", which replaces the "Betaal" that addEmployee sets. The balance
    // of 4.5 for employee 1 differs on purpose from the 1.25 in his leave row, so a result shows
    // which of the two was used.
    Verlof()
    {
        put(QStringLiteral("PERIODES"), {{"Periodenr", 1}, {"Begindatum", kBegin}, {"Einddatum", kEnd}});
        setCompany({{"Periode", 1},
                    {"BPerDatum", kBegin},
                    {"EPerDatum", kEnd},
                    {"BKlok", 1},
                    {"EKlok", 9999},
                    {"BWspan", ""},
                    {"EWspan", "zzz"}});
        addEmployee(1, "Dlamini T", {{"Tarief1", 350.0}, {"Verlofbal", 4.5}, {"Beskr6", "Overtime"}});
        addEmployee(12, "Botha C", {{"Tarief1", 40.0}, {"Verlofbal", 0.0}});
        addEmployee(17, "Naidoo R", {{"Tarief1", 100.0}, {"Verlofbal", 2.0}, {"Betaal", "Betaal nie"}});
        leave(1, kBegin, kEnd, 1.25, 0, QStringLiteral("Normale verlof inkrement"));
        leave(17, kBegin, kEnd, 2, 0);
        refreshTables();
    }

    // The employee on whom the shared pay sheet table stands, which is how the form's search
    // result shows.
    int current() { return fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(); }

    // Drives the print-options dialog: it closes with `result`.
    void optionsClose(int result)
    {
        m_payroll.onModal([result](ui::Form &) { return result; });
    }

    kv::test::TestMainWindow m_window{true};
};

// One leave row out of the two stored shows that the leave table follows the current employee. A
// search needs the full number: "1" finds 1 and not 12 or 17. Text that is no number, or a number
// without a pay sheet, leaves the current employee in place and raises no message.
TEST_F(Verlof, OpensOnTheStartEmployeeAndSearchesByWholeNumbers)
{
    TFormVerlof form;
    form.StartNommer = QStringLiteral("17");
    form.FormShow();
    EXPECT_EQ(current(), 17);
    EXPECT_EQ(fd().Table34->RecordCount(), 1);
    EXPECT_EQ(fd().Table12->FieldByName(QStringLiteral("Nommer")).AsInteger(), 17);
    form.SearchEdit->setText(QStringLiteral("1"));
    EXPECT_EQ(current(), 1);
    form.SearchEdit->setText(QStringLiteral("12"));
    EXPECT_EQ(current(), 12);
    form.SearchEdit->setText(QStringLiteral("1a"));
    EXPECT_EQ(current(), 12);
    form.SearchEdit->setText(QStringLiteral("99"));  // no such pay sheet
    EXPECT_EQ(current(), 12);
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

// Entry i stands for slot i + 4, so index 0 is slot 4 and index 6 is slot 10. The payout tests
// rely on this when they pick index 3 and then look at Hoev7. Nothing is selected at the start, so
// a payout can't go to a slot by default.
TEST_F(Verlof, TheSlotListNamesEachSlotOfTheFirstPaySheet)
{
    TFormVerlof form;
    ASSERT_EQ(form.AccountBox->count(), 7);
    EXPECT_EQ(form.AccountBox->itemText(0), QStringLiteral("Acc 4: "));
    EXPECT_EQ(form.AccountBox->itemText(2), QStringLiteral("Acc 6: Overtime"));
    EXPECT_EQ(form.AccountBox->itemText(6), QStringLiteral("Acc 10: "));
    EXPECT_EQ(form.AccountBox->currentIndex(), -1);
    EXPECT_EQ(form.DBGrid1->Column(QStringLiteral("VerlofRede")).title, QStringLiteral("Reason for leave"));
    EXPECT_TRUE(form.DBGrid1->ReadOnly());
    form.RedigeerClick();
    EXPECT_FALSE(form.DBGrid1->ReadOnly());
}

TEST_F(Verlof, RecalcAndTheSummaryBetweenDatesWriteTheTotals)
{
    // Starts before the report dates and ends inside them. The recalculation counts it, 1.25 + 3 =
    // 4.25 earned and 1 paid, while the summary between dates drops the whole row and takes no
    // share of it. The second set of totals replaces the first.
    leave(1, {2024, 2, 25}, {2024, 3, 5}, 3, 1);
    TFormVerlof form;
    form.SpeedButton45Click();
    EXPECT_EQ(totals(1), (std::vector<double>{4.25, 1, 0, 0, 0, 0}));
    form.SpeedButton44Click();  // 2024/03/01 to 2024/03/31: the overlapping row is out
    EXPECT_EQ(totals(1), (std::vector<double>{1.25, 0, 0, 0, 0, 0}));
}

TEST_F(Verlof, APayoutFillsTheSlotAndBooksTheDaysOnce)
{
    TFormVerlof form;
    form.AccountBox->setCurrentIndex(3);  // "Acc 7: "
    dialogs().answer(ui::mrYes, QStringLiteral("Dra verlof dae oor na die BETAALLêER"));
    optionsClose(ui::mrOk);
    form.BitBtn4Click();
    // The days come from Verlofbal on the pay sheet, 4.5, and not from the 1.25 in the leave file.
    // The rate is Tarief1 as it stands, because the factor has not been touched.
    EXPECT_EQ(stored("BSTAAT", 1, "Hoev7").toDouble(), 4.5);
    EXPECT_EQ(stored("BSTAAT", 1, "Tarief7").toDouble(), 350.0);
    EXPECT_EQ(stored("BSTAAT", 1, "Beskr7").toString(), kPaidOutDescription);
    EXPECT_EQ(stored("BSTAAT", 12, "Hoev7").toDouble(), 0.0);  // nothing to pay out
    EXPECT_EQ(stored("BSTAAT", 17, "Hoev7").toDouble(), 0.0);  // "Betaal nie"
    auto rows = rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1);
    // The row of the fixture comes first and the payout's row second, as rows are read in entry
    // order. ASSERT stops the test here, since rows[1] would otherwise be read past the end.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].value("BV").toDouble(), 4.5);
    EXPECT_EQ(rows[1].value("VerlofRede").toString(), kPaidOutReason);
    EXPECT_EQ(rows[1].value("BDatum").toDate(), kBegin);
    EXPECT_EQ(rows[1].value("EDatum").toDate(), kEnd);

    // Again before the next processing run: the employee paid already is
    // named, and No leaves him alone.
    dialogs().answer(ui::mrYes).answer(ui::mrNo, QStringLiteral("1 Dlamini T"));
    optionsClose(ui::mrOk);
    form.BitBtn4Click();
    // Still the fixture's row and the first payout; the refused second payout has booked nothing.
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).size(), 2u);
    // Yes pays again, on purpose.
    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    optionsClose(ui::mrOk);
    form.BitBtn4Click();
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).size(), 3u);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

TEST_F(Verlof, APayoutThatFailsHalfWayLeavesPaySheetsAndLeaveFileAsTheyWere)
{
    setCompany({{"EKlok", 20}});
    store::Table &sheets = *fd().Table16;
    // Employee 12 has no balance in the fixture and would be passed over. With 3 days he is paid
    // after employee 1, so the failure comes when one payout has already been written. This edit
    // must be posted before the refusing handler below is installed.
    sheets.Locate(QStringLiteral("Nommer"), 12);
    sheets.Edit();
    sheets.FieldByName(QStringLiteral("Verlofbal")).SetAsFloat(3);
    sheets.Post();
    // A copy of the handler already in place. The new one calls it first, so the normal rules
    // still run, and it must use the copy: calling through sheets.BeforePost would make it call
    // itself without end.
    const auto rule = sheets.BeforePost;
    sheets.BeforePost = [rule](store::DataSet &sheet) {
        if (rule)
            rule(sheet);
        if (sheet.FieldByName(QStringLiteral("Nommer")).AsInteger() == 12)
            throw DataSetError(QStringLiteral("refused"));
    };
    TFormVerlof form;
    form.AccountBox->setCurrentIndex(3);
    dialogs().answer(ui::mrYes);
    optionsClose(ui::mrOk);
    EXPECT_THROW(form.BitBtn4Click(), DataSetError);
    // The usual rule goes back before the checks, so later posts of employee 12 are not refused.
    sheets.BeforePost = rule;
    EXPECT_EQ(stored("BSTAAT", 1, "Hoev7").toDouble(), 0.0);  // paid before the failure, undone
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).size(), 1u);
    // The refused record must not stay in edit mode, or the next move in this shared table would
    // try to post it again.
    EXPECT_EQ(sheets.State(), store::DataSetState::Browse);
}

TEST_F(Verlof, APayoutNeedsASlotAFactorAndTheOptionsAccepted)
{
    TFormVerlof form;
    // No slot is chosen yet: one message appears and no question is asked, so no answer is queued.
    form.BitBtn4Click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("No transferring account is selected!")});

    form.AccountBox->setCurrentIndex(0);
    dialogs().answer(ui::mrYes);
    optionsClose(ui::mrCancel);
    form.BitBtn4Click();
    // Yes to the question is not enough: cancelling the options afterwards still stops the payout.
    EXPECT_EQ(stored("BSTAAT", 1, "Hoev4").toDouble(), 0.0);

    form.FactorEdit->setText(QStringLiteral("nege"));
    dialogs().answer(ui::mrYes);
    EXPECT_ANY_THROW(form.BitBtn4Click());

    // Factor 9 on an hourly tariff, and the pay groups of VERWERK.INI.
    form.FactorEdit->setText(QStringLiteral("9"));
    // Opened on the path the payout reads, and written while the options dialog is up, as a user's
    // choice would be. The handler holds it by reference, so it has to outlive the click.
    ini::IniFile settings(payslips::verwerkIniPath());
    dialogs().answer(ui::mrYes);
    m_payroll.onModal([&settings](ui::Form &) {
        settings.WriteBool(QStringLiteral("BETAALGROEP"), QStringLiteral("GEBRUIK"), false);
        settings.WriteString(QStringLiteral("BETAALGROEP"), QStringLiteral("BEGIN"), QStringLiteral("5"));
        return int(ui::mrOk);
    });
    form.BitBtn4Click();
    // 350 x 9 = 3150.
    EXPECT_EQ(stored("BSTAAT", 1, "Tarief4").toDouble(), 3150.0);  // GEBRUIK false: BEGIN is not read
    // The fixture's row and one payout, so neither the cancelled attempt nor the one with the bad
    // factor has booked days.
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).size(), 2u);
}

TEST_F(Verlof, ConsolidationThroughTheDialogAndItsCancel)
{
    // Lies outside the report dates of March, and is taken in once the end date is moved to 30
    // April below.
    leave(1, {2024, 4, 1}, {2024, 4, 30}, 1.25, 2);
    TFormVerlof form;
    // Cancel: the dates typed do not stay for another command to post.
    m_payroll.onModal([this](ui::Form &dialog) {
        // The cast holds because the consolidate command opens this type of dialog. The date is
        // set but not posted, as when a user types it, so Cancel has to drop the pending edit.
        // Otherwise a later Post would store 2020.
        auto &options = static_cast<TFormConsolidateOptions &>(dialog);
        store::Table &company = *fd().Tablemagt;
        company.Edit();
        company.FieldByName(QStringLiteral("BPerDatum")).SetValue(QDate(2020, 1, 1));
        options.BitBtn2Click();
        return int(ui::mrNone);
    });
    form.ConsolidateClick();
    EXPECT_EQ(fd().Tablemagt->State(), store::DataSetState::Browse);
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate(), kBegin);

    m_payroll.onModal([this](ui::Form &dialog) {
        auto &options = static_cast<TFormConsolidateOptions &>(dialog);
        setCompany({{"EPerDatum", QDate(2024, 4, 30)}, {"EKlok", 12}});
        options.BitBtn1Click();
        // Both handlers return mrNone, yet this run consolidates and the one before did not, so
        // the button clicked decides the outcome.
        return int(ui::mrNone);
    });
    dialogs().answer(ui::mrYes, QStringLiteral("Consolidate leave between dates ?"));
    form.ConsolidateClick();
    // The March and April rows become one: 1.25 + 1.25 = 2.5 earned and 0 + 2 = 2 paid. Employee
    // 12 had no rows and gets one of zeros, while 17 lies above the new end number 12 and keeps
    // his own row with its empty reason.
    const auto one = rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].value("Inkrement").toDouble(), 2.5);
    EXPECT_EQ(one[0].value("BV").toDouble(), 2.0);
    EXPECT_EQ(one[0].value("VerlofRede").toString(), QStringLiteral("Consolidated"));
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 12).size(), 1u);  // zeros
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 17).size(), 1u);  // out of range: as it was
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 17)[0].value("VerlofRede").toString(),
              QString());
}

TEST_F(Verlof, DeletingAndClosingPutTheReportDatesBack)
{
    TFormVerlof form;
    // Makes employee 1 the current person, on whom the first delete command works. The row of 17
    // must survive that one and go with the command for all employees.
    form.StartNommer = QStringLiteral("1");
    form.FormShow();
    dialogs().answer(ui::mrNo, QStringLiteral("Delete all leave detail for current person ?"));
    form.DeleteCurrentClick();
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE")).size(), 2u);
    dialogs().answer(ui::mrYes);
    form.DeleteCurrentClick();
    EXPECT_TRUE(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 1).empty());
    EXPECT_EQ(rowsOf(QStringLiteral("LEAVE"), QStringLiteral("KlokNr"), 17).size(), 1u);
    dialogs().answer(ui::mrYes, QStringLiteral("Delete all leave detail for all employees ?"));
    form.DeleteAllClick();
    EXPECT_TRUE(rowsOf(QStringLiteral("LEAVE")).empty());

    // Posted this time, so closing has to write the old date over a stored value; cancelling an
    // edit would not be enough.
    setCompany({{"BPerDatum", QDate(2023, 1, 1)}});
    form.FormClose();
    fd().Tablemagt->First();
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate(), kBegin);
}

TEST_F(Verlof, TheReportsListTheSelectedEmployeesWithTheirTotalsAndRows)
{
    // A workgroup name with a quote in it: the filter must double the quote, or the text would end
    // after the O and the filter would not parse.
    put(QStringLiteral("WSPAN"), {{"Werkspan", "O'Brien's"}});
    store::Table &sheets = *fd().Table16;
    sheets.Locate(QStringLiteral("Nommer"), 12);
    sheets.Edit();
    sheets.FieldByName(QStringLiteral("Werkspan")).SetAsString(QStringLiteral("O'Brien's"));
    sheets.Post();
    EXPECT_EQ(selectionFilter(fd(), {ReportSelection::Kind::Workgroup, QStringLiteral("O'Brien's")}),
              QStringLiteral("(Werkspan = 'O''Brien''s')"));
    // Without a selection the filter falls back on the company's number range, BKlok to EKlok.
    EXPECT_EQ(selectionFilter(fd(), {}), QStringLiteral("(Nommer >= 1) and (Nommer <= 9999)"));

    // Brings the stored totals in line with the leave rows before the reports are made.
    data::recalcLeaveTotals(fd(), std::nullopt);
    const report::Document summary = leaveSummary(fd(), {ReportSelection::Kind::Workgroup, QStringLiteral("O'Brien's")},
                                                  true);
    ASSERT_EQ(summary.pageCount(), 1);
    const report::Page &page = summary.pages[0];
    EXPECT_NE(page.findText(QStringLiteral("Workgroup : O'Brien's")), nullptr);
    EXPECT_EQ(page.texts(report::BandKind::MasterData),
              (QStringList{"12", "Botha C", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));

    // The detail of every employee in the number range; 12 has no rows.
    const report::Document detail = leaveDetail(fd(), {});
    // Four texts for each employee, in one flat list. The 1.25 for employee 1 agrees with his
    // leave row and not with the 4.5 put in Verlofbal.
    const QStringList employees = detail.pages[0].texts(report::BandKind::MasterData);
    EXPECT_EQ(employees, (QStringList{"1", "Dlamini T", "Available Leave :", "1.25", "12", "Botha C",
                                      "Available Leave :", "0.00", "17", "Naidoo R", "Available Leave :", "2.00"}));
    // Nine texts for each row. The fixture writes 0 to BV, which prints as 0.00, but never sets
    // the four other kinds of leave, which print as blanks.
    EXPECT_EQ(detail.pages[0].texts(report::BandKind::DetailData),
              (QStringList{"2024/03/01", "2024/03/31", "1.25", "0.00", "", "", "", "", "Normale verlof inkrement",
                           "2024/03/01", "2024/03/31", "2.00", "0.00", "", "", "", "", ""}));  // empty stays empty
    // One header each for employees 1 and 17; employee 12 has no rows and gets none.
    EXPECT_EQ(detail.pages[0].texts(report::BandKind::DetailHeader).count(QStringLiteral("Begin Date")), 2);
    // The report filters the shared pay sheet table, and a filter left behind would hide employees
    // from the forms that use it next.
    EXPECT_EQ(sheets.Filtered(), false);  // the report's filter is gone

    const report::Document application = leaveApplication(fd(), 1);
    EXPECT_NE(application.pages[0].findText(QStringLiteral("LEAVE APPLICATION")), nullptr);
    EXPECT_NE(application.pages[0].findText(QStringLiteral("Dlamini T")), nullptr);
}

TEST_F(Verlof, PrintForAllDatesCountsEveryRowAndPutsTheDatesBackAlsoOnAnError)
{
    // Far outside the report dates, so it counts only if the dates really are widened. The total
    // is then 1.25 + 5 + 1 = 7.25.
    leave(1, {2020, 1, 1}, {2020, 1, 31}, 5);
    put(QStringLiteral("LEAVE"), {{"KlokNr", 1}, {"Inkrement", 1.0}});  // no dates at all
    TFormLeaveOptions options;
    options.AllDates->setChecked(true);
    options.AllWorkgroups->setChecked(true);
    QStringList shown;
    m_payroll.onModal([&shown, this](ui::Form &form) {
        // The dates are checked while the preview is open, since they are put back afterwards. A
        // start of 1800 lies before 1899/12/30, the value of an empty date, and so lets the
        // undated row in.
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
            shown = preview->document().pages[0].texts(report::BandKind::MasterData);
            EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate(), QDate(1800, 1, 1));
        }
        return int(ui::mrOk);
    });
    options.BitBtn1Click();
    ASSERT_FALSE(shown.isEmpty());
    // Every row, the undated one too (an empty date is 1899/12/30).
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"1", "Dlamini T", "7.25"})) << shown.join(',').toStdString();
    // The report dates are restored but the totals are not: they keep the figures for all dates.
    EXPECT_EQ(totals(1)[0], 7.25);
    fd().Tablemagt->First();
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate(), kBegin);
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("EPerDatum")).AsDate(), kEnd);

    // A failure while the report runs: the dates come back all the same.
    m_payroll.onModal([](ui::Form &) -> int { throw DataSetError(QStringLiteral("printer gone")); });
    // AllDates is still ticked, so the dates are widened again before the handler throws. The
    // error must reach the caller, and both dates must be back by then.
    EXPECT_THROW(options.BitBtn1Click(), DataSetError);
    fd().Tablemagt->First();
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate(), kBegin);
    EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("EPerDatum")).AsDate(), kEnd);
}

}  // namespace
}  // namespace kv::leave
