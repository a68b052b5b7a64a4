/*
 * Builds the printable layout of one bundle's tally sheet: a title band, boxed column heads, a row
 * band tied to the worker rows, and a footer. The title texts are read from the tables during the
 * call, so the bundle must already be current and a later move does not change them.
 */
#include "piecework/TallySheet.h"

#include "data/Unitdata.h"
#include "platform/report/Report.h"
#include "platform/store/Table.h"

namespace kv::piecework {

std::unique_ptr<report::Report> tallySheetLayout(data::TFormdata &fd)
{
    using report::BandKind;
    store::Table &bundle = *fd.TablePWMain;
    auto r = std::make_unique<report::Report>(QStringLiteral("FR_Spreadsheet"));
    r->page.margins = report::Margins::all(10);
    report::Font title;
    title.size = 14;
    title.bold = true;
    report::Band &top = r->addBand(BandKind::ReportTitle, 24);
    top.addText({0, 0, 190, 8}, QStringLiteral("Bundle ") + bundle.FieldByName(QStringLiteral("No")).AsString()
                                    + QStringLiteral(" Spreadsheet"))
        .setFont(title);
    top.addText({0, 9, 95, 5},
                QStringLiteral("Workgroup: ") + bundle.FieldByName(QStringLiteral("Workgroup")).AsString());
    top.addText({0, 14, 95, 5},
                QStringLiteral("Activity: ") + bundle.FieldByName(QStringLiteral("Activity")).AsString());
    // This moves the shared table to its first record, whose name is printed at the top right.
    fd.Tablemagt->First();
    top.addText({95, 9, 95, 5}, fd.Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString())
        .setAlignment(report::HAlign::Right);

    // The widths add up to 190, the 210 mm of an A4 page less two margins of 10. The left edges
    // come out at 0, 25, 110 and 150.
    struct Column {
        const char *caption;
        double width;
        bool filled;
    } const columns[] = {{"WorkerNo", 25, true}, {"Name", 85, true}, {"Qty", 40, false}, {"HrsWorked", 40, false}};
    report::Band &header = r->addBand(BandKind::PageHeader, 7);
    report::Band &rows = r->addMasterData(*fd.TablePWDetail, 8);
    double left = 0;
    report::Font bold;
    bold.bold = true;
    for (const Column &c : columns) {
        header.addText({left, 0, c.width, 7}, QString::fromLatin1(c.caption)).setFont(bold).setFrame(report::FrameAll);
        // An unfilled column gets a framed empty text instead of a field, so a quantity already
        // stored is not printed.
        if (c.filled)
            rows.addField({left, 0, c.width, 8}, QString::fromLatin1(c.caption)).setFrame(report::FrameAll);
        else
            rows.addText({left, 0, c.width, 8}, QString()).setFrame(report::FrameAll);
        left += c.width;
    }
    report::Band &footer = r->addBand(BandKind::PageFooter, 7);
    footer.addText({0, 1, 95, 5}, QStringLiteral("Printed: [Date], [Time]"));
    footer.addText({95, 1, 95, 5}, QStringLiteral("Page: [Page#]")).setAlignment(report::HAlign::Right);
    return r;
}

}  // namespace kv::piecework
