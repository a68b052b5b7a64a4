#pragma once
// Pay sheets for dot-matrix printers: the plain-text pay sheet sent straight
// to a printer port, the command that sends it for every selected employee,
// and the character-grid payslip shown in the report preview.
//
// The text pay sheet is English only, 77 columns wide (the net-pay line
// reaches column 78), Windows-1252 with CR LF line ends, numbers in fixed
// point with "." whatever the regional settings and no thousands separator.
// Each sheet has 28 lines and then (`Ryhoogte` - 2) filler lines of ".", so
// that every sheet starts at the same place on continuous stationery.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kv::os {
class RawPrinter;
}

namespace kv::report {
class Report;
}

namespace kv::store {
class ClientDataSet;
class DataSet;
}  // namespace kv::store

namespace kv::payslips {

// The printer port of the text prints: "", "LPT1" or "LPT2". The direct print
// sets it; the other text prints of the pay-sheet form share it.
extern QString PrinterPort;

// The port questions of the account statement and the reprint, in the
// clerk's language: "Print to LPT1 ?", then "Print to LPT2 ?" ("Druk na
// LPT1 ?", "Druk na LPT2 ?"). Sets PrinterPort to the port answered Yes;
// empty when both are declined.
QString askStatementPort(bool english);

// What one text pay sheet prints, read from the current pay sheet, its
// employee and the company record.
struct DotMatrixSheet {
    struct Slot {
        QString description;  // earning `Beskr`i
        double tariff = 0;    // `Tarief`i
        double quantity = 0;  // `Hoev`i
        double amount = 0;    // `Bedr`i
        QString deduction;    // `ABeskr`i
        double deductionAmount = 0;  // `Bedrag`i
        double balance = 0;   // slot 1 `Bal9`, slot 2 `Bal10`, slot i from 3 `Bal`(i-2)
    };

    // company (FIRMA)
    QString FirmaNaam, WVFNommer, Vraesteller, Telefoon, Adreslyn1, Adreslyn2, Poskode;
    QDate BPerDatum, EPerDatum;
    int Ryhoogte = 0;
    // pay sheet (BSTAAT)
    int Nommer = 0;
    QString Naam, Werkspan, Koevert_boodskap;
    double UreGewerk = 0;
    std::array<Slot, 10> rows;  // slot i in rows[i - 1]
    double TotVerd = 0, TotAft = 0, Kontver = 0, Netto = 0, NKleing = 0, Verlofbal = 0;
    // employee (AANSTEL); empty without an employee record of the same number
    QString Posbenaming, IDNommer;
};

// Reads the data module's current pay sheet (Table16), the employee record
// that follows it (Table12) and the company record (Tablemagt).
DotMatrixSheet readDotMatrixSheet();

// The lines of one sheet, without line ends. `withBalances` adds the
// balance column; `hideLeave` (the options' "Don't show avl leave") leaves
// the leave days off.
QStringList dotMatrixSheetLines(const DotMatrixSheet &sheet, bool withBalances, bool hideLeave);

// The lines as the printer receives them: Windows-1252, each ended by CR LF.
QByteArray dotMatrixText(const QStringList &lines);

// Append the current pay sheet's text sheet, without or with the balance
// column, to the open print job. `fier` hides the leave days. Throws
// kv::rtl::InOutError when the printer does not take the text.
void WriteDotMatrixPaySheet(os::RawPrinter &TextSheetFile, bool fier);
void WriteDotMatrixPaySheetBalances(os::RawPrinter &TextSheetFile, bool fier);

// The selection filter on the pay sheets from the company record's ranges
// (`BWspan`, `EWspan`, `BKlok`, `EKlok`) and the print options
// (`BeginBetaalGroep`, `EindBetaalGroep`; -9999 leaves pay groups out).
// Options closed or without a record read as 0 and false. Only pay sheets
// marked "Betaal" pass.
QString dotMatrixSelectionFilter(store::DataSet &company, store::DataSet &options);

// The options' `Fier` flag; false when the options hold no record.
bool dotMatrixHideLeave(store::DataSet &options);

// ---- the commands of the pay-sheet form

// What the commands are given by the pay-sheet form.
struct DotMatrixCommand {
    store::ClientDataSet *options = nullptr;  // the form's CDS_BSOpsies
    store::ClientDataSet *balances = nullptr;  // the form's CDS_PayslipBalance (payslip only)
    // Creates the print-options dialog with its group "Pay sheet type"
    // hidden, shows it modally and frees it.
    std::function<void()> showOptions;
    // The program-wide settings file that gives the ports their printers
    // (empty: data::programSettingsPath()).
    QString settingsPath;
};

// "Dot Matrix Direct Print": the text pay sheet of every selected, paid
// employee to LPT1 or LPT2, with or without balances. A port without a
// printer or a printer that fails is an error (kv::rtl::InOutError).
void DotMatrixDirectPrint(const DotMatrixCommand &command);

// "Dot Matrix Payslip": the report FR_A5MatrixPayslip over the selected,
// paid pay sheets in the preview.
void DotMatrixPayslip(const DotMatrixCommand &command);

// The layout FR_A5MatrixPayslip over the data module's pay sheets, employee
// and company record and the balance flags: one payslip a page, in character
// cells of 83 columns by 28 lines.
void buildMatrixPayslip(report::Report &report, store::DataSet &balances);

}  // namespace kv::payslips
