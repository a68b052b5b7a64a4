#pragma once
// Renumbering and merging employees: the numbering of "Renumber all
// employees" (each work group's employees together, active employees from
// 1, inactive ones from 5001), its refusals, the check of one new number,
// and the consolidation of employees entered twice under one ID number.
// The moves themselves are data::renumberEmployees and
// data::mergeEmployeeRows, which carry the number into every table that
// holds it (data/EmployeeRows.h).
//
// Callers: the employee form's commands (TFormIndiens::BitBtn6Click,
// BitBtn7Click, ConsolidateworkerswithsameID1Click); the numbering and the
// checks are plain functions so that they can be tried on their own.

#include "data/EmployeeRows.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kv::store {
class Database;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// What the renumbering and the consolidation read of an employee record.
struct EmployeeKey {
    int number = 0;
    QString name;   // `Van & voorletters`
    QString group;  // `Werkspan`
    QString aktief;
    QString id;     // `ID nommer`
};

// Every employee record by number, whatever a cursor's filter.
QList<EmployeeKey> readEmployeeKeys(store::Database &db);

// ---- renumbering all employees -------------------------------------------------

inline constexpr int kRenumberHighestAllowed = 24999;  // a number of 25000 or more refuses the run
inline constexpr int kRenumberMostRecords = 4999;      // 5000 records or more refuse it
inline constexpr int kRenumberMostInactive = 2000;     // more than 2000 inactive employees refuse it
inline constexpr int kFirstInactiveNumber = 5001;

enum class RenumberAllCheck {
    Fine,
    TooMany,       // one of the three limits above
    NoGroup,       // an employee without a work group
    UnknownGroup,  // an employee whose work group is not one of the work groups
};

struct RenumberAllPlan {
    RenumberAllCheck check = RenumberAllCheck::Fine;
    QList<QPair<int, int>> moves;  // (old, new) of every employee when Fine
    QList<EmployeeKey> outside;    // UnknownGroup: the employees it names
};

// The checks in the order above, then the new numbers (numberByWorkGroup).
RenumberAllPlan planRenumberAll(const QList<EmployeeKey> &employees, const QStringList &groups);

// The new numbers: the work groups in their list order (a name listed twice
// counts once), within a group the active employees (`Aktief` exactly
// "Aktief") by number, numbered 1, 2, ... over all groups, and every other
// employee of the group by `Aktief` and number, numbered 5001, 5002, ....
// Employees of no listed group get none.
QList<QPair<int, int>> numberByWorkGroup(const QList<EmployeeKey> &employees, const QStringList &groups);

// The work groups of `Wspan` in table order.
QStringList readWorkGroups(store::Database &db);

// The step label shown while the rows of a kind move to their new numbers.
QString renumberStepText(data::EmployeeRows rows);

// ---- renumbering one employee --------------------------------------------------

enum class NewNumberCheck { Fine, Invalid, Taken };

// A whole number from 1 to 32767 that no employee holds (the employee being
// renumbered included).
NewNumberCheck checkNewNumber(store::Database &db, const QString &typed, int &number);

// Gives the employees their new numbers in one transaction; `step` is told
// of each table before it is written. The data module's cursors fetch their
// rows again afterwards (also when the moves failed and nothing changed).
void applyRenumbering(data::TFormdata &module, const QList<QPair<int, int>> &moves, const data::TableStep &step = {});

// ---- consolidating employees with the same ID number ---------------------------

inline constexpr int kFirstConsolidationNumber = 10000;

// One later record of an ID number and the first record it goes into.
struct MergePair {
    int from = 0;
    int into = 0;
    QString id;
};

// The pairs, in number order: every record whose ID number (exact, not
// empty) an earlier record of `employees` has goes into the first of them.
QList<MergePair> planConsolidation(const QList<EmployeeKey> &employees);

struct MergeOutcome {
    MergePair pair;
    int movedTo = 0;            // the later record's new number when merged
    QStringList collidingTables;  // not merged: the tables where both have a row
};

// Merges one pair in one transaction: every row of `from` goes to `into`,
// then the record `from` takes the lowest free number from 10000 on, the
// note "Verskuif na " and `into` in `Krimrekord`, and "Aktief". A pair
// whose rows collide (data::collidingTables) is left as it is.
MergeOutcome mergePair(store::Database &db, const MergePair &pair);

}  // namespace kv::employees
