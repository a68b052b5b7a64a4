#pragma once
// What the pay-sheet history form does to the posted pay sheets (`Bstaat1`)
// its filter lets through, without a dialog: the employees' UIF status, the
// UIF worked out again from the earnings, and the export of gross pay, UIF,
// PAYE and SDL to "Paysheet_Export.csv". Each walks the filtered view of the
// cursor it is given from its first row and writes in one transaction.

#include "platform/report/Document.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class Table;
}

namespace kv::payrun {

inline const QString kRegistered = QStringLiteral("Geregistreer");
inline const QString kUnregistered = QStringLiteral("Ongeregistreer");
// The remark a recalculated UIF leaves, before the previous amount; it
// ends with a no-break space.
inline const QString kUifEditedRemark = QStringLiteral("UIF has been edited. Previous Value:\u00A0");

// The employee box of the filter: a whole number, or nothing.
std::optional<int> employeeNumber(const QString &text);

// "Ongeregistreer" and "Geregistreer" swap; any other status stays.
QString toggledUifStatus(const QString &status);

// `WVF` := `status` on each row marked "Betaal". Returns the rows changed.
int markUifStatus(store::Table &posted, const QString &status, const std::function<void()> &step = {});

// The UIF rates of earning accounts 1 to 10 (`WVF` of the chart, 0 for a
// missing account) and the period's ceiling: `Plafon` of account 12 scaled
// to the company's pay frequency as the processing run scales it.
struct UifRates {
    double rates[10] = {};
    double ceiling = 0;
};
// Throws a DataSetError when account 12 is missing or the company's pay
// frequency is not known.
UifRates uifRates(data::TFormdata &module);

// Deduction slot 2 (`Bedrag2`) of each row marked "Geregistreer" and
// "Betaal": above the ceiling 1 % of it; otherwise the sum of each earning
// times its account's rate, the remark then naming the previous amount in
// the same post. Both rounded to cents. Returns the rows changed.
int recalculateUif(store::Table &posted, const UifRates &rates, const std::function<void()> &step = {});

// The lines of "Paysheet_Export.csv": two head lines and one line per row,
// whatever its `Betaal`. A name is quoted when it holds a comma or a quote,
// and one beginning with "=", "+", "-" or "@" is preceded by an apostrophe,
// so that no spreadsheet takes it for a formula.
QStringList historyExportLines(store::Table &posted, const std::function<void()> &step = {});

// "REPORT : SUMMARY EARNINGS" (`FR_PayRep`, A4 landscape) of the rows
// marked "Betaal": each row's earnings, gross and cash portion, and their
// totals; the title names the company, the report dates and `workgroup`
// (the caption "Workgroup : ..." or empty). The amount columns are headed by
// the slots' descriptions, "Gross" and "Cash Portion", on every page and
// again over the totals, each total under its own column.
report::Document historySummary(data::TFormdata &module, store::Table &posted, const QString &workgroup);

}  // namespace kv::payrun
