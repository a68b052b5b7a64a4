#include "reports/ExportExcel.h"

#include "data/Globals.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "setup/UnitPeriodMonthSetup.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include "../platform/excel/XlsxParts.h"
#include "ChoosePeriod.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace kv::reports {
namespace {

using excel::CellValue;
using store::Table;

int column(const char *letters)
{
    return excel::ColumnNumber(QString::fromLatin1(letters));
}

CellValue text(const char *value)
{
    return CellValue::text(QString::fromUtf8(value));
}

CellValue date(int year, int month, int day)
{
    return CellValue::number(excel::SerialFromDate(QDate(year, month, day)));
}

// A payroll with the tables the exports read emptied, dates written
// dd/MM/yyyy, and the workbooks going to a folder of the test's own.
class ExcelExport : public ::testing::Test {
protected:
    ExcelExport() : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")})
    {
        ExportSheet::setExportFolder(QDir(m_exports.path()).filePath(QStringLiteral("Exports")));
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        for (const char *name : {"Bstaat1", "BSTAAT", "AANSTEL", "Ontslag", "PERIODES"})
            open(name)->EmptyTable();
        auto company = open("FIRMA");
        company->First();
        company->Edit();
        company->FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Toets Boerdery"));
        company->Post();
    }
    ~ExcelExport() override { ExportSheet::setExportFolder(QString()); }

    data::TFormdata &fd() { return m_payroll.formdata(); }

    std::unique_ptr<Table> open(const char *name)
    {
        auto table = std::make_unique<Table>();
        table->SetDatabaseName(m_payroll.payrollFolder());
        table->SetTableName(QString::fromLatin1(name));
        table->Open();
        return table;
    }

    void append(const char *name, const QVariantMap &values)
    {
        auto table = open(name);
        table->Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            table->FieldByName(it.key()).SetValue(it.value());
        table->Post();
    }

    void addPeriod(int number, const QDate &begin, const QDate &end)
    {
        append("PERIODES", {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", end}});
    }
    void addEmployee(int number, const QVariantMap &values = {})
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("Nommer"), number);
        append("AANSTEL", row);
    }
    void addCurrentSheet(int number) { append("BSTAAT", {{"Nommer", number}}); }
    void addSpell(int number, const QDate &start, const QDate &end = {})
    {
        QVariantMap row{{"Nommer", number}, {"Indiensdatum", start}};
        if (end.isValid())
            row.insert(QStringLiteral("Ontslagdatum"), end);
        append("Ontslag", row);
    }
    void addPosted(int period, int number, const QVariantMap &values = {})
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("Periode"), period);
        row.insert(QStringLiteral("Nommer"), number);
        append("Bstaat1", row);
    }

    // "Paysheet History" with the periods chosen on the period panel (none
    // chosen when absent), then `check` on the form; the sheet written.
    excel::SheetValues exportHistory(std::optional<int> from, std::optional<int> to,
                                     const std::function<void(TFormExcelExport &)> &check = {})
    {
        return runExport(&TFormExcelExport::Button1Click, QStringLiteral("Paysheet History"), from, to, check);
    }
    excel::SheetValues exportEarnings(std::optional<int> from, std::optional<int> to,
                                      const std::function<void(TFormExcelExport &)> &check = {})
    {
        return runExport(&TFormExcelExport::Button3Click, QStringLiteral("Summary of Earnings"), from, to, check);
    }

    // The export of the button on the form's buttons panel, as the history
    // and the summary of earnings run.
    excel::SheetValues runExport(void (TFormExcelExport::*button)(), const QString &sheetName,
                                 std::optional<int> from, std::optional<int> to,
                                 const std::function<void(TFormExcelExport &)> &check)
    {
        const int opened = int(m_desktop.opened.size());
        {
            TFormExcelExport form;
            (form.*button)();
            EXPECT_FALSE(form.Panel2->isHidden());
            if (from)
                kv::test::choosePeriod(form.DBLookupComboBox1, *from);
            if (to)
                kv::test::choosePeriod(form.DBLookupComboBox2, *to);
            form.Button4Click();
            if (check)
                check(form);
            form.FormClose();
        }
        EXPECT_EQ(int(m_desktop.opened.size()), opened + 1);
        if (int(m_desktop.opened.size()) != opened + 1)
            return excel::SheetValues();
        const excel::WorkbookValues book = excel::ReadWorkbook(shownPath());
        EXPECT_EQ(book.sheetNames(), QStringList{sheetName});
        return book.sheet(0);
    }
    QString shownPath() const { return m_desktop.opened.last().toLocalFile(); }

    QTemporaryDir m_exports;
    test::TestPayroll m_payroll;
    rtl::RegionalOverride m_regional;
    test::UrlRecorder m_desktop;
};

