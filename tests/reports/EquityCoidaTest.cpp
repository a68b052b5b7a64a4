// "Equity Report" and "COIDA Report" of the Excel export form, read back
// cell by cell from the workbooks they show.

#include "AccountSummaryFixture.h"
#include "ChoosePeriod.h"

#include "../platform/excel/XlsxParts.h"
#include "platform/excel/Cells.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/DateText.h"
#include "platform/ui/DataControls.h"
#include "reports/ExportExcel.h"
#include "reports/UnitSelectPeriods.h"
#include "setup/UnitPeriodMonthSetup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace kv::reports::test {
namespace {

using excel::CellValue;
using excel::WorkbookValues;
using store::Table;

CellValue text(const QString &t)
{
    return CellValue::text(t);
}
CellValue number(double n)
{
    return CellValue::number(n);
}

const QStringList kMonthTitles = {"MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC", "JAN", "FEB"};

class Exports : public AccountSummaryFixture {
protected:
    Exports()
    {
        setCompany(QStringLiteral("Acme Boerdery"));
        setPeriods(1, 12);
        setAccounts(20);
    }

    static void setEmployee(int no, const std::vector<std::pair<const char *, QVariant>> &fields)
    {
        Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        if (!staff.Locate(QStringLiteral("Nommer"), no)) {
            staff.Append();
            staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
        } else {
            staff.Edit();
        }
        for (const auto &[field, value] : fields)
            staff.FieldByName(QString::fromLatin1(field)).SetValue(value);
        staff.Post();
    }

    static void addService(int no, const QDate &from, const QDate &to)
    {
        Table service;
        service.SetDatabaseName(data::payrollFolder());
        service.SetTableName(QStringLiteral("Ontslag"));
        store::OpenFor open(service);
        service.Append();
        service.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
        service.FieldByName(QStringLiteral("Indiensdatum")).SetValue(from);
        service.FieldByName(QStringLiteral("Ontslagdatum")).SetValue(to.isValid() ? QVariant(to) : QVariant());
        service.Post();
    }

    // Answers "Select Periods" with the periods and ticks and `button`.
    void answerSelectPeriods(std::optional<int> first, std::optional<int> last, std::vector<int> ticks,
                             bool exportPressed = true)
    {
        m_payroll.onModal([=](ui::Form &shown) {
            auto &dialog = dynamic_cast<TFormSelectPeriods &>(shown);
            EXPECT_EQ(dialog.Caption(), QStringLiteral("Select Periods"));
            if (first)
                kv::test::choosePeriod(dialog.DBLookupComboBox1, *first);
            if (last)
                kv::test::choosePeriod(dialog.DBLookupComboBox2, *last);
            for (int n : ticks) {
                dialog.DBCheckBoxes[size_t(n - 1)]->click();
            }
            (exportPressed ? dialog.BitBtn1 : dialog.BitBtn2)->click();
            return dialog.ModalResult();
        });
    }

    void answerMonthSetup(bool exportPressed)
    {
        m_payroll.onModal([exportPressed](ui::Form &shown) {
            auto &setup = static_cast<setup::TFormPeriodMonthSetup &>(shown);
            if (exportPressed)
                setup.ExportClick();
            else
                setup.CancelClick();
            return int(exportPressed ? ui::mrOk : ui::mrCancel);
        });
    }

    static void setPaySheets(const std::vector<std::pair<int, QString>> &sheets)
    {
        refill(*fd().Table16, [&](Table &t) {
            for (const auto &[no, name] : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Naam")).SetAsString(name);
                t.Post();
            }
        });
    }

    static void setPosted(const std::vector<std::tuple<int, int, double>> &sheets)
    {
        Table posted;
        posted.SetDatabaseName(data::payrollFolder());
        posted.SetTableName(QStringLiteral("Bstaat1"));
        refill(posted, [&](Table &t) {
            for (const auto &[no, period, totverd] : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
                t.FieldByName(QStringLiteral("Totverd")).SetAsCurrency(totverd);
                t.Post();
            }
        });
    }

