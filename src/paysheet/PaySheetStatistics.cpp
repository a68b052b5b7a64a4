/*
 * Counts the pay sheets in memory first and writes the results afterwards. The employees are read
 * into a hash by number, one walk over the pay sheets adds up work groups and departments by their
 * text, and two writers then go through the rows of the target tables and fetch each total from
 * the tally. The target tables decide what is stored: a tallied text without a row there is
 * dropped, and a row without pay sheets is set to zero.
 */
#include "paysheet/PaySheetStatistics.h"

#include "data/Unitdata.h"
#include "paysheet/PaySheetWalk.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <QHash>

namespace kv::paysheet {

namespace {

struct Employee {
    QString gender;
    QString department;
    double cost = 0;  // hours times tariff
};

// Sums are kept in long double and narrowed to double once, when they are written.
struct DepartmentTotals {
    int members = 0;
    long double payOut = 0;
    long double cost = 0;
    long double hours = 0;
};

// Employees without a number are left out by the query, so they cannot land on key 0, the number
// sheetNumber gives a pay sheet without one. If a number occurs twice, the later row replaces the
// earlier.
QHash<int, Employee> readEmployees(const QString &folder)
{
    store::Query staff(QStringLiteral("StatisticsStaff"));
    staff.SetDatabaseName(folder);
    staff.SetSQL(QStringLiteral("SELECT Nommer, Geslag, Departement, Werksure, Uurtarief FROM AANSTEL "
                                "WHERE Nommer IS NOT NULL"));
    store::OpenFor open(staff);
    QHash<int, Employee> employees;
    for (staff.First(); !staff.Eof(); staff.Next())
        employees.insert(staff.Fields(0).AsInteger(),
                         {staff.Fields(1).AsString(), staff.Fields(2).AsString(),
                          staff.Fields(3).AsFloat() * staff.Fields(4).AsFloat()});
    return employees;
}

// Both hashes are keyed by the text as stored, so a difference in case or blanks makes a separate
// entry.
struct Tally {
    QHash<QString, Headcount> groups;
    QHash<QString, DepartmentTotals> departments;
};

Tally tallyPaySheets(store::Table &sheets, const QHash<int, Employee> &employees)
{
    Tally tally;
    store::ControlsOff quiet(sheets);
    sheets.CheckBrowseMode();
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const auto found = employees.constFind(sheetNumber(sheets));
        // A pay sheet whose employee is not found still counts: with empty gender it adds a woman
        // to its work group, and with empty department it adds its pay-out and hours, at cost 0,
        // under the empty text.
        const Employee employee = found == employees.cend() ? Employee{} : *found;
        Headcount &group = tally.groups[sheets.FieldByName(QStringLiteral("Werkspan")).AsString()];
        ++(countsAsMan(employee.gender) ? group.men : group.women);
        DepartmentTotals &department = tally.departments[employee.department];
        ++department.members;
        department.payOut += sheets.FieldByName(QStringLiteral("NKleing")).AsFloat();
        department.cost += employee.cost;
        department.hours += sheets.FieldByName(QStringLiteral("UreGewerk")).AsFloat();
    }
    sheets.First();
    return tally;
}

Headcount writeGroups(store::Table &groups, const Tally &tally)
{
    Headcount total;
    for (groups.First(); !groups.Eof(); groups.Next()) {
        // value() gives 0 and 0 for a group nobody is in, which overwrites the counts of an
        // earlier run. The total grows here and not in the walk, so it agrees with the rows
        // written.
        const Headcount count = tally.groups.value(groups.FieldByName(QStringLiteral("Werkspan")).AsString());
        groups.Edit();
        groups.FieldByName(QStringLiteral("Mans")).SetAsInteger(count.men);
        groups.FieldByName(QStringLiteral("Vroue")).SetAsInteger(count.women);
        groups.Post();
        total.men += count.men;
        total.women += count.women;
    }
    groups.First();
    return total;
}

void writeDepartments(store::Table &departments, const Tally &tally)
{
    for (departments.First(); !departments.Eof(); departments.Next()) {
        // As with the groups, a department without pay sheets gets a default entry, and its old
        // figures become 0.
        const DepartmentTotals totals =
            tally.departments.value(departments.FieldByName(QStringLiteral("Departement")).AsString());
        departments.Edit();
        departments.FieldByName(QStringLiteral("WLede")).SetAsInteger(totals.members);
        departments.FieldByName(QStringLiteral("WKoste")).SetAsFloat(double(totals.payOut));
        departments.FieldByName(QStringLiteral("BKoste")).SetAsFloat(double(totals.cost));
        departments.FieldByName(QStringLiteral("Hoev")).SetAsFloat(double(totals.hours));
        departments.Post();
    }
    departments.First();
}

}  // namespace

// The comparison minds case and blanks: "male" gives false.
bool countsAsMan(const QString &gender)
{
    return gender == QLatin1String("Manlik") || gender == QLatin1String("Male");
}

Headcount calculateStatistics(data::TFormdata &module)
{
    store::Table &sheets = *module.Table16;
    store::Table &groups = *module.Table26;
    store::Table &departments = *module.Table9;
    // The grids of the page show both tables afterwards.
    for (store::Table *t : {&groups, &departments})
        if (!t->Active())
            t->Open();
    sheets.SetIndexName(QStringLiteral("Numeries"));
    // The whole tally is ready before the transaction begins, so an error while reading leaves
    // both target tables untouched.
    const Tally tally = tallyPaySheets(sheets, readEmployees(sheets.DatabaseName()));
    store::Transaction transaction(groups.database());
    Headcount total;
    {
        store::ControlsOff quietGroups(groups);
        store::ControlsOff quietDepartments(departments);
        try {
            total = writeGroups(groups, tally);
            writeDepartments(departments, tally);
        } catch (...) {
            // A failed write can leave either table in edit, so both are checked and cancelled
            // before the error goes on; commit is then not reached.
            for (store::Table *t : {&groups, &departments})
                if (t->State() == store::DataSetState::Edit)
                    t->Cancel();
            throw;
        }
    }
    transaction.commit();
    return total;
}

}  // namespace kv::paysheet
