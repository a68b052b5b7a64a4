#pragma once
// The payment history (`Trsaksie`) apart from its page: the filter of the
// four boxes, the level check that unlocks editing, the repairs (re-coding
// from the account setup, SDL and UIF rows, removing SDL or PAYE amounts,
// renumbering and deleting a period), the merge of another payroll's
// history and the export files.
//
// Every repair and the merge run in one transaction: when anything fails the
// history is as it was. The filter's values are whole numbers or text held
// as values; they are bound into the statements, never written into them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace kv::store {
class Database;
class DataSet;
}

namespace kv::returns {

// The accounts and certificate codes the repairs know.
inline constexpr int kPayeAccount = 11;
inline constexpr int kUifAccount = 12;
inline constexpr int kSdlAccount = 21;
inline constexpr int kEtiAccount = 24;
inline constexpr int kLastCodedAccount = 20;
inline constexpr int kLastEarningsAccount = 10;

// What the ticked filter boxes ask for; an unticked box asks for nothing.
struct HistoryFilter {
    std::optional<int> period;    // "Periode": `Periode`
    std::optional<int> number;    // "Nommer": `Klok`
    std::optional<int> account;   // "Rekening": `Rekening`
    std::optional<QString> code;  // "Kode": `Kode`

    bool isEmpty() const { return !period && !number && !account && !code; }
    // The filter as text, the terms in box order joined by "AND":
    // (Periode = 3)AND(Klok = 12)AND(Kode = '4102'); "" when empty.
    QString text() const;
    // The condition over the history's columns with a "?" for every value,
    // which are added to `values` in order; "1" when empty.
    QString condition(QVariantList &values) const;
    // Whether the current row of a history cursor passes.
    bool accepts(store::DataSet &row) const;
};

// One filter box: its caption, whether it is ticked and what it holds.
struct HistoryFilterBox {
    QString caption;
    bool ticked = false;
    QString text;
};

// The filter of the boxes "Periode", "Nommer", "Rekening" and "Kode" (in
// that order). The first three take a whole number, "Kode" any text of up
// to five characters. A ticked box that holds something else throws
// KovaldiError naming the box and what it holds.
HistoryFilter parseHistoryFilter(const QList<HistoryFilterBox> &boxes);

// Lets the cursor show only the rows that pass; an empty filter shows all.
void applyHistoryFilter(store::DataSet &history, const HistoryFilter &filter);

// Whether `typed` is the password of a user of level 3 or 5 of the open
// payroll (WAGWOORD). Who is logged in, and at which level, stays as it is.
bool unlocksHistoryEditing(store::Database &db, const QString &typed);

// ----------------------------------------------------------------- repairs

// Gives every row that passes `filter` of the accounts 1 to 20 the `Kode`,
// `Klaringno` and `Indikator` (as `Ind`) of its account in the account setup
// (REKENING). Rows of an account missing from the setup keep their codes.
// Returns the number of rows re-coded.
int recodeHistory(store::Database &db, const HistoryFilter &filter);

// For every period from `fromPeriod` to `toPeriod` and every employee of
// the pay sheets (BSTAAT) with a row in that period but none of account 21,
// appends an SDL row ("SDL contribution", code "4142") of `Debiet` one
// hundredth of the period's credits on the accounts 1 to 10, rounded to
// cents; with `zeroAmounts` the `Debiet` is 0. Returns the rows added.
int addSdlRows(store::Database &db, int fromPeriod, int toPeriod, bool zeroAmounts);

// For every period from `fromPeriod` to `toPeriod` and every employee number
// from `fromWorker` to `toWorker` with a row in that period but none of
// account 12, appends a UIF row of 0 ("UIF contribution", code "4141").
// Returns the rows added.
int addUifZeroRows(store::Database &db, int fromPeriod, int toPeriod, int fromWorker, int toWorker);

// Deletes the rows that pass `filter` and are SDL rows: code "4142",
// description "SDL contribution" or account 21. Returns the rows deleted.
int removeSdlRows(store::Database &db, const HistoryFilter &filter);

// Sets the amounts of the PAYE rows (account 11) that pass `filter` to 0,
// with the description "Value removed - not a tax amount". Returns the rows.
int removePayeValues(store::Database &db, const HistoryFilter &filter);

// Moves the rows that pass `filter` to period `newPeriod`. The filter must
// name one period (throws KovaldiError otherwise). Returns the rows moved.
int renumberPeriod(store::Database &db, const HistoryFilter &filter, int newPeriod);

// Deletes the rows that pass `filter`, those of account 24 (ETI) kept when
// `keepEti`. The filter must name one period. Returns the rows deleted.
int deletePeriod(store::Database &db, const HistoryFilter &filter, bool keepEti);

// What the renumbering asks for as the new period: a whole number from 0
// to 32767, or nothing.
std::optional<int> periodNumber(const QString &text);

// ------------------------------------------------------------------ merging

// The folder of the payroll named `name` under `programFolder`, for a merge
// into the payroll in `openFolder`. Throws KovaldiError naming the folder
// when the name is not one plain folder directly under the program folder,
// when it is the open payroll, or when it holds no payment history.
QString mergeSourceFolder(const QString &programFolder, const QString &name, const QString &openFolder);

// Appends the history of the payroll in `sourceFolder` (only its rows of
// `period` when given) to the open payroll's history, in one transaction.
// The source is attached read-only. Each row gets a number of its own;
// everything else is copied as it is. Returns the rows copied.
int mergeHistory(store::Database &db, const QString &sourceFolder, std::optional<int> period);

// ------------------------------------------------------------------ exports

// The value with `decimals` decimals and a point, padded with blanks on the
// left to `width` characters (never cut).
QString fixedNumber(double value, int width, int decimals);
// The shortest text of the value with a point, no thousands separators and
// no trailing zeros (0 gives "0").
QString generalNumber(double value);

// "History_Export.csv": the title, the header and a line per row in view.
// A text with a comma, quote or line break is quoted.
QStringList historyExportLines(store::DataSet &history);
// "Pastel.csv": the title, the header and a line per row in view whose
// `Krediet` is not 0.
QStringList pastelExportLines(store::DataSet &history);

// One of the files of an account's total per employee.
struct PerEmployeeExport {
    QString fileName;
    QString title;
    QString header;
    int account;
};
const PerEmployeeExport &payePerEmployee();
const PerEmployeeExport &uifPerEmployee();
const PerEmployeeExport &sdlPerEmployee();

// The lines of a per-employee file: a line for every number from the
// lowest to the highest employee number of the rows that pass `inView`
// (both counted from 0), each with the employee's `Debiet` minus `Krediet`
// over the whole history of the account, in one grouped pass, then
// "TOTAL = ," and the sum. The filter is only read.
QStringList perEmployeeLines(store::Database &db, const HistoryFilter &inView, const PerEmployeeExport &file);

// Tests only: runs inside every repair's and the merge's transaction after
// its writes and before it commits; a throw undoes the writes.
void setHistoryWriteHookForTests(std::function<void()> hook);

}  // namespace kv::returns
