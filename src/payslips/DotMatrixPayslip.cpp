// The layout FR_A5MatrixPayslip: a payslip for a dot-matrix printer, laid
// out on a grid of character cells (83 columns of 10 to the inch, 28 lines)
// on continuous stationery of 210.82 by 125.94 mm.

#include "payslips/DotMatrix.h"

#include "data/Unitdata.h"
#include "platform/report/Report.h"
#include "platform/store/Table.h"

namespace kv::payslips {
namespace {

using report::Band;
using report::HAlign;
using report::Item;

// 210.82 mm over 83 columns gives cells 2.54 mm wide, and 125.94 mm over 28 lines gives them a
// height of about 4.5 mm. Items are placed by cell number, so a new page size moves the whole
// layout with it.
constexpr double kPageWidth = 210.82;
constexpr double kPageHeight = 125.94;
constexpr double kColumn = kPageWidth / 83;
constexpr double kLine = kPageHeight / 28;

const QString kMoney = QStringLiteral("#,##0.00");
const QString kTwoDecimals = QStringLiteral("#0.00");

// Columns `first` to `last` (from 1) of band line `line` (from 1).
report::RectMm cells(int line, int first, int last)
{
    return {(first - 1) * kColumn, (line - 1) * kLine, (last - first + 1) * kColumn, kLine};
}

report::Font printerFont()
{
    // Courier New at 10 points sets 12 characters to the inch, narrower than the 10 to the inch of
    // the cells, so a caption with no more characters than its cells fits its box.
    report::Font font;
    font.family = QStringLiteral("Courier New");
    font.size = 10;
    return font;
}

Item &text(Band &band, int line, int first, int last, const QString &caption, HAlign align = HAlign::Left)
{
    return band.addText(cells(line, first, last), caption).setFont(printerFont()).setAlignment(align);
}

Item &field(Band &band, int line, int first, int last, const QString &name, store::DataSet *ds = nullptr,
            HAlign align = HAlign::Left)
{
    // Fields of the pay sheet are added with ds left null; fields of the company and employee
    // records pass their own dataset.
    return band.addField(cells(line, first, last), name, ds).setFont(printerFont()).setAlignment(align);
}

QString balanceField(int slot)
{
    // This is the same slot-to-field rule as on the text pay sheet: slot 1 is Bal9, slot 2 Bal10,
    // slot 3 Bal1. The two have to change together, or the two printouts show different balances
    // for one deduction.
    return QStringLiteral("Bal%1").arg(slot <= 2 ? slot + 8 : slot - 2);
}

QString balanceItem(int slot)
{
    // The item is named after the slot, not the field, so "Balance1" shows Bal9. addSlots gives
    // the name and setBalances looks the item up by it, so both go through this function.
    return QStringLiteral("Balance%1").arg(slot);
}

void addHeading(Band &band, store::DataSet &employee, store::DataSet &company)
{
    text(band, 1, 1, 8, "PAYSHEET");
    field(band, 1, 10, 77, "FirmaNaam", &company);
    field(band, 2, 1, 10, "Nommer");
    field(band, 2, 11, 48, "Naam");
    field(band, 2, 49, 77, "Posnaam");
    text(band, 3, 1, 13, "Period: From:");
    field(band, 3, 14, 26, "BPerDatum", &company).setFormat("yyyy/MM/dd");
    text(band, 3, 27, 29, "To:");
    field(band, 3, 30, 42, "EPerDatum", &company).setFormat("yyyy/MM/dd");
    // The label and value are created empty under fixed names because which identity document
    // applies differs by employee; setIdentity fills both before the band prints.
    text(band, 3, 43, 47, QString(), HAlign::Right).setName("IdLabel");
    text(band, 3, 48, 77, QString()).setName("IdValue");
    text(band, 4, 1, 7, "Tax no:");
    field(band, 4, 8, 36, "Belasting nr", &employee);
    text(band, 4, 37, 46, "Werkspan :");
    field(band, 4, 47, 77, "Werkspan");
}

void addSlots(Band &band)
{
    text(band, 6, 1, 17, "EARNINGS");
    // The heading AMOUNT stands over the quantity (Hoev), TARIFF over the rate and SUBTOTAL over
    // the earned amount (Bedr).
    text(band, 6, 18, 25, "AMOUNT", HAlign::Right);
    text(band, 6, 26, 34, "TARIFF", HAlign::Right);
    text(band, 6, 35, 45, "SUBTOTAL", HAlign::Right);
    text(band, 6, 47, 58, "DEDUCTIONS");
    text(band, 6, 59, 68, "AMOUNT", HAlign::Right);
    text(band, 6, 69, 77, "Balance", HAlign::Right).setName("BalanceHeading");
    for (int i = 1; i <= 10; ++i) {
        const int line = 6 + i;
        const QString n = QString::number(i);
        field(band, line, 1, 17, "Beskr" + n);
        field(band, line, 18, 25, "Hoev" + n, nullptr, HAlign::Right).setFormat(kTwoDecimals);
        field(band, line, 26, 34, "Tarief" + n, nullptr, HAlign::Right).setFormat(kMoney);
        field(band, line, 35, 45, "Bedr" + n, nullptr, HAlign::Right).setFormat(kMoney);
        // Deductions start in column 47 because column 46 is left free for the vertical rule.
        field(band, line, 47, 58, "ABeskr" + n);
        field(band, line, 59, 68, "Bedrag" + n, nullptr, HAlign::Right).setFormat(kMoney);
        field(band, line, 69, 77, balanceField(i), nullptr, HAlign::Right).setFormat(kMoney).setName(balanceItem(i));
    }
}

void addTotals(Band &band)
{
    text(band, 18, 2, 17, "GROSS EARNINGS :", HAlign::Right);
    // Totals on the left keep the default left alignment and start right after their label, while
    // those on the right are aligned to column 77, the right edge of the balance column.
    field(band, 18, 18, 45, "TotVerd").setFormat(kMoney);
    text(band, 18, 47, 64, "TOTAL DEDUCTIONS :", HAlign::Right);
    field(band, 18, 65, 77, "TotAft", nullptr, HAlign::Right).setFormat(kMoney);
    text(band, 19, 3, 17, "CASH EARNINGS :", HAlign::Right);
    field(band, 19, 18, 45, "Kontver").setFormat(kMoney);
    text(band, 19, 53, 64, "NET INCOME :", HAlign::Right);
    field(band, 19, 65, 77, "Netto", nullptr, HAlign::Right).setFormat(kMoney);
    text(band, 20, 4, 17, "Hours worked :", HAlign::Right);
    field(band, 20, 18, 45, "UreGewerk").setFormat(kTwoDecimals);
    text(band, 20, 51, 64, "NET PAID OUT :", HAlign::Right);
    field(band, 20, 65, 77, "NKleing", nullptr, HAlign::Right).setFormat(kMoney);
    text(band, 21, 1, 17, "AVAILABLE LEAVE :", HAlign::Right);
    field(band, 21, 18, 27, "Verlofbal", nullptr, HAlign::Center).setFormat(kTwoDecimals);
    text(band, 21, 28, 31, "DAYS");
    text(band, 21, 47, 63, "[Date]");
}

void addCompany(Band &band, store::DataSet &company)
{
    text(band, 23, 1, 8, "UIF NO :");
    field(band, 23, 9, 30, "WVFNommer", &company);
    text(band, 23, 31, 39, "CONTACT :");
    field(band, 23, 40, 77, "Vraesteller", &company);
    text(band, 24, 1, 11, "TELEPHONE :");
    field(band, 24, 12, 30, "Telefoon", &company);
    text(band, 24, 31, 43, "POSTAL CODE :");
    field(band, 24, 44, 77, "Poskode", &company);
    text(band, 25, 1, 9, "ADDRESS :");
    field(band, 25, 10, 77, "Adreslyn1", &company);
    field(band, 26, 10, 77, "Adreslyn2", &company);
    field(band, 27, 10, 77, "Adreslyn4", &company);
}

// Rules through the middle of their character cells.
void addRules(Band &band)
{
    const double middle = kLine / 2;
    band.addHLine(0, 4 * kLine + middle, 77 * kColumn).setName("RuleTop");
    band.addHLine(0, 21 * kLine + middle, 77 * kColumn).setName("RuleBottom");
    band.addVLine(45.5 * kColumn, 4 * kLine + middle, 17 * kLine).setName("RuleMiddle");
}

// "ID:" with the identity number; without one "Pass:" with the passport
// number; without both "Alt:" with the other identity number.
void setIdentity(Band &band, store::DataSet &employee)
{
    // A closed or empty employee table gives an empty string for each name, so the payslip then
    // ends up with "Alt:" and no number.
    const auto value = [&employee](const char *name) {
        return employee.Active() && !employee.IsEmpty() ? employee.FieldByName(name).AsString() : QString();
    };
    QString label = QStringLiteral("ID:"), identity = value("ID nommer");
    if (identity.isEmpty()) {
        identity = value("Paspoortno");
        label = QStringLiteral("Pass:");
        if (identity.isEmpty()) {
            identity = value("AltIDNo");
            label = QStringLiteral("Alt:");
        }
    }
    band.item("IdLabel").setText(label);
    band.item("IdValue").setValue(identity);
}

void setBalances(Band &band, store::DataSet &balances)
{
    // The flags are boolean fields named "1" to "10", one per deduction slot. With flags 1 and 3
    // set, the items showing Bal9 and Bal1 print. A closed or empty table hides all ten.
    const bool any = balances.Active() && !balances.IsEmpty();
    bool shown = false;
    for (int i = 1; i <= 10; ++i) {
        const bool on = any && balances.FieldByName(QString::number(i)).AsBoolean();
        // Visibility is set both ways on each run, so a balance hidden earlier comes back once its
        // flag is on. The heading shows as soon as one balance does.
        band.item(balanceItem(i)).visible = on;
        shown = shown || on;
    }
    band.item("BalanceHeading").visible = shown;
}

}  // namespace

void buildMatrixPayslip(report::Report &report, store::DataSet &balances)
{
    data::TFormdata &dm = *data::Formdata;
    store::DataSet &employee = *dm.Table12;
    store::DataSet &company = *dm.Tablemagt;

    report.page.paper = report::PaperSize::Custom;
    report.page.orientation = report::Orientation::Landscape;
    // Width and height are given swapped, 125.94 by 210.82, and the landscape orientation turns
    // them into a sheet 210.82 mm wide.
    report.page.customWidth = kPageHeight;  // as the sheet stands in portrait
    report.page.customHeight = kPageWidth;
    report.page.margins = report::Margins::all(0);

    report.addBand(report::BandKind::PageHeader, kLine);  // page line 1 stays empty
    // One header line plus 27 band lines fill the 28-line page, which is what puts each payslip on
    // a page of its own.
    Band &band = report.addMasterData(*dm.Table16, 27 * kLine);
    band.name = QStringLiteral("MasterData1");
    addHeading(band, employee, company);
    addSlots(band);
    addTotals(band);
    addCompany(band, company);
    addRules(band);
    // The handler keeps references to the employee and balance tables, so both have to outlive the
    // preparation of the report. It finds its items by name, so renaming one in the add functions
    // means renaming it in setIdentity or setBalances too.
    band.beforePrint = [&employee, &balances](Band &b, report::Context &) {
        setIdentity(b, employee);
        setBalances(b, balances);
    };
}

}  // namespace kv::payslips
