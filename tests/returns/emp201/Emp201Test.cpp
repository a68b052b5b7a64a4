// The EMP201 reconciliation: the grid filters, what a deletion takes, the
// comparisons of a financial year with the ETI carried against PAYE, and the
// form over them.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/ClientDataSet.h"
#include "reports/ExportSheet.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataControls.h"
#include "returns/emp201/Emp201Reports.h"
#include "returns/emp201/Emp201Rules.h"
#include "returns/emp201/Emp201Sheets.h"
#include "returns/emp201/UnitEMP201.h"
#include "support/TestPayroll.h"

#include "../../platform/excel/XlsxParts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

using namespace emp201;

Currency cur(double value)
{
    return rtl::ToCurrency(value);
}

class Emp201 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->programFolder();
        fd().closeAll();
        for (store::Table *t : {fd().EMP_Detail, fd().Recon_Detail}) {
            t->SetFiltered(false);
            t->SetFilter(QString());
            store::OpenFor open(*t);
            t->EmptyTable();
        }
        dialogs().clear();
    }

    void TearDown() override
    {
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
        EXPECT_EQ(dialogs().problems().toStdString(), "");
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    static void addAmount(const QString &payroll, const QString &year, const QString &month, const QString &code,
                          double amount, double declared = 0, const QString &reason = QString())
    {
        store::Table &rows = *fd().EMP_Detail;
        store::OpenFor open(rows);
        rows.Append();
        rows.FieldByName(QStringLiteral("Payroll")).SetAsString(payroll);
        rows.FieldByName(QStringLiteral("FinYear")).SetAsString(year);
        rows.FieldByName(QStringLiteral("Month")).SetAsString(month);
        rows.FieldByName(QStringLiteral("Code")).SetAsString(code);
        rows.FieldByName(QStringLiteral("Amount")).SetAsCurrency(amount);
        rows.FieldByName(QStringLiteral("Declared")).SetAsCurrency(declared);
        rows.FieldByName(QStringLiteral("Reason")).SetAsString(reason);
        rows.Post();
    }

    static void addRecon(const QString &year, const QString &ret, const QString &code, double coded, double cert,
                         const QString &payroll = QStringLiteral("P1"))
    {
        store::Table &rows = *fd().Recon_Detail;
        store::OpenFor open(rows);
        rows.Append();
        rows.FieldByName(QStringLiteral("FinYear")).SetAsString(year);
        rows.FieldByName(QStringLiteral("Return")).SetAsString(ret);
        rows.FieldByName(QStringLiteral("Code")).SetAsString(code);
        rows.FieldByName(QStringLiteral("CodedAmount")).SetAsFloat(coded);
        rows.FieldByName(QStringLiteral("CertAmount")).SetAsFloat(cert);
        rows.FieldByName(QStringLiteral("Payroll")).SetAsString(payroll);
        rows.Post();
    }

    static QStringList payrollsInView(store::DataSet &rows)
    {
        QStringList names;
        for (rows.First(); !rows.Eof(); rows.Next())
            names << rows.FieldByName(QStringLiteral("Payroll")).AsString();
        return names;
    }

    static kv::test::TestPayroll *s_payroll;

private:
    QString m_programFolder;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

kv::test::TestPayroll *Emp201::s_payroll = nullptr;

// ---------------------------------------------------------------- grid filters

TEST(Emp201Filter, TheTickedBoxesGiveTheirConditionsInOrderWithApostrophesDoubled)
{
    const struct {
        std::vector<FilterPart> parts;
        const char *expected;
    } cases[] = {
        {{{"FinYear", "2025", false}, {"Code", "ETI", true}}, "(Code = 'ETI')"},
        {{{"FinYear", "2025", true}, {"Month", "Mar", false}, {"Payroll", "Staff's Weekly", true}},
         "(FinYear = '2025')AND(Payroll = 'Staff''s Weekly')"},
        {{{"FinYear", "2025", true}, {"Month", "Mar", true}, {"Code", "UIF", true}},
         "(FinYear = '2025')AND(Month = 'Mar')AND(Code = 'UIF')"},
        {{{"Payroll", "", true}}, "(Payroll = '')"},
        {{{"FinYear", "2025", false}, {"Payroll", "x", false}}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gridFilterText(c.parts), QString::fromUtf8(c.expected));
}

// The start page opens the form before any payroll is open, when the data
// module has pointed its tables nowhere: the amounts of every payroll are
// read from the program folder.
TEST_F(Emp201, FromTheStartPageTheFormReadsTheProgramFoldersAmounts)
{
    addAmount("P1", "2025", "Mar", "PAYE", 1000, 1200);
    fd().closeAll();
    for (store::Table *t : {fd().EMP_Detail, fd().Recon_Detail})
        t->SetDatabaseName(QString());
    {
        TFormEMP201 form;
        EXPECT_EQ(fd().EMP_Detail->DatabaseName(), data::ProgramFolder);
        EXPECT_EQ(fd().Recon_Detail->DatabaseName(), data::ProgramFolder);
        EXPECT_EQ(fd().EMP_Detail->RecordCount(), 1);
    }
    EXPECT_FALSE(fd().EMP_Detail->Active());
}

TEST_F(Emp201, AFilterValueWithQuotesStaysAValueWhenTheEngineAppliesIt)
{
    addAmount("Staff's Weekly", "2025", "Mar", "UIF", 10);
    addAmount("Staff", "2025", "Mar", "UIF", 20);
    addAmount("Staff's Weekly", "2024", "Mar", "UIF", 30);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);

    const struct {
        const char *payroll;
        QStringList shown;
    } cases[] = {
        {"Staff's Weekly", {"Staff's Weekly"}},
        {"Staff", {"Staff"}},
        {"x') OR (Payroll <> '", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        rows.SetFilter(gridFilterText({{"FinYear", "2025", true}, {"Payroll", QString::fromUtf8(c.payroll), true}}));
        rows.SetFiltered(true);
        EXPECT_EQ(payrollsInView(rows), c.shown) << c.payroll;
    }
}

// ---------------------------------------------------------------- deletion

TEST_F(Emp201, TheLastDeleteWarningCountsEveryPayrollsRowsWhenNoBoxIsTicked)
{
    addAmount("P1", "2025", "Mar", "UIF", 1);
    addAmount("P1", "2025", "Mar", "SDL", 1);
    addAmount("P2", "2025", "Apr", "UIF", 1);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    const RowsInView all = rowsInView(rows);
    EXPECT_EQ(all.rows, 3);
    EXPECT_EQ(all.payrolls, 2);
    EXPECT_EQ(lastDeleteWarning(false, all),
              "Last Warning! Only way to get the data back is to post it again - Continue\n\n"
              "No filter is ticked: all 3 rows of 2 payrolls will be deleted.");
    EXPECT_EQ(lastDeleteWarning(true, all),
              "Last Warning! Only way to get the data back is to post it again - Continue");
}

// ---------------------------------------------------------------- annual report

TEST(Emp201CarryOver, DeclaredEtiCoversDeclaredPayeAndPassesTheSurplusOn)
{
    const struct {
        double carried, paye, eti, uif, sdl;
        double balance, taxPayable, carryForward, totalPayable, aprilCarryOver;
    } cases[] = {
        {500, 1200, 300, 0, 0, -400, 400, 0, 400, 0},    {500, 1200, 1500, 0, 0, 800, 0, 800, 0, 800},
        {500, 1200, 300, 150, 75, -400, 400, 0, 625, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {250.5, 0, 0, 0, 0, 250.5, 0, 250.5, 0, 250.5},
    };
    for (const auto &c : cases) {
        std::vector<AnnualMonth> months(12);
        months[0].declared[kPaye] = cur(c.paye);
        months[0].declared[kEti] = cur(c.eti);
        months[0].declared[kUif] = cur(c.uif);
        months[0].declared[kSdl] = cur(c.sdl);
        carryEtiForward(months, cur(c.carried));
        const AnnualMonth &march = months[0];
        EXPECT_EQ(march.carryOver, cur(c.carried));
        EXPECT_EQ(march.balance, cur(c.balance)) << c.eti;
        EXPECT_EQ(march.taxPayable, cur(c.taxPayable)) << c.eti;
        EXPECT_EQ(march.carryForward, cur(c.carryForward)) << c.eti;
        EXPECT_EQ(march.totalPayable, cur(c.totalPayable)) << c.eti;
        EXPECT_EQ(months[1].carryOver, cur(c.aprilCarryOver)) << c.eti;
        EXPECT_EQ(months[11].balance, cur(c.aprilCarryOver)) << c.eti;
    }
}

TEST(Emp201CarryOver, TheBoxIsReadAsANumberOrRefusedNamingIt)
{
    rtl::RegionalOverride point{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"", 0.0},
        {"0", 0.0},
        {"500", 500.0},
        {"12.34567", 12.3457},
        {"-3.5", -3.5},
        {"abc", std::nullopt},
        {"5O0", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<Currency> read = parseCarryOver(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(*read, cur(*c.value)) << c.text;
        }
    }
    EXPECT_TRUE(carryOverRefusal("abc").startsWith("\"CarryOver for March\" holds \"abc\""));
}

TEST_F(Emp201, TheYearAddsEveryPayrollByMonthAndCodeInFourDecimals)
{
    addAmount("P1", "2025", "Mar", "UIF", 0.1, 0.05);
    addAmount("P2", "2025", "Mar", "UIF", 0.2, 0.0001);
    addAmount("P1", "2025", "Feb", "PAYE", 1000, 1200);
    addAmount("P1", "2025", "Mrt", "UIF", 7);    // no month of the table
    addAmount("P1", "2025", "Mar", "VAT", 7);    // no code of the table
    addAmount("P1", "2024", "Mar", "UIF", 7);    // another year
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    rows.SetFilter(QStringLiteral("(Payroll = 'P2')"));
    rows.SetFiltered(true);

    const std::vector<AnnualMonth> months = annualMonths(rows, "2025");

    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0].month, "Mar");
    EXPECT_EQ(months[11].month, "Feb");
    EXPECT_EQ(months[0].amount[kUif].units(), 3000);
    EXPECT_EQ(months[0].declared[kUif].units(), 501);
    EXPECT_EQ(months[0].difference(kUif).units(), 2499);
    EXPECT_EQ(months[11].difference(kPaye), cur(-200));
    EXPECT_EQ(months[0].amount[kSdl], Currency());
    EXPECT_EQ(rows.Filter(), "(Payroll = 'P2')");  // the grid's filter is put back
    EXPECT_TRUE(rows.Filtered());

    const std::vector<CodeTotals> summary = annualSummary(months);
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[kUif].code, "UIF");
    EXPECT_EQ(summary[kUif].amount.units(), 3000);
    EXPECT_EQ(summary[kPaye].difference, cur(-200));
}