// The sheet lists the posted pay sheets of the chosen periods by period and
// employee number, under the payroll's header and the 80 headings, and the
// form is back on its buttons with the posted pay sheets unfiltered.
TEST_F(ExcelExport, PaysheetHistoryListsThePostedSheetsOfTheRange)
{
    for (int period = 2; period <= 6; ++period)
        addPeriod(period, QDate(2024, period, 1), QDate(2024, period, 28));
    addPosted(4, 3);
    for (int period : {6, 5, 2, 4, 3})
        for (int number : {2, 1})
            addPosted(period, number, {{"Betaal", "Betaal nie"}});

    const excel::SheetValues sheet = exportHistory(3, 5, [](TFormExcelExport &form) {
        EXPECT_EQ(form.ProgressBar1->maximum(), 7);
        EXPECT_EQ(form.ProgressBar1->value(), 7);
        EXPECT_FALSE(form.Panel3->isHidden());
        EXPECT_TRUE(form.Panel1->isHidden());
        EXPECT_EQ(form.ExportKind, PeriodExport::PaysheetHistory);
        EXPECT_FALSE(form.Data().TableExportBS1->Filtered());
        EXPECT_EQ(form.Data().TableExportBS1->Filter(), QString());
    });

    EXPECT_EQ(sheet.cell(1, 1), text("Payroll:"));
    EXPECT_EQ(sheet.cell(1, 2), text("TOETS"));
    EXPECT_EQ(sheet.cell(1, 3), text("Company Name:"));
    EXPECT_EQ(sheet.cell(1, 4), text("Toets Boerdery"));
    const std::pair<const char *, const char *> headings[] = {
        {"A", "Period"},        {"J", "Paid Out"},         {"K", "Earning1"},      {"AD", "Deduction10"},
        {"AE", "Tariff1"},      {"AX", "Quantity10"},      {"BC", "TaxIncentive"}, {"BF", "LeaveBalance"},
        {"BG", "Balance1"},     {"BP", "Balance10"},       {"BS", "Tax number"},   {"BX", "Posbenaming"},
        {"CA", "Date Employed"}, {"CB", "Date Dismissed"},
    };
    for (const auto &[letters, title] : headings)
        EXPECT_EQ(sheet.cell(2, column(letters)), text(title)) << letters;
    EXPECT_TRUE(sheet.cell(2, column("CC")).isEmpty());

    const std::pair<int, int> rows[] = {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sheet.cell(3 + i, 1), CellValue::number(rows[i].first)) << i;
        EXPECT_EQ(sheet.cell(3 + i, 2), CellValue::number(rows[i].second)) << i;
    }
    EXPECT_EQ(sheet.usedRange().lastRow, 9);
}

