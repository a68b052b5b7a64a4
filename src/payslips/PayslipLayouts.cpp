/*
 * Builds the printed payslips as report objects: one band per pay sheet, filled with text, fields,
 * rules and boxes at fixed millimetre positions. payslipReport chooses the page shape, places the
 * items and attaches a script that runs before the band prints; preparePayslips and
 * exportEmployeePayslipPdf turn that report into pages or a PDF. The placement functions and the
 * scripts meet through item names, so a renamed item must be renamed on both sides. The employees
 * dataset's cursor is shared state: the script moves it to the pay sheet's employee first, and the
 * employee cells then read from that record.
 */
#include "payslips/PayslipLayouts.h"

#include "payslips/ReportCells.h"
#include "platform/report/Export.h"
#include "platform/store/DataSet.h"

namespace kv::payslips {

using report::Band;
using report::Context;
using report::HAlign;
using report::Item;
using report::RectMm;
using report::VAlign;
using store::DataSet;

namespace {

// The number that ties a pay sheet to its employee; the scripts, the employee cells and the
// one-employee filter go by it.
const QString kNommer = QStringLiteral("Nommer");
// "%2.2m": money with two decimals and "." as its decimal separator.
const QString kMoneyPicture = QStringLiteral("#,##0.00");

// How a text item looks: Arial at `size` points.
struct Look {
    double size = 10;
    bool bold = false;
    HAlign align = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool italic = false;

