#include "returns/emp201/Emp201Sheets.h"

#include "data/Globals.h"
#include "platform/excel/Cells.h"
#include "platform/excel/Desktop.h"
#include "platform/excel/Style.h"
#include "platform/excel/Workbook.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/Dialogs.h"
#include "reports/ExportSheet.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <map>

namespace kv::returns::emp201 {

namespace {

using excel::CellRange;
using excel::Sheet;
using excel::Style;

constexpr int kSilver = 0xC0C0C0;
constexpr int kMonthGreen = 0xC0DCC0;  // red 192, green 220, blue 192
constexpr int kMonthBlue = 0xA6CAF0;   // red 166, green 202, blue 240

// The comparison's code order, which differs from the reports' own.
const int kCompareCodes[] = {kPaye, kUif, kSdl, kEti};

QString cell(int row, int column)
{
    return excel::ColumnName(column) + QString::number(row);
}

CellRange range(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    return {firstRow, firstColumn, lastRow, lastColumn};
}

void headings(Sheet &sheet, int row, int column, const QStringList &texts, bool shaded)
{
    for (int i = 0; i < texts.size(); ++i)
        sheet.setText(row, column + i, texts.at(i));
    Style style;
    style.borders();
    if (shaded)
        style.fill(kSilver);
    sheet.format(range(row, column, row, column + int(texts.size()) - 1), style);
}

// One payroll's month: its first and last period and its sums by code.
struct PayrollMonth {
    bool any = false;
    int firstPeriod = 0;
    int lastPeriod = 0;
    std::array<Currency, 4> amount{};
};

struct YearRows {
    QStringList payrolls;  // in the order first met
    std::map<QString, std::array<PayrollMonth, 12>> months;
    std::array<std::array<Currency, 4>, 12> declared{};
};

YearRows readYear(store::DataSet &empDetail, const QString &finYear)
{
    YearRows year;
    store::KeepFilter only(empDetail, gridFilterText({{QStringLiteral("FinYear"), finYear, true}}));
    for (empDetail.First(); !empDetail.Eof(); empDetail.Next()) {
        const QString payroll = empDetail.FieldByName(QStringLiteral("Payroll")).AsString();
        if (!year.payrolls.contains(payroll))
            year.payrolls << payroll;
        const int m = financialMonths().indexOf(empDetail.FieldByName(QStringLiteral("Month")).AsString());
        if (m < 0)
            continue;
        PayrollMonth &month = year.months[payroll][size_t(m)];
        const int first = empDetail.FieldByName(QStringLiteral("BPer")).AsInteger();
        const int last = empDetail.FieldByName(QStringLiteral("EPer")).AsInteger();
        month.firstPeriod = month.any ? std::min(month.firstPeriod, first) : first;
        month.lastPeriod = month.any ? std::max(month.lastPeriod, last) : last;
        month.any = true;
        const int c = codes().indexOf(empDetail.FieldByName(QStringLiteral("Code")).AsString());
        if (c < 0)
            continue;
        month.amount[size_t(c)] += rtl::ToCurrency(empDetail.FieldByName(QStringLiteral("Amount")).AsCurrency());
        year.declared[size_t(m)][size_t(c)] +=
            rtl::ToCurrency(empDetail.FieldByName(QStringLiteral("Declared")).AsCurrency());
    }
    return year;
}

QString freshWorkbookPath(const QString &name)
{
    const QString folder = reports::ExportSheet::exportFolder();
    if (!QDir().mkpath(folder))
        throw rtl::InOutError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)),
                              folder);
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString file = number == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(number);
        const QString path = dir.filePath(file + QStringLiteral(".xlsx"));
        if (!QFile::exists(path))
            return path;
    }
}

QString saveAndShow(const excel::Workbook &book, const QString &name)
{
    const QString path = freshWorkbookPath(name);
    book.save(path);
    try {
        excel::ShowWorkbook(path);
    } catch (const excel::NoWorkbookProgram &missing) {
        ui::ShowMessage(missing.message());
    }
    return path;
}

QString moneyText(Currency value)
{
    return rtl::CsvField(rtl::FloatToStr(value.toDouble()));
}

}  // namespace

