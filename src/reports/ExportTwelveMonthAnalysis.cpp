#include "reports/ExportTwelveMonthAnalysis.h"

#include "data/Unitdata.h"
#include "platform/excel/Cells.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ExportExcel.h"
#include "reports/ExportSheet.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace kv::reports {

using store::Table;

namespace {

constexpr int kSlots = 20;              // ten earning slots, then ten deduction slots
constexpr int kFirstMonthColumn = 3;    // C: March
constexpr int kLastMonthColumn = 14;    // N: February
constexpr int kTotalColumn = 15;        // O
const QString kSheetName = QStringLiteral("12 Month Analysis");
const QString kSdl = QStringLiteral("21");
const QString kEti = QStringLiteral("24");
const QStringList kMonths{QStringLiteral("Mar"), QStringLiteral("Apr"), QStringLiteral("May"),
                          QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                          QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"),
                          QStringLiteral("Dec"), QStringLiteral("Jan"), QStringLiteral("Feb")};

rtl::Currency currencyOf(const store::Field &field)
{
    return field.IsNull() ? rtl::Currency() : rtl::ToCurrency(field.AsFloat());
}

// The sums of one employee's posted pay sheets over some periods: the line
// amounts of the twenty slots and the SDL.
struct SlotSums {
    std::array<rtl::Currency, kSlots> lines;
    rtl::Currency sdl;

    void add(const SlotSums &other)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i] += other.lines[i];
        sdl += other.sdl;
    }
};

// The periods of one month, both ends included; none when they select
// nothing.
using Periods = std::optional<std::pair<int, int>>;

// One employee's posted pay sheets, read once, by period. The number and
// name are those of his first posted pay sheet.
struct PostedSheets {
    int number = 0;
    QString name;
    std::map<int, SlotSums> byPeriod;

    SlotSums over(const Periods &periods) const
    {
        SlotSums total;
        if (!periods)
            return total;
        for (auto p = byPeriod.lower_bound(periods->first); p != byPeriod.end() && p->first <= periods->second; ++p)
            total.add(p->second);
        return total;
    }
};

SlotSums slotSumsOf(Table &posted)
{
    SlotSums sums;
    for (int n = 1; n <= 10; ++n) {
        sums.lines[size_t(n - 1)] = currencyOf(posted.FieldByName(QStringLiteral("Bedr%1").arg(n)));
        sums.lines[size_t(n + 9)] = currencyOf(posted.FieldByName(QStringLiteral("Bedrag%1").arg(n)));
    }
    sums.sdl = currencyOf(posted.FieldByName(QStringLiteral("SDLAmount")));
    return sums;
}

// None when the employee has no posted pay sheet, or his first one (in
// period order) has no name.
std::optional<PostedSheets> readPosted(Table &posted, int employee)
{
    const store::KeepFilter filter(posted, QStringLiteral("(Nommer = '%1')").arg(employee));
    const store::ControlsOff quiet(posted);
    posted.First();
    if (posted.Eof() || posted.FieldByName(QStringLiteral("Naam")).AsString().isEmpty())
        return std::nullopt;
    PostedSheets sheets;
    sheets.number = posted.FieldByName(QStringLiteral("Nommer")).AsInteger();
    sheets.name = posted.FieldByName(QStringLiteral("Naam")).AsString();
    for (; !posted.Eof(); posted.Next()) {
        const store::Field &period = posted.FieldByName(QStringLiteral("Periode"));
        if (!period.IsNull())  // a sheet of no period lies in no month
            sheets.byPeriod[period.AsInteger()].add(slotSumsOf(posted));
    }
    return sheets;
}

// The month rows in their own order. A month whose first or last period is
// not set takes the calendar's last period, for its amounts and its SDL
// alike.
std::vector<Periods> monthPeriods(Table &months, const Periods &lastPeriod)
{
    std::vector<Periods> out;
    const store::ControlsOff quiet(months);
    for (months.First(); !months.Eof(); months.Next()) {
        const store::Field &first = months.FieldByName(QStringLiteral("StartPer"));
        const store::Field &last = months.FieldByName(QStringLiteral("EndPer"));
        if (first.IsNull() || last.IsNull())
            out.push_back(lastPeriod);
        else
            out.push_back(std::make_pair(first.AsInteger(), last.AsInteger()));
    }
    return out;
}

class AnalysisWriter {
public:
    explicit AnalysisWriter(TFormExcelExport &form) : m_form(form), m_sheet(form.ExcelSheet), m_fd(form.Data()) {}

