// "Summary of Earnings": one sheet row per employee paid in a range of
// posted periods, with the employee's totals over those periods of the ten
// earning slots (amounts and quantities), the hours worked, the payslip
// hours and the gross pay, in ascending employee number, under a count of
// the employees and over a formula that totals the gross column.
//
// The running totals are kept in memory by employee number while the posted
// pay sheets are read; nothing else needs them once the sheet is written,
// so no scratch file is made for them.

#include "reports/ExportExcel.h"

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"

#include <QProgressBar>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>

namespace kv::reports {

namespace {

using store::Table;

const QString kSheetName = QStringLiteral("Summary of Earnings");
const QString kPaid = QStringLiteral("Betaal");
constexpr int kSlots = 10;
constexpr int kFirstRow = 3;
constexpr int kGrossColumn = 25;
// The longest name the totals keep.
constexpr int kNameLength = 50;

enum Column {
    Number = 1,
    Name,
    FirstAmount,                             // C to L
    FirstQuantity = FirstAmount + kSlots,    // M to V
    HoursWorked = FirstQuantity + kSlots,    // W
    PayslipHours,                            // X
    Gross,                                   // Y
};
static_assert(Gross == kGrossColumn);

// One employee's totals over the range. An empty name means no paid pay
// sheet of the range, or a last one without a name: no sheet row.
struct Earnings {
    QString name;
    std::array<double, kSlots> quantities{};
    double hoursWorked = 0;
    std::array<rtl::Currency, kSlots> amounts{};

    double payslipHours() const { return quantities[0] + quantities[1] + quantities[2]; }
    rtl::Currency gross() const
    {
        rtl::Currency total;
        for (const rtl::Currency &amount : amounts)
            total += amount;
        return total;
    }
};

struct Gathered {
    // By employee number, in ascending order.
    std::map<int, Earnings> byNumber;
    // The highest employee number of any paid pay sheet, in any period.
    int highestPaid = 0;
    // Every pay sheet of the range, paid or not.
    int inRange = 0;
};

QString slotField(const char *stem, int slot)
{
    return QString::fromLatin1(stem) + QString::number(slot);
}

bool isPaid(Table &posted)
{
    return posted.FieldByName(QStringLiteral("Betaal")).AsString() == kPaid;
}

void addPaySheet(Table &posted, Earnings &earnings)
{
    earnings.name = posted.FieldByName(QStringLiteral("Naam")).AsString().left(kNameLength);
    for (int slot = 1; slot <= kSlots; ++slot) {
        // Quantities count to four decimals, as the amounts do.
        earnings.quantities[slot - 1] += rtl::ToCurrency(posted.FieldByName(slotField("Hoev", slot)).AsFloat()).toDouble();
        earnings.amounts[slot - 1] += rtl::ToCurrency(posted.FieldByName(slotField("Bedr", slot)).AsFloat());
    }
    earnings.hoursWorked += posted.FieldByName(QStringLiteral("UreGewerk")).AsFloat();
}

// One pass over the posted pay sheets in the table's order, so that the
// name kept for a number is that of its last paid pay sheet of the range.
Gathered gatherEarnings(Table &posted, int from, int to)
{
    Gathered gathered;
    for (posted.First(); !posted.Eof(); posted.Next()) {
        const int period = posted.FieldByName(QStringLiteral("Periode")).AsInteger();
        const bool inRange = from <= period && period <= to;
        if (inRange)
            ++gathered.inRange;
        if (!isPaid(posted))
            continue;
        const int number = posted.FieldByName(QStringLiteral("Nommer")).AsInteger();
        gathered.highestPaid = std::max(gathered.highestPaid, number);
        if (!inRange)
            continue;
        if (number < 1)
            throw KovaldiError(QStringLiteral("The posted pay sheet of period %1 has the employee number %2; "
                                              "the summary of earnings needs numbers from 1.")
                                   .arg(period)
                                   .arg(number));
        addPaySheet(posted, gathered.byNumber[number]);
    }
    return gathered;
}

QStringList headings(Table &paySheet)
{
    QStringList row{QStringLiteral("Number"), QStringLiteral("Name")};
    for (int slot = 1; slot <= kSlots; ++slot)
        row << paySheet.FieldByName(slotField("Beskr", slot)).AsString();
    for (int slot = 1; slot <= kSlots; ++slot)
        row << slotField("Quantity", slot);
    row << QStringLiteral("HrsWorked") << QStringLiteral("PayslipHrs") << QStringLiteral("Gross");
    return row;
}

// Texts from the tables stay text in the sheet, whatever they begin with.
void writeText(ExportSheet &sheet, int row, int column, const QString &text)
{
    sheet.WriteCell(row, column, QLatin1Char('\'') + text);
}

void writeHeader(ExportSheet &sheet, const QString &payroll, const QString &company, int from, int to,
                 Table &paySheet)
{
    sheet.WriteCell(1, 1, QStringLiteral("Payroll:"));
    writeText(sheet, 1, 2, payroll);
    sheet.WriteCell(1, 3, QStringLiteral("Company Name:"));
    writeText(sheet, 1, 4, company);
    sheet.WriteCell(1, 5, QStringLiteral("Periodno from : %1 to : %2").arg(from).arg(to));
    const QStringList titles = headings(paySheet);
    for (int column = 1; column <= titles.size(); ++column)
        writeText(sheet, 2, column, titles[column - 1]);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), 10);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("B1")), 50);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("C1"), QStringLiteral("Y1")), 10);
}