    // Twelve months of one period each (periods 1 to 12); `unmapped` months
    // have no periods; only the first `count` rows are kept.
    static void setTwelveMonths(std::initializer_list<int> unmapped = {}, int count = 12)
    {
        std::vector<MonthRow> rows;
        for (int m = 1; m <= count; ++m) {
            const bool blank = std::find(unmapped.begin(), unmapped.end(), m) != unmapped.end();
            rows.push_back({kMonthTitles[m - 1], blank ? std::nullopt : std::optional<int>(m),
                            blank ? std::nullopt : std::optional<int>(m)});
        }
        setMonths(rows);
    }

    static void expectRow(const WorkbookValues &book, int row, const std::vector<CellValue> &cells)
    {
        for (size_t c = 0; c < cells.size(); ++c)
            EXPECT_EQ(book.cell(0, row, int(c) + 1), cells[c]) << "row " << row << " column " << c + 1;
        EXPECT_TRUE(book.cell(0, row, int(cells.size()) + 1).isEmpty()) << "row " << row;
    }
};

// ---- the equity report

TEST_F(Exports, EquityReportWritesEveryEmployeeCellByCell)
{
    setEmployees({});
    setEmployee(3, {{"Volle voorname", "Jan Piet"},
                    {"Handelsnaam", "Botha"},
                    {"Gradering", "B2"},
                    {"Posbenaming", "Tractor driver"},
                    {"Aktief", "Aktief"},
                    {"Geslag", "Manlik"},
                    {"Designation", "African"},
                    {"Disabled", false}});
    setEmployee(5, {{"Volle voorname", "=Thandi"},
                    {"Handelsnaam", "Cele"},
                    {"Aktief", "Onaktief"},
                    {"Geslag", "vroulik"},
                    {"Disabled", true}});
    setEmployee(7, {{"Volle voorname", "Sipho"}, {"Geslag", "Vroulik"}, {"Aktief", "aktief"}});
    addService(3, QDate(2019, 1, 7), QDate(2020, 2, 29));
    addService(3, QDate(2021, 3, 1), QDate());
    addService(5, QDate(2018, 5, 2), QDate(2026, 4, 30));
    setHistory({{3, 2, 1, 0, 4000.1234},
                {3, 2, 1, 0, 0.0001},
                {3, 3, 1, 0, 4100.5},
                {3, 5, 1, 0, 9999},
                {3, 3, 2, 0, 250.25},
                {3, 3, 4, 0, 77},
                {5, 3, 2, 0, -10}});
    // Tariffs of account 1 by period: the last in the range stands.
    {
        Table history;
        history.SetDatabaseName(data::payrollFolder());
        history.SetTableName(QStringLiteral("Trsaksie"));
        store::OpenFor open(history);
        for (history.First(); !history.Eof(); history.Next()) {
            history.Edit();
            history.FieldByName(QStringLiteral("Tarief"))
                .SetAsCurrency(20 + history.FieldByName(QStringLiteral("Periode")).AsInteger() + 0.5);
            history.Post();
        }
    }
    answerSelectPeriods(2, 4, {1, 2});
    TFormExcelExport form;
    form.Button10->click();
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("EMPLOYMENT EQUITY")});
    expectRow(book, 1, {text("EMPLOYMENT EQUITY")});
    const QString range = rtl::DateToStr(QDate(2026, 4, 1)) + " - " + rtl::DateToStr(QDate(2026, 6, 30));
    expectRow(book, 2,
              {text("NO"), text("NAME"), text("SURNAME"), text("LEVEL"), text("JOB DESCRIPTION"),
               text("DATE IN SERVICE"), text("DISMISSAL DATE"), text("APPOINTMENT"), text("GENDER"), text("RACE"),
               text("DISABILITY"), text("RATE P/H " + range), text("TOTAL " + range)});
    expectRow(book, 3,
              {text("3"), text("Jan Piet"), text("Botha"), text("B2"), text("Tractor driver"),
               text(rtl::DateToStr(QDate(2021, 3, 1))), CellValue(), text("True"), text("Male"), text("African"),
               text("False"), text("23.5"), number(8350.8735)});
    expectRow(book, 4,
              {text("5"), text("=Thandi"), text("Cele"), CellValue(), CellValue(),
               text(rtl::DateToStr(QDate(2018, 5, 2))), text(rtl::DateToStr(QDate(2026, 4, 30))), text("False"),
               CellValue(), CellValue(), text("True"), CellValue(), number(-10)});
    expectRow(book, 5,
              {text("7"), text("Sipho"), CellValue(), CellValue(), CellValue(), CellValue(), CellValue(), text("False"),
               text("Female"), CellValue(), text("False"), CellValue(), number(0)});
    EXPECT_TRUE(book.cell(0, 6, 1).isEmpty());
    EXPECT_FALSE(form.isVisible());

    const excel::test::XlsxParts parts(shownPath());
    excel::CellStyle framed;
    framed.top = framed.bottom = framed.left = framed.right = excel::Border::Thin;
    excel::CellStyle amount = framed;
    amount.numberFormat = QStringLiteral("# ##0.00;-# ##0.00");
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A3")), framed);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("K5")), framed);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("L3")), amount);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("M5")), amount);
    for (const char *cell : {"A1", "A2", "M2", "N3"})
        EXPECT_EQ(parts.cellStyle(1, QString::fromLatin1(cell)), excel::CellStyle()) << cell;
}

