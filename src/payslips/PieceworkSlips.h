#pragma once
// The piecework payslips of the pay-sheet form: "A5 Piecework Payslip"
// (`FR_PieceworkSlip`, an A5 statement of the employee's piecework) and
// "Payslip with Piecework" (`FR_PayslipWithPiecework`, the A5 payslip's
// content with the piecework table below it on an A4 sheet).
//
// Both build the same piecework rows from the current period's posted
// bundles (PWMain with its lines PWDetail and the activity table
// Activities): one row per employee and activity. The piecework area fills
// those tables; these prints read them as they stand. Each selected, paid
// employee starts on a new sheet and lists only their own rows.

#include "payslips/PayslipLayouts.h"
#include "payslips/PayslipPrint.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kv::store {
class ClientDataSet;
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::payslips {

// A line of a bundle: the work one employee did on it.
struct PieceworkLine {
    int worker = 0;         // `WorkerNo`
    double qty = 0;         // `Qty`
    double tariff = 0;      // `Tariff`
    double adjQty = 0;      // `AdjQty`
    double adjTariff = 0;   // `AdjTariff`
    double subTotal = 0;    // `SubTot`
};

struct PieceworkBundle {
    QString activity;
    std::vector<PieceworkLine> lines;  // in table order
};

// An employee's work on one activity over the period.
struct PieceworkRow {
    int worker = 0;
    QString activity;
    double tariff = 0;
    double qty = 0;
    double adjTariff = 0;
    double adjQty = 0;
    double subTotal = 0;
    std::optional<int> account;  // the activity's pay account; none when the activity table lacks it

    friend bool operator==(const PieceworkRow &, const PieceworkRow &) = default;
};

// The rows of the `workers` from the bundles in their order. An employee's
// first line of an activity (names compared case-sensitively) makes a row
// with the line's figures; each further line adds its quantities and
// amount, makes the tariff the mean of the row's tariff and the line's (a
// running mean: 1, 2 and 3 give 2.25) and the adjusted tariff the amount
// over the adjusted quantity, or 0 when that quantity is 0. Tariffs and
// amounts are held with four decimals, ties to even. An employee's rows
// come in the order their activities were first met; employees follow the
// order of `workers`.
std::vector<PieceworkRow> buildPieceworkRows(const std::vector<PieceworkBundle> &bundles, const QList<int> &workers,
                                             const QHash<QString, int> &accounts);

// The bundles of `period` that are posted, in bundle-number order, with
// their lines: read from the bundle table (filtered for the reading and put
// back) and its detail, the line table.
std::vector<PieceworkBundle> readPostedBundles(kv::store::Table &bundles, kv::store::Table &lines, int period);
// Each activity's pay account; where several entries share a name, the
// last in the table's order.
QHash<QString, int> readActivityAccounts(kv::store::DataSet &activities);

// The rows as the layouts read them (`CDS_PieceWorkSlip`), ordered on
// `WorkerNr`: `WorkerNr`, `Activity`, `Tariff`, `Qty`, `AdjTariff`,
// `AdjQty`, `SubTotal`, `KVAccount`.
std::unique_ptr<kv::store::ClientDataSet> pieceworkRowSet(const std::vector<PieceworkRow> &rows);

enum class PieceworkLayout { Slip, WithPayslip };

QString layoutName(PieceworkLayout layout);

// The layout over the piecework rows `rows` (its master data); the pay
// sheet is the current record of `sources.sheets`, the employee cursor is
// moved to its employee.
std::unique_ptr<report::Report> pieceworkReport(PieceworkLayout layout, kv::store::ClientDataSet &rows,
                                                const PayslipSources &sources, const PayslipChoices &choices);

// The pages of every pay sheet of `sources.sheets` (in its order, within its
// filter), each on sheets of its own with its own rows. The piecework slip
// leaves out an employee without rows; the payslip with piecework prints
// the payslip with an empty table.
report::Document preparePieceworkSlips(PieceworkLayout layout, kv::store::ClientDataSet &rows,
                                       const PayslipSources &sources, const PayslipChoices &choices);

// The commands (each of the three menus): the print options with all their
// groups, the selected paid pay sheets, the rows of the current period's
// posted bundles, the preview; the filters, the selection and the tables
// are put back on every way out.
void A5PieceworkPayslipClick(const PaySheetParts &parts);
void PayslipWithPieceworkClick(const PaySheetParts &parts);
void printPieceworkSlips(PieceworkLayout layout, const PaySheetParts &parts);

}  // namespace kv::payslips
