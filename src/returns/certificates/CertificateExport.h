#pragma once
// What the certificate pages show of the certificates besides the file: the
// PAYE, UIF and SDL of every pay-sheet employee's certificate (the sheet
// "IRP5CertData", or the file "IRP5CertData.csv" when no sheet can be made)
// to help find differences with the books, and the Namibian tax certificate
// without and with medical aid (`FR_NamIrp5`, `FR_NamIrp5MA`).

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kv::reports {
class ExportSheet;
}

namespace kv::report {
class Report;
}

namespace kv::store {
class DataSet;
}

namespace kv::returns {

// One employee's certificate totals. PAYE is 4101 and 4102 together (the
// part of the tax above the SITE cap is on 4102, the rest on 4101); a
// missing code is no amount.
struct CertificateTotals {
    int number = 0;
    QString name;  // the pay sheet's `Naam`
    std::optional<double> paye, uif, sdl;
};

// Every pay-sheet employee in number order, from the certificate rows.
std::vector<CertificateTotals> readCertificateTotals();

// The sheet "IRP5CertData": title, headings, a row per employee from row 3
// (a missing amount 0), the totals row and the borders from A2.
void fillCertificateSheet(reports::ExportSheet &sheet, const std::vector<CertificateTotals> &rows);
// The lines of "IRP5CertData.csv"; a name with a comma or a quote is quoted.
QStringList certificateCsvLines(const std::vector<CertificateTotals> &rows);
// Where the file is written: the payroll folder.
QString certificateCsvFile();

// "Namibia IRP5": one page per employee of `paySheets` (the data module's
// pay sheet, with the employee record and the Namibian amounts following
// it).
std::unique_ptr<report::Report> FR_NamIrp5(store::DataSet &paySheets);
// "Namibia IRP5 (With Medical Aid)": the same pages with the medical aid
// contributions and deductions.
std::unique_ptr<report::Report> FR_NamIrp5MA(store::DataSet &paySheets);

}  // namespace kv::returns