TEST_F(Exports, EquityReportWithoutAccountOneLeavesTheRateEmpty)
{
    setEmployees({{3, QStringLiteral("Botha J")}});
    setHistory({{3, 2, 1, 0, 100}, {3, 2, 2, 0, 0.5}, {3, 2, 11, 0, 99}});
    answerSelectPeriods(1, 12, {2});
    TFormExcelExport form;
    form.Button10Click();
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_TRUE(book.cell(0, 3, 12).isEmpty());
    EXPECT_EQ(book.cell(0, 3, 13), number(0.5));
}

TEST_F(Exports, EquityReportOfABlankPeriodSaysSoAndWritesNothing)
{
    setEmployees({{3, QStringLiteral("Botha J")}});
    for (const auto &[first, last] :
         {std::pair<std::optional<int>, std::optional<int>>{2, std::nullopt}, {std::nullopt, std::nullopt}}) {
        m_payroll.dialogs().clear();
        answerSelectPeriods(first, last, {1});
        TFormExcelExport form;
        form.Button10Click();
        EXPECT_EQ(workbooksShown(), 0);
        ASSERT_EQ(m_payroll.dialogs().shown().size(), 1u);
        EXPECT_TRUE(m_payroll.dialogs().last().text.contains(QStringLiteral("\"Select Periods\"")));
        EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
    }
}

TEST_F(Exports, EquityReportCancelledKeepsTheChoices)
{
    setEmployees({{3, QStringLiteral("Botha J")}});
    answerSelectPeriods(2, 4, {3}, false);
    TFormExcelExport form;
    form.Button10Click();
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_TRUE(m_payroll.dialogs().shown().empty());
    EXPECT_EQ(form.BeginPer(), 2);
    EXPECT_EQ(form.EindPer(), 4);
    EXPECT_TRUE(form.CDS_Datum.FieldByName(QStringLiteral("Acc3")).AsBoolean());
}

// ---- the COIDA report

