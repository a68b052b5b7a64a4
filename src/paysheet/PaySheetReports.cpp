/*
 * Builds three report layouts over the module's tables and, for account 12, also shows the
 * preview. Each builder first puts the company table on its first row, because the heading reads
 * the company from there. The two tabular reports then share the title and column helpers, while
 * the letter places its items by hand. The layouts refer to the tables instead of copying their
 * rows, so the module must outlive a layout, and the rows and filter in force when the report runs
 * decide what it prints.
 */
#include "paysheet/PaySheetReports.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

namespace kv::paysheet {

using report::BandKind;
using report::HAlign;
using report::Report;

namespace {

// Height of one record line. A value starts 0.5 down and is 1 less in height, so it covers 0.5 to
// 5.0 and leaves the same margin above and below.
constexpr double kLine = 5.5;
const QString kMoney = QStringLiteral("#,##0.00");

report::Font font(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

// One column of a tabular report. The widths set the positions too, as each column starts where
// the one before it ends; `money` brings right alignment, the amount format and a total.
struct Column {
    const char *field;
    const char *title;
    double width;
    bool money = false;
};

// A missing field and a null one both give an invalid QVariant, which turns into empty text, so
// the caller needs no test of its own.
QVariant fieldValue(store::DataSet &ds, const QString &field)
{
    store::Field *f = ds.FindField(field);
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// The company's name and the report's title over the first page, the page
// number and date under every page.
void addTitle(Report &layout, store::DataSet &company, const QString &title, const QString &subtitle)
{
    // The width is measured once, here, so the page orientation has to be set before this helper
    // is called, as reconciliationReport does.
    const double width = layout.page.bandWidth();
    report::Band &band = layout.addBand(BandKind::ReportTitle, 22);
    band.addField({0, 0, width, 7}, QStringLiteral("FirmaNaam"), &company)
        .setFont(font(13, true))
        .setAlignment(HAlign::Center);
    band.addText({0, 8, width, 6}, title).setFont(font(11, true)).setAlignment(HAlign::Center);
    // The lambda keeps its own copy of the subtitle: the callers pass a temporary string that is
    // gone by the time the report evaluates the expression.
    band.addExpression({0, 14.5, width, 5}, [subtitle](report::Context &) { return subtitle; })
        .setFont(font(9))
        .setAlignment(HAlign::Center);
    report::Band &footer = layout.addBand(BandKind::PageFooter, 7);
    footer.addText({0, 1, width / 2, 5}, QStringLiteral("[Date]")).setFont(font(8));
    footer.addText({width / 2, 1, width / 2, 5}, QStringLiteral("[Page#]"))
        .setFont(font(8))
        .setAlignment(HAlign::Right);
}

// A column header, one line a record and the totals of the money columns.
void addColumns(Report &layout, store::DataSet &rows, std::initializer_list<Column> columns)
{
    report::Band &header = layout.addBand(BandKind::ColumnHeader, 7);
    report::Band &line = layout.addMasterData(rows, kLine);
    report::Band &summary = layout.addBand(BandKind::Summary, 8);
    // Running left edge of the next column. Items are 1 narrower than their column, which keeps
    // neighbours apart: the account 12 widths 20, 70, 30, 35, 35 start at 0, 20, 90, 120 and 155.
    double left = 0;
    for (const Column &c : columns) {
        const HAlign align = c.money ? HAlign::Right : HAlign::Left;
        const QString field = QString::fromLatin1(c.field);
        header.addText({left, 1, c.width - 1, 5}, QString::fromUtf8(c.title)).setFont(font(9, true)).setAlignment(align);
        report::Item &value = line.addField({left, 0.5, c.width - 1, kLine - 1}, field).setFont(font(9)).setAlignment(align);
        // The total sits at the same left edge and width as the values above it, so the figures
        // line up; a column without the money mark leaves its place in the summary empty.
        if (c.money) {
            value.setFormat(kMoney);
            summary.addExpression({left, 2, c.width - 1, 5}, report::sumOf(field))
                .setFont(font(9, true))
                .setAlignment(align)
                .setFormat(kMoney);
        }
        left += c.width;
    }
    // After the loop `left` is the sum of the widths, so both rules end with the last column, at
    // 190 for account 12.
    header.addHLine(0, 6.5, left);
    summary.addHLine(0, 1, left);
}

}  // namespace

// The title, payroll name and dates become fixed text while the layout is built, whereas the
// record lines stay bound to Table16. A caller that wants a filter must therefore keep it on until
// the report has run.
std::unique_ptr<Report> account12Report(data::TFormdata &module, store::DataSet &payrollInfo)
{
    auto layout = std::make_unique<Report>(QStringLiteral("FR_Account12"));
    store::Table &company = *module.Tablemagt;
    company.First();
    // The name printed beside number 12 comes from index 11, one below the account number.
    const QString account = data::PaySheetColumns.descriptions[11];
    // Active is tested first, so a closed payroll table is not asked whether it is empty. Closed,
    // empty or null, the subtitle just starts without a name.
    const QVariant payroll = payrollInfo.Active() && !payrollInfo.IsEmpty()
                                 ? fieldValue(payrollInfo, QStringLiteral("StalselNaam"))
                                 : QVariant();
    // The three-value form of arg fills all places in one pass, so a payroll name that itself
    // holds "%2" is printed as it is and does not swallow a date.
    addTitle(*layout, company, QStringLiteral("Rekening nommer 12 - %1").arg(account),
             QStringLiteral("%1   %2 - %3")
                 .arg(payroll.toString(), company.FieldByName(QStringLiteral("BPerDatum")).AsString(),
                      company.FieldByName(QStringLiteral("EPerDatum")).AsString()));
    addColumns(*layout, *module.Table16,
               {{"Nommer", "Nommer", 20},
                {"Naam", "Naam", 70},
                {"WVF", "WVF", 30},
                {"Bedrag2", "Bedrag", 35, true},
                {"Bal10", "Balans", 35, true}});
    return layout;
}

std::unique_ptr<Report> reconciliationReport(data::TFormdata &module)
{
    auto layout = std::make_unique<Report>(QStringLiteral("FR_SDLUIF"));
    // Has to come before addTitle measures the page. The eleven columns add up to 254, against 190
    // in the account 12 report.
    layout->page.orientation = report::Orientation::Landscape;
    store::Table &company = *module.Tablemagt;
    company.First();
    addTitle(*layout, company, QStringLiteral("UIF SDL PAYE Reconciliation"), QString());
    addColumns(*layout, *module.Table6,
               {{"Periodenr", "Period", 16},
                {"Begindatum", "From", 24},
                {"Einddatum", "To", 24},
                {"NrWkn", "Employees", 20},
                {"NrUif", "UIF contr.", 20},
                {"NrSdl", "SDL contr.", 20},
                {"LeviableUIF", "Leviable UIF", 26, true},
                {"PayableUIF", "Payable UIF", 26, true},
                {"LeviableSDL", "Leviable SDL", 26, true},
                {"PayableSDL", "Payable SDL", 26, true},
                {"PAYE", "PAYE", 26, true}});
    return layout;
}

// There is no record band here: the head and the text are bands of their own, so one letter comes
// out. The staff and letter tables are not moved, and the rows they stand on are the ones printed.
std::unique_ptr<Report> letterReport(data::TFormdata &module)
{
    auto layout = std::make_unique<Report>(QStringLiteral("FR_Briewe"));
    store::Table &company = *module.Tablemagt;
    store::Table &staff = *module.Table12;
    store::Table &letters = *module.Table57;
    company.First();
    const double width = layout->page.bandWidth();
    report::Band &head = layout->addBand(BandKind::ReportTitle, 60);
    head.addField({0, 0, width, 7}, QStringLiteral("FirmaNaam"), &company).setFont(font(13, true));
    for (int n = 1; n <= 4; ++n)
        head.addField({0, 7 + 5 * (n - 1), width / 2, 5}, QStringLiteral("Adreslyn%1").arg(n), &company)
            .setFont(font(9));
    head.addField({width / 2, 7, width / 2, 5}, QStringLiteral("Datum"), &letters)
        .setFont(font(10))
        .setAlignment(HAlign::Right);
    // Capturing the reference binds to the table itself and not to the local name, so the lambda
    // still works after this method has returned, as long as the module keeps the table.
    head.addExpression({width / 2, 12, width / 2, 5},
                       [&letters](report::Context &) {
                           return QStringLiteral("Verw: %1").arg(letters.FieldByName(QStringLiteral("Verwysing")).AsString());
                       })
        .setFont(font(10))
        .setAlignment(HAlign::Right);
    head.addExpression({0, 32, width, 6},
                       [&staff](report::Context &) {
                           return QStringLiteral("%1  %2").arg(staff.FieldByName(QStringLiteral("Nommer")).AsString(),
                                                               staff.FieldByName(QStringLiteral("Van & voorletters")).AsString());
                       })
        .setFont(font(10, true));
    head.addText({0, 44, 20, 6}, QStringLiteral("INSAKE:")).setFont(font(11, true));
    head.addField({20, 44, width - 20, 6}, QStringLiteral("Opskrif"), &letters).setFont(font(11, true));
    report::Band &body = layout->addBand(BandKind::Summary, 200);
    body.addField({0, 0, width, 198}, QStringLiteral("Brief"), &letters).setFont(font(10)).setWordWrap();
    return layout;
}

void showAccount12Report(data::TFormdata &module, store::DataSet &payrollInfo, QWidget *parent)
{
    store::Table &sheets = *module.Table16;
    // Must be created before SetFilter, while the caller's filter is still in place; its
    // destructor also runs when building or showing the report throws.
    store::KeepFilter filterBack(sheets);
    // An empty amount is no amount: the table's filters count it unequal to 0.
    sheets.SetFilter(QStringLiteral("( Betaal = 'Betaal' ) and (Bedrag2 <> 0) and (Bedrag2 IS NOT NULL)"));
    sheets.SetFiltered(true);
    // Built after the filter is on. The layout is declared after `filterBack`, so it is destroyed
    // first and the filter changes back when nothing refers to the rows through it any more.
    const std::unique_ptr<Report> layout = account12Report(module, payrollInfo);
    report::ShowPreview(*layout, parent);
}

}  // namespace kv::paysheet
