/*
 * Turns the posted piecework of the company's current period into slips, one worker after another,
 * in a single preview. Bundles and their lines are read on separate cursors, merged to one row per
 * worker and activity, and stored in a client data set indexed by worker. One report is then
 * prepared again for each pay sheet, with the row set narrowed to that sheet's worker, and the
 * pages are joined. The pay-sheet filter must be set before the rows are built, because the worker
 * list and the page loop both walk the filtered sheets. Money is rounded to four decimals at each
 * step, while quantities stay plain doubles.
 */
#include "payslips/PieceworkSlips.h"

#include "data/Unitdata.h"
#include "payslips/Opsies.h"
#include "payslips/ReportCells.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace kv::payslips {

using report::Band;
using report::BandKind;
using report::Context;
using report::HAlign;
using report::VAlign;
using store::DataSet;
using namespace cells;

namespace {

const QString kWorkerNr = QStringLiteral("WorkerNr");

// ---- the rows

qint64 unitsOf(double value)
{
    // Money as a whole number of ten-thousandths, so 12.5 becomes 125000; sums made in these units
    // are exact, where sums of doubles could drift.
    return rtl::ToCurrency(value).units();
}

double ofUnits(qint64 units)
{
    return rtl::Currency::fromUnits(units).toDouble();
}

// The mean of two four-decimal values in four decimals; a value halfway
// between two units goes to the even one.
double meanOf(double a, double b)
{
    // Traced: 1.0001 and 1.0002 sum to 20003 units, below is 10001, which is odd, so the result is
    // 10002 units or 1.0002. For 1.0000 and 1.0001 below is 10000, already even, and stays.
    const qint64 sum = unitsOf(a) + unitsOf(b);
    // Taking off the odd unit first makes the division exact, so a negative sum is rounded down as
    // well: -3 gives -2, where plain -3 / 2 would give -1.
    const qint64 below = (sum - (sum & 1)) / 2;  // the mean rounded down
    if ((sum & 1) == 0)
        return ofUnits(below);
    return ofUnits(below % 2 == 0 ? below : below + 1);
}

// The amount over the adjusted quantity in four decimals; 0 where the
// quantity sums to nothing.
double adjustedTariff(double subTotal, double adjQty)
{
    // Compared with a small limit and not with 0, because quantities that cancel out as doubles
    // can leave a tiny remainder, and dividing by that would give a huge tariff.
    if (std::fabs(adjQty) < 1e-9)
        return 0;
    return rtl::ToCurrency(subTotal / adjQty).toDouble();
}

PieceworkRow newRow(int worker, const QString &activity, const PieceworkLine &line,
                    const QHash<QString, int> &accounts)
{
    PieceworkRow row;
    row.worker = worker;
    row.activity = activity;
    // The amounts are brought to four decimals on entry, so that merge starts from values of the
    // same precision as those it produces.
    row.tariff = ofUnits(unitsOf(line.tariff));
    row.qty = line.qty;
    row.adjTariff = ofUnits(unitsOf(line.adjTariff));
    row.adjQty = line.adjQty;
    row.subTotal = ofUnits(unitsOf(line.subTotal));
    // An activity without an entry leaves the account unset, which pieceworkRowSet keeps apart
    // from an account of 0.
    if (const auto it = accounts.constFind(activity); it != accounts.constEnd())
        row.account = *it;
    return row;
}

void merge(PieceworkRow &row, const PieceworkLine &line)
{
    // The mean is of the row so far and the new line, so the order of the lines counts: tariffs
    // 10, 20 and 40 give 15 and then 27.5.
    row.tariff = meanOf(row.tariff, line.tariff);
    row.qty += line.qty;
    row.adjQty += line.adjQty;
    row.subTotal = ofUnits(unitsOf(row.subTotal) + unitsOf(line.subTotal));
    // Must come last, as it needs the new subtotal and quantity. The line's own adjusted tariff is
    // not used: 100 over 10 merged with 50 over 10 gives 150 / 20 = 7.5.
    row.adjTariff = adjustedTariff(row.subTotal, row.adjQty);
}

// ---- the layouts

constexpr Look kB10{10, true};
constexpr Look kB10Centred{10, true, HAlign::Center};
constexpr Look kB10Right{10, true, HAlign::Right};

// The piecework slip's header, over the rows (FR_PieceworkSlip).
const Cell kSlipHeader[] = {
    {0, 0, 40, 8, From::Text, "PIECEWORK", {16, true, HAlign::Center}},
    {0, 40, 150, 8, From::Company, "FirmaNaam", {16, true, HAlign::Center}},
    {9, 0, 20, 6, From::Sheet, "Nommer", {12, true, HAlign::Center}},
    {9, 20, 80, 6, From::Sheet, "Naam", {12, true}},
    {9, 127, 63, 6, From::Employee, "Posbenaming", {12, true, HAlign::Right}},
    {16, 0, 25, 5, From::Text, "Period: From", kB10Centred},
    {16, 25, 30, 5, From::Company, "BPerDatum", kB10Centred},
    {16, 55, 7, 5, From::Text, "To", kB10Centred},
    {16, 62, 30, 5, From::Company, "EPerDatum", kB10Centred},
    {16, 92, 21, 5, From::Text, "ID No:", kB10Right},
    {16, 113, 34, 5, From::Employee, "ID nommer", kB10},
    {16, 147, 14, 5, From::Text, "Tax No:", kB10Centred},
    {16, 161, 29, 5, From::Employee, "Belasting nr", kB10Centred},
};

// The column headings of the rows, at `top` of the header; the payslip with
// piecework has a wider activity column.
void addColumnHeadings(Band &band, double top, PieceworkLayout layout)
{
    // The first two columns share 49 mm in both layouts, 35 + 14 or 34 + 15, so the figure columns
    // start at the same place. addRowCells repeats these positions and must change together with
    // them.
    const bool wide = layout == PieceworkLayout::WithPayslip;
    constexpr Look ruled{10, true, HAlign::Center, VAlign::Center, report::FrameLeft};
    const Cell headings[] = {
        {top, 0, wide ? 35.0 : 34.0, 5, From::Text, "ACTIVITY", kB10},
        {top, wide ? 35.0 : 34.0, wide ? 14.0 : 15.0, 5, From::Text, wide ? "KV Acc" : "KV ACC", kB10},
        {top, 49, 25, 5, From::Text, "TARIFF", ruled},
        {top, 74, 25, 5, From::Text, "QUANTITY", kB10Centred},
        {top, 99, 25, 5, From::Text, "ADJ TARIFF", ruled},
        {top, 124, 25, 5, From::Text, "ADJ QTY", kB10Centred},
        {top, 149, 41, 5, From::Text, "SUBTOTAL", ruled},
    };
    // 190 mm is the full print width of both papers: A5 landscape and A4 portrait are 210 mm wide,
    // less the two margins of 10 mm.
    band.addHLine(0, top, 190);
    addCells(band, headings);
}

// The field names here must match those pieceworkRowSet defines, and wrapActivity looks up its
// item under the name "Activity". The cells are 6 mm high, like the row band and kRowHeight.
void addRowCells(Band &band, PieceworkLayout layout)
{
    const bool wide = layout == PieceworkLayout::WithPayslip;
    constexpr Look figure{10, false, HAlign::Center};
    constexpr Look ruled{10, false, HAlign::Center, VAlign::Center, report::FrameLeft};
    const Cell row[] = {
        {0, 0, wide ? 35.0 : 34.0, 6, From::Field, "Activity", {10}},
        {0, wide ? 35.0 : 34.0, wide ? 14.0 : 15.0, 6, From::Field, "KVAccount",
         {10, false, HAlign::Center, VAlign::Top}},
        {0, 49, 25, 6, From::Field, "Tariff", ruled, Format::Money},
        {0, 74, 25, 6, From::Field, "Qty", figure},
        {0, 99, 25, 6, From::Field, "AdjTariff", ruled, Format::Money},
        {0, 124, 25, 6, From::Field, "AdjQty", figure},
        {0, 149, 41, 6, From::Field, "SubTotal", ruled, Format::Money},
    };
    addCells(band, row);
}

constexpr Look kTopRuled{10, true, HAlign::Left, VAlign::Center, report::FrameTop};

// The piecework slip's footer, under the rows.
const Cell kSlipFooter[] = {
    {0, 0, 74, 6, From::Sheet, "Werkspan", {10, true, HAlign::Left, VAlign::Top, report::FrameTop}},
    {0, 74, 75, 6, From::Text, "TOTAL :", {10, true, HAlign::Right, VAlign::Center, report::FrameTop}},
    {0, 149, 41, 6, From::Sum, "SubTotal", {10, true, HAlign::Center, VAlign::Center, report::FrameTop},
     Format::Money},
    {6, 0, 190, 5, From::Text, "[Date]", {10, true, HAlign::Left, VAlign::Top}},
    {11, 0, 23, 5, From::Text, "UIF Number:", kB10},
    {11, 23, 53, 5, From::Company, "WVFNommer", kB10},
    {11, 76, 16, 5, From::Text, "Contact:", kB10},
    {11, 92, 58, 5, From::Company, "Vraesteller", kB10},
    {11, 150, 8, 5, From::Text, "Tel:", kB10},
    {11, 158, 32, 5, From::Company, "Telefoon", kB10},
    {17, 0, 25, 5, From::Text, "Address:", kB10},
    {17, 25, 61, 5, From::Company, "Adreslyn1", kB10},
    {17, 86, 57, 5, From::Company, "Adreslyn2", kB10},
    {17, 143, 20, 5, From::Text, "Postcode:", kB10},
    {17, 163, 26, 5, From::Company, "Poskode", kB10Centred},
};

// The payslip with piecework's footer: the total, then the company block
// with a rule over each item.
constexpr Look kTopRuledCentred{10, true, HAlign::Center, VAlign::Center, report::FrameTop};
// The last line starts at 13 and is 5 high, which fills the 18 mm footer that shapeOf gives this
// layout; a further line needs a taller footer there.
const Cell kPayslipFooter[] = {
    {0, 0, 149, 7, From::Text, "TOTAL :", {10, true, HAlign::Right, VAlign::Center, report::FrameTop}},
    {0, 149, 41, 7, From::Sum, "SubTotal", kTopRuledCentred, Format::Money},
    {7, 0, 23, 5, From::Text, "UIF Number:", kTopRuled},
    {7, 23, 53, 5, From::Company, "WVFNommer", kTopRuled},
    {7, 76, 16, 5, From::Text, "Contact:", kTopRuled},
    {7, 92, 58, 5, From::Company, "Vraesteller", kTopRuled},
    {7, 150, 8, 5, From::Text, "Tel:", kTopRuled},
    {7, 158, 32, 5, From::Company, "Telefoon", kTopRuled},
    {13, 0, 25, 5, From::Text, "Address:", kTopRuled},
    {13, 25, 61, 5, From::Company, "Adreslyn1", kTopRuled},
    {13, 86, 57, 5, From::Company, "Adreslyn2", kTopRuled},
    {13, 143, 20, 5, From::Text, "Postcode:", kTopRuled},
    {13, 163, 26, 5, From::Company, "Poskode", kTopRuledCentred},
};

// How tall the activity of a row of the payslip with piecework prints when
// it wraps in its 35 mm: the text measured at 10 dots a millimetre, as the
// painter lays it out, less the gaps at the box's sides.
double wrappedHeight(const QString &text, const report::Font &look, double widthMm)
{
    constexpr double kDotsPerMm = 10;
    constexpr double kSideGapsMm = 1;
    // Nothing is drawn on this image; it only supplies a fixed resolution for the font and its
    // metrics.
    static const QImage device(1, 1, QImage::Format_RGB32);
    QFont font(look.family);
    // Points become millimetres, then dots, then points again at the device's resolution. A size
    // of 10 is 3.53 mm or 35.3 dots, which at 96 dots an inch needs a font of about 26.5 points.
    font.setPointSizeF(look.size / 72.0 * 25.4 * kDotsPerMm * 72.0 / device.logicalDpiY());
    font.setBold(look.bold);
    const QFontMetricsF metrics(font, &device);
    // Only the width limits the text: 35 mm less 1 gives 340 dots, and the height is large enough
    // for any number of lines.
    const QRectF box(0, 0, (widthMm - kSideGapsMm) * kDotsPerMm, 1e6);
    return metrics.boundingRect(box, Qt::TextWordWrap, text).height() / kDotsPerMm;
}

// A row whose activity does not fit its width grows by the lines it needs;
// its other items take the row's height, so their rules run through.
void wrapActivity(Band &band, Context &ctx)
{
    constexpr double kRowHeight = 6;
    report::Item &activity = band.item(QStringLiteral("Activity"));
    const QString text = ctx.value(QStringLiteral("Activity")).toString();
    // One letter gives the height of a single line in the same font, so the difference from the
    // full text is just the extra lines.
    const double single = wrappedHeight(QStringLiteral("X"), activity.style.font, activity.rect.width);
    const double needed = wrappedHeight(text, activity.style.font, activity.rect.width);
    // The small allowance keeps a rounding difference between the two measurements from counting
    // as a second line.
    if (text.isEmpty() || needed <= single + 1e-6)
        return;
    // The row keeps its usual space around the first line: with lines of 4 mm, an activity of
    // three lines needs 12, and the row becomes 6 + (12 - 4) = 14 mm high.
    band.height = kRowHeight + (needed - single);
    for (report::Item &item : band.items)
        item.rect.height = band.height;
}

// Paper and the heights in millimetres of the title and summary bands.
struct Shape {
    report::PaperSize paper;
    report::Orientation orientation;
    double header;
    double footer;
};

// The header heights follow from where the column headings end: 21 + 5 = 26 for the slip and 109 +
// 5 = 114 with the payslip. Moving the headings in pieceworkReport means changing these too.
Shape shapeOf(PieceworkLayout layout)
{
    if (layout == PieceworkLayout::Slip)
        return {report::PaperSize::A5, report::Orientation::Landscape, 26, 22};
    return {report::PaperSize::A4, report::Orientation::Portrait, 114, 18};
}

// Sees only the sheets that pass the current filter, in table order; a number found on two sheets
// is listed twice. The cursor is left at the end, so callers have to position it again.
QList<int> sheetNumbers(DataSet &sheets)
{
    QList<int> numbers;
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        numbers << sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
    return numbers;
}

void showAllOptions(data::TFormdata &fd, const PaySheetParts &parts)
{
    if (!parts.CDS_BSOpsies)
        throw KovaldiError(QStringLiteral("The piecework payslips need the print selection of the pay-sheet form."));
    // Unlike the plain payslip print, this one leaves the pay sheet type group of the dialog
    // visible.
    TBSOpsies dialog(fd, *parts.CDS_BSOpsies, verwerkIniPath(), parts.form);
    dialog.ShowModal();
}

}  // namespace

