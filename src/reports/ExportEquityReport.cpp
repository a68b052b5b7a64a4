/*
 * Writes one worksheet row for each employee in Table12, joined in memory with service dates and
 * payment history by employee number. ExportEquityReport runs the dialog, checks the periods and
 * passes the range and the ticked accounts to EquityWriter. The writer loads calendar dates,
 * services and history first, then walks the employee table and looks each number up. The choices
 * live in the form's CDS_Datum, so they are read before the form closes at the end.
 */
#include "reports/ExportEquityReport.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "reports/ExportExcel.h"
#include "reports/UnitSelectPeriods.h"

#include <QHash>

#include <array>
#include <optional>

namespace kv::reports {

using store::Table;

namespace {

// Sizes the header array and sets the right edge of the borders; writeEmployee uses literal column
// numbers, so a new column means changing both.
constexpr int kColumns = 13;
// The same limit stands in the SQL of historyOf and in the fields Acc1 to Acc10 of CDS_Datum; all
// three have to change together.
constexpr int kEarningAccounts = 10;
const QString kSheetName = QStringLiteral("EMPLOYMENT EQUITY");
// The part after the semicolon is for negative numbers: 1234.5 shows as 1 234.50 and -1234.5 as -1
// 234.50.
const QString kAmountFormat = QStringLiteral("# ##0.00;-# ##0.00");

QString dateText(const store::Field &field)
{
    return field.IsNull() ? QString() : rtl::DateToStr(field.AsDate());
}

// What the history gives one employee: the credits of the ticked accounts
// and the tariff of the last account-1 row.
struct EmployeeHistory {
    rtl::Currency total;
    // Stays empty without a row of a ticked account 1 in the range, which is kept distinct from a
    // tariff of 0.
    std::optional<double> rate;
};

// The employment period dates of each employee's last Ontslag record.
struct Service {
    QString from;
    QString to;
};

// Relies on QHash::insert replacing the value of an existing key while the rows arrive in
// ascending Nr. With records Nr 1 and Nr 2 for employee 7, the second insert overwrites the first
// and the dates of Nr 2 remain.
QHash<int, Service> lastServices()
{
    store::Query query(QStringLiteral("LastServices"));
    query.SetDatabaseName(data::payrollFolder());
    query.SetSQL(QStringLiteral("SELECT Nommer, Indiensdatum, Ontslagdatum FROM Ontslag ORDER BY Nommer, Nr"));
    // The subset names the same three columns as the SELECT, so a column added to one must be
    // added to the other.
    if (const store::TableLayout *layout = Table::knownLayout(QStringLiteral("Ontslag")))
        query.SetLayout(layout->subset({QStringLiteral("Nommer"), QStringLiteral("Indiensdatum"),
                                        QStringLiteral("Ontslagdatum")}));
    query.Open();
    QHash<int, Service> services;
    for (query.First(); !query.Eof(); query.Next())
        services.insert(query.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                        {dateText(query.FieldByName(QStringLiteral("Indiensdatum"))),
                         dateText(query.FieldByName(QStringLiteral("Ontslagdatum")))});
    query.Close();
    return services;
}

// The ticked earning accounts' rows of the periods, in account and period
// order per employee.
QHash<int, EmployeeHistory> historyOf(int first, int last, const std::array<bool, kEarningAccounts> &ticked)
{
    store::Query query(QStringLiteral("EquityHistory"));
    query.SetDatabaseName(data::payrollFolder());
    // The bounds on Rekening keep the index account - 1 within 0 to 9. Sorting by Periode and Nr
    // inside an account puts the latest tariff last, which the rate below depends on.
    query.SetSQL(QStringLiteral("SELECT Klok, Rekening, Tarief, Krediet FROM Trsaksie WHERE Periode >= :first "
                                "AND Periode <= :last AND Rekening >= 1 AND Rekening <= 10 "
                                "ORDER BY Klok, Rekening, Periode, Nr"));
    query.SetParam(QStringLiteral("first"), first);
    query.SetParam(QStringLiteral("last"), last);
    query.Open();
    QHash<int, EmployeeHistory> history;
    for (query.First(); !query.Eof(); query.Next()) {
        const int account = query.FieldByName(QStringLiteral("Rekening")).AsInteger();
        if (!ticked[size_t(account - 1)])
            continue;
        // The entry is created only after the tick test, so an employee with nothing but unticked
        // rows gets none.
        EmployeeHistory &h = history[query.FieldByName(QStringLiteral("Klok")).AsInteger()];
        h.total += rtl::ToCurrency(query.FieldByName(QStringLiteral("Krediet")).AsFloat());
        // Later rows overwrite earlier ones: tariffs of 50 in period 3 and 55 in period 4 leave
        // 55.
        if (account == 1)
            h.rate = query.FieldByName(QStringLiteral("Tarief")).AsFloat();
    }
    query.Close();
    return history;
}

// The start date of the first period and the end date of the last, as text;
// empty for a period not in the calendar.
std::pair<QString, QString> rangeTexts(Table &calendar, int first, int last)
{
    store::OpenFor open(calendar);
    const store::ControlsOff quiet(calendar);
    std::pair<QString, QString> texts;
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        const int period = calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
        // Two separate tests, not an else: when first and last are both 5, one calendar row
        // supplies both dates.
        if (period == first)
            texts.first = dateText(calendar.FieldByName(QStringLiteral("Begindatum")));
        if (period == last)
            texts.second = dateText(calendar.FieldByName(QStringLiteral("Einddatum")));
    }
    return texts;
}

QString genderText(const QString &geslag)
{
    if (geslag == QLatin1String("Manlik"))
        return QStringLiteral("Male");
    if (geslag == QLatin1String("Vroulik"))
        return QStringLiteral("Female");
    return {};
}

// Null gives an empty text, so an unanswered field does not read as "False".
QString booleanText(const store::Field &field)
{
    if (field.IsNull())
        return {};
    return field.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
}

// Keeps references to the form and its sheet, so it must not outlive the form.
class EquityWriter {
public:
    EquityWriter(TFormExcelExport &form, std::array<bool, kEarningAccounts> ticked)
        : m_form(form), m_sheet(form.ExcelSheet), m_ticked(ticked)
    {
    }

