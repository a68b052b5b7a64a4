// The three layouts of the report options form: the main summary over the
// chart of accounts, the hours worked and the sick leave per employee.

#include "reports/Kriteria.h"

#include "data/Unitdata.h"
#include "payrun/ProcessReportItems.h"
#include "platform/report/Report.h"
#include "reports/HeadingItems.h"

namespace kv::reports {

using report::Band;
using report::BandKind;
using report::HAlign;
using report::Report;
using namespace payrun::layout;

namespace {

const QString kTwoDecimals = QStringLiteral("#0.00");

// The title, the company and payroll names and the ranges at the top.
Band &addHeading(Report &report, const ReportHeading &heading, const QString &title, double height)
{
    Band &band = report.addBand(BandKind::PageHeader, height);
    text(band, 0, 0, kBandWidth, title, 14, true, HAlign::Center);
    constant(band, 0, 9, 120, heading.companyName, 10, true).setName(QStringLiteral("FirmaNaam"));
    constant(band, 0, 14, 120, heading.payrollName).setName(QStringLiteral("StelselNaam"));
    return band;
}

// One printed column: `left` and `width` serve the heading, the value and, in the hours report,
// the total alike, so a change here moves them together.
struct Column {
    const char *heading;
    const char *field;
    double left;
    double width;
};

// `firstNumeric` is the index of the first right-aligned column: with 2, columns 0 and 1 stand
// left and the rest right. Give `addFields` the same number, or headings and values line up on
// different sides.
void addColumns(Report &report, const std::vector<Column> &columns, int firstNumeric)
{
    Band &band = report.addBand(BandKind::ColumnHeader, 7);
    for (size_t i = 0; i < columns.size(); ++i)
        text(band, columns[i].left, 1, columns[i].width, QString::fromLatin1(columns[i].heading), 10, true,
             int(i) >= firstNumeric ? HAlign::Right : HAlign::Left);
    band.addHLine(0, 6.5, kBandWidth);
}

// `format` reaches the columns from `firstNumeric` on; the ones before it print as plain text.
void addFields(Band &band, const std::vector<Column> &columns, int firstNumeric, const QString &format)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromLatin1(columns[i].field);
        if (int(i) < firstNumeric)
            field(band, columns[i].left, 0, columns[i].width, name);
        else
            field(band, columns[i].left, 0, columns[i].width, name, nullptr, HAlign::Right).setFormat(format);
    }
}

void addPageFooter(Report &report)
{
    Band &footer = report.addBand(BandKind::PageFooter, 8);
    footer.addHLine(0, 1, kBandWidth);
    text(footer, 0, 2, 120, QStringLiteral("Printed : [Date], [Time]"), 8);
    text(footer, kBandWidth - 60, 2, 60, QStringLiteral("Page : [Page#]"), 8, false, HAlign::Right);
}

// The field names have to match the ones `fillHoursWorked` defines, "Tothoev2" included; the row
// filter and the totals use them too. Columns stand two units apart: the name ends at 20 + 70 = 90
// and "Hrs" starts at 92.
const std::vector<Column> kHoursColumns = {
    {"Number", "Nommer", 0, 18},         {"Employee Name", "Naam", 20, 70},
    {"Hrs", "TotHoev1", 92, 22},         {"Overtime 1.5", "Tothoev2", 116, 24},
    {"Overtime 2", "TotHoev3", 142, 22}, {"Hours worked", "TotUreGewerk", 166, 24},
};

// "Days" shows `TotHoev1`, which `postSickLeaveDays` has just written to the pay sheet; the other
// three figures are read from that sheet and not worked out here.
const std::vector<Column> kSickColumns = {
    {"Number", "Nommer", 0, 18},    {"Employee Name", "Naam", 20, 70}, {"Days", "TotHoev1", 92, 22},
    {"Leave", "SickCalc", 116, 24}, {"Taken", "SV", 142, 22},          {"Balance", "SickBal", 166, 24},
};

}  // namespace