std::vector<PieceworkRow> buildPieceworkRows(const std::vector<PieceworkBundle> &bundles, const QList<int> &workers,
                                             const QHash<QString, int> &accounts)
{
    QHash<int, std::vector<PieceworkRow>> byWorker;
    // Giving each worker an empty list first makes the hash the test of who prints: a line whose
    // worker has no key here is skipped below.
    for (int worker : workers)
        byWorker.insert(worker, {});
    for (const PieceworkBundle &bundle : bundles)
        for (const PieceworkLine &line : bundle.lines) {
            const auto it = byWorker.find(line.worker);
            if (it == byWorker.end())
                continue;
            std::vector<PieceworkRow> &rows = *it;
            // Activities match on their exact text, across bundles as well: two bundles of the
            // same activity give a worker one merged row, placed where the first was met.
            const auto same = std::find_if(rows.begin(), rows.end(),
                                           [&](const PieceworkRow &r) { return r.activity == bundle.activity; });
            if (same == rows.end())
                rows.push_back(newRow(line.worker, bundle.activity, line, accounts));
            else
                merge(*same, line);
        }
    std::vector<PieceworkRow> rows;
    // A worker listed twice must not get the rows twice: workers 7, 3, 7 give the rows of 7, then
    // those of 3.
    QSet<int> done;
    for (int worker : workers)
        if (!done.contains(worker)) {
            done.insert(worker);
            const std::vector<PieceworkRow> &own = byWorker[worker];
            rows.insert(rows.end(), own.begin(), own.end());
        }
    return rows;
}