    void write(int first, int last)
    {
        // These reads come before the sheet is opened, so a query that throws does so before
        // anything is written.
        const auto [start, end] = rangeTexts(*m_form.Data().Table6, first, last);
        const QHash<int, Service> services = lastServices();
        const QHash<int, EmployeeHistory> history = historyOf(first, last, m_ticked);
        m_sheet.OpenExportSheet(kSheetName);
        m_sheet.WriteCell(1, 1, kSheetName);
        m_form.StepExportProgress();
        const QString range = start + QStringLiteral(" - ") + end;
        const QString headers[kColumns] = {QStringLiteral("NO"),
                                           QStringLiteral("NAME"),
                                           QStringLiteral("SURNAME"),
                                           QStringLiteral("LEVEL"),
                                           QStringLiteral("JOB DESCRIPTION"),
                                           QStringLiteral("DATE IN SERVICE"),
                                           QStringLiteral("DISMISSAL DATE"),
                                           QStringLiteral("APPOINTMENT"),
                                           QStringLiteral("GENDER"),
                                           QStringLiteral("RACE"),
                                           QStringLiteral("DISABILITY"),
                                           QStringLiteral("RATE P/H ") + range,
                                           QStringLiteral("TOTAL ") + range};
        for (int c = 0; c < kColumns; ++c)
            m_sheet.WriteCell(2, c + 1, headers[c]);
        m_form.StepExportProgress();

        Table &employees = *m_form.Data().Table12;
        const store::ControlsOff quiet(employees);
        int row = 3;
        for (employees.First(); !employees.Eof(); employees.Next(), ++row) {
            const int number = employees.FieldByName(QStringLiteral("Nommer")).AsInteger();
            // value() gives a default entry for an unknown number, so an employee without services
            // or payments still gets a row, with empty dates, no rate and a zero total.
            writeEmployee(row, employees, services.value(number), history.value(number));
            m_form.StepExportProgress();
        }
    }

private:
    void writeEmployee(int row, Table &e, const Service &service, const EmployeeHistory &history)
    {
        const auto text = [&e](const char *field) { return e.FieldByName(QString::fromLatin1(field)).AsString(); };
        m_sheet.WriteCell(row, 1, QString::number(e.FieldByName(QStringLiteral("Nommer")).AsInteger()));
        m_sheet.WriteText(row, 2, text("Volle voorname"));
        m_sheet.WriteText(row, 3, text("Handelsnaam"));
        m_sheet.WriteText(row, 4, text("Gradering"));
        m_sheet.WriteText(row, 5, text("Posbenaming"));
        m_sheet.WriteCell(row, 6, service.from);
        m_sheet.WriteCell(row, 7, service.to);
        // Any text other than exactly "Aktief", an empty one included, gives "False".
        m_sheet.WriteCell(row, 8,
                          text("Aktief") == QLatin1String("Aktief") ? QStringLiteral("True") : QStringLiteral("False"));
        m_sheet.WriteCell(row, 9, genderText(text("Geslag")));
        m_sheet.WriteText(row, 10, text("Designation"));
        m_sheet.WriteCell(row, 11, booleanText(e.FieldByName(QStringLiteral("Disabled"))));
        if (history.rate)
            m_sheet.WriteText(row, 12, rtl::FloatToStr(*history.rate));
        m_sheet.WriteCell(row, 13, history.total);
        m_sheet.SetNumberFormat(m_sheet.SheetRange(row, 12, row, 13), kAmountFormat);
        m_sheet.SetBorders(m_sheet.SheetRange(row, 1, row, kColumns));
    }

