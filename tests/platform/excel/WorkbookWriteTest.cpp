// The workbook model written to .xlsx and read back cell by cell, its
// styles, merges, widths and heights read from the file's own parts.

#include "XlsxParts.h"

#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kv::excel {

// Googletest finds this overload by argument-dependent lookup when an expectation fails, so it
// must stay in kv::excel beside CellValue. Inside the unnamed namespace below it would not be
// found, and failures would show no readable cell value.
void PrintTo(const CellValue &v, std::ostream *os)
{
    // The kind decides which accessor is called, so toNumber and toText are used just on values of
    // their own kind. Text is quoted so that blanks at its ends show up in a failure message.
    switch (v.kind()) {
    case CellValue::Kind::Empty: *os << "empty"; break;
    case CellValue::Kind::Number: *os << "number " << v.toNumber(); break;
    case CellValue::Kind::Text: *os << "text \"" << v.toText().toStdString() << '"'; break;
    }
}

// Prints the whole style on one line, so two styles that differ in one part can be compared by
// eye. The colour is switched to hex to match the 0xC0C0C0 notation of the tests; std::hex stays
// in force on a stream, hence the switch back to std::dec before the border numbers.
void PrintTo(const CellStyle &s, std::ostream *os)
{
    *os << "{format \"" << s.numberFormat.toStdString() << "\" bold " << s.bold << " size " << s.fontSize << " fill "
        << std::hex << s.fillColour << std::dec << " borders " << int(s.top) << int(s.bottom) << int(s.left)
        << int(s.right) << " align " << int(s.horizontal) << int(s.vertical) << " wrap " << s.wrap << "}";
}

namespace {

using test::XlsxParts;

// Googletest builds a new fixture object for each test, so each test writes into a temporary
// folder of its own and the shared default name book.xlsx cannot clash between tests.
class WorkbookWriteTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("book.xlsx")) const { return m_dir.filePath(name); }

    // Returns the path it saved to, so a save can be nested straight into ReadWorkbook or
    // XlsxParts. A later call of path() without a name then reaches that same file again.
    QString save(const Workbook &book, const QString &name = QStringLiteral("book.xlsx")) const
    {
        book.save(path(name));
        return path(name);
    }

    // The width the file records for a column of that many characters
    // (the characters' pixels plus padding, in 1/256 of a character).
    static double storedWidth(double characters) { return std::trunc((characters * 7 + 5) / 7 * 256) / 256; }

    // Removes the folder and what is in it when the fixture is destroyed, so files can be read for
    // as long as the test body runs.
    QTemporaryDir m_dir;
};

