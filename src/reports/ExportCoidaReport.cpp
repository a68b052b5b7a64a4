#include "reports/ExportCoidaReport.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "reports/ExportExcel.h"

#include <QHash>

#include <array>

namespace kv::reports {

using store::Table;

namespace {

constexpr int kMonths = 12;
constexpr int kFirstMonthColumn = 3;                       // C: March
constexpr int kTotalColumn = kFirstMonthColumn + kMonths;  // O
const QString kSheetName = QStringLiteral("W.As.8 Actual");
const QString kAmountFormat = QStringLiteral("R# ##0.00;-R# ##0.00");
const char *const MonthColumnTitles[kMonths] = {"MAR", "APR", "MAY", "JUN", "JUL", "AUG",
                                                "SEP", "OCT", "NOV", "DEC", "JAN", "FEB"};

using MonthPeriods = std::array<std::pair<int, int>, kMonths>;
using MonthAmounts = std::array<rtl::Currency, kMonths>;

// The first twelve rows of the month table, March first, or why they give
// no return: fewer than twelve rows, or a month without its first or last
// period, which would show every employee as earning nothing that month.
struct MonthTable {
    MonthPeriods periods{};
    QString refusal;
};

MonthTable monthPeriods(Table &months)
{
    MonthTable table;
    int rowCount = 0;
    const store::ControlsOff quiet(months);
    for (months.First(); !months.Eof() && rowCount < kMonths; months.Next(), ++rowCount) {
        const store::Field &first = months.FieldByName(QStringLiteral("StartPer"));
        const store::Field &last = months.FieldByName(QStringLiteral("EndPer"));
        if (first.IsNull() || last.IsNull()) {
            QString month = months.FieldByName(QStringLiteral("Month")).AsString().trimmed();
            if (month.isEmpty())
                month = QString::fromLatin1(MonthColumnTitles[rowCount]);
            table.refusal = QStringLiteral("The month %1 of the month table (Rekon) has no %2 period: set up every "
                                           "month in the month setup first. Nothing was exported.")
                                .arg(month, first.IsNull() ? QStringLiteral("first") : QStringLiteral("last"));
            return table;
        }
        table.periods[size_t(rowCount)] = std::make_pair(first.AsInteger(), last.AsInteger());
    }
    if (rowCount < kMonths)
        table.refusal = QStringLiteral("The month table (Rekon) holds %1 of the twelve months March to February: "
                                       "set up every month in the month setup first. Nothing was exported.")
                            .arg(rowCount);
    return table;
}

// Each employee's posted earnings in each month of the table. The posted
// sheets are read in the table's own order, one pass over the file, and
// added up here: a grouped query would walk them in the order of the
// period index and read the file's pages over and over. Each amount is
// taken in four decimals as SQL rounds it, so the sums are exact; a sheet
// counts in every month whose periods take in its period.
QHash<int, MonthAmounts> postedEarnings(data::TFormdata &fd, const MonthPeriods &months)
{
    store::Table &posted = *fd.Table25;
    store::StatementLease st = posted.database().prepare(
        QStringLiteral("SELECT Nommer, Periode, CAST(ROUND(Totverd * 10000) AS INTEGER) FROM %1")
            .arg(posted.qualifiedName()));
    QHash<int, MonthAmounts> earnings;
    while (st.step()) {
        if (st.columnIsNull(0) || st.columnIsNull(1))
            continue;
        const int period = int(st.columnInt(1));
        MonthAmounts *amounts = nullptr;
        for (size_t m = 0; m < months.size(); ++m) {
            if (period < months[m].first || period > months[m].second)
                continue;
            if (!amounts)
                amounts = &earnings[int(st.columnInt(0))];
            (*amounts)[m] += rtl::Currency::fromUnits(st.columnInt(2));
        }
    }
    return earnings;
}

// One row of the sheet: a pay sheet's employee number and name.
struct ListedSheet {
    int number = 0;
    QString name;
};

// The pay sheets of the current period in employee-number order. While
// the clerk's filter on the pay sheets stands, the sheets it lets through,
// in the order of the pay sheets' cursor.
QList<ListedSheet> listedSheets(Table &sheets)
{
    QList<ListedSheet> listed;
    if (sheets.Filtered()) {
        store::OpenFor open(sheets);
        const store::ControlsOff quiet(sheets);
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            listed.append({sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                           sheets.FieldByName(QStringLiteral("Naam")).AsString()});
        return listed;
    }
    store::StatementLease st = sheets.database().prepare(
        QStringLiteral("SELECT Nommer, Naam FROM %1 ORDER BY Nommer, rowid").arg(sheets.qualifiedName()));
    while (st.step())
        listed.append({int(st.columnInt(0)), st.columnText(1)});
    return listed;
}

class CoidaWriter {
public:
    CoidaWriter(TFormExcelExport &form, const MonthPeriods &months)
        : m_form(form), m_sheet(form.ExcelSheet), m_months(months)
    {
    }

