// The declaration's workbook ("Export To Excel") and the printed UIF list
// (`FR_WVFverslag`) of the "WVF / UIF" page.

#include "returns/Joernl.h"

#include "data/Unitdata.h"
#include "platform/excel/Cells.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/TextFile.h"
#include "reports/ExportSheet.h"
#include "returns/common/PayrollFiles.h"

#include <QRegularExpression>

namespace kv::returns {

namespace {

constexpr int kReportFields = 18;
constexpr int kCellWidth = 50;

// What a spreadsheet program makes of a typed value: a plain number (a date
// yyyymmdd, a count) becomes a number, everything else stays text.
void writeTyped(reports::ExportSheet &sheet, int row, int column, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]+)?$"));
    if (number.match(value).hasMatch())
        sheet.WriteCell(row, column, value.toDouble());
    else
        sheet.WriteCell(row, column, value);
}

void labels(reports::ExportSheet &sheet, int row, int column, const QStringList &texts)
{
    for (const QString &text : texts)
        sheet.WriteCell(row++, column, text);
}

}  // namespace

QStringList uifReportFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    while (fields.size() < kReportFields)
        fields << QString();
    fields = fields.mid(0, kReportFields);
    for (QString &each : fields)
        each.truncate(kCellWidth);
    return fields;
}

void fillUifReportSheet(reports::ExportSheet &sheet, const QStringList &lines)
{
    std::vector<QStringList> rows;
    for (const QString &line : lines)
        rows.push_back(uifReportFields(line));
    const int n = int(rows.size());
    sheet.OpenExportSheet(QStringLiteral("UIF Report"));

    labels(sheet, 1, 1,
           {QStringLiteral("UIF Number"), QStringLiteral("Live/Test"), QStringLiteral("Contact Person"),
            QStringLiteral("Contact Number"), QStringLiteral("Email"), QStringLiteral("Report Month")});
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), 15);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("B1")), 27);
    sheet.SetBorders(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("B6")));
    if (n > 0)
        for (int field = 4; field <= 9; ++field)
            writeTyped(sheet, field - 3, 2, rows.front()[field - 1]);

    const QStringList headings{QStringLiteral("ID Number"),
                               QStringLiteral("Passport Number"),
                               QStringLiteral("Payroll Number"),
                               QStringLiteral("Surname"),
                               QStringLiteral("First Names"),
                               QStringLiteral("Date Of Birth"),
                               QStringLiteral("Employed Date"),
                               QStringLiteral("Dismissal Date"),
                               QStringLiteral("Service Status"),
                               QStringLiteral("Alpha Number"),
                               QStringLiteral("BBB"),
                               QStringLiteral("BUIF"),
                               QStringLiteral("UIF"),
                               QStringLiteral("Branch Number"),
                               QStringLiteral("Bank Acc Number")};
    for (int column = 1; column <= headings.size(); ++column)
        sheet.WriteCell(8, column, headings[column - 1]);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("C1"), QStringLiteral("O1")), 15);
    sheet.SetBorders(sheet.SheetRange(8, 1, std::max(8, n + 6), 15));

    for (int index = 1; index + 1 < n; ++index) {
        const QStringList &f = rows[size_t(index)];
        const int row = index + 8;
        sheet.WriteCell(row, 1, QLatin1Char('\'') + f[2]);
        sheet.WriteCell(row, 2, QLatin1Char('\'') + f[3]);
        for (int column = 3; column <= 10; ++column)
            writeTyped(sheet, row, column, f[column + 1]);
        for (int column = 11; column <= 13; ++column)
            sheet.WriteCell(row, column, QLatin1Char('R') + f[column + 1]);
        sheet.WriteCell(row, 14, QLatin1Char('\'') + f[15]);
        sheet.WriteCell(row, 15, QLatin1Char('\'') + f[16]);
    }

    labels(sheet, 1, 4,
           {QStringLiteral("PAYE Number"), QStringLiteral("BBB"), QStringLiteral("BUIF"), QStringLiteral("UIF"),
            QStringLiteral("Total People")});
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("D1"), QStringLiteral("E1")), 14);
    sheet.SetBorders(sheet.SheetRange(QStringLiteral("D1"), QStringLiteral("E5")));
    if (n > 0) {
        const QStringList &employer = rows.back();
        writeTyped(sheet, 1, 5, employer[2]);
        for (int field = 4; field <= 6; ++field)
            sheet.WriteCell(field - 2, 5, QLatin1Char('R') + employer[field - 1]);
        writeTyped(sheet, 5, 5, employer[6]);
    }
}

void TTabbedJoernaalDlg::BuildUIFExcelReport()
{
    reports::ExportSheet sheet;
    fillUifReportSheet(sheet, rtl::ReadTextFile(payrollFile(QStringLiteral("wvfverslag.csv"))));
    sheet.ShowExportSheet();
}

std::unique_ptr<report::Report> FR_WVFverslag(store::DataSet &employees)
{
    auto layout = std::make_unique<report::Report>(QStringLiteral("FR_WVFverslag"));
    layout->page.orientation = report::Orientation::Landscape;
    report::Font bold;
    bold.bold = true;
    layout->addBand(report::BandKind::ReportTitle, 10)
        .addText({0, 0, 277, 8}, QStringLiteral("UIF Report"))
        .setFont({QStringLiteral("Arial"), 14, true})
        .setAlignment(report::HAlign::Center);
    struct Column {
        const char *title;
        const char *field;
        double width;
    };
    static const Column columns[] = {{"Nr", "Nommer", 12},
                                     {"Van", "Handelsnaam", 35},
                                     {"Name", "Volle voorname", 40},
                                     {"ID Number", "ID nommer", 30},
                                     {"Submission Date", "Datum indiens", 26},
                                     {"Dismissal", "Datum ontslag", 22},
                                     {"Service Status", "Diensstatus", 46},
                                     {"BBB", "BBB", 22},
                                     {"BUIF", "BUIF", 22},
                                     {"UIF2", "UIF2", 22}};
    report::Band &header = layout->addBand(report::BandKind::ColumnHeader, 6);
    report::Band &line = layout->addMasterData(employees, 5);
    double left = 0;
    for (const Column &column : columns) {
        header.addText({left, 0, column.width, 5}, QString::fromLatin1(column.title)).setFont(bold);
        line.addField({left, 0, column.width, 5}, QString::fromLatin1(column.field));
        left += column.width;
    }
    report::Band &footer = layout->addBand(report::BandKind::PageFooter, 6);
    footer.addText({0, 0, 60, 5}, QStringLiteral("Page : [Page#]"));
    footer.addText({150, 0, 127, 5}, QStringLiteral("Printed : [Date], [Time]")).setAlignment(report::HAlign::Right);
    return layout;
}

void TTabbedJoernaalDlg::BitBtn1Click()
{
    report::ShowPreview(*FR_WVFverslag(*data::Formdata->Table12), this);
}

}  // namespace kv::returns