// Each case writes one value into column 2 of its own row of a single sheet. The book is saved
// once, and the rows are then compared with what the reader returns.
TEST_F(WorkbookWriteTest, EveryKindOfValueReadsBackAsWritten)
{
    // The row is passed in when the case runs, because it follows from the position in the list;
    // cases can be added or moved without renumbering.
    struct Case {
        const char *what;
        std::function<void(Sheet &, int row)> write;
        CellValue expected;
    };
    // 32767 characters is the longest text a cell takes; RefusesWhatASheetCannotHold shows that
    // 32768 is refused. One lambda below captures this string by reference, so it has to outlive
    // the cases.
    const QString longText(32767, QLatin1Char('x'));
    // Expected values are what the file gives back, which may differ from what went in. In doubles
    // 0.1 + 0.2 is 0.30000000000000004, and at 16 significant digits that becomes 0.3. Dates come
    // back as Excel day numbers: 1 March 1900 is 61 because Excel counts a 29 February 1900 that
    // never existed. A date before 1900 has no such number and is expected as text. Currency
    // carries four decimals, so 1234.56785 reads back as 1234.5678.
    const std::vector<Case> cases{
        {"whole number", [](Sheet &s, int r) { s.setNumber(r, 2, 42); }, CellValue::number(42)},
        {"negative fraction", [](Sheet &s, int r) { s.setNumber(r, 2, -0.1); }, CellValue::number(-0.1)},
        {"amount in cents", [](Sheet &s, int r) { s.setNumber(r, 2, 1234567.89); }, CellValue::number(1234567.89)},
        {"kept to 16 digits", [](Sheet &s, int r) { s.setNumber(r, 2, 0.1 + 0.2); }, CellValue::number(0.3)},
        {"large number", [](Sheet &s, int r) { s.setNumber(r, 2, 123456789012345.0); }, CellValue::number(123456789012345.0)},
        {"text", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("Werker 1")); }, CellValue::text(QStringLiteral("Werker 1"))},
        {"blanks kept", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("  two  ")); }, CellValue::text(QStringLiteral("  two  "))},
        {"characters XML escapes", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("<a & \"b\" 'c'>")); },
         CellValue::text(QStringLiteral("<a & \"b\" 'c'>"))},
        {"accents and euro", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("Ñandú € naïve")); },
         CellValue::text(QStringLiteral("Ñandú € naïve"))},
        {"line break and tab", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("one\ntwo\tthree")); },
         CellValue::text(QStringLiteral("one\ntwo\tthree"))},
        {"control characters", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("a\x01b\x1f")); },
         CellValue::text(QStringLiteral("a\x01b\x1f"))},
        {"what a file spells characters with", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("_x0041_x0042_ _X004a_")); },
         CellValue::text(QStringLiteral("_x0041_x0042_ _X004a_"))},
        {"the same in a formula's text",
         [](Sheet &s, int r) { s.setFormula(r, 2, QStringLiteral("=\"_x0041_\""), QStringLiteral("_x0041_")); },
         CellValue::text(QStringLiteral("_x0041_"))},
        {"text that looks like a formula", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("=SUM(A1)")); },
         CellValue::text(QStringLiteral("=SUM(A1)"))},
        {"text that looks like a number", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("007")); },
         CellValue::text(QStringLiteral("007"))},
        {"longest text", [&](Sheet &s, int r) { s.setText(r, 2, longText); }, CellValue::text(longText)},
        {"empty text is an empty cell", [](Sheet &s, int r) { s.setText(r, 2, QString()); }, CellValue()},
        {"date", [](Sheet &s, int r) { s.setDate(r, 2, QDate(2024, 2, 29)); }, CellValue::number(45351)},
        {"first of March 1900", [](Sheet &s, int r) { s.setDate(r, 2, QDate(1900, 3, 1)); }, CellValue::number(61)},
        {"null date is an empty cell", [](Sheet &s, int r) { s.setDate(r, 2, QDate()); }, CellValue()},
        {"date before 1900 as text", [](Sheet &s, int r) { s.setDate(r, 2, QDate(1899, 12, 31)); },
         CellValue::text(QStringLiteral("1899/12/31"))},
        {"currency to four decimals", [](Sheet &s, int r) { s.setCurrency(r, 2, rtl::ToCurrency(1234.56785)); },
         CellValue::number(1234.5678)},
        {"negative currency", [](Sheet &s, int r) { s.setCurrency(r, 2, rtl::ToCurrency(-0.01)); }, CellValue::number(-0.01)},
        {"formula with its number", [](Sheet &s, int r) { s.setFormula(r, 2, QStringLiteral("=SUM(C4:C15)"), 1250.5); },
         CellValue::number(1250.5)},
        {"formula with its text", [](Sheet &s, int r) { s.setFormula(r, 2, QStringLiteral("A1&\"x\""), QStringLiteral("Ax")); },
         CellValue::text(QStringLiteral("Ax"))},
        {"value written over", [](Sheet &s, int r) { s.setText(r, 2, QStringLiteral("old")); s.setNumber(r, 2, 5); },
         CellValue::number(5)},
        {"value cleared", [](Sheet &s, int r) { s.setNumber(r, 2, 5); s.setEmpty(r, 2); }, CellValue()},
    };
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Values"));
    // Rows and columns of a sheet count from 1 while the cases count from 0, hence the + 1 here
    // and in the checks below.
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i].write(sheet, int(i) + 1);
    // Leaves two empty rows and many empty columns between the cases and this cell, so the reader
    // has to place a cell by its address and not by counting the cells it meets.
    sheet.setText(int(cases.size()) + 3, 30, QStringLiteral("far corner"));

    const WorkbookValues read = ReadWorkbook(save(book));
    // An assertion and not an expectation, since the checks that follow all read sheet 0 and mean
    // nothing without it.
    ASSERT_EQ(read.sheetNames(), QStringList{QStringLiteral("Values")});
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(read.cell(0, int(i) + 1, 2), cases[i].expected) << cases[i].what;
        // Column 1 is never written, so a value found there would mean that cells had shifted to
        // the left.
        EXPECT_TRUE(read.cell(0, int(i) + 1, 1).isEmpty()) << cases[i].what;
    }
    // The arguments are first row, first column, last row, last column. The range starts at column
    // 2 because column 1 is empty, and it spans the gap up to the far corner.
    EXPECT_EQ(read.usedRange(0), CellRange(1, 2, int(cases.size()) + 3, 30));

    // The reader hands back a formula's result, so the formula itself is looked up in the sheet's
    // XML. It was given as =SUM(C4:C15) and is stored without the equals sign.
    const QString formulas = QString::fromUtf8(XlsxParts(path()).part(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(formulas.contains(QStringLiteral("<f>SUM(C4:C15)</f>"))) << "the formula itself is kept";
}

TEST_F(WorkbookWriteTest, SheetsKeepTheirNamesOrderAndTheActiveSheet)
{
    Workbook book;
    book.addSheet(QStringLiteral("Paysheet History")).setText(1, 1, QStringLiteral("first"));
    book.addSheet(QStringLiteral("W.As.8 Actual")).setText(2, 2, QStringLiteral("second"));
    book.addSheet(QStringLiteral("Leeg"));
    // Sheets are numbered from 0, so this picks the second one. Choosing neither the first nor the
    // last keeps the check from passing on a default.
    book.setActiveSheet(1);

    const WorkbookValues read = ReadWorkbook(save(book));
    EXPECT_EQ(read.sheetNames(), (QStringList{"Paysheet History", "W.As.8 Actual", "Leeg"}));
    EXPECT_EQ(read.activeSheet(), 1);
    // The name is given in lower case on purpose: looking up a sheet ignores case.
    EXPECT_EQ(read.sheet(QStringLiteral("w.as.8 actual")).cell(2, 2), CellValue::text(QStringLiteral("second")));
    EXPECT_EQ(read.cell(0, 1, 1), CellValue::text(QStringLiteral("first")));
    // A sheet with nothing in it is still written and listed, and its used range is empty.
    EXPECT_TRUE(read.usedRange(2).isEmpty());
}

TEST_F(WorkbookWriteTest, AWorkbookWithoutSheetsGetsOneEmptySheet)
{
    // An .xlsx file must hold at least one sheet, so saving an empty workbook supplies one named
    // Sheet1.
    const WorkbookValues read = ReadWorkbook(save(Workbook()));
    EXPECT_EQ(read.sheetNames(), QStringList{QStringLiteral("Sheet1")});
}

// Each style is checked twice, once in the model through Sheet::style and once in the saved parts,
// so a failure tells whether formatting or writing lost it.
TEST_F(WorkbookWriteTest, EveryPartOfAStyleReachesTheFile)
{
    // The change names just the parts to set, while the expected value is a complete style. The
    // comparison therefore also catches a part that changed without being asked for.
    struct Case {
        const char *what;
        Style change;
        CellStyle expected;
    };
    // Starts from a default CellStyle and applies the setter, so each case spells out its
    // differences from the default and no more.
    const auto with = [](std::function<void(CellStyle &)> set) {
        CellStyle s;
        set(s);
        return s;
    };
    // Excel's colour value keeps red in the lowest byte, so 0xF0CAA6 turns into RGB 0xA6CAF0.
    // Silver, 12632256, is 0xC0C0C0 in either order and could not reveal swapped bytes, which is
    // why a colour that is not grey is tried as well.
    const std::vector<Case> cases{
        {"format code as given", Style().numberFormat(QStringLiteral("R# ##0.00;-R# ##0.00")),
         with([](CellStyle &s) { s.numberFormat = QStringLiteral("R# ##0.00;-R# ##0.00"); })},
        {"built-in format code", Style().numberFormat(QStringLiteral("0.00")),
         with([](CellStyle &s) { s.numberFormat = QStringLiteral("0.00"); })},
        {"bold", Style().bold(), with([](CellStyle &s) { s.bold = true; })},
        {"font size", Style().fontSize(14), with([](CellStyle &s) { s.fontSize = 14; })},
        {"silver fill from Excel's colour value", Style().fill(RgbFromExcelColour(12632256)),
         with([](CellStyle &s) { s.fillColour = 0xC0C0C0; })},
        {"a colour that is not grey", Style().fill(RgbFromExcelColour(0xF0CAA6)),
         with([](CellStyle &s) { s.fillColour = 0xA6CAF0; })},
        {"black fill", Style().fill(0), with([](CellStyle &s) { s.fillColour = 0; })},
        {"thin borders all round", Style().borders(),
         with([](CellStyle &s) { s.top = s.bottom = s.left = s.right = Border::Thin; })},
        {"one border of each side",
         Style().borderTop(Border::Double).borderBottom(Border::Thick).borderLeft(Border::Dotted).borderRight(Border::Hair),
         with([](CellStyle &s) {
             s.top = Border::Double;
             s.bottom = Border::Thick;
             s.left = Border::Dotted;
             s.right = Border::Hair;
         })},
        {"centred across", Style().align(HAlign::CentreAcross), with([](CellStyle &s) { s.horizontal = HAlign::CentreAcross; })},
        {"right", Style().align(HAlign::Right), with([](CellStyle &s) { s.horizontal = HAlign::Right; })},
        {"top and wrapped", Style().valign(VAlign::Top).wrap(),
         with([](CellStyle &s) {
             s.vertical = VAlign::Top;
             s.wrap = true;
         })},
        {"everything at once",
         Style().numberFormat(QStringLiteral("# ##0.00;-# ##0.00")).bold().fontSize(9).fill(0x123456).borders(Border::Medium)
             .align(HAlign::Centre).valign(VAlign::Centre),
         with([](CellStyle &s) {
             s.numberFormat = QStringLiteral("# ##0.00;-# ##0.00");
             s.bold = true;
             s.fontSize = 9;
             s.fillColour = 0x123456;
             s.top = s.bottom = s.left = s.right = Border::Medium;
             s.horizontal = HAlign::Centre;
             s.vertical = VAlign::Centre;
         })},
    };
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Styles"));
    for (size_t i = 0; i < cases.size(); ++i) {
        // The value is written before the style, so the check at the end can show that formatting
        // left it alone.
        sheet.setNumber(int(i) + 1, 1, 1234.5);
        sheet.format(CellRange::cell(int(i) + 1, 1), cases[i].change);
    }
    const XlsxParts parts(save(book));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sheet.style(int(i) + 1, 1), cases[i].expected) << cases[i].what << " (the model)";
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A%1").arg(i + 1)), cases[i].expected) << cases[i].what;
    }
    EXPECT_EQ(ReadWorkbook(path()).cell(0, 1, 1), CellValue::number(1234.5)) << "formatting leaves the value";
}