    void write()
    {
        const QHash<int, MonthAmounts> earnings = postedEarnings(m_form.Data(), m_months);
        m_sheet.OpenExportSheet(kSheetName);
        m_sheet.WriteCell(1, 1, QStringLiteral("ACTUAL EARNINGS: EMPLOYEES    PAYROLL: ") + ExportPayrollName);
        m_form.StepExportProgress();
        writeHeadings();
        m_form.StepExportProgress();

        int row = 3;
        for (const ListedSheet &listed : listedSheets(*m_form.Data().Table16)) {
            const MonthAmounts amounts = earnings.value(listed.number);
            m_sheet.WriteCell(row, 1, QString::number(listed.number));
            m_sheet.WriteText(row, 2, listed.name);
            writeAmounts(row, amounts);
            for (int m = 0; m < kMonths; ++m) {
                m_totals[size_t(m)] += amounts[size_t(m)];
                if (amounts[size_t(m)] != rtl::Currency())
                    ++m_counts[size_t(m)];
            }
            ++m_listed;
            ++row;
            m_form.StepExportProgress();
        }
        // The employee rows' formats, set once over all of them.
        if (row > 3) {
            m_sheet.SetNumberFormat(m_sheet.SheetRange(3, kFirstMonthColumn, row - 1, kTotalColumn), kAmountFormat);
            m_sheet.SetBorders(m_sheet.SheetRange(3, 1, row - 1, kTotalColumn));
        }
        m_sheet.WriteCell(row, 1, QStringLiteral("Total:"));
        writeAmounts(row, m_totals);
        m_sheet.SetNumberFormat(m_sheet.SheetRange(row, kFirstMonthColumn, row, kTotalColumn), kAmountFormat);
        m_form.StepExportProgress();
        ++row;
        m_sheet.WriteCell(row, 1, QStringLiteral("Count:"));
        for (int m = 0; m < kMonths; ++m)
            m_sheet.WriteCell(row, kFirstMonthColumn + m, m_counts[size_t(m)]);
        m_sheet.WriteCell(row, kTotalColumn, m_listed);
        m_form.StepExportProgress();
    }

private:
    void writeHeadings()
    {
        m_sheet.WriteCell(2, 1, QStringLiteral("Payroll No."));
        m_sheet.WriteCell(2, 2, QStringLiteral("Employee"));
        for (int m = 0; m < kMonths; ++m)
            m_sheet.WriteCell(2, kFirstMonthColumn + m, QString::fromLatin1(MonthColumnTitles[m]));
        m_sheet.WriteCell(2, kTotalColumn, QStringLiteral("TOTAL"));
    }

    // The twelve amounts and their total.
    void writeAmounts(int row, const MonthAmounts &amounts)
    {
        rtl::Currency total;
        for (int m = 0; m < kMonths; ++m) {
            m_sheet.WriteCell(row, kFirstMonthColumn + m, amounts[size_t(m)]);
            total += amounts[size_t(m)];
        }
        m_sheet.WriteCell(row, kTotalColumn, total);
    }

    TFormExcelExport &m_form;
    ExportSheet &m_sheet;
    const MonthPeriods &m_months;
    MonthAmounts m_totals;
    std::array<int, kMonths> m_counts{};
    int m_listed = 0;
};

}  // namespace

void ExportCoidaReport(TFormExcelExport &form)
{
    if (!form.RunMonthSetup())
        return;
    const MonthTable months = monthPeriods(form.Table2);
    if (!months.refusal.isEmpty()) {
        ui::ShowMessage(months.refusal);
        return;
    }
    store::Table &employees = *form.Data().Table12;
    store::OpenFor open(employees);
    form.BeginExportProgress(employees.RecordCount() + 3);
    try {
        CoidaWriter(form, months.periods).write();
        form.ExcelSheet.ShowExportSheet();
    } catch (...) {
        form.EndExportProgress();
        throw;
    }
    form.EndExportProgress();
}

}  // namespace kv::reports
