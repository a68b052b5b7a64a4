// The form "Excel Summary": the choice it asks for, the month setup's
// cancel, the progress over every employee of every block, the close that
// waits for a running summary, and the caption animation.

#include "AccountSummaryFixture.h"

#include "platform/rtl/RtlErrors.h"
#include "platform/ui/ProgressForm.h"
#include "reports/UnitExcelSummary.h"
#include "setup/UnitPeriodMonthSetup.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QTimer>

namespace kv::reports::test {
namespace {

class ExcelSummaryForm : public AccountSummaryFixture {
protected:
    void SetUp() override
    {
        setCompany(QStringLiteral("Toets Bpk"));
        setPeriods(1, 3);
        setEmployees({{1, QStringLiteral("Mokoena T.P.")}, {2, QStringLiteral("Naidoo R.")}});
        setAccounts(20);
        setHistory({{1, 1, 1, 100}, {2, 3, 1, 200}});
        setMonths({{QStringLiteral("March"), 1, 1},
                   {QStringLiteral("April"), std::nullopt, 2},
                   {QStringLiteral("May"), 2, 2},
                   {QStringLiteral("June"), 3, 3}});
    }

    // Shows the form modally; `drive` works it, and `monthSetup` answers
    // the month setup form each time it is shown (Export when not given).
    void show(const std::function<void(TFormExcelSummary &)> &drive,
              const std::function<int(setup::TFormPeriodMonthSetup &)> &monthSetup = {})
    {
        m_payroll.onModal([&](ui::Form &shown) {
            if (auto *summary = qobject_cast<TFormExcelSummary *>(&shown)) {
                drive(*summary);
                return int(ui::mrNone);
            }
            auto *months = qobject_cast<setup::TFormPeriodMonthSetup *>(&shown);
            EXPECT_NE(months, nullptr);
            if (!months)
                return int(ui::mrCancel);
            ++m_monthSetups;
            if (monthSetup)
                return monthSetup(*months);
            months->ExportClick();
            return int(ui::mrOk);
        });
        TFormExcelSummary form;
        m_result = form.ShowModal();
    }

    static bool choiceLayout(TFormExcelSummary &form)
    {
        return !form.Panel1->isVisibleTo(&form) && form.Panel2->isVisibleTo(&form) && form.Panel3->isVisibleTo(&form)
            && form.size() == QSize(300, 130);
    }

