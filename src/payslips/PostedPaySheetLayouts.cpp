#include "payslips/PostedPaySheetLayouts.h"

#include "data/TaxNumber.h"
#include "platform/store/DataSet.h"

#include <QColor>
#include <QRegularExpression>

#include <span>

namespace kv::payslips {

using report::Band;
using report::BandKind;
using report::Context;
using report::HAlign;
using report::Item;
using report::RectMm;
using report::Report;
using store::DataSet;

namespace {

// ---- the cells as data

// Where a cell's content comes from.
enum class From {
    Text,      // fixed text, with [Date] and [Time]
    Sheet,     // a field of the posted pay-sheet row; "{Field}" inside other text composes
    Company,   // a field of the company record; composes like Sheet
    Employee,  // a field of the sheet's own employee
    Mark,      // the nature mark of the slot
    IdLabel,   // the label of the identity line
    IdValue,   // the value of the identity line
};

// How a value is written: as the field displays it, as money in the
// regional number format, as an amount with two decimals, or as a tax
// number in its ten digits.
enum class Format { Plain, Money, Amount, TaxNumber };

struct Look {
    double points = 10;
    bool bold = false;
    HAlign align = HAlign::Left;
    Format format = Format::Plain;
    bool shaded = false;
};

struct Cell {
    double top;
    double height;
    double left;
    double width;
    From from;
    const char *content;
    Look look;
};

// A column of the ten slot rows; "%1" in the content is the slot's number.
struct SlotColumn {
    double left;
    double width;
    From from;
    const char *content;  // "balance": the deduction slot's balance field
    Look look;
};

struct SlotRows {
    double top;  // of slot 1; the others follow 5 mm apart
    std::span<const SlotColumn> columns;
};

// A thin rule: horizontal at `at` from `from` to `to`, or vertical.
struct Rule {
    bool horizontal;
    double at;
    double from;
    double to;
};

struct Rect {
    double left;
    double top;
    double width;
    double height;
};

constexpr double kSlotRow = 5;
constexpr int kSlots = 10;
constexpr HAlign L = HAlign::Left;
constexpr HAlign C = HAlign::Center;
constexpr HAlign R = HAlign::Right;

constexpr Look N{};
constexpr Look NC{10, false, C};
constexpr Look NR{10, false, R};
constexpr Look B{10, true};
constexpr Look BC{10, true, C};
constexpr Look BR{10, true, R};
constexpr Look AmountR{10, false, R, Format::Amount};
constexpr Look AmountC{10, false, C, Format::Amount};
constexpr Look MoneyR{10, false, R, Format::Money};
constexpr Look BAmountC{10, true, C, Format::Amount};
constexpr Look BMoneyC{10, true, C, Format::Money};
constexpr Look B12{12, true};
constexpr Look B12C{12, true, C};
constexpr Look B12AmountC{12, true, C, Format::Amount};
constexpr Look Heading12{12, true, C, Format::Plain, true};
constexpr Look TaxN{10, false, L, Format::TaxNumber};
constexpr Look TaxBC{10, true, C, Format::TaxNumber};

// ---- FR_PrevPayslip: "A4 Betaalstaat"

constexpr Cell kBetaalstaatCells[] = {
    {0, 7, 0, 30, From::Text, "PAYSHEET", B12C},
    {0, 7, 30, 112, From::Sheet, " {Naam}", B12},
    {0, 7, 142, 24, From::Sheet, "Nommer", B12C},
    {0, 7, 166, 24, From::Sheet, "Alfanommer", B12C},
    {7, 5, 30, 130, From::Company, " {FirmaNaam}", B12},
    {12, 5, 30, 74, From::Company, " {MaatskappyNo}", N},
    {12, 5, 104, 56, From::Sheet, "Werkspan", NC},
    {17, 5, 30, 74, From::Company, " {Adreslyn1} {Adreslyn2}", N},
    {17, 5, 104, 18, From::Text, "Postcode:", NR},
    {17, 5, 122, 38, From::Company, "Poskode", N},
    {22, 5, 30, 84, From::Company, " {Adreslyn3}", N},
    {22, 5, 114, 8, From::Text, "Tel:", NR},
    {22, 5, 122, 38, From::Company, "Telefoon", N},
    {27, 5, 30, 69, From::Company, " {Adreslyn4}", N},
    {27, 5, 99, 23, From::Text, " UIF Number:", NR},
    {27, 5, 122, 38, From::Company, "WVFNommer", N},
    {32, 5, 30, 34, From::Text, " Personnel Manager:", N},
    {32, 5, 64, 48, From::Company, "Vraesteller", N},
    {37, 10, 30, 130, From::Text, "AFFIX HERE", {16, true, C}},
    {47, 5, 3, 27, From::Text, "Job title:", NR},
    {47, 5, 30, 48, From::Employee, "Posbenaming", N},
    {47, 5, 78, 32, From::Text, "Tax no:", NR},
    {47, 5, 110, 44, From::Employee, "Belasting nr", TaxN},
    {47, 5, 154, 36, From::Text, "PAYMENT METHOD", BC},
    {52, 5, 0, 30, From::Text, "Pay Period from:", NR},
    {52, 5, 30, 48, From::Company, "BPerDatum", N},
    {52, 5, 78, 32, From::IdLabel, "", NR},
    {52, 5, 110, 44, From::IdValue, "", N},
    {52, 5, 154, 36, From::Sheet, "Betaalmetode", NC},
    {57, 5, 3, 27, From::Text, "to:", NR},
    {57, 5, 30, 48, From::Company, "EPerDatum", N},
    {57, 5, 78, 32, From::Text, "Available leave:", NR},
    {57, 5, 110, 44, From::Sheet, "Verlofbal", N},
    {57, 5, 154, 36, From::Employee, "Taknommer", NC},
    {62, 5, 3, 27, From::Text, "Hours Worked:", NR},
    {62, 5, 30, 48, From::Sheet, "UreGewerk", N},
    {62, 5, 78, 32, From::Text, "Employment Date:", NR},
    {62, 5, 110, 44, From::Employee, "Datum indiens", N},
    {62, 5, 154, 36, From::Employee, "Bankrekeningnr", NC},
    {70, 7, 0, 92, From::Text, "EARNINGS", Heading12},
    {70, 7, 92, 30, From::Text, "AMOUNT", Heading12},
    {70, 7, 122, 30, From::Text, "TARIFF", Heading12},
    {70, 7, 152, 30, From::Text, "SUB-TOT", Heading12},
    {70, 7, 182, 8, From::Text, "C", Heading12},
    {127, 7, 0, 60, From::Text, "TAXABLE AMOUNT", B12C},
    {127, 7, 60, 32, From::Sheet, "BelasbareBedr", {12, false, C, Format::Money}},
    {127, 7, 92, 60, From::Text, "TOTAL PACKAGE", B12C},
    {127, 7, 152, 38, From::Sheet, "TotVerd", B12AmountC},
    {134, 7, 0, 108, From::Text, "AMOUNT PAYABLE BEFORE DEDUCTIONS", B12C},
    {134, 7, 152, 38, From::Sheet, "Kontver", B12AmountC},
    {144, 7, 0, 112, From::Text, "DEDUCTIONS", Heading12},
    {144, 7, 112, 39, From::Text, "AMOUNT", Heading12},
    {144, 7, 151, 39, From::Text, "BALANCE", Heading12},
    {201, 7, 0, 48, From::Text, "TOTAL DEDUCTIONS", B12C},
    {201, 7, 112, 39, From::Sheet, "TotAft", B12AmountC},
    {210, 7, 64, 48, From::Text, "NET CACULATED", B12C},
    {210, 7, 112, 68, From::Sheet, "Netto", B12AmountC},
    {217, 7, 64, 48, From::Text, "NET PAYABLE", B12C},
    {217, 7, 112, 68, From::Sheet, "NKleing", B12AmountC},
    {224, 5, 0, 190, From::Sheet, "Koevert_boodskap", NC},
    {229, 7, 0, 190, From::Text, "ACKNOWLEDGEMENT OF RECEIPT", B12C},
    {237, 8, 0, 21, From::Sheet, "Nommer", {12, false, C}},
    {237, 8, 21, 129, From::Sheet, "Naam", {12}},
    {237, 8, 150, 40, From::Sheet, "NKleing", {12, false, C, Format::Amount}},
    {258, 7, 0, 50, From::Text, "Date: [Date]", B12C},
    {258, 7, 120, 31, From::Text, "SIGNATURE", B12C},
    {265, 7, 0, 75, From::Text, "APPROVAL: IMMEDIATE HEAD", B12C},
};

constexpr SlotColumn kBetaalstaatEarnings[] = {
    {4, 88, From::Sheet, "Beskr%1", N},
    {92, 30, From::Sheet, "Hoev%1", MoneyR},
    {122, 30, From::Sheet, "Tarief%1", AmountR},
    {152, 30, From::Sheet, "Bedr%1", AmountR},
    {182, 8, From::Mark, "", NC},
};

constexpr SlotColumn kBetaalstaatDeductions[] = {
    {4, 108, From::Sheet, "ABeskr%1", N},
    {112, 39, From::Sheet, "Bedrag%1", AmountR},
    {151, 39, From::Sheet, "balance", AmountR},
};

constexpr SlotRows kBetaalstaatSlots[] = {
    {77, kBetaalstaatEarnings},
    {151, kBetaalstaatDeductions},
};

constexpr Rule kBetaalstaatRules[] = {
    {true, 0, 0, 190}, {true, 7, 0, 190}, {true, 37, 0, 190}, {true, 47, 0, 190}, {true, 67, 0, 190},
    {true, 70, 0, 190}, {true, 77, 0, 190}, {true, 127, 0, 190}, {true, 134, 0, 190}, {true, 141, 0, 190},
    {true, 144, 0, 190}, {true, 151, 0, 190}, {true, 201, 0, 190}, {true, 208, 0, 190}, {true, 210, 0, 190},
    {true, 217, 0, 190}, {true, 224, 0, 190}, {true, 236, 0, 190}, {true, 246, 0, 190},
    {true, 229, 2, 188},
    {false, 0, 0, 67}, {false, 190, 0, 67}, {false, 30, 0, 7},
    {false, 30, 7, 37}, {false, 160, 7, 37},
    {false, 154, 47, 67}, {true, 52, 154, 190},
    {false, 0, 70, 127}, {false, 92, 70, 127}, {false, 122, 70, 127}, {false, 152, 70, 127},
    {false, 182, 70, 127}, {false, 190, 70, 127},
    {false, 0, 127, 141}, {false, 152, 127, 141}, {false, 190, 127, 141}, {false, 92, 127, 134},
    {false, 0, 144, 208}, {false, 151, 144, 208}, {false, 190, 144, 208}, {false, 112, 144, 201},
    {false, 0, 210, 224}, {false, 112, 210, 224}, {false, 190, 210, 224},
    {false, 0, 236, 246}, {false, 190, 236, 246},
    {true, 265, 50, 120}, {true, 265, 153, 190},
};

// ---- the Loonstaat family: FR_PrevPayslip1, 2, 4 and (with its own rows) 3

constexpr Cell kLoonHeadCells[] = {
    {0, 8, 0, 40, From::Text, "PAYSHEET", {16, true, C}},
    {0, 8, 40, 150, From::Company, "FirmaNaam", {16, true, C}},
    {8, 6, 0, 20, From::Sheet, "Nommer", B12C},
    {8, 6, 20, 100, From::Sheet, "Naam", B12},
    {8, 6, 120, 70, From::Employee, "Posbenaming", {12, true, R}},
    {14, 5, 0, 25, From::Text, "Period: From", BC},
    {14, 5, 25, 30, From::Company, "BPerDatum", BC},
    {14, 5, 55, 7, From::Text, "To", BC},
    {14, 5, 62, 30, From::Company, "EPerDatum", BC},
    {14, 5, 147, 14, From::Text, "Tax No:", BC},
    {14, 5, 161, 29, From::Employee, "Belasting nr", TaxBC},
};

constexpr Cell kLoonFootCells[] = {
    {100, 5, 0, 23, From::Text, "UIF Number:", B},
    {100, 5, 23, 53, From::Company, "WVFNommer", B},
    {100, 5, 76, 16, From::Text, "Contact:", B},
    {100, 5, 92, 58, From::Company, "Vraesteller", B},
    {100, 5, 150, 8, From::Text, "Tel:", B},
    {100, 5, 158, 32, From::Company, "Telefoon", B},
    {106, 5, 0, 25, From::Text, "Address:", B},
    {106, 5, 25, 61, From::Company, "Adreslyn1", BC},
    {106, 5, 86, 57, From::Company, "Adreslyn2", BC},
    {106, 5, 143, 20, From::Text, "Postcode:", B},
    {106, 5, 163, 26, From::Company, "Poskode", BC},
};

constexpr Cell kLoonstaatCells[] = {
    {14, 5, 92, 16, From::IdLabel, "", BC},
    {14, 5, 108, 39, From::IdValue, "", B},
    {21, 5, 0, 42, From::Text, "EARNINGS", BC},
    {21, 5, 42, 20, From::Text, "AMOUNT", BC},
    {21, 5, 62, 20, From::Text, "QUANTITY", BC},
    {21, 5, 82, 20, From::Text, "SUB-TOT", BC},
    {21, 5, 102, 6, From::Text, "C", BC},
    {21, 5, 108, 41, From::Text, "DEDUCTIONS", BC},
    {21, 5, 149, 20, From::Text, "AMOUNT", BC},
    {21, 5, 169, 21, From::Text, "BALANCE", BC},
    {78, 5, 0, 28, From::Text, "Hours Worked:", BC},
    {78, 5, 28, 21, From::Sheet, "UreGewerk", BC},
    {78, 5, 49, 38, From::Text, "GROSS INCOME", BC},
    {78, 5, 87, 21, From::Sheet, "TotVerd", BAmountC},
    {78, 5, 108, 45, From::Text, "TOTAL DEDUCTIONS", BC},
    {78, 5, 153, 27, From::Sheet, "TotAft", BAmountC},
    {83, 5, 0, 28, From::Text, "Available leave:", BR},
    {83, 5, 28, 21, From::Sheet, "Verlofbal", BR},
    {83, 5, 49, 38, From::Text, "CASH EARNINGS", BC},
    {83, 5, 87, 21, From::Sheet, "Kontver", BAmountC},
    {83, 5, 108, 45, From::Text, "CALCULATE NET", BC},
    {83, 5, 153, 27, From::Sheet, "Netto", BAmountC},
    {88, 5, 108, 45, From::Text, "NET ROUNDED", BC},
    {88, 5, 153, 27, From::Sheet, "NKleing", BAmountC},
    {93, 5, 0, 108, From::Sheet, "Koevert_boodskap", B},
    {93, 5, 108, 81, From::Text, "[Date], [Time]", BR},
};

constexpr SlotColumn kLoonstaatSlotColumns[] = {
    {0, 42, From::Sheet, "Beskr%1", NC},
    {42, 20, From::Sheet, "Tarief%1", AmountC},
    {62, 20, From::Sheet, "Hoev%1", NC},
    {82, 20, From::Sheet, "Bedr%1", AmountC},
    {102, 6, From::Mark, "", NC},
    {108, 41, From::Sheet, "ABeskr%1", NC},
    {149, 20, From::Sheet, "Bedrag%1", AmountC},
    {169, 21, From::Sheet, "balance", AmountC},
};

constexpr SlotRows kLoonstaatSlots[] = {{26, kLoonstaatSlotColumns}};

constexpr Cell kTwoEnvelopeCells[] = {
    {14, 5, 92, 17, From::IdLabel, "", BC},
    {14, 5, 109, 38, From::IdValue, "", B},
    {21, 5, 0, 42, From::Text, "EARNINGS", BC},
    {21, 5, 42, 20, From::Text, "AMOUNT", BC},
    {21, 5, 62, 20, From::Text, "RATE", BC},
    {21, 5, 82, 20, From::Text, "SUB-TOT", BC},
    {21, 5, 102, 6, From::Text, "N", BC},
    {21, 5, 108, 41, From::Text, "DEDUCTIONS", BC},
    {21, 5, 149, 20, From::Text, "AMOUNT", BC},
    {78, 5, 0, 28, From::Text, "Available leave:", BR},
    {78, 5, 28, 21, From::Sheet, "Verlofbal", BR},
    {78, 5, 49, 38, From::Text, "GROSS INCOME", BC},
    {78, 5, 87, 21, From::Sheet, "TotVerd", BAmountC},
    {78, 5, 108, 45, From::Text, "TOTAL DEDUCTIONS", BC},
    {78, 5, 153, 27, From::Sheet, "TotAft", BAmountC},
    {83, 5, 49, 38, From::Text, "Hours Worked:", BC},
    {83, 5, 87, 21, From::Sheet, "UreGewerk", BC},
    {83, 5, 108, 45, From::Text, "CALCULATE NET", BC},
    {83, 5, 153, 27, From::Sheet, "Netto", BAmountC},
    {88, 5, 49, 38, From::Text, "Avg Total", BC},
    {88, 5, 87, 21, From::Sheet, "FinalTariff", BMoneyC},
    {88, 5, 108, 45, From::Text, "NET ROUNDED", BC},
    {88, 5, 153, 27, From::Sheet, "NKleing", BAmountC},
    {93, 5, 49, 38, From::Text, "CASH EARNINGS", BC},
    {93, 5, 87, 21, From::Sheet, "Kontver", BAmountC},
    {93, 5, 108, 81, From::Text, "[Date], [Time]", BR},
};

constexpr SlotColumn kTwoEnvelopeSlotColumns[] = {
    {0, 42, From::Sheet, "Beskr%1", NC},
    {42, 20, From::Sheet, "Hoev%1", NC},
    {62, 20, From::Sheet, "Tarief%1", AmountC},
    {82, 20, From::Sheet, "Bedr%1", AmountC},
    {102, 6, From::Mark, "", NC},
    {108, 41, From::Sheet, "ABeskr%1", NC},
    {149, 20, From::Sheet, "Bedrag%1", AmountC},
};

constexpr SlotRows kTwoEnvelopeSlots[] = {{26, kTwoEnvelopeSlotColumns}};

constexpr Rule kLoonRules[] = {
    {true, 20, 0, 190},
    {true, 99, 0, 190},
    {false, 108, 20, 99},
};

constexpr Rect kLoonstaatSilverBoxes[] = {
    {42, 114, 60, 117},
    {149, 115, 41, 117},
};

// ---- the pages

struct Sheet {
    const char *title;
    double pageHeight;  // mm; every page is 210 mm wide, portrait
    double bandHeight;
    std::span<const std::span<const Cell>> cells;
    std::span<const SlotRows> slotRows;
    std::span<const Rule> rules;
    std::span<const Rect> silverBoxes;
};

constexpr double kBandOffset = 5;  // mm from the top margin to the first sheet
// The A4 pay sheet's last row ends 272 mm down, which with the 5 mm offset
// fills the page's 277 mm between the margins.
constexpr double kBetaalstaatBand = 272;

constexpr std::span<const Cell> kBetaalstaatParts[] = {kBetaalstaatCells};
constexpr std::span<const Cell> kLoonstaatParts[] = {kLoonHeadCells, kLoonstaatCells, kLoonFootCells};
constexpr std::span<const Cell> kTwoEnvelopeParts[] = {kLoonHeadCells, kTwoEnvelopeCells, kLoonFootCells};

Sheet sheetOf(PostedLayout layout)
{
    switch (layout) {
    case PostedLayout::FR_PrevPayslip:
        return {"A4 Betaalstaat", 297, kBetaalstaatBand, kBetaalstaatParts, kBetaalstaatSlots, kBetaalstaatRules, {}};
    case PostedLayout::FR_PrevPayslip1:
        return {"A4 Loonstaat", 297, 272, kLoonstaatParts, kLoonstaatSlots, kLoonRules, kLoonstaatSilverBoxes};
    case PostedLayout::FR_PrevPayslip2:
        return {"A4 Loonkoevert", 297, 272, kLoonstaatParts, kLoonstaatSlots, kLoonRules, {}};
    case PostedLayout::FR_PrevPayslip3:
        return {"2Koeverte op A4", 297, 135, kTwoEnvelopeParts, kTwoEnvelopeSlots, kLoonRules, {}};
    case PostedLayout::FR_PrevPayslip4: break;
    }
    return {"A5 Loonkoevert", 148, 123, kLoonstaatParts, kLoonstaatSlots, kLoonRules, {}};
}

// ---- building the items

const QString kMoneyPicture = QStringLiteral("#,##0.00");
const QString kAmountPicture = QStringLiteral("0.00");
const QColor kLightGrey(211, 211, 211);
const QColor kSilver(192, 192, 192);

QVariant employeeValue(const PostedSheetSources &sources, Context &ctx, const QString &fieldName)
{
    if (!sources.employee)
        return {};
    return sources.employee(ctx.value(QStringLiteral("Nommer")).toInt(), fieldName);
}

Identity identityIn(PostedLayout layout, const PostedSheetSources &sources, Context &ctx)
{
    auto text = [&](const char *field) { return employeeValue(sources, ctx, QString::fromLatin1(field)).toString(); };
    return identityOf(layout, text("ID nommer"), text("Paspoortno"), text("AltIDNo"));
}

// "{Field}" parts of a text replaced by the fields' display texts.
QVariant composed(DataSet &ds, const QString &pattern)
{
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    QString result;
    qsizetype from = 0;
    for (auto it = field.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += pattern.mid(from, m.capturedStart() - from) + ds.FieldByName(m.captured(1)).AsString();
        from = m.capturedEnd();
    }
    return result + pattern.mid(from);
}

Item &addDataItem(Band &band, const RectMm &rect, DataSet *ds, const QString &content)
{
    if (!content.contains(QLatin1Char('{')))
        return band.addField(rect, content, ds);
    DataSet *source = ds;
    return band.addExpression(rect, [source, content](Context &ctx) {
        return composed(source ? *source : *ctx.master(), content);
    });
}

Item &addContent(Band &band, const RectMm &rect, From from, const QString &content, int slot, PostedLayout layout,
                 const PostedSheetSources &sources)
{
    switch (from) {
    case From::Text: return band.addText(rect, content);
    case From::Sheet: return addDataItem(band, rect, nullptr, content);
    case From::Company: return addDataItem(band, rect, sources.company, content);
    case From::Employee:
        return band.addExpression(rect, [sources, content](Context &ctx) {
            return employeeValue(sources, ctx, content);
        }).setName(content);
    case From::Mark: return band.addField(rect, natureMarkField(slot), sources.marks);
    case From::IdLabel:
        return band.addExpression(rect, [layout, sources](Context &ctx) {
            return QVariant(identityIn(layout, sources, ctx).label);
        }).setName(QStringLiteral("IdentityLabel"));
    case From::IdValue:
        return band.addExpression(rect, [layout, sources](Context &ctx) {
            return QVariant(identityIn(layout, sources, ctx).value);
        }).setName(QStringLiteral("IdentityValue"));
    }
    throw report::ReportError(QStringLiteral("unknown cell source"));
}

void applyLook(Item &item, const Look &look)
{
    report::Font font;
    font.size = look.points;
    font.bold = look.bold;
    item.setFont(font).setAlignment(look.align, report::VAlign::Center);
    if (look.format == Format::Money)
        item.setFormat(kMoneyPicture);
    else if (look.format == Format::Amount)
        item.setFormat(kAmountPicture);
    else if (look.format == Format::TaxNumber)
        item.setFormatter(data::taxNumberText);
    if (look.shaded)
        item.setFill(kLightGrey);
}

void addCell(Band &band, const RectMm &rect, From from, const QString &content, const Look &look, int slot,
             PostedLayout layout, const PostedSheetSources &sources)
{
    Item &item = addContent(band, rect, from, content, slot, layout, sources);
    if (item.name.isEmpty())
        item.setName(from == From::Text ? QString() : from == From::Mark ? natureMarkField(slot) : content);
    applyLook(item, look);
}

QString slotContent(const SlotColumn &column, int slot)
{
    const QString content = QString::fromLatin1(column.content);
    if (content == QLatin1String("balance"))
        return deductionBalanceField(slot);
    return content.contains(QLatin1String("%1")) ? content.arg(slot) : content;
}

void addSheetItems(Band &band, const Sheet &sheet, PostedLayout layout, const PostedSheetSources &sources)
{
    for (std::span<const Cell> part : sheet.cells)
        for (const Cell &c : part)
            addCell(band, {c.left, c.top, c.width, c.height}, c.from, QString::fromLatin1(c.content), c.look, 0,
                    layout, sources);
    for (const SlotRows &rows : sheet.slotRows)
        for (int slot = 1; slot <= kSlots; ++slot)
            for (const SlotColumn &col : rows.columns)
                addCell(band, {col.left, rows.top + kSlotRow * (slot - 1), col.width, kSlotRow}, col.from,
                        slotContent(col, slot), col.look, slot, layout, sources);
    for (const Rect &r : sheet.silverBoxes)
        band.addShadedBox({r.left, r.top, r.width, r.height}, kSilver);
    for (const Rule &r : sheet.rules) {
        if (r.horizontal)
            band.addHLine(r.from, r.at, r.to - r.from);
        else
            band.addVLine(r.at, r.from, r.to - r.from);
    }
}

}  // namespace

PostedLayout postedLayoutFor(const QString &koevert)
{
    if (koevert == QLatin1String("A4 Betaalstaat"))
        return PostedLayout::FR_PrevPayslip;
    if (koevert == QLatin1String("A4 Loonstaat"))
        return PostedLayout::FR_PrevPayslip1;
    if (koevert == QLatin1String("A4 Loonkoevert"))
        return PostedLayout::FR_PrevPayslip2;
    if (koevert == QLatin1String("2Koeverte op A4"))
        return PostedLayout::FR_PrevPayslip3;
    return PostedLayout::FR_PrevPayslip4;
}

QString postedLayoutName(PostedLayout layout)
{
    switch (layout) {
    case PostedLayout::FR_PrevPayslip: return QStringLiteral("FR_PrevPayslip");
    case PostedLayout::FR_PrevPayslip1: return QStringLiteral("FR_PrevPayslip1");
    case PostedLayout::FR_PrevPayslip2: return QStringLiteral("FR_PrevPayslip2");
    case PostedLayout::FR_PrevPayslip3: return QStringLiteral("FR_PrevPayslip3");
    case PostedLayout::FR_PrevPayslip4: break;
    }
    return QStringLiteral("FR_PrevPayslip4");
}

QString natureMarkField(int slot)
{
    return QStringLiteral("Label%1").arg(17 + slot);
}

QString deductionBalanceField(int slot)
{
    return QStringLiteral("Bal%1").arg(slot <= 2 ? slot + 8 : slot - 2);
}

Identity identityOf(PostedLayout layout, const QString &idNumber, const QString &passport, const QString &altId)
{
    const bool wide = layout == PostedLayout::FR_PrevPayslip;
    if (idNumber.isEmpty() && passport.isEmpty())
        return {wide ? QStringLiteral("Alt Number:") : QStringLiteral("Alt No:"), altId};
    if (idNumber.isEmpty())
        return {wide ? QStringLiteral("Pass Number:") : QStringLiteral("Pass No:"), passport};
    return {wide ? QStringLiteral("ID Number:") : QStringLiteral("ID No:"), idNumber};
}

std::unique_ptr<Report> postedPaySheetReport(PostedLayout layout, const PostedSheetSources &sources)
{
    if (!sources.sheets || !sources.company || !sources.marks)
        throw report::ReportError(QStringLiteral("Report \"%1\": a data source is missing").arg(postedLayoutName(layout)));
    const Sheet sheet = sheetOf(layout);
    auto report = std::make_unique<Report>(postedLayoutName(layout));
    report->page.paper = sheet.pageHeight == 297 ? report::PaperSize::A4 : report::PaperSize::Custom;
    report->page.customWidth = 210;
    report->page.customHeight = sheet.pageHeight;
    report->page.margins = report::Margins::all(10);
    report->addBand(BandKind::PageHeader, kBandOffset);
    Band &band = report->addMasterData(*sources.sheets, sheet.bandHeight);
    band.name = QString::fromLatin1(sheet.title);
    addSheetItems(band, sheet, layout, sources);
    return report;
}

}  // namespace kv::payslips
