/*
 * Tests the export sheet through its public steps: open a sheet, write and format cells, then show
 * it. Values are mostly checked on the saved workbook, read back from the path that showing
 * returns, while styles and cell kinds are read from the sheet in memory. The export folder is a
 * static setting, so the fixture points it into a temporary directory for each test and resets it
 * afterwards. A sheet has to be opened before cells are written or it is shown.
 */
#include "reports/ExportSheet.h"

#include "platform/excel/Style.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/Errors.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::reports {
namespace {

using excel::CellValue;

class ExportSheetTest : public ::testing::Test {
protected:
    // Works because m_dir is a member and so exists before this body runs. The Exports subfolder
    // is only named here, not created; the last test relies on that.
    ExportSheetTest() { ExportSheet::setExportFolder(QDir(m_dir.path()).filePath(QStringLiteral("Exports"))); }
    // The setting outlives the fixture, so it is reset here, before m_dir is destroyed and its
    // directory removed.
    ~ExportSheetTest() override { ExportSheet::setExportFolder(QString()); }

    // Shows the sheet and reads the written file back.
    excel::SheetValues shown()
    {
        // Showing writes a file and opens it on the desktop, so each call to this helper counts as
        // one export.
        const QString path = m_sheet.ShowExportSheet();
        const excel::WorkbookValues book = excel::ReadWorkbook(path);
        EXPECT_EQ(book.sheetCount(), 1);
        return book.sheet(0);
    }

    QTemporaryDir m_dir;
    test::UrlRecorder m_desktop;
    ExportSheet m_sheet;
};

// Texts, forced texts and formulas as the exports write them.
TEST_F(ExportSheetTest, CellsKeepWhatTheExportsMean)
{
    m_sheet.OpenExportSheet(QStringLiteral("Values"));
    // The leading apostrophe forces text and is not stored itself, so the leading zero survives.
    m_sheet.WriteCell(1, 1, QStringLiteral("'0123456789012"));
    m_sheet.WriteCell(1, 2, QStringLiteral("'"));
    m_sheet.WriteCell(1, 3, QStringLiteral("0042"));
    m_sheet.WriteCell(1, 4, QStringLiteral("Kontantuitbetaling"));
    m_sheet.WriteCell(1, 5, QString());
    // One currency unit is 0.0001: row 3 gives 30003 units, which is 3.0003.
    for (int row = 3; row <= 9; ++row)
        m_sheet.WriteCell(row, 3, rtl::Currency::fromUnits(row * 10001));  // 3.0003 ... 9.0009
    // Replaces the 5.0005 the loop put in C5, so the sums below must skip this row.
    m_sheet.WriteCell(5, 3, QStringLiteral("not a number"));                 // counts nothing
    m_sheet.WriteCell(10, 3, QStringLiteral("=SUM(C3:C9)"));
    m_sheet.WriteCell(11, 3, QStringLiteral("=Sum(C10:C10,C3)"));  // a formula over a formula
    m_sheet.WriteCell(12, 3, QStringLiteral("=SUM(C3:C12)"));      // takes itself in: the rest counts
    m_sheet.WriteCell(3, 4, 7);
    m_sheet.WriteCell(4, 4, 1.5);
    m_sheet.WriteCell(5, 4, QDate(2024, 3, 1));
    // A null date leaves the cell empty instead of writing a serial number.
    m_sheet.WriteCell(6, 4, QDate());

    const excel::SheetValues values = shown();
    EXPECT_EQ(values.cell(1, 1), CellValue::text(QStringLiteral("0123456789012")));
    EXPECT_TRUE(values.cell(1, 2).isEmpty());
    EXPECT_EQ(values.cell(1, 3), CellValue::text(QStringLiteral("0042")));
    EXPECT_EQ(values.cell(1, 4), CellValue::text(QStringLiteral("Kontantuitbetaling")));
    EXPECT_TRUE(values.cell(1, 5).isEmpty());
    EXPECT_DOUBLE_EQ(values.cell(3, 3).toNumber(), 3.0003);
    // C5 is left out because it now holds text; the other six rows give 37.0037.
    const double sum = 3.0003 + 4.0004 + 6.0006 + 7.0007 + 8.0008 + 9.0009;
    EXPECT_NEAR(values.cell(10, 3).toNumber(), sum, 1e-9);
    EXPECT_NEAR(values.cell(11, 3).toNumber(), sum + 3.0003, 1e-9);
    // C3:C9 and C10 give 37.0037 each and C11 gives 40.0040, so C12 shows 114.0114 without its own
    // value.
    EXPECT_NEAR(values.cell(12, 3).toNumber(), 2 * sum + 3.0003 + sum, 1e-9);
    EXPECT_EQ(values.cell(3, 4), CellValue::number(7));
    EXPECT_EQ(values.cell(4, 4), CellValue::number(1.5));
    EXPECT_EQ(values.cell(5, 4), CellValue::number(excel::SerialFromDate(QDate(2024, 3, 1))));
    EXPECT_TRUE(values.cell(6, 4).isEmpty());
    // The cell stays a formula in the sheet even though reading the file gives its number.
    EXPECT_EQ(m_sheet.sheet().kind(10, 3), excel::CellKind::Formula);
}

// A total written before the rows it adds up, or a row changed after it,
// shows the sum of what the sheet holds when it is shown.
TEST_F(ExportSheetTest, TotalsFollowRowsWrittenAfterThem)
{
    m_sheet.OpenExportSheet(QStringLiteral("Totals"));
    m_sheet.WriteCell(1, 25, QStringLiteral("=Sum(Y2:Y3)"));
    m_sheet.WriteCell(2, 25, 10.25);
    m_sheet.WriteCell(3, 25, 2.0);
    m_sheet.WriteCell(4, 25, QStringLiteral("=SUM(Y1:Y1)"));
    // Y3 changes from 2 to 4 after both totals were written. Y1 must show 10.25 + 4 = 14.25, not
    // 12.25, and Y4, which sums Y1, must follow.
    m_sheet.WriteCell(3, 25, 4.0);
    const excel::SheetValues values = shown();
    EXPECT_EQ(values.cell(1, 25), CellValue::number(14.25));
    EXPECT_EQ(values.cell(4, 25), CellValue::number(14.25));
}

// Only sums are accepted, and a sum with a half-written range such as C3: is refused too. The
// error comes from WriteCell itself, so a bad formula is caught before the sheet is shown.
TEST_F(ExportSheetTest, AFormulaOtherThanASumIsRefused)
{
    m_sheet.OpenExportSheet(QStringLiteral("Formulas"));
    for (const char *formula : {"=AVERAGE(C3:C9)", "=C3+C4", "=SUM(C3:)"})
        EXPECT_THROW(m_sheet.WriteCell(1, 1, QString::fromLatin1(formula)), KovaldiError) << formula;
}

// The range steps format every cell of the range, columns of row 1 stand
// for whole columns, and the number format goes in as written.
TEST_F(ExportSheetTest, RangesAreFormattedCellByCell)
{
    m_sheet.OpenExportSheet(QStringLiteral("Formats"));
    const CellRange block = m_sheet.SheetRange(QStringLiteral("C4"), QStringLiteral("Z6"));
    EXPECT_EQ(block, CellRange(4, 3, 6, 26));
    // Corners given in reverse order yield the same range, with the top left cell first.
    EXPECT_EQ(m_sheet.SheetRange(6, 26, 4, 3), block);
    m_sheet.SetNumberFormat(block, QStringLiteral("R# ##0.00;-R# ##0.00"));
    m_sheet.SetBorders(block);
    const CellRange title = m_sheet.SheetRange(QStringLiteral("A4"), QStringLiteral("B4"));
    m_sheet.SetFillColour(title, kExportGrey);
    m_sheet.MergeRange(title);
    m_sheet.SetRangeValue(title, QStringLiteral("Totals :"));
    m_sheet.MergeRange(m_sheet.SheetRange(QStringLiteral("A9"), QStringLiteral("A9")));  // one cell: nothing to do
    m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("C1"), QStringLiteral("Z1")), 20);

    // Z6 is the last cell of the block, so it proves that the formatting reaches the far corner
    // and that all four edges are drawn on an inner cell's own style.
    const excel::CellStyle corner = m_sheet.sheet().style(6, 26);
    EXPECT_EQ(corner.numberFormat, "R# ##0.00;-R# ##0.00");
    for (excel::Border edge : {corner.top, corner.bottom, corner.left, corner.right})
        EXPECT_EQ(edge, excel::Border::Thin);
    EXPECT_EQ(m_sheet.sheet().style(4, 2).fillColour, 0xC0C0C0);
    // Column 27 lies just right of the block and C3 just above it; both must keep their defaults.
    EXPECT_EQ(m_sheet.sheet().style(4, 27).fillColour, -1);
    EXPECT_EQ(m_sheet.sheet().style(3, 3).numberFormat, QString());
    EXPECT_EQ(shown().cell(4, 1), CellValue::text(QStringLiteral("Totals :")));
    // Each corner must be a single cell, so a range passed as a corner is refused.
    EXPECT_THROW(m_sheet.SheetRange(QStringLiteral("A1:B2"), QStringLiteral("C3")), KovaldiError);
}

