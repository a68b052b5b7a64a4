// The period register workbook read back from the file shown: its heading
// rows and merges, the day columns from C, "Nr" after the last day, the
// borders from A to the "Nr" column, and runs of any length.

#include "attendance/registers/PeriodWorkbook.h"

#include "platform/excel/Cells.h"
#include "platform/excel/Style.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "reports/ExportSheet.h"
#include "support/UrlRecorder.h"

#include "../../platform/excel/XlsxParts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::attendance::registers {
namespace {

using excel::CellValue;
using excel::ColumnName;

// Day numbers and employee numbers are expected as text too, so "01" keeps its leading zero.
CellValue text(const QString &s)
{
    return CellValue::text(s);
}

// Gives each test its own export folder, an employee list held in a data set and a recorder for
// the files that would be opened. A test fills the list with add, lets written make and show the
// register, and reads the workbook back from the path returned.
class PeriodWorkbook : public ::testing::Test {
protected:
    PeriodWorkbook()
    {
        // The export folder is a static setting of ExportSheet, not part of m_sheet, so it has to
        // point into the temporary folder before a register is written.
        reports::ExportSheet::setExportFolder(QDir(m_dir.path()).filePath(QStringLiteral("Exports")));
        // The fields are defined first, because CreateDataSet builds the data set from them.
        sheets.FieldDefs().field(QStringLiteral("Nommer"), store::FieldType::Smallint).str(QStringLiteral("Naam"), 30);
        sheets.CreateDataSet();
    }
    // The static setting outlives the fixture, so it is emptied before m_dir removes the folder it
    // points to.
    ~PeriodWorkbook() override { reports::ExportSheet::setExportFolder(QString()); }

    void add(int number, const QString &name)
    {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(name);
        sheets.Post();
    }

    // Writes the register of the two dates and returns the file shown.
    QString written(const QString &start, const QString &end)
    {
        PeriodHeading h{start, end, QStringLiteral("Toets Bpk"), QStringLiteral("07h00 to 17h00"),
                        QStringLiteral("13h00 to 14h00")};
        writePeriodRegister(m_sheet, h, sheets);
        const QString path = m_sheet.ShowExportSheet();
        // One register must open exactly one file. The record is cleared afterwards so that a test
        // that calls this in a loop counts from 0 again.
        EXPECT_EQ(m_desktop.opened.size(), 1);
        m_desktop.opened.clear();
        return path;
    }

    // Rows and columns both count from 1: row 7, column 34 is "AH7".
    static QString cellName(int row, int column) { return ColumnName(column) + QString::number(row); }

