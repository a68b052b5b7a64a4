/*
 * Works out planned and actual man hours, cost and head count, and writes them with percentage
 * shares into the activity, job description and department tables. Planned hours are first summed
 * from the activities and actual figures from the employees, both into hashes keyed by name. The
 * job and department calculations then walk their table twice: once to store the sums and add up
 * the hours, once to turn these into shares. The activities should be up to date before either
 * runs, since both read them afresh.
 */
#include "personnel/Planning.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>

namespace kv::personnel {

using store::Table;

namespace {

// Divisors used in place of a total of 0, so that the share of 0 hours comes out as 0 / 0.0001 *
// 100 = 0 and not as the undefined 0 / 0.
constexpr double kNoPlannedHours = 0.00001;
constexpr double kNoHours = 0.0001;

double manHours(Table &activity)
{
    return activity.FieldByName(QStringLiteral("Hoev")).AsFloat()
           * activity.FieldByName(QStringLiteral("Tydsduur")).AsFloat();
}

QString text(Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

double number(Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// The employees in service by job description or department: hours, cost
// and head count.
struct InService {
    double hours = 0;
    double cost = 0;
    int members = 0;
};

// Reads through a cursor of its own, so the data module's employee cursor keeps its place and
// state. An employee with 160 hours at a rate of 50 adds 160 hours, a cost of 8000 and one member
// to the group named in `field`.
QHash<QString, InService> inServiceBy(data::TFormdata &module, const char *field)
{
    Table employees;
    employees.SetDatabaseName(module.Table12->DatabaseName());
    employees.SetTableName(QStringLiteral("AANSTEL"));
    employees.Open();
    QHash<QString, InService> by;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        InService &s = by[text(employees, field)];
        const double hours = number(employees, "Werksure");
        s.hours += hours;
        s.cost += number(employees, "Uurtarief") * hours;
        ++s.members;
    }
    return by;
}

// The planned man hours of the activities by `key`.
template <typename Key>
QHash<QString, double> plannedBy(data::TFormdata &module, Key key)
{
    Table &activities = *module.Table11;
    store::OpenFor open(activities);
    store::ControlsOff off(activities);
    QHash<QString, double> by;
    // A key met for the first time starts at 0, so activities with the same key simply add up.
    for (activities.First(); !activities.Eof(); activities.Next())
        by[key(activities)] += manHours(activities);
    return by;
}

// Walks a table with its controls off, each record edited and posted, in
// one transaction; the cursor is put back where it stood.
template <typename Work>
void writeEach(Table &table, Work work)
{
    store::OpenFor open(table);
    store::ControlsOff off(table);
    const bool hadRows = !table.IsEmpty();
    // An empty table has no record to mark; the 0 is never used, because the return below also
    // asks for `hadRows`.
    const store::Bookmark position = hadRows ? table.GetBookmark() : 0;
    store::Transaction transaction(table.database());
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            work(table);
            table.Post();
        }
    } catch (...) {
        // The half-edited record is dropped before the exception goes on, so the cursor is not
        // left in edit state. The commit below is then not reached.
        if (table.State() != store::DataSetState::Browse)
            table.Cancel();
        throw;
    }
    transaction.commit();
    if (hadRows && table.BookmarkValid(position))
        table.GotoBookmark(position);
}

// A job description's planned persons for `hours` man hours.
double persons(double hours, double perMember)
{
    // Hours per member of 0 plan nobody instead of dividing by zero; 80 hours at 160 per member
    // give 0.5 person.
    return perMember == 0 ? 0 : hours / perMember;
}

}  // namespace

double computeActivities(data::TFormdata &module)
{
    Table &activities = *module.Table11;
    double total = 0;
    {
        // The inner block ends this walk's guards before writeEach sets up its own on the same
        // table.
        store::OpenFor open(activities);
        store::ControlsOff off(activities);
        for (activities.First(); !activities.Eof(); activities.Next())
            total += manHours(activities);
    }
    const double divisor = total == 0 ? kNoPlannedHours : total;
    // With 4 times 2.5 hours in an activity and 40 hours in all, the share is 10 / 40 * 100 = 25.
    writeEach(activities, [divisor](Table &a) {
        a.FieldByName(QStringLiteral("Pers")).SetAsFloat(manHours(a) / divisor * 100);
    });
    return total;
}