std::vector<PieceworkBundle> readPostedBundles(store::Table &bundleTable, store::Table &lineTable, int period)
{
    // Lines are grouped by bundle number in one pass, whatever their period or state; the bundle
    // filter below decides which groups are used.
    QHash<int, std::vector<PieceworkLine>> linesOf;
    const std::unique_ptr<store::Table> lines = cursorOn(lineTable, QStringLiteral("PWDetail"), QStringLiteral("Main"));
    for (lines->First(); !lines->Eof(); lines->Next()) {
        auto value = [&](const char *field) { return lines->FieldByName(QString::fromLatin1(field)).AsFloat(); };
        // The values are matched to PieceworkLine by position, so their order must follow the
        // order of its fields.
        linesOf[lines->FieldByName(QStringLiteral("BundleNo")).AsInteger()].push_back(
            {lines->FieldByName(QStringLiteral("WorkerNo")).AsInteger(), value("Qty"), value("Tariff"),
             value("AdjQty"), value("AdjTariff"), value("SubTot")});
    }
    const std::unique_ptr<store::Table> bundles =
        cursorOn(bundleTable, QStringLiteral("PWMain"), QStringLiteral("Main"));
    bundles->SetFilter(QStringLiteral("(Period = %1) and (Posted = 'True')").arg(period));
    bundles->SetFiltered(true);
    std::vector<PieceworkBundle> posted;
    // A bundle without lines gets an empty list from value() and later adds no rows.
    for (bundles->First(); !bundles->Eof(); bundles->Next())
        posted.push_back({bundles->FieldByName(QStringLiteral("Activity")).AsString(),
                          linesOf.value(bundles->FieldByName(QStringLiteral("No")).AsInteger())});
    return posted;
}