// The rows come straight from the chart of accounts, whose `Debiet` and `Krediet` are filled by
// `postMainSummary`. That has to run first, or the report shows the sums of an earlier range.
std::unique_ptr<Report> TFormkrit::FR_ListForm5(const ReportHeading &heading)
{
    auto report = std::make_unique<Report>(QStringLiteral("MAIN SALARY AND WAGE SUMMARY"));
    Band &band = addHeading(*report, heading, report->name, 26);
    // The page number stands in the heading here, so this report builds its own footer with the
    // print time alone instead of calling `addPageFooter`.
    text(band, 130, 9, 60, QStringLiteral("Page nr : [Page#]"), 10, false, HAlign::Right);
    text(band, 0, 20, 25, QStringLiteral("Date : From :"));
    value(band, 26, 20, 30, dateValue(heading.beginDate)).setName(QStringLiteral("BeginDate"));
    text(band, 60, 20, 10, QStringLiteral("To :"));
    value(band, 71, 20, 30, dateValue(heading.endDate)).setName(QStringLiteral("EndDate"));
    const std::vector<Column> columns = {{"Number", "No", 0, 20},
                                         {"Account", "Beskrywing", 22, 80},
                                         {"Debit", "Debiet", 110, 38},
                                         {"Credit", "Krediet", 152, 38}};
    addColumns(*report, columns, 2);
    Band &line = report->addMasterData(*data::Formdata->Table1, kLine);
    addFields(line, columns, 2, kMoneyFormat);
    Band &totals = report->addBand(BandKind::Summary, 9);
    totals.addHLine(110, 1, kBandWidth - 110);
    text(totals, 22, 2, 80, QStringLiteral("Totals :"), 10, true);
    // The totals add up the same two fields the rows print, and repeat the left edges and widths
    // of `columns` (110 and 152, both 38 wide). Change both places together.
    moneyValue(totals, 110, 2, 38, report::sumOf(QStringLiteral("Debiet"))).setName(QStringLiteral("TotalDebit"));
    moneyValue(totals, 152, 2, 38, report::sumOf(QStringLiteral("Krediet"))).setName(QStringLiteral("TotalCredit"));
    Band &footer = report->addBand(BandKind::PageFooter, 8);
    footer.addHLine(0, 1, kBandWidth);
    text(footer, 0, 2, 120, QStringLiteral("Printed : [Date], [Time]"), 8);
    return report;
}

// Prints the form's own dataset, so `fillHoursWorked` has to have filled it for the same ranges as
// `heading` shows.
std::unique_ptr<Report> TFormkrit::FR_FormAantalDae(const ReportHeading &heading)
{
    auto report = std::make_unique<Report>(QStringLiteral("NUMBER OF HOURS WORKED"));
    addPeriodLine(addHeading(*report, heading, report->name, 26), heading, 20);
    addColumns(*report, kHoursColumns, 2);
    Band &line = report->addMasterData(CDS_AantalDae, kLine);
    // `fillHoursWorked` gives every employee of the range a row, also those without a posted
    // sheet. A row is printed when at least one quantity is not zero: 0, 0, 0 and 8 prints, four
    // zeros do not. The totals lose nothing by it, as a skipped row holds only zeros.
    line.filter = [](report::Context &c) {
        for (const char *total : {"TotHoev1", "Tothoev2", "TotHoev3", "TotUreGewerk"})
            if (c.value(QString::fromLatin1(total)).toDouble() != 0)
                return true;
        return false;
    };
    addFields(line, kHoursColumns, 2, kTwoDecimals);
    Band &totals = report->addBand(BandKind::Summary, 9);
    totals.addHLine(92, 1, kBandWidth - 92);
    text(totals, 20, 2, 70, QStringLiteral("Totals :"), 10, true);
    // Starts at 2 to pass over number and name. Taking edges and field from the column keeps each
    // total under its figures and names it after the field, for example "TotalTotHoev1".
    for (size_t i = 2; i < kHoursColumns.size(); ++i) {
        const Column &c = kHoursColumns[i];
        value(totals, c.left, 2, c.width, report::sumOf(QString::fromLatin1(c.field)), HAlign::Right)
            .setFormat(kTwoDecimals)
            .setName(QStringLiteral("Total") + QString::fromLatin1(c.field));
    }
    addPageFooter(*report);
    return report;
}

// Unlike the hours report this one has no row filter and no totals, so an employee with zero days
// is printed as well.
std::unique_ptr<Report> TFormkrit::FR_FormAantalSiek(const ReportHeading &heading)
{
    auto report = std::make_unique<Report>(QStringLiteral("SPECIAL SICK LEAVE REPORT : SICK LEAVE ALLOCATED"));
    addPeriodLine(addHeading(*report, heading, report->name, 26), heading, 20);
    addColumns(*report, kSickColumns, 2);
    Band &line = report->addMasterData(CDS_AantalSiek, kLine);
    addFields(line, kSickColumns, 2, kTwoDecimals);
    addPageFooter(*report);
    return report;
}

}  // namespace kv::reports
