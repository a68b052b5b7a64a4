#pragma once
// The three payslip layouts of the report engine: the A5 payslip
// (`FR_A5Payslip`, one A5 landscape payslip a sheet), two payslips per A4
// page (`FR_DoublePaysheet`) and one payslip per A4 page (`FR_A4Paysheet`).
//
// A layout walks the pay sheets it is given, one band a pay sheet, in the
// dataset's order and within its filter. The caller hands over the datasets
// (current or posted pay sheets, the company record, an employee cursor)
// and the print choices as values; the builders read no settings file and
// change no dataset other than moving the employee cursor onto each pay
// sheet's employee.

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

namespace kv::store {
class DataSet;
}

namespace kv::payslips {

enum class PayslipLayout { A5, TwoPerPage, OnePerPage };

// The layout's own name, also the title of its preview.
QString layoutName(PayslipLayout layout);

// The pay-sheet field of deduction slot k's description (1 to 10); the
// eighth is stored as `Abeskr8`.
QString deductionDescriptionField(int slot);
// The balance printed beside deduction slot k (1 to 10): `Bal9` beside
// slot 1, `Bal10` beside slot 2, `Bal1` to `Bal8` beside slots 3 to 10.
QString balanceFieldFor(int deductionSlot);

// The choices of the print options dialog that the layouts obey.
struct PayslipOptions {
    bool hideNetOnTop = false;        // "Delete Net Earning on top - 2 Payslips/A4" (`Twee`)
    bool hideLeave = false;           // "Don't show avl leave" (`Fier`)
    bool hideEmploymentDate = false;  // "Don't show enrollment date"

    // From the print selection `CDS_BSOpsies`; a closed or empty dataset
    // (the dialog closed without "Accept") sets none of them.
    static PayslipOptions fromSelection(kv::store::DataSet *selection);
};

// Flag k - 1: print the balance beside deduction slot k.
using BalanceFlags = std::array<bool, 10>;
// From the balance selection `CDS_PayslipBalance` (fields "1" to "10"); a
// closed or empty dataset sets none.
BalanceFlags balanceFlagsFrom(kv::store::DataSet *balanceSelection);

// The datasets a payslip reads.
struct PayslipSources {
    kv::store::DataSet *sheets = nullptr;     // the pay sheets (BSTAAT, or posted Bstaat1), master data
    kv::store::DataSet *company = nullptr;    // the company record FIRMA, on its record
    // The employees (AANSTEL); each payslip moves it to its pay sheet's
    // employee by `Nommer`. It must not be a detail of `sheets`, which the
    // layout pass moves with its controls off. Employee items of a pay sheet
    // without an employee print empty.
    kv::store::DataSet *employees = nullptr;
    // The "N" column: fields `Label18` to `Label27` (A5 and two per page) or
    // `N1` to `N10` (one per page) of its current record; null, closed or
    // empty: the column's cells print empty.
    kv::store::DataSet *marks = nullptr;
};

struct PayslipChoices {
    PayslipOptions options;
    BalanceFlags balances{};
    // When the payslips print their date; invalid: the moment of preparing.
    QDateTime printDateTime;
    // Only the pay sheet of this employee number (a PDF per employee); 0: all.
    int onlyEmployee = 0;
};

std::unique_ptr<report::Report> payslipReport(PayslipLayout layout, const PayslipSources &sources,
                                              const PayslipChoices &choices);
// The upper part of the payslip with piecework on `band`: the A5 payslip's
// items 5 mm higher down to its lower rule, without the employment date and
// the company block, with "ID No:" and the employee's ID number. The pay
// sheet is the current record of `sources.sheets` (the band itself walks
// other data); the band's script applies the balance choices and the
// options for the net on top and the leave.
void addPieceworkPayslipHeader(report::Band &band, const PayslipSources &sources, const PayslipChoices &choices);

// The payslips laid out into pages.
report::Document preparePayslips(PayslipLayout layout, const PayslipSources &sources,
                                 const PayslipChoices &choices);
// One employee's payslip as a PDF file at `path`. Returns false (and writes
// nothing) when the pay sheets hold no payslip of that employee; a file
// that cannot be written throws.
bool exportEmployeePayslipPdf(PayslipLayout layout, const PayslipSources &sources, PayslipChoices choices,
                              int employeeNumber, const QString &path);

}  // namespace kv::payslips