    void write()
    {
        readCalendar();
        m_months = monthPeriods(m_form.Table2, m_lastPeriod);
        m_sheet.OpenExportSheet(kSheetName);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), 10);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("B1")), 30);
        m_sheet.SetColumnWidth(m_sheet.SheetRange(QStringLiteral("C1"), QStringLiteral("O1")), 10);
        writeText(1, 1, ExportCompanyName);
        writeText(1, 2, ExportPayrollName);
        int row = 2;
        fillTotals();

        Table &employees = *m_fd.Table12;
        const store::ControlsOff quiet(employees);
        for (employees.First(); !employees.Eof(); employees.Next()) {
            const int number = employees.FieldByName(QStringLiteral("Nommer")).AsInteger();
            if (const auto posted = readPosted(*m_fd.TableExportBS1, number))
                row = writeBlock(row + 1, *posted, employees) + 1;
            m_form.StepExportProgress();
        }
        writeSummary(row + 1);
    }

private:
    // The year of the month captions and the period of months not set up.
    void readCalendar()
    {
        Table &calendar = *m_fd.Table6;
        const store::ControlsOff quiet(calendar);
        calendar.First();
        if (calendar.Eof())
            return;
        m_year = calendar.FieldByName(QStringLiteral("Einddatum")).AsDate().year();
        calendar.Last();
        const int last = calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
        m_lastPeriod = std::make_pair(last, last);
    }

    // The accounts, then SDL and ETI, each with its months empty.
    void fillTotals()
    {
        store::ClientDataSet &totals = m_form.CDS_GrootTotaal;
        totals.EmptyDataSet();
        Table &accounts = *m_fd.Table1;
        const store::ControlsOff quiet(accounts);
        const auto append = [&totals](const QString &acc, const QString &description) {
            totals.Append();
            totals.FieldByName(QStringLiteral("Acc")).SetAsString(acc);
            totals.FieldByName(QStringLiteral("Description")).SetAsString(description);
            totals.Post();
        };
        for (accounts.First(); !accounts.Eof(); accounts.Next())
            append(accounts.FieldByName(QStringLiteral("No")).AsString(),
                   accounts.FieldByName(QStringLiteral("Beskrywing")).AsString());
        append(kSdl, QStringLiteral("SDL"));
        append(kEti, QStringLiteral("ETI"));
    }

    // Adds the amount to the month of the column in the totals records the
    // predicate picks; columns past February add nowhere.
    template <typename Pick>
    void addToTotals(int column, rtl::Currency amount, Pick pick)
    {
        if (column < kFirstMonthColumn || column > kLastMonthColumn)
            return;
        store::ClientDataSet &totals = m_form.CDS_GrootTotaal;
        const QString month = kMonths[column - kFirstMonthColumn];
        for (totals.First(); !totals.Eof(); totals.Next()) {
            if (!pick(totals))
                continue;
            totals.Edit();
            store::Field &field = totals.FieldByName(month);
            field.SetValue((currencyOf(field) + amount).toDouble());
            totals.Post();
        }
    }
    void addToAccount(const QString &acc, int column, rtl::Currency amount)
    {
        addToTotals(column, amount, [&acc](store::DataSet &t) {
            return t.FieldByName(QStringLiteral("Acc")).AsString() == acc;
        });
    }
    void addToEti(int column, rtl::Currency amount)
    {
        const int last = m_form.CDS_GrootTotaal.RecordCount();
        int position = 0;
        addToTotals(column, amount, [&](store::DataSet &) { return ++position == last; });
    }

    // Writes the block from `row` on; returns its ETI row.
    int writeBlock(int row, const PostedSheets &posted, Table &employee)
    {
        const int first = row;
        m_sheet.WriteCell(row, 1, QString::number(posted.number));
        writeText(row, 2, posted.name);
        m_sheet.WriteCell(row, 3, QLatin1Char('\'') + employee.FieldByName(QStringLiteral("ID nommer")).AsString());
        writeCaptions(++row);
        m_sheet.SetFillColour(m_sheet.SheetRange(first, 1, row, kTotalColumn), kExportGrey);

        std::vector<SlotSums> sums;
        for (const Periods &periods : m_months)
            sums.push_back(posted.over(periods));
        row = writeAccounts(row + 1, sums);
        writeSdl(row, sums);
        writeEti(++row, posted.number);
        m_sheet.SetBorders(m_sheet.SheetRange(first, 1, row, kTotalColumn));
        return row;
    }

    void writeCaptions(int row)
    {
        m_sheet.WriteCell(row, 1, QStringLiteral("Account"));
        m_sheet.WriteCell(row, 2, QStringLiteral("Description"));
        for (int i = 0; i < kMonths.size(); ++i) {
            const QString year = m_year ? QString::number(*m_year + (i >= 10 ? 1 : 0)) : QString();
            m_sheet.WriteCell(row, kFirstMonthColumn + i, kMonths[i] + year);
        }
        m_sheet.WriteCell(row, kTotalColumn, QStringLiteral("Total"));
    }

    // One row per account from `row` on; the k-th account takes slot k, an
    // account past the twentieth has no slot and shows zeros. Returns the
    // row after the last.
    int writeAccounts(int row, const std::vector<SlotSums> &sums)
    {
        Table &accounts = *m_fd.Table1;
        const store::ControlsOff quiet(accounts);
        int k = 1;
        for (accounts.First(); !accounts.Eof(); accounts.Next(), ++k, ++row) {
            m_sheet.WriteCell(row, 1, accounts.FieldByName(QStringLiteral("No")).AsString());
            writeText(row, 2, accounts.FieldByName(QStringLiteral("Beskrywing")).AsString());
            int column = kFirstMonthColumn;
            for (const SlotSums &month : sums) {
                const rtl::Currency amount = k <= kSlots ? month.lines[size_t(k - 1)] : rtl::Currency();
                m_sheet.WriteCell(row, column, amount);
                addToAccount(QString::number(k), column, amount);
                ++column;
            }
            writeRowSum(row);
        }
        return row;
    }

    void writeSdl(int row, const std::vector<SlotSums> &sums)
    {
        m_sheet.WriteCell(row, 1, kSdl);
        m_sheet.WriteCell(row, 2, QStringLiteral("SDL"));
        int column = kFirstMonthColumn;
        for (const SlotSums &month : sums) {
            addToAccount(kSdl, column, month.sdl);
            m_sheet.WriteCell(row, column++, month.sdl);
        }
        writeRowSum(row);
    }

    // The employee's monthly ETI records in their order: January and
    // February after December; a later record of a month replaces the
    // earlier one's cell, while the totals take both.
    void writeEti(int row, int number)
    {
        m_sheet.WriteCell(row, 1, kEti);
        m_sheet.WriteCell(row, 2, QStringLiteral("ETI"));
        Table &eti = *m_fd.TableETI_pers;
        eti.FollowMaster();
        {
            const store::KeepFilter filter(eti, QStringLiteral("(No = '%1')").arg(number));
            const store::ControlsOff quiet(eti);
            for (eti.First(); !eti.Eof(); eti.Next()) {
                const int month = eti.FieldByName(QStringLiteral("Month")).AsInteger();
                if (month < 1 || month > 12)
                    continue;
                const int column = month >= 3 ? month : month + 12;
                const rtl::Currency amount = currencyOf(eti.FieldByName(QStringLiteral("ETI")));
                m_sheet.WriteCell(row, column, amount);
                addToEti(column, amount);
            }
        }
        writeRowSum(row);
    }

    void writeRowSum(int row)
    {
        m_sheet.WriteCell(row, kTotalColumn, QStringLiteral("=SUM(C%1:N%1)").arg(row));
    }

    void writeSummary(int row)
    {
        const int first = row;
        m_sheet.WriteCell(row, 2, QStringLiteral("Summary"));
        writeCaptions(++row);
        m_sheet.SetFillColour(m_sheet.SheetRange(first, 1, row, kTotalColumn), kExportGrey);
        store::ClientDataSet &totals = m_form.CDS_GrootTotaal;
        for (totals.First(); !totals.Eof(); totals.Next()) {
            ++row;
            writeText(row, 1, totals.FieldByName(QStringLiteral("Acc")).AsString());
            writeText(row, 2, totals.FieldByName(QStringLiteral("Description")).AsString());
            for (int i = 0; i < kMonths.size(); ++i)
                m_sheet.WriteCell(row, kFirstMonthColumn + i, currencyOf(totals.FieldByName(kMonths[i])));
            m_sheet.WriteCell(row, kTotalColumn, currencyOf(totals.FieldByName(QStringLiteral("Total"))));
        }
        m_sheet.SetBorders(m_sheet.SheetRange(first, 1, row, kTotalColumn));
    }

    // A text of the tables as it stands: one beginning with "=" stays text
    // and does not become a formula, one beginning with an apostrophe keeps it.
    void writeText(int row, int column, const QString &text)
    {
        m_sheet.WriteCell(row, column, QLatin1Char('\'') + text);
    }

    TFormExcelExport &m_form;
    ExportSheet &m_sheet;
    data::TFormdata &m_fd;
    std::optional<int> m_year;
    Periods m_lastPeriod;
    std::vector<Periods> m_months;
};

// The totals start empty for the next run, however this one ended.
void resetTotals(store::ClientDataSet &totals)
{
    totals.Close();
    totals.CreateDataSet();
}

}  // namespace

void ExportTwelveMonthAnalysis(TFormExcelExport &form)
{
    if (!form.RunMonthSetup())
        return;
    form.BeginExportProgress(form.Data().Table12->RecordCount());
    try {
        AnalysisWriter(form).write();
        form.ExcelSheet.ShowExportSheet();
    } catch (...) {
        resetTotals(form.CDS_GrootTotaal);
        form.EndExportProgress();
        throw;
    }
    resetTotals(form.CDS_GrootTotaal);
    form.EndExportProgress();
}

}  // namespace kv::reports