    int m_result = ui::mrNone;
    int m_monthSetups = 0;
};

TEST_F(ExcelSummaryForm, ExportWithoutAChoiceOnlyWarns)
{
    m_payroll.dialogs().answer(ui::mrOk);
    show([&](TFormExcelSummary &form) {
        EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
        form.SpeedButton1Click();
        EXPECT_EQ(m_payroll.dialogs().shown().size(), 1u);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(choiceLayout(form));
        form.SpeedButton2Click();
    });
    ASSERT_EQ(m_payroll.dialogs().shown().size(), 1u);
    const ui::ShownDialog &warning = m_payroll.dialogs().shown().front();
    EXPECT_EQ(warning.text, QStringLiteral("Select the type of summary first."));
    EXPECT_EQ(warning.type, ui::mtWarning);
    EXPECT_EQ(warning.buttons, ui::MsgDlgButtons(ui::mbOK));
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_EQ(m_monthSetups, 0);
}

// Cancel in the month setup writes nothing and leaves the form to choose
// again; the summary then chosen runs and closes the form.
TEST_F(ExcelSummaryForm, CancelledMonthSetupWritesNothingAndTheFormStaysOpen)
{
    show(
        [&](TFormExcelSummary &form) {
            form.ComboBox1->setCurrentIndex(1);
            form.SpeedButton1Click();
            EXPECT_EQ(workbooksShown(), 0);
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(choiceLayout(form));
            EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
            EXPECT_FALSE(form.Timer1->isActive());

            form.ComboBox1->setCurrentIndex(0);
            form.SpeedButton1Click();
            EXPECT_FALSE(form.isVisible()) << "a finished summary closes the form";
        },
        [](setup::TFormPeriodMonthSetup &months) {
            months.CancelClick();
            return int(ui::mrCancel);
        });
    EXPECT_EQ(m_monthSetups, 1);
    EXPECT_EQ(workbooksShown(), 1);
    const excel::WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_EQ(book.cell(0, 2, 1), excel::CellValue::text(QStringLiteral("Period: 1")));
}

// The bar steps once for every employee in every period or month row,
// those that give no block included, and so ends at its maximum when the
// workbook is shown; the form then closes, the timer stopped, the
// employees left in the order "Snumeries" and the history unfiltered.
TEST_F(ExcelSummaryForm, TheBarStepsOverEveryEmployeeOfEveryBlock)
{
    struct Case {
        int kind;
        int maximum;  // employees x periods, or x month rows
    };
    for (const Case &c : {Case{0, 2 * 3}, Case{1, 2 * 4}}) {
        SCOPED_TRACE(c.kind);
        int highest = 0;
        int steps = 0;
        QRect busy;
        show([&](TFormExcelSummary &form) {
            QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
                highest = std::max(highest, value);
                steps += value > 0 ? 1 : 0;
                if (value == 1)
                    busy = QRect(form.pos(), form.size());
            });
            form.ComboBox1->setCurrentIndex(c.kind);
            form.SpeedButton1Click();
            EXPECT_EQ(form.ProgressBar1->Max(), c.maximum);
            EXPECT_EQ(form.ProgressBar1->Position(), 0);
            EXPECT_FALSE(form.Timer1->isActive());
            EXPECT_TRUE(choiceLayout(form));
        });
        EXPECT_EQ(highest, c.maximum);
        EXPECT_EQ(steps, c.maximum);
        // Busy, the form is wider and stands in the middle of its monitor.
        const QRect monitor = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(busy, QRect(monitor.left() + (monitor.width() - 500) / 2,
                              monitor.top() + (monitor.height() - 140) / 2, 500, 140));
        EXPECT_EQ(m_result, int(ui::mrCancel));
        EXPECT_EQ(takeShownPath().isEmpty(), false);
        EXPECT_EQ(fd().Table12->IndexName(), QStringLiteral("Snumeries"));
        EXPECT_FALSE(fd().Table21->Active()) << "the form closed what it opened";
        EXPECT_TRUE(fd().Table21->Filter().isEmpty());
        EXPECT_FALSE(fd().Table21->Filtered());
    }
}

// The close box during a summary waits: the summary reads on to its end,
// and then the form closes.
TEST_F(ExcelSummaryForm, ACloseDuringTheSummaryWaitsForItsEnd)
{
    bool closedEarly = false;
    show([&](TFormExcelSummary &form) {
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
            if (value == 1) {
                form.close();
                closedEarly = !form.isVisible() || !fd().Table21->Active();
            }
        });
        form.ComboBox1->setCurrentIndex(0);
        form.SpeedButton1Click();
    });
    EXPECT_FALSE(closedEarly);
    const excel::WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_EQ(book.cell(0, 7, 1), excel::CellValue::text(QStringLiteral("Period: 3")));
}

// A summary whose workbook cannot be written ends with the error; the
// form then offers its choice again instead of staying busy.
TEST_F(ExcelSummaryForm, AFailedSummaryOffersTheChoiceAgain)
{
    breakExportFolder();
    show([&](TFormExcelSummary &form) {
        form.ComboBox1->setCurrentIndex(0);
        EXPECT_THROW(form.SpeedButton1Click(), rtl::InOutError);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(choiceLayout(form));
        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_TRUE(fd().Table21->Active());
        form.SpeedButton2Click();
    });
    EXPECT_EQ(workbooksShown(), 0);
}

TEST_F(ExcelSummaryForm, TheCaptionCyclesThroughTheDots)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"Exporting", "Exporting."},   {"Exporting.", "Exporting.."}, {"Exporting..", "Exporting..."},
        {"Exporting...", "Exporting"}, {"anything", "Exporting"},
    };
    TFormExcelSummary form;
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Exporting"));
    EXPECT_EQ(form.Timer1->interval(), 500);
    for (const auto &[current, next] : cases) {
        form.Label1->setText(current);
        form.Timer1Timer();
        EXPECT_EQ(form.Label1->text(), next) << current.toStdString();
    }
}

}  // namespace
}  // namespace kv::reports::test