// Formatting a range changes the parts its Style names and keeps the others. The ranges here
// overlap, so a cell's final style depends on which calls covered it and in what order.
TEST_F(WorkbookWriteTest, StylesAddUpAsRangesAreFormatted)
{
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Sheet"));
    sheet.setText(2, 2, QStringLiteral("kept"));
    sheet.format(QStringLiteral("A1:C3"), Style().bold());
    // The corners are given in reverse and the range still means B2:D4. B2, C2, B3 and C3 are bold
    // already and keep that.
    sheet.format(QStringLiteral("D4:B2"), Style().fill(0xC0C0C0).borders());
    // Border::None is a change like any other: it takes off the top border set one call earlier
    // and leaves the other three sides.
    sheet.format(QStringLiteral("B2"), Style().numberFormat(QStringLiteral("0.00")).borderTop(Border::None));
    // bold(false) removes bold, which differs from not mentioning it. C3 has gone from bold to
    // bold with fill and borders, and now ends equal to D2, which was never bold.
    sheet.format(QStringLiteral("C3"), Style().bold(false));
    sheet.setNumber(4, 4, 7);  // a value written into a styled cell keeps the style

    CellStyle bold;
    bold.bold = true;
    CellStyle filled;
    filled.fillColour = 0xC0C0C0;
    filled.top = filled.bottom = filled.left = filled.right = Border::Thin;
    CellStyle both = filled;
    both.bold = true;
    CellStyle b2 = both;
    b2.numberFormat = QStringLiteral("0.00");
    b2.top = Border::None;
    // Covers each combination the calls leave behind, and also A4 and E5, which lie just outside
    // the formatted ranges and must keep the default style.
    const std::vector<std::pair<QString, CellStyle>> expected{
        {"A1", bold}, {"C1", bold}, {"A3", bold}, {"B2", b2}, {"C2", both}, {"B3", both},
        {"C3", filled}, {"D2", filled}, {"D4", filled}, {"B4", filled}, {"E5", CellStyle()}, {"A4", CellStyle()}};

    const XlsxParts parts(save(book));
    for (const auto &[cell, style] : expected)
        EXPECT_EQ(parts.cellStyle(1, cell), style) << cell.toStdString();
    EXPECT_EQ(parts.formatCount(), 5) << "the default and one format for each of the four distinct styles";
    const WorkbookValues read = ReadWorkbook(path());
    EXPECT_EQ(read.cell(0, 2, 2), CellValue::text(QStringLiteral("kept")));
    EXPECT_EQ(read.cell(0, 4, 4), CellValue::number(7));
    // Just B2 and D4 hold values, so the used range runs from row 2, column 2 to row 4, column 4,
    // although A1 is styled too.
    EXPECT_EQ(read.usedRange(0), CellRange(2, 2, 4, 4)) << "styled empty cells hold no value";
}