void writeEarnings(ExportSheet &sheet, int row, int number, const Earnings &earnings)
{
    sheet.WriteCell(row, Number, number);
    writeText(sheet, row, Name, earnings.name);
    for (int slot = 0; slot < kSlots; ++slot)
        sheet.WriteCell(row, FirstAmount + slot, earnings.amounts[slot]);
    for (int slot = 0; slot < kSlots; ++slot)
        sheet.WriteCell(row, FirstQuantity + slot, earnings.quantities[slot]);
    sheet.WriteCell(row, HoursWorked, earnings.hoursWorked);
    sheet.WriteCell(row, PayslipHours, earnings.payslipHours());
    sheet.WriteCell(row, Gross, earnings.gross());
}

}  // namespace

void TFormExcelExport::ExportSummaryOfEarnings()
{
    data::TFormdata &fd = Data();
    const int from = BeginPer();
    const int to = EindPer();
    const Gathered gathered = gatherEarnings(*fd.TableExportBS1, from, to);
    ProgressBar1->setRange(0, gathered.inRange);
    ProgressBar1->setValue(0);

    ExportSheet &sheet = ExcelSheet;
    sheet.OpenExportSheet(kSheetName);
    writeHeader(sheet, ExportPayrollName, ExportCompanyName, from, to, *fd.Table16);

    int row = kFirstRow;
    int caption = 1;
    for (const auto &[number, earnings] : gathered.byNumber) {
        if (earnings.name.isEmpty())
            continue;
        // The bar follows the employee numbers, as far as its end.
        ProgressBar1->setValue(std::min(number, ProgressBar1->maximum()));
        PassMessages();
        SetExportingCaption(caption);
        writeEarnings(sheet, row, number, earnings);
        ++row;
        caption = caption % 4 + 1;
    }
    // The count and the total only once some employee number was paid; the
    // total only over rows written (over none it would take in itself).
    if (gathered.highestPaid > 0) {
        sheet.WriteCell(1, 6, QStringLiteral("NrWorkers: %1").arg(row - kFirstRow));
        if (row > kFirstRow)
            sheet.WriteCell(row, kGrossColumn, QStringLiteral("=Sum(Y3:Y%1)").arg(row - 1));
    }
    showPanel(Panel3);
    sheet.ShowExportSheet();
}

}  // namespace kv::reports