    TFormExcelExport &m_form;
    ExportSheet &m_sheet;
    std::array<bool, kEarningAccounts> m_ticked;
};

std::array<bool, kEarningAccounts> tickedAccounts(store::ClientDataSet &choices)
{
    std::array<bool, kEarningAccounts> ticked{};
    // A record started but not posted is recognised by the Insert state. Without a record the loop
    // does not run and every account stays unticked.
    const bool hasRecord = choices.Active() && (!choices.IsEmpty() || choices.State() == store::DataSetState::Insert);
    for (int n = 1; hasRecord && n <= kEarningAccounts; ++n) {
        const QString tickField = QStringLiteral("Acc") + QString::number(n);
        const store::Field &tick = choices.FieldByName(tickField);
        ticked[size_t(n - 1)] = !tick.IsNull() && tick.AsBoolean();
    }
    return ticked;
}

}  // namespace

void ExportEquityReport(TFormExcelExport &form)
{
    {
        // The dialog works on the form's own data source, so the choices outlast it; the block
        // destroys it before the export starts.
        TFormSelectPeriods dialog(form.DS_Datums, *form.Data().DataSource6, &form);
        if (dialog.ShowModal() != ui::mrOk)
            return;
    }
    const int first = form.BeginPer();
    const int last = form.EindPer();
    if (first == 0 || last == 0) {
        ui::ShowMessage(QStringLiteral("Choose both the \"From Period:\" and the \"To Period:\" in \"Select Periods\". "
                                       "Nothing was exported."));
        return;
    }
    store::Table &employees = *form.Data().Table12;
    store::OpenFor open(employees);
    // One step per employee plus three: after the title, after the headers and after the last row.
    // With 20 employees the bar ends exactly at 23.
    form.BeginExportProgress(employees.RecordCount() + 3);
    try {
        EquityWriter(form, tickedAccounts(form.CDS_Datum)).write(first, last);
        form.StepExportProgress();
        form.ExcelSheet.ShowExportSheet();
    } catch (...) {
        form.EndExportProgress();
        throw;
    }
    form.EndExportProgress();
    // Reached only on success; after an exception the buttons panel is back and the form stays
    // open.
    form.Close();
}

}  // namespace kv::reports
