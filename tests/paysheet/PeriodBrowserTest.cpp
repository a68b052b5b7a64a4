// Paging the employee's pay sheet back through the posted periods and
// forward to the current one: what the form shows, what it hides and
// restores, and the print of the period on show.

#include "ToolsFixture.h"

#include "data/Unitdata.h"
#include "payslips/PostedPaySheet.h"
#include "platform/report/Preview.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

class PeriodBrowser : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        setPeriods(12, 12);
        addEmployee(4, QStringLiteral("Dlamini S"));
        addEmployee(9, QStringLiteral("Pieterse K"));
        addSheet(4, QStringLiteral("Dlamini S"), {{"Hoev1", 12.0}, {"6M", 3.0}, {"Taal", "Engels"}});
        addSheet(9, QStringLiteral("Pieterse K"), {{"Hoev1", 120.0}});
        for (int period = 10; period <= 11; ++period)
            addPosted(period, 4, QStringLiteral("Dlamini S"), {{"Hoev1", double(period)}, {"Tarief1", 10.0}});
        for (int period = 9; period <= 11; ++period)
            addPosted(period, 9, QStringLiteral("Pieterse K"), {{"Hoev1", 100.0 + period}});
        setCompany({{"BKlok", 1}, {"EKlok", 9999}});
    }

    static store::DataSet &shown() { return *fd().DataSource16->dataSet(); }

    // The commands, pages and edits that browsing takes away.
    static void expectCurrentFace(TFormbstaat &f, bool current)
    {
        for (QWidget *page : {f.TabSheet2, f.TabSheet13, f.TabSheet10, f.TabSheet3, f.TabSheet12, f.TabSheet11,
                              f.TabSheet22, f.TabSheet39})
            EXPECT_EQ(f.PageControl1->isTabVisible(f.PageControl1->indexOf(page)), current) << page->objectName().toStdString();
        // The menu commands that work on the current pay sheets wait too.
        for (const char *name : {"SPOED1", "VERWERK1", "EXIT1", "Setup1", "Spesialeformulesenfunksies1",
                                 "ImportdatafromPackingTracker1", "Navigasie1", "EMailPayslips1"})
            EXPECT_EQ(f.findChild<QAction *>(QString::fromLatin1(name))->isEnabled(), current) << name;
        for (const char *name : {"VorigePeriode1", "VolgendePeriode1"})
            EXPECT_TRUE(f.findChild<QAction *>(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_EQ(f.findChild<QAction *>(QStringLiteral("RebuildHistoryfromPaysheets1"))->isEnabled(), !current);
        for (QWidget *command : std::initializer_list<QWidget *>{f.BitBtn1, f.BitBtn5, f.BPButton, f.SpeedButton61})
            EXPECT_EQ(command->isEnabled(), current) << command->objectName().toStdString();
        EXPECT_EQ(f.BitBtn23->isEnabled(), !current);
        EXPECT_EQ(f.DBText2->isVisibleTo(&f), current);
        EXPECT_EQ(f.BrowseNote->isVisibleTo(&f), !current);
        EXPECT_EQ(f.DBComboBox1->DataSource(), current ? fd().DataSource12 : fd().DataSource16);
        auto *monday6 = f.findChild<ui::DBEdit *>(QStringLiteral("DBEdit144"));
        auto *leave = f.findChild<ui::DBEdit *>(QStringLiteral("EditLeaveHrs"));
        EXPECT_EQ(monday6->DataField(), current ? QStringLiteral("6M") : QString());
        EXPECT_EQ(leave->DataField(), current ? QStringLiteral("LeaveHrs") : QString());
        EXPECT_EQ(monday6->isEnabled(), current);
        EXPECT_EQ(leave->isEnabled(), current);
        EXPECT_EQ(f.Browsing(), !current);
        EXPECT_EQ(fd().DataSource16->dataSet(), current ? static_cast<store::DataSet *>(fd().Table16)
                                                        : static_cast<store::DataSet *>(fd().Table3));
    }

    static int calendarPeriod() { return fd().Table6->FieldByName(QStringLiteral("Periodenr")).AsInteger(); }
};

// Period 12 back to 11, 10 and 9 (which holds no pay sheet of this
// employee: an empty record and a note, not somebody else's sheet), then
// forward again to the current pay sheet with everything restored.
TEST_F(PeriodBrowser, BackThroughThePostedPeriodsAndForwardAgain)
{
    TFormbstaat form;
    ASSERT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
    expectCurrentFace(form, true);

    form.SpeedButton36->click();
    expectCurrentFace(form, false);
    EXPECT_EQ(calendarPeriod(), 11);
    EXPECT_DOUBLE_EQ(shown().FieldByName(QStringLiteral("Hoev1")).AsFloat(), 11);
    EXPECT_EQ(form.EditHoev[0]->text(), QStringLiteral("11.00"));
    EXPECT_EQ(form.BrowseNote->text(), QStringLiteral("Periode 11 (gepos)"));
    EXPECT_FALSE(shown().CanModify());

    form.Volgendewerker1Click();  // Page Down keeps the employee of a posted period
    EXPECT_EQ(shown().FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
    form.VorigePeriode1Click();
    EXPECT_DOUBLE_EQ(shown().FieldByName(QStringLiteral("Hoev1")).AsFloat(), 10);
    form.SpeedButton36->click();
    EXPECT_EQ(calendarPeriod(), 9);
    EXPECT_TRUE(shown().IsEmpty());
    EXPECT_EQ(form.NaamText->text(), QString());
    EXPECT_EQ(form.BrowseNote->text(),
              QStringLiteral("Periode 9: geen betaalstaat vir 4 nie"));
    EXPECT_FALSE(form.BitBtn23->isEnabled());  // no payslip of this employee to print

    // Paging on keeps the employee, even from the empty period.
    form.SpeedButton35->click();
    EXPECT_EQ(calendarPeriod(), 10);
    EXPECT_EQ(shown().FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
    EXPECT_TRUE(form.BitBtn23->isEnabled());
    form.VolgendePeriode1Click();
    EXPECT_DOUBLE_EQ(shown().FieldByName(QStringLiteral("Hoev1")).AsFloat(), 11);
    form.SpeedButton35->click();
    EXPECT_EQ(calendarPeriod(), 12);
    expectCurrentFace(form, true);
    EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName(QStringLiteral("Hoev1")).AsFloat(), 12);
    EXPECT_EQ(form.findChild<ui::DBEdit *>(QStringLiteral("DBEdit144"))->text(), QStringLiteral("3"));
    EXPECT_TRUE(fd().Table12->Active());
    EXPECT_FALSE(fd().Table3->Filtered());
    EXPECT_TRUE(fd().Table3->CanModify());
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

// The print of a previous period prints the employee on show only, though
// the range of the company record holds both employees.
TEST_F(PeriodBrowser, ThePrintOfThePeriodOnShowHoldsOnlyThatEmployee)
{
    TFormbstaat form;
    form.SpeedButton36->click();
    ASSERT_TRUE(form.BitBtn23->isEnabled());
    std::vector<report::Document> printed;
    QStringList offered;
    {
        const ui::ScopedModalHook hook([&](ui::Form &shownForm) {
            if (auto *preview = qobject_cast<report::TPreviewForm *>(&shownForm)) {
                printed.push_back(preview->document());
                return int(ui::mrOk);
            }
            auto *koev = qobject_cast<payslips::TFormKoev *>(&shownForm);
            EXPECT_NE(koev, nullptr);
            for (int i = 0; koev && i < koev->DBLookupComboBox4->count(); ++i)
                offered << koev->DBLookupComboBox4->itemText(i);
            return int(ui::mrOk);
        });
        dialogs().answer(ui::mrYes, payslips::kPrintPaysheetQuestion);
        form.BitBtn23->click();
    }
    ASSERT_EQ(printed.size(), 1u);
    QStringList names;
    for (const report::Page &page : printed[0].pages)
        for (const report::PlacedItem &item : page.items)
            if (item.isText() && (item.text.contains(QStringLiteral("Dlamini")) || item.text.contains(QStringLiteral("Pieterse"))))
                names << item.text.trimmed();
    EXPECT_FALSE(names.isEmpty());
    EXPECT_FALSE(names.join(QLatin1Char(' ')).contains(QStringLiteral("Pieterse")));
    EXPECT_FALSE(offered.join(QLatin1Char(' ')).contains(QStringLiteral("Pieterse")));
    // Browsing goes on as before the print.
    EXPECT_TRUE(form.Browsing());
    EXPECT_EQ(fd().Table3->Filter(), QStringLiteral("Nommer = 4"));
    EXPECT_EQ(shown().FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
}

// With no earlier period the previous button changes nothing, and the next
// button does nothing in the current state; closing while browsing leaves
// the tables as the next opening expects them.
TEST_F(PeriodBrowser, AtTheFirstPeriodAndInTheCurrentState)
{
    {
        TFormbstaat form;
        form.SpeedButton35->click();
        expectCurrentFace(form, true);
        form.SpeedButton36->click();
        EXPECT_TRUE(form.Browsing());
        form.FormClose();
        EXPECT_FALSE(form.Browsing());
    }
    EXPECT_EQ(fd().DataSource16->dataSet(), static_cast<store::DataSet *>(fd().Table16));
    EXPECT_FALSE(fd().Table3->Filtered());

    setPeriods(1, 1);
    TFormbstaat form;
    form.SpeedButton36->click();
    expectCurrentFace(form, true);
    EXPECT_EQ(calendarPeriod(), 1);
}

}  // namespace
}  // namespace kv::paysheet::test
