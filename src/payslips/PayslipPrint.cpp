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

const QString kNommer = QStringLiteral("Nommer");

// Puts the pay sheets, the selection and the layouts' extra data back as
// they were between prints, whichever way the command ends.
class PrintScope {
public:
    PrintScope(store::DataSet &sheets, const PaySheetParts &parts) : m_filter(sheets), m_parts(parts) {}
    ~PrintScope()
    {
        if (m_parts.CDS_BSOpsies)
            m_parts.CDS_BSOpsies->Close();
        emptyPayrolNature(m_parts.CDS_PayrolNature);
    }
    PrintScope(const PrintScope &) = delete;
    PrintScope &operator=(const PrintScope &) = delete;

private:
    store::KeepFilter m_filter;
    const PaySheetParts &m_parts;
};

void showPrintOptions(data::TFormdata &fd, const PaySheetParts &parts)
{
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

// The employees on a cursor of their own: the data module's employee table
// may be a detail of the pay sheets, which the layout pass moves with their
// controls off.
std::unique_ptr<store::Table> employeeCursor(const store::Table &employees)
{
    auto cursor = std::make_unique<store::Table>(QStringLiteral("Dataset12"));
    cursor->SetDatabaseName(employees.DatabaseName());
    cursor->SetTableName(employees.TableName());
    cursor->SetIndexName(QStringLiteral("Snumeries"));
    cursor->Open();
    return cursor;
}

}  // namespace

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
    QString filter = QStringLiteral("( Werkspan >= %1 ) and ( Werkspan <= %2 ) and ")
                         .arg(QuotedFilterText(s.fromWorkgroup), QuotedFilterText(s.toWorkgroup));
    filter += QStringLiteral("( Nommer >= %1 ) and ( Nommer <= %2 ) and ")
                  .arg(QuotedFilterText(s.fromEmployee), QuotedFilterText(s.toEmployee));
    if (s.beginPayGroup != selection::kNoPayGroupStart)
        filter += QStringLiteral("( BetaalGrp >= %1 ) and ( BetaalGrp <= %2 ) and ")
                      .arg(s.beginPayGroup)
                      .arg(s.endPayGroup);
    return filter + QStringLiteral("( Betaal = 'Betaal' )");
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
    marks.Append();
    int n = 0;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        if (++n > 10)
            continue;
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
    PrintScope scope(sheets, parts);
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

    sheets.SetFilter(paySheetFilter(selection));
    sheets.SetFiltered(true);
    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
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