// Every kind of column of one posted pay sheet, with the employee, the
// period and an employment period found.
TEST_F(ExcelExport, PaysheetHistoryWritesEachColumnAsItsKind)
{
    addPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    addEmployee(7, {{"ID nommer", "0102035009087"},
                    {"Belasting nr", 123456782.0},
                    {"Geboortedatum", QDate(2001, 2, 3)},
                    {"Geslag", "Manlik"},
                    {"Designation", "African"},
                    {"Posbenaming", "Tractor driver"}});
    addCurrentSheet(7);
    addSpell(7, QDate(2019, 1, 7));
    addPosted(3, 7,
              {{"Naam", "J Mokoena"},      {"Werkspan", "Plaas"},     {"Betaalmetode", "Kontantuitbetaling"},
               {"Totverd", 1234.5678},     {"Nkleing", 1200.0},       {"Bedr1", 12.3456},
               {"Bedrag10", 99.0001},      {"Tarief2", 55.55},        {"Hoev1", 1.5},
               {"BelasbareBedr", 1000.25}, {"ETI", 750.0},            {"UreGewerk", 176.25},
               {"Verlofink", 1.5},         {"Verlofbal", 10.256},     {"Bal9", 100.0},
               {"Bal10", 7.0},             {"Bal1", 50.0},            {"Bal8", 3.0},
               {"Koevert_boodskap", "Geseënde Kersfees"}});

    const excel::SheetValues sheet = exportHistory(3, 3);
    const std::pair<const char *, CellValue> cells[] = {
        {"C", text("J Mokoena")},
        {"D", text("Plaas")},
        {"E", text("Kontantuitbetaling")},
        {"F", CellValue::number(1234.5678)},  // four decimals kept
        {"G", CellValue::number(0)},
        {"J", CellValue::number(1200)},
        {"K", CellValue::number(12.3456)},
        {"AD", CellValue::number(99.0001)},
        {"AF", CellValue::number(55.55)},
        {"AO", CellValue::number(1.5)},
        {"AY", CellValue::number(1000.25)},
        {"BC", CellValue::number(750)},
        {"BD", CellValue::number(176.25)},
        {"BE", text("1.50")},
        {"BF", text("10.26")},
        {"BG", CellValue::number(100)},  // deduction slot 1 keeps its balance in Bal9
        {"BH", CellValue::number(7)},
        {"BI", CellValue::number(50)},   // slot 3 in Bal1
        {"BP", CellValue::number(3)},
        {"BQ", text("0102035009087")},
        {"BR", CellValue()},
        {"BS", text("0123456782")},      // the leading zero kept
        {"BT", date(2001, 2, 3)},
        {"BU", text("Manlik")},
        {"BV", text("African")},
        {"BW", text("Geseënde Kersfees")},
        {"BX", text("Tractor driver")},
        {"BY", date(2024, 3, 1)},
        {"BZ", date(2024, 3, 31)},
        {"CA", date(2019, 1, 7)},
        {"CB", CellValue()},
    };
    for (const auto &[letters, expected] : cells)
        EXPECT_EQ(sheet.cell(3, column(letters)), expected) << letters;
}

struct Spell {
    QDate start;
    QDate end;
};

struct EmploymentCase {
    const char *what;
    std::vector<Spell> spells;
    CellValue employed;
    CellValue dismissed;
};

// The employment dates of the pay period 1 to 31 March 2024.
TEST_F(ExcelExport, PaysheetHistoryTakesTheEmploymentPeriodOfThePayPeriod)
{
    const std::vector<EmploymentCase> cases = {
        {"employed on the first day", {{QDate(2024, 3, 1), {}}}, date(2024, 3, 1), {}},
        {"dismissed on the last day", {{QDate(2020, 1, 1), QDate(2024, 3, 31)}}, date(2020, 1, 1), date(2024, 3, 31)},
        {"left before, employed again within",
         {{QDate(2019, 5, 1), QDate(2023, 12, 31)}, {QDate(2024, 3, 15), {}}},
         date(2024, 3, 15),
         {}},
        {"employed years before", {{QDate(2010, 6, 1), {}}}, date(2010, 6, 1), {}},
        {"left and came back within",
         {{QDate(2024, 2, 20), QDate(2024, 3, 5)}, {QDate(2024, 3, 20), {}}},
         date(2024, 3, 20),
         date(2024, 3, 5)},
        {"left the day after", {{QDate(2023, 1, 1), QDate(2024, 4, 1)}}, date(2023, 1, 1), {}},
        {"no employment period", {}, {}, {}},
    };
    addPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    for (int i = 0; i < int(cases.size()); ++i) {
        addEmployee(i + 1);
        for (const Spell &spell : cases[i].spells)
            addSpell(i + 1, spell.start, spell.end);
        addPosted(3, i + 1);
    }
    addPosted(3, 99);  // no longer on the books

    const excel::SheetValues sheet = exportHistory(3, 3);
    for (int i = 0; i < int(cases.size()); ++i) {
        EXPECT_EQ(sheet.cell(3 + i, column("CA")), cases[i].employed) << cases[i].what;
        EXPECT_EQ(sheet.cell(3 + i, column("CB")), cases[i].dismissed) << cases[i].what;
    }
    const int gone = 3 + int(cases.size());
    EXPECT_EQ(sheet.cell(gone, 2), CellValue::number(99));
    EXPECT_TRUE(sheet.cell(gone, column("CA")).isEmpty());
    EXPECT_TRUE(sheet.cell(gone, column("CB")).isEmpty());
}

