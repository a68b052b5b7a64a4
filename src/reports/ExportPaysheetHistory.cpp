// "Paysheet History": every posted pay sheet of a range of periods, one
// sheet row each, as posting stored it (corrections made later to the
// payment history do not show here), with the employee's identity details,
// the pay period's dates and the employment dates that fall in it.

#include "reports/ExportExcel.h"

#include "data/TaxNumber.h"
#include "data/Unitdata.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"

#include <QProgressBar>
#include <QStringList>

#include <optional>

namespace kv::reports {

namespace {

using store::Table;

const QString kSheetName = QStringLiteral("Paysheet History");

QStringList slotHeadings(const QString &stem)
{
    QStringList headings;
    for (int n = 1; n <= 10; ++n)
        headings << stem + QString::number(n);
    return headings;
}

QStringList headings()
{
    QStringList row{QStringLiteral("Period"),      QStringLiteral("Number"),      QStringLiteral("Name"),
                    QStringLiteral("Workgroup"),   QStringLiteral("Pay Method"),  QStringLiteral("GrossAmount"),
                    QStringLiteral("CashPortion"), QStringLiteral("Deductions"),  QStringLiteral("Netto"),
                    QStringLiteral("Paid Out")};
    row << slotHeadings(QStringLiteral("Earning")) << slotHeadings(QStringLiteral("Deduction"))
        << slotHeadings(QStringLiteral("Tariff")) << slotHeadings(QStringLiteral("Quantity"));
    row << QStringLiteral("TaxableAmount") << QStringLiteral("SDLCalcTot") << QStringLiteral("SDLContribution")
        << QStringLiteral("MedicalCapped") << QStringLiteral("TaxIncentive") << QStringLiteral("HoursWorked")
        << QStringLiteral("LeaveInc") << QStringLiteral("LeaveBalance");
    row << slotHeadings(QStringLiteral("Balance"));
    row << QStringLiteral("ID Number") << QStringLiteral("PassportNo") << QStringLiteral("Tax number")
        << QStringLiteral("Birthdate") << QStringLiteral("Gender") << QStringLiteral("Equity")
        << QStringLiteral("Message") << QStringLiteral("Posbenaming") << QStringLiteral("PerStartDate")
        << QStringLiteral("PerEndDate") << QStringLiteral("Date Employed") << QStringLiteral("Date Dismissed");
    return row;
}

// The columns from the identity number on.
enum Column {
    IdNumber = 69,
    PassportNo,
    TaxNumber,
    Birthdate,
    Gender,
    Equity,
    Message,
    JobTitle,
    PeriodStart,
    PeriodEnd,
    Employed,
    Dismissed,
};

struct Width {
    const char *first;
    const char *last;
    int width;
};

constexpr Width kWidths[] = {
    {"A1", "B1", 10},  {"C1", "C1", 40},   {"D1", "BP1", 20},  {"BQ1", "BR1", 30},
    {"BS1", "BV1", 20}, {"BW1", "BW1", 100}, {"BX1", "BX1", 30}, {"BY1", "CB1", 15},
};

// The pay sheet keeps the balances of deduction slots 1 and 2 in Bal9 and
// Bal10, those of slots 3 to 10 in Bal1 to Bal8.
constexpr int kBalanceOfSlot[] = {9, 10, 1, 2, 3, 4, 5, 6, 7, 8};

QString filterOf(int from, int to)
{
    return QStringLiteral("(Periode <= '%1') and (Periode >= '%2')").arg(to).arg(from);
}

// One sheet row, written from left to right.
class RowWriter {
public:
    RowWriter(ExportSheet &sheet, Table &source, int row) : m_sheet(sheet), m_source(source), m_row(row) {}

