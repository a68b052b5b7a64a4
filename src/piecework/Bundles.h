#pragma once
// The bundle operations of the piecework form on the data module's tables
// (`TablePWMain`, the bundles; `TablePWDetail`, the worker rows of the
// current bundle; `TableActivities`; `Table16`, the pay sheets): numbering,
// saving a new bundle with its workers, deleting, sharing a quantity,
// hours for all, and the calculation, statistics and top-up of the current
// bundle (BundleCalc.h does the arithmetic). Each operation either does
// all its writes in one transaction or, refused, returns the warning that
// says why and changes nothing. An empty text means it was done.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class Table;
}

namespace kv::piecework {

// The proposed number of a new bundle: 1 for an empty table, else the first
// number not in use counting up from the number of bundles.
int nextBundleNumber(const std::vector<int> &numbers);
int nextBundleNumber(store::Table &bundles);
// True when a stored bundle has the number (whatever the table's filter).
bool bundleNumberInUse(store::Table &bundles, int number);

// "Sun" .. "Sat" by the weekday of the date.
QString dayName(const QDate &date);

// The new-bundle panel's inputs. The workgroup, activity and costing
// account are those in the bundle record being inserted.
struct NewBundle {
    QString number;  // "Bundle No:"
    int period = 0;  // "Period:"
    QDate date;      // "Date:"
    int type = -1;   // "Piece or Timework:" 0 Piecework, 1 Timework, -1 none
    QString weekNo;  // "Week No:"
    int slidingScale = -1;
};

// Checks the bundle in insert in `fd.TablePWMain` and stores it with a
// worker row per paid pay sheet of its workgroup. Refused (the bundle stays
// in insert): a missing input, a number in use, a number beyond the integer
// range, a workgroup without paid pay sheets.
QString saveNewBundle(data::TFormdata &fd, const NewBundle &input);

// Takes over the activity's sliding scale (returned, 0 when empty) and its
// non-empty limits into the bundle in insert.
int takeOverActivity(data::TFormdata &fd, const QString &activity);

// Deletes the current bundle's worker rows and then the bundle.
void deleteCurrentBundle(data::TFormdata &fd);

// Every row's `Qty` := the total over the row count; every row's
// `HrsWorked` := the hours. Texts in the regional number format.
QString shareQuantity(data::TFormdata &fd, const QString &total);
QString enterHoursForAll(data::TFormdata &fd, const QString &hours);

// "Recalc Qty/Tariff" and "Apply Scale".
QString calculateCurrentBundle(data::TFormdata &fd);
// Whether the current bundle's rows hold the amounts that its present
// quantities, tariffs, hours and scale give (BundleCalc.h, rowsAsPriced):
// false once a quantity, hours or the scale changed after the calculation.
bool currentBundleAsPriced(data::TFormdata &fd);
// "Standard Deviation".
QString searchCurrentBundleBand(data::TFormdata &fd);
// "Apply MinWage"; `hoursPerDay` is the payroll's hours divisor text.
QString applyMinimumWage(data::TFormdata &fd, const QString &hoursPerDay);

// True when the hours divisor text is empty or a number above 0.
bool hoursPerDayUsable(const QString &hoursPerDay);

// The texts the operations refuse with.
QString bundleWithoutWorkersText(int bundle);

}  // namespace kv::piecework