// A pay sheet whose employee has no current pay sheet any more, and one of
// a period removed from the calendar.
TEST_F(ExcelExport, PaysheetHistoryLeavesOutWhatIsNoLongerThere)
{
    addPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    addPeriod(5, QDate(2024, 5, 1), QDate(2024, 5, 31));
    addEmployee(1, {{"ID nommer", "7001015009087"}, {"Posbenaming", "Clerk"}});
    addSpell(1, QDate(2024, 3, 10), QDate(2024, 3, 20));
    addPosted(3, 1, {{"Koevert_boodskap", "Totsiens"}});
    addPosted(4, 1);  // period 4 is not in the calendar

    const excel::SheetValues sheet = exportHistory(3, 5);
    for (const char *letters : {"BQ", "BR", "BS", "BT", "BU", "BV", "BX"})
        EXPECT_TRUE(sheet.cell(3, column(letters)).isEmpty()) << letters;
    EXPECT_EQ(sheet.cell(3, column("BW")), text("Totsiens"));
    EXPECT_EQ(sheet.cell(3, column("CA")), date(2024, 3, 10));
    EXPECT_EQ(sheet.cell(3, column("CB")), date(2024, 3, 20));
    for (const char *letters : {"BY", "BZ", "CB"})
        EXPECT_TRUE(sheet.cell(4, column(letters)).isEmpty()) << letters;
    EXPECT_EQ(sheet.cell(4, column("CA")), date(2024, 3, 10));
}

// No period chosen reads as 0 to 0, and a range that runs backwards holds
// nothing: the header rows only, still shown; each run its own workbook.
TEST_F(ExcelExport, PaysheetHistoryOfNoPeriodsHoldsTheHeadingsOnly)
{
    for (int period = 3; period <= 5; ++period) {
        addPeriod(period, QDate(2024, period, 1), QDate(2024, period, 28));
        addPosted(period, 1);
    }
    const excel::SheetValues none = exportHistory(std::nullopt, std::nullopt, [](TFormExcelExport &form) {
        EXPECT_EQ(form.BeginPer(), 0);
        EXPECT_EQ(form.EindPer(), 0);
    });
    const excel::SheetValues backwards = exportHistory(5, 3);
    for (const excel::SheetValues *sheet : {&none, &backwards}) {
        EXPECT_EQ(sheet->usedRange().lastRow, 2);
        EXPECT_EQ(sheet->cell(2, column("CB")), text("Date Dismissed"));
    }
    EXPECT_EQ(exportHistory(4, 4).cell(3, 1), CellValue::number(4));
    EXPECT_EQ(QDir(ExportSheet::exportFolder()).entryList(QDir::Files).size(), 3);
}

TEST_F(ExcelExport, CancelOnThePeriodPanelExportsNothing)
{
    TFormExcelExport form;
    EXPECT_FALSE(form.Panel3->isHidden());
    EXPECT_EQ(form.ExportKind, PeriodExport::None);
    form.Button1->click();
    EXPECT_EQ(form.ExportKind, PeriodExport::PaysheetHistory);
    EXPECT_TRUE(form.Panel3->isHidden());
    EXPECT_FALSE(form.Panel2->isHidden());
    form.Button5->click();
    EXPECT_EQ(form.ExportKind, PeriodExport::None);
    EXPECT_FALSE(form.Panel3->isHidden());
    EXPECT_TRUE(form.Panel2->isHidden());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_FALSE(QDir(ExportSheet::exportFolder()).exists());
}

// Each entry of the period lists shows the period's number, start and end
// date side by side; the closed box shows the number.
TEST_F(ExcelExport, ThePeriodListsShowEachPeriodsNumberAndDates)
{
    addPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    TFormExcelExport form;
    form.Button1->click();
    QCoreApplication::processEvents();
    for (ui::DBLookupComboBox *lookup : {form.DBLookupComboBox1, form.DBLookupComboBox2}) {
        const int index = lookup->findText(QStringLiteral("3"));
        ASSERT_GE(index, 0);
        EXPECT_EQ(lookup->ListTexts(index), (QStringList{QStringLiteral("3"), rtl::DateToStr(QDate(2024, 3, 1)),
                                                         rtl::DateToStr(QDate(2024, 3, 31))}));
    }
}

// ---- "Summary of Earnings"

QVariantMap paid(const char *name, QVariantMap values = {})
{
    values.insert(QStringLiteral("Betaal"), QStringLiteral("Betaal"));
    values.insert(QStringLiteral("Naam"), QString::fromUtf8(name));
    return values;
}