    void whole(const char *field) { m_sheet.WriteCell(m_row, m_column++, value(field).AsInteger()); }
    void text(const char *field) { m_sheet.WriteCell(m_row, m_column++, value(field).AsString()); }
    void currency(const QString &field) { m_sheet.WriteCell(m_row, m_column++, rtl::ToCurrency(value(field).AsFloat())); }
    void floating(const QString &field) { m_sheet.WriteCell(m_row, m_column++, value(field).AsFloat()); }
    // Two decimals as text.
    void formatted(const char *field)
    {
        m_sheet.WriteCell(m_row, m_column++, rtl::FixedText(value(field).AsFloat(), 2));
    }
    void tenSlots(const char *stem, void (RowWriter::*write)(const QString &))
    {
        for (int n = 1; n <= 10; ++n)
            (this->*write)(QString::fromLatin1(stem) + QString::number(n));
    }
    int column() const { return m_column; }

private:
    store::Field &value(const QString &field) { return m_source.FieldByName(field); }
    store::Field &value(const char *field) { return value(QString::fromLatin1(field)); }

    ExportSheet &m_sheet;
    Table &m_source;
    int m_row;
    int m_column = 1;
};

void writeOwnColumns(ExportSheet &sheet, Table &posted, int row)
{
    RowWriter out(sheet, posted, row);
    out.whole("Periode");
    out.whole("Nommer");
    out.text("Naam");
    out.text("Werkspan");
    out.text("Betaalmetode");
    for (const char *total : {"Totverd", "Kontver", "Totaft", "Netto", "Nkleing"})
        out.currency(QString::fromLatin1(total));
    out.tenSlots("Bedr", &RowWriter::currency);
    out.tenSlots("Bedrag", &RowWriter::currency);
    out.tenSlots("Tarief", &RowWriter::currency);
    out.tenSlots("Hoev", &RowWriter::floating);
    for (const char *amount : {"BelasbareBedr", "SDLCalcTot", "SDLAmount", "Medcapped", "ETI"})
        out.currency(QString::fromLatin1(amount));
    out.floating(QStringLiteral("UreGewerk"));
    out.formatted("Verlofink");
    out.formatted("Verlofbal");
    for (const int balance : kBalanceOfSlot)
        out.currency(QStringLiteral("Bal%1").arg(balance));
}

// The identity columns from the employee record of the current pay sheet
// of that number; left empty when there is none.
void writeIdentity(ExportSheet &sheet, data::TFormdata &fd, Table &posted, int row)
{
    const int number = posted.FieldByName(QStringLiteral("Nommer")).AsInteger();
    if (fd.TableExport2->FindKey({number})) {
        Table &employee = *fd.TableExport3;
        employee.FollowMaster();
        const auto text = [&employee](const char *field) {
            return employee.FieldByName(QString::fromLatin1(field)).AsString();
        };
        sheet.WriteCell(row, IdNumber, QLatin1Char('\'') + text("ID nommer"));
        sheet.WriteCell(row, PassportNo, QLatin1Char('\'') + text("Paspoortno"));
        sheet.WriteCell(row, TaxNumber,
                        QLatin1Char('\'')
                            + data::taxNumberText(employee.FieldByName(QStringLiteral("Belasting nr")).Value()));
        sheet.WriteCell(row, Birthdate, employee.FieldByName(QStringLiteral("Geboortedatum")).AsDate());
        sheet.WriteCell(row, Gender, text("Geslag"));
        sheet.WriteCell(row, Equity, text("Designation"));
        sheet.WriteCell(row, Message, posted.FieldByName(QStringLiteral("Koevert_boodskap")).AsString());
        sheet.WriteCell(row, JobTitle, text("Posbenaming"));
    } else {
        sheet.WriteCell(row, Message, posted.FieldByName(QStringLiteral("Koevert_boodskap")).AsString());
    }
}

struct PayPeriod {
    QDate begin;
    QDate end;