// 6000 cells are formatted in up to three steps each, yet the file may hold one format per
// distinct result. A format per cell or per call would bloat the styles part.
TEST_F(WorkbookWriteTest, OneFormatPerDistinctStyleHoweverManyCellsAndSheetsShareIt)
{
    Workbook book;
    // The second sheet repeats the first exactly, so the count also shows that formats are shared
    // across the workbook and not kept per sheet.
    for (const char *name : {"One", "Two"}) {
        Sheet &sheet = book.addSheet(QString::fromLatin1(name));
        for (int row = 1; row <= 300; ++row) {
            for (int column = 1; column <= 10; ++column)
                sheet.setNumber(row, column, row * column);
            sheet.format(CellRange(row, 1, row, 10), Style().numberFormat(QStringLiteral("# ##0.00")));
            // Even rows get a fill and column 1 gets bold, which makes four combinations: row 1
            // has format+bold in column 1 and format elsewhere, row 2 has the same two with fill.
            if (row % 2 == 0)
                sheet.format(CellRange(row, 1, row, 10), Style().fill(0xC0C0C0));
            sheet.format(CellRange::cell(row, 1), Style().bold());
        }
    }
    const XlsxParts parts(save(book));
    EXPECT_EQ(parts.formatCount(), 5) << "default, format, format+fill, format+bold, format+fill+bold";
}

