// "12 Month Analysis" of the export form: the sheet read back from the
// workbook shown, cell by cell, with its formulas, fills and borders.

#include "AccountSummaryFixture.h"

#include "platform/excel/Cells.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/ui/Forms.h"
#include "reports/ExportExcel.h"
#include "setup/UnitPeriodMonthSetup.h"

#include "../platform/excel/XlsxParts.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <QVariantMap>

#include <map>

namespace kv::reports::test {
namespace {

using excel::CellValue;
using excel::ColumnName;
using excel::WorkbookValues;

constexpr int kGrey = 0xC0C0C0;

CellValue text(const QString &s) { return CellValue::text(s); }
CellValue number(double v) { return CellValue::number(v); }

// A row as expected: column -> value; columns not named are empty.
using Row = std::map<int, CellValue>;
// Amounts by month column (3 March .. 14 February).
using Months = std::map<int, double>;

QString formulaAt(const excel::test::XlsxParts &parts, const QString &cell)
{
    const QString sheet = QString::fromUtf8(parts.part(QStringLiteral("xl/worksheets/sheet1.xml")));
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>\\s*<f>([^<]*)</f>").arg(cell));
    const auto match = re.match(sheet);
    return match.hasMatch() ? match.captured(1) : QString();
}

Row captions(int year)
{
    Row row{{1, text(QStringLiteral("Account"))}, {2, text(QStringLiteral("Description"))},
            {15, text(QStringLiteral("Total"))}};
    const QStringList months{"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb"};
    for (int i = 0; i < 12; ++i)
        row[3 + i] = text(months[i] + QString::number(year + (i >= 10 ? 1 : 0)));
    return row;
}

// An amounts row: every month not given 0, the total of the months in O.
Row amounts(const QString &acc, const QString &description, const Months &months, bool zeros = true)
{
    Row row{{1, text(acc)}, {2, text(description)}};
    double total = 0;
    for (int column = 3; column <= 14; ++column) {
        const auto found = months.find(column);
        if (found != months.end() || zeros)
            row[column] = number(found != months.end() ? found->second : 0.0);
        if (found != months.end())
            total += found->second;
    }
    row[15] = number(total);
    return row;
}

// The twenty account rows, "Account 1" to "Account 20", with the amounts
// given by account.
std::vector<Row> accountRows(const std::map<int, Months> &byAccount)
{
    std::vector<Row> rows;
    for (int k = 1; k <= 20; ++k) {
        const auto found = byAccount.find(k);
        rows.push_back(amounts(QString::number(k), QStringLiteral("Account %1").arg(k),
                               found != byAccount.end() ? found->second : Months{}));
    }
    return rows;
}

// Calendar: periods 1 to 5, March to July 2026. Months: March is period 1,
// April periods 2 and 3, May has no first period (and takes the calendar's
// last, 5), the others period 5, which has no pay sheets; employee 1's pay
// sheet of period 4 lies in no month. Employees: 1 and 4 with posted pay
// sheets, 2 without, 3 whose first posted pay sheet has no name.
class TwelveMonthAnalysis : public AccountSummaryFixture {
protected:
    void SetUp() override
    {
        setCompany(QStringLiteral("Toets Bpk"));
        setPeriods(1, 5);
        setAccounts(20);
        refill(*fd().Table12, [](store::Table &t) {
            for (const auto &[no, name, id] : {std::tuple{4, "Botha Andries", "0123456789012"},
                                                std::tuple{1, "Mokoena Thabo", "8001015009087"},
                                                std::tuple{3, "Smith Jan", "7001015009087"},
                                                std::tuple{2, "Naidoo Raj", "6001015009087"}}) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QString::fromLatin1(name));
                t.FieldByName(QStringLiteral("ID nommer")).SetAsString(QString::fromLatin1(id));
                t.Post();
            }
        });
        std::vector<MonthRow> months{{QStringLiteral("March"), 1, 1},
                                     {QStringLiteral("April"), 2, 3},
                                     {QStringLiteral("May"), std::nullopt, 3}};
        for (const char *month : {"June", "July", "August", "September", "October", "November", "December",
                                  "January", "February"})
            months.push_back({QString::fromLatin1(month), 5, 5});
        setMonths(months);
        setPosted({{1, 1, "Mokoena T.P.", {{"Bedr1", 1000}, {"Bedrag1", 150.55}, {"SDLAmount", 1.2345}}},
                   {1, 4, "Botha A.", {{"Bedr1", 2000}, {"SDLAmount", 20}}},
                   {1, 3, "", {{"Bedr1", 777}}},
                   {2, 1, "Mokoena T.P.", {{"Bedr1", 0.1}, {"Bedr10", 5}}},
                   {2, 3, "Smith J.", {{"Bedr1", 888}}},
                   {3, 1, "Mokoena T.P.", {{"Bedr1", 0.2}, {"Bedrag10", 7.5}, {"SDLAmount", 0.0001}}},
                   {4, 1, "Mokoena T.P.", {{"Bedr2", 100}, {"SDLAmount", 3}}}});
        // Months 0 and 13 pass over; two February records: the cell shows
        // the later, the summary both.
        setEti({{1, 3, 500}, {1, 1, 100}, {1, 2, 50}, {1, 2, 60}, {1, 0, 9}, {1, 13, 9}, {4, 4, 25}});
    }