// Nothing reaches the disk before the sheet is shown; then each export
// gets a file of its own, named after its sheet, and the desktop opens it.
TEST_F(ExportSheetTest, EveryShownSheetIsANewFileOpenedOnTheDesktop)
{
    const QDir folder(ExportSheet::exportFolder());
    QStringList paths;
    for (int run = 1; run <= 3; ++run) {
        m_sheet.OpenExportSheet(QStringLiteral("Paysheet History"));
        m_sheet.WriteCell(1, 1, run);
        // Counted after writing but before showing, so run 1 expects 0 files and run 3 expects 2.
        EXPECT_EQ(folder.entryList(QDir::Files).size(), run - 1);
        paths << m_sheet.ShowExportSheet();
    }
    EXPECT_EQ(paths, (QStringList{folder.filePath("Paysheet History.xlsx"), folder.filePath("Paysheet History (2).xlsx"),
                                  folder.filePath("Paysheet History (3).xlsx")}));
    // Stops the test on a wrong count, since the next line indexes into the list.
    ASSERT_EQ(m_desktop.opened.size(), 3);
    EXPECT_EQ(m_desktop.opened[1], QUrl::fromLocalFile(paths[1]));
    // Reading all three files at the end shows that later exports did not overwrite earlier ones.
    for (int run = 1; run <= 3; ++run)
        EXPECT_EQ(excel::ReadWorkbook(paths[run - 1]).cell(0, 1, 1), CellValue::number(run));
}

TEST_F(ExportSheetTest, StepsBeforeASheetIsOpenAreRefused)
{
    EXPECT_THROW(m_sheet.WriteCell(1, 1, 1), KovaldiError);
    EXPECT_THROW(m_sheet.ShowExportSheet(), KovaldiError);
    // The refused show must fail before it creates the export folder.
    EXPECT_FALSE(QDir(ExportSheet::exportFolder()).exists());
}

}  // namespace
}  // namespace kv::reports
