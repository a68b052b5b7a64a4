// The account summary of the payment history, per period and per month, as
// the Excel summary form writes it: read back from the workbook shown, cell
// by cell, with its formulas, merges, fills, borders and number formats.

#include "AccountSummaryFixture.h"

#include "platform/excel/Cells.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/ui/Forms.h"
#include "reports/ExportExcel.h"
#include "reports/UnitExcelSummary.h"
#include "setup/UnitPeriodMonthSetup.h"

#include "../platform/excel/XlsxParts.h"

#include <QComboBox>
#include <QRegularExpression>

#include <map>

namespace kv::reports::test {
namespace {

using excel::CellValue;
using excel::ColumnName;
using excel::WorkbookValues;

const QString kAmountFormat = QStringLiteral("R# ##0.00;-R# ##0.00");
constexpr int kGrey = 0xC0C0C0;

CellValue text(const QString &s) { return CellValue::text(s); }
CellValue number(double v) { return CellValue::number(v); }

// A row of the sheet as expected: column number -> value, or no value for
// a cell not checked; columns not named are empty.
using Row = std::map<int, std::optional<CellValue>>;

// An employee row: number and name, then the 24 account amounts, every one
// not given zero.
Row employeeRow(int no, const QString &name, const std::map<int, double> &accounts)
{
    Row row{{1, number(no)}, {2, text(name)}};
    for (int account = 1; account <= 24; ++account)
        row[account + 2] = number(accounts.count(account) ? accounts.at(account) : 0.0);
    return row;
}

Row captionRow(int accounts = 20)
{
    Row row{{1, text(QStringLiteral("Employee No"))}, {2, text(QStringLiteral("Employee Name"))}};
    int column = 3;
    for (int no = 1; no <= accounts; ++no)
        row[column++] = text(QStringLiteral("Account %1").arg(no));
    for (const char *caption : {"SDL", "Acc 22", "Acc 23", "ETI"})
        row[column++] = text(QString::fromLatin1(caption));
    return row;
}

Row headingRow(const QString &a, const QString &b, const QString &c)
{
    return {{1, text(a)}, {2, text(b)}, {3, text(c)}};
}

// The totals row as the reader shows it: the label and each column's sum.
Row totalsRow(const std::map<int, double> &accounts)
{
    Row row = employeeRow(0, QString(), accounts);
    row[1] = text(QStringLiteral("Totals :"));
    row[2] = std::nullopt;  // merged into A
    return row;
}

// The formula of a cell as the sheet part of the file keeps it; "" for none.
QString formulaAt(const excel::test::XlsxParts &parts, const QString &cell)
{
    return parts.formula(1, cell);
}

// Four employees, four periods of which the last has no postings, and a
// history with the awkward rows: sums that floating point gets wrong,
// Debiet and Krediet both set, accounts outside 1 to 24, an employee whose
// rows are all of such an account, and an employee no longer on the books.
class AccountSummary : public AccountSummaryFixture {
protected:
    void SetUp() override
    {
        setCompany(QStringLiteral("Toets Bpk"));
        setPeriods(1, 4);
        setEmployees({{4, QStringLiteral("Botha A.")},
                      {1, QStringLiteral("Mokoena T.P.")},
                      {3, QStringLiteral("Smith J.")},
                      {2, QStringLiteral("Naidoo R.")}});
        setAccounts(20);
        setHistory({{1, 1, 1, 0.1},       {1, 1, 1, 0.2},    {1, 1, 11, 0, 150.55}, {1, 1, 21, 12.34},
                    {1, 1, 24, 0, 500},   {1, 1, 0, 99},     {1, 1, 25, 7},         {1, 1, -1, 3},
                    {2, 1, 1, 2000},      {2, 1, 22, 1},     {2, 1, 23, 0, 2.0001}, {4, 1, 30, 45},
                    {1, 2, 1, 1500},      {1, 2, 12, 10, 5}, {99, 3, 1, 70}});
    }

    // Runs the form's summary of the given kind to its end.
    void runSummary(int kind, const std::function<int(ui::Form &)> &monthSetup = {})
    {
        if (monthSetup)
            m_payroll.onModal(monthSetup);
        TFormExcelSummary form;
        form.ComboBox1->setCurrentIndex(kind);
        form.SpeedButton1Click();
    }

    void expectRows(const WorkbookValues &book, int firstRow, const std::vector<Row> &rows)
    {
        const excel::SheetValues &sheet = book.sheet(0);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = firstRow + int(i);
            for (int column = 1; column <= 30; ++column) {
                const auto expected = rows[i].find(column);
                if (expected != rows[i].end() && !expected->second)
                    continue;
                EXPECT_EQ(sheet.cell(row, column), expected == rows[i].end() ? CellValue() : *expected->second)
                    << ColumnName(column).toStdString() << row;
            }
        }
    }

