#include "attendance/ClockReports.h"

#include "attendance/ClockRegister.h"
#include "platform/report/Export.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Table.h"

#include <QDir>

namespace kv::attendance {

using report::BandKind;
using report::Font;
using report::HAlign;
using report::RectMm;

namespace {

Font arial(double points, bool bold = false)
{
    Font f;
    f.size = points;
    f.bold = bold;
    return f;
}

// The times of a register slot, empty when it holds none.
report::Expression slotText(const QString &fieldName)
{
    return [fieldName](report::Context &context) -> QVariant {
        const QVariant v = context.value(fieldName);
        return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
    };
}

// The bands the two clock-times reports share: the title, the page header,
// each pay sheet in scope with the column headings, and its register rows
// with the day's hours and the first `pairs` IN/OUT pairs.
struct ClockTimesLayout {
    QString name;
    int pairs = 0;
    bool centredTitle = false;
};

std::unique_ptr<report::Report> clockTimesLayout(ClockTables &t, const ClockTimesLayout &layout,
                                                 const report::PageSetup &page)
{
    auto r = std::make_unique<report::Report>(layout.name);
    r->page = page;
    const double width = r->page.bandWidth();
    r->addBand(BandKind::ReportTitle, 10)
        .addText({0, 0, width, 8}, QStringLiteral("REPORT -  CLOCK TIMES :"))
        .setFont(arial(14, true))
        .setAlignment(layout.centredTitle ? HAlign::Center : HAlign::Left);
    report::Band &header = r->addBand(BandKind::PageHeader, 7);
    header.addText({0, 0, 60, 5}, QStringLiteral("Page : [Page#]")).setFont(arial(9));
    header.addText({width - 90, 0, 90, 5}, QStringLiteral("Printed : [Date], [Time]"))
        .setFont(arial(9))
        .setAlignment(HAlign::Right);
    report::Band &sheet = r->addMasterData(t.sheets, 14);
    sheet.addField({0, 1, 20, 5}, QStringLiteral("Nommer")).setFont(arial(10, true));
    sheet.addField({22, 1, 80, 5}, QStringLiteral("Naam")).setFont(arial(10, true));
    const QStringList headings{"Date", "Normal", "Overtime", "Double", "Holiday"};
    double x = 0;
    for (const QString &heading : headings) {
        sheet.addText({x, 8, x == 0 ? 24.0 : 18.0, 5}, heading).setFont(arial(8, true));
        x += x == 0 ? 24 : 18;
    }
    const double pairLeft = x;
    for (int k = 0; k < layout.pairs; ++k) {
        sheet.addText({pairLeft + k * 36, 8, 18, 5}, QStringLiteral("IN")).setFont(arial(8, true));
        sheet.addText({pairLeft + k * 36 + 18, 8, 18, 5}, QStringLiteral("OUT")).setFont(arial(8, true));
    }
    report::Detail &rows = r->addDetail(t.reg, 5);
    rows.data.addField({0, 0, 24, 5}, QStringLiteral("Date")).setFont(arial(8));
    x = 24;
    for (const char *name : {"WHrs", "OT1", "OT2", "HHrs"}) {
        rows.data.addField({x, 0, 18, 5}, QString::fromLatin1(name))
            .setFont(arial(8))
            .setFormat(QStringLiteral("#0.00"));
        x += 18;
    }
    for (int k = 0; k < layout.pairs; ++k) {
        rows.data.addExpression({pairLeft + k * 36, 0, 18, 5}, slotText(QStringLiteral("In%1").arg(k)))
            .setFont(arial(8));
        rows.data.addExpression({pairLeft + k * 36 + 18, 0, 18, 5}, slotText(QStringLiteral("Out%1").arg(k)))
            .setFont(arial(8));
    }
    return r;
}

}  // namespace

std::unique_ptr<report::Report> clockTimesReport(ClockTables &t)
{
    report::PageSetup page;
    page.paper = report::PaperSize::Custom;
    page.customWidth = 297;
    page.customHeight = 450;
    page.orientation = report::Orientation::Landscape;
    page.margins = report::Margins::all(10);
    return clockTimesLayout(t, {QStringLiteral("FR_PDFKlokDetail"), 9, true}, page);
}

std::unique_ptr<report::Report> clockDetailReport(ClockTables &t)
{
    report::PageSetup page;
    page.paper = report::PaperSize::A4;
    page.orientation = report::Orientation::Landscape;
    page.margins = report::Margins::all(10);
    return clockTimesLayout(t, {QStringLiteral("FR_KlokReport2"), 4, false}, page);
}

QString detailRangeFilter(int first, int last)
{
    return QStringLiteral("(Nommer >= %1) and (Nommer <= %2)").arg(first).arg(last);
}

report::Document prepareClockDetail(ClockTables &t)
{
    t.company.First();
    const int first = t.company.FieldByName(QStringLiteral("BKlok")).AsInteger();
    const int last = t.company.FieldByName(QStringLiteral("EKlok")).AsInteger();
    store::Table &sheets = t.sheets;
    const auto lift = [&sheets] {
        sheets.SetFiltered(false);
        sheets.SetFilter(QString());
    };
    sheets.SetFilter(detailRangeFilter(first, last));
    sheets.SetFiltered(true);
    try {
        const std::unique_ptr<report::Report> r = clockDetailReport(t);
        report::Document document = report::Prepare(*r);
        lift();
        return document;
    } catch (...) {
        lift();
        throw;
    }
}

QString clockPdfFolder(const QString &payrollFolder)
{
    const QString folder = QDir(payrollFolder).filePath(QStringLiteral("PDFKlokDetail"));
    if (!QDir().mkpath(folder))
        throw rtl::InOutError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)),
                              folder);
    return folder;
}