    struct Posted {
        int period;
        int number;
        const char *name;
        QVariantMap values;
    };

    static void setPosted(const std::vector<Posted> &sheets)
    {
        store::Table posted;
        posted.SetDatabaseName(data::payrollFolder());
        posted.SetTableName(QStringLiteral("Bstaat1"));
        refill(posted, [&](store::Table &t) {
            for (const Posted &p : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Periode")).SetAsInteger(p.period);
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(p.number);
                t.FieldByName(QStringLiteral("Naam")).SetAsString(QString::fromUtf8(p.name));
                for (auto it = p.values.begin(); it != p.values.end(); ++it)
                    t.FieldByName(it.key()).SetValue(it.value());
                t.Post();
            }
        });
    }

    static void setEti(const std::vector<std::tuple<int, int, double>> &records)
    {
        store::Table eti;
        eti.SetDatabaseName(data::payrollFolder());
        eti.SetTableName(QStringLiteral("ETIReport"));
        refill(eti, [&](store::Table &t) {
            for (const auto &[no, month, amount] : records) {
                t.Append();
                t.FieldByName(QStringLiteral("No")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Month")).SetAsInteger(month);
                t.FieldByName(QStringLiteral("ETI")).SetAsCurrency(amount);
                t.Post();
            }
        });
    }

    // Runs the export from the form's button, the month setup answered
    // with "Export".
    void runAnalysis(TFormExcelExport &form)
    {
        m_payroll.onModal([](ui::Form &shown) {
            static_cast<setup::TFormPeriodMonthSetup &>(shown).ExportClick();
            return int(ui::mrOk);
        });
        form.Button6Click();
    }
    void runAnalysis()
    {
        TFormExcelExport form;
        runAnalysis(form);
        EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
        EXPECT_EQ(form.CDS_GrootTotaal.RecordCount(), 0) << "the totals start empty for the next run";
    }

    static void expectRows(const WorkbookValues &book, int firstRow, const std::vector<Row> &rows)
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = firstRow + int(i);
            for (int column = 1; column <= 17; ++column) {
                const auto expected = rows[i].find(column);
                const CellValue value = book.cell(0, row, column);
                if (expected != rows[i].end() && value.isNumber() && expected->second.isNumber())
                    EXPECT_DOUBLE_EQ(value.toNumber(), expected->second.toNumber()) << ColumnName(column).toStdString() << row;
                else
                    EXPECT_EQ(value, expected == rows[i].end() ? CellValue() : expected->second)
                        << ColumnName(column).toStdString() << row;
            }
        }
    }

    // Employee 1's block from `row` on.
    static std::vector<Row> mokoenaBlock()
    {
        std::vector<Row> rows{{{1, text("1")}, {2, text("Mokoena T.P.")}, {3, text("8001015009087")}}, captions(2026)};
        // May has no first period and takes the calendar's last: period 5,
        // with no pay sheets.
        for (const Row &row : accountRows({{1, {{3, 1000}, {4, 0.3}}}, {10, {{4, 5}}}, {11, {{3, 150.55}}},
                                           {20, {{4, 7.5}}}}))
            rows.push_back(row);
        rows.push_back(amounts("21", "SDL", {{3, 1.2345}, {4, 0.0001}}));
        rows.push_back(amounts("24", "ETI", {{3, 500}, {13, 100}, {14, 60}}, false));
        rows.push_back({});
        return rows;
    }
};