JobTotals computeJobDescriptions(data::TFormdata &module)
{
    const QHash<QString, double> planned = plannedBy(module, [](Table &a) { return text(a, "Pos"); });
    const QHash<QString, InService> inService = inServiceBy(module, "Posbenaming");
    Table &jobs = *module.Table10;
    double plannedHours = 0;
    double realHours = 0;
    // Overwrites the earlier figures of every job description; one without activities or employees
    // gets zeros, the hash's default. Only hours of titles found in this table enter the totals,
    // so the shares are measured against those.
    writeEach(jobs, [&](Table &j) {
        const QString job = text(j, "Posbenaming");
        const InService real = inService.value(job);
        j.FieldByName(QStringLiteral("BManure")).SetAsFloat(planned.value(job));
        j.FieldByName(QStringLiteral("WManure")).SetAsFloat(real.hours);
        j.FieldByName(QStringLiteral("WKoste")).SetAsFloat(real.cost);
        j.FieldByName(QStringLiteral("WLede")).SetAsFloat(real.members);
        plannedHours += planned.value(job);
        realHours += real.hours;
    });
    const double tb = plannedHours == 0 ? kNoHours : plannedHours;
    const double tw = realHours == 0 ? kNoHours : realHours;
    JobTotals totals;
    // A second walk is needed because a share can be worked out only when the hours of all records
    // are known.
    writeEach(jobs, [&](Table &j) {
        j.FieldByName(QStringLiteral("Bpers")).SetAsFloat(number(j, "BManure") / tb * 100);
        j.FieldByName(QStringLiteral("WPers")).SetAsFloat(number(j, "WManure") / tw * 100);
        // `BKoste` and `BLede` are not written here but read back below, so the record is
        // recalculated first, after its hours have been stored.
        j.CalculateFields();
        totals.plannedCost += number(j, "BKoste");
        totals.plannedMembers += number(j, "BLede");
        totals.costInService += number(j, "WKoste");
        totals.membersInService += number(j, "WLede");
    });
    return totals;
}

DepartmentTotals computeDepartments(data::TFormdata &module)
{
    const QHash<QString, double> planned = plannedBy(module, [](Table &a) { return text(a, "Dept"); });
    const QHash<QString, InService> inService = inServiceBy(module, "Departement");
    // Each department's planned persons and cost, job description by job
    // description, fractional until the sum is rounded.
    struct Job {
        double perMember, tariff;
    };
    QHash<QString, Job> jobs;
    {
        Table &titles = *module.Table10;
        store::OpenFor open(titles);
        store::ControlsOff off(titles);
        for (titles.First(); !titles.Eof(); titles.Next())
            jobs.insert(text(titles, "Posbenaming"), {number(titles, "Ure"), number(titles, "Uurtarief")});
    }
    // The zero character separates the two names, so that "AB" with "C" and "A" with "BC" stay
    // different keys; it is split off again below.
    const QHash<QString, double> byDepartmentAndJob =
        plannedBy(module, [](Table &a) { return text(a, "Dept") + QChar(0) + text(a, "Pos"); });
    QHash<QString, double> members;
    QHash<QString, double> cost;
    for (auto it = byDepartmentAndJob.begin(); it != byDepartmentAndJob.end(); ++it) {
        const QString department = it.key().section(QChar(0), 0, 0);
        const QString job = it.key().section(QChar(0), 1);
        // Activities whose job description is not in the table add no persons or cost, though
        // their hours still count in `planned`.
        if (!jobs.contains(job))
            continue;
        const Job j = jobs.value(job);
        const double p = persons(it.value(), j.perMember);
        members[department] += p;
        // Cost follows the fractional persons: 40 hours at 160 per member are 0.25 person, and at
        // a tariff of 50 cost 50 * 160 * 0.25 = 2000.
        cost[department] += j.tariff * j.perMember * p;
    }
    Table &departments = *module.Table9;
    double plannedHours = 0;
    double realHours = 0;
    writeEach(departments, [&](Table &d) {
        const QString department = text(d, "Departement");
        const InService real = inService.value(department);
        d.FieldByName(QStringLiteral("BManure")).SetAsFloat(planned.value(department));
        d.FieldByName(QStringLiteral("WManure")).SetAsFloat(real.hours);
        d.FieldByName(QStringLiteral("WKoste")).SetAsFloat(real.cost);
        d.FieldByName(QStringLiteral("WLede")).SetAsInteger(real.members);
        // Rounded only here, after summing: two job descriptions of 0.4 person each make 0.8 and
        // so 1 member, where rounding each first would give 0.
        d.FieldByName(QStringLiteral("BLede")).SetAsInteger(int(rtl::Round(members.value(department))));
        d.FieldByName(QStringLiteral("BKoste")).SetAsFloat(cost.value(department));
        plannedHours += planned.value(department);
        realHours += real.hours;
    });
    const double tb = plannedHours == 0 ? kNoHours : plannedHours;
    const double tw = realHours == 0 ? kNoHours : realHours;
    DepartmentTotals totals;
    writeEach(departments, [&](Table &d) {
        d.FieldByName(QStringLiteral("BPers")).SetAsFloat(number(d, "BManure") / tb * 100);
        d.FieldByName(QStringLiteral("Wpers")).SetAsFloat(number(d, "WManure") / tw * 100);
        totals.plannedCost += number(d, "BKoste");
        totals.costInService += number(d, "WKoste");
    });
    return totals;
}

QString planningFigure(double value, int width, int decimals)
{
    // 12.5 with width 10 and 2 decimals becomes "12.50" behind five blanks. A text longer than
    // `width` is kept whole, not cut.
    return rtl::FixedText(value, decimals).rightJustified(width);
}

}  // namespace kv::personnel