QString saveClockTimesPdf(ClockTables &t, const QString &folder, const QString &fileName)
{
    const std::unique_ptr<report::Report> r = clockTimesReport(t);
    const QString path = QDir(folder).filePath(fileName);
    report::ExportPdf(report::Prepare(*r), path);
    return path;
}

std::unique_ptr<report::Report> weeklyHoursReport(ClockTables &t, const WeeklyHeading &heading,
                                                  const WeeklyReportTitle &title)
{
    auto r = std::make_unique<report::Report>(QStringLiteral("FR_KlokReport"));
    r->page.orientation = report::Orientation::Landscape;
    r->page.margins = report::Margins::all(10);
    report::Band &top = r->addBand(BandKind::ReportTitle, 18);
    top.addText({0, 0, 277, 7}, QStringLiteral("REPORT : WORKING HOURS CLOCKED"))
        .setFont(arial(16, true))
        .setAlignment(HAlign::Center);
    top.addText({0, 7, 277, 5}, title.companyName).setFont(arial(12, true));
    const Font bold = arial(12, true);
    top.addText({0, 12, 30, 6}, QStringLiteral("Period : from")).setFont(bold).setAlignment(HAlign::Center);
    top.addText({30, 12, 40, 6}, heading.first)
        .setName(QStringLiteral("Label4"))
        .setFont(bold)
        .setAlignment(HAlign::Center);
    top.addText({70, 12, 7, 6}, QStringLiteral("to")).setFont(bold);
    top.addText({77, 12, 40, 6}, heading.last)
        .setName(QStringLiteral("Label5"))
        .setFont(bold)
        .setAlignment(HAlign::Center);
    top.addText({172, 12, 29, 6}, QStringLiteral("Workgroup :")).setFont(bold).setAlignment(HAlign::Center);
    top.addText({201, 12, 76, 6}, title.workgroup).setName(QStringLiteral("Label7")).setFont(bold);
    struct Column {
        double left, width;
        QString heading, field;
    };
    std::vector<Column> columns{{0, 15, "No", "No"}, {15, 52, "Name", "Naam"}, {67, 19, "Clockno", "Magneetnr"}};
    const QStringList days{"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    for (int k = 0; k < 7; ++k)
        columns.push_back({86.0 + 20 * k, 20, heading.days.value(k), days.at(k)});
    columns.push_back({226, 17, "NHrs", "NUre"});
    columns.push_back({243, 17, "Ot1", "Otr1"});
    columns.push_back({260, 17, "Ot2", "Otr2"});
    report::Band &header = r->addBand(BandKind::PageHeader, 7);
    report::Band &line = r->addMasterData(t.weekly, 9);
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        report::Item &headingItem =
            header.addText({c.left, 0, c.width, 6}, c.heading).setFont(bold).setAlignment(HAlign::Center);
        if (i >= 3 && i < 10)
            headingItem.setName(QStringLiteral("Label%1").arg(11 + int(i) - 3));
        report::Item &value =
            line.addField({c.left, 1, c.width, 6}, c.field).setFont(arial(10)).setAlignment(HAlign::Center);
        if (i >= 3)
            value.setFormat(i < 10 ? QStringLiteral("#0.0") : QStringLiteral("#0.00"));
    }
    return r;
}

}  // namespace kv::attendance