// Row 1 has no style of its own, row 2 gives a number format, and row 3 gives a style without one.
// The default steps in for rows 1 and 3.
TEST_F(WorkbookWriteTest, DateAndCurrencyCellsShowADefaultFormatUnlessTheirStyleGivesOne)
{
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Sheet"));
    sheet.setDate(1, 1, QDate(2025, 3, 1));
    sheet.setCurrency(1, 2, rtl::ToCurrency(10.5));
    sheet.setDate(2, 1, QDate(2025, 3, 1));
    sheet.setCurrency(2, 2, rtl::ToCurrency(10.5));
    sheet.format(QStringLiteral("A2:B2"), Style().numberFormat(QStringLiteral("R# ##0.00;-R# ##0.00")).bold());
    sheet.setDate(3, 1, QDate(2025, 3, 1));
    // Bold says nothing about the number format, so the date default must still be used and
    // combined with it.
    sheet.format(QStringLiteral("A3"), Style().bold());
    // 45717 is the day number of 1 March 2025, the same number that A1 stores. The default format
    // thus follows from the setter called, not from the value.
    sheet.setNumber(4, 1, 45717);  // a plain number keeps General

    CellStyle date;
    date.numberFormat = kDefaultDateFormat;
    CellStyle currency;
    currency.numberFormat = kDefaultCurrencyFormat;
    CellStyle given;
    given.numberFormat = QStringLiteral("R# ##0.00;-R# ##0.00");
    given.bold = true;
    CellStyle boldDate = date;
    boldDate.bold = true;

    const XlsxParts parts(save(book));
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A1")), date);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("B1")), currency);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A2")), given);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("B2")), given);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A3")), boldDate);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A4")), CellStyle());
    // The default is added while saving. If it were put into the cell's style, a caller could no
    // longer tell a chosen format from a supplied one.
    EXPECT_EQ(sheet.style(1, 1), CellStyle()) << "the default is the file's, not the cell's style";
    EXPECT_EQ(ReadWorkbook(path()).cell(0, 1, 1), CellValue::number(45717));
}