TEST_F(Exports, CoidaReportSumsEachMonthAndCounts)
{
    setEmployees({{3, QStringLiteral("Botha J")}, {5, QStringLiteral("Cele T")}, {7, QStringLiteral("Dube S")}});
    setPaySheets({{3, QStringLiteral("Botha J")}, {5, QStringLiteral("=Cele T")}, {7, QStringLiteral("Dube S")}});
    setPosted({{3, 1, 1000.1}, {3, 1, 0.2}, {3, 2, 500.005}, {3, 12, 12}, {5, 2, -40}, {9, 1, 77}});
    setTwelveMonths();
    answerMonthSetup(true);
    TFormExcelExport form;
    form.Button8->click();
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("W.As.8 Actual")});
    expectRow(book, 1, {text("ACTUAL EARNINGS: EMPLOYEES    PAYROLL: TOETS")});
    std::vector<CellValue> heads = {text("Payroll No."), text("Employee")};
    for (const QString &m : kMonthTitles)
        heads.push_back(text(m));
    heads.push_back(text("TOTAL"));
    expectRow(book, 2, heads);
    const auto amounts = [](const char *no, const char *name, std::vector<double> months) {
        std::vector<CellValue> row = {text(QString::fromLatin1(no))};
        row.push_back(name ? text(QString::fromLatin1(name)) : CellValue());
        rtl::Currency total;  // the sheet's totals are exact in four decimals
        for (double m : months) {
            row.push_back(number(m));
            total += rtl::ToCurrency(m);
        }
        row.push_back(number(total.toDouble()));
        return row;
    };
    expectRow(book, 3, amounts("3", "Botha J", {1000.3, 500.005, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}));
    expectRow(book, 4, amounts("5", "=Cele T", {0, -40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    expectRow(book, 5, amounts("7", "Dube S", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<CellValue> totals = amounts("Total:", nullptr, {1000.3, 460.005, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
    totals[0] = text("Total:");
    expectRow(book, 6, totals);
    std::vector<CellValue> counts = {text("Count:"), CellValue()};
    for (int c : {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
        counts.push_back(number(c));
    counts.push_back(number(3));
    expectRow(book, 7, counts);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));

    // Employee rows framed, their amounts and the totals' in the rand format;
    // the title, the headings and the counts keep the default.
    const excel::test::XlsxParts parts(shownPath());
    excel::CellStyle framed;
    framed.top = framed.bottom = framed.left = framed.right = excel::Border::Thin;
    excel::CellStyle amount = framed;
    amount.numberFormat = QStringLiteral("R# ##0.00;-R# ##0.00");
    excel::CellStyle total;
    total.numberFormat = amount.numberFormat;
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("A%1").arg(row)), framed) << row;
        EXPECT_EQ(parts.cellStyle(1, QStringLiteral("B%1").arg(row)), framed) << row;
        for (const char *column : {"C", "N", "O"})
            EXPECT_EQ(parts.cellStyle(1, QString::fromLatin1(column) + QString::number(row)), amount) << column << row;
    }
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("C6")), total);
    EXPECT_EQ(parts.cellStyle(1, QStringLiteral("O6")), total);
    for (const char *cell : {"A1", "C2", "A6", "C7", "O7", "P3"})
        EXPECT_EQ(parts.cellStyle(1, QString::fromLatin1(cell)), excel::CellStyle()) << cell;
}

// The rows follow the pay sheets' numbers, not the order they were stored
// in; a filter the clerk set on the pay sheets leaves its sheets out; a
// posted sheet counts in each month whose periods take in its period.
TEST_F(Exports, CoidaReportListsThePaySheetsByNumberWithinTheirFilter)
{
    setEmployees({{3, QStringLiteral("Botha J")}, {5, QStringLiteral("Cele T")}, {7, QStringLiteral("Dube S")}});
    setPaySheets({{7, QStringLiteral("Dube S")}, {3, QStringLiteral("Botha J")}, {5, QStringLiteral("Cele T")}});
    setPosted({{3, 2, 10.5}, {7, 1, 1}});
    std::vector<MonthRow> months{{kMonthTitles[0], 1, 2}, {kMonthTitles[1], 2, 2}};
    for (int m = 3; m <= 12; ++m)
        months.push_back({kMonthTitles[m - 1], m, m});
    setMonths(months);
    answerMonthSetup(true);
    const auto firstColumn = [this] {
        const WorkbookValues book = excel::ReadWorkbook(takeShownPath());
        QStringList texts;
        for (int row = 3; !book.cell(0, row, 1).isEmpty(); ++row)
            texts << book.cell(0, row, 1).toText();
        EXPECT_EQ(book.cell(0, 3, 3), number(10.5));
        EXPECT_EQ(book.cell(0, 3, 4), number(10.5));
        return texts.join(QLatin1Char(','));
    };
    {
        TFormExcelExport form;
        form.Button8->click();
    }
    EXPECT_EQ(firstColumn(), QStringLiteral("3,5,7,Total:,Count:"));
    Table &sheets = *fd().Table16;
    sheets.SetFilter(QStringLiteral("Nommer <> 5"));
    sheets.SetFiltered(true);
    {
        TFormExcelExport form;
        form.Button8->click();
    }
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
    EXPECT_EQ(firstColumn(), QStringLiteral("3,7,Total:,Count:"));
}

TEST_F(Exports, CoidaReportWithoutPaySheetsGivesTotalsOnly)
{
    setPaySheets({});
    setTwelveMonths();
    answerMonthSetup(true);
    TFormExcelExport form;
    form.Button8Click();
    const WorkbookValues book = excel::ReadWorkbook(shownPath());
    EXPECT_EQ(book.cell(0, 3, 1), text("Total:"));
    EXPECT_EQ(book.cell(0, 3, 15), number(0));
    EXPECT_EQ(book.cell(0, 4, 1), text("Count:"));
    EXPECT_EQ(book.cell(0, 4, 15), number(0));
}

TEST_F(Exports, CoidaReportStopsAtTheMonthSetupsCancel)
{
    setPaySheets({{3, QStringLiteral("Botha J")}});
    setTwelveMonths();
    answerMonthSetup(false);
    TFormExcelExport form;
    form.Button8Click();
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_TRUE(m_payroll.dialogs().shown().empty());
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
}

TEST_F(Exports, CoidaReportRefusesAShortMonthTable)
{
    setPaySheets({{3, QStringLiteral("Botha J")}});
    setPosted({{3, 11, 100}});
    setTwelveMonths({}, 11);
    answerMonthSetup(true);
    TFormExcelExport form;
    form.Button8Click();
    EXPECT_EQ(workbooksShown(), 0);
    ASSERT_EQ(m_payroll.dialogs().shown().size(), 1u);
    EXPECT_TRUE(m_payroll.dialogs().last().text.contains(QStringLiteral("holds 11 of the twelve months")));
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
}

// A month without its periods would show every employee as earning nothing
// in it, and the return would look complete.
TEST_F(Exports, CoidaReportRefusesAMonthWithoutItsPeriods)
{
    setPaySheets({{3, QStringLiteral("Botha J")}});
    setPosted({{3, 4, 100}});
    struct Case {
        std::optional<int> start, end;
        const char *missing;
    } const cases[] = {{std::nullopt, 4, "first"}, {4, std::nullopt, "last"}, {std::nullopt, std::nullopt, "first"}};
    for (const Case &c : cases) {
        std::vector<MonthRow> months;
        for (int m = 1; m <= 12; ++m)
            months.push_back({kMonthTitles[m - 1], m == 4 ? c.start : m, m == 4 ? c.end : m});
        setMonths(months);
        answerMonthSetup(true);
        m_payroll.dialogs().clear();
        TFormExcelExport form;
        form.Button8Click();
        EXPECT_EQ(workbooksShown(), 0);
        ASSERT_EQ(m_payroll.dialogs().shown().size(), 1u);
        EXPECT_EQ(m_payroll.dialogs().last().text,
                  QStringLiteral("The month JUN of the month table (Rekon) has no %1 period: set up every month in "
                                 "the month setup first. Nothing was exported.")
                      .arg(QLatin1String(c.missing)));
        EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
    }
}

TEST_F(Exports, AFailedCoidaReportLeavesNoFile)
{
    setPaySheets({{3, QStringLiteral("Botha J")}});
    setTwelveMonths();
    breakExportFolder();
    answerMonthSetup(true);
    TFormExcelExport form;
    EXPECT_THROW(form.Button8Click(), kv::KovaldiError);
    EXPECT_EQ(workbooksShown(), 0);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form) && !form.Panel1->isVisibleTo(&form));
}

}  // namespace
}  // namespace kv::reports::test