TEST_F(TwelveMonthAnalysis, TheSheetCellByCell)
{
    runAnalysis();
    const QString path = takeShownPath();
    const WorkbookValues book = excel::ReadWorkbook(path);
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("12 Month Analysis")});
    expectRows(book, 1, {{{1, text("Toets Bpk")}, {2, text("TOETS")}}, {}});

    // In employee-number order; number and name from the first posted pay
    // sheet, the identity number from the employee, as text. Employees 2
    // (no pay sheets) and 3 (first one nameless) get no block.
    expectRows(book, 3, mokoenaBlock());
    std::vector<Row> botha{{{1, text("4")}, {2, text("Botha A.")}, {3, text("0123456789012")}}, captions(2026)};
    for (const Row &row : accountRows({{1, {{3, 2000}}}}))
        botha.push_back(row);
    botha.push_back(amounts("21", "SDL", {{3, 20}}));
    botha.push_back(amounts("24", "ETI", {{4, 25}}, false));
    botha.push_back({});
    expectRows(book, 28, botha);

    std::vector<Row> summary{{{2, text("Summary")}}, captions(2026)};
    for (const Row &row : accountRows({{1, {{3, 3000}, {4, 0.3}}}, {10, {{4, 5}}}, {11, {{3, 150.55}}},
                                       {20, {{4, 7.5}}}}))
        summary.push_back(row);
    summary.push_back(amounts("21", "SDL", {{3, 21.2345}, {4, 0.0001}}));
    summary.push_back(amounts("24", "ETI", {{3, 500}, {4, 25}, {13, 100}, {14, 110}}));
    expectRows(book, 53, summary);
    EXPECT_EQ(book.usedRange(0).lastRow, 76);
    // Exact currency sums, not floating ones.
    EXPECT_EQ(book.cell(0, 5, 4), number(0.3));
    EXPECT_EQ(book.cell(0, 76, 15), number(735));

    // Each block row sums its months by formula; the summary holds values.
    const excel::test::XlsxParts parts(path);
    for (int row : {5, 24, 25, 26, 30, 51})
        EXPECT_EQ(formulaAt(parts, QStringLiteral("O%1").arg(row)), QStringLiteral("SUM(C%1:N%1)").arg(row));
    for (int row = 55; row <= 76; ++row)
        EXPECT_EQ(formulaAt(parts, QStringLiteral("O%1").arg(row)), QString()) << row;
}

// Silver over the employee and caption rows of a block and of the summary,
// borders over A:O of each block and of the summary, widths 10, 30, 10.
TEST_F(TwelveMonthAnalysis, TheSheetsFormats)
{
    runAnalysis();
    const excel::test::XlsxParts parts(takeShownPath());
    const std::map<int, double> widths = parts.columnWidths(1);
    for (int column = 1; column <= 15; ++column)
        EXPECT_NEAR(widths.at(column), column == 2 ? 30 : 10, 0.75) << column;
    EXPECT_EQ(widths.count(16), 0u);

    excel::CellStyle framed;
    framed.top = framed.bottom = framed.left = framed.right = excel::Border::Thin;
    excel::CellStyle silver = framed;
    silver.fillColour = kGrey;
    const std::vector<std::pair<int, excel::CellStyle>> rows{
        {1, {}},      {2, {}},      {3, silver},  {4, silver},  {5, framed},  {26, framed}, {27, {}},
        {28, silver}, {29, silver}, {51, framed}, {52, {}},     {53, silver}, {54, silver}, {55, framed},
        {76, framed}, {77, {}}};
    // The amounts carry the format every currency value is written with;
    // the export sets none of its own.
    const auto framing = [&parts](const QString &cell) {
        excel::CellStyle style = parts.cellStyle(1, cell);
        style.numberFormat.clear();
        return style;
    };
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("C5")).numberFormat, excel::kDefaultCurrencyFormat);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A5")).numberFormat, QString());
    for (const auto &[row, style] : rows) {
        for (int column = 1; column <= 15; ++column)
            EXPECT_EQ(framing(ColumnName(column) + QString::number(row)), style) << column << "/" << row;
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("P%1").arg(row)), excel::CellStyle()) << row;
    }
}

