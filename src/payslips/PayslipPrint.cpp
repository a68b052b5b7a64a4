/*
 * Carries a payslip print from the options dialog to the preview. printPayslips sets up two scope
 * objects, shows the dialog, reads the choices back from the company record and CDS_BSOpsies,
 * turns them into filter text and gives the narrowed pay sheets to the chosen layout. The pay
 * sheets are the data module's shared table, so a SelectionScope holds the filter and undoes it
 * when the print ends. The selection has to be read after the dialog and before that scope closes
 * it. The cursor and filter helpers also serve the piecework print.
 */
#include "payslips/PayslipPrint.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payslips/Opsies.h"
#include "platform/report/Preview.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace kv::payslips {

namespace {

// The nature marks live only while the payslips print.
class NatureMarksScope {
public:
    explicit NatureMarksScope(store::ClientDataSet *marks) : m_marks(marks) {}
    ~NatureMarksScope() { emptyPayrolNature(m_marks); }
    NatureMarksScope(const NatureMarksScope &) = delete;
    NatureMarksScope &operator=(const NatureMarksScope &) = delete;

private:
    store::ClientDataSet *m_marks;
};

void showPrintOptions(data::TFormdata &fd, const PaySheetParts &parts)
{
    // TBSOpsies gets the data set by reference, so a missing one has to stop the print before it
    // is dereferenced.
    if (!parts.CDS_BSOpsies)
        throw KovaldiError(QStringLiteral("The payslips need the print selection of the pay-sheet form."));
    TBSOpsies dialog(fd, *parts.CDS_BSOpsies, verwerkIniPath(), parts.form);
    dialog.hidePaySheetType();
    dialog.ShowModal();
}

// The "N" column of the A5-style layouts: created afresh and empty, so its
// cells print nothing.
std::unique_ptr<store::ClientDataSet> emptyPrevPayslip()
{
    auto marks = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_PrevPayslip"));
    marks->FieldDefs().fields(store::seq(QStringLiteral("Label"), 18, 27), store::FieldType::String, 20);
    marks->CreateDataSet();
    return marks;
}

}  // namespace

// m_filter is built here, before select can run, so it meets the table's own filter. On the way
// out the destructor's body closes the selection first, and m_filter is destroyed after it.
SelectionScope::SelectionScope(store::DataSet &sheets, store::DataSet *selection)
    : m_sheets(sheets), m_selection(selection), m_filter(sheets)
{
}

SelectionScope::~SelectionScope()
{
    try {
        if (m_selection)
            m_selection->Close();
    } catch (...) {
        // Nothing may leave a destructor; the print's own error, if any, is
        // the one the user sees.
    }
}

void SelectionScope::select(const QString &filter)
{
    // Text first, then the switch: on a table whose filter was off, the reverse order would apply
    // an older text for a moment.
    m_sheets.SetFilter(filter);
    m_sheets.SetFiltered(true);
}

std::unique_ptr<store::Table> cursorOn(const store::Table &table, const QString &name, const QString &indexName)
{
    // Only the database, the table name and the index are handed over; the filter and position of
    // `table` do not come along.
    auto cursor = std::make_unique<store::Table>(name);
    cursor->SetDatabaseName(table.DatabaseName());
    cursor->SetTableName(table.TableName());
    if (!indexName.isEmpty())
        cursor->SetIndexName(indexName);
    cursor->Open();
    return cursor;
}

std::unique_ptr<store::Table> employeeCursor(const store::Table &employees)
{
    return cursorOn(employees, QStringLiteral("Dataset12"), QStringLiteral("Snumeries"));
}

QString verwerkIniPath()
{
    return QDir(data::payrollFolder()).filePath(QStringLiteral("VERWERK.INI"));
}

PrintSelection readPrintSelection(store::DataSet &company, store::DataSet *selectionData)
{
    PrintSelection s;
    company.First();
    s.fromWorkgroup = company.FieldByName(QStringLiteral("BWspan")).AsString();
    s.toWorkgroup = company.FieldByName(QStringLiteral("EWspan")).AsString();
    // An empty employee number reads as 0, as every empty numeric field does.
    s.fromEmployee = QString::number(company.FieldByName(QStringLiteral("BKlok")).AsInteger());
    s.toEmployee = QString::number(company.FieldByName(QStringLiteral("EKlok")).AsInteger());
    // Without a usable selection both pay groups stay 0, which is a real range and not the
    // no-group mark: paySheetFilter then passes only pay group 0.
    if (selectionData && selectionData->Active() && !selectionData->IsEmpty()) {
        selectionData->First();
        s.beginPayGroup = selectionData->FieldByName(selection::BeginBetaalGroep).AsInteger();
        s.endPayGroup = selectionData->FieldByName(selection::EindBetaalGroep).AsInteger();
    }
    return s;
}