TEST_F(Emp201, TheReconSummaryAddsBothReturnsOfTheYearBesideTheDeclaredTotal)
{
    addAmount("P1", "2025", "Mar", "PAYE", 1000, 900);
    addAmount("P1", "2025", "Apr", "PAYE", 1000, 950);
    addRecon("2025", "AUG", "PAYE", 100.25, 100);
    addRecon("2025", "FEB", "PAYE", 200.5, 199.99999);
    addRecon("2024", "FEB", "PAYE", 999, 999);
    store::Table &amounts = *fd().EMP_Detail;
    store::Table &recon = *fd().Recon_Detail;
    store::OpenFor openAmounts(amounts);
    store::OpenFor openRecon(recon);

    const std::vector<ReconTotals> totals = reconSummary(recon, "2025", annualMonths(amounts, "2025"));

    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals[kPaye].code, "PAYE");
    EXPECT_EQ(totals[kPaye].coded, cur(300.75));
    EXPECT_EQ(totals[kPaye].cert, cur(300));
    EXPECT_EQ(totals[kPaye].declared, cur(1850));
    EXPECT_EQ(totals[kUif].coded, Currency());
}

TEST(Emp201Year, TheYearIsThePickersYearWhateverTheDateFormat)
{
    rtl::RegionalOverride dayFirst{{QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd.MM.yyyy")}};
    EXPECT_EQ(finYearText(QDate(2025, 1, 1)), "2025");
}

// ---------------------------------------------------------------- the form

TEST_F(Emp201, TheFilterBoxesFilterTheGridAndLeavingTheTabShowsEveryRow)
{
    addAmount("Staff's Weekly", "2025", "Mar", "UIF", 10);
    addAmount("Staff", "2025", "Mar", "ETI", 20);
    TFormEMP201 form;
    EXPECT_TRUE(form.Caption().startsWith("EMP201  "));
    EXPECT_EQ(form.PageControl1->tabText(0), "EMP Detail");
    EXPECT_EQ(form.PageControl1->tabText(4), "Recon Summary");
    store::Table &rows = *fd().EMP_Detail;

    form.Edit1->setText("2025");
    form.Edit2->setText("Staff's Weekly");
    form.CheckBox1->click();
    form.CheckBox4->click();
    EXPECT_EQ(rows.Filter(), "(FinYear = '2025')AND(Payroll = 'Staff''s Weekly')");
    EXPECT_EQ(payrollsInView(rows), QStringList{"Staff's Weekly"});

    form.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form.CheckBox1->isChecked() || form.CheckBox4->isChecked());
    EXPECT_FALSE(rows.Filtered());
    EXPECT_EQ(rows.RecordCount(), 2);
}

TEST_F(Emp201, DeletingWithNoBoxTickedSaysHowManyRowsOfHowManyPayrollsGo)
{
    addAmount("P1", "2025", "Mar", "UIF", 1);
    addAmount("P1", "2025", "Mar", "SDL", 1);
    addAmount("P2", "2025", "Apr", "UIF", 1);
    TFormEMP201 form;
    store::Table &rows = *fd().EMP_Detail;

    dialogs()
        .answer(ui::mrYes, "Are you sure you want to delete the data in the table?")
        .answer(ui::mrNo, "all 3 rows of 2 payrolls");
    form.SpeedButton12->click();
    EXPECT_EQ(rows.RecordCount(), 3);

    form.Edit2->setText("P1");
    form.CheckBox4->click();
    dialogs()
        .answer(ui::mrYes, "Are you sure")
        .answer(ui::mrYes, "Last Warning! Only way to get the data back is to post it again - Continue");
    form.SpeedButton12->click();
    EXPECT_EQ(dialogs().texts().last(), "Done");
    form.TabSheet1Exit();
    EXPECT_EQ(payrollsInView(rows), QStringList{"P2"});
}

TEST_F(Emp201, ACarryOverThatIsNoNumberIsRefusedBeforeAnyRowIsMade)
{
    addAmount("P1", "2025", "Mar", "PAYE", 1000, 1200);
    TFormEMP201 form;
    form.DatePicker1->setDate(QDate(2025, 1, 1));
    form.Edit5->setText("5OO");
    form.SpeedButton4->click();
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().first().startsWith("\"CarryOver for March\" holds \"5OO\""));
    EXPECT_EQ(form.annualReport().RecordCount(), 0);
    EXPECT_EQ(form.annualSummary().RecordCount(), 0);

    form.Edit5->setText("500");
    form.SpeedButton2->click();
    ASSERT_EQ(form.annualReport().RecordCount(), 12);
    form.annualReport().First();
    EXPECT_EQ(form.annualReport().FieldByName("Month").AsString(), "Mar");
    EXPECT_EQ(form.annualReport().FieldByName("FinYear").AsString(), "2025");
    EXPECT_DOUBLE_EQ(form.annualReport().FieldByName("TaxPayable").AsFloat(), 700);
}

