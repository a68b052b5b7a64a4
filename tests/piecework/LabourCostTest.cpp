// The labour-cost reports printed and exported: the layouts laid out into
// pages, and the workbooks read back cell by cell with their widths, merges,
// frames and grey caption rows.

#include "piecework/LabourCost.h"
#include "piecework/UnitPiecework.h"

#include "PieceworkFixture.h"

#include "platform/excel/WorkbookValues.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateText.h"
#include "platform/store/ClientDataSet.h"
#include "reports/ExportSheet.h"
#include "support/UrlRecorder.h"
#include "XlsxParts.h"

#include <QDir>
#include <QTemporaryDir>

namespace kv::piecework {
namespace {

class LabourCost : public test::PieceworkTest {
protected:
    LabourCost()
    {
        reports::ExportSheet::setExportFolder(m_exports.path());
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        setCompany({{"FirmaNaam", "Boord Bpk"}});
        store::Table &calendar = *fd().Table6;
        while (!calendar.IsEmpty()) {
            calendar.First();
            calendar.Delete();
        }
        for (int n = 1; n <= 3; ++n)
            addRow(calendar, {{"Periodenr", n}, {"Begindatum", QDate(2026, n, 1)}, {"Einddatum", QDate(2026, n, 28)}});
        for (const char *account : {"Orchard", "Shed", "Tunnel", "Empty"})
            addRow(*fd().TableCostingAccounts, {{"CostingAccount", account}});
        addActivity("Apples", 3, 2);
        addActivity("Pears", 3, 2);
        posted(1, "Orchard", "Apples", 250.5, 10, {{7, 10, 2, 20, 7.25}});
        posted(2, "Orchard", "Pears", 20, 5, {{7, 5, 2, 10, 2}});
        posted(3, "Shed", "Apples", 30, 15, {{7, 15, 2, 30, 0}});
        posted(4, "Tunnel", "Pears", 1.25, 1, {{7, 1, 1.25, 1.25, 1}});
    }
    ~LabourCost() override { reports::ExportSheet::setExportFolder(QString()); }

    void posted(int no, const char *account, const char *activity, double cost, double qty,
                const std::vector<Line> &lines)
    {
        addBundle(no, QString::fromLatin1(activity), lines, 2, true);
        fd().TablePWMain->Edit();
        setAll(*fd().TablePWMain, {{"CostingAccount", account}, {"Cost", cost}, {"TotQty", qty}});
        fd().TablePWMain->Post();
    }

    QString date(int month, int day) { return rtl::DateToStr(QDate(2026, month, day)); }

    // The report of periods 1 to 3 built, its sheet filled and shown; the
    // path of the workbook written.
    QString exported(CostReport report)
    {
        LabourCostReports reports;
        reports.create(fd(), report, "1", "3");
        reports::ExportSheet sheet;
        fillLabourCostSheet(sheet, reports, report, fd(), "1", "3");
        return sheet.ShowExportSheet();
    }

