#include "reports/AccountSummaryExport.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/excel/Cells.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ExportExcel.h"
#include "reports/ExportSheet.h"

#include <QDate>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kv::reports {

using store::Table;

namespace {

constexpr int kAccounts = 24;
constexpr int kFirstAmountColumn = 3;                            // C: account 1
constexpr int kLastColumn = kFirstAmountColumn + kAccounts - 1;  // Z: account 24
const QString kSheetName = QStringLiteral("Excel Summary");
const QString kAmountFormat = QStringLiteral("R# ##0.00;-R# ##0.00");
const QString kGap = QStringLiteral("     ");

using AccountSums = std::array<rtl::Currency, kAccounts>;

rtl::Currency currencyOf(Table &table, const QString &field)
{
    return rtl::ToCurrency(table.FieldByName(field).AsCurrency());
}

// The payment history read once: for every period, each employee's sums of
// the accounts 1 to 24. An employee with rows only of other accounts still
// has his (zero) sums; a period with rows of employees or accounts that
// give no sums still counts as a period with rows.
class HistorySums {
public:
    explicit HistorySums(Table &history)
    {
        store::OpenFor open(history);
        store::ControlsOff quiet(history);
        history.SetFiltered(false);
        history.SetFilter(QString());
        for (history.First(); !history.Eof(); history.Next())
            add(history);
    }

    // Whether any row lies in the periods first to last.
    bool hasRows(int first, int last) const
    {
        const auto from = m_periods.lower_bound(first);
        return from != m_periods.end() && *from <= last && first <= last;
    }

    // The employee's sums over the periods first to last; none when he has
    // no row there.
    std::optional<AccountSums> employee(int klok, int first, int last) const
    {
        std::optional<AccountSums> total;
        for (auto period = m_sums.lower_bound(first); period != m_sums.end() && period->first <= last; ++period) {
            const auto found = period->second.find(klok);
            if (found == period->second.end())
                continue;
            if (!total)
                total.emplace();
            for (int i = 0; i < kAccounts; ++i)
                (*total)[size_t(i)] += found->second[size_t(i)];
        }
        return total;
    }

private:
    void add(Table &history)
    {
        const store::Field &periode = history.FieldByName(QStringLiteral("Periode"));
        const store::Field &klok = history.FieldByName(QStringLiteral("Klok"));
        if (periode.IsNull())
            return;  // a row of no period lies in no period's range
        const int period = periode.AsInteger();
        m_periods.insert(period);
        if (klok.IsNull())
            return;
        AccountSums &sums = m_sums[period][klok.AsInteger()];
        const int account = history.FieldByName(QStringLiteral("Rekening")).AsInteger();
        if (account < 1 || account > kAccounts)
            return;
        // Debiet and Krediet both add to the account.
        sums[size_t(account - 1)] += currencyOf(history, QStringLiteral("Debiet"));
        sums[size_t(account - 1)] += currencyOf(history, QStringLiteral("Krediet"));
    }

    std::set<int> m_periods;
    std::map<int, std::map<int, AccountSums>> m_sums;  // period -> employee -> sums
};

// One block of the sheet: its heading row and the periods it sums; a month
// row that is not set up has no periods.
struct Block {
    std::array<QString, 3> heading;
    std::optional<std::pair<int, int>> periods;
};

// Writes the sheet: the column widths and the title row, then the blocks
// from row 2 down, each followed by an empty row.
class SummaryWriter {
public:
    SummaryWriter(ExportSheet &sheet, const SummaryStep &step) : m_sheet(sheet), m_step(step) {}

    void write(int firstColumnWidth, const std::vector<Block> &blocks)
    {
        data::TFormdata &fd = *data::Formdata;
        Table &employees = *fd.Table12;
        store::OpenFor openEmployees(employees);
        const HistorySums history(*fd.Table21);
        const std::vector<Employee> staff = employeesInOrder(employees);

        m_sheet.OpenExportSheet(kSheetName);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), firstColumnWidth);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("B1")), 30);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(1, kFirstAmountColumn, 1, kLastColumn), 20);
        writeTitle();
        int row = 2;
        for (const Block &block : blocks) {
            if (!block.periods || !history.hasRows(block.periods->first, block.periods->second)) {
                for (size_t i = 0; i < staff.size(); ++i)
                    m_step();
                continue;
            }
            row = writeBlock(row, block, staff, history) + 2;
        }
    }

