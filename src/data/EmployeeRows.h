#pragma once
// Every table of a payroll that carries an employee number, under whatever
// name the table gives it (`Nommer`, `KlokNr`, `Klok`, `No`, `Persoon`,
// `Empl`, `KV_Nom`, `WorkerNo`), and the fields of those names that hold
// something else. Renumbering, removing, importing and merging employees
// all work from this one list, so that no table keeps rows under a number
// that nobody has, or gives one person's rows to another. A table added
// later must be placed on one of the two lists (a test checks every layout
// field of these names against them).
//
// The operations write through SQL on the payroll's connection, each in a
// transaction of its own (a savepoint inside the caller's), so that one
// call is done whole or not at all. They skip a listed table that an older
// payroll does not have. Cursors on the tables do not see the change until
// they fetch their rows again (TFormdata::refreshOpenTables).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kv::store {
class Database;
}

namespace kv::data {

// Employee numbers are 16-bit table keys; the program numbers from 1.
inline constexpr int kFirstEmployeeNumber = 1;
inline constexpr int kLastEmployeeNumber = 32767;
inline bool isEmployeeNumber(int number)
{
    return number >= kFirstEmployeeNumber && number <= kLastEmployeeNumber;
}

// What a table keeps about the employee; the order is the order in which
// the removal deletes them, the employee record last.
enum class EmployeeRows {
    PaySheet,         // BSTAAT and what hangs on the pay sheet
    PostedPaySheets,  // Bstaat1
    Employment,       // Ontslag
    Leave,            // LEAVE
    Letters,          // Briewe
    Duties,           // PLIGTE, PligVer
    Courses,          // KURSUSSE
    Promotions,       // VORDER
    Ledger,           // SKULD1, SKULD2, the batch BuiteBondel
    Notes,            // WAARSKU, AANPRYS, PERSOPM
    Evaluations,      // PROJEKTE, EIENSKAP
    PayHistory,       // Trsaksie, JOERNAAL
    Certificates,     // Tax .. Tax4, NamKodes, UI19_schedule
    Eti,              // ETIReport, ETI_split, ETIReport1
    Clock,            // registers, punches, clock names, hours, fingerprints
    Piecework,        // PWDetail, PWPosted, ToeDet
    ReportWork,       // Repdet1, Repdet2
    PersonalFile,     // AANSTEL1 and the employee record AANSTEL itself
};

// Two employees' rows in a table where one row per number (and `perFields`)
// is allowed: merging them is refused, or, for the debt-ledger head rows,
// the balances are added into the remaining employee's row.
enum class OneRow { No, Refuse, AddBalance };

struct EmployeeNumberField {
    QString table;
    QString field;
    EmployeeRows rows;
    OneRow oneRow = OneRow::No;
    QStringList perFields = {};  // with oneRow: the fields that, with the number, a row is unique on
    bool isEmployeeRecord() const;
};

// A field with one of the employee-number names that holds something else.
struct OtherNumberField {
    QString table;
    QString field;
    QString holds;
};

// The employee record AANSTEL first, then every detail table in removal order.
const std::vector<EmployeeNumberField> &employeeNumberFields();
const std::vector<OtherNumberField> &otherNumberFields();
// The names under which a table carries an employee number.
const QStringList &employeeNumberFieldNames();

// Called before each table is written, for a progress label.
using TableStep = std::function<void(const EmployeeNumberField &)>;

// Gives employees new numbers: every (old, new) pair moves the employee
// record and all its rows from old to new. The new numbers must differ from
// one another and be free, or among the old numbers of the same call. A
// number in no pair is not touched.
void renumberEmployees(store::Database &db, const QList<QPair<int, int>> &moves, const TableStep &step = {});

// The tables in which moving the rows of `from` onto employee `to` would
// give `to` a second row where one row is allowed (OneRow::Refuse).
QStringList collidingTables(store::Database &db, int from, int to);

// Hands every row of `from` to the employee `to`, the employee record
// excepted: a debt-ledger head row of an account that `to` has too is added
// into `to`'s row and removed. Refused (KovaldiError naming the tables)
// when collidingTables is not empty. `to`'s pay sheet, if any, then shows
// the merged balances in its balance slots.
void mergeEmployeeRows(store::Database &db, int from, int to);

// Deletes the employee record and every row under the number.
void deleteEmployeeRows(store::Database &db, int number, const TableStep &step = {});

// Sets the balance slots (`Bal1` .. `Bal10`) of the employee's pay sheet
// from the debt-ledger head rows of accounts 11 to 20: the row's balance
// less the pay sheet's deduction of that account. Nothing without a pay sheet.
void carryLedgerBalancesIntoPaySheet(store::Database &db, int number);

// Rows under a number that no employee record holds, per table and field.
struct StrayRows {
    QString table;
    QString field;
    int number = 0;
    int rows = 0;
};
QList<StrayRows> rowsWithoutEmployee(store::Database &db);

// How many rows of each listed table hold the number (tables without any left out).
QList<QPair<QString, int>> rowsOfEmployee(store::Database &db, int number);

}  // namespace kv::data
