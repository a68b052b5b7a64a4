#include "returns/emp201/Emp201Reports.h"

#include "data/Money.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"
#include "returns/emp201/Emp201Rules.h"

#include <QStringList>

#include <vector>

namespace kv::returns {

namespace {

using report::BandKind;
using report::HAlign;

constexpr double kLine = 5;

const report::Font kCompany{QStringLiteral("Arial"), 11, true};
const report::Font kTitle{QStringLiteral("Arial"), 14, true};
const report::Font kBold{QStringLiteral("Arial"), 9, true};
const report::Font kText{QStringLiteral("Arial"), 9};

// Whole cents, half up as every money result, with "." whatever the regional
// separators, so that a thousands separator can never read as the decimal one.
QString moneyText(double value)
{
    rtl::RegionalSettings fixed = rtl::regional();
    fixed.decimalSeparator = QLatin1Char('.');
    fixed.thousandSeparator = QLatin1Char(',');
    const rtl::RegionalOverride scope(fixed);
    return rtl::FormatFloat(QStringLiteral("#,##0.00"), data::RoundToCents(value));
}

report::Item &asMoney(report::Item &item)
{
    return item.setAlignment(HAlign::Right).setFormatter([](const QVariant &value) {
        return value.isNull() ? QString() : moneyText(value.toDouble());
    });
}

std::unique_ptr<report::Report> newReport(const char *name, report::Orientation orientation)
{
    auto layout = std::make_unique<report::Report>(QString::fromLatin1(name));
    layout->page.orientation = orientation;
    return layout;
}

// The company's name and the title; "Financial Year: " and the year under
// them when a year is given.
void addHeading(report::Report &layout, const QString &company, const QString &title,
                const QString &finYear = QString())
{
    const double width = layout.page.bandWidth();
    const bool withYear = !finYear.isNull();
    report::Band &band = layout.addBand(BandKind::ReportTitle, withYear ? 22 : 16);
    band.addText({0, 0, width, 6}, company).setName(QStringLiteral("Company")).setFont(kCompany);
    band.addText({0, 7, width, 7}, title).setName(QStringLiteral("Title")).setFont(kTitle).setAlignment(HAlign::Center);
    if (withYear)
        band.addText({0, 14, width, 6}, QStringLiteral("Financial Year: ") + finYear)
            .setName(QStringLiteral("FinancialYear"))
            .setFont(kBold)
            .setAlignment(HAlign::Center);
}

void addPageFooter(report::Report &layout)
{
    const double width = layout.page.bandWidth();
    report::Band &footer = layout.addBand(BandKind::PageFooter, 6);
    footer.addHLine(0, 0, width);
    footer.addText({0, 1, width / 2, kLine}, QStringLiteral("Printed : [Date] [Time]"))
        .setName(QStringLiteral("Printed"))
        .setFont(kText);
    footer.addText({width / 2, 1, width / 2, kLine}, QStringLiteral("Page [Page#]"))
        .setName(QStringLiteral("Page"))
        .setFont(kText)
        .setAlignment(HAlign::Right);
}

struct Column {
    const char *field;
    double width;
    bool money;
};

// A column header of the field names over one line a row.
report::Band &addTable(report::Report &layout, store::DataSet &rows, const std::vector<Column> &columns)
{
    report::Band &header = layout.addBand(BandKind::ColumnHeader, kLine + 1);
    report::Band &line = layout.addMasterData(rows, kLine);
    double left = 0;
    for (const Column &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        report::Item &caption = header.addText({left, 0, c.width, kLine}, field).setFont(kBold);
        report::Item &value = line.addField({left, 0, c.width, kLine}, field).setName(field).setFont(kText);
        if (c.money) {
            caption.setAlignment(HAlign::Right);
            asMoney(value);
        }
        left += c.width;
    }
    header.addHLine(0, kLine + 0.5, left);
    return line;
}

// The closing line: the label, and under each money column its sum in the
// currency type. Every row in view prints (no band leaves one out), so the
// rows of the dataset are the rows printed.
void addTotals(report::Report &layout, store::DataSet &rows, const std::vector<Column> &columns, const QString &label)
{
    report::Band &summary = layout.addBand(BandKind::Summary, kLine + 2);
    double left = 0;
    for (const Column &c : columns) {
        if (c.money) {
            const QString field = QString::fromLatin1(c.field);
            summary.addHLine(left, 0.5, c.width);
            report::Item &total = summary.addExpression({left, 1, c.width, kLine}, [&rows, field](report::Context &) {
                return QVariant(emp201::columnTotal(rows, field).toDouble());
            });
            asMoney(total.setName(QStringLiteral("Total") + field).setFont(kBold));
        }
        left += c.width;
    }
    summary.addText({0, 1, 40, kLine}, label).setName(QStringLiteral("Totals")).setFont(kBold);
}

// The line "Reason" under a row, only when the row gives a reason.
void addReasonLine(report::Band &line, double width)
{
    line.height = 2 * kLine;
    line.addText({0, kLine, 20, kLine}, QStringLiteral("Reason")).setName(QStringLiteral("ReasonLabel")).setFont(kBold);
    line.addField({20, kLine, width - 20, kLine}, QStringLiteral("Reason"))
        .setName(QStringLiteral("Reason"))
        .setFont(kText);
    line.beforePrint = [](report::Band &band, report::Context &context) {
        if (!context.value(QStringLiteral("Reason")).toString().trimmed().isEmpty())
            return;
        band.height = kLine;
        band.item(QStringLiteral("ReasonLabel")).visible = false;
        band.item(QStringLiteral("Reason")).visible = false;
    };
}

const std::vector<Column> kEmpDetailColumns{{"Payroll", 60, false}, {"FinYear", 16, false},  {"Month", 14, false},
                                            {"Code", 14, false},    {"BPer", 14, false},     {"EPer", 14, false},
                                            {"BDate", 24, false},   {"EDate", 24, false},    {"Amount", 32, true},
                                            {"Declared", 32, true}, {"Difference", 32, true}};

const std::vector<Column> kReconDetailColumns{{"Payroll", 60, false},    {"FinYear", 16, false},
                                              {"Return", 14, false},     {"Code", 14, false},
                                              {"CodedAmount", 40, true}, {"CertAmount", 40, true}};

const std::vector<Column> kAnnualSummaryColumns{
    {"Code", 30, false}, {"Amount", 40, true}, {"Declared", 40, true}, {"Difference", 40, true}};

const std::vector<Column> kReconSummaryColumns{
    {"Code", 30, false}, {"CodedAmount", 40, true}, {"CertAmount", 40, true}, {"Declared", 40, true}};

// The amounts of a month of the annual report, a line of them at a time.
std::vector<QStringList> monthLines()
{
    std::vector<QStringList> lines;
    for (const QString &code : emp201::codes())
        lines.push_back({code, code + QStringLiteral("_Declared"), code + QStringLiteral("_Difference")});
    lines.push_back({QStringLiteral("CarryOver"), QStringLiteral("Balance"), QStringLiteral("CarryForward")});
    lines.push_back({QStringLiteral("TaxPayable"), QStringLiteral("TotalPayable")});
    return lines;
}

// A summary of the year: one line a code, under the year's heading.
std::unique_ptr<report::Report> codeSummary(const char *name, const QString &title, store::DataSet &rows,
                                            const std::vector<Column> &columns, const QString &company,
                                            const QString &finYear)
{
    auto layout = newReport(name, report::Orientation::Portrait);
    addHeading(*layout, company, title, finYear);
    addTable(*layout, rows, columns);
    addPageFooter(*layout);
    return layout;
}

}  // namespace

std::unique_ptr<report::Report> FR_EMPDetail(store::DataSet &empDetail, const QString &company)
{
    auto layout = newReport("FR_EMPDetail", report::Orientation::Landscape);
    addHeading(*layout, company, QStringLiteral("EMP Information"));
    addReasonLine(addTable(*layout, empDetail, kEmpDetailColumns), layout->page.bandWidth());
    addTotals(*layout, empDetail, kEmpDetailColumns, QStringLiteral("Totals"));
    addPageFooter(*layout);
    return layout;
}

std::unique_ptr<report::Report> FR_MontlyReport(store::DataSet &annualReport, const QString &company,
                                                const QString &finYear)
{
    constexpr double kPair = 60;
    constexpr double kLabel = 28;
    auto layout = newReport("FR_MontlyReport", report::Orientation::Portrait);
    addHeading(*layout, company, QStringLiteral("Annual Report"), finYear);
    const std::vector<QStringList> lines = monthLines();
    report::Band &block = layout->addMasterData(annualReport, kLine + 3 + double(lines.size()) * kLine + 3);
    block.addField({0, 1, 40, kLine + 1}, QStringLiteral("Month")).setName(QStringLiteral("Month")).setFont(kCompany);
    double top = kLine + 3;
    for (const QStringList &line : lines) {
        double left = 0;
        for (const QString &field : line) {
            block.addText({left, top, kLabel, kLine}, field).setName(field + QStringLiteral("Label")).setFont(kText);
            asMoney(
                block.addField({left + kLabel, top, kPair - kLabel - 4, kLine}, field).setName(field).setFont(kText));
            left += kPair;
        }
        top += kLine;
    }
    block.addHLine(0, top + 1.5, layout->page.bandWidth());
    addPageFooter(*layout);
    return layout;
}

std::unique_ptr<report::Report> FR_AnnualSummary(store::DataSet &annualSummary, const QString &company,
                                                 const QString &finYear)
{
    return codeSummary("FR_AnnualSummary", QStringLiteral("Annual Summary"), annualSummary, kAnnualSummaryColumns,
                       company, finYear);
}

std::unique_ptr<report::Report> FR_ReconDetail(store::DataSet &reconDetail, const QString &company)
{
    auto layout = newReport("FR_ReconDetail", report::Orientation::Portrait);
    addHeading(*layout, company, QStringLiteral("Recon Detail"));
    addTable(*layout, reconDetail, kReconDetailColumns);
    addTotals(*layout, reconDetail, kReconDetailColumns, QStringLiteral("Totals:"));
    addPageFooter(*layout);
    return layout;
}

std::unique_ptr<report::Report> FR_ReconSummary(store::DataSet &reconSummary, const QString &company,
                                                const QString &finYear)
{
    return codeSummary("FR_ReconSummary", QStringLiteral("Recon Summary"), reconSummary, kReconSummaryColumns, company,
                       finYear);
}

QString monthRangeFilter(int fromMonth, int toMonth)
{
    return QStringLiteral("(No >= %1) and (No <= %2)").arg(fromMonth).arg(toMonth);
}

}  // namespace kv::returns