    // The first block of both summaries: period 1.
    std::vector<Row> firstBlockBody() const
    {
        return {captionRow(),
                employeeRow(1, QStringLiteral("Mokoena T.P."), {{1, 0.3}, {11, 150.55}, {21, 12.34}, {24, 500}}),
                employeeRow(2, QStringLiteral("Naidoo R."), {{1, 2000}, {22, 1}, {23, 2.0001}}),
                employeeRow(4, QStringLiteral("Botha A."), {}),
                totalsRow({{1, 2000.3}, {11, 150.55}, {21, 12.34}, {22, 1}, {23, 2.0001}, {24, 500}}),
                Row{}};
    }

    QString title() const
    {
        return QStringLiteral("Company: Toets Bpk     Payroll: TOETS     DateExported: ")
            + rtl::DateToStr(QDate::currentDate());
    }
};

TEST_F(AccountSummary, PerPeriodOneBlockForEachPeriodWithPostings)
{
    runSummary(0);
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("Excel Summary")});
    expectRows(book, 1, {Row{{1, text(title())}}});
    std::vector<Row> rows{headingRow("Period: 1", "StartDate: 01/03/2026", "EndDate: 31/03/2026")};
    for (const Row &row : firstBlockBody())
        rows.push_back(row);
    for (const Row &row :
         {headingRow("Period: 2", "StartDate: 01/04/2026", "EndDate: 30/04/2026"), captionRow(),
          employeeRow(1, QStringLiteral("Mokoena T.P."), {{1, 1500}, {12, 15}}), totalsRow({{1, 1500}, {12, 15}}),
          Row{},
          // Postings only of an employee no longer on the books: no rows,
          // and totals of zero.
          headingRow("Period: 3", "StartDate: 01/05/2026", "EndDate: 31/05/2026"), captionRow(), totalsRow({}),
          // Period 4 has no postings and no block.
          Row{}, Row{}})
        rows.push_back(row);
    expectRows(book, 2, rows);
    EXPECT_EQ(book.usedRange(0).lastRow, 16);

    const excel::test::XlsxParts parts(takeShownPath());
    for (const auto &[row, first, last] : {std::tuple{7, 4, 6}, std::tuple{12, 11, 11}})
        for (int column = 3; column <= 26; ++column) {
            const QString letter = ColumnName(column);
            EXPECT_EQ(formulaAt(parts, letter + QString::number(row)),
                      QStringLiteral("SUM(%1%2:%1%3)").arg(letter).arg(first).arg(last));
        }
    EXPECT_EQ(formulaAt(parts, QStringLiteral("C16")), QString()) << "no sum over the caption row and itself";
}

// The blocks' formats, the same for both summaries: widths, the title's
// merge, grey heading rows over A:Z, amounts in Rand, the totals' label
// merged and grey.
TEST_F(AccountSummary, TheSheetsFormats)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "per period" : "per month");
        setMonths({{QStringLiteral("March"), 1, 1}});
        runSummary(kind, [](ui::Form &form) {
            static_cast<setup::TFormPeriodMonthSetup &>(form).ExportClick();
            return int(ui::mrOk);
        });
        const excel::test::XlsxParts parts(takeShownPath());
        const QStringList merges = kind == 0 ? QStringList{"A1:E1", "A7:B7", "A12:B12", "A16:B16"}
                                             : QStringList{"A1:E1", "A7:B7"};
        EXPECT_EQ(parts.merges(1), merges);
        // The file keeps a width with the cells' margins added.
        const std::map<int, double> widths = parts.columnWidths(1);
        EXPECT_NEAR(widths.at(1), kind == 0 ? 13 : 17, 0.75);
        EXPECT_NEAR(widths.at(2), 30, 0.75);
        for (int column = 3; column <= 26; ++column)
            EXPECT_NEAR(widths.at(column), 20, 0.75) << column;
        EXPECT_EQ(widths.count(27), 0u);

        excel::CellStyle framed;
        framed.top = framed.bottom = framed.left = framed.right = excel::Border::Thin;
        excel::CellStyle heading = framed;
        heading.fillColour = kGrey;
        excel::CellStyle amount = framed;
        amount.numberFormat = kAmountFormat;
        excel::CellStyle label = heading;
        const std::vector<std::tuple<int, excel::CellStyle, excel::CellStyle, excel::CellStyle>> rows{
            // row: A, B, C..Z
            {2, heading, heading, heading},
            {3, heading, heading, heading},
            {4, framed, framed, amount},
            {7, label, label, amount},
        };
        for (const auto &[row, a, b, rest] : rows) {
            EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A%1").arg(row)), a) << row;
            EXPECT_EQ(parts.cellStyle(1, QStringLiteral("B%1").arg(row)), b) << row;
            for (int column = 3; column <= 26; ++column)
                EXPECT_EQ(parts.cellStyle(1, ColumnName(column) + QString::number(row)), rest) << column << "/" << row;
            EXPECT_EQ(parts.cellStyle(1, QStringLiteral("AA%1").arg(row)), excel::CellStyle()) << row;
        }
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A1")), framed);
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("E1")), framed);
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("F1")), excel::CellStyle());
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A8")), excel::CellStyle());
    }
}