    // Fixes the date format to the one the tests write their dates in, whatever the machine's own
    // settings are. Members are destroyed in reverse order, so m_sheet goes before the temporary
    // folder that holds its files.
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
    QTemporaryDir m_dir;
    test::UrlRecorder m_desktop;
    reports::ExportSheet m_sheet;
    store::ClientDataSet sheets{QStringLiteral("Sheets")};
};

// March: days in C to AG, "Nr" in AH, borders on rows 5, 6 and every
// employee row from A to AH and nowhere else.
TEST_F(PeriodWorkbook, TheMarchRegister)
{
    add(1, QStringLiteral("Anna"));
    // Number 7 in second place keeps the two number columns apart: column A must show 7 and the
    // "Nr" column the running count 2.
    add(7, QStringLiteral("=Ben"));
    const QString path = written(QStringLiteral("2024/03/01"), QStringLiteral("2024/03/31"));
    const excel::WorkbookValues book = excel::ReadWorkbook(path);
    ASSERT_EQ(book.sheetCount(), 1);
    const excel::SheetValues &s = book.sheet(0);
    EXPECT_EQ(s.cell(1, 1), text(QStringLiteral("Attendance Register: 2024/03/01 To 2024/03/31")));
    EXPECT_EQ(s.cell(2, 1), text(QStringLiteral("Toets Bpk")));
    EXPECT_EQ(s.cell(3, 1), text(QStringLiteral("Time Worked: 07h00 to 17h00 Time Off: 13h00 to 14h00")));
    for (int column = 1; column <= 40; ++column)
        EXPECT_TRUE(s.cell(4, column).isEmpty()) << column;
    EXPECT_TRUE(s.cell(5, 1).isEmpty());
    EXPECT_TRUE(s.cell(5, 2).isEmpty());
    EXPECT_EQ(s.cell(5, excel::ColumnNumber(QStringLiteral("C"))), text(QStringLiteral("01")));
    EXPECT_EQ(s.cell(5, excel::ColumnNumber(QStringLiteral("AG"))), text(QStringLiteral("31")));
    EXPECT_TRUE(s.cell(5, excel::ColumnNumber(QStringLiteral("AH"))).isEmpty());
    // 1 March 2024 is a Friday, so the list starts there and day % 7 walks through it. Day index
    // 30 gives 2, a Sunday for the 31st. "Wen" is the spelling the register uses.
    const QStringList march{"Fri", "Sat", "Sun", "Mon", "Tue", "Wen", "Thu"};
    QStringList row6;
    // 34 columns are the number, the name, 31 days and "Nr".
    for (int column = 1; column <= 34; ++column)
        row6 << s.cell(6, column).toText();
    QStringList expected{"Number", "Name"};
    for (int day = 0; day < 31; ++day)
        expected << march[day % 7];
    expected << "Nr";
    EXPECT_EQ(row6, expected);
    EXPECT_EQ(s.cell(7, 1), text(QStringLiteral("1")));
    EXPECT_EQ(s.cell(7, 2), text(QStringLiteral("Anna")));
    EXPECT_EQ(s.cell(7, 34), text(QStringLiteral("1")));
    EXPECT_EQ(s.cell(8, 1), text(QStringLiteral("7")));
    EXPECT_EQ(s.cell(8, 2), text(QStringLiteral("=Ben"))) << "a name is text, never a formula";
    EXPECT_EQ(s.cell(8, 34), text(QStringLiteral("2")));
    // Six heading rows and two employees make 8 rows.
    EXPECT_EQ(s.usedRange(), excel::CellRange(1, 1, 8, 34));

    const excel::test::XlsxParts parts(path);
    EXPECT_EQ(parts.merges(1), (QStringList{"A1:L1", "A2:L2", "A3:L3"}));
    excel::CellStyle framed;
    framed.top = framed.bottom = framed.left = framed.right = excel::Border::Thin;
    // Both loops go one past the used range, to row 9 and column 35, so a border that spills over
    // the edge is caught as well as one that is missing.
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 35; ++column) {
            const bool inside = row >= 5 && row <= 8 && column <= 34;
            EXPECT_EQ(parts.cellStyle(1, cellName(row, column)), inside ? framed : excel::CellStyle())
                << cellName(row, column).toStdString();
        }
    }
}

