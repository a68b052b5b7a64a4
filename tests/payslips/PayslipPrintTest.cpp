// The payslip print commands driven through the modal hook: the print
// options dialog, the pay sheets chosen, the layout previewed, and what is
// put back afterwards.

#include "PayslipFixture.h"

#include "payslips/Opsies.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;

namespace {

// Replaces the user for one print command. The modal hook answers both the options dialog and the
// preview, and the fields keep what was seen in them for checks after the command has returned.
class PayslipPrintTest : public PayslipTest {
protected:
    // Runs the command: `options` drives the print options dialog before
    // "Accept" is pressed; the preview's pages are kept.
    void run(PayslipLayout layout, const std::function<void(TBSOpsies &)> &options = {})
    {
        // The hook has to be in place before the command runs, as the forms open inside it. The
        // options function is copied into the lambda, because the argument may be a temporary that
        // ends with the call.
        m_payroll.onModal([this, options](ui::Form &form) {
            if (auto *dialog = qobject_cast<TBSOpsies *>(&form)) {
                optionsShown = true;
                // isHidden() tells whether the group itself was hidden. isVisible() would also be
                // false when just a parent is out of sight.
                typeGroupShown = !dialog->PaySheetTypeGroup->isHidden();
                if (options)
                    options(*dialog);
                dialog->AcceptButton->click();
                return int(ui::mrNone);
            }
            if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
                // The document is copied, so its pages can be examined after the preview form is
                // closed.
                previews.push_back(preview->document());
                // Read while the preview is open, because the command clears the filter before it
                // returns.
                filterDuringPreview = fd().Table16->Filter();
                preview->closeButton->click();
                return int(ui::mrNone);
            }
            // The failure does not stop the test, and the cancel result lets the command come to
            // an end.
            ADD_FAILURE() << "unexpected form";
            return int(ui::mrCancel);
        });
        printPayslips(layout, parts());
    }

    // Collects the employee numbers in print order, one entry for each placed item named "Nommer",
    // across the pages of the captured previews.
    QStringList printedNumbers() const
    {
        QStringList numbers;
        for (const report::Document &doc : previews)
            for (const report::Page &page : doc.pages)
                for (const report::PlacedItem &item : page.items)
                    if (item.name == "Nommer")
                        numbers << item.text;
        return numbers;
    }

    std::vector<report::Document> previews;
    QString filterDuringPreview;
    // Starts as false, and the next flag as true, so the checks fail if the options dialog was
    // never shown.
    bool optionsShown = false;
    bool typeGroupShown = true;  // on its panel out of sight, or hidden by the command
};

}  // namespace

TEST_F(PayslipPrintTest, FilterTextFollowsTheSelection)
{
    // With the pay group bounds at -9999 and 9999, the filter has no BetaalGrp condition. The
    // apostrophe in the name must be doubled, or it would end the quoted text early.
    PrintSelection s{QStringLiteral("Packer's shed"), QStringLiteral("Z"), QStringLiteral("1"),
                     QStringLiteral("999"), -9999, 9999};
    EXPECT_EQ(paySheetFilter(s), "( Werkspan >= 'Packer''s shed' ) and ( Werkspan <= 'Z' ) and "
                                 "( Nommer >= '1' ) and ( Nommer <= '999' ) and ( Betaal = 'Betaal' )");
    // Narrower bounds add two conditions in front of the paid one. They are written as bare
    // numbers, while the Nommer bounds are quoted.
    s.beginPayGroup = -3;
    s.endPayGroup = 5;
    EXPECT_EQ(paySheetFilter(s), "( Werkspan >= 'Packer''s shed' ) and ( Werkspan <= 'Z' ) and "
                                 "( Nommer >= '1' ) and ( Nommer <= '999' ) and ( BetaalGrp >= -3 ) and "
                                 "( BetaalGrp <= 5 ) and ( Betaal = 'Betaal' )");
}