TEST_F(WorkbookWriteTest, MergesWidthsAndHeightsReachTheFile)
{
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Sheet"));
    sheet.setText(1, 1, QStringLiteral("Company: Plaas1"));
    // The merge covers cells that have not been written. The borders set next must still reach all
    // five cells, as the check on E1 shows.
    sheet.merge(QStringLiteral("A1:E1"));
    sheet.format(QStringLiteral("A1:E1"), Style().borders());
    sheet.setText(3, 1, QStringLiteral("Totals :"));
    sheet.merge(QStringLiteral("A3:B4"));  // over two rows
    sheet.setNumber(3, 3, 1);              // cells right of a merge, in its rows
    sheet.setNumber(4, 3, 2);
    // The corners are given from bottom right to top left; the file is expected to say A7:B9.
    sheet.merge(CellRange(9, 2, 7, 1));    // below the last cell written
    sheet.setColumnWidth(1, 1, 17);
    sheet.setColumnWidth(2, 2, 30);
    // Sets a run of 24 columns at once. The next call changes column 5 in the middle of it, so
    // columns 4 and 26 must keep 20 while column 5 gets 9.
    sheet.setColumnWidth(3, 26, 20);
    sheet.setColumnWidth(5, 5, 9);         // a later width wins
    sheet.setRowHeight(2, 30);
    sheet.setRowHeight(12, 6.5);           // a row with nothing else

    const XlsxParts parts(save(book));
    // Expects the merges in the order they were made, with each range written from its top left
    // corner.
    EXPECT_EQ(parts.merges(1), (QStringList{"A1:E1", "A3:B4", "A7:B9"}));
    const auto widths = parts.columnWidths(1);
    EXPECT_EQ(widths.size(), 26u);
    // For 17 characters: 17 * 7 + 5 is 124 pixels, 124 / 7 is 17.714 characters, and cutting off
    // at 1/256 gives 4534 / 256, or 17.7109375. Comparing exactly works because such a fraction is
    // exact in a double.
    EXPECT_EQ(widths.at(1), storedWidth(17));
    EXPECT_EQ(widths.at(2), storedWidth(30));
    EXPECT_EQ(widths.at(4), storedWidth(20));
    EXPECT_EQ(widths.at(5), storedWidth(9));
    EXPECT_EQ(widths.at(26), storedWidth(20));
    // Just the rows given a height are recorded with one. Row 12 has no cells and must be written
    // all the same to carry its height.
    EXPECT_EQ(parts.rowHeights(1), (std::map<int, double>{{2, 30}, {12, 6.5}}));
    CellStyle boxed;
    boxed.top = boxed.bottom = boxed.left = boxed.right = Border::Thin;
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("E1")), boxed) << "each cell of a merge keeps its own borders";

    const WorkbookValues read = ReadWorkbook(path());
    EXPECT_EQ(read.cell(0, 1, 1), CellValue::text(QStringLiteral("Company: Plaas1")));
    EXPECT_EQ(read.cell(0, 3, 1), CellValue::text(QStringLiteral("Totals :")));
    EXPECT_EQ(read.cell(0, 3, 3), CellValue::number(1));
    EXPECT_EQ(read.cell(0, 4, 3), CellValue::number(2));
}

