#pragma once
// The employment-equity reports of the employee form's "E&quity" menu: each
// command selects employees, counts them with the tallies (EquityTallies.h),
// copies the finished table into the one-record report datasets and shows
// one of three layouts (occupational categories, occupational levels,
// terminations) in the preview.
//
// The walk visits the employee table (the data module's `Table12`) from its
// first to its last record in its current order and through its current
// filter, so with "Show only active employee's" ticked only active
// employees are seen; the cursor is put back where it stood. Nothing of the
// payroll is written.
//
// Report datasets: `CDS_OccupatCat` holds 120 text fields named by row and
// column written together ("11" ... "110", "21" ... "1210"), the count of
// that cell; `CDS_OccupatCatT` holds "T1" to "T12", the row totals. A
// report fills only the rows of its table; the other fields stay empty.

#include "employees/EquityTallies.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace kv::store {
class ClientDataSet;
class DataSet;
}  // namespace kv::store

namespace kv::report {
class Report;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// Which employees a command counts: active ones (`Aktief` "Aktief") or any,
// with a `Function` when one is given, and every boolean field of `flags`
// set.
struct EquitySelection {
    bool activeOnly = false;
    QString function;
    QStringList flags;

    bool selects(store::DataSet &employee) const;
};

struct EquityCommand {
    QString submenu;  // empty: straight under "E&quity"
    QString caption;
    EquityTable table;
    EquitySelection selection;
};

// The eighteen commands in menu order.
const std::vector<EquityCommand> &equityCommands();
const EquityCommand &equityCommand(const QString &caption, const QString &submenu = QString());

// Reset, the walk and the totals of the command's table; returns the table.
const EquityTally &countEquity(data::TFormdata &module, const EquityCommand &command);

// Creates the two report datasets (or empties them when they exist) and
// fills them from the table.
void createEquityDataSets(store::ClientDataSet &cells, store::ClientDataSet &totals);
void fillEquityDataSets(const EquityTally &tally, store::ClientDataSet &cells, store::ClientDataSet &totals);

// The layout of the table over the two datasets.
std::unique_ptr<report::Report> equityReportLayout(EquityTable table, store::ClientDataSet &cells,
                                                   store::ClientDataSet &totals);

// Counts, fills and shows the report in the preview.
void runEquityReport(data::TFormdata &module, const EquityCommand &command, QWidget *parent = nullptr);

// Adds the commands to the employee form's "E&quity" menu (its submenus
// first, then "Operational" and "Supportive").
void addEquityCommands(QMenu *equity, QWidget *owner);

}  // namespace kv::employees
