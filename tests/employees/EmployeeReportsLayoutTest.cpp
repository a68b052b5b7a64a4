#include "employees/EmployeeReportsLayout.h"

#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

namespace kv::employees {
namespace {

using report::BandKind;

EmployeeReport summary()
{
    return {QStringLiteral("Start and Dismissal Dates - Summary"),
            {QStringLiteral("TOETS"), QStringLiteral("Kovaldi Toets (Edms) Bpk")},
            {QStringLiteral("Start Date"), QStringLiteral("Dismissal Date"), QStringLiteral("Equity Reason")},
            {{{"2", "Dlamini [Page#] T", "ID:", "8001015009087"},
              {{"2015/03/02", "2018/08/31", "Resignation"}, {"2020/01/06", "", ""}}},
             {{"9", "Jansen P", "", ""}, {}},
             {{"12", "Botha C", "", ""}, {{"2014/07/01", "", ""}}}},
            {QStringLiteral("Page: [Page#]"), QStringLiteral("Printed: [Date], [Time]")}};
}

class EmployeeReportLayout : public ::testing::Test {
protected:
    report::Document prepare(const EmployeeReport &r)
    {
        fillEmployeeReportRows(r, m_rows);
        auto layout = employeeReportLayout(r, m_rows);
        layout->printDateTime = QDateTime(QDate(2024, 6, 3), QTime(14, 5, 9));
        return report::Prepare(*layout);
    }

    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
    store::ClientDataSet m_rows{QStringLiteral("rows")};
};

TEST_F(EmployeeReportLayout, SectionsPrintTheirHeadingsAndLines)
{
    const report::Document doc = prepare(summary());
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_EQ(page.orientation, report::Orientation::Portrait);
    EXPECT_EQ(page.texts(BandKind::ReportTitle),
              QStringList({"Start and Dismissal Dates - Summary", "TOETS", "Kovaldi Toets (Edms) Bpk"}));
    EXPECT_EQ(page.texts(BandKind::PageHeader), QStringList({"Start Date", "Dismissal Date", "Equity Reason"}));
    // A name is a value: its brackets are not a variable.
    EXPECT_EQ(page.texts(BandKind::GroupHeader),
              QStringList({"2", "Dlamini [Page#] T", "ID:", "8001015009087", "9", "Jansen P", "", "", "12", "Botha C",
                           "", ""}));
    // The section without lines shows its heading only.
    EXPECT_EQ(page.texts(BandKind::MasterData),
              QStringList({"2015/03/02", "2018/08/31", "Resignation", "2020/01/06", "", "", "2014/07/01", "", ""}));
    EXPECT_EQ(page.texts(BandKind::PageFooter), QStringList({"Page: 1", "Printed: 2024/06/03, 14:05:09"}));
}

TEST_F(EmployeeReportLayout, WideListsTurnTheSheetAndLabelsGetTheirColumn)
{
    EmployeeReport tariffs{QStringLiteral("Tariffs - Confidential"), {}, {"No", "Name", "JobName", "Grading",
                           "Tariff", "ID Number", "Start Date", "Dismissal Date"},
                           {{{}, {{"2", "Dlamini T", "Klerk", "", "37.50", "8001015009087", "2024/03/01", ""}}}},
                           {}};
    const report::Document wide = prepare(tariffs);
    EXPECT_EQ(wide.pages.at(0).orientation, report::Orientation::Landscape);
    EXPECT_TRUE(wide.pages[0].texts(BandKind::GroupHeader).isEmpty());
    EXPECT_EQ(wide.pages[0].texts(BandKind::MasterData).at(4), QStringLiteral("37.50"));

    EmployeeReport profile{QStringLiteral("EMPLOYEES GENERAL PERSONAL INFO"), {}, {},
                           {{{"Botha C"}, {{"Number:", "12"}, {"Surname:", "Botha"}}}}, {}};
    const report::Document labels = prepare(profile);
    const report::PlacedItem *label = labels.pages.at(0).findText(QStringLiteral("Surname:"));
    const report::PlacedItem *value = labels.pages.at(0).findText(QStringLiteral("Botha"));
    ASSERT_TRUE(label && value);
    EXPECT_NEAR(value->rect.left - label->rect.left, 60, 1e-9);
}

TEST_F(EmployeeReportLayout, WithoutAPreviewSetTheReportEngineShowsTheLaidOutReport)
{
    const EmployeeReportPreview previous = setEmployeeReportPreview({});
    int pages = 0;
    QString title;
    {
        ui::ScopedModalHook hook([&](ui::Form &form) {
            auto &preview = dynamic_cast<report::TPreviewForm &>(form);
            pages = preview.pageCount();
            title = preview.document().pages.at(0).texts(BandKind::ReportTitle).value(0);
            return int(ui::mrOk);
        });
        previewEmployeeReport(summary());
    }
    setEmployeeReportPreview(previous);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(title, QStringLiteral("Start and Dismissal Dates - Summary"));
}

}  // namespace
}  // namespace kv::employees