// More days than 104 column letters hold: the columns run on, "Nr" after
// the last of them.
TEST_F(PeriodWorkbook, RunsOfAnyLength)
{
    add(1, QStringLiteral("Anna"));
    // The days start in column 3, so "Nr" stands in column 3 + days: 1 day gives 4, which is D,
    // and 101 days give 104, which is CZ. The rows of 150 and 366 days go beyond that column.
    const struct {
        const char *start;
        const char *end;
        const char *firstDay;
        int days;
        const char *nrColumn;
    } cases[] = {
        {"2024/03/01", "2024/03/01", "01", 1, "D"},
        {"2024/03/10", "2024/03/01", "10", 10, "M"},  // the to-date first: from the from-date on
        {"2024/01/01", "2024/04/10", "01", 101, "CZ"},
        {"2024/01/01", "2024/05/29", "01", 150, "EW"},
        {"2024/01/01", "2024/12/31", "01", 366, "NE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        const QString path = written(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        const excel::SheetValues s = excel::ReadWorkbook(path).sheet(0);
        const int nr = excel::ColumnNumber(QString::fromLatin1(c.nrColumn));
        // Checks the table's own column letters against its day count before they are used to find
        // cells.
        EXPECT_EQ(nr, 3 + c.days);
        EXPECT_EQ(s.cell(5, 3), text(QString::fromLatin1(c.firstDay)));
        // The last day stands directly before "Nr", and the day number row stops there.
        EXPECT_FALSE(s.cell(5, nr - 1).isEmpty());
        EXPECT_TRUE(s.cell(5, nr).isEmpty());
        EXPECT_EQ(s.cell(6, nr), text(QStringLiteral("Nr")));
        EXPECT_EQ(s.cell(7, nr), text(QStringLiteral("1")));
        const excel::test::XlsxParts parts(path);
        EXPECT_EQ(parts.cellStyle(1, cellName(7, nr)).right, excel::Border::Thin);
        EXPECT_EQ(parts.cellStyle(1, cellName(7, nr + 1)), excel::CellStyle());
    }
}

TEST_F(PeriodWorkbook, TheDaysOfARun)
{
    // The run crosses the end of February in a leap year, so the 29th must be there and March must
    // start again at "01".
    const std::vector<PeriodDay> days = periodDays(QDate(2024, 2, 27), QDate(2024, 3, 2));
    const std::vector<PeriodDay> expected{{QDate(2024, 2, 27), "Tue", "27"},
                                          {QDate(2024, 2, 28), "Wen", "28"},
                                          {QDate(2024, 2, 29), "Thu", "29"},
                                          {QDate(2024, 3, 1), "Fri", "01"},
                                          {QDate(2024, 3, 2), "Sat", "02"}};
    EXPECT_EQ(days, expected);
    // With the dates turned round the length stays the same: 27 February to 2 March is 5 days, and
    // 5 days from 2 March end on 6 March.
    EXPECT_EQ(periodDays(QDate(2024, 3, 2), QDate(2024, 2, 27)).front().date, QDate(2024, 3, 2));
    EXPECT_EQ(periodDays(QDate(2024, 3, 2), QDate(2024, 2, 27)).back().date, QDate(2024, 3, 6));
    EXPECT_EQ(periodDays(QDate(2024, 3, 3), QDate(2024, 3, 3)).front().weekday, QStringLiteral("Sun"));
}

// Without dates the clerk is told so before anything is written; with no
// pay sheets the sheet has its six heading rows only.
TEST_F(PeriodWorkbook, NoDatesSaySoAndNoPaySheetsGiveTheHeadings)
{
    add(1, QStringLiteral("Anna"));
    // Both dates missing, then the end, then the start: one missing date is enough to refuse.
    for (const auto &[start, end] : {std::pair{"", ""}, std::pair{"2024/03/01", ""}, std::pair{"", "2024/03/31"}}) {
        PeriodHeading h{QString::fromLatin1(start), QString::fromLatin1(end), QStringLiteral("Toets"), {}, {}};
        EXPECT_THROW(writePeriodRegister(m_sheet, h, sheets), NoRegisterDates);
        EXPECT_FALSE(m_sheet.isOpen());
    }
    // Holds whether or not the export folder exists yet, as QDir lists nothing for a missing
    // folder.
    EXPECT_TRUE(QDir(reports::ExportSheet::exportFolder()).entryList(QDir::Files).isEmpty());

    // Takes Anna out again, so the register below has no employee rows.
    sheets.EmptyDataSet();
    const excel::SheetValues s =
        excel::ReadWorkbook(written(QStringLiteral("2024/03/01"), QStringLiteral("2024/03/07"))).sheet(0);
    // Six heading rows, and 2 + 7 days + 1 for "Nr" = 10 columns.
    EXPECT_EQ(s.usedRange(), excel::CellRange(1, 1, 6, 10));
}

}  // namespace
}  // namespace kv::attendance::registers