private:
    struct Employee {
        int number;
        QString name;
    };

    // The employees in the order of the index in force.
    static std::vector<Employee> employeesInOrder(Table &employees)
    {
        std::vector<Employee> out;
        store::ControlsOff quiet(employees);
        for (employees.First(); !employees.Eof(); employees.Next())
            out.push_back({employees.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                           employees.FieldByName(QStringLiteral("Van & voorletters")).AsString()});
        return out;
    }

    void writeTitle()
    {
        Table &company = *data::Formdata->Tablemagt;
        store::OpenFor open(company);
        company.First();
        const QString title = QStringLiteral("Company: ") + company.FieldByName(QStringLiteral("FirmaNaam")).AsString()
            + kGap + QStringLiteral("Payroll: ") + data::mainWindow().Stelsel() + kGap
            + QStringLiteral("DateExported: ") + rtl::DateToStr(QDate::currentDate());
        const CellRange range = m_sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("E1"));
        m_sheet.MergeRange(range);
        m_sheet.WriteCell(1, 1, title);
        m_sheet.SetBorders(range);
    }

    // Writes the block from `row` on; returns the row of its totals.
    int writeBlock(int row, const Block &block, const std::vector<Employee> &staff, const HistorySums &history)
    {
        for (int column = 1; column <= 3; ++column)
            m_sheet.WriteCell(row, column, block.heading[size_t(column - 1)]);
        frame(row, true);
        ++row;
        writeCaptions(row);
        frame(row, true);
        ++row;
        const int firstDataRow = row;
        for (const Employee &employee : staff) {
            m_step();
            const auto sums = history.employee(employee.number, block.periods->first, block.periods->second);
            if (!sums)
                continue;
            m_sheet.WriteCell(row, 1, employee.number);
            writeText(row, 2, employee.name);
            for (int i = 0; i < kAccounts; ++i)
                m_sheet.WriteCell(row, kFirstAmountColumn + i, (*sums)[size_t(i)].toDouble());
            m_sheet.SetNumberFormat(amounts(row), kAmountFormat);
            frame(row, false);
            ++row;
        }
        writeTotals(row, firstDataRow);
        return row;
    }

    void writeCaptions(int row)
    {
        m_sheet.WriteCell(row, 1, QStringLiteral("Employee No"));
        m_sheet.WriteCell(row, 2, QStringLiteral("Employee Name"));
        int column = kFirstAmountColumn;
        Table &accounts = *data::Formdata->Table1;
        store::OpenFor open(accounts);
        {
            store::ControlsOff quiet(accounts);
            for (accounts.First(); !accounts.Eof(); accounts.Next())
                writeText(row, column++, accounts.FieldByName(QStringLiteral("Beskrywing")).AsString());
        }
        for (const char *caption : {"SDL", "Acc 22", "Acc 23", "ETI"})
            m_sheet.WriteCell(row, column++, QString::fromLatin1(caption));
    }

    // Each amount column sums its own cells over the block's employee rows.
    // A block whose rows all belong to employees no longer on the books has
    // no employee rows: its totals are plain zeros, not sums that would
    // take in the caption row and the formula's own cell.
    void writeTotals(int row, int firstDataRow)
    {
        const CellRange names = m_sheet.SheetRange(row, 1, row, 2);
        m_sheet.MergeRange(names);
        m_sheet.SetRangeValue(names, QStringLiteral("Totals :"));
        m_sheet.SetFillColour(names, kExportGrey);
        const int lastDataRow = row - 1;
        for (int i = 0; i < kAccounts; ++i) {
            const int column = kFirstAmountColumn + i;
            if (lastDataRow < firstDataRow) {
                m_sheet.WriteCell(row, column, 0.0);
                continue;
            }
            const QString letter = excel::ColumnName(column);
            m_sheet.WriteCell(row, column,
                              QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(firstDataRow).arg(lastDataRow));
        }
        frame(row, false);
        m_sheet.SetNumberFormat(amounts(row), kAmountFormat);
    }

    // A text of the tables as it stands: a name or description beginning
    // with "=" stays text and does not become a formula of the sheet, and
    // one beginning with an apostrophe keeps it.
    void writeText(int row, int column, const QString &text) { m_sheet.WriteCell(row, column, QLatin1Char('\'') + text); }

    // Borders over A:Z of the row, and the grey fill of heading rows.
    void frame(int row, bool filled)
    {
        const CellRange whole = m_sheet.SheetRange(row, 1, row, kLastColumn);
        m_sheet.SetBorders(whole);
        if (filled)
            m_sheet.SetFillColour(whole, kExportGrey);
    }

    CellRange amounts(int row) const { return m_sheet.SheetRange(row, kFirstAmountColumn, row, kLastColumn); }

    ExportSheet &m_sheet;
    const SummaryStep &m_step;
};