void buildCompareSheet(excel::Workbook &book, store::DataSet &empDetail, const QString &finYear)
{
    Sheet &sheet = book.addSheet(QStringLiteral("Compare Report"));
    const YearRows year = readYear(empDetail, finYear);
    const int n = int(year.payrolls.size());
    const Style money = Style().numberFormat(kCompareMoneyFormat);
    const Style totalStyle = Style().bold().borders();
    // The combined sums by month and code, for the blocks to their right.
    std::array<std::array<Currency, 4>, 12> combined{};

    // Row 16 of the columns: =SUM(X4:X15), bold and bordered; rows 4 to 16
    // in the money format.
    auto writeTotals = [&](int firstColumn, int lastColumn, const std::array<Currency, 12> *const columns) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QString letters = excel::ColumnName(column);
            Currency total;
            for (const Currency &value : columns[column - firstColumn])
                total += value;
            sheet.setFormula(16, column, QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(4).arg(15),
                             total.toDouble());
        }
        sheet.format(range(16, firstColumn, 16, lastColumn), totalStyle);
        sheet.format(range(4, firstColumn, 16, lastColumn), money);
    };

    for (int j = 0; j < n; ++j) {
        const QString &payroll = year.payrolls.at(j);
        const int c = 8 * j + 1;
        sheet.setText(1, c, QStringLiteral("Payroll: ") + payroll);
        sheet.merge(range(1, c, 1, c + 6));
        headings(sheet, 3, c, {"Month", "StartPer", "EndPer", "PAYE", "UIF", "SDL", "ETI"}, true);
        std::array<std::array<Currency, 12>, 4> columns{};
        const auto found = year.months.find(payroll);
        for (int i = 0; i < 12; ++i) {
            const PayrollMonth month = found == year.months.end() ? PayrollMonth() : found->second[size_t(i)];
            const int row = i + 4;
            sheet.setText(row, c, financialMonths().at(i));
            sheet.setNumber(row, c + 1, month.firstPeriod);
            sheet.setNumber(row, c + 2, month.lastPeriod);
            for (int k = 0; k < 4; ++k) {
                const Currency amount = month.amount[size_t(kCompareCodes[k])];
                sheet.setCurrency(row, c + 3 + k, amount);
                columns[size_t(k)][size_t(i)] = amount;
                combined[size_t(i)][size_t(k)] += amount;
            }
            sheet.format(range(row, c, row, c + 6), Style().borders());
        }
        writeTotals(c + 3, c + 6, columns.data());
    }
    if (n <= 1)
        return;

    const int b = 8 * n + 1;
    sheet.setText(1, b, QStringLiteral("Payroll: ") + year.payrolls.join(QStringLiteral(" + ")));
    sheet.merge(range(1, b, 1, b + 4));
    headings(sheet, 3, b, {"Month", "PAYE", "UIF", "SDL", "ETI"}, true);
    std::array<std::array<Currency, 12>, 4> combinedColumns{};
    for (int i = 0; i < 12; ++i) {
        const int row = i + 4;
        sheet.setText(row, b, financialMonths().at(i));
        for (int k = 0; k < 4; ++k) {
            QString formula = QStringLiteral("=SUM(");
            for (int j = 0; j < n; ++j)
                formula += cell(row, 8 * j + 4 + k) + QStringLiteral(" + ");
            formula += QStringLiteral("0)");
            sheet.setFormula(row, b + 1 + k, formula, combined[size_t(i)][size_t(k)].toDouble());
            combinedColumns[size_t(k)][size_t(i)] = combined[size_t(i)][size_t(k)];
        }
        sheet.format(range(row, b, row, b + 4), Style().borders());
    }
    writeTotals(b + 1, b + 4, combinedColumns.data());

    const int d = 8 * n + 7;
    sheet.setText(1, d, QStringLiteral("Declared Totals For all"));
    sheet.merge(range(1, d, 1, d + 8));
    headings(sheet, 3, d, {"Month", "PAYE", "PAYE DIFF", "UIF", "UIF DIFF", "SDL", "SDL DIFF", "ETI", "ETI DIFF"},
             true);
    std::array<std::array<Currency, 12>, 8> declaredColumns{};
    for (int i = 0; i < 12; ++i) {
        const int row = i + 4;
        sheet.setText(row, d, financialMonths().at(i));
        for (int k = 0; k < 4; ++k) {
            const Currency declared = year.declared[size_t(i)][size_t(kCompareCodes[k])];
            const Currency difference = declared - combined[size_t(i)][size_t(k)];
            sheet.setCurrency(row, d + 1 + 2 * k, declared);
            sheet.setFormula(row, d + 2 + 2 * k,
                             QLatin1Char('=') + cell(row, d + 1 + 2 * k) + QStringLiteral(" - ") + cell(row, b + 1 + k),
                             difference.toDouble());
            declaredColumns[size_t(2 * k)][size_t(i)] = declared;
            declaredColumns[size_t(2 * k + 1)][size_t(i)] = difference;
        }
        sheet.format(range(row, d, row, d + 8), Style().borders());
    }
    writeTotals(d + 1, d + 8, declaredColumns.data());
    for (int k = 0; k < 4; ++k)
        sheet.format(range(4, d + 2 + 2 * k, 15, d + 2 + 2 * k), Style().fill(kSilver));
}