// The month rows in their own order: a month not set up, one whose first
// period lies after its last, and one without postings in its periods give
// no block; overlapping months both count their shared periods.
TEST_F(AccountSummary, PerMonthOneBlockForEachMonthSetUpWithPostings)
{
    setMonths({{QStringLiteral("March"), 1, 1},
               {QStringLiteral("April"), 2, std::nullopt},
               {QStringLiteral("May"), 2, 3},
               {QStringLiteral("June"), 5, 4},
               {QStringLiteral("July"), 4, 4},
               {QStringLiteral("August"), std::nullopt, std::nullopt},
               {QStringLiteral("September"), 1, 2}});
    runSummary(1, [](ui::Form &form) {
        static_cast<setup::TFormPeriodMonthSetup &>(form).ExportClick();
        return int(ui::mrOk);
    });
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("Excel Summary")});
    expectRows(book, 1, {Row{{1, text(title())}}});
    std::vector<Row> rows{headingRow("Month: March", "StartPeriod: 1", "EndPeriod: 1")};
    for (const Row &row : firstBlockBody())
        rows.push_back(row);
    for (const Row &row :
         {headingRow("Month: May", "StartPeriod: 2", "EndPeriod: 3"), captionRow(),
          employeeRow(1, QStringLiteral("Mokoena T.P."), {{1, 1500}, {12, 15}}), totalsRow({{1, 1500}, {12, 15}}),
          Row{},
          headingRow("Month: September", "StartPeriod: 1", "EndPeriod: 2"), captionRow(),
          employeeRow(1, QStringLiteral("Mokoena T.P."),
                      {{1, 1500.3}, {11, 150.55}, {12, 15}, {21, 12.34}, {24, 500}}),
          employeeRow(2, QStringLiteral("Naidoo R."), {{1, 2000}, {22, 1}, {23, 2.0001}}),
          employeeRow(4, QStringLiteral("Botha A."), {}),
          totalsRow({{1, 3500.3}, {11, 150.55}, {12, 15}, {21, 12.34}, {22, 1}, {23, 2.0001}, {24, 500}}), Row{},
          Row{}})
        rows.push_back(row);
    expectRows(book, 2, rows);

    const excel::test::XlsxParts parts(takeShownPath());
    EXPECT_EQ(formulaAt(parts, QStringLiteral("C12")), QStringLiteral("SUM(C11:C11)"));
    EXPECT_EQ(formulaAt(parts, QStringLiteral("Z19")), QStringLiteral("SUM(Z16:Z18)"));
}

// With more accounts than columns the captions run past Z, the amounts stay
// in C to Z; with fewer, "SDL" to "ETI" follow the last description.
TEST_F(AccountSummary, TheCaptionsFollowTheAccountsTheAmountsStay)
{
    for (const int accounts : {3, 25}) {
        SCOPED_TRACE(accounts);
        setAccounts(accounts);
        runSummary(0);
        const WorkbookValues book = excel::ReadWorkbook(takeShownPath());
        const Row captions = captionRow(accounts);
        for (const auto &[column, value] : captions)
            EXPECT_EQ(book.cell(0, 3, column), *value) << column;
        EXPECT_TRUE(book.cell(0, 3, int(captions.size()) + 1).isEmpty());
        EXPECT_EQ(book.cell(0, 4, 3), number(0.3));
        EXPECT_EQ(book.cell(0, 4, 26), number(500));
    }
}

