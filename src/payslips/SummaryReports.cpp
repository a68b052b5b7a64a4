/*
 * Builds and previews the lists of a pay run: earnings and deductions summaries, quantities,
 * balances and the account-13 list. The print entry point selects the pay sheets, builds the
 * heading row where a summary needs one, and hands both on to be prepared and shown. The report is
 * created with its master band first, because the band builders fetch that band and fill it, then
 * add title, header, totals and footer bands around it. Cell positions are in mm, and neighbouring
 * columns share an edge so that their frames form a grid.
 */
#include "payslips/SummaryReports.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipPrint.h"
#include "payslips/ReportCells.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"

#include <span>
#include <vector>

namespace kv::payslips {

using report::Band;
using report::BandKind;
using report::HAlign;
using report::VAlign;
using namespace cells;

namespace {

// ---- looks

constexpr unsigned kGrid = report::FrameAll;

constexpr Look bold(double size, HAlign align = HAlign::Left)
{
    return Look{size, true, align};
}
constexpr Look plain(double size, HAlign align = HAlign::Left)
{
    return Look{size, false, align};
}
// Works on its own copy of the look, so the same base look can be used with and without a frame.
constexpr Look ruled(Look look)
{
    look.frame = kGrid;
    return look;
}

QString numbered(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

// ---- the two summaries (A4 landscape, 287 mm between the margins)

struct Column {
    double left;
    double width;
};

// Each column starts where the one before it ends: 58 + 20 = 78, 78 + 19 = 97, and so on to 221 +
// 18 = 239, where the gross column begins. Changing one width means moving every column after it.
constexpr Column kEarningColumns[10] = {{58, 20},  {78, 19},  {97, 19},  {116, 19}, {135, 17},
                                        {152, 17}, {169, 17}, {186, 17}, {203, 18}, {221, 18}};
// The earning columns' widths, moved 24 mm to the right to leave room for the cash portion at 58
// to 82. The last column ends at 245 + 18 = 263, where the rounded nett begins.
constexpr Column kDeductionColumns[10] = {{82, 20},  {102, 19}, {121, 19}, {140, 19}, {159, 17},
                                          {176, 17}, {193, 17}, {210, 17}, {227, 18}, {245, 18}};

// A summary's amount columns in order: the field, its place, and whether
// it prints as money.
struct AmountColumn {
    QString field;
    Column at;
    bool money;
};

// One list serves both the rows and the totals, so a column added here appears in both. The header
// captions are written separately in addSummaryHeader and have to be kept in step by hand.
std::vector<AmountColumn> summaryColumns(bool earnings)
{
    std::vector<AmountColumn> columns;
    if (earnings) {
        // Of the ten earning slots `Bedr1` alone prints as money; `Bedr2` to `Bedr10` keep the
        // display format of their fields.
        for (int c = 1; c <= 10; ++c)
            columns.push_back({numbered("Bedr", c), kEarningColumns[c - 1], c == 1});
        // The two closing columns fill the line: 239 + 24 = 263 and 263 + 24 = 287, the full width
        // between the margins.
        columns.push_back({QStringLiteral("TotVerd"), {239, 24}, true});
        columns.push_back({QStringLiteral("Kontver"), {263, 24}, false});
    } else {
        columns.push_back({QStringLiteral("Kontver"), {58, 24}, true});
        for (int c = 1; c <= 10; ++c)
            columns.push_back({numbered("Bedrag", c), kDeductionColumns[c - 1], true});
        columns.push_back({QStringLiteral("NKleing"), {263, 24}, true});
    }
    return columns;
}

// The workgroup names come from the heading row, the period dates from the company record. Two
// lines of 7 mm in a band of 16 mm leave 2 mm free above what follows.
void addSummaryTitle(Band &title, bool earnings, const Sources &from)
{
    const Look b14 = bold(14);
    const Cell cells[] = {
        {0, 0, 80, 7, From::Text, earnings ? "SUMMARY - EARNINGS" : "SUMMARY - DEDUCTIONS", b14},
        {0, 80, 45, 7, From::Text, "From Workgroup :", bold(14, HAlign::Right)},
        {0, 125, 50, 7, From::Heading, "Label14", b14},
        {0, 175, 12, 7, From::Text, "To :", bold(14, HAlign::Right)},
        {0, 187, 50, 7, From::Heading, "Label18", b14},
        {7, 0, 40, 7, From::Text, "From Period :", b14},
        {7, 40, 30, 7, From::Company, "BPerDatum", b14},
        {7, 70, 12, 7, From::Text, "To :", bold(14, HAlign::Right)},
        {7, 82, 30, 7, From::Company, "EPerDatum", b14},
        {7, 147, 140, 7, From::Text, "[StalselNaam]", bold(14, HAlign::Right)},
    };
    addCells(title, cells, from);
}

// Each description takes two stacked cells of the heading row. For c = 1 these are `Label3` above
// `Label19`, for c = 10 `Label12` above `Label28`, so the pairs stay clear of `Label14` and
// `Label18`, which the title uses.
void addSummaryHeader(Band &header, bool earnings, const Sources &from)
{
    const Look b9 = bold(9);
    const Look heading = bold(9, earnings ? HAlign::Center : HAlign::Left);
    const Column *columns = earnings ? kEarningColumns : kDeductionColumns;
    for (int c = 1; c <= 10; ++c) {
        const Column &at = columns[c - 1];
        addCell(header, {0, at.left, at.width, 5, From::Heading, numbered("Label", 2 + c), heading}, from);
        addCell(header, {5, at.left, at.width, 5, From::Heading, numbered("Label", 18 + c), heading}, from);
    }
    const Cell cells[] = {
        {0, 263, 24, 5, From::Text, "Page : [Page#]", bold(9, HAlign::Right)},
        {5, 0, 9, 5, From::Text, "Nr", b9},
        {5, 9, 49, 5, From::Text, "Name", b9},
    };
    // These cells are fixed text and read no dataset, so the default empty sources are enough.
    addCells(header, cells);
    if (earnings) {
        addCell(header, {5, 239, 24, 5, From::Text, "Gross", b9});
        addCell(header, {5, 263, 24, 5, From::Text, "Cash Portion", b9});
    } else {
        addCell(header, {5, 58, 24, 5, From::Text, "Cash Portion", b9});
        addCell(header, {5, 263, 24, 5, From::Text, "Nett-Rounded", b9});
    }
}

// Needs the master band to exist already: masterData() is dereferenced without a test. The column
// list is walked once, giving each amount a row cell and a total at the same place.
void addSummaryBands(report::Report &report, bool earnings, const Sources &from)
{
    addSummaryTitle(report.addBand(BandKind::ReportTitle, 16), earnings, from);
    addSummaryHeader(report.addBand(BandKind::PageHeader, 11), earnings, from);
    Band &rows = *report.masterData();
    Band &totals = report.addBand(BandKind::Summary, 5);
    const Look row = ruled(plain(9, HAlign::Right));
    addCell(rows, {0, 0, 9, 5, From::Field, "Nommer", ruled(plain(9))});
    addCell(rows, {0, 9, 49, 5, From::Field, "Naam", ruled(plain(9))});
    // Spans the number and name columns together, 9 + 49 = 58, so the totals line up under their
    // amounts.
    addCell(totals, {0, 0, 58, 5, From::Text, "Totals : ", ruled(bold(9, HAlign::Right))});
    for (const AmountColumn &c : summaryColumns(earnings)) {
        // The money flag governs the rows; the totals are written as money in either case.
        const Format format = c.money ? Format::Money : Format::Plain;
        addCell(rows, {0, c.at.left, c.at.width, 5, From::Field, c.field, row, format});
        addCell(totals, {0, c.at.left, c.at.width, 5, From::Sum, c.field, ruled(bold(9, HAlign::Right)),
                         Format::Money});
    }
    addCell(report.addBand(BandKind::PageFooter, 5),
            {0, 187, 100, 5, From::Text, "Printed : [Date], [Time]", plain(9, HAlign::Right)});
}

// ---- the quantities (A4 portrait)

void addQuantityBands(report::Report &report, bool first, const Sources &from)
{
    // The ten quantity slots are split over two lists: the first prints slots 1 to 5, the second 6
    // to 10.
    const int slot0 = first ? 1 : 6;
    const double shift = first ? 0 : 40;
    // Name width and quantity columns together fill 190 mm. First list: 17 + 68 + 5 x 21 = 190.
    // Second list: 17 + 66 + 4 x 21 + 23 = 190, the last column being 2 mm wider to make up for
    // the narrower name.
    const double nameWidth = first ? 68 : 66;
    const double column0 = 17 + nameWidth;
    const Look b16 = bold(16);
    const Look b12 = bold(12);
    const Cell title[] = {
        {0, 0, 40, 8, From::Text, "Quantities", b16},
        {0, 58 + shift, 22, 8, From::Text, "Period:", bold(16)},
        {0, 80 + shift, 32, 8, From::Company, "BPerDatum", bold(16, HAlign::Center)},
        {0, 112 + shift, 5, 8, From::Text, "-", bold(16, HAlign::Center)},
        {0, 117 + shift, 32, 8, From::Company, "EPerDatum", bold(16, HAlign::Center)},
        {8, 0, 100, 6, From::Company, "FirmaNaam", b12},
        {8, 100, 16, 6, From::Text, "Group:", bold(12, HAlign::Right)},
        {8, 116, 30, 6, From::Company, "BWspan", b12},
        {8, 146, 10, 6, From::Text, "to:", bold(12, HAlign::Right)},
        {8, 156, 34, 6, From::Company, "EWspan", b12},
        {14, 0, 190, 6, From::Text, "[StalselNaam]", b12},
    };
    addCells(report.addBand(BandKind::ReportTitle, 21), title, from);

    Band &header = report.addBand(BandKind::PageHeader, 11);
    Band &rows = *report.masterData();
    Band &totals = report.addBand(BandKind::Summary, 7);
    addCell(header, {4, 0, 17, 6, From::Text, "Number", bold(11)});
    addCell(header, {4, 17, nameWidth, 6, From::Text, "Name", bold(11)});
    addCell(rows, {0, 0, 17, 6, From::Field, "Nommer", plain(10)});
    addCell(rows, {0, 17, nameWidth, 6, From::Field, "Naam", plain(10)});
    addCell(totals, {0, 17, nameWidth, 6, From::Text, "Totals :", bold(10, HAlign::Right)});
    for (int i = 0; i < 5; ++i) {
        const double left = column0 + 21 * i;
        const double width = !first && i == 4 ? 23 : 21;
        // With i = 4 this is slot 5 in the first list and slot 10 in the second. The same number
        // picks the description and the quantity, which keeps a heading above its own figures.
        const int slot = slot0 + i;
        // A description of up to 20 characters wraps onto a second line.
        addCell(header, {0, left, width, 10, From::Field, numbered("Beskr", slot), bold(11, HAlign::Right)})
            .setWordWrap()
            .setAlignment(HAlign::Right, VAlign::Bottom);
        // The general format overrides the field's display format, so a quantity prints without
        // fixed decimals, and a null one stays blank.
        addCell(rows, {0, left, width, 6, From::Field, numbered("Hoev", slot), plain(10, HAlign::Right),
                       Format::General});
        addCell(totals, {0, left, width, 6, From::Sum, numbered("Hoev", slot), bold(10, HAlign::Right)});
    }
    Band &footer = report.addBand(BandKind::PageFooter, 5);
    addCell(footer, {0, 0, 40, 5, From::Text, "Page: [Page#]", plain(10)});
    addCell(footer, {0, 100, 90, 5, From::Text, "Printed: [Date], [Time]", plain(10, HAlign::Right)});
}

// ---- the balances (A4 landscape, 277 mm)

void addBalanceBands(report::Report &report, const Sources &from)
{
    const Cell title[] = {
        {0, 0, 277, 8, From::Text, "Balance Totals", bold(16, HAlign::Center)},
        {8, 0, 140, 6, From::Company, "FirmaNaam", bold(12)},
        {8, 137, 140, 6, From::Text, "[StalselNaam]", bold(12, HAlign::Right)},
    };
    addCells(report.addBand(BandKind::ReportTitle, 15), title, from);
    const Look b12 = bold(12);
    // The first line of the band carries the period and page number; the second, from 6 mm down,
    // holds the framed captions that sit directly on the rows.
    const Cell header[] = {
        {0, 0, 18, 6, From::Text, "Period:", b12},
        {0, 18, 28, 6, From::Company, "BPerDatum", b12},
        {0, 46, 8, 6, From::Text, "to", bold(12, HAlign::Center)},
        {0, 54, 28, 6, From::Company, "EPerDatum", b12},
        {0, 217, 60, 6, From::Text, "Page: [Page#]", bold(12, HAlign::Right)},
        {6, 0, 13, 6, From::Text, "Nr", ruled(b12)},
        {6, 13, 48, 6, From::Text, "Name", ruled(b12)},
    };
    Band &pageHeader = report.addBand(BandKind::PageHeader, 12);
    addCells(pageHeader, header, from);
    Band &rows = *report.masterData();
    Band &totals = report.addBand(BandKind::Summary, 7);
    addCell(rows, {0, 0, 13, 7, From::Field, "Nommer", ruled(plain(10))});
    addCell(rows, {0, 13, 48, 7, From::Field, "Naam", ruled(plain(10))});
    addCell(totals, {0, 13, 48, 7, From::Text, "Totals:", ruled(bold(10, HAlign::Right))});
    // Eight columns of 27 mm follow the name column: the first starts at 13 + 48 = 61, the last at
    // 61 + 27 x 7 = 250 and ends at 277, the right margin.
    for (int i = 1; i <= 8; ++i) {
        const double left = 61 + 27 * (i - 1);
        // Balance i is headed by description i + 2, so `Bal1` goes with `ABeskr3` and `Bal8` with
        // `ABeskr10`. Column 6 uses the spelling `Abeskr8`, which numbered() would not produce.
        const QString description = i == 6 ? QStringLiteral("Abeskr8") : numbered("ABeskr", i + 2);
        addCell(pageHeader, {6, left, 27, 6, From::Field, description, ruled(b12)});
        // In the rows `Bal1` is forced to money and the other balances keep their field's display
        // format; the totals below are money throughout.
        addCell(rows, {0, left, 27, 7, From::Field, numbered("Bal", i), ruled(plain(10, HAlign::Right)),
                       i == 1 ? Format::Money : Format::Plain});
        addCell(totals, {0, left, 27, 7, From::Sum, numbered("Bal", i), ruled(bold(10, HAlign::Right)),
                         Format::Money});
    }
    addCell(report.addBand(BandKind::PageFooter, 5),
            {0, 177, 100, 5, From::Text, "Printed: [Date], [Time]", plain(10, HAlign::Right)});
}

// ---- the account-13 list (A4 portrait)

void addAccount13Bands(report::Report &report, const Sources &from)
{
    const Cell title[] = {
        {0, 0, 190, 8, From::Text, "Name List - Account13", bold(16, HAlign::Center)},
        {8, 0, 95, 6, From::Company, "FirmaNaam", bold(11)},
        {8, 95, 95, 6, From::Text, "[StalselNaam]", bold(11, HAlign::Right)},
        {14, 0, 18, 6, From::Text, "Period:", bold(12)},
        {14, 18, 12, 6, From::Company, "Periode", bold(12)},
        {14, 30, 28, 6, From::Company, "BPerDatum", bold(12)},
        {14, 58, 8, 6, From::Text, "to", bold(12, HAlign::Center)},
        {14, 66, 28, 6, From::Company, "EPerDatum", bold(12)},
    };
    addCells(report.addBand(BandKind::ReportTitle, 21), title, from);
    // The header and row tables repeat the same lefts and widths, from 0 to 165 + 25 = 190. A
    // column moved in one has to be moved in the other, and in the totals where it has one.
    const Look head = ruled(bold(12));
    const Cell header[] = {
        {0, 0, 13, 7, From::Text, "NO", head},
        {0, 13, 47, 7, From::Text, "NAME", head},
        {0, 60, 41, 7, From::Text, "NUMBER", head},
        {0, 101, 35, 7, From::Text, "CONTRIBUTION", head},
        {0, 136, 29, 7, From::Text, "BASIC WAGE", head},
        {0, 165, 25, 7, From::Text, "GROSS", head},
    };
    addCells(report.addBand(BandKind::PageHeader, 7), header);
    const Look cell = ruled(plain(10));
    const Look amount = ruled(plain(10, HAlign::Right));
    // `Tipe rekening` is the one column not taken from the pay sheet: it is read through the
    // employee cursor, by the `Nommer` of the row being printed, and stays blank when that
    // employee is not found.
    const Cell row[] = {
        {0, 0, 13, 7, From::Field, "Nommer", cell},
        {0, 13, 47, 7, From::Field, "Naam", cell},
        {0, 60, 41, 7, From::Employee, "Tipe rekening", cell},
        {0, 101, 35, 7, From::Field, "Bedrag3", amount, Format::Money},
        {0, 136, 29, 7, From::Field, "Bedr1", amount, Format::Money},
        {0, 165, 25, 7, From::Field, "TotVerd", amount},
    };
    addCells(*report.masterData(), row, from);
    // The count and the sums cover the rows that pass the list's filter. `TotVerd` has no total
    // here.
    const Cell totals[] = {
        {0, 0, 45, 7, From::Text, "Number of Employees:", bold(10)},
        {0, 45, 15, 7, From::Count, "", bold(10)},
        {0, 60, 41, 7, From::Text, "Totals:", bold(10, HAlign::Right)},
        {0, 101, 35, 7, From::Sum, "Bedrag3", bold(10, HAlign::Right), Format::Money},
        {0, 136, 29, 7, From::Sum, "Bedr1", bold(10, HAlign::Right), Format::Money},
    };
    addCells(report.addBand(BandKind::Summary, 7), totals);
    Band &footer = report.addBand(BandKind::PageFooter, 5);
    addCell(footer, {0, 0, 40, 5, From::Text, "Page: [Page#]", bold(10)});
    addCell(footer, {0, 100, 90, 5, From::Text, "Printed: [Date], [Time]", bold(10, HAlign::Right)});
}

bool landscape(SummaryReport report)
{
    return report == SummaryReport::Earnings || report == SummaryReport::Deductions
           || report == SummaryReport::Balances;
}

bool isSummary(SummaryReport report)
{
    return report == SummaryReport::Earnings || report == SummaryReport::Deductions;
}

// The height has to match the cells the band builders put in the master band: 5 mm for the
// summaries, 7 for balances and account 13, 6 for the quantities. A lower band would not hold its
// cells, a higher one would break the grid between rows.
double rowHeight(SummaryReport report)
{
    if (isSummary(report))
        return 5;
    return report == SummaryReport::Balances || report == SummaryReport::Account13 ? 7 : 6;
}

}  // namespace

// The name becomes the report's own name. Account13 leaves the switch and is answered by the final
// return, which also gives the function a result on every path.
QString layoutName(SummaryReport report)
{
    switch (report) {
    case SummaryReport::Earnings: return QStringLiteral("FR_SumEarnings");
    case SummaryReport::Deductions: return QStringLiteral("FR_SumDetuctions");
    case SummaryReport::Quantities1: return QStringLiteral("FR_Hoev1");
    case SummaryReport::Quantities2: return QStringLiteral("FR_Hoev2");
    case SummaryReport::Balances: return QStringLiteral("FR_Balans");
    case SummaryReport::Account13: break;
    }
    return QStringLiteral("FR_Account13");
}

// The account-13 list does not use the company's range: it takes the rows marked `Betaal` whose
// `Bedrag3` is filled and not zero. The other lists share the range filter.
QString summaryFilter(SummaryReport report, store::DataSet &company)
{
    if (report == SummaryReport::Account13)
        return QStringLiteral("( Betaal = 'Betaal' ) and ( Bedrag3 <> 0 ) and ( Bedrag3 IS NOT NULL )");
    return rangeFilter(company);
}

// Builds an in-memory dataset of one record that the Heading cells of a summary read. The caller
// owns it and must keep it until the report has been prepared.
std::unique_ptr<store::ClientDataSet> summaryHeadings(SummaryReport report,
                                                      const std::array<QString, 20> &descriptions,
                                                      const QString &fromWorkgroup, const QString &toWorkgroup)
{
    auto row = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_SumEarnings"));
    store::TableLayout &defs = row->FieldDefs();
    // The sizes match the split below: two fields of 10 characters for a description of at most
    // 20.
    defs.fields(store::seq(QStringLiteral("Label"), 3, 12), store::FieldType::String, 10);
    defs.str(QStringLiteral("Label14"), 20).str(QStringLiteral("Label18"), 20);
    defs.fields(store::seq(QStringLiteral("Label"), 19, 28), store::FieldType::String, 10);
    row->CreateDataSet();
    row->Append();
    // Earning descriptions are at index 0 to 9 and deduction descriptions at 10 to 19. For
    // deductions c = 1 reads index 10 and c = 10 reads index 19, the last of the array.
    const int first = report == SummaryReport::Deductions ? 10 : 0;
    for (int c = 1; c <= 10; ++c) {
        // A description of 13 characters puts its first 10 in the upper label and the other 3 in
        // the lower one. The cut is by position, so it can fall inside a word; up to 10 characters
        // leave the lower label empty.
        const QString description = descriptions[std::size_t(first + c - 1)].left(20);
        row->FieldByName(numbered("Label", 2 + c)).SetAsString(description.left(10));
        row->FieldByName(numbered("Label", 18 + c)).SetAsString(description.mid(10));
    }
    row->FieldByName(QStringLiteral("Label14")).SetAsString(fromWorkgroup);
    row->FieldByName(QStringLiteral("Label18")).SetAsString(toWorkgroup);
    row->Post();
    return row;
}

// Refuses to build without the datasets the chosen list depends on. The employee cursor is not
// required, since an employee cell without one prints blank. The report refers to the caller's
// datasets, so they must outlive it.
std::unique_ptr<report::Report> summaryReport(SummaryReport which, const SummarySources &sources)
{
    if (!sources.sheets || !sources.company)
        throw report::ReportError(QStringLiteral("The lists need the pay sheets and the company record."));
    if (isSummary(which) && !sources.headings)
        throw report::ReportError(QStringLiteral("The summaries need their heading row."));
    auto report = std::make_unique<report::Report>(layoutName(which));
    report->page.orientation = landscape(which) ? report::Orientation::Landscape : report::Orientation::Portrait;
    // The margins give the widths the tables are drawn for: A4 landscape is 297 mm wide, leaving
    // 287 with 5 mm at each side for the summaries and 277 with 10 mm for the balances. Portrait
    // leaves 210 - 20 = 190.
    report->page.margins = isSummary(which) ? report::Margins{5, 10, 5, 10} : report::Margins::all(10);
    report->printDateTime = sources.printDateTime;
    report->variables.insert(QStringLiteral("StalselNaam"), sources.payrollName);
    // Has to come before the switch, as each band builder fills the band added here.
    report->addMasterData(*sources.sheets, rowHeight(which)).name = QStringLiteral("MasterData1");
    // The sheets entry stays null because the master band walks the pay sheets itself; employee
    // cells then take `Nommer` from the band's own record.
    const Sources from{sources.company, nullptr, sources.employees, sources.headings};
    switch (which) {
    case SummaryReport::Earnings:
    case SummaryReport::Deductions: addSummaryBands(*report, which == SummaryReport::Earnings, from); break;
    case SummaryReport::Quantities1:
    case SummaryReport::Quantities2: addQuantityBands(*report, which == SummaryReport::Quantities1, from); break;
    case SummaryReport::Balances: addBalanceBands(*report, from); break;
    case SummaryReport::Account13: addAccount13Bands(*report, from); break;
    }
    return report;
}

// The report is built first, so a missing sheets dataset raises the ReportError before the rewind
// dereferences it. Rewinding makes the list start at the first selected row, wherever the cursor
// was left.
report::Document prepareSummaryReport(SummaryReport which, const SummarySources &sources)
{
    const std::unique_ptr<report::Report> report = summaryReport(which, sources);
    sources.sheets->First();
    return report::Prepare(*report);
}

// Works on the shared tables of the data module, so Formdata must exist. The order matters:
// options, then headings and filter, then preparation, so that what the user sets in the options
// reaches the printed list.
void printSummaryReport(SummaryReport which, const SummaryCommand &command)
{
    data::TFormdata &m = *data::Formdata;
    store::Table &sheets = *m.Table16;
    store::Table &company = *m.Tablemagt;
    // Lives until the function returns, so the selection spans both preparation and preview. Being
    // declared first, it is destroyed after the headings and the employee cursor.
    SelectionScope scope(sheets, isSummary(which) ? command.options : nullptr);
    std::unique_ptr<store::ClientDataSet> headings;
    if (isSummary(which)) {
        // The callback is optional. It runs before the company record is read, so changes it makes
        // there show in the workgroup titles and the filter.
        if (command.showOptions)
            command.showOptions();
        // Puts the company table on its first record before the workgroup range is read from it.
        company.First();
        headings = summaryHeadings(which, data::PaySheetColumns.descriptions,
                                   company.FieldByName(QStringLiteral("BWspan")).AsString(),
                                   company.FieldByName(QStringLiteral("EWspan")).AsString());
    }
    // Applied after the options, because the range filter is worked out from the company record as
    // it stands at this moment.
    scope.select(summaryFilter(which, company));
    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
    // The struct holds plain pointers; the headings and employee cursor stay owned by the locals
    // above, which outlast the preparation. For lists other than the summaries the headings
    // pointer is null, which summaryReport accepts.
    SummarySources sources{&sheets, &company, employees.get(), headings.get(), command.payrollName, {}};
    report::ShowPreview(prepareSummaryReport(which, sources), command.form);
}

}  // namespace kv::payslips