// Two periods chosen of three: one row per employee paid in them, in
// employee number order, with the totals of both periods; amounts and
// quantities add as four-decimal values, hours worked as they are; names
// and slot descriptions stay text; F1 counts the rows and the row under
// them totals the gross column.
TEST_F(ExcelExport, SummaryOfEarningsTotalsEachEmployeeOverTheRange)
{
    for (int period = 1; period <= 3; ++period)
        addPeriod(period, QDate(2024, period, 1), QDate(2024, period, 28));
    append("BSTAAT", {{"Nommer", 1}, {"Beskr1", "Basic"}, {"Beskr2", "=Overtime"}, {"Beskr10", "Bonus"}});
    addPosted(1, 2, paid("Naidoo R.", {{"Bedr1", 0.1}, {"Bedr2", 1234.5678}, {"Hoev1", 1.23456}, {"Hoev2", 2.5},
                                       {"Hoev4", 7}, {"UreGewerk", 8.00004}}));
    addPosted(2, 2, paid("Naidoo R.P.", {{"Bedr1", 0.2}, {"Bedr3", 1.23456}, {"Hoev1", 1}, {"Hoev3", 0.5},
                                         {"UreGewerk", 1}}));
    addPosted(2, 1, paid("Mokoena T.", {{"Bedr1", 100}, {"Bedr10", -0.0001}}));
    addPosted(3, 3, paid("Smith J.", {{"Bedr1", 999}}));             // outside the range
    addPosted(1, 4, {{"Betaal", "Betaal nie"}, {"Naam", "Botha A."}, {"Bedr1", 5}});
    addPosted(2, 4, {{"Betaal", "betaal"}, {"Naam", "Botha A."}, {"Bedr1", 5}});
    addPosted(1, 5, paid("Dlamini S.", {{"Bedr1", 70}}));
    addPosted(2, 5, paid("", {{"Bedr1", 30}}));                      // last one without a name
    addPosted(1, 6, paid("=1+1", {{"Bedr1", 50}}));
    addPosted(3, 9, paid("Late K.", {{"Bedr1", 1}}));

    const excel::SheetValues sheet = exportEarnings(1, 2, [](TFormExcelExport &form) {
        EXPECT_EQ(form.ExportKind, PeriodExport::SummaryOfEarnings);
        EXPECT_EQ(form.ProgressBar1->maximum(), 8);  // every pay sheet of periods 1 and 2
        EXPECT_EQ(form.ProgressBar1->value(), 6);     // the last number with a row
        EXPECT_FALSE(form.Panel3->isHidden());
        EXPECT_TRUE(form.Panel1->isHidden());
        EXPECT_FALSE(form.Data().TableExportBS1->Filtered());
    });

    const std::pair<const char *, CellValue> header[] = {
        {"A1", text("Payroll:")},      {"B1", text("TOETS")},
        {"C1", text("Company Name:")}, {"D1", text("Toets Boerdery")},
        {"E1", text("Periodno from : 1 to : 2")}, {"F1", text("NrWorkers: 3")},
        {"G1", CellValue()},           {"A2", text("Number")},
        {"B2", text("Name")},          {"C2", text("Basic")},
        {"D2", text("=Overtime")},     {"E2", CellValue()},
        {"L2", text("Bonus")},         {"M2", text("Quantity1")},
        {"V2", text("Quantity10")},    {"W2", text("HrsWorked")},
        {"X2", text("PayslipHrs")},    {"Y2", text("Gross")},
        {"Z2", CellValue()},
    };
    for (const auto &[cell, value] : header) {
        const QString name = QString::fromLatin1(cell);
        EXPECT_EQ(sheet.cell(name.mid(1).toInt(), column(name.left(1).toLatin1().constData())), value) << cell;
    }

    // Row 3: number 1; row 4: number 2 over both periods; row 5: number 6.
    EXPECT_EQ(sheet.cell(3, 1), CellValue::number(1));
    EXPECT_EQ(sheet.cell(3, 2), text("Mokoena T."));
    EXPECT_EQ(sheet.cell(3, column("C")), CellValue::number(100));
    EXPECT_EQ(sheet.cell(3, column("L")), CellValue::number(-0.0001));
    EXPECT_EQ(sheet.cell(3, column("M")), CellValue::number(0));
    EXPECT_EQ(sheet.cell(3, column("Y")), CellValue::number(99.9999));

    EXPECT_EQ(sheet.cell(4, 1), CellValue::number(2));
    EXPECT_EQ(sheet.cell(4, 2), text("Naidoo R.P.")) << "the name of the last pay sheet";
    const std::pair<const char *, double> amounts[] = {{"C", 0.3}, {"D", 1234.5678}, {"E", 1.2346}, {"F", 0},
                                                       {"L", 0},   {"Y", 1236.1024}};
    for (const auto &[letters, amount] : amounts)
        EXPECT_EQ(sheet.cell(4, column(letters)), CellValue::number(amount)) << letters << " exact";
    const std::pair<const char *, double> quantities[] = {
        {"M", 2.2346}, {"N", 2.5}, {"O", 0.5}, {"P", 7}, {"V", 0}, {"W", 9.00004}, {"X", 5.2346}};
    for (const auto &[letters, quantity] : quantities) {
        EXPECT_TRUE(sheet.cell(4, column(letters)).isNumber()) << letters;
        EXPECT_NEAR(sheet.cell(4, column(letters)).toNumber(), quantity, 1e-9) << letters;
    }

    EXPECT_EQ(sheet.cell(5, 1), CellValue::number(6));
    EXPECT_EQ(sheet.cell(5, 2), text("=1+1"));
    EXPECT_EQ(sheet.cell(5, column("Y")), CellValue::number(50));

    EXPECT_EQ(sheet.usedRange().lastRow, 6);
    EXPECT_EQ(sheet.usedRange().lastColumn, 25);
    for (int c = 1; c < 25; ++c)
        EXPECT_TRUE(sheet.cell(6, c).isEmpty()) << c;
    EXPECT_NEAR(sheet.cell(6, 25).toNumber(), 99.9999 + 1236.1024 + 50, 1e-9);
    const excel::test::XlsxParts parts(shownPath());
    EXPECT_EQ(parts.formula(1, QStringLiteral("Y6")), QStringLiteral("Sum(Y3:Y5)"));
    const std::map<int, double> widths = parts.columnWidths(1);
    EXPECT_NEAR(widths.at(1), 10, 0.75);
    EXPECT_NEAR(widths.at(2), 50, 0.75);
    for (int c = 3; c <= 25; ++c)
        EXPECT_NEAR(widths.at(c), 10, 0.75) << c;
}

