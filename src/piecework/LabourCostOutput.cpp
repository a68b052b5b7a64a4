// The print layouts and the workbook of the labour-cost reports.

#include "piecework/LabourCost.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "reports/ExportSheet.h"

namespace kv::piecework {

namespace {

using report::BandKind;
using report::HAlign;
using report::RectMm;

constexpr double kWidth = 190;
const QString kMoneyPicture = QStringLiteral("#,##0.00");
const QString kNumberPicture = QStringLiteral("0.00");

struct Column {
    const char *caption;
    const char *field;
    double width;
    const QString *picture;  // null: text
};

report::Font arial(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

const char *titleOf(CostReport report)
{
    switch (report) {
    case CostReport::Activity: return "Labour Cost per Activity";
    case CostReport::Workgroup: return "Labour Cost per Workgroup";
    case CostReport::ActivitiesPerAccount: return "Labour Cost - Activities per Costing Account";
    default: return "Labour Cost per Costing Account";
    }
}

std::vector<Column> columnsOf(CostReport report)
{
    switch (report) {
    case CostReport::Activity:
        return {{"Activity", "Activity", 82.4, nullptr},
                {"Total Cost", "TotalCost", 35.6, &kMoneyPicture},
                {"Total Man hours", "TotalMHours", 36, &kNumberPicture},
                {"Total Qty", "TotalQty", 35.6, &kNumberPicture}};
    case CostReport::Workgroup:
        return {{"Workgroup", "Workgroup", 76, nullptr},
                {"TotalCost", "TotalCost", 38, &kMoneyPicture},
                {"Total Man hours", "TotalMHours", 38, &kNumberPicture},
                {"Total Qty", "TotalQty", 38, &kNumberPicture}};
    default:
        return {{"CostingAccount", "CostingAccount", 76, nullptr},
                {"TotalCost", "TotalCost", 38, &kMoneyPicture},
                {"Total Man hours", "TotalMHours", 38, &kNumberPicture},
                {"Total Qty", "TotalQty", 38, &kNumberPicture}};
    }
}

void addTitle(report::Report &r, CostReport report, data::TFormdata &fd, store::ClientDataSet &periods)
{
    report::Band &title = r.addBand(BandKind::ReportTitle, 16);
    title.addText({0, 0, kWidth, 6}, QString::fromLatin1(titleOf(report)))
        .setFont(arial(12, true))
        .setAlignment(HAlign::Center);
    title.addField({0, 6, 106, 5}, QStringLiteral("FirmaNaam"), fd.Tablemagt).setFont(arial(10));
    title
        .addExpression({0, 11, kWidth, 5},
                       [&periods](report::Context &) -> QVariant {
                           periods.First();
                           return QStringLiteral("From Period: ")
                                  + periods.FieldByName(QStringLiteral("BPeriod")).AsString() + QStringLiteral(" to ")
                                  + periods.FieldByName(QStringLiteral("EPeriod")).AsString();
                       })
        .setFont(arial(10));
}

void addPageFooter(report::Report &r, bool twoLevel)
{
    report::Band &footer = r.addBand(BandKind::PageFooter, 7);
    footer.addHLine(0, 0, kWidth).setLineWidth(0.52);
    footer
        .addText({0, 1, 95, 5}, twoLevel ? QStringLiteral("[Date] [Time]") : QStringLiteral("Printed: [Date], [Time]"))
        .setFont(arial(8));
    footer.addText({95, 1, 95, 5}, twoLevel ? QStringLiteral("Page [Page#]") : QStringLiteral("Page: [Page#]"))
        .setFont(arial(8))
        .setAlignment(HAlign::Right);
}

report::Item &cell(report::Band &band, double left, double top, const Column &c, double height,
                   store::DataSet *source = nullptr)
{
    report::Item &item = c.field ? band.addField({left, top, c.width, height}, QString::fromLatin1(c.field), source)
                                 : band.addText({left, top, c.width, height}, QString::fromLatin1(c.caption));
    item.setFrame(report::FrameAll).setFont(arial(10));
    return item;
}

std::unique_ptr<report::Report> oneLevelLayout(LabourCostReports &reports, CostReport kind, data::TFormdata &fd)
{
    auto r = std::make_unique<report::Report>(QString::fromLatin1(titleOf(kind)));
    r->page.margins = report::Margins::all(10);
    addTitle(*r, kind, fd, reports.CDS_Periods());
    const std::vector<Column> columns = columnsOf(kind);
    report::Band &header = r->addBand(BandKind::PageHeader, 6);
    header.addHLine(0, 6, kWidth).setLineWidth(0.52);
    store::ClientDataSet &rows = reports.table(kind);
    report::Band &data = r->addMasterData(rows, 6);
    report::Band &totals = r->addBand(BandKind::Summary, 6);
    double left = 0;
    for (const Column &c : columns) {
        header.addText({left, 0, c.width, 6}, QString::fromLatin1(c.caption)).setFont(arial(10, true));
        report::Item &value = cell(data, left, 0, c, 6);
        if (c.picture) {
            value.setFormat(*c.picture).setAlignment(HAlign::Right);
            totals.addExpression({left, 0, c.width, 6}, report::sumOf(QString::fromLatin1(c.field)))
                .setFormat(*c.picture)
                .setAlignment(HAlign::Right)
                .setFrame(report::FrameAll)
                .setFont(arial(10));
        } else {
            value.setWordWrap(kind == CostReport::Activity);
            totals.addText({left, 0, c.width, 6}, QStringLiteral("Total:"))
                .setFrame(report::FrameAll)
                .setFont(arial(10));
        }
        left += c.width;
    }
    addPageFooter(*r, false);
    return r;
}

std::unique_ptr<report::Report> activitiesPerAccountLayout(LabourCostReports &reports, data::TFormdata &fd)
{
    auto r = std::make_unique<report::Report>(QString::fromLatin1(titleOf(CostReport::ActivitiesPerAccount)));
    r->page.margins = report::Margins::all(10);
    addTitle(*r, CostReport::ActivitiesPerAccount, fd, reports.CDS_Periods());
    report::Band &header = r->addBand(BandKind::PageHeader, 6);
    header.addHLine(0, 6, kWidth).setLineWidth(0.52);
    header.addText({0, 0, 98.4, 6}, QStringLiteral("CostingAccount")).setFont(arial(10, true));
    header.addText({kWidth - 34.6, 0, 34.6, 6}, QStringLiteral("TotalCost")).setFont(arial(10, true));
    report::Band &account = r->addMasterData(reports.CDS_APAMain(), 15);
    cell(account, 0, 5, {"", "CostingAccount", 155.4, nullptr}, 5);
    cell(account, 155.4, 5, {"", "TotalCost", 34.6, nullptr}, 5);
    const Column details[] = {{"Activity", "Activity", 102, nullptr},
                              {"Total Cost", "TotalCost", 29.3, nullptr},
                              {"Total Man Hours", "TotalMHours", 29.3, nullptr},
                              {"Total Qty", "TotalQty", 29.3, nullptr}};
    report::Detail &lines = r->addDetail(reports.CDS_APADetail(), 5);
    double left = 0;
    for (const Column &c : details) {
        cell(account, left, 10, {c.caption, nullptr, c.width, nullptr}, 5);
        cell(lines.data, left, 0, c, 5);
        left += c.width;
    }
    addPageFooter(*r, true);
    return r;
}

// ---- the workbook ---------------------------------------------------------------

const char *sheetNameOf(CostReport report)
{
    switch (report) {
    case CostReport::Activity: return "Activity Report";
    case CostReport::Workgroup: return "Workgroup";
    case CostReport::ActivitiesPerAccount: return "Activities per Costing Acc";
    default: return "Costing Account";
    }
}

double numberOf(store::DataSet &ds, const char *field)
{
    const store::Field &f = ds.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

void writeAmounts(reports::ExportSheet &sheet, store::DataSet &ds, int row, int firstColumn)
{
    sheet.WriteCell(row, firstColumn, rtl::ToCurrency(numberOf(ds, "TotalCost")));
    sheet.WriteCell(row, firstColumn + 1, numberOf(ds, "TotalMHours"));
    sheet.WriteCell(row, firstColumn + 2, numberOf(ds, "TotalQty"));
}

void writeCaptions(reports::ExportSheet &sheet, int row, const QString &first)
{
    const QString captions[] = {first, QStringLiteral("Total Cost"), QStringLiteral("Total Man Hours"),
                                QStringLiteral("Total Qty")};
    for (int c = 0; c < 4; ++c)
        sheet.WriteCell(row, c + 1, captions[c]);
    sheet.SetBorders(sheet.SheetRange(row, 1, row, 4));
    sheet.SetFillColour(sheet.SheetRange(row, 1, row, 4), reports::kExportGrey);
}

QString captionOfKey(CostReport report)
{
    return report == CostReport::CostingAccount ? QStringLiteral("CostingAccount")
           : report == CostReport::Activity     ? QStringLiteral("Activity")
                                                : QStringLiteral("Workgroup");
}

void writeOneLevel(reports::ExportSheet &sheet, store::ClientDataSet &rows, CostReport report, int row)
{
    writeCaptions(sheet, row, captionOfKey(report));
    if (report == CostReport::CostingAccount)
        sheet.WriteCell(row, 2, QStringLiteral("TotalCost"));
    ++row;
    for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
        sheet.WriteCell(row, 1, QStringLiteral("'") + rows.Fields(0).AsString());
        writeAmounts(sheet, rows, row, 2);
        sheet.SetBorders(sheet.SheetRange(row, 1, row, 4));
    }
    rows.First();
}

void writeTwoLevel(reports::ExportSheet &sheet, LabourCostReports &reports, int row)
{
    store::ClientDataSet &accounts = reports.CDS_APAMain();
    store::ClientDataSet &lines = reports.CDS_APADetail();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        sheet.WriteCell(row, 1,
                        QStringLiteral("'") + accounts.FieldByName(QStringLiteral("CostingAccount")).AsString());
        sheet.WriteCell(row, 4, rtl::ToCurrency(numberOf(accounts, "TotalCost")));
        sheet.MergeRange(sheet.SheetRange(row, 1, row, 3));
        sheet.SetBorders(sheet.SheetRange(row, 1, row, 4));
        sheet.SetFillColour(sheet.SheetRange(row, 1, row, 4), reports::kExportGrey);
        ++row;
        writeCaptions(sheet, row, QStringLiteral("Activity"));
        ++row;
        lines.FollowMaster();
        for (lines.First(); !lines.Eof(); lines.Next(), ++row) {
            sheet.WriteCell(row, 1, QStringLiteral("'") + lines.FieldByName(QStringLiteral("Activity")).AsString());
            writeAmounts(sheet, lines, row, 2);
            sheet.SetBorders(sheet.SheetRange(row, 1, row, 4));
        }
        ++row;
    }
    accounts.First();
}

}  // namespace

std::unique_ptr<report::Report> labourCostLayout(LabourCostReports &reports, CostReport report, data::TFormdata &fd)
{
    if (report == CostReport::ActivitiesPerAccount)
        return activitiesPerAccountLayout(reports, fd);
    return oneLevelLayout(reports, report, fd);
}

void previewLabourCost(LabourCostReports &reports, CostReport report, data::TFormdata &fd, QWidget *parent)
{
    fd.Tablemagt->First();
    const std::unique_ptr<report::Report> layout = labourCostLayout(reports, report, fd);
    report::ShowPreview(*layout, parent);
}

QString labourCostHeading(data::TFormdata &fd, const QString &from, const QString &to)
{
    fd.Tablemagt->First();
    const QString blanks = QStringLiteral("     ");
    return QStringLiteral("Company: ") + fd.Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString() + blanks
           + QStringLiteral("Payroll: ") + data::mainWindow().Stelsel() + blanks + QStringLiteral("Periods: ")
           + periodCaption(fd, from, true) + QStringLiteral(" to ") + periodCaption(fd, to, false);
}

void fillLabourCostSheet(reports::ExportSheet &sheet, LabourCostReports &reports, CostReport report,
                         data::TFormdata &fd, const QString &from, const QString &to)
{
    sheet.OpenExportSheet(QString::fromLatin1(sheetNameOf(report)));
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), 50);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("D1")), 20);
    sheet.MergeRange(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("D1")));
    sheet.WriteCell(1, 1, QStringLiteral("'") + labourCostHeading(fd, from, to));
    sheet.SetBorders(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("D1")));
    if (report == CostReport::ActivitiesPerAccount)
        writeTwoLevel(sheet, reports, 3);
    else
        writeOneLevel(sheet, reports.table(report), report, 3);
}

void exportLabourCost(LabourCostReports &reports, CostReport report, data::TFormdata &fd, const QString &from,
                      const QString &to)
{
    reports::ExportSheet sheet;
    fillLabourCostSheet(sheet, reports, report, fd, from, to);
    sheet.ShowExportSheet();
}

}  // namespace kv::piecework