    QTemporaryDir m_exports;
    kv::test::UrlRecorder m_desktop;
};

TEST_F(LabourCost, TheCostingAccountWorkbookCellByCell)
{
    const QString path = exported(CostReport::CostingAccount);
    ASSERT_EQ(m_desktop.opened.size(), 1);

    const excel::WorkbookValues book = excel::ReadWorkbook(path);
    EXPECT_EQ(book.sheetNames(), QStringList{"Costing Account"});
    const excel::SheetValues &cells = book.sheet(0);
    const QString heading = "Company: Boord Bpk     Payroll: TOETS     Periods: 1 - " + date(1, 1) + " to 3 - "
                            + date(3, 28);
    EXPECT_EQ(cells.cell(1, 1).toText(), heading);
    EXPECT_TRUE(cells.cell(2, 1).isEmpty());
    const QStringList captions{"CostingAccount", "TotalCost", "Total Man Hours", "Total Qty"};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(cells.cell(3, c).toText(), captions[c - 1]);
    struct Row {
        const char *account;
        double cost, hours, qty;
    } const rows[] = {{"Orchard", 270.5, 9.25, 15}, {"Shed", 30, 0, 15}, {"Tunnel", 1.25, 1, 1}};
    int r = 4;
    for (const Row &row : rows) {
        EXPECT_EQ(cells.cell(r, 1).toText(), row.account);
        EXPECT_EQ(cells.cell(r, 2).toNumber(), row.cost) << row.account;
        EXPECT_EQ(cells.cell(r, 3).toNumber(), row.hours) << row.account;
        EXPECT_TRUE(cells.cell(r, 3).isNumber()) << row.account;  // 0 hours written as 0
        EXPECT_EQ(cells.cell(r, 4).toNumber(), row.qty) << row.account;
        ++r;
    }
    EXPECT_TRUE(cells.cell(7, 1).isEmpty());  // "Empty" had no cost

    const excel::test::XlsxParts parts(path);
    EXPECT_EQ(parts.merges(1), QStringList{"A1:D1"});
    const std::map<int, double> widths = parts.columnWidths(1);
    EXPECT_NEAR(widths.at(1), 50, 0.75);
    for (int c = 2; c <= 4; ++c)
        EXPECT_NEAR(widths.at(c), 20, 0.75) << c;
    for (int row : {1, 3, 4, 5, 6}) {
        for (const char *column : {"A", "B", "C", "D"}) {
            const excel::CellStyle style = parts.cellStyle(1, QString::fromLatin1(column) + QString::number(row));
            EXPECT_NE(style.top, excel::Border::None) << column << row;
            EXPECT_NE(style.right, excel::Border::None) << column << row;
            EXPECT_EQ(style.fillColour, row == 3 ? 0xC0C0C0 : -1) << column << row;
        }
    }
}

TEST_F(LabourCost, TheTwoLevelWorkbookOfActivitiesPerAccount)
{
    const QString path = exported(CostReport::ActivitiesPerAccount);
    const excel::SheetValues cells = excel::ReadWorkbook(path).sheet(0);
    // From row 3: account, captions, its activities, an empty row; for each account.
    const std::vector<std::pair<QString, double>> expected{
        {"Orchard", 270.5}, {"Activity", 0}, {"Apples", 250.5}, {"Pears", 20}, {"", 0},
        {"Shed", 30},       {"Activity", 0}, {"Apples", 30},    {"", 0},       {"Tunnel", 1.25},
        {"Activity", 0},    {"Pears", 1.25}, {"", 0},
    };
    int row = 3;
    for (const auto &[text, amount] : expected) {
        EXPECT_EQ(cells.cell(row, 1).toText(), text) << row;
        if (text == "Orchard" || text == "Shed" || text == "Tunnel") {
            EXPECT_EQ(cells.cell(row, 4).toNumber(), amount) << row;
        } else if (!text.isEmpty() && text != "Activity") {
            EXPECT_EQ(cells.cell(row, 2).toNumber(), amount) << row;
        }
        ++row;
    }
    EXPECT_EQ(cells.cell(6, 3).toNumber(), 2);  // Pears' man hours
    EXPECT_EQ(cells.cell(4, 3).toText(), "Total Man Hours");
    const excel::test::XlsxParts parts(path);
    EXPECT_EQ(parts.merges(1), (QStringList{"A1:D1", "A3:C3", "A8:C8", "A12:C12"}));
    EXPECT_EQ(parts.cellStyle(1, "D3").fillColour, 0xC0C0C0);
    EXPECT_EQ(parts.cellStyle(1, "D4").fillColour, 0xC0C0C0);
    EXPECT_EQ(parts.cellStyle(1, "D5").fillColour, -1);
    EXPECT_EQ(parts.cellStyle(1, "A7").top, excel::Border::None);  // the empty row
    EXPECT_NE(parts.cellStyle(1, "A6").bottom, excel::Border::None);
}

TEST_F(LabourCost, ThePrintedReportsCarryTheirTitlesAndTotals)
{
    LabourCostReports reports;
    reports.create(fd(), CostReport::CostingAccount, "1", "3");
    reports.setPeriodCaptions(fd(), "1", "3");
    fd().Tablemagt->First();
    QStringList texts = test::textsOf(report::Prepare(*labourCostLayout(reports, CostReport::CostingAccount, fd())));
    EXPECT_TRUE(texts.contains("Labour Cost per Costing Account"));
    EXPECT_TRUE(texts.contains("Boord Bpk"));
    EXPECT_TRUE(texts.contains("From Period: 1 - " + date(1, 1) + " to 3 - " + date(3, 28)));
    EXPECT_TRUE(texts.contains("Total:"));
    EXPECT_TRUE(texts.contains("301.75"));  // the cost of the three accounts
    EXPECT_TRUE(texts.contains("Total Man hours"));

    reports.create(fd(), CostReport::ActivitiesPerAccount, "1", "3");
    texts = test::textsOf(report::Prepare(*labourCostLayout(reports, CostReport::ActivitiesPerAccount, fd())));
    EXPECT_TRUE(texts.contains("Labour Cost - Activities per Costing Account"));
    EXPECT_EQ(texts.count("Activity"), 3);  // a caption line per account
    EXPECT_EQ(texts.count("Apples"), 2);
    EXPECT_FALSE(texts.contains("Total:"));
}

TEST_F(LabourCost, PrintAndExportRefuseAnEmptyReport)
{
    TFormPiecework form;
    form.show();
    form.ComboBox4->setCurrentIndex(2);  // a From after the To: no bundles
    form.ComboBox5->setCurrentIndex(0);
    form.BitBtn19Click();
    EXPECT_TRUE(form.BitBtn20->isEnabled());
    form.BitBtn20Click();
    EXPECT_EQ(dialogs().last().text, "First generate report before printing.");
    form.BitBtn28Click();
    EXPECT_EQ(dialogs().last().text, "First generate report before printing.");
    EXPECT_TRUE(QDir(m_exports.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

}  // namespace
}  // namespace kv::piecework