// Names and descriptions from the tables are written as text whatever
// they begin with: none becomes a formula.
TEST_F(AccountSummary, TextsOfTheTablesStayText)
{
    setEmployees({{1, QStringLiteral("=HYPERLINK(\"http://example.com\")")}, {2, QStringLiteral("'t Hart J.")}});
    refill(*fd().Table1, [](store::Table &t) {
        t.Append();
        t.FieldByName(QStringLiteral("No")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("=1+1"));
        t.Post();
    });
    runSummary(0);
    const QString path = takeShownPath();
    const WorkbookValues book = excel::ReadWorkbook(path);
    EXPECT_EQ(book.cell(0, 3, 3), text(QStringLiteral("=1+1")));
    EXPECT_EQ(book.cell(0, 4, 2), text(QStringLiteral("=HYPERLINK(\"http://example.com\")")));
    EXPECT_EQ(book.cell(0, 5, 2), text(QStringLiteral("'t Hart J.")));
    const excel::test::XlsxParts parts(path);
    for (const char *cell : {"C3", "B4", "B5"})
        EXPECT_EQ(formulaAt(parts, QString::fromLatin1(cell)), QString()) << cell;
}

TEST_F(AccountSummary, EmptyCalendarOrMonthTableGivesTheTitleOnly)
{
    setPeriods(1, 0);
    setMonths({});
    for (const int kind : {0, 1}) {
        runSummary(kind, [](ui::Form &form) {
            static_cast<setup::TFormPeriodMonthSetup &>(form).ExportClick();
            return int(ui::mrOk);
        });
        const WorkbookValues book = excel::ReadWorkbook(takeShownPath());
        EXPECT_EQ(book.usedRange(0), excel::CellRange(1, 1, 1, 1)) << kind;
    }
}

// The export form's two summaries write the very sheets of the summary
// form: every value, formula, merge and cell format the same.
TEST_F(AccountSummary, TheExportFormWritesTheSameSheets)
{
    setMonths({{QStringLiteral("March"), 1, 1}, {QStringLiteral("May"), 2, 3}, {QStringLiteral("June"), 3, 2}});
    const auto exportChosen = [](ui::Form &form) {
        static_cast<setup::TFormPeriodMonthSetup &>(form).ExportClick();
        return int(ui::mrOk);
    };
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "per period" : "per month");
        runSummary(kind, exportChosen);
        const QString summaryPath = takeShownPath();
        {
            m_payroll.onModal(exportChosen);
            TFormExcelExport form;
            kind == 0 ? form.Button2Click() : form.Button7Click();
            EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
        }
        const QString exportPath = takeShownPath();
        ASSERT_FALSE(exportPath.isEmpty());

        const WorkbookValues summary = excel::ReadWorkbook(summaryPath);
        const WorkbookValues exported = excel::ReadWorkbook(exportPath);
        EXPECT_EQ(exported.sheetNames(), summary.sheetNames());
        ASSERT_EQ(exported.usedRange(0), summary.usedRange(0));
        const excel::test::XlsxParts summaryParts(summaryPath);
        const excel::test::XlsxParts exportParts(exportPath);
        EXPECT_EQ(exportParts.merges(1), summaryParts.merges(1));
        EXPECT_EQ(exportParts.columnWidths(1), summaryParts.columnWidths(1));
        const excel::CellRange used = summary.usedRange(0);
        for (int row = 1; row <= used.lastRow; ++row)
            for (int column = 1; column <= 27; ++column) {
                const QString cell = ColumnName(column) + QString::number(row);
                EXPECT_EQ(exported.cell(0, row, column), summary.cell(0, row, column)) << cell.toStdString();
                EXPECT_EQ(formulaAt(exportParts, cell), formulaAt(summaryParts, cell)) << cell.toStdString();
                EXPECT_EQ(exportParts.cellStyle(1, cell), summaryParts.cellStyle(1, cell)) << cell.toStdString();
            }
    }
}

// "Cancel" in the month setup form stops the export form's summary per
// month before anything is written; the form keeps its buttons.
TEST_F(AccountSummary, TheExportFormsMonthSetupCancelWritesNothing)
{
    setMonths({{QStringLiteral("March"), 1, 1}});
    m_payroll.onModal([](ui::Form &form) {
        static_cast<setup::TFormPeriodMonthSetup &>(form).CancelClick();
        return int(ui::mrCancel);
    });
    TFormExcelExport form;
    form.Button7Click();
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form));
    EXPECT_FALSE(form.Panel1->isVisibleTo(&form));
    EXPECT_THROW(form.ExcelSheet.sheet(), KovaldiError) << "no sheet was opened";
}

// A summary of the export form that fails leaves the form on its buttons,
// as its other exports do.
TEST_F(AccountSummary, AFailedSummaryOfTheExportFormLeavesItsButtons)
{
    breakExportFolder();
    TFormExcelExport form;
    EXPECT_THROW(form.Button2Click(), rtl::InOutError);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form));
    EXPECT_FALSE(form.Panel1->isVisibleTo(&form));
    EXPECT_EQ(workbooksShown(), 0);
}

}  // namespace
}  // namespace kv::reports::test