void buildYearSheet(excel::Workbook &book, const QString &company, const QString &finYear,
                    const std::vector<AnnualMonth> &months)
{
    Sheet &sheet = book.addSheet(QStringLiteral("Annual Report"));
    sheet.setText(1, 1, company);
    sheet.setText(1, 2, QStringLiteral("FinYear : ") + finYear);
    for (int k = 0; k < 4; ++k) {
        sheet.setText(4 + k, 1, codes().at(k));
        sheet.setText(12 + k, 1, codes().at(k));
    }
    for (int m = 0; m < 12; ++m) {
        const int first = 2 + 3 * m;
        sheet.setText(2, first, financialMonths().at(m));
        sheet.merge(range(2, first, 2, first + 2));
        sheet.setText(3, first, QStringLiteral("Amount"));
        sheet.setText(3, first + 1, QStringLiteral("Declared"));
        sheet.setText(3, first + 2, QStringLiteral("Difference"));
        sheet.format(range(2, first, 7, first + 2), Style().fill(m % 2 == 0 ? kMonthGreen : kMonthBlue));
        sheet.format(range(2, first, 2, first + 2), Style().borders());
    }
    sheet.setText(10, 1, QStringLiteral("YEAR TOTALS"));
    sheet.merge(range(10, 1, 10, 4));
    sheet.setText(11, 1, QStringLiteral("Totals"));
    sheet.setText(11, 2, QStringLiteral("Amount"));
    sheet.setText(11, 3, QStringLiteral("Declared"));
    sheet.setText(11, 4, QStringLiteral("Difference"));
    const QStringList carried{"Month", "CarryOver", "Balance", "CarryForward", "TaxPayable", "TotalPayable"};
    for (int i = 0; i < carried.size(); ++i)
        sheet.setText(10, 6 + i, carried.at(i));
    for (int m = 0; m < 12; ++m)
        sheet.setText(11 + m, 6, financialMonths().at(m));
    sheet.setColumnWidth(1, 1, 9);
    sheet.setColumnWidth(2, 37, 13);
    for (const char *bordered : {"A2:A7", "B3:AK7", "A10:D15", "F10:K22"})
        sheet.format(QString::fromLatin1(bordered), Style().borders());

    // The months in the order of the rows, three columns each.
    std::array<std::array<Currency, 3>, 4> totals{};
    int column = 2;
    for (const AnnualMonth &month : months) {
        for (int k = 0; k < 4; ++k) {
            const Currency values[3] = {month.amount[size_t(k)], month.declared[size_t(k)], month.difference(k)};
            for (int part = 0; part < 3; ++part) {
                sheet.setCurrency(4 + k, column + part, values[part]);
                totals[size_t(k)][size_t(part)] += values[part];
            }
        }
        column += 3;
    }
    int row = 11;
    for (const AnnualMonth &month : months) {
        const Currency values[5] = {month.carryOver, month.balance, month.carryForward, month.taxPayable,
                                    month.totalPayable};
        for (int i = 0; i < 5; ++i)
            sheet.setCurrency(row, 7 + i, values[i]);
        ++row;
    }
    for (int k = 0; k < 4; ++k)
        for (int part = 0; part < 3; ++part) {
            QStringList cells;
            for (int m = 0; m < 12; ++m)
                cells << cell(4 + k, 2 + part + 3 * m);
            sheet.setFormula(12 + k, 2 + part,
                             QStringLiteral("=SUM(") + cells.join(QLatin1Char('+')) + QLatin1Char(')'),
                             totals[size_t(k)][size_t(part)].toDouble());
        }
}

QStringList annualCsvLines(const QString &company, const QString &finYear, const std::vector<AnnualMonth> &months)
{
    QStringList lines;
    lines << rtl::CsvField(company) + QStringLiteral(",FinYear : ") + finYear;
    lines << QStringLiteral("Month,UIF,UIF_Declared,UIF_Difference,SDL,SDL_Declared,SDL_Difference,ETI,ETI_Declared,"
                            "ETI_Difference,PAYE,PAYE_Declared,PAYE_Difference");
    for (const AnnualMonth &month : months) {
        QStringList fields{month.month};
        for (int k = 0; k < 4; ++k)
            fields << moneyText(month.amount[size_t(k)]) << moneyText(month.declared[size_t(k)])
                   << moneyText(month.difference(k));
        lines << fields.join(QLatin1Char(','));
    }
    return lines;
}

QString exportCompareReport(store::DataSet &empDetail, const QString &finYear)
{
    excel::Workbook book;
    buildCompareSheet(book, empDetail, finYear);
    return saveAndShow(book, QStringLiteral("Compare Report"));
}

QString exportAnnualReport(const QString &company, const QString &finYear, const std::vector<AnnualMonth> &months)
{
    try {
        excel::Workbook book;
        buildYearSheet(book, company, finYear, months);
        return saveAndShow(book, QStringLiteral("Annual Report"));
    } catch (const KovaldiError &) {
        // The sheet could not be written: the same months go to the CSV file.
    }
    const QString path = QDir(data::ProgramFolder).filePath(QStringLiteral("Annual_Report.csv"));
    rtl::WriteTextFile(path, annualCsvLines(company, finYear, months));
    if (!os::OpenWithDesktop(path))
        ui::ShowMessage(QStringLiteral("The annual report was written to %1.").arg(QDir::toNativeSeparators(path)));
    return path;
}

}  // namespace kv::returns::emp201