QString paySheetFilter(const PrintSelection &s)
{
    using store::QuotedFilterText;
    // Both names go into one arg call, which replaces in a single pass; with chained calls a "%2"
    // inside the first name would be taken for a placeholder.
    QString filter = QStringLiteral("( Werkspan >= %1 ) and ( Werkspan <= %2 ) and ")
                         .arg(QuotedFilterText(s.fromWorkgroup), QuotedFilterText(s.toWorkgroup));
    filter += QStringLiteral("( Nommer >= %1 ) and ( Nommer <= %2 ) and ")
                  .arg(QuotedFilterText(s.fromEmployee), QuotedFilterText(s.toEmployee));
    // The start alone decides; at kNoPayGroupStart the end is ignored. Groups 2 to 3 add "(
    // BetaalGrp >= 2 ) and ( BetaalGrp <= 3 ) and ", and the closing Betaal term completes that
    // last "and".
    if (s.beginPayGroup != selection::kNoPayGroupStart)
        filter += QStringLiteral("( BetaalGrp >= %1 ) and ( BetaalGrp <= %2 ) and ")
                      .arg(s.beginPayGroup)
                      .arg(s.endPayGroup);
    return filter + QStringLiteral("( Betaal = 'Betaal' )");
}

QString rangeFilter(store::DataSet &company)
{
    PrintSelection range = readPrintSelection(company, nullptr);
    // Reading without a selection left 0 and 0, which would narrow the filter to pay group 0.
    range.beginPayGroup = selection::kNoPayGroupStart;
    range.endPayGroup = selection::kNoPayGroupEnd;
    return paySheetFilter(range);
}

void emptyPayrolNature(store::ClientDataSet *marks)
{
    try {
        while (marks && marks->Active() && !marks->IsEmpty()) {
            marks->First();
            marks->Delete();
        }
    } catch (...) {
        // Called on the way out of a print, an error's included.
    }
}

void fillPayrolNature(store::DataSet &accounts, store::ClientDataSet &marks)
{
    // Appended before the walk and posted after it, so an empty account table still gives one
    // record; with three accounts N4 to N10 stay unset.
    marks.Append();
    int n = 0;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        if (++n > 10)
            continue;
        // An empty Natura reads as 0 and so gets the "#".
        const bool inMoney = accounts.FieldByName(QStringLiteral("Natura")).AsInteger() == 1;
        marks.FieldByName(QStringLiteral("N%1").arg(n)).SetAsString(inMoney ? QStringLiteral(" ")
                                                                            : QStringLiteral("#"));
    }
    marks.Post();
}

void printPayslips(PayslipLayout layout, const PaySheetParts &parts)
{
    data::TFormdata &m = *data::Formdata;
    store::Table &sheets = *m.Table16;
    // Both scopes stand before the dialog, so an exception from it is covered too. They end in
    // reverse order: the marks are emptied, then the selection is closed and the filter put back.
    SelectionScope scope(sheets, parts.CDS_BSOpsies);
    const NatureMarksScope marksScope(parts.CDS_PayrolNature);
    showPrintOptions(m, parts);
    const PrintSelection selection = readPrintSelection(*m.Tablemagt, parts.CDS_BSOpsies);

    std::unique_ptr<store::ClientDataSet> prevPayslip;
    store::DataSet *marks = nullptr;
    if (layout == PayslipLayout::OnePerPage) {
        if (parts.CDS_PayrolNature) {
            fillPayrolNature(*m.Table1, *parts.CDS_PayrolNature);
            marks = parts.CDS_PayrolNature;
        }
    } else {
        prevPayslip = emptyPrevPayslip();
        marks = prevPayslip.get();
    }

    scope.select(paySheetFilter(selection));
    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
    // The sources are bare pointers, so employees and prevPayslip must live until the preview
    // returns; declared before the report, they are destroyed after it.
    const PayslipSources sources{&sheets, m.Tablemagt, employees.get(), marks};
    PayslipChoices choices;
    choices.options = PayslipOptions::fromSelection(parts.CDS_BSOpsies);
    choices.balances = balanceFlagsFrom(parts.CDS_PayslipBalance);
    const std::unique_ptr<report::Report> report = payslipReport(layout, sources, choices);
    report::ShowPreview(*report, parts.form);
}

void A5PayslipClick(const PaySheetParts &parts)
{
    printPayslips(PayslipLayout::A5, parts);
}

void TwoPayslipsPerPageClick(const PaySheetParts &parts)
{
    printPayslips(PayslipLayout::TwoPerPage, parts);
}

void OnePayslipPerPageClick(const PaySheetParts &parts)
{
    printPayslips(PayslipLayout::OnePerPage, parts);
}

void rechooseCurrentPeriod(data::TFormdata &fd)
{
    store::Table &company = *fd.Tablemagt;
    store::Table &calendar = *fd.Table6;
    company.First();
    // The tests for a closed or empty calendar come first, so its field is read only when there is
    // a row. Calendar period 6 against company period 5 gives the message and leaves the company
    // record untouched.
    const bool same = calendar.Active() && !calendar.IsEmpty()
                      && calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger()
                             == company.FieldByName(QStringLiteral("Periode")).AsInteger();
    if (!same) {
        ui::MessageDlg(QStringLiteral("Fout met die datums?"), ui::mtInformation, ui::mbOK);
        return;
    }
    company.Edit();
    company.FieldByName(QStringLiteral("BPerDatum")).SetValue(calendar.FieldByName(QStringLiteral("Begindatum")).Value());
    company.FieldByName(QStringLiteral("EPerDatum")).SetValue(calendar.FieldByName(QStringLiteral("Einddatum")).Value());
    company.Post();
}

}  // namespace kv::payslips