TEST_F(WorkbookWriteTest, RefusesWhatASheetCannotHold)
{
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Sheet"));
    // Sets up the overlap case below: C3:D4 shares the cell C3 with this merge.
    sheet.merge(QStringLiteral("B2:C3"));
    // Several cases sit one step past a limit: 32768 characters, column kMaxColumns + 1, colour
    // 0x1000000 just above 24 bits, and sheet 1 when sheet 0 is the only one. The lambdas hold
    // references to the book and sheet, so they must run while both exist.
    const std::vector<std::pair<const char *, std::function<void()>>> cases{
        {"row 0", [&] { sheet.setNumber(0, 1, 1); }},
        {"column past the last", [&] { sheet.setText(1, kMaxColumns + 1, QStringLiteral("x")); }},
        {"row past the last", [&] { sheet.setDate(kMaxRows + 1, 1, QDate(2025, 1, 1)); }},
        {"not a number", [&] { sheet.setNumber(1, 1, std::numeric_limits<double>::quiet_NaN()); }},
        {"infinity", [&] { sheet.setNumber(1, 1, std::numeric_limits<double>::infinity()); }},
        {"formula giving infinity", [&] { sheet.setFormula(1, 1, QStringLiteral("=1/0"), std::numeric_limits<double>::infinity()); }},
        {"text too long", [&] { sheet.setText(1, 1, QString(32768, QLatin1Char('x'))); }},
        {"merge of one cell", [&] { sheet.merge(QStringLiteral("A1")); }},
        {"merge overlapping a merge", [&] { sheet.merge(QStringLiteral("C3:D4")); }},
        {"range that is no range", [&] { sheet.format(QStringLiteral("A0:B2"), Style().bold()); }},
        {"column width", [&] { sheet.setColumnWidth(1, 2, 256); }},
        {"row height", [&] { sheet.setRowHeight(1, 410); }},
        {"font size", [&] { Style().fontSize(0); }},
        {"colour", [&] { Style().fill(0x1000000); }},
        {"active sheet", [&] { book.setActiveSheet(1); }},
    };
    for (const auto &[what, act] : cases)
        EXPECT_THROW(act(), KovaldiError) << what;

    // Refused names are the empty one, one of 32 characters, those with a character Excel forbids
    // in sheet names, those with an apostrophe at either end, and SHEET, which differs from the
    // existing Sheet in case alone.
    for (const char *name : {"", "a name of thirty-two characters!", "Jan/Feb", "Q[1]", "A:B", "Why?", "*", "back\\slash",
                             "'quoted", "quoted'", "SHEET"})
        EXPECT_THROW(book.addSheet(QString::fromUtf8(name)), KovaldiError) << name;
    // The other side of those limits: 31 characters fit, and an apostrophe inside a name is
    // allowed.
    EXPECT_NO_THROW(book.addSheet(QStringLiteral("a name of thirty-one characters")));
    EXPECT_NO_THROW(book.addSheet(QStringLiteral("It's fine")));

    const WorkbookValues read = ReadWorkbook(save(book));
    // The merge at B2:C3 remains but holds no value, so it does not count towards the used range.
    EXPECT_TRUE(read.usedRange(0).isEmpty()) << "a refused value leaves nothing behind";
    // The first sheet and the two accepted names; the refused names must not have added any.
    EXPECT_EQ(read.sheetCount(), 3);
}

TEST_F(WorkbookWriteTest, TheEarlierFileStaysUntilTheNewOneIsComplete)
{
    // Plain text stands in for the earlier workbook, so its survival can be checked byte for byte
    // without reading a spreadsheet.
    QFile earlier(path());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier workbook");
    earlier.close();

    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Sheet"));
    for (int row = 1; row <= 10; ++row)
        sheet.setNumber(row, 1, row);
    int lastReported = 0;
    // Breaks off a save halfway by throwing from the progress callback. The total is 10, one for
    // each cell written above. The count is stored before the throw, so it shows where saving
    // stopped.
    const auto stopAtFive = [&](int written, int total) {
        EXPECT_EQ(total, 10);
        lastReported = written;
        if (written == 5)
            throw std::runtime_error("stopped");
    };
    // The callback's own exception type must come out of save unchanged, so that a caller can
    // recognise its own cancellation.
    EXPECT_THROW(book.save(path(), stopAtFive), std::runtime_error);
    EXPECT_EQ(lastReported, 5);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier workbook"));
    earlier.close();
    // An unfinished save must clean up after itself, so the folder may list nothing besides the
    // earlier file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")}) << "no file left over";

    // The same workbook is saved again after the broken-off attempt, which shows that a failed
    // save leaves the model usable. This time the earlier file is replaced.
    book.save(path());
    EXPECT_EQ(ReadWorkbook(path()).cell(0, 10, 1), CellValue::number(10));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});

    const QString nowhere = m_dir.filePath(QStringLiteral("missing folder/book.xlsx"));
    // A try block instead of EXPECT_THROW, because the exception's contents are examined: both its
    // path and its message must name the file the caller asked for, not some working file.
    try {
        book.save(nowhere);
        ADD_FAILURE() << "saved into a folder that does not exist";
    } catch (const rtl::InOutError &e) {
        EXPECT_EQ(e.path(), nowhere);
        EXPECT_TRUE(e.message().contains(nowhere)) << e.message().toStdString();
    }
    // Here the target path itself is taken by a folder, which a file cannot replace. The save has
    // to fail with the same error type as for a missing folder.
    const QString folderInTheWay = m_dir.filePath(QStringLiteral("folder.xlsx"));
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    EXPECT_THROW(book.save(folderInTheWay), rtl::InOutError);
    // QDir::Files leaves folders out, so folder.xlsx is not listed, and neither failed save may
    // have added a file here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});
}

}  // namespace
}  // namespace kv::excel