    // Both days included; an empty date lies in no period.
    bool contains(const QDate &day) const { return day.isValid() && begin <= day && day <= end; }
};

// The period's dates; nullopt when the calendar no longer holds it.
std::optional<PayPeriod> writePeriod(ExportSheet &sheet, Table &calendar, Table &posted, int row)
{
    if (!calendar.FindKey({posted.FieldByName(QStringLiteral("Periode")).AsInteger()}))
        return std::nullopt;
    const PayPeriod period{calendar.FieldByName(QStringLiteral("Begindatum")).AsDate(),
                           calendar.FieldByName(QStringLiteral("Einddatum")).AsDate()};
    sheet.WriteCell(row, PeriodStart, period.begin);
    sheet.WriteCell(row, PeriodEnd, period.end);
    return period;
}

// "Date Employed" is the start of the last employment period that began or
// ended within the pay period, else the start of the first one; "Date
// Dismissed" the end of the last one that ended within it, else empty. An
// employee no longer on the books gets neither.
void writeEmployment(ExportSheet &sheet, data::TFormdata &fd, Table &posted, const std::optional<PayPeriod> &period,
                     int row)
{
    Table &employees = *fd.Table12;
    if (!employees.Locate(QStringLiteral("Nommer"), posted.FieldByName(QStringLiteral("Nommer")).AsInteger()))
        return;
    Table &spells = *fd.TableOntslag;
    spells.FollowMaster();
    spells.First();
    QDate employed = spells.IsEmpty() ? QDate() : spells.FieldByName(QStringLiteral("Indiensdatum")).AsDate();
    QDate dismissed;
    if (period)
        for (; !spells.Eof(); spells.Next()) {
            const QDate start = spells.FieldByName(QStringLiteral("Indiensdatum")).AsDate();
            const QDate end = spells.FieldByName(QStringLiteral("Ontslagdatum")).AsDate();
            if (period->contains(end)) {
                employed = start;
                dismissed = end;
            }
            if (period->contains(start))
                employed = start;
        }
    sheet.WriteCell(row, Employed, employed);
    if (dismissed.isValid())
        sheet.WriteCell(row, Dismissed, dismissed);
}

// Takes the period filter off the posted pay sheets however the export ends,
// so that no other form finds the table filtered.
class PeriodFilter {
public:
    PeriodFilter(Table &posted, int from, int to) : m_posted(posted)
    {
        posted.SetFilter(filterOf(from, to));
        posted.SetFiltered(true);
    }
    ~PeriodFilter()
    {
        try {
            m_posted.SetFiltered(false);
            m_posted.SetFilter(QString());
        } catch (...) {
            // The error that ended the export is the one to show.
        }
    }
    PeriodFilter(const PeriodFilter &) = delete;
    PeriodFilter &operator=(const PeriodFilter &) = delete;

private:
    Table &m_posted;
};

}  // namespace

void TFormExcelExport::ExportPaysheetHistory()
{
    data::TFormdata &fd = Data();
    const int from = BeginPer();
    const int to = EindPer();
    ExportSheet &sheet = ExcelSheet;
    sheet.OpenExportSheet(kSheetName);

    sheet.WriteCell(1, 1, QStringLiteral("Payroll:"));
    sheet.WriteCell(1, 2, ExportPayrollName);
    sheet.WriteCell(1, 3, QStringLiteral("Company Name:"));
    sheet.WriteCell(1, 4, ExportCompanyName);
    const QStringList titles = headings();
    for (int column = 1; column <= titles.size(); ++column)
        sheet.WriteCell(2, column, titles[column - 1]);
    for (const Width &w : kWidths)
        sheet.SetColumnWidth(sheet.SheetRange(QString::fromLatin1(w.first), QString::fromLatin1(w.last)), w.width);

    Table &posted = *fd.TableExportBS1;
    const store::ControlsOff quietEmployees(*fd.Table12);
    {
        const PeriodFilter range(posted, from, to);
        posted.First();
        ProgressBar1->setRange(0, posted.RecordCount());
        ProgressBar1->setValue(0);
        int row = 3;
        int written = 0;
        int caption = 1;
        for (posted.First(); !posted.Eof(); posted.Next()) {
            SetExportingCaption(caption);
            ProgressBar1->setValue(++written);
            writeOwnColumns(sheet, posted, row);
            writeIdentity(sheet, fd, posted, row);
            writeEmployment(sheet, fd, posted, writePeriod(sheet, *fd.Table6, posted, row), row);
            caption = caption % 4 + 1;
            ++row;
        }
    }
    showPanel(Panel3);
    sheet.ShowExportSheet();
}

}  // namespace kv::reports