// A month whose first or last period is not set takes the calendar's last
// period, for its amounts and its SDL alike: with pay sheets in that period
// they show in that month.
TEST_F(TwelveMonthAnalysis, AMonthNotSetUpTakesTheLastPeriod)
{
    using Ends = std::pair<std::optional<int>, std::optional<int>>;
    for (const auto &[first, last] : std::vector<Ends>{{std::nullopt, 3}, {2, std::nullopt}, {std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(first.value_or(0) * 10 + last.value_or(0));
        setPeriods(1, 4);  // period 4 now the last, with employee 1's pay sheet
        setMonths({{QStringLiteral("March"), 1, 1}, {QStringLiteral("April"), first, last}});
        runAnalysis();
        const WorkbookValues book = excel::ReadWorkbook(takeShownPath());
        EXPECT_EQ(book.cell(0, 5, 3), number(1000));  // account 1, March
        EXPECT_EQ(book.cell(0, 5, 4), number(0));     // account 1, April: not periods 2 and 3
        EXPECT_EQ(book.cell(0, 6, 4), number(100));   // account 2, April: period 4
        EXPECT_EQ(book.cell(0, 25, 4), number(3));    // SDL, April: period 4
        EXPECT_TRUE(book.cell(0, 5, 5).isEmpty()) << "only as many months as the month table has";
        EXPECT_DOUBLE_EQ(book.cell(0, 25, 15).toNumber(), 4.2345);
    }
}

TEST_F(TwelveMonthAnalysis, NoPostedPaySheetsGivesTheSummaryOnly)
{
    setPosted({});
    runAnalysis();
    const WorkbookValues book = excel::ReadWorkbook(takeShownPath());
    std::vector<Row> rows{{{1, text("Toets Bpk")}, {2, text("TOETS")}}, {}, {{2, text("Summary")}}, captions(2026)};
    for (const Row &row : accountRows({}))
        rows.push_back(row);
    rows.push_back(amounts("21", "SDL", {}));
    rows.push_back(amounts("24", "ETI", {}));
    expectRows(book, 1, rows);
    EXPECT_EQ(book.usedRange(0).lastRow, 26);
}

// The summary of a second run is that of the first: the totals start from
// nothing, also after a run that failed.
TEST_F(TwelveMonthAnalysis, EveryRunStartsItsTotalsAfresh)
{
    TFormExcelExport form;
    runAnalysis(form);
    const WorkbookValues first = excel::ReadWorkbook(takeShownPath());
    const QString folder = ExportSheet::exportFolder();
    breakExportFolder();
    EXPECT_THROW(runAnalysis(form), rtl::InOutError);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
    EXPECT_EQ(workbooksShown(), 0);
    ExportSheet::setExportFolder(folder);
    runAnalysis(form);
    const WorkbookValues second = excel::ReadWorkbook(takeShownPath());
    for (int row = 53; row <= 76; ++row)
        for (int column = 1; column <= 15; ++column)
            EXPECT_EQ(second.cell(0, row, column), first.cell(0, row, column)) << row << "/" << column;
}

TEST_F(TwelveMonthAnalysis, MonthSetupCancelWritesNothing)
{
    m_payroll.onModal([](ui::Form &shown) {
        static_cast<setup::TFormPeriodMonthSetup &>(shown).CancelClick();
        return int(ui::mrCancel);
    });
    TFormExcelExport form;
    form.Button6Click();
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
    EXPECT_THROW(form.ExcelSheet.sheet(), KovaldiError) << "no sheet was opened";
    EXPECT_EQ(form.CDS_GrootTotaal.RecordCount(), 0);
}

// Names and descriptions from the tables stay text, never formulas.
TEST_F(TwelveMonthAnalysis, TextsOfTheTablesStayText)
{
    setPosted({{1, 1, "=HYPERLINK(\"http://x.co\")", {{"Bedr1", 1}}}});
    refill(*fd().Table1, [](store::Table &t) {
        t.Append();
        t.FieldByName(QStringLiteral("No")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("=1+1"));
        t.Post();
    });
    runAnalysis();
    const QString path = takeShownPath();
    const WorkbookValues book = excel::ReadWorkbook(path);
    EXPECT_EQ(book.cell(0, 3, 2), text(QStringLiteral("=HYPERLINK(\"http://x.co\")")));
    EXPECT_EQ(book.cell(0, 5, 2), text(QStringLiteral("=1+1")));
    EXPECT_EQ(book.cell(0, 11, 2), text(QStringLiteral("=1+1")));  // the summary's first account
    const excel::test::XlsxParts parts(path);
    for (const char *cell : {"B3", "B5", "B11"})
        EXPECT_EQ(formulaAt(parts, QString::fromLatin1(cell)), QString()) << cell;
}

}  // namespace
}  // namespace kv::reports::test