TEST_F(PayslipPrintTest, A5CommandPreviewsThePaidPaySheetsOfTheSelection)
{
    addFullSheet();
    addSheet(8, {{"Betaal", "Betaal nie"}});
    addSheet(9, {{"Werkspan", "ZZ"}});  // beyond the last work group
    // Pay group 2 is still printed, because the dialog is accepted without choosing pay groups.
    addSheet(12, {{"BetaalGrp", 2}});
    // Only the first of the ten flags is set, so Balance1 has to print and Balance2 must be absent
    // from the page.
    setBalanceFlags({true, false, false, false, false, false, false, false, false, false});

    run(PayslipLayout::A5);
    EXPECT_TRUE(optionsShown);
    EXPECT_FALSE(typeGroupShown);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "FR_A5Payslip");
    // Sheet 8 falls out as unpaid and sheet 9 because "ZZ" lies outside the chosen work groups.
    EXPECT_EQ(printedNumbers(), (QStringList{"7", "12"}));
    EXPECT_NE(previews[0].pages[0].find(QStringLiteral("Balance1")), nullptr);
    EXPECT_EQ(previews[0].pages[0].find(QStringLiteral("Balance2")), nullptr);
    EXPECT_TRUE(filterDuringPreview.contains(QLatin1String("( Betaal = 'Betaal' )")));

    // Afterwards: the pay sheets unfiltered, the selection closed.
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    EXPECT_FALSE(CDS_BSOpsies.Active());
    // Accept was pressed without changing an option, so these are the values the dialog itself
    // came up with.
    const ini::IniFile ini(verwerkIniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("TEKSSTAAT"), QStringLiteral("DELNETTO"), QString()), "1");
    EXPECT_EQ(ini.ReadString(QStringLiteral("TEKSSTAAT"), QStringLiteral("2OPA4"), QString()), "22");
}

TEST_F(PayslipPrintTest, PayGroupsAndOptionsOfTheDialogReachThePayslips)
{
    addFullSheet();
    addSheet(12, {{"BetaalGrp", 2}});
    run(PayslipLayout::TwoPerPage, [](TBSOpsies &dialog) {
        // click() also sends the clicked signal, which setChecked() does not.
        dialog.UsePayGroups->click();
        dialog.StartPayGroup->setText(QStringLiteral("2"));
        dialog.EndPayGroup->setText(QStringLiteral("3"));
        dialog.HideLeave->setChecked(true);
    });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "FR_DoublePaysheet");
    // Sheet 12 is in pay group 2 and so within 2 to 3; the full sheet is not.
    EXPECT_EQ(printedNumbers(), (QStringList{"12"}));
    const report::Page &page = previews[0].pages[0];
    EXPECT_EQ(page.find(QStringLiteral("LeaveCaption")), nullptr);
    // "Delete Net Earning on top" is ticked by default.
    EXPECT_EQ(page.find(QStringLiteral("NetOnTop")), nullptr);
}

TEST_F(PayslipPrintTest, OnePerPageCommandMarksTheAccountsNotPaidInMoney)
{
    addFullSheet();
    store::Table &accounts = *fd().Table1;
    // The two accounts get opposite values, 0 for account 2 and 1 for account 1, so one page shows
    // both outcomes. Each needs its own Locate(), as Edit() works on the current record.
    ASSERT_TRUE(accounts.Locate(QStringLiteral("No"), 2));
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Natura")).SetAsInteger(0);
    accounts.Post();
    ASSERT_TRUE(accounts.Locate(QStringLiteral("No"), 1));
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Natura")).SetAsInteger(1);
    accounts.Post();

    run(PayslipLayout::OnePerPage);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "FR_A4Paysheet");
    const report::Page &page = previews[0].pages[0];
    // Natura 1 leaves a blank and Natura 0 prints "#".
    EXPECT_EQ(page.find(QStringLiteral("N1"))->text, " ");
    EXPECT_EQ(page.find(QStringLiteral("N2"))->text, "#");
    EXPECT_TRUE(CDS_PayrolNature.IsEmpty());  // the marks live only while printing
}