QHash<QString, int> readActivityAccounts(DataSet &activities)
{
    QHash<QString, int> accounts;
    store::ControlsOff quiet(activities);
    // If an activity occurs more than once, the last record read gives the account, because insert
    // replaces the earlier entry.
    for (activities.First(); !activities.Eof(); activities.Next())
        accounts.insert(activities.FieldByName(QStringLiteral("Activity")).AsString(),
                        activities.FieldByName(QStringLiteral("Account")).AsInteger());
    return accounts;
}

std::unique_ptr<store::ClientDataSet> pieceworkRowSet(const std::vector<PieceworkRow> &rows)
{
    using store::FieldType;
    auto set = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_PieceWorkSlip"));
    // The fields and the index have to be defined before CreateDataSet, which builds the set from
    // them.
    set->FieldDefs()
        .field(kWorkerNr, FieldType::Integer)
        .str(QStringLiteral("Activity"), 150)
        .field(QStringLiteral("Tariff"), FieldType::Currency)
        .field(QStringLiteral("Qty"), FieldType::Float)
        .field(QStringLiteral("AdjTariff"), FieldType::Currency)
        .field(QStringLiteral("AdjQty"), FieldType::Float)
        .field(QStringLiteral("SubTotal"), FieldType::Currency)
        .field(QStringLiteral("KVAccount"), FieldType::Integer)
        .index(QStringLiteral("Worker"), {kWorkerNr});
    set->CreateDataSet();
    for (const PieceworkRow &row : rows) {
        set->Append();
        set->FieldByName(kWorkerNr).SetAsInteger(row.worker);
        set->FieldByName(QStringLiteral("Activity")).SetAsString(row.activity);
        set->FieldByName(QStringLiteral("Tariff")).SetAsFloat(row.tariff);
        set->FieldByName(QStringLiteral("Qty")).SetAsFloat(row.qty);
        set->FieldByName(QStringLiteral("AdjTariff")).SetAsFloat(row.adjTariff);
        set->FieldByName(QStringLiteral("AdjQty")).SetAsFloat(row.adjQty);
        set->FieldByName(QStringLiteral("SubTotal")).SetAsFloat(row.subTotal);
        // Without an account the field is left unset, so that it is not mistaken for account 0.
        if (row.account)
            set->FieldByName(QStringLiteral("KVAccount")).SetAsInteger(*row.account);
        set->Post();
    }
    // preparePieceworkSlips sets its range on the worker number, so the index on that field has to
    // be the active one.
    set->SetIndexName(QStringLiteral("Worker"));
    return set;
}