    // These modifiers work on a copy and return it, so a shared constant such as kBold10 can be
    // varied and chained, as in b10.right().atTop(), without changing for its other users.
    Look left() const { Look l = *this; l.align = HAlign::Left; return l; }
    Look centred() const { Look l = *this; l.align = HAlign::Center; return l; }
    Look right() const { Look l = *this; l.align = HAlign::Right; return l; }
    Look atTop() const { Look l = *this; l.vAlign = VAlign::Top; return l; }
    Look atBottom() const { Look l = *this; l.vAlign = VAlign::Bottom; return l; }
    Look withItalic() const { Look l = *this; l.italic = true; return l; }
};

// Members left out of the braces keep their defaults, so these looks are left-aligned, vertically
// centred and upright.
const Look kPlain10{10};
const Look kBold10{10, true};
const Look kBold12{12, true};
const Look kBold16{16, true};

// The order of the tests matters: null is ruled out before the dataset is touched, and emptiness
// is asked only of an open one. A null, closed or empty dataset counts as off.
bool isOn(DataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

// The number of the pay sheet being printed: the current record of
// `sheets` where the band's own data is another dataset, else the band's.
int sheetNumber(DataSet *sheets, const Context &ctx)
{
    return sheets ? sheets->FieldByName(kNommer).AsInteger() : ctx.value(kNommer).toInt();
}

// Places the items of one payslip band, `dy` mm below the layout's Tops.
// The pay sheet is the band's own record, or the current record of
// `sheetData` where the band walks other data.
class Items {
public:
    // The sources are held by reference, so this object is meant to live no longer than the
    // placement call that made it. What has to survive until printing is copied into the
    // expressions instead.
    Items(Band &band, const PayslipSources &sources, double dy, DataSet *sheetData = nullptr)
        : m_band(band), m_sources(sources), m_dy(dy), m_sheetData(sheetData)
    {
    }

    Item &text(double top, double left, double width, double height, const QString &text, const Look &look)
    {
        return style(m_band.addText(rect(top, left, width, height), text), look);
    }
    // A field of the pay sheet.
    Item &sheet(double top, double left, double width, double height, const QString &field, const Look &look)
    {
        // A null m_sheetData makes the field come from the band's own record; otherwise it comes
        // from the current record of that dataset.
        return style(m_band.addField(rect(top, left, width, height), field, m_sheetData), look);
    }
    Item &company(double top, double left, double width, double height, const QString &field, const Look &look)
    {
        return style(m_band.addField(rect(top, left, width, height), field, m_sources.company), look);
    }
    // A field of the pay sheet's employee, in its display form; empty
    // while the cursor is on no employee of this pay sheet.
    Item &employee(double top, double left, double width, double height, const QString &field, const Look &look)
    {
        // The dataset pointers are copied into locals so that the lambda does not capture this:
        // the expression runs at print time, when the Items object is already gone. The datasets
        // themselves must still exist then.
        DataSet *employees = m_sources.employees;
        DataSet *sheets = m_sheetData;
        Item &item = value(top, left, width, height, [employees, sheets, field](Context &ctx) {
            return cells::employeeValue(employees, sheetNumber(sheets, ctx), field);
        }, look);
        // The field name is a first name for the item; a caller may chain another setName to
        // replace it, as is done for EmploymentValue.
        return item.setName(field);
    }
    // A cell of the "N" column: the mark's field of the marks record, if any.
    Item &mark(double top, double left, double width, double height, const QString &field, const Look &look)
    {
        DataSet *marks = m_sources.marks;
        // The marks record is examined when the cell prints, not when the layout is built. If the
        // record is off or lacks the field, the cell stays blank rather than failing, which
        // matters because the layouts ask for differently named mark fields.
        Item &item = value(top, left, width, height, [marks, field](Context &) -> QVariant {
            if (!isOn(marks))
                return QVariant();
            const store::Field *f = marks->FindField(field);
            return f ? QVariant(f->AsString()) : QVariant();
        }, look);
        return item.setName(field);
    }
    // An empty expression is allowed as a placeholder: the IdentityValue items start that way and
    // get their value from showIdentity before the band prints.
    Item &value(double top, double left, double width, double height, report::Expression e, const Look &look)
    {
        return style(m_band.addExpression(rect(top, left, width, height), std::move(e)), look);
    }
    // The vertical shift is added here by hand because lines do not go through rect(). The band
    // takes left before top, the reverse of this class's own order.
    void hLine(double top, double left, double length) { m_band.addHLine(left, top + m_dy, length); }
    void vLine(double top, double left, double length) { m_band.addVLine(left, top + m_dy, length); }
    void box(double top, double left, double width, double height) { m_band.addBox(rect(top, left, width, height)); }
    void shaded(double top, double left, double width, double height)
    {
        m_band.addShadedBox(rect(top, left, width, height)).setFrame(report::FrameAll);
    }
    Item &picture(double top, double left, double width, double height, const QString &field, DataSet *ds)
    {
        // The name matters here: payslipScript finds the photo as FotoKlein to show or hide it.
        return m_band.addPictureField(rect(top, left, width, height), field, ds).setName(field);
    }

private:
    RectMm rect(double top, double left, double width, double height) const
    {
        // Callers give top before left, while the rectangle wants left first, so the two are
        // swapped here and the shift is added. With a shift of 5, top 14 and left 20 become left
        // 20 and top 19.
        return RectMm{left, top + m_dy, width, height};
    }
    static Item &style(Item &item, const Look &look)
    {
        // Just size, bold and italic come from the look; other font properties keep the defaults
        // of report::Font. The item is returned so that callers can chain setName or setFormat.
        report::Font font;
        font.size = look.size;
        font.bold = look.bold;
        font.italic = look.italic;
        return item.setFont(font).setAlignment(look.align, look.vAlign);
    }

    Band &m_band;
    const PayslipSources &m_sources;
    double m_dy;
    DataSet *m_sheetData;
};

// Joins a prefix and a number without padding: Bedr and 3 give Bedr3, Bedr and 10 give Bedr10.
// Field names and item names are both built this way.
QString slot(const QString &prefix, int k)
{
    return prefix + QString::number(k);
}

// ---- the scripted rules

struct IdentityTexts {
    QString id;
    QString passport;
    QString alternative;
};

// Picks one identity to print, in the order ID number, passport number, alternative number. With
// an empty ID and a filled passport, the passport caption and number are shown. If nothing is
// filled in, or no employee was found, the alternative caption prints with an empty value.
void showIdentity(Band &band, DataSet *employees, bool found, const IdentityTexts &texts)
{
    auto field = [&](const QString &name) {
        // Without a match the cursor may stand on someone else's record, so nothing is read from
        // it and the fields count as empty.
        return found ? employees->FieldByName(name).AsString() : QString();
    };
    const QString id = field(QStringLiteral("ID nommer"));
    const QString passport = field(QStringLiteral("Paspoortno"));
    QString label = texts.alternative;
    QString value = field(QStringLiteral("AltIDNo"));
    if (!id.isEmpty()) {
        label = texts.id;
        value = id;
    } else if (!passport.isEmpty()) {
        label = texts.passport;
        value = passport;
    }
    // The same band object serves successive pay sheets, so caption and value are both set on each
    // run; otherwise those of the previous employee would remain.
    band.item(QStringLiteral("IdentityLabel")).setText(label);
    band.item(QStringLiteral("IdentityValue")).setValue(value);
}

// Flag k - 1 governs the item Balance k, where k is the deduction row and not the number in the
// field's name: flags[0] governs row 1, which shows Bal9. The column heading disappears when no
// balance is shown.
void showBalances(Band &band, const BalanceFlags &flags)
{
    bool any = false;
    for (int k = 1; k <= 10; ++k) {
        band.item(slot(QStringLiteral("Balance"), k)).visible = flags[std::size_t(k - 1)];
        any = any || flags[std::size_t(k - 1)];
    }
    band.item(QStringLiteral("BalanceHeading")).visible = any;
}

// Sets visibility from the options in both directions, so a run does not depend on what an earlier
// one left behind. Items that some layouts lack are looked up with findItem and skipped when null:
// the A4 sheet has no NetOnTop, and the piecework form has no employment date. The leave items
// exist in each layout and are fetched directly.
void showOptions(Band &band, const PayslipOptions &options)
{
    if (Item *net = band.findItem(QStringLiteral("NetOnTop")))
        net->visible = !options.hideNetOnTop;
    for (const char *name : {"LeaveCaption", "LeaveValue"})
        band.item(QString::fromLatin1(name)).visible = !options.hideLeave;
    for (const char *name : {"EmploymentCaption", "EmploymentValue"})
        if (Item *item = band.findItem(QString::fromLatin1(name)))
            item->visible = !options.hideEmploymentDate;
}

// Returns the script for layouts whose band walks the pay sheets themselves. It captures copies of
// the options, flags and captions, so the caller's choices may be gone by the time the report is
// prepared; the employees dataset must still exist.
report::BeforePrint payslipScript(const PayslipSources &sources, const PayslipChoices &choices,
                                  const IdentityTexts &texts)
{
    DataSet *employees = sources.employees;
    const PayslipOptions options = choices.options;
    const BalanceFlags flags = choices.balances;
    return [employees, options, flags, texts](Band &band, Context &ctx) {
        // This has to come first: the identity rule, the photo and the employee cells depend on
        // where it leaves the cursor. The null argument makes the number come from the band's own
        // record.
        const bool found = cells::moveToEmployee(employees, sheetNumber(nullptr, ctx));
        showIdentity(band, employees, found, texts);
        showBalances(band, flags);
        showOptions(band, options);
        // Only the one-per-page layout has a photo. It is hidden when no employee matches, so that
        // the picture of whichever record the cursor is on does not print.
        if (Item *photo = band.findItem(QStringLiteral("FotoKlein")))
            photo->visible = found;
    };
}

// The header of the payslip with piecework prints over the piecework rows:
// it finds the employee of the current pay sheet and has no identity rule.
report::BeforePrint pieceworkHeaderScript(const PayslipSources &sources, const PayslipChoices &choices)
{
    DataSet *employees = sources.employees;
    DataSet *sheets = sources.sheets;
    const PayslipOptions options = choices.options;
    const BalanceFlags flags = choices.balances;
    return [employees, sheets, options, flags](Band &band, Context &) {
        // The band's record is a piecework row, so the number is read from the current pay sheet
        // instead. The result can be ignored: there is no identity rule or photo here, and the
        // employee cells print empty by themselves when the cursor is not on this sheet's
        // employee.
        cells::moveToEmployee(employees, sheets->FieldByName(kNommer).AsInteger());
        showBalances(band, flags);
        showOptions(band, options);
    };
}

// ---- A5 and two per page

// The three forms of the A5 payslip's items: the A5 payslip itself, two per
// page (5 mm lower, a few items placed or aligned otherwise) and the upper
// part of the payslip with piecework (5 mm higher, without the employment
// date and the company block, its pay sheet not the band's own data).
enum class A5Form { A5, TwoPerPage, WithPiecework };

// Caption and value together fill the 55 mm from 92 to 147, where the tax number's caption begins;
// only the split differs, 16 + 39 for A5 and 21 + 34 for the other two. The first two forms leave
// both empty for showIdentity. The piecework form has no such step, so it gets a fixed caption and
// the ID field directly.
void addA5Identity(Items &at, A5Form form)
{
    const Look b10 = kBold10;
    switch (form) {
    case A5Form::A5:
        at.text(21, 92, 16, 5, QString(), b10.right()).setName(QStringLiteral("IdentityLabel"));
        at.value(21, 108, 39, 5, {}, b10).setName(QStringLiteral("IdentityValue"));
        break;
    case A5Form::TwoPerPage:
        at.text(21, 92, 21, 5, QString(), b10.right()).setName(QStringLiteral("IdentityLabel"));
        at.value(21, 113, 34, 5, {}, b10).setName(QStringLiteral("IdentityValue"));
        break;
    case A5Form::WithPiecework:
        at.text(21, 92, 21, 5, QStringLiteral("ID No:"), b10.right()).setName(QStringLiteral("IdentityLabel"));
        at.employee(21, 113, 34, 5, QStringLiteral("ID nommer"), b10).setName(QStringLiteral("IdentityValue"));
        break;
    }
}

// Places ten rows, with earnings left of the divider at 108 and deductions right of it. Row k
// starts at 33 + 5 * (k - 1), so row 1 is at 33 and row 10 at 78, ending at 83, just above the
// totals at 85. An eleventh row would run into them.
void addA5Slots(Items &at)
{
    const Look n10 = kPlain10;
    for (int k = 1; k <= 10; ++k) {
        const double top = 33 + 5 * (k - 1);
        at.sheet(top, 0, 42, 5, slot(QStringLiteral("Beskr"), k), n10);
        at.sheet(top, 42, 20, 5, slot(QStringLiteral("Tarief"), k), n10.centred());
        at.sheet(top, 62, 20, 5, slot(QStringLiteral("Hoev"), k), n10.centred());
        at.sheet(top, 82, 20, 5, slot(QStringLiteral("Bedr"), k), n10.centred());
        // The marks of these rows are the fields Label18 to Label27: row 1 takes 17 + 1 and row 10
        // takes 17 + 10.
        at.mark(top, 102, 6, 5, slot(QStringLiteral("Label"), 17 + k), n10.centred());
        at.sheet(top, 108, 41, 5, deductionDescriptionField(k), n10);
        at.sheet(top, 149, 20, 5, slot(QStringLiteral("Bedrag"), k), n10.centred());
        // The item is named after its row, not its field, because showBalances looks it up by row.
        // Row 3 shows Bal1 but is called Balance3.
        at.sheet(top, 169, 21, 5, balanceFieldFor(k), n10.centred()).setName(slot(QStringLiteral("Balance"), k));
    }
}

// The captions before the middle values end at 87 in each form, where the values begin, for
// example 59 + 28 or 49 + 38. When moving a caption, change left and width together to keep that
// edge.
void addA5Totals(Items &at, A5Form form)
{
    const Look b10 = kBold10;
    const bool piecework = form == A5Form::WithPiecework;
    const Look captionLook = form == A5Form::A5 ? b10 : b10.right();
    at.text(85, 0, 28, 5, QStringLiteral("Available leave:"), captionLook).setName(QStringLiteral("LeaveCaption"));
    at.sheet(85, 28, 21, 5, QStringLiteral("Verlofbal"), b10).setName(QStringLiteral("LeaveValue"));
    at.text(85, 49, 38, 5, QStringLiteral("GROSS INCOME :"), b10.right());
    at.sheet(85, 87, 21, 5, QStringLiteral("TotVerd"), b10.centred());
    at.text(85, 108, 45, 5, QStringLiteral("TOTAL DEDUCTIONS :"), b10.right());
    at.sheet(85, 153, 27, 5, QStringLiteral("TotAft"), b10.centred());
    if (piecework) {
        // Without the employment date to its left, this caption can be wider, starting at 49
        // instead of 59.
        at.text(90, 49, 38, 5, QStringLiteral("Hours Worked :"), b10.right());
    } else {
        at.text(90, 0, 32, 5, QStringLiteral("Employment Date:"), captionLook)
            .setName(QStringLiteral("EmploymentCaption"));
        at.employee(90, 32, 27, 5, QStringLiteral("Datum indiens"), b10).setName(QStringLiteral("EmploymentValue"));
        at.text(90, 59, 28, 5, QStringLiteral("Hours Worked :"), b10.right());
    }
    at.sheet(90, 87, 21, 5, QStringLiteral("UreGewerk"), b10.centred());
    at.text(90, 108, 45, 5, QStringLiteral("NET :"), b10.right());
    at.sheet(90, 153, 27, 5, QStringLiteral("Netto"), b10.centred());
    switch (form) {
    case A5Form::A5: at.text(95, 66, 21, 5, QStringLiteral("Avg Tariff :"), b10.right()); break;
    case A5Form::TwoPerPage: at.text(95, 67, 20, 5, QStringLiteral("Avg Tariff :"), b10.right()); break;
    case A5Form::WithPiecework: at.text(95, 49, 38, 5, QStringLiteral("Avg Tariff :"), b10.right()); break;
    }
    // The decimal separator is given explicitly, so it stays a point whatever the regional
    // settings: 12.5 prints as 12.50.
    at.sheet(95, 87, 21, 5, QStringLiteral("FinalTariff"), b10.centred()).setFormat(kMoneyPicture, QLatin1Char('.'));
    at.text(95, 108, 45, 5, QStringLiteral("NET ROUNDED :"), b10.right());
    at.sheet(95, 153, 27, 5, QStringLiteral("NKleing"), b10.centred());
    at.sheet(100, 0, 54, 5, QStringLiteral("Koevert_boodskap"), b10.atTop());
    at.text(100, 54, 33, 5, QStringLiteral("CASH EARNINGS :"), b10.right());
    at.sheet(100, 87, 21, 5, QStringLiteral("Kontver"), b10.centred());
    at.sheet(100, 108, 48, 5, QStringLiteral("Werkspan"), b10.atTop());
    // The bracketed word is a placeholder that the report replaces with the date when it prints.
    at.text(100, 156, 33, 5, QStringLiteral("[Date]"), b10.right().atTop()).setName(QStringLiteral("PrintDate"));
    at.hLine(106, 0, 190);
}

// Two rows below the closing rule at 106, ending at 118. That leaves room inside the 123 mm A5
// band, and inside the 134 mm band of two per page, where the shift of 5 brings the end to 123.
void addA5CompanyBlock(Items &at)
{
    const Look b10 = kBold10;
    at.text(107, 0, 23, 5, QStringLiteral("UIF Number:"), b10);
    at.company(107, 23, 53, 5, QStringLiteral("WVFNommer"), b10);
    at.text(107, 76, 16, 5, QStringLiteral("Contact:"), b10);
    at.company(107, 92, 58, 5, QStringLiteral("Vraesteller"), b10);
    at.text(107, 150, 8, 5, QStringLiteral("Tel:"), b10);
    at.company(107, 158, 32, 5, QStringLiteral("Telefoon"), b10);
    at.text(113, 0, 25, 5, QStringLiteral("Address:"), b10);
    at.company(113, 25, 61, 5, QStringLiteral("Adreslyn1"), b10);
    at.company(113, 86, 57, 5, QStringLiteral("Adreslyn2"), b10);
    at.text(113, 143, 20, 5, QStringLiteral("Postcode:"), b10);
    at.company(113, 163, 26, 5, QStringLiteral("Poskode"), b10.centred());
}

// One set of coordinates serves the three forms. The shift moves it as a whole, so the title at 5
// lands at 5 for A5, at 10 for two per page and at 0 above piecework. In the piecework form the
// pay sheet fields are bound to the sheets dataset, since the band walks other data.
void addA5Items(Band &band, const PayslipSources &sources, A5Form form)
{
    const double dy = form == A5Form::TwoPerPage ? 5 : form == A5Form::WithPiecework ? -5 : 0;
    Items at(band, sources, dy, form == A5Form::WithPiecework ? sources.sheets : nullptr);
    const Look b10 = kBold10;
    at.text(5, 0, 40, 8, QStringLiteral("PAYSHEET"), kBold16.centred());
    at.company(5, 40, 150, 8, QStringLiteral("FirmaNaam"), kBold16.centred());
    at.sheet(14, 0, 20, 6, kNommer, kBold12.centred());
    at.sheet(14, 20, 80, 6, QStringLiteral("Naam"), kBold12);
    at.sheet(14, 100, 27, 6, QStringLiteral("NKleing"), b10.centred()).setName(QStringLiteral("NetOnTop"));
    at.employee(14, 127, 63, 6, QStringLiteral("Posbenaming"), kBold12.right());
    at.text(21, 0, 25, 5, QStringLiteral("Period: From"), b10.centred());
    at.company(21, 25, 30, 5, QStringLiteral("BPerDatum"), b10.centred());
    at.text(21, 55, 7, 5, QStringLiteral("To"), b10.centred());
    at.company(21, 62, 30, 5, QStringLiteral("EPerDatum"), b10.centred());
    addA5Identity(at, form);
    at.text(21, 147, 14, 5, QStringLiteral("Tax No:"), b10.centred());
    at.employee(21, 161, 29, 5, QStringLiteral("Belasting nr"), b10.centred());
    at.hLine(27, 0, 190);
    // The divider runs from 27 to 106, from the rule under the heading to the one that addA5Totals
    // draws.
    at.vLine(27, 108, 79);
    at.text(28, 0, 42, 5, QStringLiteral("EARNINGS"), b10);
    at.text(28, 42, 20, 5, QStringLiteral("AMOUNT"), b10.centred());
    at.text(28, 62, 20, 5, QStringLiteral("QUANTITY"), b10.centred());
    at.text(28, 82, 20, 5, QStringLiteral("SUB-TOT"), b10.centred());
    at.text(28, 102, 6, 5, QStringLiteral("N"), b10.centred());
    at.text(28, 108, 41, 5, QStringLiteral("DEDUCTIONS"), b10);
    at.text(28, 149, 20, 5, QStringLiteral("AMOUNT"), b10.centred());
    at.text(28, 169, 21, 5, QStringLiteral("BALANCE"), b10.centred()).setName(QStringLiteral("BalanceHeading"));
    addA5Slots(at);
    addA5Totals(at, form);
    if (form != A5Form::WithPiecework)
        addA5CompanyBlock(at);
}

// ---- one per page

void addA4Heading(Items &at, DataSet *company, DataSet *employees)
{
    const Look n10 = kPlain10;
    const Look b10 = kBold10;
    at.box(0, 0, 35, 8);
    at.text(0, 0, 34, 8, QStringLiteral("PAYSHEET"), kBold12.centred().withItalic());
    at.box(0, 35, 120, 8);
    at.vLine(0, 35, 10);
    // An expression rather than a plain field, because a space is put before the name to keep it
    // off the frame. It reads the band's own record, so this heading suits only a band that walks
    // the pay sheets.
    at.value(0, 35, 120, 8, [](Context &ctx) {
        return QVariant(QLatin1Char(' ') + ctx.value(QStringLiteral("Naam")).toString());
    }, b10).setName(QStringLiteral("Naam"));
    at.box(0, 155, 35, 8);
    at.vLine(0, 155, 10);
    at.sheet(0, 155, 14, 8, QStringLiteral("Alfanommer"), b10.centred());
    at.sheet(0, 172, 18, 8, kNommer, b10.centred());
    at.box(8, 0, 190, 36);
    at.picture(8, 0, 35, 36, QStringLiteral("FirmaLogo"), company);
    at.company(8, 36, 119, 6, QStringLiteral("FirmaNaam"), kBold12.atTop());
    at.picture(8, 155, 35, 36, QStringLiteral("FotoKlein"), employees);
    at.vLine(10, 35, 34);
    at.vLine(10, 155, 34);
    at.company(14, 36, 64, 5, QStringLiteral("MaatskappyNo"), n10.atTop());
    at.sheet(17, 104, 50, 10, QStringLiteral("Werkspan"), Look{11, true}.centred().atTop());
    // Joins two address fields with one space at print time. The company pointer is used without a
    // test here, which relies on checkSources having refused a null one.
    at.value(19, 36, 64, 5, [company](Context &) {
        return QVariant(company->FieldByName(QStringLiteral("Adreslyn1")).AsString() + QLatin1Char(' ')
                        + company->FieldByName(QStringLiteral("Adreslyn2")).AsString());
    }, n10.atTop()).setName(QStringLiteral("Adreslyn1"));
    at.company(24, 36, 64, 5, QStringLiteral("Adreslyn3"), n10.atTop());
    at.text(27, 110, 22, 5, QStringLiteral("Postal code :"), n10);
    at.company(27, 132, 22, 5, QStringLiteral("Poskode"), n10);
    at.company(29, 36, 73, 5, QStringLiteral("Adreslyn4"), n10.atTop());
    at.text(32, 110, 8, 5, QStringLiteral("Tel :"), n10);
    at.company(32, 118, 36, 5, QStringLiteral("Telefoon"), n10);
    at.text(34, 36, 35, 5, QStringLiteral("Personnel Manager :"), n10);
    at.company(34, 71, 38, 5, QStringLiteral("Vraesteller"), n10);
    at.text(39, 36, 22, 5, QStringLiteral("UIF Number"), n10);
    at.company(39, 58, 51, 5, QStringLiteral("WVFNommer"), n10);
    at.box(44, 0, 190, 16);
    at.text(44, 50, 90, 16, QStringLiteral("AFFIX HERE"), Look{18}.centred());
}

// Four rows of 5 mm, at 60, 65, 70 and 75, inside a box that ends at 81, where the earnings
// heading starts. The payment details stand in their own column from 155.
void addA4Particulars(Items &at)
{
    const Look n10 = kPlain10;
    at.box(60, 0, 190, 21);
    at.text(60, 13, 27, 5, QStringLiteral("Job description :"), n10.right());
    at.employee(60, 40, 45, 5, QStringLiteral("Posbenaming"), n10);
    at.text(60, 90, 25, 5, QStringLiteral("Tax no :"), n10.right());
    at.employee(60, 115, 40, 5, QStringLiteral("Belasting nr"), n10);
    at.vLine(60, 155, 21);
    at.text(60, 155, 35, 5, QStringLiteral("PAYMENT METHOD"), n10.centred());
    at.text(65, 12, 28, 5, QStringLiteral("Pay period from :"), n10.right());
    at.company(65, 40, 45, 5, QStringLiteral("BPerDatum"), n10);
    // Caption and value stay empty here; showIdentity fills them for each pay sheet, which makes
    // their names binding.
    at.text(65, 85, 30, 5, QString(), n10.right()).setName(QStringLiteral("IdentityLabel"));
    at.value(65, 115, 40, 5, {}, n10).setName(QStringLiteral("IdentityValue"));
    at.hLine(65, 155, 35);
    at.sheet(65, 155, 35, 5, QStringLiteral("Betaalmetode"), n10.centred());
    at.text(70, 15, 25, 5, QStringLiteral("to :"), n10.right());
    at.company(70, 40, 45, 5, QStringLiteral("EPerDatum"), n10);
    at.text(70, 88, 27, 5, QStringLiteral("Available leave:"), n10.right()).setName(QStringLiteral("LeaveCaption"));
    at.sheet(70, 115, 40, 5, QStringLiteral("Verlofbal"), n10).setName(QStringLiteral("LeaveValue"));
    at.employee(70, 155, 35, 5, QStringLiteral("Taknommer"), n10.centred());
    at.text(75, 15, 25, 5, QStringLiteral("Hours worked :"), n10.right());
    at.sheet(75, 40, 45, 5, QStringLiteral("UreGewerk"), n10);
    at.text(75, 85, 30, 5, QStringLiteral("Employment Date:"), n10.right())
        .setName(QStringLiteral("EmploymentCaption"));
    at.employee(75, 115, 40, 5, QStringLiteral("Datum indiens"), n10).setName(QStringLiteral("EmploymentValue"));
    at.employee(75, 155, 35, 5, QStringLiteral("Bankrekeningnr"), n10.centred());
}

// The heading takes 81 to 90 and the box 90 to 143. Row k starts at 91 + 5 * (k - 1), so row 10
// starts at 136 and ends at 141, inside the box. The column lines are drawn twice at the same four
// positions, once through the heading and once through the rows; both lists must change together.
void addA4Earnings(Items &at)
{
    const Look n10 = kPlain10;
    const Look b12 = kBold12;
    at.shaded(81, 0, 190, 9);
    for (double left : {85, 115, 145, 175})
        at.vLine(81, left, 9);
    at.text(83, 0, 85, 5, QStringLiteral("EARNINGS"), b12.centred());
    at.text(83, 85, 30, 5, QStringLiteral("AMOUNT"), b12.centred());
    at.text(83, 115, 30, 5, QStringLiteral("TARIFF"), b12.centred());
    at.text(83, 145, 30, 5, QStringLiteral("TOT-SUB"), b12.centred());
    at.text(83, 175, 14, 5, QStringLiteral("N"), b12.centred());
    at.box(90, 0, 190, 53);
    for (double left : {85, 115, 145, 175})
        at.vLine(90, left, 53);
    for (int k = 1; k <= 10; ++k) {
        const double top = 91 + 5 * (k - 1);
        at.sheet(top, 5, 65, 5, slot(QStringLiteral("Beskr"), k), n10);
        // The columns are ordered differently from the A5 forms: here Hoev comes first and Tarief
        // second.
        at.sheet(top, 87, 27, 5, slot(QStringLiteral("Hoev"), k), n10.right());
        at.sheet(top, 116, 28, 5, slot(QStringLiteral("Tarief"), k), n10.right());
        at.sheet(top, 146, 28, 5, slot(QStringLiteral("Bedr"), k), n10.right());
        // This layout takes its marks from N1 to N10, not from the Label fields of the A5 forms,
        // though both read the same marks dataset.
        at.mark(top, 177, 11, 5, slot(QStringLiteral("N"), k), n10.centred());
    }
    at.box(143, 0, 190, 9);
    at.text(143, 1, 42, 9, QStringLiteral("TAXABLE AMOUNT"), b12);
    at.sheet(143, 43, 42, 9, QStringLiteral("BelasbareBedr"), b12.right()).setFormat(kMoneyPicture, QLatin1Char('.'));
    at.vLine(143, 85, 9);
    at.text(143, 100, 45, 9, QStringLiteral("TOTAL PACKAGE"), b12.right());
    at.vLine(143, 145, 9);
    at.sheet(143, 145, 45, 9, QStringLiteral("TotVerd"), b12.right());
    at.box(152, 0, 190, 9);
    at.text(152, 1, 100, 9, QStringLiteral("AMOUNT PAYABLE BEFORE DEDUCTIONS"), b12);
    at.vLine(152, 145, 9);
    at.sheet(152, 145, 45, 9, QStringLiteral("Kontver"), b12.right());
}

// Row k starts at 172 + 5 * (k - 1), so row 10 ends at 222, within the box that closes at 224. The
// column lines come in two pieces, 161 to 170 through the shaded heading and 170 to 224 through
// the rows.
void addA4Deductions(Items &at)
{
    const Look n10 = kPlain10;
    const Look b12 = kBold12;
    at.box(161, 0, 190, 63);
    at.shaded(161, 0, 190, 9);
    at.text(161, 1, 32, 9, QStringLiteral("DEDUCTIONS"), b12);
    at.vLine(161, 100, 9);
    at.vLine(161, 145, 9);
    at.text(161, 116, 27, 9, QStringLiteral("AMOUNT"), b12.right());
    at.text(161, 161, 27, 9, QStringLiteral("BALANCE"), b12.right()).setName(QStringLiteral("BalanceHeading"));
    at.vLine(170, 100, 54);
    at.vLine(170, 145, 54);
    for (int k = 1; k <= 10; ++k) {
        const double top = 172 + 5 * (k - 1);
        at.sheet(top, 1, 80, 5, deductionDescriptionField(k), n10);
        at.sheet(top, 101, 42, 5, slot(QStringLiteral("Bedrag"), k), n10.right());
        at.sheet(top, 146, 42, 5, balanceFieldFor(k), n10.right()).setName(slot(QStringLiteral("Balance"), k));
    }
}

// The last item starts at 272 and is 5 high, so it ends at 277, exactly the band height that
// shapeOf gives this layout. Anything placed lower would fall outside the band.
void addA4Totals(Items &at)
{
    const Look b12 = kBold12;
    at.box(224, 0, 190, 9);
    at.text(224, 1, 72, 9, QStringLiteral("TOTAL DEDUCTIONS"), b12);
    at.sheet(224, 101, 43, 9, QStringLiteral("TotAft"), b12.right());
    at.vLine(224, 145, 9);
    at.box(234, 0, 190, 6);
    at.text(234, 55, 62, 6, QStringLiteral("NET CALCULATED"), b12.right());
    // One line of 12 mm serves both net boxes, 234 to 240 and 240 to 246.
    at.vLine(234, 120, 12);
    at.sheet(234, 124, 64, 6, QStringLiteral("Netto"), b12.right());
    at.box(240, 0, 190, 6);
    at.text(240, 55, 62, 6, QStringLiteral("NET PAYABLE"), b12.right());
    at.sheet(240, 124, 64, 6, QStringLiteral("NKleing"), b12.right());
    at.sheet(246, 1, 188, 5, QStringLiteral("Koevert_boodskap"), kPlain10);
    at.hLine(251, 0, 190);
    at.text(251, 1, 188, 5, QStringLiteral("ACKNOWLEDGEMENT OF RECEIPT"), b12.centred());
    at.box(256, 0, 190, 7);
    // The receipt strip repeats fields printed higher up, so its items get names of their own to
    // keep them distinct from those cells.
    at.sheet(256, 0, 30, 7, kNommer, b12.centred()).setName(QStringLiteral("ReceiptNommer"));
    at.sheet(256, 32, 88, 7, QStringLiteral("Naam"), b12).setName(QStringLiteral("ReceiptNaam"));
    at.sheet(256, 121, 68, 7, QStringLiteral("NKleing"), b12.right()).setName(QStringLiteral("ReceiptNKleing"));
    // Wide enough for a date with the month's name ("DATE : 26 Dec 2025").
    at.text(265, 0, 50, 5, QStringLiteral("DATE : [Date]"), b12).setName(QStringLiteral("PrintDate"));
    at.text(265, 100, 29, 5, QStringLiteral("SIGNATURE"), b12.atBottom());
    at.hLine(270, 40, 50);
    at.hLine(270, 130, 50);
    at.text(272, 0, 74, 5, QStringLiteral("APPROVAL : IMMEDIATE HEAD"), b12);
}

// The sections follow each other without gaps, starting at 0, 60, 81, 161 and 224. A change in the
// height of one means moving those after it.
void addA4Items(Band &band, const PayslipSources &sources)
{
    Items at(band, sources, 0);
    addA4Heading(at, sources.company, sources.employees);
    addA4Particulars(at);
    addA4Earnings(at);
    addA4Deductions(at);
    addA4Totals(at);
}

struct LayoutShape {
    report::PaperSize paper;
    report::Orientation orientation;
    double bandHeight;
};

// The band heights decide how many payslips fit between the 10 mm margins set in payslipReport. A4
// portrait leaves 297 - 20 = 277 mm: two bands of 134 take 268 and a third goes to the next page,
// while one of 277 fills the page. A5 landscape leaves 148 - 20 = 128 mm, enough for one band of
// 123. Larger margins or bands would change the page breaks.
LayoutShape shapeOf(PayslipLayout layout)
{
    switch (layout) {
    case PayslipLayout::A5: return {report::PaperSize::A5, report::Orientation::Landscape, 123};
    case PayslipLayout::TwoPerPage: return {report::PaperSize::A4, report::Orientation::Portrait, 134};
    case PayslipLayout::OnePerPage: break;
    }
    return {report::PaperSize::A4, report::Orientation::Portrait, 277};
}

// Runs before anything is placed. The sheets drive the band, and a null company would make the
// company fields read from the band's own record. Employees and marks are not checked here.
void checkSources(const PayslipSources &sources)
{
    if (!sources.sheets || !sources.company)
        throw report::ReportError(QStringLiteral("The payslips need the pay sheets and the company record."));
}

}  // namespace

QString layoutName(PayslipLayout layout)
{
    switch (layout) {
    case PayslipLayout::A5: return QStringLiteral("FR_A5Payslip");
    case PayslipLayout::TwoPerPage: return QStringLiteral("FR_DoublePaysheet");
    case PayslipLayout::OnePerPage: break;
    }
    return QStringLiteral("FR_A4Paysheet");
}

// The eighth description field is spelt with a small b: slot 7 gives ABeskr7, slot 8 gives
// Abeskr8. Both families of layouts go through this function so that the exception is kept in one
// place.
QString deductionDescriptionField(int slotNumber)
{
    return slotNumber == 8 ? QStringLiteral("Abeskr8") : slot(QStringLiteral("ABeskr"), slotNumber);
}

QString balanceFieldFor(int deductionSlot)
{
    // The balance fields are numbered two behind the deduction slots, with the first two slots
    // moved to the end: slot 1 gives Bal9, slot 2 Bal10, slot 3 Bal1 and slot 10 Bal8. Slots 1 to
    // 10 map one to one onto Bal1 to Bal10; other numbers are not checked.
    const int balance = deductionSlot <= 2 ? deductionSlot + 8 : deductionSlot - 2;
    return slot(QStringLiteral("Bal"), balance);
}

// Reads the choices from the first record and leaves the selection's cursor there. A null, closed
// or empty selection gives the default options, and a missing field counts as not chosen.
PayslipOptions PayslipOptions::fromSelection(DataSet *selection)
{
    PayslipOptions options;
    if (!isOn(selection))
        return options;
    selection->First();
    auto flag = [selection](const QString &name) {
        const store::Field *f = selection->FindField(name);
        return f && f->AsBoolean();
    };
    options.hideNetOnTop = flag(QStringLiteral("Twee"));
    options.hideLeave = flag(QStringLiteral("Fier"));
    options.hideEmploymentDate = flag(QStringLiteral("Vyf"));
    return options;
}

// The fields are named by plain numbers, so field 1 fills flags[0] and field 10 fills flags[9].
// The current record is read without moving the cursor. If the selection is off, the flags stay
// false and the balance column is hidden.
BalanceFlags balanceFlagsFrom(DataSet *balanceSelection)
{
    BalanceFlags flags{};
    if (!isOn(balanceSelection))
        return flags;
    for (int k = 1; k <= 10; ++k)
        flags[std::size_t(k - 1)] = balanceSelection->FieldByName(QString::number(k)).AsBoolean();
    return flags;
}

// The caller owns the returned report, but its items, band and script refer to the source
// datasets, which must stay alive and open until it has been prepared. The choices are copied and
// may go earlier.
std::unique_ptr<report::Report> payslipReport(PayslipLayout layout, const PayslipSources &sources,
                                              const PayslipChoices &choices)
{
    checkSources(sources);
    auto report = std::make_unique<report::Report>(layoutName(layout));
    const LayoutShape shape = shapeOf(layout);
    report->page.paper = shape.paper;
    report->page.orientation = shape.orientation;
    report->page.margins = report::Margins::all(10);
    report->printDateTime = choices.printDateTime;
    Band &band = report->addMasterData(*sources.sheets, shape.bandHeight);
    band.name = QStringLiteral("MasterData1");
    if (layout == PayslipLayout::OnePerPage) {
        addA4Items(band, sources);
        band.beforePrint = payslipScript(sources, choices, {QStringLiteral("ID Number:"),
                                                            QStringLiteral("Passport Number:"),
                                                            QStringLiteral("Alt Number:")});
    } else {
        addA5Items(band, sources, layout == PayslipLayout::TwoPerPage ? A5Form::TwoPerPage : A5Form::A5);
        band.beforePrint = payslipScript(sources, choices, {QStringLiteral("ID No:"), QStringLiteral("Pass No:"),
                                                            QStringLiteral("Alt No:")});
    }
    // Zero stands for no restriction. Otherwise the filter lets through only pay sheets with this
    // number, and it captures the number by value because it runs later.
    if (choices.onlyEmployee != 0) {
        const int number = choices.onlyEmployee;
        band.filter = [number](Context &ctx) { return ctx.value(kNommer).toInt() == number; };
    }
    return report;
}

// Puts the upper payslip part on a band the caller has made; height, page setup and data remain
// the caller's business. The band's beforePrint is replaced, so a script set earlier is lost.
// While the band prints, the sheets dataset must stand on the pay sheet concerned.
void addPieceworkPayslipHeader(Band &band, const PayslipSources &sources, const PayslipChoices &choices)
{
    checkSources(sources);
    addA5Items(band, sources, A5Form::WithPiecework);
    band.beforePrint = pieceworkHeaderScript(sources, choices);
}

// The report is a temporary that is destroyed once Prepare has returned, so the result must stand
// on its own without it.
report::Document preparePayslips(PayslipLayout layout, const PayslipSources &sources, const PayslipChoices &choices)
{
    return report::Prepare(*payslipReport(layout, sources, choices));
}

// Writes one employee's payslip and returns whether there was one; without a matching pay sheet no
// file is written. The choices are taken by value, so setting the employee here does not affect
// the caller's copy. The number must not be 0, because that switches the filter off and would put
// the payslips of the whole dataset in the file.
bool exportEmployeePayslipPdf(PayslipLayout layout, const PayslipSources &sources, PayslipChoices choices,
                              int employeeNumber, const QString &path)
{
    choices.onlyEmployee = employeeNumber;
    const report::Document document = preparePayslips(layout, sources, choices);
    // Having a page is not enough, since a page may hold no bands when the filter rejected the
    // sheets. The test for pages comes first because front() needs at least one.
    const bool printed = !document.pages.empty() && !document.pages.front().bands.empty();
    if (printed)
        report::ExportPdf(document, path);
    return printed;
}

}  // namespace kv::payslips
