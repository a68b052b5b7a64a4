#include "setup/UnitPeriodMonthSetup.h"

#include "CalendarFixture.h"

#include "data/Unitdata.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <functional>

namespace kv::setup::test {
namespace {

class PeriodMonthSetup : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_months.SetDatabaseName(s_payroll->payrollFolder());
        m_months.SetTableName(QStringLiteral("Rekon"));
        m_months.Open();
        m_months.EmptyTable();
        for (const char *month : {"March", "April"}) {
            m_months.Append();
            m_months["Month"].SetAsString(QString::fromLatin1(month));
            m_months["StartPer"].SetAsInteger(1);
            m_months["EndPer"].SetAsInteger(4);
            m_months.Post();
        }
        m_months.First();
    }

    // The stored first and last period of each month.
    std::vector<std::pair<int, int>> storedMonths()
    {
        store::Table t;
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(QStringLiteral("Rekon"));
        t.Open();
        std::vector<std::pair<int, int>> out;
        for (t.First(); !t.Eof(); t.Next())
            out.emplace_back(t["StartPer"].AsInteger(), t["EndPer"].AsInteger());
        return out;
    }

    // Shows the form through the caller's road; `drive` works it and says
    // how it is left.
    bool run(const std::function<int(TFormPeriodMonthSetup &)> &drive)
    {
        s_payroll->onModal([&](ui::Form &shown) {
            auto *form = qobject_cast<TFormPeriodMonthSetup *>(&shown);
            EXPECT_NE(form, nullptr);
            return form ? drive(*form) : int(ui::mrCancel);
        });
        return periodMonthsConfirmed(m_months);
    }

    void choose(TFormPeriodMonthSetup &form, int row, int column, const QString &number)
    {
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(row, column));
        QComboBox *list = column == 1 ? form.ComboBox1 : form.ComboBox2;
        EXPECT_TRUE(list->isVisible());
        list->setCurrentIndex(list->findText(number));
        emit list->activated(list->currentIndex());
    }

    store::Table m_months;
};

// A month whose periods were renumbered is corrected and the export goes
// ahead in one visit; each choice is posted at once.
TEST_F(PeriodMonthSetup, AMonthIsCorrectedAndTheExportGoesAhead)
{
    calendar().Open();
    for (int no : {12, 10, 11, 13})
        addPeriod({no, d(2025, 3, no), d(2025, 3, no + 6)});
    calendar().Last();
    const bool exported = run([&](TFormPeriodMonthSetup &form) {
        form.show();
        QStringList items;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            items << form.ComboBox1->itemText(i);
        EXPECT_EQ(items, (QStringList{"10", "11", "12", "13"}));
        EXPECT_EQ(calendar()["Periodenr"].AsInteger(), 10);  // back at the first row

        // The list lies over the cell it edits and shows its number.
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 2));
        EXPECT_TRUE(form.ComboBox2->isVisible());
        EXPECT_FALSE(form.ComboBox1->isVisible());
        EXPECT_EQ(form.ComboBox2->geometry(), form.DBGrid1->visualRect(form.DBGrid1->currentIndex()));
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        EXPECT_FALSE(form.ComboBox1->isVisible() || form.ComboBox2->isVisible());

        choose(form, 1, 1, QStringLiteral("12"));
        choose(form, 1, 2, QStringLiteral("13"));
        EXPECT_EQ(storedMonths(), (std::vector<std::pair<int, int>>{{1, 4}, {12, 13}}));
        form.ExportClick();
        return int(ui::mrOk);
    });
    EXPECT_TRUE(exported);
}

// Cancel stops the export and keeps the choices; so does the title bar's close.
TEST_F(PeriodMonthSetup, CancelAndTheTitleBarStopTheExport)
{
    calendar().Open();
    addPeriod({5, d(2025, 4, 1), d(2025, 4, 7)});
    EXPECT_FALSE(run([&](TFormPeriodMonthSetup &form) {
        form.show();
        choose(form, 0, 1, QStringLiteral("5"));
        form.CancelClick();
        return int(ui::mrCancel);
    }));
    EXPECT_EQ(storedMonths().front(), std::make_pair(5, 4));
    EXPECT_FALSE(run([&](TFormPeriodMonthSetup &) { return int(ui::mrCancel); }));
}

// F5 in the month grid opens the list of the selected column; with an
// empty calendar the lists are empty and nothing is chosen.
TEST_F(PeriodMonthSetup, F5OpensTheListAndAnEmptyCalendarOffersNothing)
{
    EXPECT_TRUE(run([&](TFormPeriodMonthSetup &form) {
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(form.ComboBox1->count(), 0);
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 1));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(form.DBGrid1, &release);
        EXPECT_EQ(QApplication::focusWidget(), form.ComboBox1);
        form.ComboBox1Change();
        form.ExportClick();
        return int(ui::mrOk);
    }));
    EXPECT_EQ(storedMonths(), (std::vector<std::pair<int, int>>{{1, 4}, {1, 4}}));
}

}  // namespace
}  // namespace kv::setup::test