QString layoutName(PieceworkLayout layout)
{
    return layout == PieceworkLayout::Slip ? QStringLiteral("FR_PieceworkSlip")
                                           : QStringLiteral("FR_PayslipWithPiecework");
}

std::unique_ptr<report::Report> pieceworkReport(PieceworkLayout layout, store::ClientDataSet &rows,
                                                const PayslipSources &sources, const PayslipChoices &choices)
{
    // Checked before anything is built; preparePieceworkSlips relies on this when it dereferences
    // the sheets after its call here.
    if (!sources.sheets || !sources.company)
        throw report::ReportError(QStringLiteral("The piecework payslips need the pay sheets and the company record."));
    auto report = std::make_unique<report::Report>(layoutName(layout));
    const Shape shape = shapeOf(layout);
    report->page.paper = shape.paper;
    report->page.orientation = shape.orientation;
    report->page.margins = report::Margins::all(10);
    report->printDateTime = choices.printDateTime;
    const Sources from{sources.company, sources.sheets, sources.employees};

    Band &header = report->addBand(BandKind::ReportTitle, shape.header);
    header.name = QStringLiteral("Header1");
    // The band is tied to the row set itself, so a range set on it later decides which rows the
    // next Prepare prints. The set must therefore outlive the report.
    Band &rowBand = report->addMasterData(rows, 6);
    rowBand.name = QStringLiteral("MasterData1");
    addRowCells(rowBand, layout);
    Band &footer = report->addBand(BandKind::Summary, shape.footer);
    footer.name = QStringLiteral("Footer1");
    if (layout == PieceworkLayout::Slip) {
        addCells(header, kSlipHeader, from);
        addColumnHeadings(header, 21, layout);
        addCells(footer, kSlipFooter, from);
    } else {
        // The payslip part comes first in the title band; the piecework title at 101 and the
        // headings at 109 follow below it.
        addPieceworkPayslipHeader(header, sources, choices);
        addCell(header, {101, 0, 40, 8, From::Text, "PIECEWORK", {16, true, HAlign::Center}});
        addColumnHeadings(header, 109, layout);
        // Only this layout wraps a long activity; the hook then adjusts the height of the row to
        // the wrapped text.
        rowBand.item(QStringLiteral("Activity")).setWordWrap();
        rowBand.beforePrint = wrapActivity;
        addCells(footer, kPayslipFooter, from);
    }
    return report;
}