struct EarningsRangeCase {
    const char *what;
    std::optional<int> from, to;
    std::vector<int> numbers;  // the rows, in order
    const char *workers;       // F1; nullptr for empty
};

// The range takes both bounds; an unchosen bound reads 0 and bounds like any
// other; the count and the total appear once some employee was ever paid,
// the total only under rows.
TEST_F(ExcelExport, SummaryOfEarningsTakesThePeriodRange)
{
    for (int period = 1; period <= 4; ++period)
        addPeriod(period, QDate(2024, period, 1), QDate(2024, period, 28));
    addPosted(0, 7, paid("Nul P."));  // a pay sheet of period 0
    addPosted(1, 1, paid("Een A."));
    addPosted(2, 2, paid("Twee B."));
    addPosted(3, 3, paid("Drie C."));
    addPosted(3, 1, paid("Een A."));

    const EarningsRangeCase cases[] = {
        {"both bounds belong to it", 2, 3, {1, 2, 3}, "NrWorkers: 3"},
        {"a single period, single row", 2, 2, {2}, "NrWorkers: 1"},
        {"from above to", 3, 2, {}, "NrWorkers: 0"},
        {"nothing paid in the range", 4, 4, {}, "NrWorkers: 0"},
        {"none chosen: period 0 only", std::nullopt, std::nullopt, {7}, "NrWorkers: 1"},
        {"to unchosen: from above 0", 1, std::nullopt, {}, "NrWorkers: 0"},
        {"from unchosen", std::nullopt, 1, {1, 7}, "NrWorkers: 2"},
    };
    for (const EarningsRangeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const excel::SheetValues sheet = exportEarnings(c.from, c.to);
        EXPECT_EQ(sheet.cell(1, 5), CellValue::text(QStringLiteral("Periodno from : %1 to : %2")
                                                        .arg(c.from.value_or(0))
                                                        .arg(c.to.value_or(0))));
        EXPECT_EQ(sheet.cell(1, 6), text(c.workers));
        std::vector<int> numbers;
        for (int row = 3; sheet.cell(row, 2).isText(); ++row)
            numbers.push_back(int(sheet.cell(row, 1).toNumber()));
        EXPECT_EQ(numbers, c.numbers);
        const int totalRow = 3 + int(c.numbers.size());
        const excel::test::XlsxParts parts(shownPath());
        EXPECT_EQ(parts.formula(1, QStringLiteral("Y%1").arg(totalRow)),
                  c.numbers.empty() ? QString() : QStringLiteral("Sum(Y3:Y%1)").arg(totalRow - 1));
        EXPECT_EQ(sheet.usedRange().lastRow, c.numbers.empty() ? 2 : totalRow);
    }
}