// The layout choice and the direct print stay out of the clerk's sight in
// the dialog's own size, and are loaded and saved all the same.
TEST_F(PayslipPrintTest, TheLayoutChoiceAndDirectPrintAreLoadedAndSavedOutOfSight)
{
    // The company record and the ini file are filled before the dialog is built, so both are there
    // whenever it reads them.
    setCompany({{"Koevert", "A5 Teksstaat"}});
    ini::IniFile(verwerkIniPath()).WriteString(QStringLiteral("TEKSSTAAT"), QStringLiteral("METODE"), QStringLiteral("1"));
    ini::IniFile(verwerkIniPath()).WriteString(QStringLiteral("TEKSSTAAT"), QStringLiteral("2OPA4"), QStringLiteral("30"));
    TBSOpsies dialog(fd(), CDS_BSOpsies, verwerkIniPath());
    m_payroll.onModal([](ui::Form &form) {
        // The plain cast is enough here, because the test shows no other form.
        auto &shown = static_cast<TBSOpsies &>(form);
        EXPECT_EQ(shown.size(), TBSOpsies::kClientSize);
        // Not visible, yet DirectPrint is not hidden itself, as checked below. In Qt that means a
        // parent of it is out of sight.
        for (QWidget *offstage : std::initializer_list<QWidget *>{shown.PaySheetTypeGroup, shown.DirectPrint})
            EXPECT_FALSE(offstage->isVisible());
        // Loaded, and shown on their panel for a text layout.
        EXPECT_TRUE(shown.DirectPrint->isChecked());
        EXPECT_FALSE(shown.DirectPrint->isHidden());
        EXPECT_EQ(shown.SpacingEdit->text(), "30");
        // METODE was stored as 1 and has to come back as 0, which proves that the control is saved
        // though nobody can see it. The spacing is not touched and must return as 30.
        shown.DirectPrint->setChecked(false);
        shown.AcceptButton->click();
        return int(ui::mrNone);
    });
    dialog.ShowModal();
    const ini::IniFile ini(verwerkIniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("TEKSSTAAT"), QStringLiteral("METODE"), QString()), "0");
    EXPECT_EQ(ini.ReadString(QStringLiteral("TEKSSTAAT"), QStringLiteral("2OPA4"), QString()), "30");
}

// Closing the dialog does not cancel the command. It prints with pay group 0, unlike an accepted
// dialog without pay groups, which also lets group 2 through.
TEST_F(PayslipPrintTest, DialogClosedWithoutAcceptLeavesPayGroupZeroOnly)
{
    addSheet(12, {{"BetaalGrp", 0}});
    addSheet(13, {{"BetaalGrp", 4}});
    m_payroll.onModal([this](ui::Form &form) {
        if (auto *dialog = qobject_cast<TBSOpsies *>(&form)) {
            dialog->close();
            return int(ui::mrNone);
        }
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
            previews.push_back(preview->document());
        return int(ui::mrOk);
    });
    printPayslips(PayslipLayout::A5, parts());
    ASSERT_EQ(previews.size(), 1u);
    // Sheet 13 is in pay group 4 and is left out.
    EXPECT_EQ(printedNumbers(), (QStringList{"12"}));
    EXPECT_FALSE(CDS_BSOpsies.Active());
}

TEST_F(PayslipPrintTest, ABadPayGroupKeepsTheDialogOpen)
{
    addFullSheet();
    // Counts the presses of "Accept" that closed the dialog. The first must add 0 and the second
    // 1.
    int accepts = 0;
    m_payroll.onModal([&](ui::Form &form) {
        if (auto *dialog = qobject_cast<TBSOpsies *>(&form)) {
            dialog->UsePayGroups->click();
            dialog->StartPayGroup->setText(QStringLiteral("x"));
            dialog->EndPayGroup->setText(QStringLiteral("3"));
            dialog->AcceptButton->click();
            accepts += dialog->isVisible() ? 0 : 1;
            // The refused input must not have stored a selection.
            EXPECT_TRUE(CDS_BSOpsies.IsEmpty());
            // With 1 to 3 the range is valid, and the same dialog can be accepted without opening
            // it again.
            dialog->StartPayGroup->setText(QStringLiteral("1"));
            dialog->AcceptButton->click();
            accepts += dialog->isVisible() ? 0 : 1;
            return int(ui::mrNone);
        }
        return int(ui::mrOk);
    });
    m_payroll.dialogs();  // the conversion error is shown and answers itself
    printPayslips(PayslipLayout::A5, parts());
    EXPECT_EQ(accepts, 1);
}