// Writes the sheet and shows it; the form goes back to its buttons either
// way, as after its other exports.
template <typename Write>
void finishSummary(TFormExcelExport &form, Write write)
{
    try {
        write();
        form.ExcelSheet.ShowExportSheet();
    } catch (...) {
        form.EndExportProgress();
        throw;
    }
    form.EndExportProgress();
}

}  // namespace

void WriteSummaryPerPeriod(ExportSheet &sheet, const SummaryStep &step)
{
    Table &calendar = *data::Formdata->Table6;
    store::OpenFor open(calendar);
    std::vector<Block> blocks;
    {
        store::ControlsOff quiet(calendar);
        for (calendar.First(); !calendar.Eof(); calendar.Next()) {
            const int period = calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
            blocks.push_back({{QStringLiteral("Period: ") + calendar.FieldByName(QStringLiteral("Periodenr")).AsString(),
                               QStringLiteral("StartDate: ") + calendar.FieldByName(QStringLiteral("Begindatum")).AsString(),
                               QStringLiteral("EndDate: ") + calendar.FieldByName(QStringLiteral("Einddatum")).AsString()},
                              std::make_pair(period, period)});
        }
    }
    SummaryWriter(sheet, step).write(13, blocks);
}

void WriteSummaryPerMonth(ExportSheet &sheet, Table &months, const SummaryStep &step)
{
    std::vector<Block> blocks;
    {
        store::ControlsOff quiet(months);
        for (months.First(); !months.Eof(); months.Next()) {
            const store::Field &first = months.FieldByName(QStringLiteral("StartPer"));
            const store::Field &last = months.FieldByName(QStringLiteral("EndPer"));
            Block block{{QStringLiteral("Month: ") + months.FieldByName(QStringLiteral("Month")).AsString(),
                         QStringLiteral("StartPeriod: ") + first.AsString(),
                         QStringLiteral("EndPeriod: ") + last.AsString()},
                        std::nullopt};
            if (!first.IsNull() && !last.IsNull())
                block.periods = std::make_pair(first.AsInteger(), last.AsInteger());
            blocks.push_back(block);
        }
    }
    SummaryWriter(sheet, step).write(17, blocks);
}

void ExportAccountSummaryPerPeriod(TFormExcelExport &form)
{
    data::TFormdata &fd = form.Data();
    form.BeginExportProgress(fd.Table12->RecordCount() * fd.Table6->RecordCount());
    finishSummary(form, [&form] { WriteSummaryPerPeriod(form.ExcelSheet, [&form] { form.StepExportProgress(); }); });
}

void ExportAccountSummaryPerMonth(TFormExcelExport &form)
{
    if (!form.RunMonthSetup())
        return;
    form.BeginExportProgress(form.Data().Table12->RecordCount() * form.Table2.RecordCount());
    finishSummary(form, [&form] {
        WriteSummaryPerMonth(form.ExcelSheet, form.Table2, [&form] { form.StepExportProgress(); });
    });
}

}  // namespace kv::reports