report::Document preparePieceworkSlips(PieceworkLayout layout, store::ClientDataSet &rows,
                                       const PayslipSources &sources, const PayslipChoices &choices)
{
    const std::unique_ptr<report::Report> report = pieceworkReport(layout, rows, sources, choices);
    report::Document pages;
    pages.title = report->name;
    DataSet &sheets = *sources.sheets;
    store::ControlsOff quiet(sheets);
    // Moving the sheets is what changes the worker: the header cells read the current pay sheet,
    // and the range picks the rows that belong to it.
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int worker = sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
        rows.SetRange({worker}, {worker});
        // A slip without piecework would be empty, so that worker gets no page; in the other
        // layout the payslip itself still has to print.
        if (layout == PieceworkLayout::Slip && rows.IsEmpty())
            continue;
        // A separate Prepare for each worker gives each one a header and a subtotal of their own.
        pages.append(report::Prepare(*report));
    }
    // The caller owns the row set and gets it back with all its rows in view.
    rows.CancelRange();
    return pages;
}

void printPieceworkSlips(PieceworkLayout layout, const PaySheetParts &parts)
{
    data::TFormdata &m = *data::Formdata;
    store::Table &sheets = *m.Table16;
    // Declared before the dialog, so the filter is put back and the selection closed even when the
    // dialog or a later step throws.
    SelectionScope scope(sheets, parts.CDS_BSOpsies);
    showAllOptions(m, parts);
    store::Table &company = *m.Tablemagt;
    // Has to precede sheetNumbers below, which would otherwise list workers outside the selection.
    scope.select(paySheetFilter(readPrintSelection(company, parts.CDS_BSOpsies)));

    const int period = company.FieldByName(QStringLiteral("Periode")).AsInteger();
    // No index is named, since the activities go into a hash and their order matters only for
    // duplicates.
    const std::unique_ptr<store::Table> activities = cursorOn(*m.TableActivities, QStringLiteral("Activities"));
    const std::unique_ptr<store::ClientDataSet> rows = pieceworkRowSet(
        buildPieceworkRows(readPostedBundles(*m.TablePWMain, *m.TablePWDetail, period), sheetNumbers(sheets),
                           readActivityAccounts(*activities)));

    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
    // No nature marks are passed for either piecework layout.
    const PayslipSources sources{&sheets, &company, employees.get(), nullptr};
    PayslipChoices choices;
    // The options are taken while the selection is still open; the scope closes it when the
    // function ends.
    choices.options = PayslipOptions::fromSelection(parts.CDS_BSOpsies);
    choices.balances = balanceFlagsFrom(parts.CDS_PayslipBalance);
    // The finished pages are handed to the preview, not the report, because one report is prepared
    // many times over with different rows.
    report::ShowPreview(preparePieceworkSlips(layout, *rows, sources, choices), parts.form);
}

void A5PieceworkPayslipClick(const PaySheetParts &parts)
{
    printPieceworkSlips(PieceworkLayout::Slip, parts);
}

void PayslipWithPieceworkClick(const PaySheetParts &parts)
{
    printPieceworkSlips(PieceworkLayout::WithPayslip, parts);
}

}  // namespace kv::payslips