// The amounts of the stored rows and of the generated year show their cents
// in the grids.
TEST_F(Emp201, TheGridsShowAmountsWithTheirCents)
{
    addAmount("P1", "2025", "Mar", "UIF", 1234.5, 0.1);
    TFormEMP201 form;
    const QAbstractItemModel &detail = *form.DBGrid1->model();
    const auto cell = [](const QAbstractItemModel &grid, int row, int column) {
        return grid.index(row, column).data().toString();
    };
    EXPECT_EQ(cell(detail, 0, 4), "1234.50");   // Amount
    EXPECT_EQ(cell(detail, 0, 9), "0.10");      // Declared
    EXPECT_EQ(cell(detail, 0, 10), "1234.40");  // Difference

    form.DatePicker1->setDate(QDate(2025, 1, 1));
    form.DatePicker2->setDate(QDate(2025, 1, 1));
    form.SpeedButton4->click();
    const QAbstractItemModel &summary = *form.DBGrid3->model();
    ASSERT_EQ(cell(summary, 0, 0), "UIF");
    EXPECT_EQ(cell(summary, 0, 1), "1234.50");
    EXPECT_EQ(cell(summary, 0, 2), "0.10");
    const QAbstractItemModel &year = *form.DBGrid2->model();
    EXPECT_EQ(cell(year, 0, 1), "1234.50");  // March's UIF
    EXPECT_EQ(cell(year, 1, 1), "0.00");
}