// No paid pay sheet anywhere (an unpaid one in the range): the header and
// the headings only, the slot headings empty without a current pay sheet.
TEST_F(ExcelExport, SummaryOfEarningsOfNoPaidSheetsHoldsTheHeadingsOnly)
{
    addPeriod(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    addPosted(1, 1, {{"Betaal", "Betaal nie"}, {"Naam", "Een A."}});
    const excel::SheetValues sheet = exportEarnings(1, 1, [](TFormExcelExport &form) {
        EXPECT_EQ(form.ProgressBar1->maximum(), 1);
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    });
    EXPECT_EQ(sheet.usedRange().lastRow, 2);
    EXPECT_TRUE(sheet.cell(1, 6).isEmpty());
    EXPECT_EQ(sheet.cell(2, 2), text("Name"));
    for (int c = column("C"); c <= column("L"); ++c)
        EXPECT_TRUE(sheet.cell(2, c).isEmpty()) << c;
    EXPECT_EQ(sheet.cell(2, column("M")), text("Quantity1"));
}

// A paid pay sheet of the range without a proper employee number ends the
// export before any sheet is made; the form is back on its buttons.
TEST_F(ExcelExport, SummaryOfEarningsRefusesAnEmployeeNumberBelowOne)
{
    addPeriod(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    addPosted(1, 1, paid("Een A."));
    addPosted(1, 0, paid("Nul N."));
    TFormExcelExport form;
    form.Button3Click();
    kv::test::choosePeriod(form.DBLookupComboBox1, 1);
    kv::test::choosePeriod(form.DBLookupComboBox2, 1);
    EXPECT_THROW(form.Button4Click(), KovaldiError);
    EXPECT_FALSE(form.Panel3->isHidden());
    EXPECT_TRUE(form.Panel1->isHidden());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_FALSE(QDir(ExportSheet::exportFolder()).exists());
}

struct TotalCase {
    const char *what;
    std::vector<std::pair<const char *, double>> months;
    qint64 totalUnits;
};

// The twelve months are added as four-decimal amounts, exactly.
TEST_F(ExcelExport, GrandTotalsAddTheMonthsExactly)
{
    const TotalCase cases[] = {
        {"one ten-thousandth alone", {{"Mar", 0.0001}}, 1},
        {"twelve half cents",
         {{"Mar", 0.005}, {"Apr", 0.005}, {"May", 0.005}, {"Jun", 0.005}, {"Jul", 0.005}, {"Aug", 0.005},
          {"Sep", 0.005}, {"Oct", 0.005}, {"Nov", 0.005}, {"Dec", 0.005}, {"Jan", 0.005}, {"Feb", 0.005}},
         600},
        {"a tenth and a fifth, a refund", {{"Jun", 0.1}, {"Feb", 0.2}, {"Dec", -0.3}}, 0},
        {"no month", {}, 0},
    };
    TFormExcelExport form;
    store::ClientDataSet &totals = form.CDS_GrootTotaal;
    for (const TotalCase &c : cases) {
        totals.Append();
        totals.FieldByName(QStringLiteral("Acc")).SetAsString(QStringLiteral("1"));
        for (const auto &[month, amount] : c.months)
            totals.FieldByName(QString::fromLatin1(month)).SetAsCurrency(amount);
        totals.Post();
        const double total = totals.FieldByName(QStringLiteral("Total")).AsFloat();
        EXPECT_EQ(total, rtl::Currency::fromUnits(c.totalUnits).toDouble()) << c.what;
    }
    totals.First();
    EXPECT_EQ(totals.FieldByName(QStringLiteral("Total")).AsFloat(), 0.0001);
}

// The month setup decides whether an export by month goes ahead; only its
// "Export" lets it, and the flag starts at 0 on every run.
TEST_F(ExcelExport, TheMonthSetupSetsTheCancelFlag)
{
    TFormExcelExport form;
    EXPECT_TRUE(form.Table2.Active());
    EXPECT_EQ(QDir(form.Table2.DatabaseName()), QDir(m_payroll.payrollFolder()));
    const std::pair<const char *, std::function<void(setup::TFormPeriodMonthSetup &)>> ways[] = {
        {"Export", [](setup::TFormPeriodMonthSetup &setup) { setup.ExportClick(); }},
        {"Cancel", [](setup::TFormPeriodMonthSetup &setup) { setup.CancelClick(); }},
        {"close box", [](setup::TFormPeriodMonthSetup &setup) { setup.Close(); }},
    };
    for (const auto &[way, leave] : ways) {
        form.MonthSetupCancelled = 1;
        m_payroll.onModal([&](ui::Form &shown) {
            auto *setup = qobject_cast<setup::TFormPeriodMonthSetup *>(&shown);
            EXPECT_NE(setup, nullptr) << way;
            if (setup)
                leave(*setup);
            return shown.ModalResult();
        });
        const bool goesAhead = form.RunMonthSetup();
        const bool exported = QString::fromLatin1(way) == QLatin1String("Export");
        EXPECT_EQ(goesAhead, exported) << way;
        EXPECT_EQ(form.MonthSetupCancelled, exported ? 0 : 1) << way;
    }
}

// Closing the form closes the tables it opened and leaves those that were
// open before it open.
TEST_F(ExcelExport, CloseTakesBackWhatTheFormOpened)
{
    data::TFormdata &module = fd();
    module.Table1->Open();
    {
        TFormExcelExport form;
        EXPECT_EQ(FormExcelExport, &form);
        EXPECT_EQ(ExportCompanyName, "Toets Boerdery");
        EXPECT_EQ(ExportPayrollName, "TOETS");
        EXPECT_FALSE(module.Tablemagt->Active());
        for (Table *table : {module.Table6, module.TableExportBS1, module.TableExport3, module.Table25})
            EXPECT_TRUE(table->Active()) << table->Name().toStdString();
        m_payroll.onModal([](ui::Form &shown) {
            static_cast<TFormExcelExport &>(shown).Button9->click();
            return int(ui::mrNone);
        });
        form.ShowModal();
        for (Table *table : {module.Table6, module.Table16, module.TableExportBS1, module.TableExport2,
                             module.TableExport3, module.Table12, module.TableOntslag, module.TableETI_pers,
                             module.Table21, module.Table25})
            EXPECT_FALSE(table->Active()) << table->Name().toStdString();
        EXPECT_FALSE(form.Table2.Active());
        EXPECT_FALSE(form.CDS_Datum.Active());
        EXPECT_TRUE(module.Table1->Active());
    }
    EXPECT_EQ(FormExcelExport, nullptr);
    EXPECT_EQ(ExportCompanyName, "Toets Boerdery");
}

// An export that fails leaves no filter on the posted pay sheets and the
// form on its buttons, so the clerk can try again.
TEST_F(ExcelExport, AFailedExportLeavesTheFormReady)
{
    addPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    addPosted(3, 1);
    const QString blocked = QDir(m_exports.path()).filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);  // a file where the folder should be
    ExportSheet::setExportFolder(QDir(blocked).filePath(QStringLiteral("Exports")));
    TFormExcelExport form;
    form.Button1Click();
    kv::test::choosePeriod(form.DBLookupComboBox1, 3);
    kv::test::choosePeriod(form.DBLookupComboBox2, 3);
    EXPECT_THROW(form.Button4Click(), rtl::InOutError);
    EXPECT_FALSE(form.Panel3->isHidden());
    EXPECT_TRUE(form.Panel1->isHidden());
    EXPECT_FALSE(fd().TableExportBS1->Filtered());
    EXPECT_EQ(fd().TableExportBS1->Filter(), QString());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

// While an export lets window messages through, a close of the window waits
// for its end; the bar starts again from 0 past its maximum.
TEST_F(ExcelExport, TheFormStaysWhileAnExportLetsMessagesThrough)
{
    TFormExcelExport form;
    form.show();
    form.BeginExportProgress(2);
    EXPECT_TRUE(form.Panel3->isHidden());
    QMetaObject::invokeMethod(&form, [&form] { form.close(); }, Qt::QueuedConnection);
    std::vector<int> positions;
    for (int step = 0; step < 3; ++step) {
        form.StepExportProgress();
        positions.push_back(form.ProgressBar1->value());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(fd().TableExportBS1->Active());
    form.SetExportingCaption(4);
    EXPECT_EQ(form.Label1->text(), "Exporting...");
    form.SetExportingCaption(1);
    EXPECT_EQ(form.Label1->text(), "Exporting");
    form.EndExportProgress();
    EXPECT_FALSE(form.Panel3->isHidden());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(fd().TableExportBS1->Active());
}

}  // namespace
}  // namespace kv::reports
