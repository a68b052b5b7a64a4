#pragma once
// The payslip print commands of the pay-sheet form: "A5 payslip", "Two
// payslips per page" and "One payslip per page". Each shows the print
// options dialog without its "Pay sheet type" group, narrows the pay sheets
// to the print selection, previews the payslips and puts everything back
// (the pay-sheet filter, the selection, the nature marks) on every way out.

#include "payslips/PayslipLayouts.h"
#include "platform/store/DataSetGuards.h"

#include <QString>

#include <memory>

class QWidget;

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class ClientDataSet;
class DataSet;
class Table;
}

namespace kv::payslips {

// What the commands use of the pay-sheet form.
struct PaySheetParts {
    QWidget *form = nullptr;                                // parent of the dialog and the preview
    kv::store::ClientDataSet *CDS_BSOpsies = nullptr;       // the print selection
    kv::store::ClientDataSet *CDS_PayslipBalance = nullptr; // the balance flags "1" to "10"
    kv::store::ClientDataSet *CDS_PayrolNature = nullptr;   // `N1` .. `N10`, empty between prints
};

// The three commands; the data module's pay sheets (`Table16`), company
// record, calendar, work groups and employees must be open.
void A5PayslipClick(const PaySheetParts &parts);           // A5Payslip1Click, A5Payslip2Click, A5Payslip3Click
void TwoPayslipsPerPageClick(const PaySheetParts &parts);  // wopayslipsperpage1/2/3Click
void OnePayslipPerPageClick(const PaySheetParts &parts);   // Onepayslipperpage1/2/3Click
void printPayslips(PayslipLayout layout, const PaySheetParts &parts);

// The print selection as the commands read it.
struct PrintSelection {
    QString fromWorkgroup;  // FIRMA `BWspan`
    QString toWorkgroup;    // `EWspan`
    QString fromEmployee;   // `BKlok` as text
    QString toEmployee;     // `EKlok` as text
    int beginPayGroup = 0;  // `CDS_BSOpsies` `BeginBetaalGroep`; -9999: no pay-group terms
    int endPayGroup = 0;
};
// From the company record and `CDS_BSOpsies` (closed or empty: pay groups 0 and 0).
PrintSelection readPrintSelection(kv::store::DataSet &company, kv::store::DataSet *selection);
// The pay-sheet filter text of the selection; only pay sheets marked
// "Betaal" pass.
QString paySheetFilter(const PrintSelection &selection);
// The filter of the lists and the account summary: the paid pay sheets of
// the company record's work-group and employee-number ranges, without pay
// groups; the work groups enter quoted, so any name selects its own.
QString rangeFilter(kv::store::DataSet &company);

// The nature marks of the one-per-page payslip: one record in `marks`,
// `N`n "#" when the n-th account (in account-number order) is not paid in
// money, " " when it is; accounts after the tenth change nothing.
void fillPayrolNature(kv::store::DataSet &accounts, kv::store::ClientDataSet &marks);
// Deletes the marks record(s) between prints; never raises (it runs on the
// way out of a print).
void emptyPayrolNature(kv::store::ClientDataSet *marks);

// Holds a selection filter on the pay sheets for one print and, on every way
// out, an error included, puts the table's own filter back and closes the
// print selection (the options dialog expects it closed).
class SelectionScope {
public:
    SelectionScope(kv::store::DataSet &sheets, kv::store::DataSet *selection);
    ~SelectionScope();
    SelectionScope(const SelectionScope &) = delete;
    SelectionScope &operator=(const SelectionScope &) = delete;

    // Sets the filter text and switches the filter on.
    void select(const QString &filter);

private:
    kv::store::DataSet &m_sheets;
    kv::store::DataSet *m_selection;
    kv::store::KeepFilter m_filter;
};

// A cursor of its own, named `name`, on the table of the data module's
// `table`, in the order of `indexName`, opened; it has none of the data
// module's links and events.
std::unique_ptr<kv::store::Table> cursorOn(const kv::store::Table &table, const QString &name,
                                           const QString &indexName = QString());
// The employees on a cursor of their own, in employee-number order: the data
// module's employee table may be a detail of the pay sheets, which a layout
// pass moves with their controls off.
std::unique_ptr<kv::store::Table> employeeCursor(const kv::store::Table &employees);

// The pay-sheet form's period re-choice (DBLookupComboBox7CloseUp): when the
// calendar's current row is the company's current period, its dates become
// the company's period dates; otherwise "Fout met die datums?" is shown.
void rechooseCurrentPeriod(kv::data::TFormdata &fd);

// The path of VERWERK.INI in the open payroll's folder.
QString verwerkIniPath();

}  // namespace kv::payslips