TEST_F(Emp201, TheYearIsThePickersYearUnderADayFirstDateFormat)
{
    rtl::RegionalOverride dayFirst{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")}};
    addAmount("P1", "2025", "Mar", "UIF", 10);
    TFormEMP201 form;
    form.DatePicker1->setDate(QDate(2025, 6, 30));
    form.SpeedButton2->click();
    form.annualReport().First();
    EXPECT_EQ(form.annualReport().FieldByName("FinYear").AsString(), "2025");
    EXPECT_DOUBLE_EQ(form.annualReport().FieldByName("UIF").AsFloat(), 10);
}

// ---------------------------------------------------------------- workbooks

class Emp201Sheets : public Emp201 {
protected:
    // The sheet written to a file and read back.
    QString save(const excel::Workbook &book)
    {
        const QString path = QDir(m_folder.path()).filePath("book.xlsx");
        book.save(path);
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_F(Emp201Sheets, TwoPayrollsGetTheirBlocksTheCombinedTotalsAndTheDeclaredDifferences)
{
    addAmount("P1", "2025", "Mar", "PAYE", 100, 0);
    addAmount("P2", "2025", "Mar", "PAYE", 50.25, 160);
    addAmount("P2", "2025", "Mar", "UIF", 7, 0);
    addAmount("P1", "2025", "Apr", "PAYE", 10, 0);
    addAmount("P3", "2024", "Mar", "PAYE", 999, 0);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    excel::Workbook book;
    buildCompareSheet(book, rows, "2025");
    const QString path = save(book);
    const excel::WorkbookValues values = excel::ReadWorkbook(path);
    const excel::SheetValues &sheet = values.sheet("Compare Report");
    const excel::test::XlsxParts parts(path);

    EXPECT_EQ(sheet.cell(1, 1).toText(), "Payroll: P1");
    EXPECT_EQ(sheet.cell(1, 9).toText(), "Payroll: P2");
    EXPECT_EQ(sheet.cell(1, 17).toText(), "Payroll: P1 + P2");
    EXPECT_EQ(sheet.cell(1, 23).toText(), "Declared Totals For all");
    EXPECT_EQ(sheet.cell(4, 1).toText(), "Mar");
    EXPECT_EQ(parts.formula(1, "R4"), "SUM(D4 + L4 + 0)");
    EXPECT_DOUBLE_EQ(sheet.cell(4, 18).toNumber(), 150.25);
    EXPECT_EQ(parts.formula(1, "Y4"), "X4 - R4");
    EXPECT_DOUBLE_EQ(sheet.cell(4, 24).toNumber(), 160);
    EXPECT_DOUBLE_EQ(sheet.cell(4, 25).toNumber(), 9.75);
    EXPECT_EQ(parts.formula(1, "D16"), "SUM(D4:D15)");
    EXPECT_DOUBLE_EQ(sheet.cell(16, 4).toNumber(), 110);
    EXPECT_DOUBLE_EQ(sheet.cell(4, 13).toNumber(), 7);  // P2's UIF
    // The totals row of every block, payrolls, combined and declared: bold,
    // bordered, in the money format; the month columns beside it are not.
    for (const char *total : {"D16", "G16", "L16", "O16", "R16", "U16", "X16", "Y16", "AE16"}) {
        const excel::CellStyle style = parts.cellStyle(1, QString::fromLatin1(total));
        EXPECT_TRUE(style.bold) << total;
        EXPECT_EQ(style.bottom, excel::Border::Thin) << total;
        EXPECT_EQ(style.numberFormat, kCompareMoneyFormat) << total;
    }
    for (const char *plain : {"A16", "C16", "Q16", "W16", "D15"})
        EXPECT_FALSE(parts.cellStyle(1, QString::fromLatin1(plain)).bold) << plain;
    EXPECT_EQ(parts.cellStyle(1, "D5").numberFormat, kCompareMoneyFormat);
    EXPECT_EQ(parts.cellStyle(1, "Y5").fillColour, 0xC0C0C0);
    EXPECT_TRUE(parts.merges(1).contains("A1:G1"));
}

TEST_F(Emp201Sheets, OnePayrollGetsItsBlockOnlyAndAnEmptyMonthShowsZeros)
{
    addAmount("P1", "2025", "Mar", "SDL", 12.5);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    excel::Workbook book;
    buildCompareSheet(book, rows, "2025");
    const QString path = save(book);
    const excel::WorkbookValues values = excel::ReadWorkbook(path);
    const excel::SheetValues &sheet = values.sheet("Compare Report");
    EXPECT_EQ(sheet.usedRange().lastColumn, 7);
    EXPECT_DOUBLE_EQ(sheet.cell(4, 6).toNumber(), 12.5);
    EXPECT_EQ(sheet.cell(5, 2), excel::CellValue::number(0));
}

TEST_F(Emp201Sheets, TwelvePayrollsTakeColumnsPastCZ)
{
    for (int p = 1; p <= 12; ++p)
        addAmount(QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')), "2025", "Mar", "ETI", p, 100);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    excel::Workbook book;
    buildCompareSheet(book, rows, "2025");
    const QString path = save(book);
    const excel::WorkbookValues values = excel::ReadWorkbook(path);
    const excel::SheetValues &sheet = values.sheet("Compare Report");
    const excel::test::XlsxParts parts(path);
    EXPECT_EQ(sheet.cell(1, 97).toText().left(24), "Payroll: P01 + P02 + P03");
    EXPECT_EQ(sheet.cell(3, 111).toText(), "ETI DIFF");  // DG3
    EXPECT_EQ(parts.formula(1, "DG4"), "DF4 - CW4");
    EXPECT_DOUBLE_EQ(sheet.cell(4, 111).toNumber(), 1200 - 78);
}

TEST_F(Emp201Sheets, TheYearSheetAndTheCsvShowTheGeneratedMonths)
{
    std::vector<AnnualMonth> months(12);
    for (int m = 0; m < 12; ++m) {
        months[size_t(m)].no = m;
        months[size_t(m)].month = financialMonths().at(m);
    }
    months[0].amount[kUif] = cur(100.5);
    months[0].declared[kUif] = cur(100);
    months[11].amount[kPaye] = cur(1234.5);
    months[0].declared[kPaye] = cur(1200);
    months[0].declared[kEti] = cur(300);
    carryEtiForward(months, cur(500));

    excel::Workbook book;
    buildYearSheet(book, "Acme, Ltd", "2025", months);
    const QString path = save(book);
    const excel::WorkbookValues values = excel::ReadWorkbook(path);
    const excel::SheetValues &sheet = values.sheet("Annual Report");
    const excel::test::XlsxParts parts(path);
    EXPECT_EQ(sheet.cell(1, 1).toText(), "Acme, Ltd");
    EXPECT_EQ(sheet.cell(1, 2).toText(), "FinYear : 2025");
    EXPECT_EQ(sheet.cell(2, 35).toText(), "Feb");
    EXPECT_DOUBLE_EQ(sheet.cell(4, 2).toNumber(), 100.5);
    EXPECT_DOUBLE_EQ(sheet.cell(4, 4).toNumber(), 0.5);
    EXPECT_EQ(parts.formula(1, "B12"), "SUM(B4+E4+H4+K4+N4+Q4+T4+W4+Z4+AC4+AF4+AI4)");
    EXPECT_EQ(parts.formula(1, "D15"), "SUM(D7+G7+J7+M7+P7+S7+V7+Y7+AB7+AE7+AH7+AK7)");
    EXPECT_DOUBLE_EQ(sheet.cell(15, 2).toNumber(), 1234.5);
    EXPECT_EQ(sheet.cell(10, 1).toText(), "YEAR TOTALS");
    EXPECT_DOUBLE_EQ(sheet.cell(11, 8).toNumber(), -400);  // March balance
    EXPECT_DOUBLE_EQ(sheet.cell(11, 10).toNumber(), 400);  // March tax payable
    EXPECT_EQ(parts.cellStyle(1, "B5").fillColour, 0xC0DCC0);
    EXPECT_EQ(parts.cellStyle(1, "E5").fillColour, 0xA6CAF0);
    EXPECT_TRUE(parts.merges(1).contains("AI2:AK2"));

    const QStringList lines = annualCsvLines("Acme, Ltd", "2025", months);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], "\"Acme, Ltd\",FinYear : 2025");
    EXPECT_EQ(lines[2], "Mar,100.5,100,0.5,0,0,0,0,300,-300,0,1200,-1200");
    EXPECT_EQ(lines[13], "Feb,0,0,0,0,0,0,0,0,0,1234.5,0,1234.5");
}

TEST_F(Emp201Sheets, WhenTheYearSheetCannotBeWrittenTheMonthsGoToTheCsv)
{
    QFile blocker(QDir(m_folder.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    reports::ExportSheet::setExportFolder(QDir(m_folder.path()).filePath("blocker/Exports"));
    std::vector<AnnualMonth> months(12);
    for (int m = 0; m < 12; ++m)
        months[size_t(m)].month = financialMonths().at(m);
    months[1].amount[kSdl] = cur(75.125);

    const QString path = exportAnnualReport("Acme", "2025", months);
    reports::ExportSheet::setExportFolder(QString());

    EXPECT_EQ(QFileInfo(path).fileName(), "Annual_Report.csv");
    const QStringList lines = rtl::ReadTextFile(path);
    QFile::remove(path);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], "Acme,FinYear : 2025");
    EXPECT_EQ(lines[3], "Apr,0,0,0,75.125,0,75.125,0,0,0,0,0,0");
}

// ---------------------------------------------------------------- printed reports

// The texts of the items of that name on every page, in printing order.
QStringList printed(const report::Document &document, const QString &name)
{
    QStringList texts;
    for (const report::Page &page : document.pages)
        for (const report::PlacedItem &item : page.items)
            if (item.name == name)
                texts << item.text;
    return texts;
}

class Emp201Prints : public Emp201 {
protected:
    // What the form previewed, one document a preview.
    std::vector<report::Document> m_previews;
    ui::ScopedModalHook m_hook{[this](ui::Form &form) {
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
            m_previews.push_back(preview->document());
        return int(ui::mrCancel);
    }};
};

TEST_F(Emp201Prints, TheAmountsReportPrintsTheRowsInViewWithTheirReasonsAndCurrencyTotals)
{
    addAmount("P1", "2025", "Apr", "UIF", 0.1, 0.2);
    addAmount("P1", "2025", "Mar", "UIF", 1234.5, 1000, "Late payment");
    addAmount("P1", "2025", "May", "UIF", 0.2, 0);
    addAmount("P2", "2025", "Mar", "UIF", 999, 0, "Not this payroll");
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    rows.SetFilter(gridFilterText({{"Payroll", "P1", true}}));
    rows.SetFiltered(true);

    const report::Document document = report::Prepare(*FR_EMPDetail(rows, "Acme"));

    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pages[0].orientation, report::Orientation::Landscape);
    EXPECT_EQ(printed(document, "Title"), QStringList{"EMP Information"});
    EXPECT_EQ(printed(document, "Company"), QStringList{"Acme"});
    EXPECT_EQ(printed(document, "Payroll"), (QStringList{"P1", "P1", "P1"}));
    EXPECT_EQ(printed(document, "Month"), (QStringList{"Apr", "Mar", "May"}));
    EXPECT_EQ(printed(document, "Amount"), (QStringList{"0.10", "1,234.50", "0.20"}));
    EXPECT_EQ(printed(document, "Difference"), (QStringList{"-0.10", "234.50", "0.20"}));
    // The reason line under the one row that gives a reason, and only there.
    EXPECT_EQ(printed(document, "Reason"), QStringList{"Late payment"});
    EXPECT_EQ(printed(document, "ReasonLabel"), QStringList{"Reason"});
    EXPECT_EQ(printed(document, "Totals"), QStringList{"Totals"});
    EXPECT_EQ(printed(document, "TotalAmount"), QStringList{"1,234.80"});
    EXPECT_EQ(printed(document, "TotalDeclared"), QStringList{"1,000.20"});
    EXPECT_EQ(printed(document, "TotalDifference"), QStringList{"234.60"});
    EXPECT_FALSE(document.pages[0].texts(report::BandKind::PageFooter).filter("Page 1").isEmpty());
}

TEST_F(Emp201Prints, AmountsPrintWithAPointWhateverTheRegionalSeparators)
{
    rtl::RegionalOverride comma{{QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy")}};
    addAmount("P1", "2025", "Mar", "PAYE", 12345.675, 0.005);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    const report::Document document = report::Prepare(*FR_EMPDetail(rows, "Acme"));
    EXPECT_EQ(printed(document, "Amount"), QStringList{"12,345.68"});
    EXPECT_EQ(printed(document, "Declared"), QStringList{"0.01"});
}

TEST_F(Emp201Prints, TheReconRowsReportHonoursTheGridFilterAndAddsBothAmounts)
{
    addRecon("2025", "AUG", "PAYE", 100.25, 100, "P1");
    addRecon("2025", "AUG", "UIF", 20.00004, 19.99996, "P2");
    addRecon("2025", "FEB", "PAYE", 999, 999, "P1");
    store::Table &rows = *fd().Recon_Detail;
    store::OpenFor open(rows);
    rows.SetFilter(gridFilterText({{"Return", "AUG", true}}));
    rows.SetFiltered(true);

    const report::Document document = report::Prepare(*FR_ReconDetail(rows, "Acme"));

    EXPECT_EQ(printed(document, "Title"), QStringList{"Recon Detail"});
    EXPECT_EQ(printed(document, "Payroll"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(printed(document, "CodedAmount"), (QStringList{"100.25", "20.00"}));
    EXPECT_EQ(printed(document, "Totals"), QStringList{"Totals:"});
    EXPECT_EQ(printed(document, "TotalCodedAmount"), QStringList{"120.25"});
    EXPECT_EQ(printed(document, "TotalCertAmount"), QStringList{"120.00"});
}

TEST_F(Emp201Prints, AnEmptySelectionPrintsTheHeadingAndZeroTotals)
{
    addAmount("P1", "2025", "Mar", "UIF", 10);
    store::Table &rows = *fd().EMP_Detail;
    store::OpenFor open(rows);
    rows.SetFilter(gridFilterText({{"Payroll", "", true}}));
    rows.SetFiltered(true);
    const report::Document document = report::Prepare(*FR_EMPDetail(rows, "Acme"));
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_TRUE(document.pages[0].texts(report::BandKind::MasterData).isEmpty());
    EXPECT_EQ(printed(document, "TotalAmount"), QStringList{"0.00"});
}

TEST_F(Emp201Prints, ThePrintButtonsPreviewTheirTabsReports)
{
    addAmount("P1", "2025", "Mar", "PAYE", 1000, 1200, "Penalty");
    addAmount("P1", "2025", "Mar", "UIF", 150, 150);
    addAmount("P2", "2025", "Apr", "SDL", 75, 70);
    addRecon("2025", "AUG", "PAYE", 600, 590);
    addRecon("2025", "FEB", "PAYE", 700, 690);
    TFormEMP201 form;
    for (QPushButton *b :
         {form.SpeedButton1, form.SpeedButton5, form.SpeedButton6, form.SpeedButton8, form.SpeedButton10})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QDateEdit *picker : {form.DatePicker1, form.DatePicker2, form.DatePicker3})
        picker->setDate(QDate(2025, 1, 1));

    form.Edit2->setText("P1");
    form.CheckBox4->click();
    fd().EMP_Detail->First();  // the clerk's row stays current through the print
    const QString clerksRow = fd().EMP_Detail->FieldByName("Code").AsString();
    form.SpeedButton1->click();
    EXPECT_EQ(fd().EMP_Detail->RecNo(), 1);
    EXPECT_EQ(fd().EMP_Detail->FieldByName("Code").AsString(), clerksRow);
    form.SpeedButton4->click();
    form.SpeedButton5->click();
    form.PageControl1->setCurrentIndex(3);
    form.Edit3->setText("2025");
    form.CheckBox5->click();
    form.SpeedButton6->click();
    form.SpeedButton7->click();
    form.SpeedButton8->click();

    ASSERT_EQ(m_previews.size(), 4u);
    const report::Document &amounts = m_previews[0];
    EXPECT_EQ(printed(amounts, "Payroll"), (QStringList{"P1", "P1"}));
    EXPECT_EQ(printed(amounts, "Reason"), QStringList{"Penalty"});
    EXPECT_EQ(printed(amounts, "TotalDifference"), QStringList{"-200.00"});

    const report::Document &summary = m_previews[1];
    EXPECT_EQ(printed(summary, "Title"), QStringList{"Annual Summary"});
    EXPECT_EQ(printed(summary, "FinancialYear"), QStringList{"Financial Year: 2025"});
    EXPECT_EQ(printed(summary, "Code"), (QStringList{"UIF", "SDL", "ETI", "PAYE"}));
    EXPECT_EQ(printed(summary, "Declared"), (QStringList{"150.00", "70.00", "0.00", "1,200.00"}));
    EXPECT_EQ(printed(summary, "Difference"), (QStringList{"0.00", "5.00", "0.00", "-200.00"}));

    EXPECT_EQ(printed(m_previews[2], "CodedAmount"), (QStringList{"600.00", "700.00"}));
    EXPECT_EQ(printed(m_previews[2], "TotalCertAmount"), QStringList{"1,280.00"});

    const report::Document &recon = m_previews[3];
    EXPECT_EQ(printed(recon, "Title"), QStringList{"Recon Summary"});
    EXPECT_EQ(printed(recon, "Code"), (QStringList{"UIF", "SDL", "ETI", "PAYE"}));
    EXPECT_EQ(printed(recon, "CodedAmount").last(), "1,300.00");
    EXPECT_EQ(printed(recon, "CertAmount").last(), "1,280.00");
    EXPECT_EQ(printed(recon, "Declared").last(), "1,200.00");
}

TEST_F(Emp201Prints, TheMonthRangePrintsTheChosenMonthsOfTheLastGeneration)
{
    addAmount("P1", "2025", "Mar", "PAYE", 1000, 1200);
    addAmount("P1", "2025", "Mar", "ETI", 300, 300);
    addAmount("P1", "2025", "Jan", "UIF", 42, 40);
    TFormEMP201 form;
    form.DatePicker1->setDate(QDate(2025, 1, 1));
    form.Edit5->setText("500");
    form.SpeedButton2->click();
    form.DatePicker1->setDate(QDate(2030, 1, 1));  // printing does not generate again
    form.SpeedButton9->click();
    ASSERT_FALSE(form.Panel6->isHidden());

    form.ComboBox5->setCurrentIndex(2);
    form.SpeedButton10->click();
    ASSERT_EQ(dialogs().texts(), QStringList{"Please Select both Months."});
    EXPECT_TRUE(m_previews.empty());
    EXPECT_FALSE(form.Panel6->isHidden());

    const struct {
        const char *from, *to;
        QStringList months;
    } cases[] = {
        {"May", "Mar", {}},
        {"Jan", "Jan", {"Jan"}},
        {"Mar", "May", {"Mar", "Apr", "May"}},
    };
    std::vector<report::Document> documents;
    for (const auto &c : cases) {
        m_previews.clear();
        form.SpeedButton9->click();
        form.ComboBox5->setCurrentText(c.from);
        form.ComboBox6->setCurrentText(c.to);
        form.SpeedButton10->click();
        ASSERT_EQ(m_previews.size(), 1u) << c.from;
        EXPECT_EQ(printed(m_previews[0], "Month"), c.months) << c.from;
        EXPECT_EQ(printed(m_previews[0], "FinancialYear"), QStringList{"Financial Year: 2025"});
        EXPECT_TRUE(form.Panel6->isHidden());
        EXPECT_FALSE(form.annualReport().Filtered());
        EXPECT_EQ(form.annualReport().RecordCount(), 12);
        documents.push_back(m_previews[0]);
    }
    EXPECT_EQ(printed(documents[1], "UIF").value(0), "42.00");
    EXPECT_EQ(printed(documents[1], "UIF_Difference").value(0), "2.00");

    // March's block: each of the seventeen amounts under its field name.
    const report::Document &march = documents[2];
    QStringList labels;
    for (const QString &code : codes())
        labels << code << code + "_Declared" << code + "_Difference";
    labels << QStringList{"CarryOver", "Balance", "CarryForward", "TaxPayable", "TotalPayable"};
    for (const QString &label : labels)
        EXPECT_EQ(printed(march, label + "Label").value(0), label);
    const struct {
        const char *field;
        const char *march;
    } amounts[] = {
        {"PAYE_Declared", "1,200.00"}, {"PAYE_Difference", "-200.00"}, {"CarryOver", "500.00"}, {"Balance", "-400.00"},
        {"TaxPayable", "400.00"},      {"TotalPayable", "400.00"},     {"UIF", "0.00"}};
    for (const auto &a : amounts)
        EXPECT_EQ(printed(march, a.field).value(0), a.march) << a.field;
}

}  // namespace

}  // namespace kv::returns::test
